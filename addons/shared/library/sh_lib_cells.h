#pragma once
// The cells of a library list row: each column of a row shows one entry
// property (or a ";"-separated list of them) through one cell, which reads
// and writes it on the row's entry property object and answers the list's
// questions for text, image, click and double click. Text cells and image
// cells; the image cells cut their pictures from combined state images
// (normal picture on top, the picture of a selected row below) through the
// process-wide StatePixmapCache. Two further cells and a parameter watcher
// serve the rows of the time-code event list.
//
// A row without entry property object reads as null everywhere (false, no
// text, state 0) and ignores every write.

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

class CBaseListItem;
class CListWidge_qarn3;
class CSimpleNotifier_qarn3;
class IMemAPI;

class CBaseListItemElem {
public:
    CBaseListItemElem(int column, const QString& property, CBaseListItem* row);
    virtual ~CBaseListItemElem();
    CBaseListItemElem(const CBaseListItemElem&) = delete;
    CBaseListItemElem& operator=(const CBaseListItemElem&) = delete;

    virtual bool readInt(unsigned& value);
    virtual bool readText(QString& text);
    virtual bool writeInt(const unsigned& value);
    virtual bool writeText(const QString& text);
    virtual bool isText(int sub) const = 0;
    virtual QString text(int sub);
    virtual QPixmap pixmap(bool selected);
    // Double click; true when the row must be repainted.
    virtual bool edit(CBaseListItem* row, CListWidge_qarn3* list, QRect& cell, IMemAPI* model, const QPoint& click) = 0;
    // Single click; true when the row must be repainted.
    virtual bool click(CBaseListItem* row, CListWidge_qarn3* list, QRect& cell, IMemAPI* model, const QPoint& click);
    // A text from the list's in-place editor; a value from its popup.
    virtual void acceptText(const QString& text);
    virtual void acceptChoice(int value, int sub);
    // A value pushed by a parameter watcher.
    virtual void setValue(int value);
    virtual void setVisible(bool shown);

    int column() const { return m_column; }
    const QString& property() const { return m_property; }
    CBaseListItem* row() const { return m_row; }
    bool isShown() const { return m_shown; }

    // The texts of the boxes shown before an edit of a read-only or a protected entry.
    static const char kReadOnlyText[];
    static const char kProtectedText[];

protected:
    // Shows "Read only" or "Protected" (in that order) when the row's entry is
    // so; true when a box was shown and the action must not happen.
    bool refusedByAttributes(CListWidge_qarn3* list) const;
    bool entryHoldsData() const;

    int m_column;
    QString m_property;
    CBaseListItem* m_row;
    QString m_text;
    int m_number = -1;
    QPixmap m_image;
    bool m_shown = true;
};

// The entry number, formatted ("%03d").
class CItemElemId : public CBaseListItemElem {
public:
    CItemElemId(int column, CBaseListItem* row, const QString& format);
    void setNumber(int number);
    int number() const { return m_number; }
    bool isText(int) const override { return true; }
    QString text(int) override { return m_text; }
    bool edit(CBaseListItem*, CListWidge_qarn3*, QRect&, IMemAPI*, const QPoint&) override { return false; }

private:
    QString m_format;
};

// One text property, edited in place on a double click. A property text
// equal to the match text (nullness included) shows the substitute text, as
// does a row without entry object.
class CItemElemSring : public CBaseListItemElem {
public:
    CItemElemSring(int column, const QString& property, CBaseListItem* row, int editLength,
                   const QString& substitute = QString(), const QString& match = QString());
    bool readText(QString& text) override;
    bool isText(int) const override { return true; }
    bool edit(CBaseListItem* row, CListWidge_qarn3* list, QRect& cell, IMemAPI* model, const QPoint& click) override;

protected:
    QString m_substitute;
    QString m_match;
    int m_editLength;
};

// A time stamp property as "MM/dd/yyyy hh:mm:ss"; nothing for an invalid one.
class CItemElemDate : public CItemElemSring {
public:
    CItemElemDate(int column, const QString& property, CBaseListItem* row);
    QString text(int) override;
    bool edit(CBaseListItem*, CListWidge_qarn3*, QRect&, IMemAPI*, const QPoint&) override { return false; }
};

class CItemElemFadeTime;

// Receives the number of a fade time cell's numeric edit box.
class CItemElemFadeTimeBridge : public QObject {
    Q_OBJECT
public:
    explicit CItemElemFadeTimeBridge(CItemElemFadeTime* cell) : m_cell(cell) { }

public slots:
    void acceptNum(double seconds);

private:
    CItemElemFadeTime* m_cell;
};

// A fade time in tenths of a second, shown as "%.1fs" while the entry holds data.
class CItemElemFadeTime : public CItemElemSring {
public:
    CItemElemFadeTime(int column, const QString& property, CBaseListItem* row);
    QString text(int) override;
    bool edit(CBaseListItem* row, CListWidge_qarn3* list, QRect& cell, IMemAPI* model, const QPoint& click) override;
    // A number of seconds from the edit box: clamped to 0..60, stored in tenths.
    void acceptNum(double seconds);
    CItemElemFadeTimeBridge* bridge() { return &m_bridge; }

    static constexpr double kMaxSeconds = 60.0;

private:
    CItemElemFadeTimeBridge m_bridge;
};

// An image per state; the state is the index of the last property of the
// ";"-separated list that reads true ("None" never does).
class CItemElemPix : public CBaseListItemElem {
public:
    CItemElemPix(int column, const QString& properties, CBaseListItem* row, const QStringList& images, bool clickable);
    bool isText(int) const override { return false; }
    QPixmap pixmap(bool selected) override;
    bool edit(CBaseListItem* row, CListWidge_qarn3* list, QRect& cell, IMemAPI* model, const QPoint& click) override;
    bool click(CBaseListItem* row, CListWidge_qarn3* list, QRect& cell, IMemAPI* model, const QPoint& click) override;

    virtual void readState();
    virtual void writeState(bool on);
    virtual void loadPixmap(QPixmap& out, const QString& image, bool selected);

    int state() const { return m_state; }
    const QStringList& images() const { return m_images; }

protected:
    bool readFlag(const QString& property);
    int m_state = 0;
    bool m_selected = false;
    QStringList m_images;
    bool m_clickable;
};

// The entry's type ("lib_type" + 1) while it holds data, else 0.
class CItemElemPixIndicator : public CItemElemPix {
public:
    CItemElemPixIndicator(int column, CBaseListItem* row, const QStringList& images);
    void readState() override;
};

// Phantom power of an input channel entry ("lib_ha_phantom" != 0).
class CItemElemPix48v : public CItemElemPix {
public:
    CItemElemPix48v(int column, CBaseListItem* row, const QStringList& images);
    void readState() override;
};

// Whether the entry's dynamics type can run on one dynamics processor of the
// console's selected channel.
class CItemElemPixEffectiveDynamics : public CItemElemPix {
public:
    // The dynamics processors, by element number.
    enum Processor : int { kInputDynamics1 = 54, kInputDynamics2 = 57 };
    CItemElemPixEffectiveDynamics(int column, CBaseListItem* row, int processor, const QStringList& images);
    void readState() override;
    // True when a processor lights an entry of the type for the selected channel.
    static bool suits(int processor, int type, int selectedChannel);

private:
    int m_processor;
};

// One bit of the scene's recall focus ("lib_focusrecall"). A dependent cell
// is enabled only while this bit is set, and is switched off with it.
class CItemElemPixFocus : public CItemElemPix {
public:
    CItemElemPixFocus(int column, CBaseListItem* row, int mask, const QStringList& images, const QString& disabledImage,
                      bool clickable);
    void readState() override;
    void writeState(bool on) override;
    QPixmap pixmap(bool selected) override;
    bool click(CBaseListItem* row, CListWidge_qarn3* list, QRect& cell, IMemAPI* model, const QPoint& click) override;
    bool edit(CBaseListItem* row, CListWidge_qarn3* list, QRect& cell, IMemAPI* model, const QPoint& click) override
    {
        return CItemElemPixFocus::click(row, list, cell, model, click);
    }
    void setDependent(CItemElemPixFocus* cell) { m_dependent = cell; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }
    int mask() const { return m_mask; }

private:
    int m_mask;
    bool m_enabled = true;
    QString m_disabledImage;
    CItemElemPixFocus* m_dependent = nullptr;
};

// ALL of the recall focus: lit while no focus bit is set; a click clears them all.
class CItemElemPixFocusAll : public CItemElemPix {
public:
    CItemElemPixFocusAll(int column, CBaseListItem* row, const QStringList& images, const QString& disabledImage,
                         bool clickable);
    void readState() override;
    QPixmap pixmap(bool selected) override;
    bool click(CBaseListItem* row, CListWidge_qarn3* list, QRect& cell, IMemAPI* model, const QPoint& click) override;
    bool edit(CBaseListItem* row, CListWidge_qarn3* list, QRect& cell, IMemAPI* model, const QPoint& click) override
    {
        return CItemElemPixFocusAll::click(row, list, cell, model, click);
    }

private:
    QString m_disabledImage;
};

// The scene's fading switch ("lib_fadetime_level_on").
class CItemElemPixFading : public CItemElemPix {
public:
    CItemElemPixFading(int column, CBaseListItem* row, const QStringList& images, const QString& disabledImage,
                       bool clickable);
    void readState() override;
    QPixmap pixmap(bool selected) override;
    bool click(CBaseListItem* row, CListWidge_qarn3* list, QRect& cell, IMemAPI* model, const QPoint& click) override;
    bool edit(CBaseListItem* row, CListWidge_qarn3* list, QRect& cell, IMemAPI* model, const QPoint& click) override
    {
        return CItemElemPixFading::click(row, list, cell, model, click);
    }

private:
    QString m_disabledImage;
};

class CItemElemNonLibTR;

// A cell of an event row that shows a console parameter followed by a watcher.
class CItemElemNonLib : public CBaseListItemElem {
public:
    CItemElemNonLib(int column, CBaseListItem* row);
    ~CItemElemNonLib() override;
    // Follows the named address at the row's construction number.
    void watch(const QString& namedAddress, int a, int b, int c);
    bool isText(int) const override { return true; }
    QString text(int) override { return m_shown ? m_text : QString(); }
    bool edit(CBaseListItem*, CListWidge_qarn3*, QRect&, IMemAPI*, const QPoint&) override { return false; }

private:
    std::unique_ptr<CItemElemNonLibTR> m_watcher;
};

// A time-code event's trigger time.
class CItemElemNonLibTrigger : public CItemElemNonLib {
public:
    using CItemElemNonLib::CItemElemNonLib;
    void setValue(int value) override;
    // The text of an event time: "[MANUAL]", a delay in seconds or a time code.
    static QString triggerText(quint32 value);
};

// A time-code event's scene (stored as scene number + 1, 0 for none).
class CItemElemNonLibId : public CItemElemNonLib {
public:
    using CItemElemNonLib::CItemElemNonLib;
    void setValue(int value) override;
};

// Follows one parameter of an event row and hands its value to the cell.
class CItemElemNonLibTR : public QObject {
    Q_OBJECT
public:
    CItemElemNonLibTR(CBaseListItemElem* cell, CBaseListItem* row, const QString& namedAddress, int a, int b, int c);
    ~CItemElemNonLibTR() override;

public slots:
    void slotTimeUpdate(int value);

private:
    CBaseListItemElem* m_cell;
    QPointer<CSimpleNotifier_qarn3> m_notifier;
    int m_values[3];
};

// The cut halves of the combined state images, one cache per process.
class StatePixmapCache {
public:
    static StatePixmapCache& instance();
    // The upper (normal) or lower (selected) half of the named combined image.
    QPixmap pixmap(const QString& image, bool selected);
    // How many combined images were loaded so far.
    int loads() const;

private:
    StatePixmapCache() = default;
    mutable QMutex m_mutex;
    QMap<QString, int> m_ids;
    QMap<int, QPixmap> m_halves;
    int m_loads = 0;
};

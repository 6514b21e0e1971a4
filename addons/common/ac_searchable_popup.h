#pragma once
// CSearchablePopup: a popup that shows where the current channel is patched.
//
// The console stores many patches from the port's side: each output port,
// slot output or rack input holds the source that feeds it. This object
// drives a CPopup_qarn3 the other way round. It is given sections (columns
// are parameters, rows are channel indices), looks for the first cell whose
// value names the search value and shows that cell as the popup's selection
// (entry k >= 1 is flat cell k - 1; entry 0 is none). When the user picks an
// entry it clears every cell naming the value and writes the value into the
// picked cell. One notifier per cell keeps the popup following the model;
// the popups over the same cells of one model share those notifiers.
//
// Cells are numbered flat over the sections in the order they were added:
// inside a section cell (row, column) is (row - startRow) * columns + column.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include "platform/memapi/mem_notifier.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"

#include <memory>
#include <optional>

class IMemAPI;
class CSearchCellWatch;

class CSearchablePopup : public QObject {
    Q_OBJECT
public:
    struct Section {
        int element;
        int parameterBase;
        int columns;
        int rows; // end row, exclusive
        QString namePattern; // parameter part of the cells' addresses; "%1" = column + 1
        int offset; // the value naming search value v is v + offset
        quint16 threshold; // non-zero: from v >= threshold on, alternativeOffset is used
        quint16 alternativeOffset;
        int startRow;
    };
    struct Cell {
        int element;
        int parameter;
        int row;
        int flatIndex;
    };

    explicit CSearchablePopup(QObject* parent = nullptr);
    ~CSearchablePopup() override;

    void setPopup(CPopup_qarn3* popup, bool raw);
    void setMemAPI(IMemAPI* model);
    void setSearchValueSource(CSimpleNotifier_qarn3* source);
    void setSearchValue(int value) { m_fixedValue = value; }
    int searchValue() const;

    void addSection(int element, int parameterBase, int columns, int rows, const QString& namePattern, int offset = 0,
                    quint16 threshold = 0, quint16 alternativeOffset = 0);
    void addSectionFromRow(int element, int parameterBase, int columns, int rows, int startRow,
                           const QString& namePattern, int offset = 0, quint16 threshold = 0,
                           quint16 alternativeOffset = 0);

    void setSelecting(bool selecting) { m_selecting = selecting; }
    bool selecting() const { return m_selecting; }
    void selectValue(int value);

    CPopup_qarn3* popup() const { return m_popup; }
    IMemAPI* memAPI() const { return m_model; }
    CSimpleNotifier_qarn3* valueSource() const { return m_source; }
    const QVector<Section>& sections() const { return m_sections; }
    int cellCount() const;
    int notifierCount() const;
    const CSimpleNotifier_qarn3* notifier(int i) const;

    // Every cell that names v (firstOnly: the first in section order).
    QList<Cell> search(int value, bool firstOnly = false) const;
    // The cell of flat index i, none when i is past the last cell.
    std::optional<Cell> cellAt(int flatIndex) const;
    static int offsetFor(const Section& section, int value);

public slots:
    void changeUpdate(int);
    void setValue(int entry);

private:
    void rebuildNotifiers();
    static void reselect(QObject* popup);

    QPointer<CPopup_qarn3> m_popup;
    IMemAPI* m_model = nullptr;
    bool m_raw = false;
    QVector<Section> m_sections;
    QPointer<CSimpleNotifier_qarn3> m_source;
    int m_fixedValue = 0;
    CSearchCellWatch* m_watch = nullptr; // the notifiers on the cells
    bool m_selecting = false;
};

// The notifiers on the cells of a list of sections of one model, shared by
// every searchable popup over the same cells (the Patch List's output rows
// each watched the same port tables with notifiers of their own). A change
// of a cell reaches every popup that joined; the last to leave deletes it.
class CSearchCellWatch : public QObject {
    Q_OBJECT
public:
    // The watch of these cells, made when no popup watches them yet.
    static CSearchCellWatch* join(IMemAPI* model, const QVector<CSearchablePopup::Section>& sections,
                                  CSearchablePopup* popup);
    void leave(CSearchablePopup* popup);
    const QList<CSimpleNotifier_qarn3*>& notifiers() const { return m_notifiers; }
    // Whether the notifiers reported the cells when they were made (the
    // popups that join then search once).
    bool reported() const { return m_reported; }

public slots:
    void changeUpdate(int value);

private:
    CSearchCellWatch(IMemAPI* model, const QVector<CSearchablePopup::Section>& sections);
    ~CSearchCellWatch() override;

    IMemAPI* m_model;
    QVector<CSearchablePopup::Section> m_sections;
    QList<CSimpleNotifier_qarn3*> m_notifiers;
    QList<QPointer<CSearchablePopup>> m_popups;
    bool m_building = false;
    bool m_reported = false;
    int m_delivering = 0;
    bool m_orphaned = false; // every popup left during a delivery
};

#pragma once
// addons/shared/overview/: the channel overview windows, their strips and the sends-on-fader mode.
//
// The channel overview windows: a row of identical channel strips whose
// sections (layers) the user folds and unfolds for all strips at once, from
// the window's context menu or the host's View menu; the folding (the shown
// mask, bit L set = layer L shown) is the window's private data.
//
// CStripBase_qarn3 is what a strip offers: its layer data (the sections top
// to bottom, filled once), whether an entry is to be shown, its number, and
// the step after it was bound. TStripGroup<T> holds the strips of one window
// and lays out their sections when the folding changes; TLayerWindow<T> is
// the window, which binds strip k to channel firstChannel + k x step.
//
// The layer numbers count the foldable entries; a composite send control
// (several entries, one per block of sends) is never hidden: it collapses
// its blocks and the sections below it move up.

#include <QList>
#include <QScrollArea>

#include "addons/common/ac_editor_window.h"
#include "utilities/utl_layers.h"
#include "widgets/controls/wdg_cache_server.h"

class CStripBase_qarn3 : public QWidget {
    Q_OBJECT
public:
    explicit CStripBase_qarn3(QWidget* parent = nullptr) : QWidget(parent) { }
    CLayerData_qarn3* layerData() { return &m_layers; }
    // Whether entry is to be shown, given the window's decision.
    virtual bool layerVisible(int entry, bool shown, unsigned shownMask) { return shown; }
    virtual void setLayerNumber(int number) { }
    // After the strip was bound to the model.
    virtual void postInitialize() { }

protected:
    CLayerData_qarn3 m_layers;
};

class CStripGroup_qarn3 : public QWidget {
    Q_OBJECT
public:
    explicit CStripGroup_qarn3(QWidget* parent = nullptr);

    // Takes a new strip: names it "ChannelStrip<number>", measures the first
    // one with an outline frame, places it and numbers it.
    void addStrip(CStripBase_qarn3* strip, int number);
    // Lays out the sections of every strip for the shown mask.
    void relayout();
    // The name of the first foldable entry at or after index (advanced to it);
    // null when there is none.
    const char* layerName(unsigned* index);
    QList<CStripBase_qarn3*> strips() const;

    int stripCount = 0;
    int stripHeight = 0;
    int stripWidth = 0;
    uint32_t shownMask = 0xFFFFFFFFu;
    uint32_t foldableMask = 0;
    CStripBase_qarn3* firstStrip = nullptr;
    int laidOutHeight = 0;

private:
    void measureStrip(QObject* strip);
    QByteArray m_name;
};

template <class T> class TStripGroup : public CStripGroup_qarn3 {
public:
    using CStripGroup_qarn3::CStripGroup_qarn3;
    T* createStrip(QWidget* parent, int number)
    {
        auto* strip = new T(parent ? parent : this);
        addStrip(strip, number);
        return strip;
    }
};

// What a strip window is: its strips, its caption, and how the strips are
// numbered and bound (strip k shows number firstNumber + k and binds to
// channel firstChannel + k x step).
struct TStripWindowConfig {
    const char* stripClass = nullptr; // the strips' class, by which they are bound
    const char* name = nullptr; // the window's object name; null for none
    QString caption;
    int stripCount = 0;
    int firstNumber = 1;
    int firstChannel = 0;
    int step = 1;
};

class CLayerWindow_qarn3 : public CEditorWindow_qarn3, public layerBase_qarn3 {
    Q_OBJECT
public:
    ~CLayerWindow_qarn3() override;

    // layerBase_qarn3
    const char* layerName(unsigned& cursor) override;
    bool isLayerShown(unsigned layer) override; // true when folded
    bool hasLayer(unsigned entry) override;
    void setLayerShown(int layer, bool fold) override;
    int layerCount() override; // the number of strips
    void setLayerMask(int mask) override;
    int layerMask() override;
    QWidget* layerMenuWidget() override { return this; }
    CLayerHandler* layerMenuHandler() const { return m_handler; }

    // The shown mask, as an int.
    HRESULT SavePrivateData(QVariant& out) override;
    // Applied through postLayerMask (it may come from any thread).
    HRESULT LoadPrivateData(const QVariant& in) override;

    // Binds strip k of the list (or of the strips of that class) to channel
    // firstChannel + k x step.
    void connectStrips(IMemAPI* api, const char* className, int firstChannel, int step,
                       const QList<QObject*>* strips = nullptr);
    // From any thread: now on the GUI thread, else posted to it (dropped
    // when the window is gone by then).
    void postLayerMask(unsigned mask);

    CStripGroup_qarn3* stripGroup() const { return m_group; }
    QScrollArea* scrollArea() const { return m_scroll; }
    // Deletes the strip group with its strips (the window's first step when
    // it is destroyed).
    void destroyStrips();
    // The value of a key ("kElement/kParameter") at a channel in the attached
    // model; 0 while detached or where the key does not resolve.
    int readValue(const char* key, int channel = 0) const;

protected:
    // The window of the config's strips (made by TLayerWindow).
    CLayerWindow_qarn3(IGenericEditorPluginInterface_qarn3* addOn, const TStripWindowConfig& config);
    void install(CStripGroup_qarn3* group);
    // After the strips exist: the window's size.
    void finishStrips();
    // The strips, bound to their channels; then postInitialize of each.
    void bindWidgets(IMemAPI* model) override;
    void attached(IMemAPI* model) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    int firstNumber;

private:
    static void maskCallback(QObject* receiver, int mask);
    void applyHeight();

    const char* m_stripClass;
    int m_firstChannel, m_step;
    QScrollArea* m_scroll = nullptr;
    CStripGroup_qarn3* m_group = nullptr;
    CLayerHandler* m_handler = nullptr;
};

// Base is CLayerWindow_qarn3 or a window base derived from it with the same
// constructor.
template <class T, class Base = CLayerWindow_qarn3> class TLayerWindow : public Base {
public:
    TLayerWindow(IGenericEditorPluginInterface_qarn3* addOn, const TStripWindowConfig& config) : Base(addOn, config)
    {
        auto* group = new TStripGroup<T>;
        this->install(group);
        group->stripCount = config.stripCount;
        for (int i = 0; i < config.stripCount; ++i)
            group->createStrip(nullptr, config.firstNumber + i);
        this->finishStrips();
    }
    // The window's strips, top-level class T.
    QList<T*> channelStrips() const
    {
        QList<T*> out;
        if (this->stripGroup())
            for (CStripBase_qarn3* s : this->stripGroup()->strips())
                if (auto* t = qobject_cast<T*>(s))
                    out.append(t);
        return out;
    }
};

// An overview of many identical strips whose controls share their decoded
// images through the window. The strips go before the shared images they use.
template <class T, class Base = CLayerWindow_qarn3>
class TCachedStripWindow : public TLayerWindow<T, Base>, public TCacheServer {
public:
    using TLayerWindow<T, Base>::TLayerWindow;
    ~TCachedStripWindow() override { this->destroyStrips(); }
};

#pragma once
// TBoundControl_qarn3: the binding steps that every parameter-bound control
// of the widget library shares.
//
// A bound control derives from its toolkit class first and from this class
// last. The model binds it by its named address (bind(), or the window's
// IMemAPI::MAPI_connectWidgetTree); from then on the model calls
// process(nullptr, kProcessValueChanged, flags) whenever the parameter
// changes, on whichever thread changed it.
//
// process() runs the common steps once for all controls:
//  1. nothing without a model or while not ready;
//  2. off the GUI thread nothing is touched: the call is re-posted with
//     MAPI_postObserverEvent and runs again on the GUI thread;
//  3. the control is shown (or hidden while unbound, see disableAutoHide);
//  4. the range is refreshed from the model where the control has one;
//  5. the value is taken by type (changed value, default, alternative default,
//     paste; a copy writes the current value to the stream and stops);
//  6. the control applies it inside the silent scope (applyModelValue).
// A control's own value-change handler writes with writeValue(), which writes
// only while the control is ready and not silent: a value taken over from the
// model is never written back, but a default or paste (types 1, 2, 4) is,
// because those are applied by the user's gesture outside the binding walk.

#include <QString>
#include <optional>

#include "platform/memapi/imemapi.h"
#include "platform/memapi/mem_proxy.h"

class QPixmap;
class QWidget;

class TBoundControl_qarn3 : public TMemProxy_qarn3 {
public:
    // process() takes the model's type codes (TMemProcessType_qarn3), and one of its own:
    // the value is given in flags (the on/off button's setNonBoolValue).
    static constexpr int kProcessGivenValue = -1;

    // What a control does with a reset to the alternative default.
    enum class AltDefault {
        FallBack, // the alternative default, or the ordinary one when the model has none
        CurrentValue, // taken as a plain read
        Ignored, // nothing happens
    };

    explicit TBoundControl_qarn3(QWidget* widget);
    ~TBoundControl_qarn3() override;

    // Binds the control to the model at the window's channel index (the
    // model unregisters an earlier binding first). 0 on success.
    HRESULT bind(IMemAPI* model, int channelIndex);
    // Binds again at another channel index of the same model.
    HRESULT rebind(int channelIndex);
    // The channel index the window bound the control with.
    int channelIndex() const { return m_channel + m_channelBase; }

    // The common steps above; controls override applyModelValue and the hooks below.
    void process(const quint8* data, int type, quint32 flags) override;
    // Registers the observer with the silent counter raised; reads the value at
    // once when readsOnConnect(). A control whose address has no alternative
    // for the channel is hidden (unless disableAutoHide).
    void connectMemAPI() override;

protected:
    // Step 6: the value taken, inside the silent scope. forced: flags asked
    // for a refresh even when the value is unchanged.
    virtual void applyModelValue(int value, int type, bool forced) = 0;
    // Step 4: controls with a range of their own take the model's.
    virtual bool hasModelRange() const { return false; }
    virtual void applyModelRange(int minimum, int maximum) { }
    virtual AltDefault altDefaultRule() const { return AltDefault::FallBack; }
    // Types the control serves besides kProcessValueChanged (all by default).
    virtual bool servesType(int type) const { return true; }
    virtual bool readsOnConnect() const { return false; }
    // Step 3: false leaves showing and hiding to the window.
    virtual bool autoShows() const { return true; }
    // Called before a call from another thread is re-posted (it may only
    // count, never touch the widget or the model).
    virtual void processOffThread(int type, quint32 flags) { }

    // Step 2 alone: true when the caller may go on (GUI thread); otherwise the
    // call was re-posted.
    bool onGuiThreadOrRepost();
    // Step 5 alone: the value to apply for the type, or none (copy served,
    // incompatible type, no model). current: the value the control shows.
    std::optional<int> valueForType(const quint8* data, int type, int current, AltDefault rule)
    {
        return valueForType(*this, data, type, current, rule);
    }
    // The same for another source of the value (a selection notifier).
    static std::optional<int> valueForType(TMemProxy_qarn3& source, const quint8* data, int type, int current,
                                           AltDefault rule);
    // Step 6 alone: runs apply inside the silent scope for values taken over
    // from the model; defaults and pastes (the user's edits) stay writable.
    template <class Apply> void applyForType(int type, Apply&& apply)
    {
        if (isUserEditType(type)) {
            apply();
            return;
        }
        TMemSilentHelper_qarn3 silent(m_silent, type);
        apply();
    }
    static bool isUserEditType(int type)
    {
        return type == kProcessResetDefault || type == kProcessPaste || type == kProcessResetAltDefault;
    }
    // Step 7: writes the value (all clients, sent to the console) when ready
    // and not silent. True when written.
    bool writeValue(int value);
    bool mayWrite() const { return memAPIReady() && m_silent == 0; }
    // The model's range of the bound parameter (0 while not ready).
    int modelMinimum() const;
    int modelMaximum() const;
    // The display text (or picture) of a value through the model's value
    // tables, for the window's channel index.
    QString valueText(int tableId, int value, QPixmap* pixmap, int variant, bool withAddress) const;

    QWidget* boundWidget() const { return m_widget; }

private:
    QWidget* m_widget;
};

// The binding as the Qt properties and slots of a bound control: the
// properties in its Q_OBJECT block, the slots under its public slots (the
// mix-in's own implementation stands behind each; the getters are the mix-in's).
#define QARN_BOUND_CONTROL_PROPERTIES                                                                                  \
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)                                           \
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)                                                  \
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
#define QARN_BOUND_CONTROL_SETTER_SLOTS                                                                                \
    void setNamedAddress(const QString& address) override { TBoundControl_qarn3::setNamedAddress(address); }           \
    void setUndoEnable(bool on) override { TBoundControl_qarn3::setUndoEnable(on); }                                   \
    void setNumDefaultKind(int kinds) override { TBoundControl_qarn3::setNumDefaultKind(kinds); }
// The same with the common process().
#define QARN_BOUND_CONTROL_SLOTS                                                                                       \
    void process(const quint8* stream, int type, quint32 flags) override                                               \
    {                                                                                                                  \
        TBoundControl_qarn3::process(stream, type, flags);                                                             \
    }                                                                                                                  \
    QARN_BOUND_CONTROL_SETTER_SLOTS

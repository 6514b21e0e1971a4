#pragma once
// CFormStrip_qarn3: a channel strip whose controls a form table builds (see
// sh_form_builder.h), held by object name, with one outline control that
// fills the strip. What these strips wire alike is here: the fader and its
// level label, a composite's values on a label, the sections for the
// window's folding, the number label (a hotspot that opens the
// selected-channel editor on the strip's channel), the cue button shown
// while the console links cue to the selected channel, the name editor, the
// stereo, mono and LCR buttons and the fader knob.

#include <QHash>

#include "addons/shared/form/sh_form_builder.h"
#include "addons/shared/overview/sh_layer_window.h"
#include "platform/memapi/mem_notifier.h"

#include <initializer_list>
#include <utility>

class CCompositeAux_qarn3;
class CFader_qarn3;
class CSearchablePopup;

class CFormStrip_qarn3 : public CStripBase_qarn3 {
    Q_OBJECT
public:
    // The object names the base builds and wires.
    struct TNames {
        const char* strip; // the strip's own object name; its layout is "<strip>Layout"
        const char* form; // the form table resource
        const char* outline;
        const char* fader;
        const char* number; // the number label, a hotspot
        const char* cue;
    };

    QWidget* control(const QString& name) const { return m_controls.value(name); }
    // The searchable popup the form made for that popup (null when none).
    CSearchablePopup* searchablePopup(const QString& popup) const { return m_form.searches.value(popup); }
    // The form's popup rows for the model's console; owner is the parent of
    // the confirmations (the window).
    void attachForm(IMemAPI& model, QObject* owner) { NS_Form::attachPopups(m_form, model, owner); }
    int stripNumber() const { return m_number; }
    // Shows the strip's number on its number label.
    void setLayerNumber(int number) override;

public slots:
    // Follows the console's cue link to the selected channel.
    void postInitialize() override;
    void handle_selChLinkChanged();
    // The LCR button while the LCR mode is on, else the stereo and mono buttons.
    void handle_LCRmode(int mode);

protected:
    // An invalid outline size keeps the outline at its size in the form.
    CFormStrip_qarn3(QWidget* parent, const TNames& names, QSize outlineSize);

    CFader_qarn3* fader() const;
    // The fader shows its value on the label, which takes a typed value back.
    void linkFaderLabel(const char* label);
    // The composite's send values, and its alternative display, on the label.
    void showSendValues(CCompositeAux_qarn3* sends, const char* label);
    // The foldable sections (control, menu name) top to bottom, then those
    // always shown; a strip of sections repaints only what a resize uncovers.
    void appendLayers(std::initializer_list<std::pair<const char*, const char*>> foldable,
                      std::initializer_list<const char*> fixed);
    // A double click on the number label opens the selected-channel editor on
    // the fader's channel plus offset: with Control its additional view, else
    // its main view.
    void addEditorOpeners(int channelOffset);
    void setupNameEditor(const char* editor, const QString& address);
    // A notifier bound with the strip (so "FE" is the strip's channel).
    template <class S, class... Args> CSimpleNotifier_qarn3* notify(const QString& address, void (S::*slot)(Args...))
    {
        auto* n = new CSimpleNotifier_qarn3(this);
        n->setNamedAddress(address);
        connect(n, &CSimpleNotifier_qarn3::valueChanged, static_cast<S*>(this), slot);
        return n;
    }
    void setFaderKnob(const QString& image);

    QHash<QString, QWidget*> m_controls;
    int m_number = 0;

private:
    TNames m_names;
    NS_Form::TFormResult m_form;
};

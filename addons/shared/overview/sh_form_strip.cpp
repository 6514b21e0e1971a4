/*
 * Builds a channel strip from a form table and wires its controls by object name. The constructor
 * keeps the built controls in a hash; the other methods look them up there and cast them, so a
 * control that is absent or of another class is passed over silently, except in appendLayers,
 * which hands the null on. Derived strips call the wiring helpers once the form is built. The cue
 * button needs the model, so postInitialize has to run after the fader has received its memory
 * interface.
 */
#include "addons/common/ac_editor_guids.h"
#include "addons/shared/overview/sh_form_strip.h"

#include <QGridLayout>

#include "widgets/controls/wdg_hotspot_label.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_composite_aux.h"
#include "widgets/controls/wdg_fader.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_name_editor.h"

namespace {
constexpr int kMainView = 1, kAdditionalView = 2;
constexpr int kNameParameters = 2;
} // namespace

CFormStrip_qarn3::CFormStrip_qarn3(QWidget* parent, const TNames& names, QSize outlineSize)
    : CStripBase_qarn3(parent), m_names(names)
{
    setObjectName(QLatin1String(names.strip));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QLatin1String(names.strip) + QStringLiteral("Layout"));
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    m_form = NS_Form::buildForm(this, QLatin1String(names.form));
    // Form errors are logged and construction goes on, so a strip can exist with some of its
    // controls missing.
    for (const QString& e : std::as_const(m_form.errors))
        qWarning("%s: %s", names.strip, qPrintable(e));
    m_controls = m_form.controls;
    if (QWidget* outline = control(QLatin1String(names.outline))) {
        // The fixed size keeps the layout from stretching the outline. The strip group measures a
        // strip by its first frame, so when the outline is that frame this size also sets the
        // spacing between strips.
        outline->setFixedSize(outlineSize.isValid() ? outlineSize : outline->size());
        // At the strip's top left, where the window measures and places its
        // strips by the outline: a strip wider than its outline (the DCA
        // strip) would otherwise have its outline centred, over its
        // neighbour.
        grid->addWidget(outline, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    }
}

CFader_qarn3* CFormStrip_qarn3::fader() const
{
    return qobject_cast<CFader_qarn3*>(control(QLatin1String(m_names.fader)));
}

void CFormStrip_qarn3::setLayerNumber(int number)
{
    // Stored before the label is looked up, so stripNumber() is right even for a strip without a
    // number label.
    m_number = number;
    if (auto* label = qobject_cast<CLabelDisplay_qarn3*>(control(QLatin1String(m_names.number))))
        label->setText(QString::number(number));
}

void CFormStrip_qarn3::postInitialize()
{
    if (IMemAPI* model = fader() ? fader()->memAPI() : nullptr)
        model->MAPI_signalSlot(SIGNAL(selChLinkChanged()), this, SLOT(handle_selChLinkChanged()), true);
    // The signal reports changes only, so the handler runs once here to bring the cue button to
    // the present link state.
    handle_selChLinkChanged();
}

void CFormStrip_qarn3::handle_selChLinkChanged()
{
    IMemAPI* model = fader() ? fader()->memAPI() : nullptr;
    IMemAPIxtnd* xtnd = model ? model->MAPI_xtnd(nullptr) : nullptr;
    // Without a fader, a model or its extended interface the link counts as off and the cue button
    // is hidden.
    if (QWidget* cue = control(QLatin1String(m_names.cue)))
        cue->setVisible(xtnd && xtnd->MAPI_selChLink(nullptr));
}

void CFormStrip_qarn3::handle_LCRmode(int mode)
{
    if (QWidget* lcr = control(QStringLiteral("onofLCR")))
        lcr->setVisible(mode != 0);
    // A form may hold just one of these two buttons; the missing one is skipped.
    for (const char* name : {"onofStereo", "onofMono"})
        if (QWidget* w = control(QLatin1String(name)))
            w->setVisible(mode == 0);
}

void CFormStrip_qarn3::linkFaderLabel(const char* label)
{
    auto* level = qobject_cast<CLabelDisplay_qarn3*>(control(QLatin1String(label)));
    if (CFader_qarn3* f = fader(); f && level) {
        // The two connections run in opposite directions: the fader's text goes to the label, and
        // a value entered on the label goes back through acceptNum.
        connect(f, &CFader_qarn3::textualValueChange, level, &CLabelDisplay_qarn3::setText);
        connect(level, &CLabelDisplay_qarn3::valueChanged, f, &CFader_qarn3::acceptNum);
    }
}

void CFormStrip_qarn3::showSendValues(CCompositeAux_qarn3* sends, const char* label)
{
    auto* text = qobject_cast<CLabelDisplay_qarn3*>(control(QLatin1String(label)));
    if (!sends || !text)
        return;
    // One direction only, unlike linkFaderLabel: nothing entered on this label reaches the sends.
    connect(sends, &CCompositeAux_qarn3::alternativeDisplayBegin, text, &CLabelDisplay_qarn3::altDisplayBegin);
    connect(sends, &CCompositeAux_qarn3::alternativeDisplayEnd, text, &CLabelDisplay_qarn3::altDisplayEnd);
    connect(sends, &CCompositeAux_qarn3::textualValueChange, text, &CLabelDisplay_qarn3::setText);
}

void CFormStrip_qarn3::appendLayers(std::initializer_list<std::pair<const char*, const char*>> foldable,
                                    std::initializer_list<const char*> fixed)
{
    setAttribute(Qt::WA_StaticContents);
    // The order of these calls fixes each section's entry index, which the strip group uses for
    // its mask bits and for stacking from the top down. One control may be listed several times,
    // as the input strips do with their composite.
    for (const auto& [widget, name] : foldable)
        m_layers.appendUILayer(control(QLatin1String(widget)), true, name);
    for (const char* widget : fixed)
        m_layers.appendUILayer(control(QLatin1String(widget)), false, nullptr);
}

void CFormStrip_qarn3::addEditorOpeners(int channelOffset)
{
    auto* hot = qobject_cast<CHotspotLabel_qarn3*>(control(QLatin1String(m_names.number)));
    if (!hot || !fader())
        return;
    // Both openers sit on the same label and differ in view and modifier: this one asks for the
    // Control key, the next passes 0 for no modifier.
    new EditorOpener_qarn3(hot, fader(), SelectedChannelEditorGuid, kAdditionalView, NS_Utilities::kControlButton,
                           channelOffset);
    new EditorOpener_qarn3(hot, fader(), SelectedChannelEditorGuid, kMainView, 0, channelOffset);
}

void CFormStrip_qarn3::setupNameEditor(const char* editor, const QString& address)
{
    if (auto* name = qobject_cast<CNameEditor_qarn3*>(control(QLatin1String(editor)))) {
        name->setTrancateMode(CNameEditor_qarn3::TrancateBoth);
        TNameObserver_qarn3::CreateAndConnect(name, address, true, kNameParameters, false);
    }
}

void CFormStrip_qarn3::setFaderKnob(const QString& image)
{
    if (CFader_qarn3* f = fader()) {
        f->setThumbImage(NS_Utilities::loadPixmap(image));
        f->updateErasePixmap(nullptr);
        // Asks for the repaint after both the thumb and the erase pixmap have been renewed, so the
        // old knob is not drawn again.
        f->update();
    }
}

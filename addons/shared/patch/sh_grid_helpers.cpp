/*
 * Free functions that translate between a grid channel number and what the model or a widget needs
 * for it: cell addresses, captions, name addresses, colours and focus. The caption and name
 * functions share one rule, that inputs past the 32nd on the narrow console are shifted by 16
 * instances, and ask isWideConsole() whether it applies. Callers resolve their sections first,
 * since the address functions count onward from the parameter found there.
 */
#include "addons/shared/patch/sh_grid_helpers.h"

#include <QApplication>
#include <QEvent>
#include <QVariant>

#include <iterator>

#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_editor_window.h"
#include "platform/sdk/client_services.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_notifier.h"
#include "widgets/controls/patchgrid/wdg_grid.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_name_editor.h"

namespace NSGridCommon {

namespace {

constexpr int kChannelNameList = 23;
constexpr int kShortNameLength = 8;
constexpr int kShortNameParameters = 2;
constexpr int kNarrowInputs = 32; // input channels of the 32-channel console before its stereo inputs
constexpr int kStereoInputShift = 16; // their stereo inputs stand 16 instances further on
// Each constant is the first number of its range and the end of the one before, so the ranges join
// without gaps.
constexpr int kFirstMix = 64, kFirstMatrix = 80, kFirstStereoOut = 88, kFirstMonitor = 91, kPastMonitor = 94;

// The order is the lookup: channelCaption() takes entry channel - 17, so 17 gives MATRIX1, 25
// gives ST L and 30 gives MONITOR C.
const char* const kOutputCaptions[] = {"MATRIX1", "MATRIX2",   "MATRIX3",   "MATRIX4",  "MATRIX5",
                                       "MATRIX6", "MATRIX7",   "MATRIX8",   "ST L",     "ST R",
                                       "MONO(C)", "MONITOR L", "MONITOR R", "MONITOR C"};
constexpr int kMixes = 16;

void colourOne(QWidget* w, const QColor& foreground, const QColor& background)
{
    // Starting from the widget's present palette keeps the roles that are not set here. Background
    // and text are each set in two roles, so the colours hold whether the widget paints with the
    // window or the base role.
    QPalette p = w->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::WindowText, foreground);
    p.setColor(QPalette::Text, foreground);
    w->setPalette(p);
}

void colourLabel(CLabelDisplay_qarn3* label, const QColor& foreground, const QColor& background)
{
    colourOne(label, foreground, background);
    // Without this Qt would not fill the label with the new window colour before it is painted.
    label->setAutoFillBackground(true);
    label->updateErasePixmap(nullptr);
}

} // namespace

void handOverGridFocus(CEditorWindow_qarn3* window, const QByteArray& formName, QWidget* grid, const QEvent* event)
{
    const bool enter = event->type() == QEvent::Enter, leave = event->type() == QEvent::Leave;
    // With no focus widget the application does not hold the keyboard focus, and a passing mouse
    // must not claim it.
    if (!(enter || leave) || !window || !grid || !QApplication::focusWidget())
        return;
    auto* entry = dynamic_cast<CAddOnEntry_qarn3*>(window->addOn());
    IClientServices* services = entry ? entry->clientServices() : nullptr;
    QWidget* active = nullptr;
    if (!services || services->GetActiveEditor(&active) != S_OK || !active)
        return;
    // Only while this window is the active editor or a page of it.
    if (active != window && active->findChild<QWidget*>(QLatin1String(formName)) != window)
        return;
    // The hasFocus tests avoid setting a focus that is already in place.
    if (enter && !grid->hasFocus())
        grid->setFocus();
    else if (leave && !active->hasFocus())
        active->setFocus();
}

bool isWideConsole(IMemAPI* api)
{
    IMemAPIxtnd* x = api ? api->MAPI_xtnd(nullptr) : nullptr;
    // Wide is the default when nothing can be asked, so without a model no input number is
    // shifted.
    return !x || x->MAPI_isModel48orES(nullptr);
}

namespace {

// One address per channel and parameter of each block; first(k) is block
// k's first channel.
template <class Shape, class First>
int appendBlocks(CGrid_qarn3* grid, const GridSection* sections, const Shape* shapes, int count, First first)
{
    if (!grid || !sections || !shapes)
        return 0;
    int cells = 0;
    // The order of appending is the order of the cells. A block of 2 channels and 3 parameters
    // from channel 4 appends parameters 0, 1, 2 of channel 4, then those of channel 5, and adds 6
    // to the result. Both tables must hold at least count entries.
    for (int k = 0; k < count; ++k)
        for (int c = 0; c < shapes[k].channels; ++c)
            for (int p = 0; p < shapes[k].parameters; ++p, ++cells)
                grid->appendAddress(sections[k].element, short(sections[k].parameter + p), short(first(k) + c),
                                    shapes[k].valueOffset, shapes[k].alternativeOffset);
    return cells;
}

} // namespace

int appendGridAddresses(CGrid_qarn3* grid, const GridSection* sections, const GridShape* shapes, int count)
{
    // These shapes carry no first channel, so each block starts at channel 0.
    return appendBlocks(grid, sections, shapes, count, [](int) { return 0; });
}

int appendGridAddressesAt(CGrid_qarn3* grid, const GridSection* sections, const GridShapeAt* shapes, int count)
{
    return appendBlocks(grid, sections, shapes, count, [shapes](int k) { return int(shapes[k].firstChannel); });
}

void colourLabels(QWidget* widget, const QColor& foreground, const QColor& background, bool recursive)
{
    if (!widget)
        return;
    if (!recursive) {
        if (auto* label = qobject_cast<CLabelDisplay_qarn3*>(widget))
            colourLabel(label, foreground, background);
        return;
    }
    // findChildren searches all levels below the widget but leaves out the widget itself, even if
    // it is a label.
    for (CLabelDisplay_qarn3* label : widget->findChildren<CLabelDisplay_qarn3*>())
        colourLabel(label, foreground, background);
}

void colourLabelsAndNameEditors(QWidget* widget, const QColor& labelForeground, const QColor& labelBackground,
                                const QColor& editorForeground, const QColor& editorBackground, bool recursive)
{
    if (!widget)
        return;
    // Labels and editors are handled in separate passes; editors get the palette only, without the
    // background refresh of labels.
    colourLabels(widget, labelForeground, labelBackground, recursive);
    if (!recursive) {
        if (auto* editor = qobject_cast<CNameEditor_qarn3*>(widget))
            colourOne(editor, editorForeground, editorBackground);
        return;
    }
    for (CNameEditor_qarn3* editor : widget->findChildren<CNameEditor_qarn3*>())
        colourOne(editor, editorForeground, editorBackground);
}

QString channelCaption(IMemAPI* api, bool fromModel, signed char channel, int variant)
{
    if (fromModel) {
        if (!api)
            return {};
        // Channels count from 1 here and the model from 0. On the narrow console channel 32 gives
        // index 31, but channel 33 gives 33 + 16 - 1 = 48, the first stereo input.
        int index = channel - 1;
        if (!isWideConsole(api) && channel > kNarrowInputs)
            index = channel + kStereoInputShift - 1;
        QString text;
        api->MAPI_valueToText(0, kChannelNameList, &text, nullptr, index, variant, 0, 0);
        return text;
    }
    // The blank ends at 9 here, whereas the sends-on-fader caption still writes "MIX 10" with one.
    if (channel >= 1 && channel <= 9)
        return QStringLiteral("MIX %1").arg(int(channel));
    if (channel >= 10 && channel <= kMixes)
        return QStringLiteral("MIX%1").arg(int(channel));
    if (channel > kMixes && channel <= kMixes + int(std::size(kOutputCaptions)))
        return QLatin1String(kOutputCaptions[channel - kMixes - 1]);
    return {};
}

void setChannelCaptions(IMemAPI* api, QWidget* header, unsigned char index, int variant)
{
    if (!header)
        return;
    // The caption is fetched once for all labels. Index + 1 travels as a signed char, so index
    // must not exceed 126; without a model the labels are emptied.
    const QString caption = channelCaption(api, true, static_cast<signed char>(index + 1), variant);
    for (CLabelDisplay_qarn3* label : header->findChildren<CLabelDisplay_qarn3*>()) {
        label->setText(caption);
        label->updateErasePixmap(nullptr);
    }
}

QString channelShortNameAddress(int channel, IMemAPI* api)
{
    auto address = [](int instance, const char* key) {
        // The instance leads the key as two hexadecimal digits: mix channel 70 is instance 6 and
        // gives "06kNameMixModule/kNameShort1".
        return QString::asprintf("%02x", instance) + QLatin1String(key);
    };
    if (channel >= 0 && channel < kFirstMix) {
        // Channels count from 0 here, so the shift begins at 32 itself: on the narrow console 32
        // becomes instance 48, written "30".
        const int instance = (!isWideConsole(api) && channel >= kNarrowInputs) ? channel + kStereoInputShift : channel;
        return address(instance, "kNameInputChannel/kNameShort1");
    }
    if (channel >= kFirstMix && channel < kFirstMatrix)
        return address(channel - kFirstMix, "kNameMixModule/kNameShort1");
    if (channel >= kFirstMatrix && channel < kFirstStereoOut)
        return address(channel - kFirstMatrix, "kNameMatrixModule/kNameShort1");
    if (channel >= kFirstStereoOut && channel < kFirstMonitor)
        return address(channel - kFirstStereoOut, "kNameStereoOutModule/kNameShort1");
    return {};
}

void connectChannelShortName(CNameEditor_qarn3* editor, int channel, IMemAPI* api)
{
    if (!editor || channel < 0 || channel >= kPastMonitor)
        return;
    // Monitor channels have no name address, so they must leave before the observer is created.
    if (channel >= kFirstMonitor) {
        editor->setReadOnly(true);
        return;
    }
    editor->setMaxLength(kShortNameLength);
    // Only channels 0 to 90 get here, and each of them has an address, so the observer is not
    // given an empty one.
    TNameObserver_qarn3::CreateAndConnect(editor, channelShortNameAddress(channel, api), true, kShortNameParameters,
                                          false, api);
}

void copyProperty(const char* name, QObject* from, QObject* to)
{
    // If from lacks the property, the value is an invalid variant, and setting that removes a
    // dynamic property of this name from the target.
    if (from && to && name)
        to->setProperty(name, from->property(name));
}

} // namespace NSGridCommon

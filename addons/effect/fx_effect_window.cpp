/*
 * Runs the effect editor: a fixed-size form that shows one effect unit at a time from the attached
 * model. Attaching creates the notifiers and a proxy that holds the unit; changes of unit, type or
 * utility go to updateUnitChange, which only files a request, and performUnitChange then rebuilds
 * the whole display. The page area shows either the generic dials or an editor from another
 * add-on, opened and dropped by embedModelEditor as the type changes. Input popups are bound to
 * the model, while output popups work through searchers that look for the rack's output among the
 * patch destinations. The derived window adds locking to one unit.
 */
#include "addons/effect/fx_effect_window.h"

#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>

#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_patch_confirm.h"
#include "addons/common/ac_patch_elements.h"
#include "addons/common/ac_searchable_popup.h"
#include "addons/effect/fx_freeze.h"
#include "addons/shared/form/sh_form_builder.h"
#include "addons/shared/effect/sh_rack_elements.h"
#include "addons/shared/patch/sh_rack_patch_labels.h"
#include "console/library/mem_lib_entry_info.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_notifier.h"
#include "platform/sdk/client_services.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_dial.h"
#include "widgets/controls/wdg_name_editor.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"
#include "widgets/controls/wdg_state_display.h"
#include "widgets/displays/meters/wdg_pixmap_meter.h"

using namespace NSRackElements;

namespace {

constexpr int kEffectLibrary = 9;
constexpr int kTypeList = 260;
constexpr int kRecTimerMaximum = 131071;
constexpr int kPairedDialTable = 4096;
constexpr int kNoParameter = 255;
constexpr int kFirstDialParameter = kEffectType; // "kEffectParam%1" is kEffectType + %1
// The type list of effect units 1 and 3 lacks "042 FREEZE" and "019 HQ.PITCH".
constexpr int kFreezePosition = 41, kHQPitchPosition = 18;
constexpr int kShortNameParameters = 2;
constexpr int kTitleParameters = 4;
// The group sizes add up to 54 entries here and to 52 in the trimmed form, which is two fewer for
// the two types taken out of the list.
const char kGroupsFull[] = "5;5;5;5;5;5;5;5;5;5;4";
const char kGroupsTrimmed[] = "5;5;5;5;5;5;5;5;5;5;2";
// The branded equalizer's flat: bands whose type is 0 or 1 lose their gain
// (parameters 11 -> 14 and 31 -> 34), and the band gains return to their defaults.
constexpr short kFlatTypeGain[2][2] = {{11, 14}, {31, 34}};
constexpr short kFlatDefaults[] = {13, 17, 21, 25, 29, 33};

const char* const kNameEditors[4] = {"inputLName", "inputRName", "outputLName", "outputRName"};
const char* const kPatchPopups[4] = {"leftInputChMenu", "rightInputChMenu", "leftOutputChMenu", "rightOutputChMenu"};

} // namespace

// One map for all effect windows, kept until the program ends. The key is the unit with its type
// code, and true stands for the page of the embedded editor, so a window opened later finds the
// page last chosen.
QMap<QPair<int, int>, bool>& EFFECT::effectPageMemory()
{
    static QMap<QPair<int, int>, bool> memory;
    return memory;
}

// Gives the names of the group, name label and value display for display parameter i. Indices 0 to
// 63 map to numbered widgets, so 0 gives dial_group_1; some higher ones share a named group, and
// the rest get "void", a name meant to match no control. Where indices share a group,
// performUnitChange sets its visibility once for each, so the last one visited decides.
EFFECT::TParameterWidgets EFFECT::parameterWidgetNames(int i)
{
    const QString v = QStringLiteral("void");
    if (i >= 0 && i < 64) {
        const QString n = QString::number(i + 1);
        return {QStringLiteral("dial_group_") + n, QStringLiteral("parm_name_") + n, QStringLiteral("parm_disp_") + n};
    }
    auto group = [&](const char* g, const char* d = nullptr) {
        return TParameterWidgets {QLatin1String(g), v, d ? QString(QLatin1String(d)) : v};
    };
    switch (i) {
    case 64:
        return group("dial_group_mixBalance", "parm_disp_mixBalance");
    case 65:
        return group("dial_group_bypassButton");
    case 66:
        return group("dial_group_tempo", "parm_disp_tempo");
    case 69 ... 71:
        return group("dial_group_plyRec");
    case 73 ... 78:
        return group("dial_group_rev51");
    case 79 ... 80:
        return group("dial_group_trigger");
    case 81 ... 83:
        return group("dial_group_solo");
    case 84:
        return group("dial_group_GR");
    case 85:
        return group("dial_group_GR_51");
    case 86 ... 88:
        return group("dial_group_KESEQ");
    case 90:
        return group("dial_group_GR_ST");
    case 91:
        return group("dial_group_GR_DUAL");
    default:
        return {v, v, v};
    }
}

EFFECT::EFFECT(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent) : CEditorWindow_qarn3(addOn, parent)
{
    setObjectName(QStringLiteral("EFFECT"));
    setWindowTitle(QStringLiteral("Effect Editor"));
    QFont f = font();
    f.setFamily(QStringLiteral("Vandral Dot Font 1"));
    setFont(f);
    // The control() lookups below depend on this call, which builds the widgets and returns them
    // by name.
    m_controls = NS_Form::buildForm(this, QStringLiteral(":/qarn/forms/fx_effect.tsv")).controls;
    for (const char* name : kPatchPopups)
        if (auto* p = qobject_cast<CPopup_qarn3*>(control(QLatin1String(name))))
            p->setText(QString());
    // The window is fixed at the larger of kSize and what the layout needs, so a wide font cannot
    // cut the form off.
    resize(kSize.expandedTo(minimumSizeHint()));
    setFixedSize(size());
    // Needs genericPage from the form, so it comes after buildForm.
    buildGenericDials();

    if (auto* tempo = qobject_cast<CDial_qarn3*>(control(QStringLiteral("tempo_dial")))) {
        // A tapped tempo goes to the dial and not to the model from here; the dial's own text
        // signal then updates the label.
        connect(this, &EFFECT::elapsedBPM, tempo, &CDial_qarn3::setValue);
        if (auto* l = qobject_cast<QLabel*>(control(QStringLiteral("parm_disp_tempo"))))
            connect(tempo, &CDial_qarn3::textualValueChange, l, &QLabel::setText);
    }
    if (auto* mix = qobject_cast<CDial_qarn3*>(control(QStringLiteral("dial_group_balance"))))
        if (auto* l = qobject_cast<QLabel*>(control(QStringLiteral("parm_disp_balance"))))
            connect(mix, &CDial_qarn3::textualValueChange, l, &QLabel::setText);
    if (auto* b = qobject_cast<COnOffButton_qarn3*>(control(QStringLiteral("tap_tempo"))))
        connect(b, &QPushButton::pressed, this, &EFFECT::tapTime);
    if (auto* b = qobject_cast<COnOffButton_qarn3*>(control(QStringLiteral("playButton")))) {
        connect(b, &QPushButton::pressed, this, &EFFECT::FreezePlayPressEvent);
        connect(b, &QPushButton::released, this, &EFFECT::FreezePlayReleaseEvent);
    }
    if (auto* b = qobject_cast<COnOffButton_qarn3*>(control(QStringLiteral("recButton"))))
        connect(b, &QPushButton::pressed, this, &EFFECT::FreezeRecEvent);
    if (auto* b = qobject_cast<COnOffButton_qarn3*>(control(QStringLiteral("flat_btn"))))
        connect(b, &QPushButton::clicked, this, &EFFECT::handle_KESEQdoFlat);
    if (auto* b = qobject_cast<COnOffButton_qarn3*>(control(QStringLiteral("page_button")))) {
        b->setToggleButton(true);
        connect(b, &QPushButton::toggled, this, &EFFECT::handle_pageChange);
    }
    for (int side = 0; side < 2; ++side) {
        m_searchers[side] = new CSearchablePopup(this);
        // Popups 2 and 3 are the outputs, so side 0 is the left output and side 1 the right.
        m_searchers[side]->setPopup(qobject_cast<CPopup_qarn3*>(control(QLatin1String(kPatchPopups[2 + side]))), true);
        // The order of the sections must match the popup's list, since entry n stands for cell n -
        // 1. The five sections give 56 + 48 + 16 + 8 + 3 = 131 cells, which with the first entry
        // make the 132 entries that the group sizes in postInitialize add up to.
        m_searchers[side]->addSection(NSPatchCommon::kPatchInInput, 0, 1, 56, QStringLiteral("kPatchInInput/kPatchIn"),
                                      NSRackPatch::kRackOutputBase);
        m_searchers[side]->addSection(NSPatchCommon::kPatchInInsertInput, 0, 1, 48,
                                      QStringLiteral("kPatchInInsertInput/kPatchIn"), NSRackPatch::kRackOutputBase);
        m_searchers[side]->addSection(NSPatchCommon::kPatchInInsertMix, 0, 1, 16,
                                      QStringLiteral("kPatchInInsertMix/kPatchIn"), NSRackPatch::kRackOutputBase);
        m_searchers[side]->addSection(NSPatchCommon::kPatchInInsertMatrix, 0, 1, 8,
                                      QStringLiteral("kPatchInInsertMatrix/kPatchIn"), NSRackPatch::kRackOutputBase);
        m_searchers[side]->addSection(NSPatchCommon::kPatchInInsertStereo, 0, 1, 3,
                                      QStringLiteral("kPatchInInsertStereo/kPatchIn"), NSRackPatch::kRackOutputBase);
    }
}

// Child widgets are deleted by the base class, when the members of this class are already gone.
// Still connected, the embedded editor's destroyed signal would then call embeddedEditorGone on a
// half-destroyed window.
EFFECT::~EFFECT()
{
    // The embedded editor goes with the window's children, after this window's own parts.
    if (m_embedded)
        disconnect(m_embedded, nullptr, this, nullptr);
}

// Builds the dials in rows of eight, each with a value display below and a name above. Dial 10,
// for example, has i = 9, so column 1 and row 1, and stands at x = 135 + 51 = 186, y = 147 + 76 =
// 223. Without a genericPage no dial is made, which is why users of m_dials check for null.
void EFFECT::buildGenericDials()
{
    QWidget* page = control(QStringLiteral("genericPage"));
    if (!page)
        return;
    for (int i = 0; i < kGenericDials; ++i) {
        const int c = i % 8, r = i / 8, n = i + 1;
        auto* dial = new CDial_qarn3(page, QStringLiteral("dial_group_%1").arg(n).toLatin1().constData());
        dial->setCombinedImage(NS_Utilities::loadPixmap(QStringLiteral("qarn_efct_knob_61.png")));
        dial->setnSubImages(61);
        dial->setGeometry(135 + 51 * c, 147 + 76 * r, 31, 31);
        dial->setNamedAddress(QStringLiteral("FEkEffect/kEffectParam%1").arg(n));
        dial->setDisableAutoHide(false);
        dial->setFocusPolicy(Qt::ClickFocus);
        if (n == 1)
            dial->setfxValueTransform(true);
        auto* display = new QLabel(page);
        display->setObjectName(QStringLiteral("parm_disp_%1").arg(n));
        display->setGeometry(128 + 51 * c, 183 + 76 * r, 45, 11);
        auto* name = new QLabel(page);
        name->setObjectName(QStringLiteral("parm_name_%1").arg(n));
        name->setGeometry(128 + 51 * c, 130 + 76 * r, 45, 11);
        for (QLabel* l : {display, name}) {
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, Qt::white);
            p.setColor(QPalette::Window, l == display ? QColor(0, 0, 0) : QColor(1, 29, 80));
            l->setPalette(p);
            l->setAutoFillBackground(true);
            l->setAlignment(Qt::AlignCenter);
            l->setTextFormat(Qt::PlainText);
            QFont f = l->font();
            f.setPointSize(8);
            l->setFont(f);
        }
        // A value may be shown as text or as a picture; both signals feed the same label, and
        // QLabel replaces one content with the other.
        connect(dial, &CDial_qarn3::textualValueChange, display, &QLabel::setText);
        connect(dial, &CDial_qarn3::pixmapValueChange, display, &QLabel::setPixmap);
        m_dials[i] = dial;
        // These widgets do not come from the form, so they are entered by hand; performUnitChange
        // finds them through control() under the names that parameterWidgetNames builds.
        m_controls.insert(dial->objectName(), dial);
        m_controls.insert(display->objectName(), display);
        m_controls.insert(name->objectName(), name);
    }
}

// Gives 0 when there is no proxy, which is also a real unit number, so callers that write check
// m_unitProxy first.
int EFFECT::unit() const { return m_unitProxy ? m_unitProxy->value() : 0; }

// Reads as 0 without a model, so a 0 from here does not prove that a model is attached.
int EFFECT::value(short element, short parameter, short channel) const
{
    IMemAPI* model = memAPI();
    return model ? model->MAPI_getValue(element, parameter, channel, 0, nullptr) : 0;
}

// The order counts: the notifiers and the proxy must exist before a refresh is requested, as
// performUnitChange returns at once without the proxy.
void EFFECT::attached(IMemAPI*)
{
    postInitialize(-1);
    connectSelectionProxy();
    updateUnitChange(-1);
}

// Connects the window to the model. An existing m_unitProxy marks the work as done, so a repeated
// call does not add a second set of notifiers and confirmations.
void EFFECT::postInitialize(int)
{
    IMemAPI* model = memAPI();
    if (m_unitProxy || !model)
        return;
    auto* proxy = new CValueRangeProxy_qarn3(this);
    m_unitProxy = qobject_cast<CValueRangeProxy_qarn3*>(
        CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("00kBackupKeySelect/kKeySelectEff"), -1,
                                      SLOT(updateUnitChange(int)), proxy, nullptr));
    if (m_unitProxy) {
        // Keeps the unit within 0 to kEffectUnits - 1, the range the rest of the window uses as a
        // channel number.
        m_unitProxy->setRange(0, kEffectUnits - 1);
        m_unitProxy->disableActiveMode();
        auto* library = control(QStringLiteral("library_button"));
        if (library)
            library->setEnabled(!isLocked());
        if (!isLocked()) {
            // An unlocked window follows the effect selected on the console; a locked one gets no
            // such notifier and stays on its unit. The second notifier withdraws an open patch
            // question when a GEQ is selected.
            CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("00kBackupKeySelect/kKeySelectEff"), -1,
                                          SLOT(handle_selEffChange(int)), nullptr, nullptr);
            CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("00kBackupKeySelect/kKeySelectGEQ"), -1,
                                          SIGNAL(closePatchConfirmDialog()), nullptr, nullptr);
        }
        if (auto* type = qobject_cast<CPopup_qarn3*>(control(QStringLiteral("effect_type"))))
            connect(type, &CPopup_qarn3::rawSelectionChanged, this, &EFFECT::handle_popupTypeChange);
        CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("FEkEffect/kEffectType"), -1,
                                      SLOT(handle_typeChange(int)), nullptr, nullptr);
        // The utility: the type's name says whether the effect works ("Not
        // Work !!"), and a modelled effect's editor is there only while it does.
        CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("FEkEffect/kEffectUtility"), -1,
                                      SLOT(updateUnitChange(int)), nullptr, nullptr);
        CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("FEkBackupEffect/kEffectRecTimer"), 0,
                                      SLOT(handle_FrzPrgBarChanged(int)), nullptr, nullptr);
        CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("FEkEffect/kEffectParam6"), -1,
                                      SLOT(handle_SpireRoomSizeChanged(int)), nullptr, nullptr);
        if (QWidget* title = control(QStringLiteral("effect_name_display")))
            TNameObserver_qarn3::CreateAndConnect(title, QStringLiteral("FEkEffect/kTitle1"), true, kTitleParameters,
                                                  false);
        setupNameEdit();
    } else {
        // The cast gave no range proxy, so the object made above is not in use and is deleted
        // here.
        delete proxy;
    }
    // The confirmations of the four patch popups.
    for (int side = 0; side < 2; ++side) {
        if (auto* in = qobject_cast<CPopup_qarn3*>(control(QLatin1String(kPatchPopups[side])))) {
            // The popup gets a raw pointer and m_confirms keeps the object alive. Moving the
            // unique_ptr into the list does not move the object, so the pointer stays valid.
            auto c = std::make_unique<NSPatchCommon::EffectInPatchConfirm>();
            c->setMemAPI(model);
            c->setPopup(in);
            c->setClosingObject(this);
            in->setUserConfirmAction(c.get());
            m_confirms.push_back(std::move(c));
        }
        if (auto* out = qobject_cast<CPopup_qarn3*>(control(QLatin1String(kPatchPopups[2 + side])))) {
            auto c = std::make_unique<NSPatchCommon::EffectOutPatchConfirm>();
            c->setMemAPI(model);
            // An output popup has no address of its own to read the old patch from, so its
            // confirmation asks the searcher, where the input confirmation asks the popup.
            c->setSearchSource(m_searchers[side]);
            c->setClosingObject(this);
            out->setUserConfirmAction(c.get());
            m_confirms.push_back(std::move(c));
        }
    }
    // Until a popup reports a patch, the four name fields are shown as having no channel.
    for (int i = 0; i < 4; ++i)
        showName(i, NSRackPatch::kNoChannel);
    const QList<void (EFFECT::*)(int)> handlers = {&EFFECT::handle_in1Change, &EFFECT::handle_in2Change,
                                                   &EFFECT::handle_in3Change, &EFFECT::handle_in4Change};
    // Connected before the searchers get the model, since attaching already runs a search that may
    // set a popup's selection, and the name fields should follow it.
    for (int i = 0; i < 4; ++i)
        if (auto* p = qobject_cast<CPopup_qarn3*>(control(QLatin1String(kPatchPopups[i]))))
            connect(p, &CPopup_qarn3::rawSelectionChanged, this, handlers[i]);
    for (CSearchablePopup* s : m_searchers)
        s->setMemAPI(model);
    IMemAPIxtnd* x = model->MAPI_xtnd(nullptr);
    const bool big = x && x->MAPI_isModel48orES(nullptr);
    // The strings give the sizes of the menu groups. For the inputs they add up to 103 entries on
    // the larger consoles and 87 on the smaller, for the outputs to 132 and 100. They must agree
    // with the ranges that performUnitChange removes, or the groups would break in the wrong
    // places.
    for (int i = 0; i < 4; ++i)
        if (auto* p = qobject_cast<CPopup_qarn3*>(control(QLatin1String(kPatchPopups[i]))))
            p->setGroupOverride(
                i < 2 ? (big ? QStringLiteral("1;16;8;3;48;16;8;3") : QStringLiteral("1;16;8;3;32;16;8;3"))
                      : (big ? QStringLiteral("1;48;8;48;16;8;3") : QStringLiteral("1;32;8;32;16;8;3")));
    model->MAPI_signalSlot(SIGNAL(selChLinkChanged()), this, SLOT(handle_selChLinkChange()), true);
    // Creating the notifiers may already have asked for refreshes; these are dropped here, and
    // attached() asks for a single one afterwards.
    m_refresh.take();
}

// Old observers are deleted first, so that an editor never has two of them. The new ones start
// with an empty address and get their channel later through showName.
void EFFECT::setupNameEdit()
{
    for (int i = 0; i < 4; ++i) {
        delete m_nameObservers[i];
        m_nameObservers[i] = nullptr;
        if (QWidget* editor = control(QLatin1String(kNameEditors[i])))
            m_nameObservers[i] =
                TNameObserver_qarn3::CreateAndConnect(editor, QString(), true, kShortNameParameters, true);
    }
}

// Without a model there is no name to show, so the call can only hide the field; for a real
// channel it then does nothing.
void EFFECT::showName(int which, int channel)
{
    QWidget* label = control(QLatin1String(kNameEditors[which]));
    if (memAPI())
        NSRackPatch::showChannelName(memAPI(), label, m_nameObservers[which], channel);
    else if (label && channel == NSRackPatch::kNoChannel)
        label->hide();
}

// The two input popups list sources and the two output popups destinations. The lists differ, so
// the same entry number means another channel in each, and the conversions must not be mixed.
void EFFECT::handle_in1Change(int v) { showName(0, NSRackPatch::sourceChannel(v)); }
void EFFECT::handle_in2Change(int v) { showName(1, NSRackPatch::sourceChannel(v)); }
void EFFECT::handle_in3Change(int v) { showName(2, NSRackPatch::destinationChannel(v)); }
void EFFECT::handle_in4Change(int v) { showName(3, NSRackPatch::destinationChannel(v)); }

// The many notifiers that end here may fire together. The first performUnitChange takes the
// request, and a later call finds none and returns, so a burst costs one rebuild.
void EFFECT::updateUnitChange(int) { m_refresh.request(this, &EFFECT::performUnitChange); }

void EFFECT::handle_selEffChange(int v)
{
    if (m_unitProxy)
        m_unitProxy->setValue(v);
}

// Shows the current unit from scratch: type list, picture, parameters, embedded editor, bindings,
// patch menus. It runs only when a request is pending, and consumes it. The unit number u
// addresses effect parameters and the rack number r addresses meters and patches, so the two must
// be kept apart.
void EFFECT::performUnitChange()
{
    IMemAPI* model = memAPI();
    if (!m_refresh.take() || !model || !m_unitProxy)
        return;
    IMemAPIxtnd* x = model->MAPI_xtnd(nullptr);
    if (!x)
        return;
    const int u = m_unitProxy->value();
    const int r = u + kFirstEffectRack;
    const int code = value(kEffect, kEffectType, short(u));
    // The stored type code is not the place in the list, so pos starts as the code and the lookup
    // converts it. List and editor lookup use pos, while the picture and the I/O text use the
    // code.
    int pos = code;
    x->MAPI_lookupEffectType(nullptr, &pos, nullptr);

    if (auto* type = qobject_cast<CPopup_qarn3*>(control(QStringLiteral("effect_type")))) {
        // Filling the list and setting its selection must not reach handle_popupTypeChange, which
        // could recall a library entry over the effect being shown.
        const QSignalBlocker quiet(type);
        type->mappingsDelete();
        type->setTableId(kTypeList);
        type->createDynamicStringList();
        const bool trimmed = r == 5 || r == 7;
        if (trimmed) {
            type->removeMenuEntry(kFreezePosition);
            type->removeMenuEntry(kHQPitchPosition);
        }
        type->setGroupOverride(QLatin1String(trimmed ? kGroupsTrimmed : kGroupsFull));
        type->setRawSelection(pos);
        QString name;
        x->MAPI_rackEffectName(u, &name);
        // Set after the selection, so that the rack's own name replaces the text of the list
        // entry; that name also tells when the effect does not work.
        type->setText(QStringLiteral(" ") + name);
    }
    if (auto* image = qobject_cast<StateDisplayWidget_qarn3*>(control(QStringLiteral("effectImageDisplay"))))
        image->setValue(code);
    if (auto* io = qobject_cast<QLabel*>(control(QStringLiteral("effect_ioType")))) {
        QString text = QStringLiteral("DOH");
        x->MAPI_effectTypeIOText(&text, code);
        io->setText(text);
    }

    for (int i = 0; i < kDisplayParameters; ++i) {
        const TParameterWidgets names = parameterWidgetNames(i);
        // These are values that go in and come out: the call may replace each of them, and
        // whatever it leaves alone keeps the default set here.
        int pair = 0, index = i;
        QString name;
        short element = kEffect, parameter = short(i + 11);
        bool shown = false;
        const bool ok = x->MAPI_getEffectParamInfo(&pair, &index, &name, &element, &parameter, u, &shown) == S_OK;
        // A group that reports no parameter of its own takes part under its display index instead,
        // so that the comparison with kGenericDials below still works.
        if (index == kNoParameter)
            index = i;
        if (auto* label = qobject_cast<QLabel*>(control(names.name))) {
            label->setText(name);
            label->setVisible(shown);
        }
        if (QWidget* group = control(names.group)) {
            // Only dials in the generic range are bound anew; other groups are just shown or
            // hidden.
            if (auto* dial = qobject_cast<CDial_qarn3*>(group); dial && index < kGenericDials) {
                dial->setTableId(pair == -1 ? kPairedDialTable : 0);
                // The address counts from the type parameter, so kEffectType + 7 gives
                // "FEkEffect/kEffectParam7". A failed lookup clears the address, so the dial does
                // not stay on the parameter of the previous type.
                dial->setNamedAddress(
                    ok ? QStringLiteral("FEkEffect/kEffectParam%1").arg(parameter - kFirstDialParameter) : QString());
            }
            group->setVisible(shown);
        }
        if (QWidget* display = control(names.display))
            display->setVisible(shown);
    }

    embedModelEditor(u, code, pos);

    // The bindings go from wide to narrow, and a later one replaces an earlier. First the whole
    // window is bound to the unit, then the two meter frames to the rack, then each meter by its
    // element. Done the other way round, the first call would put the rack meters back on the unit
    // number.
    model->MAPI_connectWidgetTree(this, u);
    for (const char* frame : {"input_Meter", "output_Meter"})
        if (QWidget* f = control(QLatin1String(frame)))
            model->MAPI_connectWidgetTree(f, r);
    for (CPixmapMeter_qarn3* meter : findChildren<CPixmapMeter_qarn3*>()) {
        model->MAPI_connectWidgetTree(meter, meter->boundElement() == kMeterEffect ? u : r);
    }
    // The value labels are fed by signals of the dials, so the dials are told to emit once they
    // are bound to the new unit.
    for (CDial_qarn3* dial : findChildren<CDial_qarn3*>())
        dial->emitValueChanges(false);
    // Binding again makes the unit and type notifiers report their values:
    // no request of a refresh for what this one has just shown.
    m_refresh.take();

    const bool big = x->MAPI_isModel48orES(nullptr);
    for (int i = 0; i < 4; ++i) {
        auto* p = qobject_cast<CPopup_qarn3*>(control(QLatin1String(kPatchPopups[i])));
        if (!p)
            continue;
        if (i < 2) {
            // The numbers are places in the full list of 183 entries. Taking out 154 to 182 and 28
            // to 78 leaves 183 - 29 - 51 = 103, the size the groups expect; smaller consoles also
            // lose 111 to 126, which leaves 87.
            p->removeMenuRange(154, 182);
            p->removeMenuRange(28, 78);
            if (!big)
                p->removeMenuRange(111, 126);
        } else if (!big) {
            // Entries 89 to 104 are insert channels 33 to 48 and entries 33 to 48 are the input
            // channels of the same numbers. The smaller console has neither, and 132 - 32 gives
            // the 100 entries of its groups.
            p->removeMenuRange(89, 104);
            p->removeMenuRange(33, 48);
        }
    }
    for (int side = 0; side < 2; ++side) {
        // Each rack has two outputs in a row, so rack 5 is searched as 10 for the left side and 11
        // for the right. The section's base is added to that number to get the stored value.
        m_searchers[side]->setSearchValue(2 * r + side);
        m_searchers[side]->selectValue(2 * r + side);
    }
    handle_selChLinkChange();
}

// The services of the add-on come first; the model's are the fallback, and the result is null when
// neither is there.
IClientServices* EFFECT::clientServices() const
{
    if (auto* entry = dynamic_cast<CAddOnEntry_qarn3*>(addOn()); entry && entry->clientServices())
        return entry->clientServices();
    return memAPI() ? memAPI()->MAPI_cs() : nullptr;
}

// The member is cleared and the signal disconnected before the editor closes, so a deliberate
// close does not run embeddedEditorGone, which is meant for editors that go by themselves. If the
// services are not there or fail to close it, the widget is deleted once control is back in the
// event loop.
void EFFECT::closeEmbeddedEditor()
{
    if (!m_embedded)
        return;
    QWidget* old = m_embedded;
    m_embedded = nullptr;
    disconnect(old, &QObject::destroyed, this, nullptr);
    IClientServices* services = clientServices();
    if (!services || services->CloseEditor(old) < 0)
        old->deleteLater();
}

// Makes the embedded editor fit the type just shown, then picks the page. An editor that already
// belongs to this type code is kept, so an ordinary refresh does not rebuild it.
void EFFECT::embedModelEditor(int u, int code, int pos)
{
    IMemAPI* model = memAPI();
    auto* pageButton = qobject_cast<COnOffButton_qarn3*>(control(QStringLiteral("page_button")));
    QWidget* page = control(QStringLiteral("addonPage"));
    // The editor of another type goes, whatever it does itself.
    if (m_embedded && m_embeddedCode != code)
        closeEmbeddedEditor();
    // Set by embeddedEditorGone when an editor closed while its effect was not working. Without
    // this check each refresh would open the editor again only for it to close again. A utility
    // value other than 0 lifts it.
    const bool idle = m_idleEditor == QPair<int, int>(u, code) && value(kEffect, kEffectUtility, short(u)) == 0;
    if (!m_embedded && !idle && model && page) {
        QUuid classId;
        int editorInstance = 0;
        IClientServices* services = clientServices();
        if (services &&
            model->MAPI_getAssociatedEditor(kEffect, kEffectType, short(m_instance - 1), pos, classId,
                                            editorInstance) == S_OK &&
            !classId.isNull() && editorInstance >= 1) {
            QWidget* w = nullptr;
            if (services->OpenEditor(classId, editorInstance, &w, nullptr, 0) >= 0 && w) {
                // Centres the editor: on a page 700 wide an editor of 500 starts at x = 100.
                services->ReparentEditor(
                    w, page, QPoint((page->width() - w->width()) / 2, (page->height() - w->height()) / 2), true);
                m_embedded = w;
                m_embeddedCode = code;
                m_idleEditor = {-1, -1};
                // The code is captured by value, so the handler knows which type the editor was
                // for even if the unit has changed type by the time it is destroyed.
                connect(w, &QObject::destroyed, this, [this, code] { embeddedEditorGone(code); });
            }
        }
    }
    if (!pageButton)
        return;
    if (m_embedded) {
        pageButton->setEnabled(true);
        auto& memory = effectPageMemory();
        const QPair<int, int> key(u, code);
        // The first time a unit and type have an editor, its page is shown; after that the user's
        // last choice counts.
        if (!memory.contains(key))
            memory.insert(key, true);
        showPage(memory.value(key));
    } else {
        // Without an editor there is no page to switch to. The memory is left alone, so the
        // earlier choice returns together with the editor.
        pageButton->setEnabled(false);
        showPage(false);
    }
}

void EFFECT::embeddedEditorGone(int code)
{
    // The editor closed itself (its effect left the unit or stopped working
    // there): the generic page shows, as for a type without an editor; the
    // page memory keeps the user's choice for when the editor comes back.
    if (auto* pageButton = qobject_cast<COnOffButton_qarn3*>(control(QStringLiteral("page_button"))))
        pageButton->setEnabled(false);
    showPage(false);
    const short u = short(unit());
    if (value(kEffect, kEffectType, u) != code)
        return; // the refresh of the type change opens the new type's editor
    if (value(kEffect, kEffectUtility, u) != 0)
        updateUnitChange(-1); // it went late (deferred), and the effect works again by now: it comes back
    else
        m_idleEditor = {u, code}; // not made again while the effect does not work
}

void EFFECT::showPage(bool modelPage)
{
    // Stored before the button is touched, so that handle_pageChange would see no change even if
    // the button reported one. Stack page 0 holds the generic dials and page 1 the embedded
    // editor.
    m_modelPage = modelPage;
    if (auto* stack = qobject_cast<QStackedWidget*>(control(QStringLiteral("pageStack"))))
        stack->setCurrentIndex(modelPage ? 1 : 0);
    if (auto* b = qobject_cast<COnOffButton_qarn3*>(control(QStringLiteral("page_button")))) {
        const QSignalBlocker quiet(b);
        b->setOn(modelPage);
    }
}

void EFFECT::handle_pageChange(bool on)
{
    // Only a change of page is remembered and refreshes; setting the button
    // to the page it shows already is no change.
    if (on == m_modelPage)
        return;
    showPage(on);
    if (m_unitProxy)
        effectPageMemory().insert(QPair<int, int>(unit(), value(kEffect, kEffectType, short(unit()))), on);
    updateUnitChange(-1);
}

// The popup counts from 0 and the library from 1, so entry 18 asks for library number 19. Both
// types are turned into list positions before they are compared, and the entry is recalled only
// when they differ: picking the type already loaded leaves its parameters as they are.
void EFFECT::handle_popupTypeChange(int k)
{
    IMemAPI* model = memAPI();
    IMemAPIxtnd* x = model ? model->MAPI_xtnd(nullptr) : nullptr;
    if (!x || !m_unitProxy)
        return;
    const int u = unit();
    CPellorLibInfoBase* info = nullptr;
    if (model->MAPI_getLibInfo(kEffectLibrary, short(k + 1), &info, nullptr, false) == S_OK && info) {
        const QObject* entry = info; // an entry object is a QObject
        int chosen = entry->property("lib_type").toInt();
        int current = value(kEffect, kEffectType, short(u));
        x->MAPI_lookupEffectType(nullptr, &chosen, nullptr);
        x->MAPI_lookupEffectType(nullptr, &current, nullptr);
        if (chosen != current)
            x->MAPI_recallEffectLib(k + 1, u);
    }
    // Requested even when nothing was recalled, so the popup returns to the name of the effect
    // that is really in the unit.
    updateUnitChange(-1);
}

// A tap that does not yet give a tempo returns no value, and the dial keeps its setting.
void EFFECT::tapTime()
{
    if (const std::optional<int> bpm = m_tap.tap())
        emit elapsedBPM(*bpm);
}

void EFFECT::handle_FrzPrgBarChanged(int v)
{
    if (auto* bar = qobject_cast<QProgressBar*>(control(QStringLiteral("FrzprogressBar")))) {
        bar->setRange(0, kRecTimerMaximum);
        // The value is held between 0 and the maximum, because QProgressBar ignores a value
        // outside its range and would stop at the old position.
        bar->setValue(qBound(0, v, kRecTimerMaximum));
    }
}

// Gives false when there is no model or unit, when no message could be built, or when sending
// fails. The three handlers below do not use the result.
bool EFFECT::sendFreezeCommand(const QByteArray& command, int flag)
{
    IMemAPI* model = memAPI();
    IMemAPIxtnd* x = model ? model->MAPI_xtnd(nullptr) : nullptr;
    if (!x || !m_unitProxy)
        return false;
    const QByteArray m = NSEffectTrigger::triggerMessage(x->MAPI_deviceNumber(nullptr), command, unit(), flag);
    if (m.isEmpty())
        return false;
    return model->MAPI_sendMIDI(reinterpret_cast<const quint8*>(m.constData()), int(m.size())) >= 0;
}

void EFFECT::FreezeRecEvent() { sendFreezeCommand(NSEffectTrigger::kFreezeRecord, 1); }
// Play follows the button, with flag 1 on press and 0 on release, while record sends just the
// press.
void EFFECT::FreezePlayPressEvent() { sendFreezeCommand(NSEffectTrigger::kFreezePlay, 1); }
void EFFECT::FreezePlayReleaseEvent() { sendFreezeCommand(NSEffectTrigger::kFreezePlay, 0); }

void EFFECT::setInLabelColor(int, CPopup_qarn3* popup) { NSRackPatch::colourSourcePopup(popup); }
void EFFECT::setOutLabelColor(int, CPopup_qarn3* popup) { NSRackPatch::colourDestinationPopup(popup); }

// Returns the branded equalizer to flat and leaves units with another type untouched, since the
// same parameter numbers mean something else there. If parameter 11 holds 0 or 1, parameter 14 is
// set to 0; 31 and 34 work the same way. The gains then go to the defaults the model gives for
// this unit.
void EFFECT::handle_KESEQdoFlat()
{
    IMemAPI* model = memAPI();
    if (!model || !m_unitProxy)
        return;
    const short u = short(unit());
    if (value(kEffect, kEffectType, u) != kBrandedEqualizerCode)
        return;
    const unsigned mask = model->MAPI_allClientsMask();
    for (const auto& band : kFlatTypeGain)
        if (value(kEffect, band[0], u) <= 1)
            model->MAPI_setValue(kEffect, band[1], u, 0, mask, 1);
    for (short p : kFlatDefaults)
        model->MAPI_setValue(kEffect, p, u, model->MAPI_getDefault(kEffect, p, u, 0, nullptr), mask, 1);
}

void EFFECT::handle_SpireRoomSizeChanged(int)
{
    // Dial 1 is the one with the value transform, and what it shows also depends on parameter 6.
    // Its own value has not changed, so it has to be told to process it again.
    if (m_dials[0])
        m_dials[0]->process(nullptr, kProcessValueChanged, 1);
}

void EFFECT::handle_selChLinkChange()
{
    IMemAPI* model = memAPI();
    IMemAPIxtnd* x = model ? model->MAPI_xtnd(nullptr) : nullptr;
    // Without a model the cue is hidden, the same as with the link switched off.
    if (QWidget* cue = control(QStringLiteral("cue")))
        cue->setVisible(x && x->MAPI_selChLink(nullptr));
}

// ---- EFFECTIEditorExtensions ----

EFFECTIEditorExtensions::EFFECTIEditorExtensions(bool locked, IGenericEditorPluginInterface_qarn3* addOn,
                                                 QWidget* parent)
    : EFFECT(addOn, parent), m_locked(locked)
{
    // The window deletes itself when closed, so a pointer kept elsewhere is no longer valid after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    if (locked)
        setWindowTitle(QStringLiteral("%1 [Locked]").arg(windowTitle()));
}

// Puts the window on unit u. It needs an attached model and a unit in range, and otherwise changes
// nothing.
void EFFECTIEditorExtensions::setChannel(int u)
{
    IMemAPI* model = memAPI();
    if (!unitProxy() || u < 0 || u >= kEffectUnits || !model)
        return;
    unitProxy()->setValue(u);
    // One notifier on the mount type of the unit's rack: a change withdraws
    // an open patch question.
    delete m_mountNotifier.data();
    // The address starts with the rack as two hexadecimal digits, so rack 5 gives
    // "05kRackMount/kRackMountType". The previous notifier was deleted above, so a mount change in
    // the rack of an earlier unit no longer closes a question.
    m_mountNotifier = CSimpleNotifier_qarn3::Create(
        *model, this, QStringLiteral("%1kRackMount/kRackMountType").arg(u + kFirstEffectRack, 2, 16, QLatin1Char('0')),
        0, SIGNAL(closePatchConfirmDialog()), nullptr, nullptr);
}

// Only a locked window has a unit of its own to save. An unlocked one leaves the value as it was
// and still reports success.
HRESULT EFFECTIEditorExtensions::SavePrivateData(QVariant& out)
{
    if (m_locked && unitProxy())
        out = QVariant(unit());
    return S_OK;
}

HRESULT EFFECTIEditorExtensions::LoadPrivateData(const QVariant& in)
{
    // The proxy exists only after attaching, so a value loaded earlier is ignored. Negative
    // numbers are refused here, and the upper end is left to the range set on the proxy in
    // postInitialize.
    if (m_locked && unitProxy() && in.toInt() >= 0)
        unitProxy()->setValue(in.toInt());
    return S_OK;
}

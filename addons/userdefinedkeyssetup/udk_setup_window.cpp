/*
 * Shows twelve key rows and points them at the element that holds the keys of the chosen user
 * level. A report of the console's level sets the popup's labels and selection; the popup's signal
 * makes the rows readdress their three notifiers, whose values updateLabels() turns into names.
 * Choices travel the other way: the result of the list dialog is written through the same
 * notifiers. Rows have to be bound and connected to the popup before a selection arrives, since
 * their notifiers start without an address.
 */
#include "addons/userdefinedkeyssetup/udk_setup_window.h"

#include "addons/shared/form/sh_form_builder.h"
#include "addons/userdefinedkeyssetup/udk_page_bookmarks.h"
#include "addons/userdefinedkeyssetup/udk_param_name_table.h"
#include "addons/userdefinedkeyssetup/udk_parameter_list.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_notifier.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace {

// The console's user level (kUK_UserLevel/kUserLevel).
constexpr short kUserLevelElement = 361;
constexpr int kAdministrator = 0, kGuest = 1;
const char* const kKeyParameters[3] = {"kUdefFunc", "kUdefParam1", "kUdefParam2"};
enum { kFunction, kParam1, kParam2 };

template <class W> W* formControl(const NS_Form::TFormResult& form, const char* name)
{
    return qobject_cast<W*>(form.controls.value(QLatin1String(name)));
}

NS_Form::TFormResult build(QWidget* w, const char* table)
{
    NS_Form::TFormResult form = NS_Form::buildForm(w, QLatin1String(table));
    for (const QString& e : form.errors)
        qWarning("%s: %s", table, qPrintable(e));
    return form;
}

} // namespace

// ---- one key ---------------------------------------------------------------------------

WidgetGroup::WidgetGroup(QWidget* parent) : QWidget(parent)
{
    setFixedSize(179, 73);
    QFont f(QStringLiteral("Vandral Dot Font 1"), 8);
    setFont(f);
    const NS_Form::TFormResult form = build(this, ":/qarn/forms/udk_key_row.tsv");
    m_labels[kFunction] = formControl<QLabel>(form, "labelFunction");
    m_labels[kParam1] = formControl<QLabel>(form, "labelParam1");
    m_labels[kParam2] = formControl<QLabel>(form, "labelParam2");
    if (auto* b = formControl<COnOffButton_qarn3>(form, "btnOpenParameterListDlg"))
        connect(b, &COnOffButton_qarn3::clicked, this, &WidgetGroup::openParameterListDlg);
    languageChange();
    init();
}

void WidgetGroup::init()
{
    m_keyIndex = 0;
    m_level = 0;
    m_suspend = false;
    m_xtnd = nullptr;
}

void WidgetGroup::languageChange()
{
    setWindowTitle(tr("WidgetGroup"));
    const char* texts[] = {"FUNCTION", "PARAMETER 1", "PARAMETER 2"};
    for (int n = 0; n < 3; ++n)
        if (m_labels[n])
            m_labels[n]->setText(tr(texts[n]));
}

// Creates the notifiers with an empty address; editUserLevelChanged() supplies the real one once a
// level is chosen. Without an interface they stay null and the row's slots for level, value and
// dialog return early.
void WidgetGroup::bind(int keyIndex, IMemAPI* api)
{
    m_model = api;
    m_xtnd = api ? api->MAPI_xtnd(nullptr) : nullptr;
    m_keyIndex = keyIndex;
    if (!api)
        return;
    // Each notifier reports at once; the row waits for all three.
    for (CSimpleNotifier_qarn3*& n : m_notifiers)
        n = CSimpleNotifier_qarn3::Create(*api, this, QString(), -1, SLOT(functionChanged(int)), nullptr, nullptr);
}

QString WidgetGroup::elementKey(int level, int current)
{
    if (level == current)
        return QStringLiteral("kSetupUserDefine");
    switch (level) {
    case kAdministrator:
        return QStringLiteral("kBackupUserDefineAdmin");
    case kGuest:
        return QStringLiteral("kBackupUserDefineGuest");
    // Needed in addition to the test above: level 3 at the console selects popup entry 2, so level
    // and current differ although the external user's keys are in the same element.
    case 2:
        return QStringLiteral("kSetupUserDefine");
    default:
        return QString();
    }
}

// Builds one address per parameter from the key's two-digit hex index, the element and the
// parameter name. For key index 11, with the administrator chosen while the guest is logged in,
// the first is 0bkBackupUserDefineAdmin/kUdefFunc. A level without an element gives an empty
// address.
void WidgetGroup::editUserLevelChanged(int level)
{
    if (!m_model)
        return;
    const QString prefix = QString::asprintf("%02x", m_keyIndex);
    const int current = m_model->MAPI_getValue(kUserLevelElement, 0, 0, 0, nullptr);
    const QString element = elementKey(level, current);
    m_level = level;
    // Connecting makes a notifier report, and a redraw after the first one would mix the new
    // function with the old level's parameters. The flag holds functionChanged() back until all
    // three are moved; the call at the end then draws the row.
    m_suspend = true;
    for (int n = 0; n < 3; ++n) {
        if (!m_notifiers[n])
            continue;
        m_notifiers[n]->setNamedAddress(
            element.isEmpty() ? QString() : prefix + element + QLatin1Char('/') + QLatin1String(kKeyParameters[n]));
        m_model->MAPI_connectWidgetTree(m_notifiers[n], m_keyIndex);
    }
    m_suspend = false;
    functionChanged(0);
}

// Serves all three notifiers, so it ignores the reported value and reads the whole set afresh: the
// name of a parameter depends on the function above it.
void WidgetGroup::functionChanged(int)
{
    if (m_suspend || !m_notifiers[kFunction] || !m_notifiers[kParam1] || !m_notifiers[kParam2])
        return;
    updateLabels(m_notifiers[kFunction]->getValue(), m_notifiers[kParam1]->getValue(),
                 m_notifiers[kParam2]->getValue());
}

bool WidgetGroup::isPageBookmark(const ParamNameTable::Item* first)
{
    return first && first->name() == QLatin1String("PAGE BOOKMARK");
}

const ParamNameTable::Item* WidgetGroup::firstParameterEntry(int function, int param1, int model)
{
    const ParamNameTable::Item* f =
        ParamNameTable::findChildForModel(ParamNameTable::instance().root(), function, model);
    return f && param1 < f->childCount() ? ParamNameTable::findChildForModel(f, param1, model) : nullptr;
}

void WidgetGroup::updateLabels(int function, int param1, int param2)
{
    const int model = m_xtnd ? m_xtnd->MAPI_consoleModel(nullptr) : 0;
    const ParamNameTable::Item* f =
        ParamNameTable::findChildForModel(ParamNameTable::instance().root(), function, model);
    // A function the table does not know shows its number.
    m_labels[kFunction]->setText(function == 0 ? QStringLiteral("----") : f ? f->name() : QString::number(function));
    // An image left from the previous function would otherwise pass the pixmap() test below and
    // keep the new text from being set.
    m_labels[kParam1]->setPixmap(QPixmap());
    QString text1, text2;
    if (const ParamNameTable::Item* first = firstParameterEntry(function, param1, model)) {
        if (!first->labelPixmapName().isEmpty())
            m_labels[kParam1]->setPixmap(NS_Utilities::loadPixmap(first->labelPixmapName()));
        else
            text1 = first->name();
        if (isPageBookmark(first))
            text2 = PageBookmarkTable::instance().pageName(quint32(param2), model);
        else if (const ParamNameTable::Item* second = ParamNameTable::findChildForModel(first, param2, model))
            text2 = second->name();
    }
    // QLabel holds either text or an image, so setText() would remove the image just set.
    if (m_labels[kParam1]->pixmap().isNull())
        m_labels[kParam1]->setText(text1);
    m_labels[kParam2]->setText(text2);
}

// Null until a first dialog has closed; openParameterListDlg() then leaves the new dialog where it
// is.
QRect& WidgetGroup::lastDialogGeometry()
{
    static QRect geometry;
    return geometry;
}

void WidgetGroup::openParameterListDlg()
{
    if (!m_notifiers[kFunction])
        return;
    const int function = m_notifiers[kFunction]->getValue();
    const int param1 = m_notifiers[kParam1]->getValue();
    const int param2 = m_notifiers[kParam2]->getValue();
    // exec() runs its own event loop, in which the parent may be destroyed and take the dialog
    // with it. The QPointer then reads null, and the return below comes before this row, which has
    // the same parent, is touched again.
    QPointer<ParameterList> dialog = new ParameterList(parentWidget());
    dialog->setup(m_xtnd ? m_xtnd->MAPI_consoleModel(nullptr) : 0, m_keyIndex, function, param1, param2);
    if (!lastDialogGeometry().isNull())
        dialog->setGeometry(lastDialogGeometry());
    NS_Utilities::changeFontPointSize(dialog);
    const int result = dialog->exec();
    if (!dialog)
        return;
    if (result == QDialog::Accepted) {
        const int model = m_xtnd ? m_xtnd->MAPI_consoleModel(nullptr) : 0;
        // The page is kept while function and first parameter are unchanged: a stored code of 300
        // is written back as 300, whereas a changed first parameter takes parameter2() from the
        // dialog.
        const bool keptBookmark = dialog->function() == function && dialog->parameter1() == param1 &&
                                  isPageBookmark(firstParameterEntry(function, param1, model));
        m_notifiers[kFunction]->setValue(dialog->function());
        m_notifiers[kParam1]->setValue(dialog->parameter1());
        // The editor offers no list of pages: a page bookmark keeps the page
        // code set at the console.
        m_notifiers[kParam2]->setValue(keptBookmark ? param2 : dialog->parameter2());
    }
    lastDialogGeometry() = dialog->geometry();
    delete dialog;
}

// ---- the window ------------------------------------------------------------------------

UserDefinedKeysSetup::UserDefinedKeysSetup(IGenericEditorPluginInterface_qarn3* addOn)
    : CEditorWindow_qarn3(addOn), m_background(NS_Utilities::loadPixmap(QStringLiteral("qarn_udk_bak.png")))
{
    setObjectName(QStringLiteral("UserDefinedKeysSetup"));
    setFixedSize(795, 321);
    const NS_Form::TFormResult form = build(this, ":/qarn/forms/udk_setup_window.tsv");
    m_popup = formControl<CPopup_qarn3>(form, "popupEditUserLevel");
    m_editLevel = formControl<QLabel>(form, "labelEditUserLevel");
    m_currentUser = formControl<QLabel>(form, "labelCurrentUser");
    // Form names count from 1, the array from 0: widgetGroupPlaceHolder12 is the place of key
    // index 11.
    for (int n = 0; n < kKeys; ++n)
        m_places[n] = form.controls.value(QStringLiteral("widgetGroupPlaceHolder%1").arg(n + 1));
    if (m_popup) {
        // A row's element depends on the level logged in as well as on the popup entry, so a
        // selection that repeats the old entry can still have work to do in the rows.
        m_popup->setAlwaysEmitSelectionChanged(true);
        connect(m_popup, qOverload<int>(&CPopup_qarn3::selectionChanged), this,
                &UserDefinedKeysSetup::popupEditUserLevelChanged);
    }
    languageChange();
}

void UserDefinedKeysSetup::languageChange()
{
    setWindowTitle(tr("User Defined Keys Setup"));
    if (m_popup) {
        m_popup->setText(QString());
        m_popup->setLabels(tr("Administrator;Guest;Ext.User"));
    }
    if (m_editLevel)
        m_editLevel->setText(tr("UserLevel"));
    if (m_currentUser)
        m_currentUser->setText(tr("UserLevel"));
}

HRESULT UserDefinedKeysSetup::Attach(IMemAPI* api)
{
    // Rows are made once, so attaching again does not stack another twelve. They are connected
    // before the base class attaches, because a selection made earlier would miss them and leave
    // their notifiers without an address.
    if (m_rows.isEmpty()) {
        for (int n = 0; n < kKeys; ++n) {
            auto* row = new WidgetGroup(m_places[n] ? m_places[n] : this);
            row->bind(n, api);
            if (m_popup)
                connect(m_popup, qOverload<int>(&CPopup_qarn3::selectionChanged), row,
                        &WidgetGroup::editUserLevelChanged);
            NS_Utilities::changeFontPointSize(row);
            m_rows.append(row);
        }
    }
    return CEditorWindow_qarn3::Attach(api);
}

void UserDefinedKeysSetup::bindWidgets(IMemAPI* model) { model->MAPI_connectWidgetTree(this, 0); }

void UserDefinedKeysSetup::attached(IMemAPI*)
{
    // The popup has no address of its own: binding leaves it disabled.
    if (m_popup)
        m_popup->setEnabled(true);
    attachUserLevel();
}

void UserDefinedKeysSetup::attachUserLevel()
{
    IMemAPI* model = attachedModel();
    if (!model)
        return;
    CSimpleNotifier_qarn3* n = CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("00kUK_UserLevel/kUserLevel"),
                                                             -1, SLOT(userLevelChanged(int)), nullptr, nullptr);
    if (n)
        model->MAPI_connectWidgetTree(n, 0);
}

void UserDefinedKeysSetup::userLevelChanged(int level)
{
    struct {
        const char* current;
        const char* labels;
        int selection;
    } rows[] = {{"Administrator", "Administrator;Guest", 0},
                {"Guest", "Administrator;Guest", 1},
                {"Ext.User", "Administrator;Guest;Ext.User", 2}};
    // Levels 2 and 3 both show as the external user. A level outside 0 to 3, such as 4 or -1,
    // empties the label and the popup's labels.
    const int row = level == 3 ? 2 : level;
    if (row < 0 || row > 2) {
        m_currentUser->setText(QString());
        m_popup->setLabels(QString());
        return;
    }
    m_currentUser->setText(tr(rows[row].current));
    // Labels go in before the selection, since entry 2 exists only in the three-label list. The
    // selection's signal is what points the rows at their keys.
    m_popup->setLabels(tr(rows[row].labels));
    m_popup->setSelection(rows[row].selection);
}

void UserDefinedKeysSetup::popupEditUserLevelChanged(int)
{
    // The text comes from the popup's own labels and so follows their translation; entry 1 of
    // Administrator;Guest gives Guest. An index outside the list, such as -1, empties the label.
    const QStringList labels = m_popup->labels().split(QLatin1Char(';'));
    const int i = m_popup->currentSelection();
    m_editLevel->setText(i >= 0 && i < labels.size() ? labels[i] : QString());
}

void UserDefinedKeysSetup::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, m_background);
}

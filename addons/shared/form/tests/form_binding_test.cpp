// The binding rows of a form over the real model: notifiers by group, one
// per instance, reporting to the receiver's slots; the popup rows by console
// model (entries taken out, menu groups, searchable sections) and the
// confirmations they install.

#include <QTemporaryDir>

#include "addons/common/ac_patch_confirm.h"
#include "addons/common/ac_searchable_popup.h"
#include "addons/common/tests/addon_fixture.h"
#include "addons/shared/form/sh_form_builder.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_notifier.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"

namespace {

// Records what the notifiers report, so a test can tell which row fired and with what value. The
// slots have to be declared as slots, because bindNotifiers looks them up by the text of the row's
// last column.
class Receiver : public QObject {
    Q_OBJECT
public:
    QList<int> points, faders;
    int ons = 0;
public slots:
    void point(int v) { points << v; }
    void fader(int v) { faders << v; }
    void on() { ++ons; }
};

} // namespace

class FormBindingTest : public AddOnFixture {
protected:
    // Each call writes a new numbered file, so one test can use several forms. The file is closed
    // when the local QFile goes out of scope, which puts the rows on disk before the caller reads
    // the path.
    QString formOf(const QString& rows)
    {
        const QString path = dir.filePath(QStringLiteral("form%1.tsv").arg(++files));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(rows.toUtf8());
        return path;
    }
    // Writes through the model by name, so a test needs no element numbers. A failed ASSERT here
    // leaves only this helper, not the calling test; the failure is still recorded.
    void writeKey(const char* key, int channel, int value)
    {
        TMemNameTableRec_qarn3 names[2] = {{key, -1, -1}, {}};
        model->MAPI_resolveNameTable(names);
        ASSERT_GT(names[0].element, 0) << key;
        set(names[0].element, names[0].parameter, short(channel), value);
        deliver();
    }
    // The children of that class (by dynamic type: not every class has its meta-object).
    template <class T> static int childrenOf(const QObject& o)
    {
        int n = 0;
        // The search is recursive, so objects nested deeper below o count as well.
        for (QObject* child : o.findChildren<QObject*>())
            n += dynamic_cast<T*>(child) != nullptr;
        return n;
    }
    static int notifiers(const QObject& o) { return childrenOf<CSimpleNotifier_qarn3>(o); }

    QTemporaryDir dir;
    int files = 0;
};

TEST_F(FormBindingTest, NotifierRowsBindTheirGroupOnePerInstance)
{
    // Three rows for three ways to bind: a single notifier, one per channel index (0-3 with "#"),
    // and one per address (0-15 with "%02X") in a group of its own.
    const NS_Form::TForm form =
        NS_Form::readForm(formOf(QStringLiteral("@notify\t-\t00kSetupMeterSetup/kMeterSetupInpPoint\t-\t0\tpoint(int)\n"
                                                "@notify\t-\tFEkMixOn/kChannelOn\t0-3\t#\ton()\n"
                                                "@notify\tfaders\t%02XkMixFader/kFader\t0-15\t-1\tfader(int)\n")));
    ASSERT_EQ(form.errors, QStringList());
    Receiver r;
    EXPECT_EQ(NS_Form::bindNotifiers(form, *model, &r), QStringList());
    // The row without instances gives one notifier and the range 0-3 gives four. The 16 of the
    // "faders" group must not be there yet.
    EXPECT_EQ(notifiers(r), 1 + 4) << "the faders are another group";
    deliver();
    // Binding reports every current value once, so the list is emptied and the count of on() is
    // kept as a baseline before the writes under test.
    r.points.clear();
    const int ons = r.ons;
    writeKey("kSetupMeterSetup/kMeterSetupInpPoint", 0, 2);
    EXPECT_EQ(r.points, QList<int> {2});
    writeKey("kMixOn/kChannelOn", 3, 1); // "#": the instance is the channel
    EXPECT_EQ(r.ons, ons + 1);
    writeKey("kMixOn/kChannelOn", 4, 1);
    EXPECT_EQ(r.ons, ons + 1) << "mix 5 is not watched";
    // Written while the group is still unbound: a report here would mean that the group column had
    // been ignored.
    writeKey("kMixFader/kFader", 15, 200);
    EXPECT_TRUE(r.faders.isEmpty());

    EXPECT_EQ(NS_Form::bindNotifiers(form, *model, &r, QStringLiteral("faders")), QStringList());
    EXPECT_EQ(notifiers(r), 1 + 4 + 16);
    deliver();
    r.faders.clear();
    // Instance 15 turns the address into "0FkMixFader/kFader", and the value 300 must arrive
    // exactly once although 16 notifiers share the slot.
    writeKey("kMixFader/kFader", 15, 300); // "%02X": the instance is in the address
    EXPECT_EQ(r.faders, QList<int> {300});

    // A slot the receiver lacks binds nothing and is named.
    QObject plain;
    // Two errors, not three: the default group has two rows and a plain QObject has neither slot,
    // while the "faders" row is not tried at all.
    const QStringList errors = NS_Form::bindNotifiers(form, *model, &plain);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].contains(QLatin1String("no slot point(int)"))) << errors[0].toStdString();
    EXPECT_EQ(notifiers(plain), 0);
}

TEST_F(FormBindingTest, PopupRowsFollowTheConsoleModel)
{
    // The popup "in" takes the range, group and inPatch rows, and "out" takes the search rows with
    // outPatch. The first two @search rows exclude each other by model and the third applies to
    // all, so each console ends up with two sections.
    const QString path =
        formOf(QStringLiteral("in\tCPopup_qarn3\t-\t0\t0\t40\t10\tlabels=A;B;C;D;E\tFEkPatchInInput/kPatchIn\n"
                              "out\tCPopup_qarn3\t-\t0\t10\t40\t10\tlabels=A;B\tFEkPatchInInput/kPatchIn\n"
                              "@range\tin\t32\t1\t2\n"
                              "@groups\tin\t48\t1;4\n"
                              "@confirm\tin\tinPatch\n"
                              "@search\tout\tES\tkPatchOutOmniOutSrc\t1\t32\t0\tkPatchOutOmniOutSrc/kOmniOut\t-55\n"
                              "@search\tout\t32+48\tkPatchOutOmniOutSrc\t1\t16\t0\tkPatchOutOmniOutSrc/kOmniOut\t-55\n"
                              "@search\tout\tall\tkPatchOutSlotOutSrc\t16\t3\t0\tkPatchOutSlotOutSrc/kSlotOut%1\t-55\n"
                              "@confirm\tout\toutPatch\n"));
    // Models 0, 1 and 2 are the 32, 48 and ES of the rows. Cells are columns times rows: the first
    // section gives 1 x 16, or 1 x 32 on ES, and the section for all models gives 16 x 3 = 48.
    const struct {
        int model;
        QStringList entries;
        QList<qint16> groups;
        int cells;
    } cases[] = {
        {0, {"A", "D", "E"}, {}, 16 + 48},
        {1, {"A", "B", "C", "D", "E"}, {1, 4}, 16 + 48},
        {2, {"A", "B", "C", "D", "E"}, {}, 32 + 48},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(model->MAPI_xtnd(nullptr)->MAPI_setConsoleModel(c.model), S_OK);
        // A fresh form for each model, since attaching takes entries out of the popup's menu and
        // the next case has to start from all five.
        QWidget form;
        const NS_Form::TFormResult built = NS_Form::buildForm(&form, path);
        ASSERT_EQ(built.errors, QStringList());
        // The searchable popup is there before attachPopups runs, because buildForm makes it;
        // attaching only fills and binds it.
        ASSERT_EQ(built.searches.keys(), QList<QString> {QStringLiteral("out")}) << "inPatch searches nothing";
        NS_Form::attachPopups(built, *model, &form);
        auto* in = static_cast<CPopup_qarn3*>(built.controls.value(QStringLiteral("in")));
        // The range 1-2 counts from zero and includes both ends, so on model 0 it takes out B and
        // C and leaves A, D and E.
        EXPECT_EQ(in->entries(), c.entries) << c.model;
        EXPECT_EQ(in->groupSizes(), c.groups) << c.model;
        CSearchablePopup* search = built.searches.value(QStringLiteral("out"));
        EXPECT_EQ(search->cellCount(), c.cells) << c.model;
        // Each popup asks its kind of confirmation, parented to the owner.
        EXPECT_EQ(childrenOf<NSPatchCommon::InPatchIConfirmUserAction>(form), 1) << c.model;
        EXPECT_EQ(childrenOf<NSPatchCommon::OutPatchIConfirmUserAction>(form), 1) << c.model;
    }
}

#include "form_binding_test.moc"

// The library-template add-on over the real memory interface: its records
// and windows, the library list window and the scene memory window.

#include "addons/common/tests/addon_fixture.h"

#include "addons/common/ac_editor_guids.h"
#include "addons/libtemplate/lt_extensions.h"

extern "C" IGenericEditorPluginInterface_qarn3* qarn3_factory();

namespace {

class LibTemplateAddOnTest : public AddOnFixture {
protected:
    void SetUp() override
    {
        AddOnFixture::SetUp();
        addOn = qarn3_factory();
        ASSERT_NE(addOn, nullptr);
    }
    void TearDown() override
    {
        qDeleteAll(windows);
        windows.clear();
        addOn->Release();
        AddOnFixture::TearDown();
    }
    QWidget* create(unsigned kind, int* hr = nullptr)
    {
        QWidget* w = addOn->CreateEditor(kind, hr);
        if (w)
            windows << w;
        return w;
    }
    IGenericEditorPluginInterface_qarn3* addOn = nullptr;
    QList<QWidget*> windows;
};

TEST_F(LibTemplateAddOnTest, RecordsAndWindows)
{
    int hr = 1;
    EXPECT_EQ(addOn->GetEditorCount(&hr), 1u);
    for (unsigned n = 0; n <= 13; ++n) {
        hr = 1;
        EditorInfo* info = addOn->GetEditorInfo(n, &hr);
        const bool record = n >= 1 && n <= 12;
        EXPECT_EQ(info != nullptr, record) << n;
        EXPECT_EQ(hr, record ? S_OK : E_FAIL) << n;
        if (info) {
            EXPECT_EQ(info->classId.toQUuid(), LibraryTemplateEditorGuid.toQUuid());
            EXPECT_EQ(info->flags & kEditorSingleInstance, 0);
            EXPECT_EQ(info->title, nullptr);
            EXPECT_EQ(info->menuPath, nullptr);
            addOn->FreeEditorInfo(info);
        }
    }
    EXPECT_EQ(create(2, &hr), nullptr) << "no window before Initialise";
    EXPECT_EQ(hr, E_FAIL);
    addOn->Initialise(model.get(), nullptr);
    for (unsigned kind : {0u, 12u, 13u}) {
        EXPECT_EQ(create(kind, &hr), nullptr) << kind;
        EXPECT_EQ(hr, E_FAIL);
    }
    QWidget* scene = create(1, &hr);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->objectName(), QStringLiteral("PatchEditorWindow"));
    EXPECT_NE(dynamic_cast<LibTemplateExtensions2*>(scene), nullptr);
    for (unsigned kind = 2; kind <= 11; ++kind) {
        auto* w = dynamic_cast<LibTemplateExtensions*>(create(kind, &hr));
        ASSERT_NE(w, nullptr) << kind;
        EXPECT_EQ(w->objectName(), QStringLiteral("Library list window"));
        EXPECT_EQ(w->library(), int(kind) - 1);
        EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
    }
    EXPECT_NE(create(8), create(8)) << "every request makes a new window";
    EXPECT_EQ(addOn->GetEditorExtensions(nullptr, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);
}

} // namespace

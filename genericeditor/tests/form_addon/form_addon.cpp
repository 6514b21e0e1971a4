/*
 * Offers one editor window kind through the add-on interface. A caller gets the object from the
 * factory at the end, asks how many kinds there are, reads a kind's description and creates its
 * window by number. The window gets a pointer back to the add-on that made it, so it can name its
 * owner later.
 */
#include "genericeditor/tests/form_addon/form_addon.h"

#include "genericeditor/tests/form_addon/windows/form_window.h"
#include "platform/sdk/com_pattern.h"

#include <QString>

namespace {

const W_GUID_qarn3 kFormClass(0x5A1C2E3F, 0x4B5D, 0x4E6F, 0x80, 0x91, 0xA2, 0xB3, 0xC4, 0xD5, 0xE6, 0xF7);

class FormAddOn : public TComPattern_qarn3<IGenericEditorPluginInterface_qarn3> {
public:
    FormAddOn() : TComPattern_qarn3(nullptr, nullptr, IGenericEditorPluginInterfaceUUID, "FormAddOn") { }

    HRESULT Initialise(IMemAPI*, IClientServices*) override { return S_OK; }
    HRESULT Reserved() override { return S_OK; }
    HRESULT HostNotify(int) override { return S_OK; }
    unsigned GetEditorCount(int* hr) override
    {
        if (hr)
            *hr = S_OK;
        return unsigned(form_addon_kind_count());
    }
    EditorInfo* GetEditorInfo(unsigned index, int* hr) override
    {
        // Kinds count from 1: with a count of 1, index 1 is answered, while 0 and 2 both give
        // E_FAIL and null.
        if (hr)
            *hr = index == 1 ? S_OK : E_FAIL;
        if (index != 1)
            return nullptr;
        auto* info = new EditorInfo;
        InitEditorInfo(info);
        info->classId = kFormClass;
        info->title = new QString(QStringLiteral("Form"));
        info->menuPath = new QString(QStringLiteral("Tests[/]Form"));
        return info;
    }
    EditorInfo* GetMenuEditorInfo(unsigned index, int* hr) override { return GetEditorInfo(index, hr); }
    // Takes back what GetEditorInfo allocated, the strings as well as the struct, so a caller must
    // not keep either. A string left null is fine, as delete ignores null.
    HRESULT FreeEditorInfo(EditorInfo* info) override
    {
        if (!info)
            return E_FAIL;
        delete info->title;
        delete info->shortcut;
        delete info->menuPath;
        delete info;
        return S_OK;
    }
    QWidget* CreateEditor(unsigned kind, int* hr) override
    {
        if (hr)
            *hr = kind == 1 ? S_OK : E_FAIL;
        return kind == 1 ? new FormWindow(this) : nullptr;
    }
    IEditorExtensions_qarn3* GetEditorExtensions(const QWidget* window, int* hr) override
    {
        // A cross cast from the QWidget base to the window's other base, which needs the run-time
        // type; a null window or a foreign widget ends as E_NOINTERFACE.
        auto* form = dynamic_cast<IEditorExtensions_qarn3*>(const_cast<QWidget*>(window));
        if (hr)
            *hr = form ? S_OK : E_NOINTERFACE;
        return form;
    }
    HRESULT SelectEditorInstance(QWidget*, unsigned) override { return E_NOTIMPL; }
    IUnknown* QueryAddOn(const CFUUIDBytes*) override { return nullptr; }
};

} // namespace

extern "C" int form_addon_kind_count() { return 1; }

QARN3_FACTORY_EXPORT IGenericEditorPluginInterface_qarn3* qarn3_factory() { return new FormAddOn; }

/*
 * Answers the host's questions about an add-on from its table of window kinds and its policy. Each
 * request by number goes through kind(), which turns the host's 1-based number into a row or null;
 * records are then filled from the row, and windows are made by its create function. Initialise
 * should come before CreateEditor, since the availability tests get the model stored there.
 * Records are allocated here and must come back through FreeEditorInfo.
 */
#include "addons/common/ac_addon_entry.h"

#include <QKeySequence>
#include <QString>
#include <QWidget>

#include <cstring>

// The class id and policy are copied, but the kinds are only a view: the table must outlive the
// entry.
CAddOnEntry_qarn3::CAddOnEntry_qarn3(const char* className, const W_GUID_qarn3& classId,
                                     std::span<const TAddOnKind_qarn3> kinds, const TAddOnPolicy_qarn3& policy)
    : TComPattern_qarn3(nullptr, nullptr, IGenericEditorPluginInterfaceUUID, className), m_classId(classId),
      m_kinds(kinds), m_policy(policy)
{
}

CAddOnEntry_qarn3::~CAddOnEntry_qarn3() = default;

HRESULT CAddOnEntry_qarn3::Initialise(IMemAPI* model, IClientServices* services)
{
    // The add-on's images are registered as Qt resources when the library is
    // loaded, so there is nothing to register here.
    m_model = model;
    m_services = services;
    return S_OK;
}

unsigned CAddOnEntry_qarn3::GetEditorCount(int* hr)
{
    if (hr)
        *hr = S_OK;
    return unsigned(m_kinds.size());
}

const TAddOnKind_qarn3* CAddOnEntry_qarn3::kind(unsigned kind) const
{
    // With three kinds, 3 gives m_kinds[2], while 0 and 4 give null. Testing for 0 first keeps
    // kind - 1 from wrapping round.
    if (kind < 1 || kind > m_kinds.size())
        return nullptr;
    return &m_kinds[kind - 1];
}

EditorInfo* CAddOnEntry_qarn3::GetEditorInfo(unsigned kindNumber, int* hr)
{
    const TAddOnKind_qarn3* row = kind(kindNumber);
    if (hr)
        *hr = row ? S_OK : E_FAIL;
    return row ? makeEditorInfo(m_classId, *row) : nullptr;
}

HRESULT CAddOnEntry_qarn3::FreeEditorInfo(EditorInfo* record) { return freeEditorInfo(record); }

QWidget* CAddOnEntry_qarn3::CreateEditor(unsigned kindNumber, int* hr)
{
    // The replaced number is also what the create function receives. With an empty table kind 1 is
    // missing too, and row stays null.
    if (!kind(kindNumber) && m_policy.unknownKind == EUnknownKind_qarn3::FirstKind)
        kindNumber = 1;
    const TAddOnKind_qarn3* row = kind(kindNumber);
    const bool refused = row && row->available && !row->available(m_model);
    QWidget* window = row && row->create && !refused ? row->create(*this, kindNumber) : nullptr;
    if (window)
        window->setAttribute(Qt::WA_DeleteOnClose);
    // A refused kind fails under every policy. Otherwise a missing window is an error only under
    // Fail: an unknown kind under NoWindow gives null with S_OK.
    if (hr)
        *hr = window || (!refused && m_policy.unknownKind != EUnknownKind_qarn3::Fail) ? S_OK : E_FAIL;
    return window;
}

HRESULT CAddOnEntry_qarn3::SelectEditorInstance(QWidget* window, unsigned instance)
{
    return m_policy.selectInstance ? m_policy.selectInstance(window, instance) : E_NOTIMPL;
}

IEditorExtensions_qarn3* CAddOnEntry_qarn3::GetEditorExtensions(const QWidget* window, int* hr)
{
    if (hr)
        *hr = S_OK;
    if (!window)
        return nullptr;
    // A cross-cast from the widget to the interface: a window that does not implement it gives
    // null, still with S_OK.
    return dynamic_cast<IEditorExtensions_qarn3*>(const_cast<QWidget*>(window));
}

EditorInfo* makeEditorInfo(const W_GUID_qarn3& classId, const TAddOnKind_qarn3& kind)
{
    auto* info = new EditorInfo;
    // Must come first, because the texts below are set only where the row has them.
    InitEditorInfo(info);
    info->classId = classId;
    if (kind.title)
        info->title = new QString(QString::fromUtf8(kind.title));
    if (kind.menuPath)
        info->menuPath = new QString(QString::fromUtf8(kind.menuPath));
    if (kind.shortcut)
        info->shortcut = new QKeySequence(QString::fromUtf8(kind.shortcut));
    if (kind.windowTag)
        std::strncpy(info->windowTag, kind.windowTag, sizeof(info->windowTag) - 1);
    info->menuGroup = kind.menuGroup;
    info->menuOrder = kind.menuOrder;
    info->flags = kind.flags;
    info->editorKind = kind.editorKind;
    info->instance = kind.instance;
    info->windowControlNumber = kind.windowControlNumber;
    info->windowControlParam = kind.windowControlParam;
    return info;
}

HRESULT freeEditorInfo(EditorInfo* record)
{
    if (!record)
        return E_FAIL;
    // Deleting a null text is harmless, so records without a shortcut or menu path need no test.
    delete record->title;
    record->title = nullptr;
    delete record->shortcut;
    record->shortcut = nullptr;
    delete record->menuPath;
    record->menuPath = nullptr;
    delete record;
    return S_OK;
}

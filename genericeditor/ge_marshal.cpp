#include "genericeditor/ge_marshal.h"
#include "genericeditor/ge_property_page.h"
#include "platform/appserver/appserver.h"
#include "utilities/utl_com.h"
#include "utilities/utl_helpers.h"

#include <QCoreApplication>

TSimpleMarshaller::TSimpleMarshaller(IUnknown* target) : QObject(nullptr), m_target(target)
{
    if (m_target)
        m_target->AddRef();
}

TSimpleMarshaller::~TSimpleMarshaller()
{
    InterlockedExchangeAdd(&m_done, 1);
    if (m_target)
        m_target->Release();
}

long TSimpleMarshaller::Done() { return InterlockedExchangeAdd(&m_done, 0); }

HRESULT TSimpleMarshaller::Post(TSimpleMarshaller* carrier)
{
    // The carrier lives on the GUI thread, so that its deferred deletion
    // follows its call there.
    if (QThread* gui = CAppServer_qarn3::guiThread())
        carrier->moveToThread(gui);
    // Once posted, the carrier belongs to the GUI thread, which may run and
    // delete it at any moment: it is not touched here any more (the host
    // call's answer is 0 whatever the carried call gives).
    QCoreApplication::postEvent(CAppServer_qarn3::s_marshallDispatcher,
                                new TMarshallEvent_qarn3(carrier, &TSimpleMarshaller::Run));
    CAppServer_qarn3::wakeUpGuiThread();
    return S_OK;
}

void TSimpleMarshaller::Run(QObject* object)
{
    auto* carrier = qobject_cast<TSimpleMarshaller*>(object);
    if (!carrier)
        return;
    carrier->m_result = carrier->Invoke();
    InterlockedExchangeAdd(&carrier->m_done, 1);
    // Deleted only now: a call that processes events (closing windows does)
    // would otherwise meet the carrier's own deferred deletion inside itself.
    carrier->deleteLater();
}

HRESULT TSimpleMarshaller::CompletionCheck(bool)
{
    HRESULT r;
    if (NS_Utilities::mainThreadRunning())
        r = E_FAIL;
    else
        r = Done() ? m_result : 0;
    return r;
}

HRESULT IPropertyPage_Activate_params::Invoke()
{
    auto* page = dynamic_cast<IPropertyPage*>(m_target);
    return page ? page->Activate(m_parent, &m_rect, false) : E_FAIL;
}

HRESULT IPropertyPage_Show_params::Invoke()
{
    auto* page = dynamic_cast<IPropertyPage*>(m_target);
    return page ? page->Show(m_command) : E_FAIL;
}

HRESULT IPropertyPage_Move_params::Invoke()
{
    auto* page = dynamic_cast<IPropertyPage*>(m_target);
    return page ? page->Move(&m_rect) : E_FAIL;
}

HRESULT IPropertyPage_removeUI_params::Invoke()
{
    auto* page = dynamic_cast<CompIPropertyPage*>(m_target);
    if (!page)
        return E_FAIL;
    page->removeUI();
    return S_OK;
}

IPersistStream_Load_params::IPersistStream_Load_params(IUnknown* target, IStream* stream)
    : TSimpleMarshaller(target), m_stream(stream)
{
    if (m_stream)
        m_stream->AddRef();
}

IPersistStream_Load_params::~IPersistStream_Load_params()
{
    if (m_stream)
        m_stream->Release();
}

HRESULT IPersistStream_Load_params::Invoke()
{
    auto* persist = dynamic_cast<IPersistStream*>(m_target);
    HRESULT r = persist ? persist->Load(m_stream) : E_FAIL;
    if (m_stream)
        m_stream->Release();
    m_stream = nullptr;
    return r;
}

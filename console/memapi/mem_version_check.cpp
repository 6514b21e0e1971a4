/*
 * Holds the version texts of the console and decides, when a one-shot timer runs out, whether the
 * link may stay online. The answer and the received flag are set from outside while the timer
 * runs; checkVersion() then reads both. If they do not show a compatible console, it clears an
 * online bit and posts an event, and the handler of that event brings up the warning.
 */
#include "console/memapi/mem_version_check.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include "platform/appserver/app_server.h"
#include "platform/appserver/marshall_event.h"
#include "utilities/utl_helpers.h"
#include "utilities/utl_user_dialogs.h"

FirmVersionInfo::FirmVersionInfo(ILinkModel* model, QObject* parent) : QObject(parent), m_model(model) { }

int FirmVersionInfo::SetVersionText(int index, const QString& text)
{
    if (index < 0 || index > 1)
        return 0;
    m_texts[index] = text;
    return 1;
}

int FirmVersionInfo::VersionText(int index, QString* text) const
{
    // An index that was never stored gives 0 and leaves the caller's text alone. A null text
    // pointer is accepted, which lets a caller ask only whether the text is there.
    auto it = m_texts.constFind(index);
    if (it == m_texts.constEnd())
        return 0;
    if (text)
        *text = *it;
    return 1;
}

MemVersionInfo::MemVersionInfo(ILinkModel* model, QObject* parent) : QObject(parent), m_model(model)
{
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &MemVersionInfo::checkVersion);
}

MemVersionInfo::~MemVersionInfo() { m_timer->stop(); }

int MemVersionInfo::SetAnswer(quint32 value)
{
    // Only the low 21 bits count: 0x200001 is kept as 1, and 0x200000 as 0, which IsCompatible()
    // takes as a good answer once the received flag is set.
    m_answer = value & 0x1FFFFF;
    return 1;
}

// Starting again while a check is pending restarts the full wait.
void MemVersionInfo::StartCheck(int ms) { m_timer->start(ms); }

void MemVersionInfo::StopCheck() { m_timer->stop(); }

QString MemVersionInfo::FirmwareText()
{
    return QCoreApplication::translate(
        "MemVersionInfo",
        "The console firmware is not compatible with this version of QARN V3 Editor.\nPlease upgrade the console.");
}

QString MemVersionInfo::NoReplyText()
{
    return QCoreApplication::translate("MemVersionInfo", "The console does not respond.\nPlease confirm the connection "
                                                         "or the compatibility of the console firmware.");
}

void MemVersionInfo::ShowWarning(ILinkModel* model, const QString& text)
{
    if (!model || !NS_Utilities::cancelPopupWidgets())
        return;
    QWidget* parent = nullptr;
    // activeModalWidget() belongs to QApplication, so it is asked only when the application object
    // is one; otherwise the model's dialog parent is used.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        parent = QApplication::activeModalWidget();
    if (!parent)
        parent = model->dialogParent();
    NS_Utilities::userDialogs()->inform(parent, NS_Utilities::IUserDialogs_qarn3::Warning, QStringLiteral("QARN V3"),
                                        text);
}

void MemVersionInfo::checkVersion()
{
    m_timer->stop();
    // Both low bits of the online state must be set for the check to matter.
    if (!m_model || (m_model->onlineState() & 3) != 3 || IsCompatible())
        return;
    // Clearing bit 0 turns state 3 into 2, so a further call leaves at the test above and no
    // second warning is posted.
    m_model->setOnlineState(m_model->onlineState() & ~1u);
    // The warning is shown on the GUI thread, after this call has returned.
    QString text = m_received ? FirmwareText() : NoReplyText();
    // The posted function captures nothing, so the text travels as a dynamic property of this
    // object and is read back there.
    setProperty("qarn_warning", text);
    QCoreApplication::postEvent(CAppServer_qarn3::s_marshallDispatcher, new TMarshallEvent_qarn3(this, [](QObject* r) {
                                    auto* self = qobject_cast<MemVersionInfo*>(r);
                                    if (self)
                                        ShowWarning(self->m_model, self->property("qarn_warning").toString());
                                }));
}

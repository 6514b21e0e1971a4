#include "tests/support/window_shot/ws_window_shot.h"

#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/memapi.h"
#include "platform/sdk/addon_interface.h"
#include "tests/support/console_simulator.h"
#include "tests/support/link_client_services.h"
#include "tests/support/loopback_port.h"
#include "tests/support/recording_memapi.h"
#include "tests/support/test_prefs.h"
#include "utilities/utl_helpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QVariant>
#include <QWidget>

namespace {
constexpr int kSettleMs = 120;
}

struct CWindowShot::ModelHolder {
    RecordingMemAPI::Ptr model = RecordingMemAPI::create();
    TestPrefs prefs;
};

// The services of the shots: an editor that opens another add-on's window
// (a tab window's pages) gets it from the bundle's add-ons, made and attached
// to the shot's model as the host makes it, so that the page shows in the
// picture. A class id no add-on publishes gets the link tests' stand-in.
class CWindowShot::Services : public TLinkClientServices {
public:
    explicit Services(CWindowShot* shot) : m_shot(shot) { }
    ~Services() override
    {
        for (IGenericEditorPluginInterface_qarn3* a : m_addOns)
            a->Release();
    }
    HRESULT OpenEditor(const QUuid& classId, int number, QWidget** out, const QRect* r, int flags) override
    {
        for (const QString& file : bundleAddOns(QStringLiteral(QARN_SHOT_BUNDLE_DIR))) {
            IGenericEditorPluginInterface_qarn3* addOn = addOnOf(file);
            const unsigned kinds = recordCount(addOn);
            // As the host: the record the number names, when it is one of the
            // class; else the first record of the class.
            unsigned chosen = 0;
            for (unsigned kind = 1; kind <= kinds; ++kind) {
                EditorInfo* info = addOn->GetEditorInfo(kind, nullptr);
                const bool match = info && info->classId.toQUuid() == classId;
                if (info)
                    addOn->FreeEditorInfo(info);
                if (match && (chosen == 0 || kind == unsigned(number)))
                    chosen = kind;
            }
            if (chosen != 0) {
                EditorInfo* info = addOn->GetEditorInfo(chosen, nullptr);
                const unsigned editorKind = info && info->editorKind > 0 ? unsigned(info->editorKind) : chosen;
                if (info)
                    addOn->FreeEditorInfo(info);
                QWidget* editor = addOn->CreateEditor(editorKind, nullptr);
                if (!editor)
                    return E_FAIL;
                opened.append({classId, number});
                m_shot->attach(addOn, editor);
                if (out)
                    *out = editor;
                return S_OK;
            }
        }
        return TLinkClientServices::OpenEditor(classId, number, out, r, flags);
    }
    // Every add-on of the shots lies in the bundle's plug-in folder (the
    // tape deck reads its movies there).
    HRESULT GetAddOnDirectory(IGenericEditorPluginInterface_qarn3* addOn, QString* out) override
    {
        if (!addOn)
            return E_FAIL;
        if (out)
            *out = QStringLiteral(QARN_SHOT_BUNDLE_DIR "/Resources/Plugins");
        return S_OK;
    }
    HRESULT ReparentEditor(QWidget* editor, QWidget* parent, const QPoint& at, bool show) override
    {
        if (!editor)
            return E_FAIL;
        editor->setParent(parent, Qt::Widget);
        editor->move(at);
        if (show)
            editor->show();
        return S_OK;
    }

private:
    IGenericEditorPluginInterface_qarn3* addOnOf(const QString& file)
    {
        if (m_addOns.contains(file))
            return m_addOns.value(file);
        IGenericEditorPluginInterface_qarn3* addOn = nullptr;
        QLibrary library(file);
        if (library.load())
            if (auto factory = reinterpret_cast<Qarn3FactoryFunction>(library.resolve("qarn3_factory")))
                if ((addOn = factory()))
                    addOn->Initialise(m_shot->model(), this);
        // The libraries stay loaded, as the shot's own.
        m_addOns.insert(file, addOn);
        return addOn;
    }

    CWindowShot* m_shot;
    QHash<QString, IGenericEditorPluginInterface_qarn3*> m_addOns;
};

CWindowShot::CWindowShot(bool online) : m_services(std::make_unique<Services>(this)), m_model(new ModelHolder)
{
    if (online) {
        m_sim = std::make_unique<ConsoleSimulator>();
        m_link = std::make_unique<LoopbackLink>(m_model->model.get(), m_sim.get(), &m_model->prefs);
        m_sim->sendAlive();
        m_link->pump();
        QCoreApplication::processEvents();
        m_link->pump();
    }
    service();
}

CWindowShot::~CWindowShot()
{
    qDeleteAll(m_windows);
    m_windows.clear();
    QCoreApplication::processEvents();
    if (m_addOn)
        m_addOn->Release();
    m_link.reset();
    m_model.reset();
    // The library stays loaded: objects of its classes may still be queued
    // for deletion.
}

RecordingMemAPI* CWindowShot::model() const { return m_model->model.get(); }

void CWindowShot::service()
{
    if (m_link)
        m_link->pump();
    m_model->model->servicePendingChanges();
    QCoreApplication::processEvents();
}

QStringList CWindowShot::bundleAddOns(const QString& bundleDir)
{
    QStringList files;
    QDir plugins(bundleDir + QStringLiteral("/Resources/Plugins"));
    for (const QFileInfo& f : plugins.entryInfoList({QStringLiteral("*.so")}, QDir::Files, QDir::Name))
        files << f.absoluteFilePath();
    return files;
}

bool CWindowShot::load(const QString& file)
{
    m_library.setFileName(file);
    if (!m_library.load()) {
        m_error = m_library.errorString();
        return false;
    }
    auto factory = reinterpret_cast<Qarn3FactoryFunction>(m_library.resolve("qarn3_factory"));
    if (!factory) {
        m_error = QStringLiteral("%1 exports no qarn3_factory").arg(file);
        return false;
    }
    m_addOn = factory();
    if (!m_addOn) {
        m_error = QStringLiteral("the factory of %1 made no entry object").arg(file);
        return false;
    }
    m_addOn->Initialise(m_model->model.get(), m_services.get());
    return true;
}

unsigned CWindowShot::kindCount() const { return recordCount(m_addOn); }

unsigned CWindowShot::recordCount(IGenericEditorPluginInterface_qarn3* addOn)
{
    if (!addOn)
        return 0;
    // An add-on may answer more records than it counts (windows that other
    // windows open by record number): every record it answers is a kind.
    constexpr unsigned kMostRecords = 64;
    unsigned n = addOn->GetEditorCount(nullptr);
    while (n < kMostRecords) {
        EditorInfo* info = addOn->GetEditorInfo(n + 1, nullptr);
        if (!info)
            break;
        addOn->FreeEditorInfo(info);
        ++n;
    }
    return n;
}

QString CWindowShot::kindTitle(unsigned kind) const
{
    if (!m_addOn)
        return QString();
    EditorInfo* info = m_addOn->GetEditorInfo(kind, nullptr);
    if (!info)
        return QString();
    const QString title = info->title ? *info->title : QString();
    m_addOn->FreeEditorInfo(info);
    return title;
}

unsigned CWindowShot::kindFlags(unsigned kind) const
{
    EditorInfo* info = m_addOn ? m_addOn->GetEditorInfo(kind, nullptr) : nullptr;
    if (!info)
        return 0;
    const unsigned flags = info->flags;
    m_addOn->FreeEditorInfo(info);
    return flags;
}

QWidget* CWindowShot::open(unsigned kind, QStringList* unresolved)
{
    if (!m_addOn)
        return nullptr;
    EditorInfo* info = m_addOn->GetEditorInfo(kind, nullptr);
    const unsigned editorKind = info && info->editorKind > 0 ? unsigned(info->editorKind) : kind;
    if (info)
        m_addOn->FreeEditorInfo(info);
    QWidget* window = m_addOn->CreateEditor(editorKind, nullptr);
    if (!window)
        return nullptr;
    m_windows << window;
    // The fonts the host opens a window with (the texts are checked at them).
    NS_Utilities::setEditorWindowFonts(window);
    if (unresolved)
        *unresolved = unresolvedAddresses(window);
    attach(m_addOn, window);
    // As the host does: the record the window was opened for (a tab window
    // shows that record's page).
    m_addOn->SelectEditorInstance(window, kind);
    bindAsEmbedded(m_addOn, window);
    service();
    return window;
}

void CWindowShot::bindAsEmbedded(IGenericEditorPluginInterface_qarn3* addOn, QWidget* window)
{
    // The editors of the modelled effects (reverbs, the branded equalizer,
    // the compressor models, the tape deck) bind nothing themselves: the
    // effect window that embeds one binds it to the unit it shows, the unit
    // the editor keeps as its private data.
    bool modelEditor = false;
    for (const QMetaObject* mo = window->metaObject(); mo && !modelEditor; mo = mo->superClass())
        modelEditor = qstrcmp(mo->className(), "CEffectModelForm_qarn3") == 0;
    IEditorExtensions_qarn3* ext = modelEditor ? addOn->GetEditorExtensions(window, nullptr) : nullptr;
    QVariant unit;
    if (!ext || ext->SavePrivateData(unit) != S_OK || !unit.isValid())
        return;
    // The unit holds the editor's effect, as it does whenever an effect
    // window shows this editor.
    IMemAPI* model = m_model->model.get();
    const short u = short(unit.toInt());
    IMemAPIxtnd* extended = model->MAPI_xtnd(nullptr);
    TMemAddressRecord_qarn3 type;
    model->MAPI_resolveNamedAddress(&type, QStringLiteral("FEkEffect/kEffectType"));
    int err = 0;
    const int code =
        extended ? extended->MAPI_lookupEffectType(window->objectName().toLatin1().constData(), nullptr, &err) : -1;
    if (code >= 0 && type.count > 0 && type.entries[0].element > 0)
        model->MAPI_setValue(type.entries[0].element, type.entries[0].parameter, u, code, MAPI_ALL_CLIENTS, 0);
    type.clear();
    service();
    model->MAPI_connectWidgetTree(window, u);
}

void CWindowShot::attach(IGenericEditorPluginInterface_qarn3* addOn, QWidget* window)
{
    IMemAPI* model = m_model->model.get();
    model->MAPI_lock(true);
    if (IEditorExtensions_qarn3* ext = addOn->GetEditorExtensions(window, nullptr))
        ext->Attach(model);
    model->MAPI_lock(false);
}

void CWindowShot::showChannel(QWidget* window, int channel)
{
    window->setProperty("channel", channel);
    service();
}

bool CWindowShot::shoot(QWidget* window, const QString& png)
{
    window->ensurePolished();
    if (window->size().isEmpty())
        window->adjustSize();
    // Shown, as in the workspace: windows lay out their strips and layers
    // when they are first shown.
    window->show();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    // Windows that gather their change notifications rebuild 100 ms later.
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < kSettleMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const QPixmap picture = window->grab();
    QDir().mkpath(QFileInfo(png).absolutePath());
    return !picture.isNull() && picture.save(png, "PNG");
}

void CWindowShot::close(QWidget* window)
{
    m_windows.removeAll(window);
    delete window;
    QCoreApplication::processEvents();
}

QStringList CWindowShot::unresolvedAddresses(QWidget* root) const
{
    QStringList bad;
    IMemAPI* model = m_model->model.get();
    QList<QObject*> objects = root->findChildren<QObject*>();
    objects.prepend(root);
    for (QObject* o : objects) {
        auto* proxy = dynamic_cast<TMemProxy_qarn3*>(o);
        if (!proxy)
            continue;
        const QString text = proxy->namedAddress();
        if (text.isEmpty() || text == QLatin1String("VOID"))
            continue;
        // The keys of each entry: after the channel code of the first, after
        // the count and channel code of the others. A bare code binds nothing
        // on purpose.
        QStringList keys;
        const QStringList entries = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (int i = 0; i < entries.size(); ++i)
            keys << entries[i].mid(i == 0 ? 2 : 4);
        TMemAddressRecord_qarn3 record;
        model->MAPI_resolveNamedAddress(&record, text);
        for (int i = 0; i < keys.size(); ++i) {
            if (keys[i].isEmpty())
                continue;
            if (i >= record.count || record.entries[i].element <= 0)
                bad << QStringLiteral("%1: %2").arg(o->objectName(), entries[i]);
        }
        record.clear();
    }
    return bad;
}

QStringList CWindowShot::unboundControls(QWidget* root)
{
    QStringList unbound;
    QList<QObject*> objects = root->findChildren<QObject*>();
    objects.prepend(root);
    for (QObject* o : objects) {
        auto* proxy = dynamic_cast<TMemProxy_qarn3*>(o);
        if (!proxy || proxy->memAPIReady())
            continue;
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isVisibleTo(root) && w != root)
            continue;
        const QString text = proxy->namedAddress();
        if (text.isEmpty() || text == QLatin1String("VOID"))
            continue;
        unbound
            << QStringLiteral("%1 (%2): %3").arg(o->objectName(), QLatin1String(o->metaObject()->className()), text);
    }
    return unbound;
}

QStringList CWindowShot::placeholders(QWidget* root)
{
    QStringList names;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (w->property("unknownClass").isValid())
            names << QStringLiteral("%1 (%2)").arg(w->objectName(), w->property("unknownClass").toString());
    return names;
}

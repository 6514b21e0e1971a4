#pragma once
// The window shot: opens any window kind of any add-on of the bundle against
// the real model, as the host does (factory, Initialise, CreateEditor,
// GetEditorExtensions, Attach), optionally at a channel, and writes it as a
// PNG offscreen. It also checks that the named address of every bound
// control below the window resolves in the model's name table.

#include <QLibrary>
#include <QString>
#include <QStringList>

#include <memory>

class ConsoleSimulator;
class IGenericEditorPluginInterface_qarn3;
class LoopbackLink;
class QWidget;
class RecordingMemAPI;
class TLinkClientServices;

class CWindowShot {
public:
    // The model of the shots: offline, or (online) joined to a console
    // simulator through the loopback port.
    explicit CWindowShot(bool online = false);
    ~CWindowShot();

    // The add-ons of the bundle: Resources/Plugins/*.so.
    static QStringList bundleAddOns(const QString& bundleDir);

    // Loads the add-on and makes its entry object; false with error() set.
    bool load(const QString& file);
    // The records the add-on answers (at least as many as it counts).
    unsigned kindCount() const;
    static unsigned recordCount(IGenericEditorPluginInterface_qarn3* addOn);
    QString kindTitle(unsigned kind) const;
    // The flags of the kind's record (kEditorCommand, ...); 0 without one.
    unsigned kindFlags(unsigned kind) const;
    // Opens the kind (null when it has no window). The window belongs to this object.
    QWidget* open(unsigned kind, QStringList* unresolved = nullptr);
    // Gives the window a channel (its "channel" property) and lets it rebind.
    void showChannel(QWidget* window, int channel);
    // Writes the window's picture; false when it could not be written.
    static bool shoot(QWidget* window, const QString& png);
    void close(QWidget* window);

    // The entries of the named addresses below the root that do not resolve,
    // as "object: address entry".
    QStringList unresolvedAddresses(QWidget* root) const;
    // The controls below the root (shown) that hold a named address but are
    // not bound to the model: they show their defaults, not the model's
    // values. Each as "object (class): address".
    static QStringList unboundControls(QWidget* root);
    // The texts below the root (shown) that do not fit their boxes: a
    // label's or value display's text at its font against its contents
    // rectangle, a popup's widest entry against the popup; each as
    // "object (class): text needs WxH in WxH".
    // Also a text slider's every value, a button's text in its style's
    // contents box, a popup's widest entry in its list's cell.
    static QStringList cutTexts(QWidget* root);
    // The captions that a panel's background picture prints (found by
    // drawing the picture with and without its texts) that lie under a
    // control over the panel or past the part of it that is seen.
    static QStringList hiddenCaptions(QWidget* root);
    // The texts below the root (shown and enabled) whose colour does not
    // read on what the window shows behind them (the colour most of their
    // box has): each as "object (class): text colour on colour (contrast)".
    static QStringList unreadableTexts(QWidget* root);
    // The meters below the root (shown) that show more lit pixels than the
    // least lit of their pictures (their strip's cells, or their background
    // picture): lit while no reading came from the console. Each as
    // "object (class): N of M pixels lit, K at rest".
    static QStringList litMeters(QWidget* root);
    // What makes the window's picture one of a window that painted nothing:
    // fewer than 4 colours, one colour over 97 % of it, or pixels that
    // differ between two shots of it in a row. Empty for a drawn window.
    static QStringList pictureFaults(QWidget* window);
    // The controls below the root that a form table built as a stand-in for
    // a widget class it does not know (property "unknownClass").
    static QStringList placeholders(QWidget* root);

    QString error() const { return m_error; }
    RecordingMemAPI* model() const;

private:
    class Services;
    void service();
    // Attaches a window of the add-on to the shot's model, as the host does.
    void attach(IGenericEditorPluginInterface_qarn3* addOn, QWidget* window);
    // Binds an effect model editor to its unit, as the effect window that
    // embeds it does; other windows bind themselves.
    void bindAsEmbedded(IGenericEditorPluginInterface_qarn3* addOn, QWidget* window);

    QLibrary m_library;
    IGenericEditorPluginInterface_qarn3* m_addOn = nullptr;
    std::unique_ptr<Services> m_services;
    std::unique_ptr<ConsoleSimulator> m_sim;
    std::unique_ptr<LoopbackLink> m_link;
    struct ModelHolder;
    std::unique_ptr<ModelHolder> m_model;
    QList<QWidget*> m_windows;
    QString m_error;
};

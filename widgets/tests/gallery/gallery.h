#pragma once
// The widget gallery's harness. The gallery is a list of groups, one entry
// function per group of controls (widget_gallery.cpp): each builds its
// controls in panels of the gallery, binds them to the real model, sets their
// states and takes a shot of each state, written as <group>/<name>.png under
// the gallery's folder. A group reports what goes wrong through fail(); the
// program fails when any group did.

#include <QDir>
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

#include "tests/support/recording_memapi.h"

class QLabel;
class QPixmap;
class QWidget;
class TMemProxy_qarn3;

class Gallery {
public:
    Gallery(const QDir& out, const QString& artDir);
    ~Gallery();

    // The real memory interface over the real memory map; alerts reach the
    // controls when a group asks (deliver()).
    RecordingMemAPI& model() { return *m_model; }
    // Runs the model's pending alerts and the events they post.
    void deliver();
    // Binds a panel's widget tree as an editor window does.
    void bind(QWidget* tree, int channelIndex = 0);
    // Fails for each control that did not bind.
    void expectBound(std::initializer_list<TMemProxy_qarn3*> controls);

    // An image of the editor's artwork; a failure when it is missing.
    QPixmap image(const char* name);
    // A top-level panel in the console's dark colours, owned by the gallery
    // (shown at its first shot at the latest).
    QWidget* panel(const QSize& size);
    // A small caption at (x, y) of parent.
    QLabel* caption(QWidget* parent, const QString& text, int x, int y);

    // The folder of the next shots: <gallery>/<group>.
    void beginGroup(const QString& group);
    QDir groupDir() const { return m_groupDir; }
    // Grabs w at twice its size into <group>/<name>.png, once the limit of
    // the model's deliveries holds no window; a failure when it draws (next
    // to) nothing or cannot be written. Answers the picture.
    QImage shot(const QString& name, QWidget* w);
    static constexpr int kShotScale = 2;
    QStringList written() const { return m_written; }

    void fail(const QString& what);
    int failures() const { return m_failures; }

private:
    QDir m_out;
    QString m_artDir;
    QDir m_groupDir;
    QString m_group;
    RecordingMemAPI::Ptr m_model;
    std::vector<std::unique_ptr<QWidget>> m_panels;
    QStringList m_written;
    int m_failures = 0;
};

// The groups, in the order the gallery shows them.
void addControlsGalleryEntries(Gallery& g); // knob, fader, buttons, popup, labels, state displays, radio, tabs
void addControls2GalleryEntries(Gallery& g); // patch grid, library list, composite aux, text and bit controls, frames
void addHotspotGalleryEntries(Gallery& g); // hotspot label and the editor it opens
void addDisplayGalleryEntries(Gallery& g); // curves, meters, panner, visual EQ, reverb graph

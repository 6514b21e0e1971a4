#pragma once
// CMastStereo: the one strip of the STEREO/MONO overview, the stereo master
// (one column, "ST"; its right side keeps its own name, select key and
// matrix sends) beside the mono master ("M"). Instance codes: FE stereo
// (left), FD stereo right, F8 mono, from the strip's channel index 0.
// The cue buttons show only while the selected-channel link option is on,
// a fader knob turns grey while its output is off, and a double click on a
// channel label opens the selected-channel editor for that output.

#include <QHash>

#include "addons/shared/overview/sh_layer_window.h"
#include "platform/sdk/console_facts.h"

class CFader_qarn3;

class CMastStereo : public CStripBase_qarn3 {
    Q_OBJECT
public:
    static constexpr QSize kSize {162, 463};
    // The selected-channel editor numbers the stereo outputs from 80.
    static constexpr int kFirstMasterChannel = ConsoleFacts::kFirstStereoChannel;

    explicit CMastStereo(QWidget* parent = nullptr);
    ~CMastStereo() override;

    QWidget* control(const QString& name) const { return m_controls.value(name); }

public slots:
    void postInitialize() override;
    void setupNameEdit();
    void updateStereoFaderThumb(int on);
    void updateMonoFaderThumb(int on);
    void handle_selChLinkChanged();

private:
    void init();
    CFader_qarn3* fader(const char* name) const;

    QHash<QString, QWidget*> m_controls;
};

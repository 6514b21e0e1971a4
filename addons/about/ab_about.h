#pragma once
// About: the picture box that names the editor and its version. A click on
// the picture closes it. It binds nothing and writes nothing.
//
// Run by the host as a command: the host deletes it after Execute, so that
// closing only ends the box's modal loop (one deleter).

#include "addons/shared/window/sh_command_dialog.h"

class QLabel;

class About : public CCommandDialog_qarn3 {
    Q_OBJECT
public:
    explicit About(QWidget* parent);

    static constexpr const char* kProduct = "QARN V3";
    static constexpr const char* kVersion = "3.0.5";
    static constexpr QSize kSize {657, 251};

    QLabel* versionLabel() const { return m_version; }

public slots:
    // Closes the box, wherever the picture is pressed.
    void mousePressEvent(QMouseEvent* event) override;

protected slots:
    void languageChange();

protected:
    void attachModel(IMemAPI*) override;
    void runCommand() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_version;
    QPixmap m_picture;
    QPixmap m_nameBox;
};

using AboutIEditorExtensions = About;

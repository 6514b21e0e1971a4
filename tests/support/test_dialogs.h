#pragma once
// TestDialogs: file dialogs and message boxes that answer at once and record
// what they were asked, installed for the life of the object.

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QtCore/qtestsupport_core.h>
#include <QStringList>

#include <functional>
#include <memory>

#include "utilities/utl_user_dialogs.h"

class TestDialogs : public NS_Utilities::IUserDialogs_qarn3 {
public:
    TestDialogs() { m_previous = NS_Utilities::setUserDialogs(this); }
    ~TestDialogs() override { NS_Utilities::setUserDialogs(m_previous); }

    QString getSaveFileName(QWidget*, const QString& caption, const QString&, const QString&, QString*) override
    {
        asked << caption;
        return saveFileName;
    }
    QString getOpenFileName(QWidget*, const QString& caption, const QString&, const QString&, QString* filter) override
    {
        asked << caption;
        if (filter && !openFilter.isNull())
            *filter = openFilter;
        return openFileName;
    }
    int askButtons(QWidget*, Icon, const QString&, const QString& text, const QStringList&, int defaultButton,
                   int) override
    {
        asked << text;
        const BoxUp up(boxesTakeFocus);
        if (whileAsking)
            whileAsking();
        return buttonAnswer < 0 ? defaultButton : buttonAnswer;
    }
    QMessageBox::StandardButton askStandard(QWidget*, Icon, const QString&, const QString& text,
                                            QMessageBox::StandardButtons, QMessageBox::StandardButton defaultButton,
                                            QMessageBox::StandardButton) override
    {
        asked << text;
        const BoxUp up(boxesTakeFocus);
        if (whileAsking)
            whileAsking();
        return standardAnswer == QMessageBox::NoButton ? defaultButton : standardAnswer;
    }
    void inform(QWidget*, Icon icon, const QString& caption, const QString& text) override
    {
        informed << text;
        informedCaptions << caption;
        informedIcons << icon;
        const BoxUp up(boxesTakeFocus);
        if (whileInforming)
            whileInforming();
    }

    QStringList asked;
    QStringList informed;
    QStringList informedCaptions;
    QList<Icon> informedIcons;
    // Runs while a question is up, before it is answered (the user takes
    // their time).
    std::function<void()> whileAsking;
    // Runs while a message is up, before it is closed.
    std::function<void()> whileInforming;
    // Boxes come up as a modal box does on a display: a window of its own
    // that takes the activation, and the keyboard focus with it, while it is
    // up; when it goes, no window is active until the user clicks one (as on
    // a display without a window manager).
    bool boxesTakeFocus = false;

    // The titles of the progress boxes on screen once their delay has run out
    // (as it does while the user reads a box).
    static QStringList progressBoxesShownAfterTheirDelay()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(top))
                progress->setMinimumDuration(0);
        QTest::qWait(50);
        QStringList shown;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<QProgressDialog*>(top) && top->isVisible())
                shown << top->windowTitle();
        return shown;
    }
    QString saveFileName;
    QString openFileName;
    QString openFilter; // the file type the user picked; null: none
    int buttonAnswer = -1;
    // The answer of a standard question (NoButton: its default).
    QMessageBox::StandardButton standardAnswer = QMessageBox::NoButton;

private:
    class BoxUp {
    public:
        explicit BoxUp(bool takesFocus)
        {
            if (!takesFocus)
                return;
            m_box = std::make_unique<QWidget>();
            m_box->setWindowModality(Qt::ApplicationModal);
            (new QPushButton(QStringLiteral("OK"), m_box.get()))->setFocus();
            m_box->show();
            QApplication::setActiveWindow(m_box.get());
            QCoreApplication::processEvents();
        }
        ~BoxUp()
        {
            if (!m_box)
                return;
            m_box->hide();
            QApplication::setActiveWindow(nullptr);
            QCoreApplication::processEvents();
        }

    private:
        std::unique_ptr<QWidget> m_box;
    };
    NS_Utilities::IUserDialogs_qarn3* m_previous = nullptr;
};

#pragma once
// TestDialogs: file dialogs and message boxes that answer at once and record
// what they were asked, installed for the life of the object.

#include <QStringList>

#include <functional>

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
        if (whileAsking)
            whileAsking();
        return buttonAnswer < 0 ? defaultButton : buttonAnswer;
    }
    QMessageBox::StandardButton askStandard(QWidget*, Icon, const QString&, const QString& text,
                                            QMessageBox::StandardButtons, QMessageBox::StandardButton defaultButton,
                                            QMessageBox::StandardButton) override
    {
        asked << text;
        if (whileAsking)
            whileAsking();
        return standardAnswer == QMessageBox::NoButton ? defaultButton : standardAnswer;
    }
    void inform(QWidget*, Icon icon, const QString& caption, const QString& text) override
    {
        informed << text;
        informedCaptions << caption;
        informedIcons << icon;
    }

    QStringList asked;
    QStringList informed;
    QStringList informedCaptions;
    QList<Icon> informedIcons;
    // Runs while a question is up, before it is answered (the user takes
    // their time).
    std::function<void()> whileAsking;
    QString saveFileName;
    QString openFileName;
    QString openFilter; // the file type the user picked; null: none
    int buttonAnswer = -1;
    // The answer of a standard question (NoButton: its default).
    QMessageBox::StandardButton standardAnswer = QMessageBox::NoButton;

private:
    NS_Utilities::IUserDialogs_qarn3* m_previous = nullptr;
};

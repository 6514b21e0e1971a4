/*
 * Shows a fixed-size picture box with product name and version, and closes on any mouse press. The
 * constructor sets translated templates first and then fills in their placeholders; runCommand()
 * runs the box modally until close() ends the loop.
 */
#include "addons/about/ab_about.h"

#include "utilities/utl_helpers.h"

#include <QLabel>
#include <QLayout>
#include <QPainter>

About::About(QWidget* parent)
    : CCommandDialog_qarn3(parent, QStringLiteral(":/qarn/forms/ab_about.tsv")),
      m_version(control<QLabel>(QStringLiteral("VersionTextLabel"))),
      m_picture(NS_Utilities::loadPixmap(QStringLiteral("About_QARN.png"))),
      m_nameBox(NS_Utilities::loadPixmap(QStringLiteral("about_qarn_editor_name.png")))
{
    setObjectName(QStringLiteral("About"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setMinimumSize(kSize);
    setMaximumSize(kSize);
    resize(kSize.expandedTo(minimumSizeHint()));
    // Must come before the arg() calls, since it sets the texts with %1 and %2 still in them. The
    // title "About %1 Editor" then becomes "About QARN V3 Editor".
    languageChange();
    // The product and version fill the templates.
    setWindowTitle(windowTitle().arg(QLatin1String(kProduct)));
    if (m_version) {
        QFont f = m_version->font();
        f.setFamily(QStringLiteral("Arial"));
        m_version->setFont(f);
    }
    if (m_version)
        m_version->setText(m_version->text().arg(QLatin1String(kProduct), QLatin1String(kVersion)));
}

void About::languageChange()
{
    setWindowTitle(tr("About %1 Editor"));
    if (m_version)
        m_version->setText(tr("Hollin %1 Editor %2"));
}

void About::attachModel(IMemAPI*)
{
    setFixedSize(size());
    if (layout())
        layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void About::runCommand() { exec(); }

void About::mousePressEvent(QMouseEvent*) { close(); }

void About::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
    // Drawn at the label's position; the label is a child widget, so its text appears on top.
    if (m_version)
        p.drawPixmap(m_version->pos(), m_nameBox);
}

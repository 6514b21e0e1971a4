/*
 * Passes the parent to QTabWidget and applies name and flags only when given.
 */
#include "widgets/controls/wdg_tab_widget.h"

CTabWidget_qarn3::CTabWidget_qarn3(QWidget* parent, const char* name, Qt::WindowFlags flags) : QTabWidget(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    if (flags)
        setWindowFlags(flags);
}

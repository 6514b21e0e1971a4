#pragma once
// CTabWidget_qarn3: a tab widget whose tab bar the windows can reach.

#include <QTabWidget>

class CTabWidget_qarn3 : public QTabWidget {
    Q_OBJECT
public:
    explicit CTabWidget_qarn3(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    QTabBar* getTabBar() const { return tabBar(); }
};

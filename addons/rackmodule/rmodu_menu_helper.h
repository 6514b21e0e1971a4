#pragma once
// RackModuleMenuHelper: keeps the eight rack module items of the host's
// "Rack" menu named after what each rack holds ("3 - 31BandGEQ", "6 - " and
// the effect's name), renamed whenever the menu is about to show. The
// model, the menu and the services are borrowed.

#include <QObject>
#include <QPointer>

class IClientServices;
class IMemAPI;
class QMenu;

class RackModuleMenuHelper : public QObject {
    Q_OBJECT
public:
    // The rack items follow the rack window's item and the separator.
    static constexpr int kFirstRackItem = 2;

    RackModuleMenuHelper(IMemAPI* model, QMenu* menu, IClientServices* services);

    // The name of rack r (0-7) as the menu shows it after its number.
    static QString rackName(IMemAPI* model, int r);

public slots:
    void rackmoduleMenuActivated();

private:
    IMemAPI* m_model;
    QPointer<QMenu> m_menu;
    IClientServices* m_services;
};

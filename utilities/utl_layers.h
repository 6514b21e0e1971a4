#pragma once
// Collapsible UI layers: a window describes the sections of its strips in a
// CLayerData_qarn3, implements layerBase_qarn3 (a 32-bit layer mask, one bit
// per foldable section, a set bit shows that layer) and owns a CLayerHandler,
// which offers the layer menu ("Show All", "Hide All", one checkable entry
// per layer), toggles layers and keeps a default mask in the settings:
//   organisation kSettingsOrganisation, product "Pellor Editor Component",
//   user scope, key <layerKey>/Preferences/LayerDefault (an integer).

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <cstdint>

class QMenu;
class QWidget;

// The settings product of the layer defaults.
inline constexpr const char kLayerSettingsProduct[] = "Pellor Editor Component";

// The sections of one strip, top to bottom (not owned); at most 32.
class CLayerData_qarn3 : public QList<QWidget*> {
public:
    // A null section does nothing. name null: the section's object name.
    void appendUILayer(QWidget* section, bool layered, const char* name);

    QStringList sectionNames;
    uint32_t layeredMask = 0;
};

class layerBase_qarn3 {
public:
    virtual ~layerBase_qarn3();
    // Advances cursor to the next layered section at or after it and returns
    // its name; null when there is none.
    virtual const char* layerName(unsigned& cursor) = 0;
    // True when bit layer of the mask is CLEAR (the layer is folded away).
    virtual bool isLayerShown(unsigned layer) = 0;
    virtual bool hasLayer(unsigned layer) = 0;
    // flag true clears the bit (folds the layer), false sets it (shows it).
    virtual void setLayerShown(int layer, bool flag) = 0;
    virtual int layerCount() = 0;
    virtual void setLayerMask(int mask) = 0;
    virtual int layerMask() = 0;
    virtual QWidget* layerMenuWidget() = 0;

    // Names the window in the settings; null until the window sets it to its
    // object name.
    QString layerKey;
};

class CLayerHandler : public QObject {
    Q_OBJECT
public:
    explicit CLayerHandler(QObject* parent);

    static void setBitMask(layerBase_qarn3* l, unsigned mask);
    static unsigned getBitMask(layerBase_qarn3* l);
    // o or its nearest ancestor that is a layer base; null when none.
    static layerBase_qarn3* findLayer(QObject* o);
    // The parent seen as a layer base.
    layerBase_qarn3* getCurrentLayerBase() const;

    // The settings key of the default mask of l.
    static QString defaultKey(const layerBase_qarn3* l);
    void applyDefaultLayering(layerBase_qarn3* l);

    // Fills menu for l; false (with "Show All" and "Hide All" disabled) when
    // l has no layered section, false and an empty menu without l. Each layer
    // entry carries its item number as its data.
    bool populateLayerMenu(QMenu* menu, layerBase_qarn3* l);
    bool executeLayerMenu(layerBase_qarn3* l, const QPoint& globalPos);

    bool eventFilter(QObject* watched, QEvent* e) override;

public slots:
    void changeLayer(int index);
    void showAll();
    void foldAll();
    void setDefault();
};

/*
 * Records a window's foldable sections and lets the user fold and show them from a context menu. A
 * context-menu event reaching eventFilter finds the nearest layer base, fills a menu from it and
 * runs it. The chosen entry calls a slot that works on the handler's parent, so that parent must
 * be the layer base the menu was filled from. setDefault stores the parent's mask in the settings,
 * and applyDefaultLayering reads it back.
 */
#include "utilities/utl_layers.h"

#include "utilities/utl_helpers.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSettings>
#include <QWidget>

void CLayerData_qarn3::appendUILayer(QWidget* section, bool layered, const char* name)
{
    if (!section)
        return;
    // Taken before the append, so it is the new section's own index: a layered fourth section has
    // position 3 and sets bit 0x8. From position 32 on, a section keeps its name but gets no bit,
    // as a shift that wide is undefined.
    const qsizetype position = size();
    append(section);
    sectionNames.append(name ? QString::fromUtf8(name) : section->objectName());
    if (layered && position < 32)
        layeredMask |= uint32_t(1) << position;
}

layerBase_qarn3::~layerBase_qarn3() = default;

namespace {

QSettings layerSettings()
{
    // QSettings cannot be copied; returning the temporary directly builds it in the caller's
    // variable.
    return QSettings(QSettings::UserScope, QString::fromLatin1(NS_Utilities::kSettingsOrganisation),
                     QString::fromLatin1(kLayerSettingsProduct));
}

} // namespace

CLayerHandler::CLayerHandler(QObject* parent) : QObject(parent) { }

void CLayerHandler::setBitMask(layerBase_qarn3* l, unsigned mask)
{
    if (l)
        l->setLayerMask(int(mask));
}

unsigned CLayerHandler::getBitMask(layerBase_qarn3* l) { return l ? unsigned(l->layerMask()) : 0u; }

layerBase_qarn3* CLayerHandler::findLayer(QObject* o)
{
    for (; o; o = o->parent())
        if (auto* l = dynamic_cast<layerBase_qarn3*>(o))
            return l;
    return nullptr;
}

layerBase_qarn3* CLayerHandler::getCurrentLayerBase() const { return dynamic_cast<layerBase_qarn3*>(parent()); }

void CLayerHandler::changeLayer(int index)
{
    if (layerBase_qarn3* l = getCurrentLayerBase()) {
        // True means folded, and passing false shows the layer, so the negation toggles it.
        const bool answer = l->isLayerShown(unsigned(index));
        l->setLayerShown(index, !answer);
    }
}

void CLayerHandler::showAll()
{
    if (layerBase_qarn3* l = getCurrentLayerBase())
        l->setLayerMask(-1);
}

void CLayerHandler::foldAll()
{
    if (layerBase_qarn3* l = getCurrentLayerBase())
        l->setLayerMask(0);
}

QString CLayerHandler::defaultKey(const layerBase_qarn3* l)
{
    return l->layerKey + QStringLiteral("/Preferences/LayerDefault");
}

void CLayerHandler::setDefault()
{
    layerBase_qarn3* l = getCurrentLayerBase();
    if (!l)
        return;
    QSettings settings = layerSettings();
    settings.setValue(defaultKey(l), l->layerMask());
}

void CLayerHandler::applyDefaultLayering(layerBase_qarn3* l)
{
    if (!l)
        return;
    QSettings settings = layerSettings();
    const QString key = defaultKey(l);
    // With nothing stored the current mask stays, whereas a stored 0 is a real default that folds
    // the layers.
    if (!settings.contains(key))
        return;
    bool ok = false;
    const int mask = settings.value(key, 0).toInt(&ok);
    if (ok)
        l->setLayerMask(mask);
}

bool CLayerHandler::populateLayerMenu(QMenu* menu, layerBase_qarn3* l)
{
    if (!menu)
        return false;
    menu->clear();
    if (!l)
        return false;
    QAction* all = menu->addAction(QStringLiteral("Show All"), this, &CLayerHandler::showAll);
    QAction* none = menu->addAction(QStringLiteral("Hide All"), this, &CLayerHandler::foldAll);
    menu->addSeparator();
    // The cursor walks all sections, while item counts just the layered ones and is the layer
    // number. With sections 1 and 3 layered, the cursor stops at 1 and 3 but the items are 0 and
    // 1.
    unsigned cursor = 0;
    int item = 0;
    const char* name = l->layerName(cursor);
    if (!name) {
        all->setEnabled(false);
        none->setEnabled(false);
        return false;
    }
    while (name) {
        QAction* entry = menu->addAction(QString::fromUtf8(name).replace('_', '-'));
        entry->setCheckable(true);
        entry->setChecked(!l->isLayerShown(unsigned(item)));
        entry->setData(item);
        connect(entry, &QAction::triggered, this, [this, item] { changeLayer(item); });
        ++item;
        ++cursor;
        name = l->layerName(cursor);
    }
    return true;
}

bool CLayerHandler::executeLayerMenu(layerBase_qarn3* l, const QPoint& globalPos)
{
    auto* widget = dynamic_cast<QWidget*>(l);
    if (!widget)
        return false;
    auto* menu = new QMenu(widget);
    const bool filled = populateLayerMenu(menu, l);
    if (filled)
        menu->exec(globalPos);
    menu->deleteLater();
    return filled;
}

bool CLayerHandler::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::ContextMenu)
        return false;
    layerBase_qarn3* l = findLayer(watched);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!l || !widget)
        return false;
    auto* menu = new QMenu(widget);
    if (populateLayerMenu(menu, l))
        menu->exec(static_cast<QContextMenuEvent*>(e)->globalPos());
    menu->deleteLater();
    // The event is consumed even when there was no layer to list and no menu opened.
    return true;
}

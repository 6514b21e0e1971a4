/*
 * Turns the XML function table into a tree of items in two passes. Node parsers first collect the
 * fields and child items of each element, then makeItem() copies them into an Item tree and
 * settles defaults that need the siblings. The parsers are gone after construction, while the root
 * owns the whole tree. Lookups walk one level at a time through findChildForModel().
 */
#include "addons/userdefinedkeyssetup/udk_param_name_table.h"

#include <QDomDocument>
#include <QFile>

// Appending to the parent also hands over ownership, since the parent's destructor deletes its
// children.
ParamNameTable::Item::Item(const QString& name, Item* parent) : m_name(name)
{
    if (parent)
        parent->m_children.append(this);
}

ParamNameTable::Item::~Item() { qDeleteAll(m_children); }

void ParamNameTable::Item::visitChildren(ItemVisitor& visitor) const
{
    for (const Item* child : m_children)
        child->accept(visitor);
}

void ParamNameTable::Item::accept(ItemVisitor& visitor) const { visitor.visit(*this); }

int ParamNameTable::modelBit(int consoleModel)
{
    return consoleModel == 1 ? QARN_48 : consoleModel == 2 ? QARN_ES : QARN_32;
}

const ParamNameTable::Item* ParamNameTable::findChildForModel(const Item* parent, int value, int consoleModel)
{
    // Lets a failed lookup be passed on as the parent of the next level.
    if (!parent)
        return nullptr;
    const int bit = modelBit(consoleModel);
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->value() == value && (parent->child(i)->modelMask() & bit))
            return parent->child(i);
    return nullptr;
}

const ParamNameTable& ParamNameTable::instance()
{
    static const ParamNameTable table([] {
        QFile file(QStringLiteral(":/qarn/udk/udk_function_table.xml"));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }());
    return table;
}

ParamNameTable::ParamNameTable(const QString& xml)
{
    QDomDocument document(QStringLiteral("mydocument"));
    if (!document.setContent(xml))
        return;
    const QDomNode first = document.firstChild();
    if (first.isNull())
        return;
    ItemNodeParser parser;
    parser.parse(first);
    // A virtual call inside a constructor runs this class's own makeItem(), even when a derived
    // class overrides it.
    m_root.reset(makeItem(parser));
}

ParamNameTable::~ParamNameTable() = default;

ParamNameTable::Item* ParamNameTable::makeItem(const ItemNodeParser& p)
{
    // Created without a parent because the caller appends the child itself; doing both would list
    // it twice and delete it twice.
    auto* item = new Item(p.name ? p.name->text : QString(), nullptr);
    item->m_value = p.value ? p.value->value : -1;
    item->m_pixmap = p.pixmapName ? p.pixmapName->text : QString();
    item->m_selectedPixmap = p.selectedPixmapName ? p.selectedPixmapName->text : QString();
    item->m_labelPixmap = p.labelPixmapName ? p.labelPixmapName->text : QString();
    // The cast holds because childParser() puts nothing but a ModelNodeParser in this slot. No
    // model element means all models, whereas one without a known name gives mask 0, which matches
    // none.
    item->m_modelMask = p.model ? static_cast<ModelNodeParser*>(p.model.get())->mask : kAllModels;
    for (int i = 0; i < p.items.size(); ++i) {
        Item* child = makeItem(*p.items[i]);
        // Runs after the child is built, as only the parent knows its position. A value written as
        // -1 counts as missing too.
        if (child->m_value == -1)
            child->m_value = i;
        item->m_children.append(child);
    }
    return item;
}

ParamNameTable::ItemNodeParser::~ItemNodeParser() { qDeleteAll(items); }

XMLHelpers::NodeParser* ParamNameTable::ItemNodeParser::childParser(const QDomElement& element)
{
    const QString tag = element.tagName();
    // The slot keeps ownership and the caller gets a plain pointer. A repeated tag replaces the
    // earlier parser, so the last one counts; item elements are collected instead.
    auto text = [](std::unique_ptr<XMLHelpers::TextNodeParser>& slot) {
        slot = std::make_unique<XMLHelpers::TextNodeParser>();
        return slot.get();
    };
    if (tag == QLatin1String("model")) {
        model = std::make_unique<ModelNodeParser>();
        return model.get();
    }
    if (tag == QLatin1String("name"))
        return text(name);
    if (tag == QLatin1String("value")) {
        value = std::make_unique<XMLHelpers::ValueNodeParser<int>>(0);
        return value.get();
    }
    if (tag == QLatin1String("pixmapName"))
        return text(pixmapName);
    if (tag == QLatin1String("selectedPixmapName"))
        return text(selectedPixmapName);
    if (tag == QLatin1String("labelPixmapName"))
        return text(labelPixmapName);
    if (tag == QLatin1String("item")) {
        items.append(new ItemNodeParser);
        return items.last();
    }
    return nullptr;
}

void ParamNameTable::ModelNodeParser::parse(const QDomNode& node)
{
    const QDomNode first = node.firstChild();
    if (!first.isText())
        return;
    // Names must match exactly, including spaces and case. QARN_32/QARN_ES gives 1 | 4 = 5.
    for (const QString& part : first.toText().data().split(QLatin1Char('/'))) {
        if (part == QLatin1String("QARN_32"))
            mask |= QARN_32;
        else if (part == QLatin1String("QARN_48"))
            mask |= QARN_48;
        else if (part == QLatin1String("QARN_ES"))
            mask |= QARN_ES;
    }
}

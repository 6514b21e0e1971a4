#pragma once
// ParamNameTable: the catalogue of the user-defined keys' functions. Each
// key stores a function, a first and a second parameter; the table names
// them: 22 functions, their first-parameter entries and the second-parameter
// entries of some of those, each with the console models it applies to
// (mask bits 1 32-channel, 2 48-channel, 4 ES-network) and, for one entry,
// images that stand in for its name.
//
// The table is an XML resource of the add-on, read once per process on
// first use and never changed. An entry without a value is numbered by its
// position among all its siblings (those of other models counted).

#include "addons/userdefinedkeyssetup/udk_xml_helpers.h"

#include <QList>
#include <QString>

#include <memory>

class ParamNameTable {
public:
    enum ModelBit { QARN_32 = 1, QARN_48 = 2, QARN_ES = 4, kAllModels = 7 };

    class ItemVisitor;
    class Item {
    public:
        Item(const QString& name, Item* parent);
        virtual ~Item();
        virtual void visitChildren(ItemVisitor& visitor) const;
        virtual void accept(ItemVisitor& visitor) const;

        const QString& name() const { return m_name; }
        int value() const { return m_value; }
        void setValue(int value) { m_value = value; }
        int modelMask() const { return m_modelMask; }
        const QString& pixmapName() const { return m_pixmap; }
        const QString& selectedPixmapName() const { return m_selectedPixmap; }
        const QString& labelPixmapName() const { return m_labelPixmap; }
        int childCount() const { return int(m_children.size()); }
        // 0 <= index < childCount(), unchecked.
        const Item* child(int index) const { return m_children[index]; }

    private:
        friend class ParamNameTable;
        QString m_name, m_pixmap, m_selectedPixmap, m_labelPixmap;
        QList<Item*> m_children;
        int m_value = -1;
        int m_modelMask = 0;
    };

    class ItemVisitor {
    public:
        virtual ~ItemVisitor() = default;
        virtual void visit(const Item& item) = 0;
    };

    // The model bits of a console model number (0 32-channel, 1 48-channel,
    // 2 ES-network; anything else counts as the 32-channel model).
    static int modelBit(int consoleModel);
    // The first child of parent, in table order, with the value for the model.
    static const Item* findChildForModel(const Item* parent, int value, int consoleModel);

    // The process's table, read on the first call.
    static const ParamNameTable& instance();
    // Reads a table from XML text (the root item is null when it does not parse).
    explicit ParamNameTable(const QString& xml);
    virtual ~ParamNameTable();
    const Item* root() const { return m_root.get(); }

    // The parser of one item element: its own fields and its child items.
    class ItemNodeParser : public XMLHelpers::NodeParser {
    public:
        ~ItemNodeParser() override;
        NodeParser* childParser(const QDomElement& element) override;

    private:
        friend class ParamNameTable;
        std::unique_ptr<XMLHelpers::NodeParser> model;
        std::unique_ptr<XMLHelpers::TextNodeParser> name, pixmapName, selectedPixmapName, labelPixmapName;
        std::unique_ptr<XMLHelpers::ValueNodeParser<int>> value;
        QList<ItemNodeParser*> items;
    };
    // The mask of a "model" element: its "/"-separated model names.
    class ModelNodeParser : public XMLHelpers::NodeParser {
    public:
        void parse(const QDomNode& node) override;
        int mask = 0;
    };

protected:
    virtual Item* makeItem(const ItemNodeParser& parser);

private:
    std::unique_ptr<Item> m_root;
};

#pragma once
// A small recursive-descent layer over the toolkit's DOM: a node parser
// walks an element's child elements in document order and hands each to the
// parser that its childParser chooses (none: the element is skipped).

#include <QDomNode>
#include <QString>

namespace XMLHelpers {

class NodeParser {
public:
    virtual ~NodeParser() = default;
    virtual void parse(const QDomNode& node);
    // The parser of a child element; the base knows none.
    virtual NodeParser* childParser(const QDomElement&) { return nullptr; }
};

// The element's text (its first child, when that is text).
class TextNodeParser : public NodeParser {
public:
    void parse(const QDomNode& node) override;
    QString text;
};

// The element's text as a decimal number (0 when it is none).
template <class T> class ValueNodeParser : public NodeParser {
public:
    explicit ValueNodeParser(T initial) : value(initial) { }
    void parse(const QDomNode& node) override
    {
        const QDomNode first = node.firstChild();
        if (first.isText())
            value = T(first.toText().data().toInt());
    }
    T value;
};

} // namespace XMLHelpers

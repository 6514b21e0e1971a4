/*
 * Walks a DOM node's children and hands each element to the parser childParser() returns for it,
 * skipping elements without one; a text parser reads just a leading text node.
 */
#include "addons/userdefinedkeyssetup/udk_xml_helpers.h"

namespace XMLHelpers {

void NodeParser::parse(const QDomNode& node)
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        if (child.isElement())
            if (NodeParser* parser = childParser(child.toElement()))
                parser->parse(child);
}

void TextNodeParser::parse(const QDomNode& node)
{
    const QDomNode first = node.firstChild();
    if (first.isText())
        text = first.toText().data();
}

} // namespace XMLHelpers

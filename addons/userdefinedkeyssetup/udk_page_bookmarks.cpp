/*
 * Reads page rows from XML into one code-to-name map per console model and answers lookups from
 * them. Text that does not parse leaves the maps empty, and every lookup then gives an empty name.
 */
#include "addons/userdefinedkeyssetup/udk_page_bookmarks.h"

#include <QDomDocument>
#include <QFile>

const PageBookmarkTable& PageBookmarkTable::instance()
{
    static const PageBookmarkTable table([] {
        QFile file(QStringLiteral(":/qarn/udk/udk_page_bookmarks.xml"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }());
    return table;
}

PageBookmarkTable::PageBookmarkTable(const QString& xml)
{
    QDomDocument document;
    if (!document.setContent(xml))
        return;
    for (QDomElement page = document.documentElement().firstChildElement(QStringLiteral("page")); !page.isNull();
         page = page.nextSiblingElement(QStringLiteral("page"))) {
        // Latin-1 gives one byte per character, so size 4 means exactly the four characters that
        // code() reads unchecked.
        const QByteArray c = page.attribute(QStringLiteral("code")).toLatin1();
        if (c.size() == 4)
            add(code(c.constData()), page.text(), page.attribute(QStringLiteral("models")).toInt());
    }
}

quint32 PageBookmarkTable::code(const char* s)
{
    // The quint8 casts keep a char above 0x7F from being sign-extended over the other bytes.
    return quint32(quint8(s[0])) << 24 | quint32(quint8(s[1])) << 16 | quint32(quint8(s[2])) << 8 | quint8(s[3]);
}

void PageBookmarkTable::add(quint32 c, const QString& name, int mask)
{
    // A mask of 5 enters the name for models 0 and 2.
    for (int model = 0; model < 3; ++model)
        if ((mask & (1 << model)) && !m_names[model].contains(c))
            m_names[model].insert(c, name);
}

QString PageBookmarkTable::pageName(quint32 c, int model) const
{
    if (model < 0 || model >= 3)
        return QString();
    return m_names[model].value(c);
}

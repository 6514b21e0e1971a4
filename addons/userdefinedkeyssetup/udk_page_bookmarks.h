#pragma once
// PageBookmarkTable: the names of the console's screen pages, by their
// four-character code (first character in the most significant byte), one
// map per console model. The table is an XML resource of the add-on, read
// once per process; a code entered twice for a model keeps its first name.

#include <QMap>
#include <QString>

class PageBookmarkTable {
public:
    static const PageBookmarkTable& instance();
    // Reads the rows of an XML text: <page code="MVEW" models="7">name</page>.
    explicit PageBookmarkTable(const QString& xml);

    void add(quint32 code, const QString& name, int mask);
    // The page's name on the model (0, 1, 2); empty for an unknown code or model.
    QString pageName(quint32 code, int model) const;
    int size(int model) const { return model >= 0 && model < 3 ? int(m_names[model].size()) : 0; }

    static quint32 code(const char* fourCharacters);

private:
    QMap<quint32, QString> m_names[3];
};

#pragma once
// The form builder of the Selected Channel window: it creates the window's
// controls from the form table (sc_form_controls.tsv, a resource of the
// add-on) in creation order, applies the shared settings of each kind and
// the settings of each row, and pairs every value display with its control
// (sc_form_pairs.tsv).
//
// A row naming a class the builder does not know is a fault of the table:
// it is built as a plain frame that carries the property "unknownClass" with
// the class named, so that the window shot and the tests catch it.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

struct TFormRow_qarn3 {
    int order = 0;
    QString name;
    QString className;
    QString parent;
    int x = 0, y = 0, w = 0, h = 0;
    QStringList images; // file names, in the order given
    QString imageRole; // "background", "label pixmap" or empty
    QStringList settings;
    QString address; // "-" = the null string
};

class CFormBuilder_qarn3 {
public:
    // Reads a form table; rows in the table's order.
    static QList<TFormRow_qarn3> readTable(const QString& resource);
    // "a;b "c;d";e" -> a, b "c;d", e
    static QStringList splitSettings(const QString& text);
    // True when the builder knows the table's class.
    static bool classAvailable(const QString& className);

    // Creates every control of the table below the form; returns them by name.
    QHash<QString, QWidget*> build(QWidget* form, const QList<TFormRow_qarn3>& rows);
    // The initial texts and named addresses of the rows (the form's languageChange).
    static void applyTexts(const QHash<QString, QWidget*>& controls, const QList<TFormRow_qarn3>& rows);
    // Connects every display with its control as the pairs table says; the
    // number of connections made.
    static int connectPairs(const QHash<QString, QWidget*>& controls, const QString& resource);

private:
    QWidget* create(const TFormRow_qarn3& row, QWidget* parent);
    void applySettings(QWidget* w, const TFormRow_qarn3& row);
};

/*
 * Builds drop-downs that bind a dataset field holding a row id to the rows of one table. Both
 * entry points quote the table name, pass the shown text through nameOrExpression and bind the
 * control with setField last. rowText supplies the one-row query that gives the shown text for an
 * id.
 */
#include "ui/tablelookup.h"

#include "data/connection.h"
#include "ui/dbcontrols.h"

#include <QRegularExpression>

namespace {

// A plain column name in backquotes; an expression as it stands.
QString nameOrExpression(const QString& text)
{
    // "companyname" matches and becomes `companyname`, while "CONCAT(projectnumber, ' ',
    // projectname)" fails on its parenthesis and stays as written.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(text).hasMatch() ? QLatin1Char('`') + text + QLatin1Char('`') : text;
}

// The shown text of one row, read from the table by its id.
TDBLookupComboBox::KeyText rowText(Connection* conn, const QString& shown, const QString& from)
{
    // The lambda holds its own copies of conn, shown and from, so it can still run after this
    // function has returned; for id 7 it runs SELECT `companyname` FROM `company` WHERE id=7.
    return [conn, shown, from](qint64 id) {
        return conn->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE id=%3").arg(shown, from).arg(id));
    };
}

}  // namespace

TDBLookupComboBox* TableLookup(Connection* conn, Dataset* ds, const QString& field, const QString& table,
                               const QString& text, const QString& order, bool lazy)
{
    const QString shown = nameOrExpression(text);
    const QString from = QLatin1Char('`') + table + QLatin1Char('`');
    auto* c = new TDBLookupComboBox;
    // An empty order sorts the list by the shown text itself; without lazy, an empty KeyText is
    // passed, so no per-row query is set.
    c->setListQuery(conn,
                    QStringLiteral("SELECT id, %1 FROM %2 ORDER BY %3")
                        .arg(shown, from, order.isEmpty() ? shown : nameOrExpression(order)),
                    lazy ? rowText(conn, shown, from) : TDBLookupComboBox::KeyText());
    c->setField(ds, field);
    return c;
}

TDBLookupComboBox* DatasetLookup(Connection* conn, Dataset* list, const QString& table, const QString& text,
                                 Dataset* ds, const QString& field)
{
    const QString shown = nameOrExpression(text);
    const QString from = QLatin1Char('`') + table + QLatin1Char('`');
    auto* c = new TDBLookupComboBox;
    c->setListSource(list, QStringLiteral("id"), text, rowText(conn, shown, from));
    c->setField(ds, field);
    return c;
}

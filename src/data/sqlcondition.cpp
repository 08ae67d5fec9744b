/*
 * Builds SQL condition strings. Numbers are written with QString::number and texts go through
 * SqlQuote. SqlAll keeps the conditions that are not blank after trimming and joins them with
 * "and".
 */
#include "data/sqlcondition.h"

#include "data/connection.h"

QString SqlEquals(const QString& column, qint64 value) { return column + QLatin1Char('=') + QString::number(value); }

QString SqlEquals(const QString& column, int value) { return SqlEquals(column, qint64(value)); }

QString SqlEquals(const QString& column, const QString& value) { return column + QLatin1Char('=') + SqlQuote(value); }

QString SqlLike(const QString& column, const QString& pattern) { return column + QLatin1String(" LIKE ") + SqlQuote(pattern); }

QString SqlAll(std::initializer_list<QString> conditions)
{
    QStringList parts;
    for (const QString& c : conditions)
        if (!c.trimmed().isEmpty()) parts << c;
    // A single condition comes back without parentheses. When none is left, joining the empty list
    // gives an empty string.
    if (parts.size() == 1) return parts.front();
    for (QString& p : parts) p = QLatin1Char('(') + p + QLatin1Char(')');
    return parts.join(QLatin1String(" and "));
}

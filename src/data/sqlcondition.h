#pragma once
// Conditions for the select state and the list filters, written so that no
// value reaches the SQL text unescaped: numbers are written by the program,
// texts are quoted and escaped. Column names are the program's own and are
// written as given ("companyid", "contact.id").
//
//   SqlEquals("companyid", 42)           companyid=42
//   SqlEquals("productcode", "A'1")      productcode='A\'1'
//   SqlAll({a, b})                       (a) and (b), empty parts left out

#include <QString>
#include <QStringList>
#include <initializer_list>

QString SqlEquals(const QString& column, qint64 value);
QString SqlEquals(const QString& column, int value);
QString SqlEquals(const QString& column, const QString& value);
QString SqlEquals(const QString& column, const char* value) = delete;  // say QStringLiteral
// column LIKE 'pattern': the pattern escaped, the user's % and _ kept.
QString SqlLike(const QString& column, const QString& pattern);
// Every non-empty condition, each in parentheses when there are several,
// joined with "and"; empty when none is left.
QString SqlAll(std::initializer_list<QString> conditions);

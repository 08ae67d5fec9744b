#pragma once
// The drop-down that offers the rows of a register table for a field that
// holds a row's id (a company, a project, a user …).
#include <QString>

class Connection;
class Dataset;
class TDBLookupComboBox;

// A drop-down bound to ds's field offering table's rows: each row's id with
// its shown text, a column of the table or an SQL expression over its
// columns ("CONCAT(projectnumber, ' ', projectname)"), listed by order (the
// text when empty). Table and column names are quoted here; an expression is
// taken as written. lazy: the list is read when it first drops down and the
// shown text from the bound row alone, as long registers need.
TDBLookupComboBox* TableLookup(Connection* conn, Dataset* ds, const QString& field, const QString& table,
                               const QString& text, const QString& order = QString(), bool lazy = true);

// A drop-down bound to ds's field offering the rows a list dataset holds
// (the contacts the contact list has selected): its id column with text.
// The list is taken when it first drops down, since the list dataset may
// hold a whole register; the shown text comes from table's row alone.
TDBLookupComboBox* DatasetLookup(Connection* conn, Dataset* list, const QString& table, const QString& text,
                                 Dataset* ds, const QString& field);

#pragma once
// Contacts to and from vCard files, on the database.
#include "contacts/vcard.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class Dataset;
class TDatabaseModule;
class Connection;

struct VCardExportResult {
    int written = 0;
    QString error;  // Norwegian; empty on success
};

// Writes every row of contacts (a dataset over `contact`, in its order and
// filter; the rest of a first batch is read) to file, replacing it only
// when all cards were written. Each contact's company is read from the
// company table directly. progress gets the cards done, the total and the
// name just written.
VCardExportResult ExportVCardFile(Dataset& contacts, const QString& file,
                                  const std::function<void(int, int, const QString&)>& progress = {});

struct VCardImportResult {
    int cards = 0;             // cards in the file
    int imported = 0;          // contacts created
    int updated = 0;           // contacts already there, brought up to date
    int companiesCreated = 0;
    int shortened = 0;         // values cut to their column (each logged)
    int noName = 0;            // cards without a name, skipped
    QStringList unknownCompanies;  // ORG names not found (without createCompanies)
    int withoutCompany = 0;    // contacts that lost their company for that
    QMap<QString, int> notHeld;    // property -> values the contact has no field for
    QString error;             // Norwegian; empty on success
};

// Reads file and brings one contact per card into the table. A card is the
// contact it came from when its UID is the program's own ("KV6-<id>") and
// that contact has the card's name, otherwise the contact of the same name
// and company (or of that name and no company), when there is one: that contact gets the card's non-empty
// values (so importing a file twice adds nothing). Other cards make new
// contacts with the defaults of a new row. ORG names the company (the first
// company whose name equals it, ignoring case, looked up in the whole
// table); with createCompanies a missing one is created with the card's
// work fax and work home page. Cards without a name are skipped. Values
// longer than their column are shortened with a logged warning. All
// contacts are written in one transaction: on a database error nothing
// stays.
VCardImportResult ImportVCardFile(TDatabaseModule& dm, const QString& file, bool createCompanies,
                                  const std::function<void(int, int, const QString&)>& progress = {});

// What an import did and left aside, in Norwegian sentences, one per line.
QStringList VCardImportSummary(const VCardImportResult& r);

// The contact fields of a card, as the contact table names them.
QList<QPair<QString, QString>> ContactFieldsOf(const VCardContact& c);

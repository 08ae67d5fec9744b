/*
 * Exports contact rows to a vCard file and imports vCard files into the contact and company
 * tables. Export reads every row of the dataset and looks up each company id once. It builds one
 * card per row with WriteVCard and writes the whole file with WriteFileAtomic. Import parses the
 * file with ReadVCardBytes, then resolves or creates each card's company inside one connection
 * transaction. Each card is then matched to an existing contact, which is updated by a direct
 * UPDATE, or inserted as a new row through an empty Dataset. Values too long for their column are
 * cut and counted, and VCardImportSummary turns the result counts into report lines.
 */
#include "contacts/contactio.h"

#include "core/cp1252.h"
#include "core/textfil.h"
#include "data/datamodule.h"
#include "data/recorddefaults.h"

#include <QFile>
#include <QHash>

namespace {

// A negative column means the field is absent from the dataset; the value then comes out empty
// instead of reading a bad column.
QString text(Dataset& ds, int row, int col) { return col < 0 ? QString() : ds.rowValue(row, col).toString(); }

} // namespace

VCardExportResult ExportVCardFile(Dataset& contacts, const QString& file,
                                  const std::function<void(int, int, const QString&)>& progress)
{
    VCardExportResult r;
    if (!contacts.isOpen()) {
        r.error = QStringLiteral("Kontaktlisten er ikke åpen");
        return r;
    }
    // The rest of the rows are fetched so that recordCount covers the whole result, not only the
    // first batch.
    contacts.fetchRest();
    Connection* conn = contacts.connection();
    auto col = [&](const char* name) { return contacts.fieldIndex(QLatin1String(name)); };
    // Columns are looked up once before the loop. A field the dataset lacks gets -1, and text()
    // turns that into an empty value.
    const int cId = col("id"), cName = col("realname"), cInit = col("initials"), cTitle = col("title"),
              cDept = col("department"), cMail = col("email"), cHomeMail = col("home_email"), cWork = col("internalphone"),
              cMobile = col("mobilephone"), cHome = col("homephone"), cUrl = col("homepage"), cPost = col("postaladdress"),
              cStreet = col("streetaddress"), cCity = col("city"), cCode = col("postalcode"), cNote = col("object_text"),
              cCompany = col("companyid");
    struct Company {
        bool found = false;
        QString name, fax, homepage;
    };
    QHash<qint64, Company> companies;
    // Caches each company id, misses included (found stays false), so every id costs at most one
    // query however many contacts share it.
    auto company = [&](qint64 id) -> const Company& {
        auto it = companies.find(id);
        if (it != companies.end()) return *it;
        Company c;
        if (auto res = conn->query(QStringLiteral("SELECT companyname, telefax, homepage FROM company WHERE id=") +
                                   QString::number(id));
            res && res->next()) {
            c.found = true;
            c.name = res->value(0);
            c.fax = res->value(1);
            c.homepage = res->value(2);
        }
        return *companies.insert(id, c);
    };
    const int total = contacts.recordCount();
    QByteArray out;
    for (int row = 0; row < total; ++row) {
        VCardContact c;
        c.id = contacts.rowValue(row, cId).toLongLong();
        c.realname = text(contacts, row, cName);
        c.initials = text(contacts, row, cInit);
        c.title = text(contacts, row, cTitle);
        c.department = text(contacts, row, cDept);
        c.email = text(contacts, row, cMail);
        c.homeEmail = text(contacts, row, cHomeMail);
        c.workPhone = text(contacts, row, cWork);
        c.mobilePhone = text(contacts, row, cMobile);
        c.homePhone = text(contacts, row, cHome);
        c.homepage = text(contacts, row, cUrl);
        c.postalAddress = text(contacts, row, cPost);
        c.streetAddress = text(contacts, row, cStreet);
        c.city = text(contacts, row, cCity);
        c.postalCode = text(contacts, row, cCode);
        c.note = text(contacts, row, cNote);
        // A company id of 0 means no company and triggers no look-up.
        if (const qint64 cid = contacts.rowValue(row, cCompany).toLongLong(); cid != 0) {
            const Company& co = company(cid);
            if (co.found) {
                c.companyName = co.name;
                c.companyFax = co.fax;
                c.companyHomepage = co.homepage;
            }
        }
        out += WriteVCard(c);
        ++r.written;
        if (progress) progress(r.written, total, c.realname);
    }
    // The file is written only after all cards are built, so a failure leaves nothing half
    // written. written is reset to 0 so callers do not report cards as saved.
    if (const int err = WriteFileAtomic(file, out); err != 0) {
        r.error = QStringLiteral("Feil under oppretting av ny fil: ") + file + QStringLiteral("  (") + QString::number(err) + ')';
        LogLine(QStringLiteral("FEIL: ") + r.error);
        r.written = 0;
        return r;
    }
    LogLine(QStringLiteral("vCard: ") + QString::number(r.written) + QStringLiteral(" kontakter skrevet til ") + file);
    return r;
}

// Pairs each card value with its contact-table column. companyid is not among them; the import
// sets it separately.
QList<QPair<QString, QString>> ContactFieldsOf(const VCardContact& c)
{
    return {{"realname", c.realname},       {"initials", c.initials},       {"title", c.title},
            {"department", c.department},   {"email", c.email},             {"home_email", c.homeEmail},
            {"internalphone", c.workPhone}, {"mobilephone", c.mobilePhone}, {"homephone", c.homePhone},
            {"homepage", c.homepage},       {"postaladdress", c.postalAddress}, {"streetaddress", c.streetAddress},
            {"city", c.city},               {"postalcode", c.postalCode},   {"object_text", c.note},
            {"birth", c.birth}};
}

namespace {

// A text value cut to its column, with a warning when it had to be.
QString fitted(const Dataset& ds, const QString& field, const QString& value, const QString& who, int& shortened)
{
    // A field the dataset lacks passes through unchanged and is not counted.
    const int col = ds.fieldIndex(field);
    if (col < 0) return value;
    QString v = value;
    const int max = ds.fieldInfo(col).maxChars;
    if (max > 0 && v.size() > max) {
        v.truncate(max);
        // Cutting by UTF-16 units can split a surrogate pair. The lone high half is dropped, so
        // with a limit of 10 and an emoji in units 10–11 the result keeps 9 units.
        if (v.size() && v.back().isHighSurrogate()) v.chop(1);
        ++shortened;
        LogLine(QStringLiteral("ADVARSEL: vCard-import: ") + field + QStringLiteral(" for ") + who +
                QStringLiteral(" er kortet til ") + QString::number(max) + QStringLiteral(" tegn"));
    }
    return v;
}

// Sets a text field, shortened to its column with a warning when too long.
void setText(Dataset& ds, const QString& field, const QString& value, const QString& who, int& shortened)
{
    // Fields the dataset does not have are skipped silently.
    if (const int col = ds.fieldIndex(field); col >= 0) ds.setValue(col, fitted(ds, field, value, who, shortened));
}

// The contact a card stands for, or 0: its own contact when the card's UID
// is the program's and the name agrees (a card from another database
// carries another database's id), else the first contact of the same name
// and company (or of the same name without a company).
qint64 matchingContact(Connection& conn, const VCardContact& c, qint64 companyId)
{
    // c.id comes from the card's UID. It is accepted only when a contact with that id also has the
    // card's name.
    if (c.id > 0) {
        if (auto res = conn.query(QStringLiteral("SELECT id FROM contact WHERE id=") + QString::number(c.id) +
                                  QStringLiteral(" AND realname=") + conn.quote(c.realname));
            res && res->next())
            return res->toLongLong(0);
    }
    // A contact an earlier import left without its company (it was not
    // there yet) is the same contact too.
    const QString cid = QString::number(companyId);
    // The sort puts a contact of the given company before one with companyid 0, then the lowest
    // id. For company 12 with rows (40, company 0) and (55, company 12), 55 is chosen. With
    // companyId 0 both list values are 0, so only contacts without a company match.
    if (auto res = conn.query(QStringLiteral("SELECT id FROM contact WHERE realname=") + conn.quote(c.realname) +
                              QStringLiteral(" AND companyid IN (") + cid + QStringLiteral(", 0) ORDER BY companyid=") +
                              cid + QStringLiteral(" DESC, id LIMIT 1"));
        res && res->next())
        return res->toLongLong(0);
    return 0;
}

} // namespace

QStringList VCardImportSummary(const VCardImportResult& r)
{
    QStringList out;
    // Singular for one contact, otherwise plural: "1 ny kontakt", "3 nye kontakter".
    QString head = r.imported == 1 ? QStringLiteral("1 ny kontakt")
                                   : QString::number(r.imported) + QStringLiteral(" nye kontakter");
    if (r.updated) head += QStringLiteral(", ") + QString::number(r.updated) + QStringLiteral(" oppdatert");
    if (r.companiesCreated) head += QStringLiteral(", ") + QString::number(r.companiesCreated) + QStringLiteral(" nye firmaer");
    out << head + QStringLiteral(" (") + QString::number(r.cards) + QStringLiteral(" kort i filen)");
    if (r.noName)
        out << QString::number(r.noName) + QStringLiteral(" kort uten navn er hoppet over");
    if (r.withoutCompany) {
        // At most five company names are listed; an ellipsis shows that more were left out.
        QStringList names = r.unknownCompanies.mid(0, 5);
        QString list = names.join(QStringLiteral(", "));
        if (r.unknownCompanies.size() > names.size()) list += QStringLiteral(" …");
        out << QString::number(r.withoutCompany) +
                   (r.withoutCompany == 1 ? QStringLiteral(" kontakt er") : QStringLiteral(" kontakter er")) +
                   QStringLiteral(" lagret uten firma fordi firmaet ikke finnes (") + list +
                   QStringLiteral("); velg «Opprett firmaer» for å opprette dem");
    }
    if (r.shortened)
        out << QString::number(r.shortened) + QStringLiteral(" for lange verdier er kortet til feltets lengde (se loggen)");
    if (!r.notHeld.isEmpty()) {
        QStringList parts;
        // notHeld is a QMap, so properties appear in key order, each with its count.
        for (auto it = r.notHeld.cbegin(); it != r.notHeld.cend(); ++it)
            parts << it.key() + QStringLiteral(" (") + QString::number(it.value()) + ')';
        out << QStringLiteral("Ikke importert, kontakten har ikke felt for dem: ") + parts.join(QStringLiteral(", "));
    }
    return out;
}

VCardImportResult ImportVCardFile(TDatabaseModule& dm, const QString& file, bool createCompanies,
                                  const std::function<void(int, int, const QString&)>& progress)
{
    VCardImportResult r;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("Feil under åpning av ") + file + QStringLiteral("  (FEILNR.: ") +
                  QString::number(int(f.error())) + ')';
        LogLine(QStringLiteral("FEIL: ") + r.error);
        return r;
    }
    VCardReadReport report;
    // The whole file is read into memory and parsed at once. report collects the properties the
    // contact has no field for.
    const QList<VCardContact> cards = ReadVCardBytes(f.readAll(), &report);
    f.close();
    r.cards = int(cards.size());
    r.notHeld = report.notHeld;
    // A file without cards is an error before any table is opened.
    if (cards.isEmpty()) {
        r.error = QStringLiteral("Filen inneholder ingen kontakter (vCard): ") + file;
        return r;
    }
    Connection& conn = dm.MyConnection;
    Dataset contact(&conn, QStringLiteral("contact"));
    // The filter id=0 opens the datasets without loading existing rows. They serve only for
    // inserts and for column widths in fitted.
    contact.setFilter(QStringLiteral("id=0"));
    // New rows get the module's new-record defaults before the card's values are set.
    contact.onNewRecord = [&dm](Dataset& d) { ApplyNewRecordDefaults(dm, d); };
    Dataset company(&conn, QStringLiteral("company"));
    company.setFilter(QStringLiteral("id=0"));
    company.onNewRecord = [&dm](Dataset& d) { ApplyNewRecordDefaults(dm, d); };
    if (!contact.open() || !company.open()) {
        r.error = QStringLiteral("Kan ikke åpne tabellen contact: ") + conn.lastError();
        return r;
    }
    // The table's collation compares names without regard to case.
    QHash<QString, qint64> companyIds;  // lower-case name -> id
    // Nothing is left to roll back here: the import's transaction has
    // rolled itself back when it failed.
    auto failDb = [&](const QString& what) {
        r.error = what + QStringLiteral(": ") + conn.lastError();
        LogLine(QStringLiteral("FEIL: vCard-import fra ") + file + QStringLiteral(": ") + r.error);
        r.imported = r.updated = r.companiesCreated = 0;
        return r;
    };
    // Importers that may create companies take turns: the look-up of a
    // company and its insert are one step, so two workstations (or two
    // nodes of a cluster) importing the same file make each company once.
    // The turn is a row both write; a cluster refuses the later commit and
    // the whole import runs again, then finding the companies.
    const QString turn = QStringLiteral("UPDATE kv_docnumber SET highest=highest+1 WHERE tablename='vcard-firma'");
    // The turn row is created once; INSERT IGNORE leaves an existing row as it is.
    if (createCompanies && !conn.exec(QStringLiteral("INSERT IGNORE INTO kv_docnumber (tablename, highest) VALUES "
                                                     "('vcard-firma', 0)")))
        return failDb(QStringLiteral("Kan ikke starte importen"));
    QString failed;
    auto importAll = [&]() -> bool {
        // Counters and the company cache are reset on each run, because a refused commit runs
        // importAll again from the start.
        r.imported = r.updated = r.companiesCreated = r.shortened = r.noName = r.withoutCompany = 0;
        r.unknownCompanies.clear();
        companyIds.clear();
        auto stop = [&](const QString& what) {
            failed = what;
            return false;
        };
        // The turn is taken at the start of each run, before any company is looked up.
        if (createCompanies && !conn.exec(turn)) return stop(QStringLiteral("Kan ikke starte importen"));
        int done = 0;
        for (const VCardContact& c : cards) {
            ++done;
            if (c.realname.trimmed().isEmpty()) {
                ++r.noName;
                continue;
            }
            const QString who =
                c.realname.isEmpty() ? QStringLiteral("kort ") + QString::number(r.imported + 1) : c.realname;
            qint64 companyId = 0;
            const QString name = c.companyName.trimmed();
            if (!name.isEmpty()) {
                const QString key = name.toLower();
                // The cache key is the lower-case name and also holds 0 for names not found. A
                // missing company is therefore queried once per run, while each of its cards is
                // still counted in withoutCompany.
                if (companyIds.contains(key)) {
                    companyId = companyIds.value(key);
                } else {
                    // When several companies share the name, the one with the lowest id wins.
                    if (auto res = conn.query(QStringLiteral("SELECT id FROM company WHERE companyname=") +
                                              conn.quote(name) + QStringLiteral(" ORDER BY id LIMIT 1"));
                        res && res->next())
                        companyId = res->toLongLong(0);
                    if (companyId == 0 && createCompanies) {
                        if (!company.insert()) return stop(QStringLiteral("Kan ikke opprette firmaet ") + name);
                        setText(company, QStringLiteral("companyname"), name, name, r.shortened);
                        setText(company, QStringLiteral("telefax"), c.companyFax, name, r.shortened);
                        setText(company, QStringLiteral("homepage"), c.companyHomepage, name, r.shortened);
                        if (!company.post()) return stop(QStringLiteral("Kan ikke opprette firmaet ") + name);
                        // After the post, the dataset's current id is the new company's id.
                        companyId = company.currentId();
                        ++r.companiesCreated;
                    }
                    companyIds.insert(key, companyId);
                }
                if (companyId == 0) {
                    ++r.withoutCompany;
                    // An unknown name is listed once, however many cards carry it.
                    if (!r.unknownCompanies.contains(name)) r.unknownCompanies << name;
                }
            }
            if (const qint64 existing = matchingContact(conn, c, companyId); existing != 0) {
                // Only what the card has: an empty value never blanks a field.
                QStringList sets;
                for (const auto& [field, value] : ContactFieldsOf(c))
                    if (!value.trimmed().isEmpty())
                        sets << "`" + field + "`=" + conn.quote(fitted(contact, field, value, who, r.shortened));
                // The company is set only when one is known, so an existing contact's company is
                // never cleared.
                if (companyId != 0) sets << QStringLiteral("companyid=") + QString::number(companyId);
                if (!sets.isEmpty() &&
                    !conn.exec(QStringLiteral("UPDATE contact SET ") + sets.join(',') + QStringLiteral(" WHERE id=") +
                               QString::number(existing)))
                    return stop(QStringLiteral("Kan ikke oppdatere kontakten ") + who);
                ++r.updated;
            } else {
                if (!contact.insert()) return stop(QStringLiteral("Kan ikke opprette kontakten ") + who);
                // Every field is written, empty ones too, so a blank card value replaces any
                // default that onNewRecord gave that column.
                for (const auto& [field, value] : ContactFieldsOf(c)) setText(contact, field, value, who, r.shortened);
                // companyid is 0 when the card had no company or it could not be found or created.
                contact.setValue(QStringLiteral("companyid"), companyId);
                if (!contact.post()) return stop(QStringLiteral("Kan ikke lagre kontakten ") + who);
                ++r.imported;
            }
            // done counts skipped cards as well, so progress runs up to the number of cards in the
            // file.
            if (progress) progress(done, r.cards, c.realname);
        }
        return true;
    };
    // On failure, a pending insert in either dataset is cancelled. An empty failed text means the
    // transaction failed outside importAll's own steps.
    if (!conn.transaction(importAll)) {
        if (contact.state() != Dataset::Browse) contact.cancel();
        if (company.state() != Dataset::Browse) company.cancel();
        return failDb(failed.isEmpty() ? QStringLiteral("Kan ikke fullføre importen") : failed);
    }
    // Only a successful import logs its summary, one log line per sentence.
    for (const QString& line : VCardImportSummary(r)) LogLine(QStringLiteral("vCard-import fra ") + file + QStringLiteral(": ") + line);
    return r;
}

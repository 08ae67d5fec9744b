/*
 * Runs the scripted admin commands row, document and terminal against the database module, with
 * the dialogs swapped for ScriptDialogs so that rule messages go to standard error and questions
 * get the answer of --yes. Each command connects through connectModule, which opens the settings
 * store, loads VAT rates and can take a user's identity from --login. It then selects its rows
 * through selectRows or openDocument before it acts. Results go to standard output as one compact
 * JSON object per line, and failures return exit status 1 with a message on standard error. Row
 * writes run in a transaction that is retried and that reads the written row back before commit.
 */
#include "admin_script.h"

#include "admin_options.h"

#include "core/dialogs.h"
#include "core/felles.h"
#include "core/session.h"
#include "core/sysreg.h"
#include "core/textfil.h"
#include "data/datamodule.h"
#include "data/sqlcondition.h"
#include "data/terminal.h"
#include "data/itemcopy.h"
#include "data/ordertotals.h"
#include "data/privateserver.h"

#include <QJsonDocument>
#include <QFileInfo>
#include <QJsonObject>
#include <QTextStream>

#include <functional>

namespace {

// One static stream on stdout is shared by every writer in this file, so all output goes through
// one buffer.
QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

// A failure: the program's own message on standard error, exit status 1.
int fail(const QString& message)
{
    QTextStream err(stderr);
    err << message << "\n";
    return 1;
}

// Messages of the rules go to standard error; questions are answered by
// --yes (every question yes) or no.
class ScriptDialogs : public Dialogs {
public:
    // Installs itself as the active Dialogs on construction and puts back the previous one on
    // destruction, so the replacement lasts as long as the command's local object.
    explicit ScriptDialogs(bool yes) : yes_(yes) { previous_ = SetDialogs(this); }
    ~ScriptDialogs() override { SetDialogs(previous_); }
    void ShowMessage(const QString& text, const QString&) override
    {
        QTextStream(stderr) << text << "\n";
        // The last message is kept so callers can tell that the rules already explained a failure;
        // they then return 1 without a second line.
        last = text;
    }
    bool AskYesNo(const QString& question) override
    {
        QTextStream(stderr) << question << (yes_ ? " Ja\n" : " Nei\n");
        return yes_;
    }
    // Text input and folder choice are always declined, as no one is there to answer.
    bool InputText(const QString&, const QString&, QString&) override { return false; }
    bool ChooseFolder(const QString&, const QString&, QString&) override { return false; }
    QString last;

private:
    bool yes_;
    Dialogs* previous_ = nullptr;
};

// Same lookup as in the print command: the argument list is ignored and "--name" is read as
// "name".
QString option(const QStringList&, const QString& name, const QString& def = QString())
{
    return AdminOption(name.mid(2), def);
}

// The words of the command without the options and their values.
QStringList positional(const QStringList&) { return AdminWords(); }

// Opens the module's connection from the options and takes the identity
// of --login.
QString connectModule(const QStringList& args, TDatabaseModule& dm)
{
    // The rules read the company's settings (prices, accounts, working hours).
    OpenSettingsStore();
    // Settings and VAT rates are loaded before the connection is made, and they are not undone if
    // the connection fails.
    LoadVatRates();
    if (const QString e = ConnectFromOptions(args, dm.MyConnection, option(args, "--database", PrivateServer::DefaultDatabase()));
        !e.isEmpty())
        return e;
    // The session counts as logged in from here on. Without --login it keeps whatever login
    // identity it already had.
    CurrentSession().MyLoginStatus = 1;
    const QString login = option(args, "--login");
    if (!login.isEmpty()) {
        auto r = dm.MyConnection.query("SELECT id, defaultgroup, initials, username, realname, department, companyid "
                                       "FROM users WHERE username=" + dm.MyConnection.quote(login));
        // A failed query and an unknown user name give the same message.
        if (!r || !r->next()) return "Finner ikke brukeren " + login;
        CurrentSession().MyLoginID = int(r->toLongLong(0));
        CurrentSession().MyLoginGroup = int(r->toLongLong(1));
        CurrentSession().MyLoginInitials = r->value(2);
        CurrentSession().MyLoginUsername = r->value(3);
        CurrentSession().MyLoginRealName = r->value(4);
        CurrentSession().MyLoginDepartment = r->value(5);
        // A companyid of 0 leaves the session's company as it was.
        if (r->toLongLong(6) != 0) CurrentSession().MyLoginCompany = int(r->toLongLong(6));
    }
    return {};
}

// One row of a table as one JSON object: numbers as numbers, NULL as null.
bool rowJson(Connection& c, const QString& table, qint64 id, QJsonObject& o)
{
    // Reads the row through its own Dataset by id, not through the module's shared datasets, so
    // their current rows do not move.
    Dataset row(&c, table);
    row.setFilter(SqlEquals(QStringLiteral("id"), id));
    if (!row.open() || row.isEmpty()) return false;
    for (int col = 0; col < row.fieldCount(); ++col) {
        const QVariant v = row.value(col);
        const QString name = row.fieldName(col);
        if (v.isNull()) {
            o.insert(name, QJsonValue::Null);
            continue;
        }
        // Integers stay 64-bit and dates become text in year-month-day order. Blobs become Base64
        // text, because JSON has no binary type.
        switch (row.fieldInfo(col).kind) {
        case FieldKind::Integer: o.insert(name, qint64(v.toLongLong())); break;
        case FieldKind::Float: o.insert(name, v.toDouble()); break;
        case FieldKind::DateTime: o.insert(name, v.toDateTime().toString("yyyy-MM-dd HH:mm:ss")); break;
        case FieldKind::Date: o.insert(name, v.toDate().toString("yyyy-MM-dd")); break;
        case FieldKind::Blob: o.insert(name, QString::fromLatin1(v.toByteArray().toBase64())); break;
        case FieldKind::Text: o.insert(name, v.toString()); break;
        }
    }
    return true;
}

void printJson(const QJsonObject& o)
{
    out() << QJsonDocument(o).toJson(QJsonDocument::Compact) << "\n";
    // Flushing after each object sends each line out at once, even if a later step fails.
    out().flush();
}

bool printRow(Connection& c, const QString& table, qint64 id)
{
    QJsonObject o;
    if (!rowJson(c, table, id, o)) return false;
    printJson(o);
    return true;
}

// Selects the rows of a table's shared dataset by a condition: table
// datasets by their filter, the built queries by their where-condition.
bool selectRows(TDatabaseModule& dm, Dataset& ds, const QString& where)
{
    const QString t = ds.tableName();
    // The built queries (items, contacts, documents, jobs) are selected through session WHERE
    // strings and their SQL builders. Contacts and documents prefix the condition with their table
    // name, so "id=5" becomes "document.id=5". An empty condition stays empty.
    if (&ds == &dm.ItemsQuery) {
        CurrentSession().Items_WHERE = where;
        dm.ItemsSQLSelect();
    } else if (&ds == &dm.ContactQuery) {
        CurrentSession().Contact_WHERE = where.isEmpty() ? where : "contact." + where;
        dm.ContactSQLSelect();
    } else if (&ds == &dm.DocumentQuery) {
        CurrentSession().Document_WHERE = where.isEmpty() ? where : "document." + where;
        CurrentSession().Document_ORDER = "document.id";
        dm.DocumentSQLSelect();
    } else if (&ds == &dm.JobQuery) {
        CurrentSession().Job_WHERE = where;
        dm.JobSQLSelect();
    } else {
        // Plain tables get the new filter and are closed and opened again, so the filter applies
        // on a fresh open.
        ds.setFilter(where);
        ds.close();
        ds.open();
    }
    // Success means the dataset is open, not that any row matched.
    return ds.isOpen();
}

// A typed value for a column, read the way the windows read it.
bool typedValue(const FieldInfo& f, const QString& text, QVariant& v)
{
    // An empty number becomes 0 and an empty date becomes null. Other kinds keep the untrimmed
    // original text.
    const QString t = text.trimmed();
    switch (f.kind) {
    case FieldKind::Integer:
    case FieldKind::Float: {
        double d = 0;
        if (t.isEmpty()) {
            v = 0;
            return true;
        }
        // The text must parse and pass NumberFits. Integer columns also reject fractions and
        // magnitudes of 9.2e18 or more, which qlonglong cannot hold; a value that parses to 2.5 is
        // rejected there.
        if (!TryTypedToDouble(t, d) || !NumberFits(t, d)) return false;
        if (f.kind == FieldKind::Integer && (d != std::floor(d) || std::fabs(d) >= 9.2e18)) return false;
        v = f.kind == FieldKind::Integer ? QVariant(qlonglong(d)) : QVariant(d);
        return true;
    }
    case FieldKind::DateTime:
    case FieldKind::Date: {
        if (t.isEmpty()) {
            v = QVariant();
            return true;
        }
        // The forms are tried in order and the first valid one wins. A Date column keeps only the
        // date part, so "dd.MM.yyyy HH:mm" text stored there loses its time.
        static const char* forms[] = {"dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy HH:mm", "dd.MM.yyyy", "yyyy-MM-dd HH:mm:ss",
                                      "yyyy-MM-dd HH:mm",    "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-ddTHH:mm", "yyyy-MM-dd"};
        for (const char* form : forms) {
            const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(form));
            if (d.isValid()) {
                v = f.kind == FieldKind::Date ? QVariant(d.date()) : QVariant(d);
                return true;
            }
        }
        // A time alone ("hh:mm") is today at that time.
        const QTime time = QTime::fromString(t, "HH:mm");
        // A bare time is accepted only for DateTime columns; a Date column rejects it.
        if (time.isValid() && f.kind == FieldKind::DateTime) {
            v = QDateTime(QDate::currentDate(), time);
            return true;
        }
        return false;
    }
    default:
        v = text;
        return true;
    }
}

// Sets col=value pairs on the dataset's current row.
QString assign(Dataset& ds, const QStringList& pairs)
{
    for (const QString& pair : pairs) {
        // eq <= 0 rejects both a pair without '=' and one that starts with '=', which would have
        // an empty column name.
        const qsizetype eq = pair.indexOf('=');
        if (eq <= 0) return "Forventet kolonne=verdi, fikk «" + pair + "»";
        const QString col = pair.left(eq).trimmed();
        const int c = ds.fieldIndex(col);
        // Lookup columns and columns of joined tables count as unknown, so only the dataset's own
        // table columns can be set.
        if (c < 0 || ds.fieldInfo(c).lookup || (!ds.fieldInfo(c).table.isEmpty() && ds.fieldInfo(c).table != ds.tableName()))
            return "Ukjent kolonne " + col + " i tabellen " + ds.tableName();
        if (ds.fieldInfo(c).primaryKey) return "Kolonnen id kan ikke endres";
        QVariant v;
        if (!typedValue(ds.fieldInfo(c), pair.mid(eq + 1), v))
            return "Ugyldig verdi for " + col + ": «" + pair.mid(eq + 1).left(80) + "»";
        // The dataset's own error text is preferred when it has one.
        if (!ds.setValue(c, v)) return ds.lastError().isEmpty() ? "Ugyldig verdi for " + col : ds.lastError();
    }
    return {};
}

Dataset* datasetFor(TDatabaseModule& dm, const QString& table)
{
    // A table that GetTableInt does not know gives null, which callers report as an unknown table.
    if (dm.GetTableInt(table) < 0) return nullptr;
    return dm.datasetOf(table);
}

qint64 parseId(const QString& text)
{
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    // Non-numeric text, zero and negative ids all give -1.
    return ok && id > 0 ? id : -1;
}

// Ties a document kind to its table, to the column that links item lines to it, to its shared
// dataset, to its recalculation function and to the session field that holds its current id.
struct DocKind {
    QString table, key;
    Dataset* ds;
    std::function<bool(TDatabaseModule&)> update;
    int* current;
};

bool docKind(TDatabaseModule& dm, const QString& kind, DocKind& k)
{
    // Only these four kinds are known. Any other word returns false and leaves k as it was.
    if (kind == "order") k = {"orders", "orderid", &dm.OrderTable, OrderUpdate, &CurrentSession().CurrentOrderID};
    else if (kind == "offer") k = {"offer", "offerid", &dm.OfferTable, OfferUpdate, &CurrentSession().CurrentOfferID};
    else if (kind == "invoice") k = {"invoice", "invoiceid", &dm.InvoiceTable, InvoiceUpdate, &CurrentSession().CurrentInvoiceID};
    else if (kind == "po") k = {"po", "poid", &dm.POTable, POUpdate, &CurrentSession().CurrentPOID};
    else return false;
    return true;
}

// Makes the document of that number current with its lines selected, as
// the document window does.
QString openDocument(TDatabaseModule& dm, const DocKind& k, const QString& number)
{
    k.ds->setFilter("ordernumber=" + dm.MyConnection.quote(number));
    k.ds->close();
    if (!k.ds->open()) return DbFailure("Kan ikke åpne tabellen " + k.table, dm.MyConnection);
    if (k.ds->isEmpty()) return "Finner ikke nummer " + number + " i " + k.table;
    *k.current = int(k.ds->currentId());
    CurrentSession().Items_WHERE = SqlEquals(k.key, k.ds->currentId());
    dm.ItemsSQLSelect();
    if (!dm.ItemsQuery.isOpen()) return DbFailure("Kan ikke lese varelinjene", dm.MyConnection);
    return {};
}

} // namespace

int AdminRowCommand(const QStringList& args)
{
    const QStringList w = positional(args);  // row VERB TABLE [ID] pairs…
    if (w.size() < 3) return fail("Bruk: kvarnel-admin row insert|update|get|delete TABLE [ID] [kolonne=verdi …]");
    const QString verb = w[1];
    ScriptDialogs dialogs(AdminFlag("yes"));
    TDatabaseModule dm;
    if (const QString e = connectModule(args, dm); !e.isEmpty()) return fail(e);
    Dataset* ds = datasetFor(dm, w[2]);
    if (!ds) return fail("Ukjent tabell: " + w[2]);
    // The table's own name from here on, whatever letter case was typed.
    const QString table = ds->tableName();
    Connection& c = dm.MyConnection;

    // Writes and reads the row back as one transaction: a command that
    // reports failure has written nothing. A transaction the server refused
    // because another workstation (or another server of a cluster) wrote
    // the same rows at the same moment runs again from the start: prepare
    // sets the dataset up anew, write saves it.
    auto writeAndShow = [&](const std::function<QString()>& prepare, const std::function<bool()>& write,
                            const std::function<qint64()>& id, const QString& notSaved) {
        // attempt counts from 1. Retries stop once attempt reaches Connection::kAttempts or the
        // failure is not retryable.
        for (int attempt = 1;; ++attempt) {
            // prepare returns "-" when the rules already showed a message, which gives exit 1
            // without another line. Any other text goes out through fail.
            if (const QString e = prepare(); !e.isEmpty()) return e == QLatin1String("-") ? 1 : fail(e);
            QString message;
            bool again = false;  // the transaction no longer stands: run it again
            QJsonObject row;
            if (!c.begin()) {
                message = DbFailure(notSaved, c);
                again = Connection::isRetryable(c.lastErrno());
            } else if (!write()) {
                again = Connection::isRetryable(c.lastErrno());  // before cancel() runs statements of its own
                // Rollback runs only if the connection is still in a transaction, and the
                // dataset's pending edit is dropped either way.
                if (c.inTransaction()) c.rollback();
                ds->cancel();
                // A failed write has no message of its own. It ends the command when it cannot be
                // retried, and it prints notSaved only if the rules said nothing.
                if (!again || attempt >= Connection::kAttempts) return dialogs.last.isEmpty() ? fail(notSaved) : 1;
            } else if (!rowJson(c, table, id(), row)) {
                // The row just written is missing from its own transaction
                // only when the server ended that transaction (a cluster
                // gives way to another server's write this way).
                message = DbFailure("Kan ikke lese raden tilbake", c);
                again = true;
                c.rollback();
            } else if (!c.commit()) {
                message = DbFailure(notSaved, c);
                again = Connection::isRetryable(c.lastErrno());
                if (c.inTransaction()) c.rollback();
            } else {
                printJson(row);
                return 0;
            }
            // Failures of begin, read-back and commit set a message. They end the command when
            // they cannot be retried or the attempts are used up; otherwise control falls through
            // to the pause and the next pass.
            if (!message.isEmpty() && (!again || attempt >= Connection::kAttempts)) return fail(message);
            // The pause is given the number of the attempt that follows.
            Connection::pauseBeforeRetry(attempt + 1);
        }
    };

    if (verb == "insert") {
        // For insert the id to read back is the dataset's current id after post, that is, the new
        // row's id.
        return writeAndShow(
            [&]() -> QString {
                // An empty selection gives the dataset its columns without reading the table.
                if (!selectRows(dm, *ds, "id=0")) return DbFailure("Kan ikke åpne tabellen " + table, c);
                // "-" marks a refusal the rules already reported.
                if (!ds->insert()) return dialogs.last.isEmpty() ? "Kan ikke lage en ny rad i " + table : QStringLiteral("-");
                if (const QString e = assign(*ds, w.mid(3)); !e.isEmpty()) {
                    ds->cancel();
                    return e;
                }
                return {};
            },
            [&] { return ds->post(); }, [&] { return ds->currentId(); }, "Raden ble ikke lagret");
    }
    // Every verb except insert needs an id at word 3, so the column pairs of update start at word
    // 4.
    if (w.size() < 4) return fail("Mangler id");
    const qint64 id = parseId(w[3]);
    if (id < 0) return fail("Ugyldig id: " + w[3]);
    // get reads the row directly, with no transaction and no shared dataset.
    if (verb == "get") return printRow(c, table, id) ? 0 : fail(QStringLiteral("Finner ikke rad %1 i %2").arg(id).arg(table));
    // Used by update on every retry and once by delete.
    auto selectRow = [&]() -> QString {
        if (!selectRows(dm, *ds, SqlEquals(QStringLiteral("id"), id))) return DbFailure("Kan ikke åpne tabellen " + table, c);
        if (ds->isEmpty()) return QStringLiteral("Finner ikke rad %1 i %2").arg(id).arg(table);
        return {};
    };
    if (verb == "update") {
        return writeAndShow(
            [&]() -> QString {
                if (const QString e = selectRow(); !e.isEmpty()) return e;
                if (const QString e = assign(*ds, w.mid(4)); !e.isEmpty()) {
                    ds->cancel();
                    return e;
                }
                return {};
            },
            [&] { return ds->post(); }, [&] { return id; }, "Endringen ble ikke lagret");
    }
    // delete selects its row once, outside writeAndShow, so it is not retried.
    if (const QString e = selectRow(); !e.isEmpty()) return fail(e);
    if (verb == "delete") {
        if (!ds->remove()) return dialogs.last.isEmpty() ? fail("Raden ble ikke slettet") : 1;
        out() << QJsonDocument(QJsonObject{{"deleted", id}, {"table", table}}).toJson(QJsonDocument::Compact) << "\n";
        return 0;
    }
    // An unknown verb is reported only after the id is parsed and the row is found, so for a row
    // that does not exist the missing row is reported instead.
    return fail("Ukjent handling: row " + verb);
}

int AdminDocumentCommand(const QStringList& args)
{
    const QStringList w = positional(args);  // document VERB …
    if (w.size() < 3) return fail("Bruk: kvarnel-admin document VERB …");
    const QString verb = w[1];
    ScriptDialogs dialogs(AdminFlag("yes"));
    TDatabaseModule dm;
    if (const QString e = connectModule(args, dm); !e.isEmpty()) return fail(e);
    // The rules have told what went wrong already when they said anything;
    // otherwise the command's own sentence.
    auto failWith = [&](const QString& what) { return dialogs.last.isEmpty() ? fail(what) : 1; };
    DocKind k;

    // These three verbs take the kind and number as words 2 and 3. The other verbs take the number
    // as word 2 and fix the kind themselves.
    if (verb == "update" || verb == "items-copy" || verb == "items-paste") {
        if (w.size() < 4 || !docKind(dm, w[2], k)) return fail("Bruk: kvarnel-admin document " + verb + " order|offer|invoice|po NUMMER");
        if (const QString e = openDocument(dm, k, w[3]); !e.isEmpty()) return fail(e);
        if (verb == "items-copy") {
            if (!CopyItemsToFile(dm)) return failWith("Kan ikke kopiere varelinjene");
            // The count is the number of selected lines of the document, together with the file
            // they were copied to.
            out() << QJsonDocument(QJsonObject{{"copied", dm.ItemsQuery.recordCount()}, {"file", ItemsTempFile()}})
                         .toJson(QJsonDocument::Compact) << "\n";
            return 0;
        }
        if (verb == "items-paste") {
            // Every product can be pasted, not only the favourites.
            dm.ProductTable.setFilter(QString());
            // The product table must be open so pasted lines can be matched to known product
            // codes.
            dm.TableOpen(dm.ProductTable);
            int skipped = 0;
            // A negative result means failure; otherwise it is the number of lines added, and
            // lines skipped for unknown codes are counted through the pointer.
            const int added = PasteItemsFromFile(dm, &skipped);
            if (added < 0) return failWith("Kan ikke lime inn varelinjene");
            QTextStream(stderr) << added << " varelinjer limt inn"
                                << (skipped > 0 ? QStringLiteral(", %1 linjer uten kjent varekode hoppet over").arg(skipped)
                                                : QString())
                                << "\n";
        }
        // update and items-paste both recalculate the document before printing it; items-copy has
        // already returned.
        if (!k.update(dm)) return failWith("Kan ikke summere dokumentet");
        return printRow(dm.MyConnection, k.table, k.ds->currentId()) ? 0 : 1;
    }
    if (verb == "deliver" || verb == "hours-to-order") {
        // The result is not checked, because "order" is always a known kind.
        docKind(dm, "order", k);
        if (const QString e = openDocument(dm, k, w[2]); !e.isEmpty()) return fail(e);
        if (verb == "deliver") {
            if (!OrderDeliver(dm, true)) return failWith("Kan ikke levere ordren");
        } else {
            // Every finished, not yet billed registration of the order's
            // project (or, without a project, of its customer).
            Dataset& cal = dm.CalendarTable;
            const qint64 project = k.ds->asInt("projectid");
            cal.setFilter(project > 0 ? SqlEquals(QStringLiteral("projectid"), project)
                                      : SqlEquals(QStringLiteral("external_company"), k.ds->asInt("companyid")));
            if (!dm.TableOpen(cal)) return failWith("Kan ikke lese timeregistreringene");
            int billed = 0;
            // Each pass copies the current registration and counts it if the copy succeeded. The
            // loop ends when the table is empty or at its end, and otherwise moves on.
            for (cal.first(); !cal.isEmpty();) {
                if (CopyCalendarToItems(dm, QString())) ++billed;
                if (cal.eof()) break;
                cal.next();
            }
            if (!OrderUpdate(dm)) return failWith("Kan ikke summere ordren");
            QTextStream(stderr) << billed << " timeregistreringer overført\n";
        }
        return printRow(dm.MyConnection, k.table, k.ds->currentId()) ? 0 : 1;
    }
    if (verb == "deliver-line") {
        if (w.size() < 4) return fail("Bruk: kvarnel-admin document deliver-line LINJE-ID ANTALL");
        const qint64 line = parseId(w[2]);
        double qty = 0;
        if (line < 0) return fail("Ugyldig linje-id: " + w[2]);
        // Zero is allowed and negative counts are rejected.
        if (!TryTypedToDouble(w[3], qty) || qty < 0) return fail("Ugyldig antall: " + w[3]);
        // line is a parsed positive integer, so only digits go into the SQL text. A null result
        // means no order holds that line.
        const QString order = dm.MyConnection.scalar(
            QStringLiteral("SELECT o.ordernumber FROM items i JOIN orders o ON o.id=i.orderid WHERE i.id=%1").arg(line));
        if (order.isNull()) return fail(QStringLiteral("Finner ikke ordrelinje %1").arg(line));
        docKind(dm, "order", k);
        if (const QString e = openDocument(dm, k, order); !e.isEmpty()) return fail(e);
        // The line is looked up among the items openDocument just selected for its order.
        if (!dm.ItemsQuery.locate("id", line)) return fail(QStringLiteral("Finner ikke ordrelinje %1").arg(line));
        // A count above the ordered amount is refused; with 5 ordered, 6 fails.
        if (qty > dm.ItemsQuery.asFloat("itemcount")) return fail("Kan ikke levere mer enn bestilt antall");
        if (!dm.ItemsQuery.setValue("itemdelivered", qty) || !dm.ItemsQuery.post()) return failWith("Kan ikke lagre linjen");
        if (!OrderDeliver(dm, false)) return failWith("Kan ikke levere ordren");
        return printRow(dm.MyConnection, "items", line) ? 0 : 1;
    }
    if (verb == "po-status") {
        if (w.size() < 4) return fail("Bruk: kvarnel-admin document po-status NUMMER STATUS");
        docKind(dm, "po", k);
        if (const QString e = openDocument(dm, k, w[2]); !e.isEmpty()) return fail(e);
        if (!POUpdateStatus(dm, w[3])) return failWith("Kan ikke endre status");
        return printRow(dm.MyConnection, k.table, k.ds->currentId()) ? 0 : 1;
    }
    if (verb == "post-invoice") {
        docKind(dm, "invoice", k);
        if (const QString e = openDocument(dm, k, w[2]); !e.isEmpty()) return fail(e);
        // An invoice in another currency needs --rate (NOK for one unit).
        double rate = 0;
        // An empty currency means no rate is needed, and rate stays 0 when passed to PostInvoice.
        const QString currency = InvoiceForeignCurrency(k.ds->asString("currency"));
        const QString typedRate = option(args, "--rate");
        if (!currency.isEmpty()) {
            if (typedRate.isEmpty()) return fail(ExchangeRateMissing(w[2], currency) + " Bruk --rate KURS.");
            if (!ParseExchangeRate(typedRate, rate)) return fail("--rate må være en kurs over 0, for eksempel 11,4825");
        }
        if (!PostInvoice(dm, rate)) return failWith("Fakturaen ble ikke bokført");
        return printRow(dm.MyConnection, k.table, k.ds->currentId()) ? 0 : 1;
    }
    return fail("Ukjent handling: document " + verb);
}

// Lets other commands connect and take the --login identity the same way.
QString AdminConnectModule(const QStringList& args, TDatabaseModule& dm) { return connectModule(args, dm); }

int AdminTerminalCommand(const QStringList& args)
{
    // terminal read FILE --mode N [--document order|po|invoice NUMBER]
    const QStringList w = positional(args);
    if (w.size() < 3 || w[1] != "read")
        return fail("Bruk: kvarnel-admin terminal read FIL --mode 0|1|2 [--document order|po|invoice NUMMER]");
    bool okMode = false;
    // The mode defaults to 2 and must be 0, 1 or 2.
    const int mode = option(args, "--mode", "2").toInt(&okMode);
    if (!okMode || mode < 0 || mode > 2) return fail("--mode må være 0, 1 eller 2");
    // Terminal reads answer every question yes, whatever --yes says.
    ScriptDialogs dialogs(true);
    TDatabaseModule dm;
    if (const QString e = connectModule(args, dm); !e.isEmpty()) return fail(e);
    TerminalSetup s = LoadTerminalSetup();
    const QFileInfo file(w[2]);
    // The folder and file name from the argument replace those of the stored terminal setup, and
    // the folder keeps a trailing slash.
    s.folder = file.absolutePath() + "/";
    s.fileName = file.fileName();
    TerminalResult r;
    bool ok = false;
    const QStringList doc = AdminOption("document").isEmpty() ? QStringList() : QStringList{AdminOption("document")};
    if (doc.isEmpty()) {
        ok = ReadTerminalToStock(dm.MyConnection, s, mode, r);
    } else {
        const QString kind = doc[0];
        const QString number = w.value(3);
        DocKind k;
        // Programs 1, 2 and 3 stand for order, po and invoice. Anything else gives 0 and usage, so
        // offer is refused here even though docKind knows it.
        const int program = kind == "order" ? 1 : kind == "po" ? 2 : kind == "invoice" ? 3 : 0;
        if (program == 0 || number.isEmpty() || !docKind(dm, kind, k))
            return fail("Bruk: --document order|po|invoice NUMMER");
        if (const QString e = openDocument(dm, k, number); !e.isEmpty()) return fail(e);
        ok = ReadTerminalToItems(dm, s, program, mode, k.ds->currentId(), r);
        // The document is recalculated only after a successful read, and the result of that step
        // is not checked.
        if (ok) k.update(dm);
    }
    if (!ok) return fail(r.error);
    // The count of error lines is reported, not the lines themselves, followed by one object per
    // message.
    QJsonObject o{{"applied", r.applied}, {"skipped", r.skipped}, {"errors", int(r.errorLines.size())}};
    if (!r.archivedAs.isEmpty()) o.insert("archived", r.archivedAs);
    printJson(o);
    for (const QString& m : r.messages) printJson(QJsonObject{{"message", m}});
    return 0;
}

#include "data/recorddefaults.h"

#include "data/datamodule.h"
#include "data/ledger.h"
#include "data/timerules.h"

#include "core/dialogs.h"
#include "core/felles.h"
#include "core/session.h"
#include "core/sysreg.h"

#include <QDate>

namespace {

QDateTime todayMidnight() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

void setIfPresent(Dataset& ds, const char* field, const QVariant& v)
{
    if (const int c = ds.fieldIndex(field); c >= 0) ds.setValue(c, v);
}

// Defaults shared by the four document tables.
void documentDefaults(Dataset& ds, const QString& status, int lastNumber)
{
    ds.setValue("orderdate", QDate::currentDate());
    const Session& s = CurrentSession();
    ds.setValue("userid", s.MyLoginID);
    ds.setValue("status", status);
    ds.setValue("ordernumber", QString::number(lastNumber + 1));
    ds.setValue("department", s.MyLoginDepartment);
    ds.setValue("vatcode", 0);
}

// Whether a quantity was given in this edit: a new row starts both
// quantities at 0, so there any other value was given; an edited row
// knows which of its fields changed.
bool userChanged(const Dataset& ds, const char* field)
{
    if (ds.state() == Dataset::Insert) return ds.asFloat(field) != 0;
    return ds.isModified(field);
}

} // namespace

bool VatRate(qint64 code, double& percent)
{
    if (code < 0 || code >= qint64(VATpercent.size())) return false;
    percent = VATpercent[size_t(code)];
    return true;
}

QString VatCodeError(qint64 code)
{
    return QStringLiteral("Ugyldig MVA-kode %1: koden må være fra 0 til 4").arg(code);
}

QString OwnCompanyAddress()
{
    return GetRegStr("Firma_Navn") + "\r\n" + GetRegStr("Firma_PostAdresse") + "\r\n" +
           GetRegStr("Firma_GateAdresse") + "\r\n" + GetRegStr("Firma_PostNr") + " " + GetRegStr("Firma_PostSted");
}

qint64 ChangedRows(Connection& conn)
{
    return conn.affectedRows();
}

int HighestDocumentNumber(Connection& conn, const QString& table, bool* ok)
{
    // The server keeps the highest number of each table in kv_docnumber;
    // without that row (a database from before it) the table is scanned.
    if (auto kept = conn.query(QStringLiteral("SELECT highest FROM kv_docnumber WHERE tablename='%1'").arg(table));
        kept && kept->next()) {
        if (ok) *ok = true;
        return int(kept->toLongLong(0));
    }
    // Numbers are texts; only those that are plain whole numbers count, and
    // they compare as numbers ("10" above "9"). Nine digits keep the value
    // within an int.
    auto r = conn.query(QStringLiteral("SELECT MAX(CAST(TRIM(ordernumber) AS UNSIGNED)) FROM `%1` "
                                       "WHERE TRIM(ordernumber) REGEXP '^[0-9]{1,9}$'")
                            .arg(table));
    if (ok) *ok = r != nullptr;
    if (!r || !r->next() || r->isNull(0)) return 0;
    return int(r->toLongLong(0));
}

namespace {
// The number a new project was given, kept on its dataset until it is saved.
constexpr char kGivenProjectNumber[] = "kvGivenProjectNumber";
} // namespace

QString NextProjectNumber(Connection& conn)
{
    // Project numbers are texts; the whole numbers among them (the year's
    // two digits and a running number, "26003") go on by one. The first
    // project starts the current year's series.
    auto r = conn.query(QStringLiteral("SELECT MAX(CAST(TRIM(projectnumber) AS UNSIGNED)) FROM project "
                                       "WHERE TRIM(projectnumber) REGEXP '^[0-9]{1,9}$'"));
    if (r && r->next() && !r->isNull(0)) return QString::number(r->toLongLong(0) + 1);
    return QString::number(QDate::currentDate().year() % 100 * 1000 + 1);
}

bool ProjectBeforePost(Dataset& ds)
{
    if (ds.state() != Dataset::Insert) return true;
    // Another workstation may have taken the number shown since: the number
    // the new row was given is then replaced by the next free one. A number
    // the user typed is kept as typed.
    Connection& conn = *ds.connection();
    const QString number = ds.asString("projectnumber").trimmed();
    if (number.isEmpty() || number != ds.property(kGivenProjectNumber).toString()) return true;
    const QString used =
        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM project WHERE TRIM(projectnumber)=") + conn.quote(number));
    if (used != QLatin1String("0") && !used.isEmpty()) ds.setValue("projectnumber", NextProjectNumber(conn));
    return true;
}

void ApplyNewRecordDefaults(TDatabaseModule& dm, Dataset& ds)
{
    if (&ds == &dm.CalendarTable) {
        CalendarTableNewRecord(ds);
        return;
    }
    const Session& s = dm.session();
    setIfPresent(ds, "usergroup", s.MyLoginGroup);
    setIfPresent(ds, "user", s.MyLoginID);
    setIfPresent(ds, "rwx_all", 0);

    const QDate today = QDate::currentDate();
    if (&ds == &dm.DocumentQuery) {
        ds.setValue("created", DateStr(today));
    } else if (&ds == &dm.JobQuery) {
        ds.setValue("allday", 0);
        ds.setValue("outdoor", 0);
        ds.setValue("userid", s.MyLoginID);
    } else if (&ds == &dm.NewsTable) {
        ds.setValue("newsdate", todayMidnight());
        ds.setValue("author", s.MyLoginID);
        ds.setValue("status", 1);
    } else if (&ds == &dm.ProductTable) {
        ds.setValue("value", 100.0);
        ds.setValue("web", 0);
        ds.setValue("sale", 0);
        ds.setValue("user_favorite", 0);
        ds.setValue("lastpriceupdate", todayMidnight());
        ds.setValue("ownproduction", 0);
    } else if (&ds == &dm.ItemsQuery) {
        ds.setValue("date", today);
        ds.setValue("VATcode", s.CurrentVATcode);
        ds.setValue("orderid", s.CurrentOrderID);
        ds.setValue("poid", s.CurrentPOID);
        ds.setValue("offerid", s.CurrentOfferID);
        ds.setValue("invoiceid", s.CurrentInvoiceID);
        ds.setValue("projectid", s.CurrentProjectID);
        ds.setValue("subprojectid", s.CurrentSubProjectID);
        ds.setValue("assetid", s.CurrentAssetID);
        ds.setValue("itemremain", 0.0);
        ds.setValue("itemdelivered", 0.0);
        // A line of the open document carries that document's references
        // from the start, as the document's recompute gives them to it.
        const std::pair<Dataset*, int> docs[] = {{&dm.OrderTable, s.CurrentOrderID},
                                                 {&dm.POTable, s.CurrentPOID},
                                                 {&dm.OfferTable, s.CurrentOfferID},
                                                 {&dm.InvoiceTable, s.CurrentInvoiceID}};
        for (const auto& [doc, current] : docs) {
            if (current <= 0 || !doc->isOpen() || doc->currentId() != current) continue;
            setIfPresent(ds, "projectid", doc->asInt("projectid"));
            setIfPresent(ds, "subprojectid", doc->asInt("systemid"));
            setIfPresent(ds, "assetid", doc->asInt("assetid"));
            setIfPresent(ds, "jobid", doc->asInt("jobid"));
            setIfPresent(ds, "customerid", doc->asInt("companyid"));
            break;
        }
    } else if (&ds == &dm.ProjectTable) {
        // A new project is "Ikke startet" and has the next project number.
        ds.setValue("projectstatus", 5);
        if (ds.connection()) {
            const QString number = NextProjectNumber(*ds.connection());
            ds.setValue("projectnumber", number);
            ds.setProperty(kGivenProjectNumber, number);
        }
    } else if (&ds == &dm.SubProjectTable) {
        ds.setValue("systemstatus", 5);
    } else if (&ds == &dm.EntriesTable) {
        ds.setValue("entrydate", s.EntriesDate.isValid() ? s.EntriesDate : today);
        ds.setValue("vatcode", 0);
    } else if (&ds == &dm.OrderTable) {
        documentDefaults(ds, QStringLiteral("Ikke startet"), s.LastOrderNumber);
    } else if (&ds == &dm.OfferTable) {
        documentDefaults(ds, QStringLiteral("Ikke bestilt"), s.LastOfferNumber);
    } else if (&ds == &dm.InvoiceTable) {
        documentDefaults(ds, QStringLiteral("Ikke startet"), s.LastInvoiceNumber);
        ds.setValue("payment", GetRegStr("FakturaDager"));
    } else if (&ds == &dm.POTable) {
        documentDefaults(ds, QStringLiteral("Ikke bestilt"), s.LastPONumber);
        ds.setValue("deliveryaddress", OwnCompanyAddress());
    }
}

bool ItemsBeforePost(Dataset& ds)
{
    const qint64 vat = ds.asInt("VATcode");
    double rate = 0;
    if (!VatRate(vat, rate)) {
        CurrentDialogs()->ShowMessage(VatCodeError(vat), QStringLiteral("Feil"));
        return false;
    }
    const double count = ds.asFloat("itemcount");
    const double price = ds.asFloat("price");
    // Line sums are whole øre, rounded half away from zero, as the
    // document totals add them.
    ds.setValue("sum", RoundHalfAway(count * (price - price / 100 * ds.asFloat("discount")), 2));
    ds.setValue("sumcost", RoundHalfAway(count * ds.asFloat("cost"), 2));
    CurrentSession().LastMark = ds.asString("mark");

    // Delivered and remaining quantities: whichever of the two was changed in
    // this edit decides the other; when neither was (or both were), the
    // delivered quantity stands and the remainder follows the count, so a
    // changed count never makes up a delivery.
    const bool remainChanged = userChanged(ds, "itemremain");
    const bool deliveredChanged = userChanged(ds, "itemdelivered");
    if (remainChanged && !deliveredChanged)
        ds.setValue("itemdelivered", count - ds.asFloat("itemremain"));
    else
        ds.setValue("itemremain", count - ds.asFloat("itemdelivered"));
    return true;
}

bool ProductBeforePost(Dataset& ds)
{
    const double cost = ds.asFloat("cost");
    ds.setValue("real_cost", cost - cost / 100 * ds.asFloat("discount") + ds.asFloat("freight") +
                                 ds.asFloat("direct_cost"));
    ds.setValue("price", ds.asFloat("addsum") + cost + cost / 100 * ds.asFloat("addpercent"));
    if (ds.asFloat("value") == 0) ds.setValue("value", 100.0);
    ds.setValue("lastpriceupdate", todayMidnight());
    ds.setValue("usergroup", CurrentSession().MyLoginGroup);
    ds.setValue("user", CurrentSession().MyLoginID);
    if (ds.asFloat("maxstock") < ds.asFloat("minstock")) ds.setValue("maxstock", ds.asFloat("minstock"));
    return true;
}

bool EntriesBeforePost(Dataset& ds)
{
    const qint64 vat = ds.asInt("vatcode");
    double rate = 0;
    if (!VatRate(vat, rate)) {
        CurrentDialogs()->ShowMessage(VatCodeError(vat), QStringLiteral("Feil"));
        return false;
    }
    // The VAT an invoice was posted with (per rate, to the øre, maybe in a
    // foreign currency) stays while its amount and code are untouched; a
    // posting made or changed by hand gets its amount times its code's rate.
    const bool fromInvoice = ds.state() == Dataset::Edit && !ds.asString("invoiceno").trimmed().isEmpty();
    if (fromInvoice && !ds.isModified(QStringLiteral("sum")) && !ds.isModified(QStringLiteral("vatcode"))) return true;
    ds.setValue("vatsum", ds.asFloat("sum") / 100 * rate);
    return true;
}

bool AccountsBeforePost(Dataset& ds)
{
    // A new account of the standard chart gets its grouping code from its
    // number; a code set by hand stays when the list knows it.
    if (ds.asString("groupingcode").trimmed().isEmpty()) {
        if (const GroupingCode* g = DefaultGroupingCode(int(ds.asInt("account")))) {
            ds.setValue("groupingcategory", QString::fromUtf8(g->category));
            ds.setValue("groupingcode", QString::number(g->code));
        }
    } else if (const GroupingCode* g = FindGroupingCode(ds.asString("groupingcode"))) {
        ds.setValue("groupingcategory", QString::fromUtf8(g->category));
    } else {
        CurrentDialogs()->ShowMessage(QStringLiteral("Grupperingskoden «%1» finnes ikke i næringsspesifikasjonen. Velg en "
                                                     "kode fra listen, eller la feltet stå tomt for standardkoden.")
                                          .arg(ds.asString("groupingcode").trimmed()),
                                      QStringLiteral("Feil"));
        return false;
    }
    return true;
}

void EntriesAfterPost(Dataset& ds)
{
    const QDate d = ds.asDateTime("entrydate").date();
    if (d.isValid()) CurrentSession().EntriesDate = d;
}

bool ConfirmRowDelete(Dataset&)
{
    if (!CurrentSession().ConfirmDelete) return true;
    return CurrentDialogs()->AskYesNo(QStringLiteral("Slette denne posten?"));
}

bool ConfirmInvoiceDelete(Dataset& ds)
{
    if (ds.asString("status") == QLatin1String("Fakturert")) return false;
    return CurrentDialogs()->AskYesNo(QStringLiteral("Slette denne fakturaen?"));
}

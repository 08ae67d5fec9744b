/*
 * Holds the application's table and query datasets on one shared connection, gives them their
 * order, filters, lookup columns and display formats, and opens or re-reads them with SELECT text
 * built from the session's field, join, where and order settings. Lookup caches are shared per
 * table, key and text column, and a write through any dataset drops the caches of its table. VAT
 * rates start from defaults and are replaced by valid values from the settings. The settings file
 * text, with lines that name passwords or secrets removed, is written into the logged-in user's
 * and company's rows.
 */
#include "data/datamodule.h"

#include "data/rules.h"

#include "core/cp1252.h"
#include "core/dialogs.h"
#include "core/session.h"
#include "core/sysreg.h"
#include "core/textfil.h"
#include "data/sqlcondition.h"

#include <QFile>
#include <QRegularExpression>

// Both lists hold 20 names in the same order: the code table at index i and the display name at
// index i belong together, and GetTableInt returns that index.
const QStringList TableNames = {"users",   "document", "invoice", "company",  "groups",  "po",      "jobs",
                                "calendar", "contact", "accounts", "news",    "orders",  "entries", "project",
                                "subproject", "banner", "offer",   "asset",    "product", "items"};
const QStringList TableRealNames = {"Brukere",   "Dokumenter", "Faktura",   "Firmaer", "Grupper",
                                    "Innkjøp",   "Jobber",     "Kalender",  "Kontakter", "Kontoer",
                                    "Nyheter",   "Ordrer",     "Posteringer", "Prosjekt", "System",
                                    "Reklame",   "Tilbud",     "Utstyr",    "Varer",   "Varetransaksjoner"};

// Starts as the defaults; LoadVatRates overwrites each entry with the stored rate or the default
// again.
std::array<double, 5> VATpercent = kDefaultVATpercent;
// Code 2 gives the settings key "MVA_Sats2".
QString VatRateKey(int code) { return QStringLiteral("MVA_Sats%1").arg(code); }

// Sets percent only on success, so a caller's prior value survives a rejected text; "12,5" gives
// 12.5, "25" gives 25, while "101" passes the form but fails the range check and "-5" or "1e2"
// fails the form.
bool ParseVatRate(const QString& text, double& percent)
{
    static const QRegularExpression form(QStringLiteral("^\\d{1,3}([.,]\\d{1,2})?$"));
    const QString t = text.trimmed();
    if (!form.match(t).hasMatch()) return false;
    bool ok = false;
    const double v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || v < 0 || v > 100) return false;
    percent = v;
    return true;
}

QString VatRateText(double percent)
{
    // Two decimals, then trailing zeros and a bare point go: 12.5 gives "12.50", "12.5", "12,5";
    // 25 gives "25.00", "25.", "25"; 0 gives "0".
    QString s = QString::number(percent, 'f', 2);
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

void LoadVatRates()
{
    MainIniSection section(QStringLiteral("STANDARD"));
    for (int code = 0; code < int(VATpercent.size()); ++code) {
        const QString stored = GetRegStr(VatRateKey(code));
        double v = kDefaultVATpercent[size_t(code)];
        // A blank stored value keeps the default without a warning; only a non-blank value that
        // fails ParseVatRate is logged.
        if (!stored.trimmed().isEmpty() && !ParseVatRate(stored, v)) {
            v = kDefaultVATpercent[size_t(code)];
            LogLine(QStringLiteral("ADVARSEL: mva-satsen %1=«%2» er ikke en sats; bruker %3 %")
                        .arg(VatRateKey(code), stored, VatRateText(v)));
        }
        VATpercent[size_t(code)] = v;
    }
}

namespace {
// Null until SetSelectTextSink is called; when set, it receives every text kv_Select builds.
SelectTextSink g_selectSink = nullptr;
} // namespace

void SetSelectTextSink(SelectTextSink sink) { g_selectSink = sink; }

// The parts go into the text verbatim, so each must already be valid SQL. wherecond comes first
// and andcond is joined with AND; with wherecond empty, andcond becomes the WHERE: wherecond ""
// and andcond "b=2" give "... WHERE b=2". The text is stored in out and also returned.
QString kv_Select(const QString& fields, const QString& table, const QString& jointable, QString& out,
                  const QString& order, const QString& andcond, const QString& wherecond, const QString& joinfield)
{
    QString s = "SELECT " + fields + " FROM " + table;
    if (!jointable.isEmpty()) s += " LEFT JOIN " + jointable + " ON " + joinfield;
    if (!wherecond.isEmpty()) s += " WHERE " + wherecond;
    if (!andcond.isEmpty()) s += (wherecond.isEmpty() ? " WHERE " : " AND ") + andcond;
    if (!order.isEmpty()) s += " ORDER BY " + order;
    out = s;
    if (g_selectSink) g_selectSink(s);
    if (VerboseLogging) LogLine(s);
    return s;
}

QString StripSecrets(const QString& iniText)
{
    // The key word must come before the first '=' and before any '[', so "DbPassword=x" is dropped
    // while "[Password]" and "Note=my pass" are kept; lines without '=' are always kept.
    static const QRegularExpression secret(QStringLiteral("^\\s*[^=\\[]*(pass(word|ord)?|pwd|secret)[^=]*="),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList kept;
    // Splits on CRLF or LF and joins with CRLF, so LF-only input comes back with CRLF line ends.
    const QStringList lines = iniText.split(QRegularExpression(QStringLiteral("\r\n|\n")));
    for (const QString& l : lines)
        if (!secret.match(l).hasMatch()) kept << l;
    return kept.join(QStringLiteral("\r\n"));
}

// ---------------------------------------------------------------------------

TDatabaseModule::TDatabaseModule(QObject* parent)
    : QObject(parent),
      CompanyTable(&MyConnection, "company", 101), ContactQuery(&MyConnection, "contact", 102),
      DocumentTable(&MyConnection, "document", 103), DocumentQuery(&MyConnection, "document", 103),
      NewsTable(&MyConnection, "news", 104), ProjectTable(&MyConnection, "project", 105),
      SubProjectTable(&MyConnection, "subproject", 106), CalendarTable(&MyConnection, "calendar", 107),
      UserTable(&MyConnection, "users", 108), GroupTable(&MyConnection, "groups", 109),
      ProductTable(&MyConnection, "product", 110), AssetTable(&MyConnection, "asset", 111),
      BannerTable(&MyConnection, "banner", 112), JobQuery(&MyConnection, "jobs", 113),
      ItemsQuery(&MyConnection, "items", 114), OrderTable(&MyConnection, "orders", 115),
      AccountTable(&MyConnection, "accounts", 116), EntriesTable(&MyConnection, "entries", 117),
      POTable(&MyConnection, "po", 118), OfferTable(&MyConnection, "offer", 119),
      InvoiceTable(&MyConnection, "invoice", 120), CompanyMiniQuery(&MyConnection, "product", 0)
{
    // The datasets are configured before the record rules are installed on the module.
    setupDatasets();
    InstallRecordRules(*this);
}

TDatabaseModule::~TDatabaseModule() = default;

// Every dataset of the module; DocumentTable and DocumentQuery share table "document" and number
// 103, and CompanyMiniQuery reports table "product" with number 0.
std::vector<Dataset*> TDatabaseModule::datasets()
{
    return {&CompanyTable, &ContactQuery, &DocumentTable, &DocumentQuery, &NewsTable,   &ProjectTable,
            &SubProjectTable, &CalendarTable, &UserTable, &GroupTable,   &ProductTable, &AssetTable,
            &BannerTable,  &JobQuery,      &ItemsQuery,   &OrderTable,    &AccountTable, &EntriesTable,
            &POTable,      &OfferTable,    &InvoiceTable, &CompanyMiniQuery};
}

Dataset* TDatabaseModule::datasetOf(const QString& table)
{
    // DocumentTable is skipped so "document" resolves to DocumentQuery, and CompanyMiniQuery is
    // skipped so "product" resolves only to ProductTable.
    for (Dataset* d : datasets())
        if (d != &DocumentTable && d != &CompanyMiniQuery && d->tableName().compare(table, Qt::CaseInsensitive) == 0)
            return d;
    return nullptr;
}

Dataset* TDatabaseModule::datasetByNumber(int number)
{
    // With DocumentTable skipped, number 103 yields DocumentQuery.
    for (Dataset* d : datasets())
        if (d->tableNumber() == number && d != &DocumentTable) return d;
    return nullptr;
}

std::shared_ptr<LookupCache> TDatabaseModule::lookup(const QString& table, const QString& textField,
                                                     const QString& keyField)
{
    // The key is "table.keyField.textField", so every dataset asking for the same triple shares
    // one cache, and the table prefix lets writes find the caches to invalidate.
    const QString key = table + '.' + keyField + '.' + textField;
    auto it = lookups_.find(key);
    if (it != lookups_.end()) return it->second;
    auto cache = std::make_shared<LookupCache>(&MyConnection, table, keyField, textField);
    lookups_.emplace(key, cache);
    return cache;
}

void TDatabaseModule::setupDatasets()
{
    CompanyTable.setOrder("companyname");
    DocumentTable.setOrder("subject");
    NewsTable.setOrder("newsdate");
    NewsTable.setFilter("status=1");
    ProjectTable.setOrder("startdate,projectnumber");
    ProjectTable.setFilter("projectstatus<20");
    SubProjectTable.setOrder("systemnumber");
    // SubProjectTable is tied to ProjectTable through its project column and the project's id.
    SubProjectTable.setMaster(&ProjectTable, "project", "id");
    CalendarTable.setOrder("time_from");
    CalendarTable.setFilter("status<20");
    UserTable.setOrder("realname");
    GroupTable.setOrder("group_id");
    ProductTable.setOrder("productcode");
    ProductTable.setFilter("user_favorite=1");
    AssetTable.setOrder("assetnumber");
    BannerTable.setOrder("time_from");
    OrderTable.setOrder("ordernumber");
    AccountTable.setOrder("account");
    EntriesTable.setOrder("id");
    InvoiceTable.setOrder("ordernumber");

    // kv_Select's return value is what is used; dummy only absorbs the copy written to out.
    QString dummy;
    // These first queries use no where or and conditions; ContactSQLSelect and DocumentSQLSelect
    // later add the session's conditions.
    ContactQuery.setSql(kv_Select(session().Contact_SELECTFIELD, "contact", session().Contact_JOINTABLE, dummy, session().Contact_ORDER, "", "",
                                  session().Contact_JOINFIELD));
    DocumentQuery.setSql(kv_Select(session().Document_SELECTFIELD, "document", session().Document_JOINTABLE, dummy, session().Document_ORDER, "",
                                   "", session().Document_JOINFIELD));
    JobQuery.setSql("select * from jobs");
    ItemsQuery.setSql("select * from items");
    // One row per supplier: grouped by the supplier's id as well as its name,
    // so two suppliers of the same name are not counted as one.
    CompanyMiniQuery.setSql("select product.vendor,companyname, COUNT(*) from product "
                            "LEFT JOIN company ON product.vendor=company.id "
                            "group by product.vendor,companyname");

    // Lookup columns, resolved over whole tables.
    for (Dataset* doc : {&OrderTable, &OfferTable, &InvoiceTable, &POTable}) {
        doc->addLookupField("companyname", "companyid", lookup("company", "companyname"));
        doc->addLookupField("contact_ex", "external_contact", lookup("contact", "realname"));
        doc->addLookupField("contact_int", "userid", lookup("users", "realname"));
    }
    ItemsQuery.addLookupField("ordernumber", "orderid", lookup("orders", "ordernumber"));
    ItemsQuery.addLookupField("ponumber", "poid", lookup("po", "ordernumber"));
    ItemsQuery.addLookupField("offernumber", "offerid", lookup("offer", "ordernumber"));
    ItemsQuery.addLookupField("invoicenumber", "invoiceid", lookup("invoice", "ordernumber"));
    ItemsQuery.addLookupField("projectnumber", "projectid", lookup("project", "projectnumber"));
    ProductTable.addLookupField("product_companyname", "vendor", lookup("company", "companyname"));
    CalendarTable.addLookupField("calendar_initials", "userid", lookup("users", "initials"));
    CalendarTable.addLookupField("projectnumber", "projectid", lookup("project", "projectnumber"));
    CalendarTable.addLookupField("systemnumber", "systemid", lookup("subproject", "systemnumber"));
    CalendarTable.addLookupField("ordernumber", "orderid", lookup("orders", "ordernumber"));
    CalendarTable.addLookupField("assetnumber", "assetid", lookup("asset", "assetnumber"));
    DocumentTable.addLookupField("document_initials", "user", lookup("users", "initials"));
    NewsTable.addLookupField("news_initials", "author", lookup("users", "initials"));
    EntriesTable.addLookupField("companyname", "companyid", lookup("company", "companyname"));

    // Screen formats of the amounts.
    for (Dataset* doc : {&OrderTable, &OfferTable, &InvoiceTable, &POTable})
        for (const char* f : {"ordertotal", "ordercost", "orderVAT", "sum", "profit", "lockedprice", "discount"})
            doc->setDisplayFormat(f, "### ##0.00");
    for (const char* f : {"price", "sum", "cost", "sumcost"}) ItemsQuery.setDisplayFormat(f, "### ##0.00");
    for (const char* f : {"cost", "price", "freight", "addsum", "direct_cost", "real_cost"})
        ProductTable.setDisplayFormat(f, "0.00");
    for (const char* f : {"hours", "hours_50", "hours_100"}) CalendarTable.setDisplayFormat(f, "#0.0");
    for (const char* f : {"sum", "budget", "credit", "lastyearsum"}) AccountTable.setDisplayFormat(f, "# ### ##0.00");
    AccountTable.setDisplayFormat("mortage", "0.00");
    for (const char* f : {"sum", "vatsum"}) EntriesTable.setDisplayFormat(f, "### ##0.00");

    // Lists show their first screen at once; the rest is read when needed.
    for (Dataset* d : datasets()) d->setFirstBatch(200);

    // A saved or deleted row makes the names of its table stale.
    for (Dataset* d : datasets()) {
        connect(d, &Dataset::written, this, [this, d] {
            // The trailing '.' keeps a write to "project" from touching the "subproject." caches,
            // since those keys do not start with "project.".
            const QString prefix = d->tableName() + '.';
            for (auto& [key, cache] : lookups_)
                if (key.startsWith(prefix)) cache->invalidate();
        });
    }
}

// Three paths: gotoLast reads from the end, closing first unless refresh is set; refresh on an
// open dataset re-reads it in place; anything else closes and opens afresh. On failure the full
// name is logged, the user sees only the table name, and false is returned.
bool TDatabaseModule::TableOpen(Dataset& ds, bool refresh, bool gotoLast)
{
    bool ok;
    if (gotoLast) {
        // Lists that open on their newest row read the last rows first.
        if (!refresh) ds.close();
        ok = ds.openAtEnd();
    } else if (refresh && ds.isOpen()) {
        ok = ds.refresh();
    } else {
        ds.close();
        ok = ds.open();
    }
    const QString full = databaseName() + '.' + ds.tableName();
    if (!ok) {
        LogLine("FEIL: kan ikke åpne tabellen " + full);
        CurrentDialogs()->ShowMessage("Kan ikke åpne tabellen " + ds.tableName(), QStringLiteral("Feil"));
        return false;
    }
    LogLine(QStringLiteral("Åpner tabellen ") + full);
    return true;
}

bool TDatabaseModule::SQLExecute(const QString& statement)
{
    if (VerboseLogging) LogLine("SQL: " + statement);
    // Only the statement is logged on failure; the server's error text stays in the connection's
    // lastError().
    if (MyConnection.exec(statement)) return true;
    LogLine("SQL ERROR: " + statement);
    return false;
}

// Compared without regard to case; -1 and a log line for an unknown name.
int TDatabaseModule::GetTableInt(const QString& table)
{
    for (int i = 0; i < TableNames.size(); ++i)
        if (TableNames[i].compare(table, Qt::CaseInsensitive) == 0) return i;
    LogLine("FEIL: ukjent tabell " + table);
    return -1;
}

bool TDatabaseModule::openQuery(Dataset& q, const QString& sql)
{
    // Closing first lets the new SQL take effect; a failed open is closed again so the dataset is
    // not left half-opened.
    q.close();
    q.setSql(sql);
    if (q.open()) return true;
    q.close();
    return false;
}

void TDatabaseModule::ContactSQLSelect()
{
    QString sql;
    const Session& s = session();
    kv_Select(s.Contact_SELECTFIELD, "contact", s.Contact_JOINTABLE, sql, s.Contact_ORDER, s.Contact_AND, s.Contact_WHERE,
              s.Contact_JOINFIELD);
    // Whether the query opened is not passed on; only DocumentSQLSelect returns it.
    openQuery(ContactQuery, sql);
}

bool TDatabaseModule::DocumentSQLSelect()
{
    // Re-reading closes the query: a pending edit of a document is saved
    // first, and a save that fails keeps the edit and the rows as they are.
    if ((DocumentQuery.state() == Dataset::Edit || DocumentQuery.state() == Dataset::Insert) &&
        !DocumentQuery.post())
        return false;
    Session& s = session();
    // The project condition is added to the session's Document_WHERE itself, so it stays for later
    // selects; it is skipped when that text already holds "projectid=".
    if (s.ProjectLockId != 0 && !s.Document_WHERE.contains("projectid="))
        s.Document_WHERE = SqlAll({s.Document_WHERE, SqlEquals(QStringLiteral("document.projectid"), s.ProjectLockId)});
    QString sql;
    kv_Select(s.Document_SELECTFIELD, "document", s.Document_JOINTABLE, sql, s.Document_ORDER, s.Document_AND,
              s.Document_WHERE, s.Document_JOINFIELD);
    return openQuery(DocumentQuery, sql);
}

void TDatabaseModule::ItemsSQLSelect()
{
    QString sql;
    const Session& s = session();
    kv_Select(s.Items_SELECTFIELD, "items", s.Items_JOINTABLE, sql, s.Items_ORDER, s.Items_AND, s.Items_WHERE, s.Items_JOINFIELD);
    openQuery(ItemsQuery, sql);
}

void TDatabaseModule::JobSQLSelect()
{
    QString sql;
    const Session& s = session();
    kv_Select(s.Job_SELECTFIELD, "jobs", s.Job_JOINTABLE, sql, s.Job_ORDER, s.Job_AND, s.Job_WHERE, s.Job_JOINFIELD);
    openQuery(JobQuery, sql);
}

namespace {
// Empty when the file cannot be opened; otherwise the bytes are decoded as Windows-1252 and lines
// holding secrets removed.
QString settingsFileText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return StripSecrets(FromCp1252(f.readAll()));
}
} // namespace

void TDatabaseModule::UpDateIniFiles()
{
    // Runs only for a login status above zero.
    if (session().MyLoginStatus <= 0) return;
    // Settings are flushed first so the file read below holds the current values.
    FlushSettings();
    // The filter stays on UserTable after this call, as does the id filter set on CompanyTable
    // below.
    UserTable.setFilter("username=" + MyConnection.quote(session().MyLoginUsername));
    // Each row is written only when its table opened and the filter found a row.
    if (TableOpen(UserTable) && !UserTable.isEmpty()) {
        UserTable.setValue("inifile", settingsFileText(UserIniFileName()));
        UserTable.post();
    }
    CompanyTable.setFilter(SqlEquals(QStringLiteral("id"), session().MyLoginCompany));
    if (TableOpen(CompanyTable) && !CompanyTable.isEmpty()) {
        CompanyTable.setValue("inifile", settingsFileText(InifilNavn));
        CompanyTable.post();
    }
}

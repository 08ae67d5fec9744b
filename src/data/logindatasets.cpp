#include "data/logindatasets.h"

#include "core/sysreg.h"
#include "core/textfil.h"
#include "data/datamodule.h"

#include <algorithm>
#include <vector>

namespace {
bool excluded(const QString& table)
{
    MainIniSection s(QStringLiteral("KVARNEL_SQL"));
    return GetRegBoolean(QStringLiteral("NO_") + table);
}

QString contactSelect()
{
    QString sql;
    const Session& s = CurrentSession();
    return kv_Select(s.Contact_SELECTFIELD, QStringLiteral("contact"), s.Contact_JOINTABLE, sql, s.Contact_ORDER, QString(),
                     QString(), s.Contact_JOINFIELD);
}

QString documentSelect()
{
    QString sql;
    const Session& s = CurrentSession();
    return kv_Select(s.Document_SELECTFIELD, QStringLiteral("document"), s.Document_JOINTABLE, sql, s.Document_ORDER,
                     QString(), QString(), s.Document_JOINFIELD);
}
} // namespace

void OpenLoginDatasets(TDatabaseModule& dm, const LoginHooks& hooks)
{
    struct Step {
        Dataset* ds;
        const char* table;
        bool query;
        QString (*rebuild)();
    };
    const Step steps[] = {
        {&dm.UserTable, "users", false, nullptr},      {&dm.GroupTable, "groups", false, nullptr},
        {&dm.CompanyTable, "company", false, nullptr}, {&dm.ContactQuery, "contact", true, &contactSelect},
        {&dm.CalendarTable, "calendar", false, nullptr}, {&dm.ProductTable, "product", false, nullptr},
        {&dm.ProjectTable, "project", false, nullptr}, {&dm.SubProjectTable, "subproject", false, nullptr},
        {&dm.NewsTable, "news", false, nullptr},       {&dm.DocumentQuery, "document", true, &documentSelect},
        {&dm.AssetTable, "asset", false, nullptr},     {&dm.BannerTable, "banner", false, nullptr},
        {&dm.JobQuery, "jobs", true, nullptr},         {&dm.ItemsQuery, "items", true, nullptr},
        {&dm.OrderTable, "orders", false, nullptr},    {&dm.AccountTable, "accounts", false, nullptr},
        {&dm.EntriesTable, "entries", false, nullptr}, {&dm.POTable, "po", false, nullptr},
        {&dm.OfferTable, "offer", false, nullptr},     {&dm.InvoiceTable, "invoice", false, nullptr},
    };
    // Each step opened on its own, as the login always did: what a batch
    // falls back to, and how a failure is reported.
    const auto openAlone = [&dm](const Step& s) {
        if (s.query) {
            s.ds->close();
            if (!s.ds->open()) LogLine(QStringLiteral("SQLERROR: ") + s.ds->sql());
        } else {
            dm.TableOpen(*s.ds, false, false);
        }
    };
    // The selects of the steps after the users go to the server together,
    // one round trip for many datasets instead of one each. A dataset whose
    // master is still waiting in the batch goes into the next one, as its
    // select needs the master's first row.
    struct Pending {
        const Step* step;
        int number;
        bool opens;
    };
    std::vector<Pending> batch;
    const auto flush = [&] {
        QStringList sqls;
        for (const Pending& p : batch)
            if (p.opens) sqls << p.step->ds->openStatement();
        auto results = dm.MyConnection.queryBatch(sqls);
        size_t r = 0;
        for (const Pending& p : batch) {
            const Step& s = *p.step;
            const QString table = QLatin1String(s.table);
            if (hooks.step) hooks.step(p.number, TableRealNames.value(TableNames.indexOf(table), table), p.opens);
            if (!p.opens) continue;
            std::unique_ptr<Result> res = std::move(results[r++]);
            if (res && s.ds->openFrom(std::move(res))) {
                if (!s.query) LogLine(QStringLiteral("Åpner tabellen ") + dm.databaseName() + '.' + s.ds->tableName());
            } else {
                openAlone(s);  // read again on its own, and reported as before when that fails too
            }
        }
        batch.clear();
    };
    int n = 0;
    for (const Step& s : steps) {
        const QString table = QLatin1String(s.table);
        const bool opens = !excluded(table);
        ++n;
        if (s.ds == &dm.UserTable) {
            // The login reads its identity here before anything else opens.
            if (hooks.step) hooks.step(n, TableRealNames.value(TableNames.indexOf(table), table), opens);
            if (opens) openAlone(s);
            if (hooks.afterUsers) hooks.afterUsers();
            continue;
        }
        if (opens) {
            if (std::any_of(batch.begin(), batch.end(), [&s](const Pending& p) { return p.opens && p.step->ds == s.ds->master(); }))
                flush();
            if (s.rebuild) s.ds->setSql(s.rebuild());
            s.ds->close();
        }
        batch.push_back({&s, n, opens});
    }
    flush();
}

/*
 * Holds the project rules used outside the forms: the status captions with their stored values,
 * the SQL that marks item lines made from hour registrations, the reading and storing of a
 * project's registered hours and costs, and the making of one calendar entry from a standard job.
 * ReadRegistered fills a Registered from two grouped queries. StoreRegistered then writes that
 * result to project and subproject in one transaction.
 */
#include "projects/projectrules.h"

#include "data/datamodule.h"
#include "data/itemcopy.h"
#include "data/sqlcondition.h"

namespace Projects {

// The captions pair by index with StatusValues(): "Ikke startet" is 5, "Pågående" 10, "Midlertidig
// stoppet" 15 and "Ferdigstilt" 20.
QStringList StatusCaptions()
{
    return {QStringLiteral("Ikke startet"), QStringLiteral("Pågående"), QStringLiteral("Midlertidig stoppet"),
            QStringLiteral("Ferdigstilt")};
}

QVariantList StatusValues() { return {5, 10, 15, 20}; }

// ReadRegistered uses this as one AND term, so hour lines fetched to an order are not counted a
// second time as goods cost next to the calendar hours.
QString NotBilledHoursCondition()
{
    // A line made by "Hent til ordre" carries the registration's date as its
    // code and "TIM" as its unit, in the order the registration points at.
    return QStringLiteral("NOT (items.piece='TIM' AND items.orderid<>0 AND EXISTS (SELECT 1 FROM calendar k WHERE "
                          "k.orderid=items.orderid AND k.read_order=1 AND "
                          "items.productcode=DATE_FORMAT(k.time_from, '%d.%m.%Y')))");
}

bool ReadRegistered(Connection& c, qint64 projectId, double hourCost, Registered& out, QString* error)
{
    // out is reset first, so a reused Registered starts from zero.
    out = Registered{};
    const QString p = QString::number(projectId);
    auto hours = c.query(QStringLiteral("SELECT systemid, COALESCE(SUM(hours+hours_50+hours_100),0) FROM calendar "
                                        "WHERE projectid=%1 AND timetype<>0 AND timetype<>16 GROUP BY systemid")
                             .arg(p));
    if (!hours) {
        if (error) *error = c.lastError();
        return false;
    }
    while (hours->next()) {
        // Rows are keyed by the part id in systemid, and cost is hours times hourCost; for
        // example, 7.5 hours at 600 adds 4500.
        Figures& f = out.parts[hours->toLongLong(0)];
        f.hours += hours->toDouble(1);
        f.cost += hours->toDouble(1) * hourCost;
    }
    auto goods = c.query(QStringLiteral("SELECT subprojectid, COALESCE(SUM(itemcount*cost),0) FROM items "
                                        "WHERE projectid=%1 AND offerid=0 AND poid=0 AND invoiceid=0 AND %2 "
                                        "GROUP BY subprojectid")
                             .arg(p, NotBilledHoursCondition()));
    if (!goods) {
        if (error) *error = c.lastError();
        return false;
    }
    while (goods->next()) out.parts[goods->toLongLong(0)].cost += goods->toDouble(1);
    // The totals are summed over all keys. This includes a part id of 0 or below, which
    // StoreRegistered counts in the project total but never writes to a part.
    for (const auto& [id, f] : out.parts) {
        out.total.hours += f.hours;
        out.total.cost += f.cost;
    }
    return true;
}

bool StoreRegistered(Connection& c, qint64 projectId, const Registered& r, QString* error)
{
    const bool ok = c.transaction([&] {
        if (!c.exec(QStringLiteral("UPDATE project SET acc_hours=?, acc_cost=? WHERE id=?"),
                    {r.total.hours, r.total.cost, projectId}))
            return false;
        // Every part of the project is set to zero first, so a part with no registrations left
        // does not keep an older sum.
        if (!c.exec(QStringLiteral("UPDATE subproject SET acc_hours=0, acc_cost=0 WHERE project=?"), {projectId}))
            return false;
        for (const auto& [id, f] : r.parts) {
            if (id <= 0) continue;
            if (!c.exec(QStringLiteral("UPDATE subproject SET acc_hours=?, acc_cost=? WHERE id=? AND project=?"),
                        {f.hours, f.cost, id, projectId}))
                return false;
        }
        return true;
    });
    if (!ok && error) *error = c.lastError();
    return ok;
}

qint64 MakeCalendarEntryFromJob(TDatabaseModule& dm, qint64 jobId, const QDate& date, QString* error)
{
    auto fail = [error](const QString& e) {
        if (error) *error = e;
        return qint64(0);
    };
    Dataset& jobs = dm.JobQuery;
    if (jobId <= 0) return fail(QStringLiteral("Ingen standardjobb er valgt"));
    if (!jobs.isOpen() || !jobs.locate(QStringLiteral("id"), jobId)) {
        // The job list may be filtered elsewhere: read the one job.
        const QString where = CurrentSession().Job_WHERE;
        CurrentSession().Job_WHERE = SqlEquals(QStringLiteral("id"), jobId);
        dm.JobSQLSelect();
        // The old condition is restored without a new select, so afterwards JobQuery holds only
        // this job.
        CurrentSession().Job_WHERE = where;
        if (!jobs.isOpen() || !jobs.locate(QStringLiteral("id"), jobId))
            return fail(QStringLiteral("Finner ikke standardjobb %1").arg(jobId));
    }
    Dataset& cal = dm.CalendarTable;
    if (!cal.isOpen() && !dm.TableOpen(cal)) return fail(QStringLiteral("Kan ikke åpne kalenderen"));
    // The entry's day, set right after the defaults so the rules see it on
    // the one save.
    const auto defaults = cal.onNewRecord;
    if (date.isValid()) {
        // The hook runs the earlier defaults, then moves both times to date. Each keeps its time
        // of day, or takes the current time when the field holds none. An invalid date leaves the
        // hook unchanged.
        cal.onNewRecord = [defaults, date](Dataset& d) {
            if (defaults) defaults(d);
            for (const char* f : {"time_from", "time_to"}) {
                const QDateTime t = d.asDateTime(QLatin1String(f));
                d.setValue(QLatin1String(f), QDateTime(date, t.isValid() ? t.time() : QTime::currentTime()));
            }
        };
    }
    const bool ok = CopyJobToCalendar(dm, true, false);
    // The earlier hook is restored whether or not the copy succeeded, so later new calendar rows
    // are not put on this date.
    cal.onNewRecord = defaults;
    if (!ok) {
        // A failed save can leave the row in the Insert state; cancelling it keeps the half-made
        // entry out of the calendar dataset.
        if (cal.state() == Dataset::Insert) cal.cancel();
        return fail(cal.lastError().isEmpty() ? QStringLiteral("Kalenderoppføringen ble ikke lagret") : cal.lastError());
    }
    // On success the calendar's current row is the new entry, so its id is returned; each failure
    // path returns 0.
    return cal.currentId();
}

}  // namespace Projects

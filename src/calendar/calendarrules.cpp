/*
 * Checks and normalises typed clock times and dates, supplies the calendar's named filters and row
 * colour marks, and moves finished hours onto an order's lines. TransferHoursToOrder reads the
 * order's project and posts any pending calendar edit. It then filters the shared CalendarTable
 * with TransferCondition and points the session's item query at this order, then copies each row
 * through CopyCalendarToItems. It leaves shared state changed: the calendar dataset's filter and
 * current row, and the session's Items_WHERE and Items_AND.
 */
#include "calendar/calendarrules.h"

#include "data/connection.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/itemcopy.h"
#include "data/sqlcondition.h"

#include <QRegularExpression>
#include <QStringList>

namespace CalendarRules {

namespace {

bool allDigits(const QString& s)
{
    // An empty part is rejected, so input such as "5." or "1..2" fails instead of reading as zero.
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

bool clockOf(int h, int m, QString& out)
{
    // Hours 0–23 and minutes 0–59 only; out-of-range values leave out untouched. For example 9 and
    // 5 give "09:05".
    if (h < 0 || h > 23 || m < 0 || m > 59) return false;
    out = QStringLiteral("%1:%2").arg(h, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0'));
    return true;
}

}  // namespace

bool NormaliseClock(const QString& typed, QString& out)
{
    const QString t = typed.trimmed();
    if (t.isEmpty()) {
        out = QStringLiteral("00:00");
        return true;
    }
    // Either a colon or a dot separates hours from minutes; the first one found is used.
    const qsizetype sep = t.indexOf(QRegularExpression(QStringLiteral("[:.]")));
    if (sep < 0) {
        if (!allDigits(t)) return false;
        // Digits only: "9" gives 09:00, "930" gives 09:30 and "1545" gives 15:45. "2460" fails in
        // clockOf, and five or more digits fail here.
        switch (t.size()) {
        case 1:
        case 2: return clockOf(t.toInt(), 0, out);
        case 3: return clockOf(t.left(1).toInt(), t.mid(1).toInt(), out);
        case 4: return clockOf(t.left(2).toInt(), t.mid(2).toInt(), out);
        default: return false;
        }
    }
    const QString h = t.left(sep), m = t.mid(sep + 1);
    // With a separator the minutes must be exactly two digits: "9:05" passes, while "9.5" and
    // "12:30:00" (minutes "30:00") fail.
    if (h.size() < 1 || h.size() > 2 || m.size() != 2 || !allDigits(h) || !allDigits(m)) return false;
    return clockOf(h.toInt(), m.toInt(), out);
}

bool ParseDateText(const QString& typed, int year, QDate& out)
{
    // Accepts "d.m" or "d.m.y". Without a year the caller's year is used.
    const QStringList parts = typed.trimmed().split(QLatin1Char('.'));
    if (parts.size() < 2 || parts.size() > 3) return false;
    for (const QString& p : parts)
        if (!allDigits(p) || p.size() > 4) return false;
    if (parts[0].size() > 2 || parts[1].size() > 2) return false;
    int y = year;
    if (parts.size() == 3) {
        // A two-digit year is taken as 20xx ("1.2.24" gives 2024), and a three-digit year is
        // rejected.
        if (parts[2].size() == 2) y = 2000 + parts[2].toInt();
        else if (parts[2].size() == 4) y = parts[2].toInt();
        else return false;
    }
    const QDate d(y, parts[1].toInt(), parts[0].toInt());
    // QDate rejects impossible days such as "31.2". Years before 1900, e.g. "1.1.1899", are
    // refused as well.
    if (!d.isValid() || y < 1900) return false;
    out = d;
    return true;
}

// Each entry holds a key, a label, an SQL condition and a flag. The login id is spliced into the
// two conditions that select the user's own rows.
std::vector<Filter> Filters(int myLoginId)
{
    const QString me = QString::number(myLoginId);
    return {
        {QStringLiteral("Ikkeutfrt1"), QStringLiteral("Ikke utført"), QStringLiteral("status<20"), true},
        {QStringLiteral("Utfrt1"), QStringLiteral("Utført"), QStringLiteral("status=20"), true},
        {QStringLiteral("Mineikkeutfrt1"), QStringLiteral("Mine ikke utført"), QStringLiteral("status<20 and userid=") + me,
         true},
        {QStringLiteral("Ikkeanfrt1"), QStringLiteral("Ikke anført"),
         QStringLiteral("read_order=0 AND (timetype=1 OR timetype=3)"), false},
        {QStringLiteral("Anfrt1"), QStringLiteral("Anført"), QStringLiteral("read_order=1"), false},
        {QStringLiteral("Fakturerbaretimer1"), QStringLiteral("Timearbeid"), QStringLiteral("timetype=1 OR timetype=3"),
         false},
        {QStringLiteral("Vedlikeholdsjobber1"), QStringLiteral("Vedlikeholdsjobber"),
         QStringLiteral("assetid>0 and status<20"), false},
        {QStringLiteral("Allemine1"), QStringLiteral("Alle mine"), QStringLiteral("userid=") + me, true},
        {QStringLiteral("Publisert1"), QStringLiteral("Publisert"), QStringLiteral("rwx_all>0"), true},
    };
}

QString TransferCondition(qint64 orderId, qint64 projectId)
{
    // Selects the order's own rows. When there is a project, it also selects the project's rows
    // whose read_order is not yet 1.
    QString c = SqlEquals(QStringLiteral("orderid"), orderId);
    if (projectId > 0)
        c += QStringLiteral(" OR (projectid=") + QString::number(projectId) + QStringLiteral(" AND read_order<>1)");
    return c;
}

Mark ReadOrderMark(qint64 orderId, qint64 projectId, int timetype, int readOrder)
{
    // Only rows tied to an order, or project rows of timetype 1 or 3, get a mark. It is green when
    // read_order is 1 and red otherwise; every other row gets the empty Mark.
    if (orderId > 0 || (projectId > 0 && (timetype == 3 || timetype == 1)))
        return {true, readOrder == 1 ? 0x00FF00u : 0xFF0000u};
    return {};
}

// Status 20 gives dark green; any other status gives yellow.
Mark StatusMark(int status) { return {true, status == 20 ? 0x008000u : 0xFFFF00u}; }

Mark TimeTypeMark(int timetype, int status)
{
    switch (timetype) {
    case 1:
    // Timetypes 1 and 3 follow the status like StatusMark but use red for unfinished rows.
    // Timetype 2 is blue, 16 is black, and all others are unmarked.
    case 3: return {true, status == 20 ? 0x008000u : 0xFF0000u};
    case 2: return {true, 0x0000FFu};
    case 16: return {true, 0x000000u};
    default: return {};
    }
}

TransferResult TransferHoursToOrder(TDatabaseModule& dm, qint64 orderId)
{
    TransferResult r;
    Connection& c = dm.MyConnection;
    // A non-positive id runs no query, so order stays null and the error is reported as a read
    // failure.
    auto order = orderId > 0 ? c.query(QStringLiteral("SELECT projectid FROM orders WHERE id=%1").arg(orderId)) : nullptr;
    if (!order || !order->next()) {
        r.error = order ? QStringLiteral("Finner ikke ordren") : DbFailure(QStringLiteral("Kan ikke lese ordren"), c);
        return r;
    }
    const qint64 projectId = order->toLongLong(0);
    order.reset();

    Dataset& cal = dm.CalendarTable;
    // An unsaved edit or insert is posted before the filter changes. If the post fails, the
    // transfer stops with the dataset's error.
    if (cal.state() == Dataset::Edit || cal.state() == Dataset::Insert) {
        if (!cal.post()) {
            r.error = cal.lastError();
            return r;
        }
    }
    cal.setFilter(TransferCondition(orderId, projectId));
    if (!dm.TableOpen(cal, true, false)) {
        r.error = DbFailure(QStringLiteral("Kan ikke lese timeregistreringene"), c);
        return r;
    }
    // Without a project the session's LastMark is used. Otherwise the first row gives
    // "projectnumber/systemnumber", e.g. "1042/7". An empty result leaves the mark empty.
    if (projectId == 0) r.mark = CurrentSession().LastMark;
    else if (!cal.isEmpty()) {
        cal.first();
        r.mark = cal.asString(QStringLiteral("projectnumber")) + QLatin1Char('/') + cal.asString(QStringLiteral("systemnumber"));
    }

    // The lines go to this order, whatever another document window selected.
    const QString own = SqlEquals(QStringLiteral("orderid"), orderId);
    // The item query is re-selected only when it is closed, filtered for another order, or
    // narrowed by an extra AND.
    if (CurrentSession().Items_WHERE != own || !CurrentSession().Items_AND.isEmpty() || !dm.ItemsQuery.isOpen()) {
        CurrentSession().Items_WHERE = own;
        CurrentSession().Items_AND.clear();
        dm.ItemsSQLSelect();
        if (!dm.ItemsQuery.isOpen()) {
            r.error = DbFailure(QStringLiteral("Kan ikke lese ordrelinjene"), c);
            return r;
        }
    }

    // The ids first: a claim lost to another workstation re-reads the rows.
    std::vector<qint64> ids;
    const int idCol = cal.fieldIndex(QStringLiteral("id"));
    for (int row = 0; row < cal.recordCount(); ++row) ids.push_back(cal.rowValue(row, idCol).toLongLong());
    for (qint64 id : ids) {
        if (!cal.locate(QStringLiteral("id"), id)) continue;
        const int type = int(cal.asInt(QStringLiteral("timetype")));
        // A row should be billed when its status is at least 20, it is not yet entered (read_order
        // 1), and its timetype is not 0, 2, 4–10 or 16.
        const bool wanted = cal.asInt(QStringLiteral("status")) >= 20 && cal.asInt(QStringLiteral("read_order")) != 1 &&
                            !(type == 0 || type == 2 || (type >= 4 && type <= 10) || type == 16);
        // The copy is tried for every row and CopyCalendarToItems decides what it accepts. The
        // wanted test only matters when that copy returns false.
        if (CopyCalendarToItems(dm, r.mark, orderId)) {
            ++r.billed;
            continue;
        }
        if (!wanted) continue;
        // Not billed although it should be: another workstation took it
        // first (it is entered now), or saving failed, which stops here.
        const QString now = c.scalar(QStringLiteral("SELECT read_order FROM calendar WHERE id=%1").arg(id));
        if (now == QLatin1String("1")) continue;
        // A database error number produces a DbFailure text. Otherwise the calendar dataset's
        // error is used, or the item query's error when the dataset has none.
        r.error = c.lastErrno() != 0 ? DbFailure(QStringLiteral("Kan ikke overføre timene"), c)
                                     : QStringLiteral("Kan ikke overføre timene: ") +
                                           (cal.lastError().isEmpty() ? dm.ItemsQuery.lastError() : cal.lastError());
        break;
    }
    // The dataset is left on its first row, also after an error in the loop.
    cal.first();
    return r;
}

}  // namespace CalendarRules

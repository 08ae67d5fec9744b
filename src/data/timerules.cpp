/*
 * Splits a span of work time into normal, 50 % and 100 % hours by weekday and time of day, and
 * takes off the four configured breaks. It also fills new calendar rows with defaults and, before
 * a row is saved, fills in its hours. Times of day are compared as zero-padded "HH:mm" strings,
 * which sort like clock times. CalendarTableBeforePost reads the break settings through
 * ReadWorkTimeSettings and passes them to SplitWorkHours.
 */
#include "data/timerules.h"

#include "data/dataset.h"

#include "core/dialogs.h"
#include "core/session.h"
#include "core/sysreg.h"

namespace {

const QString kNight = QStringLiteral("21:00");
const QString kNoon = QStringLiteral("12:00");

double clockHours(const QTime& t) { return t.hour() + t.minute() / 60.0; }

// Deducts from fig every break whose start the test accepts.
template <typename Test>
void deductBreaks(double& fig, const WorkTimeSettings& s, Test within)
{
    // Break lengths are in minutes, so a 30-minute break takes 0.5 off fig.
    for (int i = 0; i < 4; ++i)
        if (within(s.breakStart[i])) fig -= s.breakLength[i] / 60.0;
}

} // namespace

bool ReadWorkTimeSettings(WorkTimeSettings& s, QString* badKey)
{
    bool ok = true;
    for (int i = 0; i < 4; ++i) {
        const QString lenKey = QStringLiteral("Arbeid_PauseLengd%1").arg(i + 1);
        const int len = GetRegInt(lenKey);
        if (len < 0 || len > 65535) {
            // Only the first key that is out of range is reported. The loop still reads and stores
            // all four slots, bad values included.
            if (ok && badKey) *badKey = lenKey;
            ok = false;
        }
        s.breakLength[i] = len;
        s.breakStart[i] = GetRegStr(QStringLiteral("Arbeid_PauseTid%1").arg(i + 1));
    }
    s.endOfDay = GetRegStr(QStringLiteral("Arbeid_ArbeidsTidSlutt"));
    return ok;
}

// The result is Sunday 1, Monday 2 … Saturday 7. For example, Monday gives 1 % 7 + 1 = 2 and
// Sunday gives 7 % 7 + 1 = 1.
int WeekdayNumber(const QDate& d)
{
    // Qt counts Monday 1 … Sunday 7.
    return d.dayOfWeek() % 7 + 1;
}

HourSplit SplitWorkHours(const QDateTime& from, const QDateTime& to, const WorkTimeSettings& s)
{
    const QString F = from.time().toString(QStringLiteral("HH:mm"));
    const QString T = to.time().toString(QStringLiteral("HH:mm"));
    const QString& E = s.endOfDay;
    const int day = WeekdayNumber(from.date());

    // Only the times of day count, not the dates, so an end before the start gives negative hours.
    double n = clockHours(to.time()) - clockHours(from.time());
    double h50 = 0, h100 = 0;
    QString S = F, X = T;
    auto strictly = [&](const QString& p) { return S < p && X > p; };
    auto closed = [&](const QString& p) { return S <= p && X >= p; };

    // Monday to Friday: past 8 normal hours the rest is 50 %, and past 5 of those the rest is 100
    // %. For example, with the end of day at 16:00, 06:00–21:00 gives n 15, then n 8 and h50 7,
    // then h50 5 and h100 2.
    if (day >= 2 && day <= 6) {
        if (F >= kNight) {
            h100 = n;
            h50 = 0;
            n = 0;
        }
        if (F >= E) {
            h50 = n;
            n = 0;
        }
        if (n > 8) {
            h50 = n - 8;
            n = 8;
        }
        if (h50 > 5) {
            h100 = h50 - 5;
            h50 = 5;
        }
        // Breaks within the normal day come off the normal hours …
        if (X > E) X = E;
        // A break that starts exactly at S or at the clipped end is not counted here. The later
        // passes use closed, which does count those.
        deductBreaks(n, s, strictly);
        // … those between the end of the day and 21:00 off the 50 % hours …
        X = T;
        if (X > E) {
            if (S < E) S = E;
            if (X > kNight) X = kNight;
            deductBreaks(h50, s, closed);
        }
        // … and those after 21:00 off the 100 % hours.
        X = T;
        if (X > kNight) {
            if (S < kNight) S = kNight;
            deductBreaks(h100, s, closed);
        }
    } else if (day == 1) {
        // Sunday: every break strictly inside the span comes off, and all that is left is 100 %.
        deductBreaks(n, s, strictly);
        h100 = n;
        n = 0;
        h50 = 0;
    } else {
        // Saturday: the first 4 hours are 50 % and the rest 100 %. Breaks between noon and the end
        // always come off the 100 % hours.
        h50 = n;
        n = 0;
        if (h50 > 4) {
            h100 = h50 - 4;
            h50 = 4;
            X = kNoon;
        } else {
            h100 = 0;
        }
        deductBreaks(h50, s, strictly);
        X = T;
        S = kNoon;
        deductBreaks(h100, s, strictly);
    }

    // A negative 50 % or 100 % total, left by breaks longer than its hours, is set to zero and
    // taken off the normal hours instead.
    if (h50 < 0) {
        n += h50;
        h50 = 0;
    }
    if (h100 < 0) {
        n += h100;
        h100 = 0;
    }
    return {n, h50, h100};
}

void CalendarTableNewRecord(Dataset& ds)
{
    ds.setValue("usergroup", CurrentSession().MyLoginGroup);
    ds.setValue("user", CurrentSession().MyLoginID);
    ds.setValue("time_from", QDateTime::currentDateTime());
    ds.setValue("time_to", QDateTime::currentDateTime());
    ds.setValue("userid", CurrentSession().MyLoginID);
    for (const char* f : {"rwx_all", "allday", "outdoor", "status", "event_type", "timetype", "timetype2", "read_order"})
        ds.setValue(QLatin1String(f), 0);
}

bool CalendarTableBeforePost(Dataset& ds)
{
    // Hours are computed only when all three are zero, so hours typed in by hand are kept.
    if (ds.asFloat("hours") == 0 && ds.asFloat("hours_50") == 0 && ds.asFloat("hours_100") == 0) {
        const QDateTime from = ds.asDateTime("time_from");
        const QDateTime to = ds.asDateTime("time_to");
        WorkTimeSettings s;
        QString bad;
        // A break length out of range stops the save.
        if (!ReadWorkTimeSettings(s, &bad)) {
            CurrentDialogs()->ShowMessage(QStringLiteral("Innstillingen %1 er utenfor området 0 til 65535").arg(bad),
                                          QStringLiteral("Feil"));
            return false;
        }
        // A row without start or end has no time to split.
        if (from.isValid() && to.isValid()) {
            const HourSplit h = SplitWorkHours(from, to, s);
            ds.setValue("hours", h.normal);
            ds.setValue("hours_50", h.overtime50);
            ds.setValue("hours_100", h.overtime100);
        }
    }
    if (ds.asInt("event_type") == 0 && ds.asInt("projectid") > 0) ds.setValue("event_type", 1028);
    return true;
}

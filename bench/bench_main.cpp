// kv-bench: measures the program's data paths against the raw client on the
// ten-year data set (kvarnel-admin demo-data --size large).
//
// Every measurement runs in a child process of its own, so its wall time and
// peak memory (getrusage of the child) are its own; each is repeated and the
// best run is kept. Ratios are program / raw: 1.00 is as fast or as small as
// the raw client.
#include "core/localzone.h"
#include "calendar/calendarrules.h"
#include "data/datamodule.h"
#include "data/datasetmodel.h"
#include "data/ordertotals.h"
#include "print/printunit.h"
#include "print/productprint.h"
#include "data/productrules.h"
#include "print/utskrift.h"
#include "printui/printerjob.h"
#include "core/session.h"
#include "data/logindatasets.h"
#include "data/privateserver.h"
#include "exports/saft.h"

#include "core/sysreg.h"
#include "accounts/entrieslistform.h"
#include "print/accountprint.h"
#include "data/priceimport.h"
#include "core/cp1252.h"
#include "sales/salesdocumentlistform.h"
#include "sales/orderdataform.h"
#include "sales/saleswindows.h"
#include "ui/windowregistry.h"
#include "childrun.h"
#include "workstation.h"
#include "app/startup.h"
#include "app/mainform.h"
#include "core/dialogs.h"
#include "projects/projectcalcform.h"
#include "projects/projectrules.h"
#include "latency.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QProcess>

#include <mysql.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Connection settings for the benchmark database. main fills them from the private server before
// any benchmark runs. Every raw connection, every child measurement and every data module below
// reads them from here.
ConnectParams g_params;
// The program folder the benchmark started with: its private server holds
// the data (the benchmarks point APPDATA elsewhere for their settings).
QByteArray g_appData;
// The whole item-line list in the order the program shows it. The raw C API run, the mariadb
// client run and the Dataset runs of sections 1 to 3 all use this one query, so their times
// compare the same rows.
const char* kItemsSql = "SELECT * FROM items ORDER BY date,mark";

// CPU time this process has used so far, in ms: in its own code and in the
// kernel on its behalf (system calls, waking up after a wait).
struct CpuTime {
    // Both values are milliseconds, so two snapshots can be subtracted directly.
    double user = 0, system = 0;
    static CpuTime now()
    {
        rusage ru{};
        getrusage(RUSAGE_SELF, &ru);
        // Each timeval becomes seconds times 1000 plus microseconds divided by 1000. For example,
        // 1 s and 250000 µs give 1250 ms.
        return {ru.ru_utime.tv_sec * 1e3 + ru.ru_utime.tv_usec / 1e3, ru.ru_stime.tv_sec * 1e3 + ru.ru_stime.tv_usec / 1e3};
    }
    // "klient-CPU 726 ms = 300 + 426 system" since start.
    QString since(const CpuTime& start) const
    {
        // CPU time is cumulative since the process started, so only the difference between two
        // snapshots belongs to the timed work.
        const double u = user - start.user, s = system - start.system;
        // The total is printed first, then the user part, then the system part, each rounded to
        // whole milliseconds.
        return QStringLiteral("klient-CPU %1 ms = %2 + %3 system").arg(u + s, 0, 'f', 0).arg(u, 0, 'f', 0).arg(s, 0, 'f', 0);
    }
};

// The result of one measurement, kept over all repeats.
struct Figure {
    // The fastest wall time of the repeats, in seconds. It starts at 1e30 so that the first real
    // run always replaces it.
    double seconds = 0;
    // The largest ru_maxrss seen over the repeats. On Linux this is in kilobytes, and the
    // printouts divide it by 1024 to get MB.
    long peakKb = 0;
    // The text the fastest run returned. Callers often put their own timing or counts in it and
    // parse it back.
    QString note;
};

// Runs work in a child; the child writes its own timing (and a note) to a pipe.
Figure measure(const std::function<QString(QElapsedTimer&)>& work, int repeat = 3)
{
    // If no run reports a positive time, seconds stays at 1e30 and the note stays empty.
    Figure best;
    best.seconds = 1e30;
    for (int i = 0; i < repeat; ++i) {
        rusage ru{};
        // The child reports "<nanoseconds> <note>" as bytes. The timer only covers what the work
        // lambda leaves after its own last restart. That lets each benchmark keep its connection
        // and set-up out of the figure.
        const QByteArray buf = RunInChild(
            [&work] {
                QElapsedTimer t;
                t.start();
                const QString note = work(t);
                return QByteArray::number(t.nsecsElapsed()) + ' ' + note.toUtf8();
            },
            &ru);
        // Everything before the first space is the time in nanoseconds, and everything after it is
        // the note. The note can itself contain spaces.
        const qsizetype sp = buf.indexOf(' ');
        const double secs = buf.left(sp).toLongLong() / 1e9;
        // Only a faster positive time replaces the note, so the note always belongs to the run
        // whose time is kept.
        if (secs > 0 && secs < best.seconds) {
            best.seconds = secs;
            best.note = QString::fromUtf8(buf.mid(sp + 1));
        }
        // Peak memory is the worst repeat, not the one from the fastest run, so a single large run
        // shows up in the figure.
        best.peakKb = std::max(best.peakKb, ru.ru_maxrss);
    }
    return best;
}

// The mariadb command-line client fetching the same rows.
Figure measureClient(const QString& sql, int repeat = 3)
{
    Figure best;
    best.seconds = 1e30;
    for (int i = 0; i < repeat; ++i) {
        // Unflushed output would be copied into the child. The child's freopen would then close
        // that copy and write it out a second time.
        std::fflush(stdout);
        QElapsedTimer t;
        t.start();
        // The timer starts before fork, so the figure includes fork, exec and the client's own
        // start-up, not only the query.
        const pid_t pid = fork();
        // Child side: the Qt strings are converted before stdout is redirected. The child then
        // replaces itself with the client and never returns into the benchmark's code.
        if (pid == 0) {
            const QByteArray sock = g_params.socket.toLocal8Bit(), user = g_params.user.toLocal8Bit(),
                             db = g_params.database.toLocal8Bit(), q = sql.toUtf8();
            // The client's rows are discarded, so its output costs no terminal time. Exit code 3
            // marks a failed redirect.
            if (!freopen("/dev/null", "w", stdout)) _exit(3);
            // The password through the environment, not the command line.
            if (!g_params.password.isEmpty()) setenv("MYSQL_PWD", g_params.password.toLocal8Bit().constData(), 1);
            // --batch prints plain tab-separated rows. -S picks the server's Unix socket, and -e
            // runs the given statements and exits.
            execlp("mariadb", "mariadb", "--batch", "-S", sock.constData(), "-u", user.constData(), db.constData(), "-e",
                   q.constData(), (char*)nullptr);
            // This is reached only if exec fails, for example when mariadb is not on PATH. _exit
            // skips the atexit handlers and static destructors inherited from the parent.
            _exit(127);
        }
        int status = 0;
        rusage ru{};
        // wait4 both reaps the child and returns its own rusage, so ru_maxrss is the client's peak
        // and not the benchmark's.
        wait4(pid, &status, 0, &ru);
        // Unlike measure, the fastest time and the peak memory may come from different repeats.
        best.seconds = std::min(best.seconds, t.nsecsElapsed() / 1e9);
        best.peakKb = std::max(best.peakKb, ru.ru_maxrss);
    }
    return best;
}

// Opens a C API connection with the same user, database and socket as the program's connections.
// With host "localhost" the socket path is used and the port is ignored.
MYSQL* rawConnect()
{
    MYSQL* db = mysql_init(nullptr);
    // utf8mb4 is set before connecting so the session character set matches what the program's
    // connection reads.
    mysql_optionsv(db, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    mysql_real_connect(db, "localhost", g_params.user.toUtf8().constData(), g_params.password.toUtf8().constData(),
                       g_params.database.toUtf8().constData(), 0, g_params.socket.toUtf8().constData(), 0);
    return db;
}

// The plain C API: store the result and read every value once.
QString rawFetch(const char* sql, bool touch)
{
    // Each call opens its own connection, so in measure every repeat pays the connect inside its
    // child.
    MYSQL* db = rawConnect();
    mysql_query(db, sql);
    MYSQL_RES* r = mysql_store_result(db);
    unsigned long long bytes = 0, rows = 0;
    const unsigned n = mysql_num_fields(r);
    while (MYSQL_ROW row = mysql_fetch_row(r)) {
        ++rows;
        if (touch) {
            unsigned long* len = mysql_fetch_lengths(r);
            for (unsigned c = 0; c < n; ++c) bytes += len[c];
        }
        (void)row;
    }
    // The byte count is divided by 1e6 and printed with one decimal.
    return QStringLiteral("%1 rader, %2 MB data").arg(rows).arg(bytes / 1e6, 0, 'f', 1);
}

// The C API reading a result into its buffer over an open connection.
void rawFetch(MYSQL* db, const char* sql)
{
    mysql_query(db, sql);
    MYSQL_RES* r = mysql_store_result(db);
    // A statement with no result set (or one that failed) returns no result, and there is nothing
    // to free.
    if (!r) return;
    const unsigned n = mysql_num_fields(r);
    unsigned long long bytes = 0;
    while (mysql_fetch_row(r)) {
        unsigned long* len = mysql_fetch_lengths(r);
        for (unsigned c = 0; c < n; ++c) bytes += len[c];
    }
    mysql_free_result(r);
}

// Prints one comparison row. It shows the program, the C API and the mariadb client, then the time
// of the program over each of the other two, then the memory of the program over the C API.
void line(const char* what, const Figure& prog, const Figure& raw, const Figure& client)
{
    // The MB columns are integer divisions of kilobytes by 1024. The client ratio prints 0 when
    // the client time is zero, so no division by zero happens there.
    std::printf("%-34s %8.3f s %8ld MB | C API %8.3f s %6ld MB | mariadb %8.3f s %6ld MB | tid %.2fx / %.2fx  minne %.2fx\n",
                what, prog.seconds, prog.peakKb / 1024, raw.seconds, raw.peakKb / 1024, client.seconds,
                client.peakKb / 1024, prog.seconds / raw.seconds, client.seconds > 0 ? prog.seconds / client.seconds : 0.0,
                double(prog.peakKb) / double(raw.peakKb));
    // Flushed at once, so the row is already out before the next measurement forks a child.
    std::fflush(stdout);
}


// SAF-T Financial of one, five and ten years of postings, against the C
// API streaming the same rows: the time grows with the postings, the
// memory stays the same (the postings are streamed, never held).
void exportBenches()
{
    // The columns the export reads from the postings, in date order. Both baselines fetch exactly
    // these rows.
    const char* sql = "SELECT id, entrydate, `sum`, from_account, to_account, companyid, vatcode, vatsum, entrytext, "
                      "invoiceno FROM entries ORDER BY entrydate, id";
    // The raw baseline uses mysql_use_result, which streams rows from the server one at a time
    // instead of storing the whole result. That matches an export that never holds all postings.
    const Figure raw = measure([sql](QElapsedTimer&) {
        MYSQL* db = rawConnect();
        mysql_query(db, sql);
        MYSQL_RES* r = mysql_use_result(db);
        unsigned long long rows = 0;
        while (mysql_fetch_row(r)) ++rows;
        mysql_free_result(r);
        return QString::number(rows);
    });
    // The mariadb client also streams its output row by row, so it serves as a second baseline for
    // the same select.
    const Figure client = measureClient(QString::fromLatin1(sql));
    for (int years : {1, 5, 10}) {
        // Each export length runs once (repeat 1) in its own child.
        const Figure f = measure([years](QElapsedTimer& t) {
            QTemporaryDir dir;
            // A fresh temporary APPDATA gives each child an empty settings store. The company name
            // and organisation number written next are the only settings present when the export
            // runs.
            qputenv("APPDATA", QFile::encodeName(dir.path()));
            OpenSettingsStore();
            {
                MainIniSection s(QStringLiteral("STANDARD"));
                SetRegStr(QStringLiteral("Firma_Navn"), QStringLiteral("Benk AS"));
                SetRegStr(QStringLiteral("Firma_OrgNr"), QStringLiteral("914823056"));
            }
            Connection c;
            ConnectParams p = g_params;
            // readTimeout 0 is set on this connection before it opens, because the ten-year export
            // can read for a long time.
            p.readTimeout = 0;
            c.open(p);
            SaftOptions o;
            o.to = QDate(2026, 12, 31);
            // The period ends on the given date and starts the day after the same date years
            // earlier. For one year that is 2026-01-01 to 2026-12-31.
            o.from = o.to.addYears(-years).addDays(1);
            // Restarted after the settings and the connection are ready, so only
            // WriteSaftFinancial and the file size check are timed.
            t.restart();
            const SaftResult r = WriteSaftFinancial(c, dir.path() + "/saft.xml", o);
            const qint64 bytes = QFileInfo(dir.path() + "/saft.xml").size();
            // Posting count and file size, in whole MB, end up in the bracketed note printed under
            // the row.
            return QStringLiteral("%1 posteringer, %2 MB").arg(r.transactions).arg(bytes / 1e6, 0, 'f', 0);
        }, 1);
        line(qPrintable(QStringLiteral("SAF-T, %1 år").arg(years)), f, raw, client);
        std::printf("%-34s [%s]\n", "", qPrintable(f.note));
    }
}

// The product register on the ten-year company: the list's first screen
// under each filter, the product list printout as the list grows, and
// "Generer EAN-nummer" over every product.
// A supplier price list of 100,000 lines: added as new products, then
// imported again to update their cost; the rows are removed afterwards.
void importBenches()
{
    QTemporaryDir dir;
    QStringList lines;
    lines.reserve(100000);
    // Each line is fixed-width: "LEV1", "B" plus a six-digit number, 7 spaces, the text padded to
    // 40, 12 spaces, "stk", the price padded with zeros to 9 characters, then "BNCH ". For i =
    // 1234 the code is "B001234" and the price is "000234,50". That price is always directly
    // followed by "BNCH".
    for (int i = 0; i < 100000; ++i)
        lines << QStringLiteral("LEV1") + QStringLiteral("B%1").arg(i, 6, 10, QLatin1Char('0')) + QString(7, ' ') +
                     QStringLiteral("Benchvare %1").arg(i).leftJustified(40) + QString(12, ' ') + QStringLiteral("stk") +
                     QStringLiteral("%1,50").arg(i % 1000).rightJustified(9, QLatin1Char('0')) + QStringLiteral("BNCH ");
    const QString path = dir.path() + QStringLiteral("/prisliste.txt");
    // The file is written in CP1252 before the first import reads it.
    WriteCp1252Lines(path, lines);
    Connection c;
    c.open(g_params);
    // Rows of group BNCH left by an earlier run are removed first, so InsertAll really adds
    // 100,000 new products.
    c.exec(QStringLiteral("DELETE FROM product WHERE productgroup='BNCH'"));
    // Two passes over the same file path: InsertAll first, then UpdateCost after the file is
    // rewritten.
    for (auto [mode, name] : {std::pair{PriceImportMode::InsertAll, "Importer prisliste, 100000 nye"},
                              std::pair{PriceImportMode::UpdateCost, "Importer prisliste, 100000 priser"}}) {
        // These imports are timed in the benchmark's own process, not in a child, so no peak
        // memory is reported for them.
        QElapsedTimer t;
        t.start();
        ImportReport r;
        // The Ok flag adds " FEIL" to the printed row when the import reports failure. The report
        // summary is printed either way.
        const bool ok = ImportPriceList(c, path, PriceListLayout(), mode, 0, false, r);
        std::printf("%-40s %8.0f ms  [%s]%s\n", name, t.nsecsElapsed() / 1e6, qPrintable(r.summary()),
                    ok ? "" : " FEIL");
        // The loop ends after the update pass, so the file is rewritten only once, between the two
        // passes.
        if (mode == PriceImportMode::UpdateCost) break;
        // The second run changes every cost.
        for (QString& l : lines) l.replace(QStringLiteral(",50BNCH"), QStringLiteral(",75BNCH"));
        WriteCp1252Lines(path, lines);
    }
    // The benchmark products are removed again, so the product benchmarks see the demo data only.
    c.exec(QStringLiteral("DELETE FROM product WHERE productgroup='BNCH'"));
}

// The project calculation: the hours and costs registered on one project
// with 5,000 time registrations and 2,000 item lines, among ten times as
// many rows of other projects, in a database of its own.
void projectBenches()
{
    const QString dbName = QStringLiteral("kv_bench_projects");
    Connection c;
    // The first connection has no database selected, so the benchmark database can be dropped and
    // created over it.
    ConnectParams server = g_params;
    server.database.clear();
    // Any failure of connect, drop or create stops this benchmark, with the connection's last
    // error printed to stderr.
    if (!c.open(server) || !c.exec("DROP DATABASE IF EXISTS `" + dbName + "`") || !CreateDatabaseWithSchema(c, dbName)) {
        std::fprintf(stderr, "FEIL: kan ikke lage %s: %s\n", qPrintable(dbName), qPrintable(c.lastError()));
        return;
    }
    ConnectParams params = g_params;
    params.database = dbName;
    // The same connection is reopened on the new database before any rows are inserted.
    c.open(params);
    c.exec("INSERT INTO project (id, projectnumber, projectname, projectstatus) VALUES (1, 'B-1', 'Benkmerking', 10)");
    QStringList parts;
    // Project 1 gets 20 parts, ids 1 to 20, each named "Del <n>".
    for (int s = 1; s <= 20; ++s) parts << QStringLiteral("(%1, 1, '%2', 'Del %2')").arg(s).arg(s);
    c.exec("INSERT INTO subproject (id, project, systemnumber, systemname) VALUES " + parts.join(','));
    // Ours first, then the other projects' rows (project 2 to 11).
    auto fill = [&c](const QString& head, int count, const std::function<QString(int)>& row) {
        QStringList batch;
        for (int i = 0; i < count; ++i) {
            batch << row(i);
            if (batch.size() == 1000 || i + 1 == count) {
                c.exec(head + batch.join(','));
                batch.clear();
            }
        }
    };
    const QString calHead = QStringLiteral("INSERT INTO calendar (projectid, systemid, timetype, hours, hours_50, hours_100, "
                                           "status, time_from, time_to, subject) VALUES ");
    const QString itemHead = QStringLiteral("INSERT INTO items (projectid, subprojectid, orderid, itemcount, cost, price, "
                                            "productcode, producttext, date) VALUES ");
    fill(calHead, 55000, [](int i) {
        // The first 5000 rows belong to project 1. The rest cycle through projects 2 to 11, 5000
        // rows each.
        const int project = i < 5000 ? 1 : 2 + i % 10;
        // Every seventh row gets time type 0 (i % 7 == 0), which the raw query's condition leaves
        // out. hours_50 cycles 0, 1, 2 and ordinary hours are always 7.5.
        return QStringLiteral("(%1, %2, %3, 7.5, %4, 0, 20, '2026-01-05 07:00:00', '2026-01-05 15:00:00', 'Arbeid')")
            .arg(project).arg(1 + i % 20).arg(i % 7 == 0 ? 0 : 1).arg(i % 3);
    });
    fill(itemHead, 22000, [](int i) {
        // The first 2000 item lines belong to project 1 and the rest cycle over projects 2 to 11.
        // Odd rows have order 0, and even rows have an order from 1 to 50.
        const int project = i < 2000 ? 1 : 2 + i % 10;
        return QStringLiteral("(%1, %2, %3, %4, 12.5, 20, 'V%5', 'Vare', '2026-01-05')")
            .arg(project).arg(1 + i % 20).arg(i % 2 ? 0 : 1 + i % 50).arg(1 + i % 4).arg(i % 500);
    });
    // Refreshes the index statistics after the bulk insert, so the timed queries are planned on
    // the real row counts.
    c.exec("ANALYZE TABLE calendar, items");

    // The project's sums through the program. The note carries hours, cost and part count so the
    // printout can show what was summed.
    const Figure sums = measure([params](QElapsedTimer& t) {
        Connection conn;
        conn.open(params);
        t.restart();
        Projects::Registered r;
        Projects::ReadRegistered(conn, 1, 450, r);
        return QStringLiteral("%1 %2 %3").arg(r.total.hours, 0, 'f', 1).arg(r.total.cost, 0, 'f', 0).arg(r.parts.size());
    }, 5);
    // The same two sums by hand over the C API. One grouped query reads calendar hours per part,
    // and one reads item cost per part under the program's own not-billed condition.
    const Figure raw = measure([params](QElapsedTimer& t) {
        MYSQL* db = mysql_init(nullptr);
        mysql_real_connect(db, "localhost", params.user.toUtf8().constData(), params.password.toUtf8().constData(),
                           params.database.toUtf8().constData(), 0, params.socket.toUtf8().constData(), 0);
        t.restart();
        // The item query concatenates the program's condition string, so both sides filter the
        // item lines the same way.
        const QByteArray goods = ("SELECT subprojectid, COALESCE(SUM(itemcount*cost),0) FROM items WHERE projectid=1 AND "
                                  "offerid=0 AND poid=0 AND invoiceid=0 AND " +
                                  Projects::NotBilledHoursCondition() + " GROUP BY subprojectid")
                                     .toUtf8();
        for (const char* sql : {"SELECT systemid, COALESCE(SUM(hours+hours_50+hours_100),0) FROM calendar WHERE "
                                "projectid=1 AND timetype<>0 AND timetype<>16 GROUP BY systemid",
                                goods.constData()}) {
            mysql_query(db, sql);
            MYSQL_RES* r = mysql_store_result(db);
            // Every row is fetched and dropped, because only the transfer is being timed.
            while (mysql_fetch_row(r)) {
            }
            mysql_free_result(r);
        }
        mysql_close(db);
        return QString();
    }, 5);
    // Reading the sums and then writing them back with StoreRegistered, timed together.
    const Figure store = measure([params](QElapsedTimer& t) {
        Connection conn;
        conn.open(params);
        t.restart();
        Projects::Registered r;
        Projects::ReadRegistered(conn, 1, 450, r);
        Projects::StoreRegistered(conn, 1, r);
        return QString();
    }, 5);
    // The window as the user opens it: project row, its parts, the sums.
    const Figure window = measure([params](QElapsedTimer& t) {
        // The data module is registered globally with SetDataModule for the form to find. It is
        // unregistered before dm goes out of scope at the end of the lambda.
        TDatabaseModule dm;
        dm.MyConnection.open(params);
        SetDataModule(&dm);
        t.restart();
        dm.TableOpen(dm.ProjectTable);
        TProjectCalcForm form;
        form.show();
        // One event pass lets the shown form finish its set-up and first paint before the label is
        // read.
        QApplication::processEvents();
        const QString note = form.RegHoursLabel->text() + ' ' + QString::number(dm.SubProjectTable.recordCount());
        SetDataModule(nullptr);
        return note;
    }, 5);
    // The sums note is "hours cost parts". value() yields an empty string for any missing field
    // instead of failing.
    const QStringList n = sums.note.split(' ');
    std::printf("Prosjektkalkulasjon, 5000 timeregistreringer og 2000 varelinjer (av 55000 og 22000):\n");
    std::printf("  Summer registrert (to spørringer)    %7.1f ms | rå klient %7.1f ms | %.2fx  [%s timer, kost %s, %s deler]\n",
                sums.seconds * 1e3, raw.seconds * 1e3, sums.seconds / raw.seconds, qPrintable(n.value(0)),
                qPrintable(n.value(1)), qPrintable(n.value(2)));
    std::printf("  Hent registrert hittil (summer + lagring) %7.1f ms\n", store.seconds * 1e3);
    std::printf("  Kalkulasjonsvinduet vist             %7.1f ms  [%s]   (mål: under 200 ms)\n", window.seconds * 1e3,
                qPrintable(window.note));
    // The benchmark database is dropped at the end, so each run rebuilds it from nothing.
    c.exec("DROP DATABASE IF EXISTS `" + dbName + "`");
}

void productBenches()
{
    std::printf("\nProducts\n");
    // First screen of the product list: open with the list's filter and
    // order, a first batch, 40 rows formatted; against the raw client
    // reading the same first 200 rows.
    const char* filters[] = {"user_favorite=1", "", "minstock>0", "instock>0", "understock=1",
                             "ownproduction=1", "value>0 AND value<100", "vendor=1 AND user_favorite=1",
                             "understock=1 AND vendor=1",
                             "productcode>='100000' and productcode<='200000'",
                             "productcode like '%kabel%' OR producttext like '%kabel%' OR vendorid='kabel' OR "
                             "vendorid2='kabel' OR ean ='kabel' OR internaltext like '%kabel%' OR productgroup like "
                             "'%kabel%'"};
    for (const char* f : filters) {
        const QString filter = QString::fromUtf8(f);
        // The program's time is measured inside the child and returned in the note. The printout
        // uses that note, not Figure.seconds, so the connect and the child start-up are left out.
        const Figure prog = measure([filter](QElapsedTimer& t) {
            TDatabaseModule dm;
            dm.MyConnection.open(g_params);
            t.restart();
            dm.ProductTable.setFilter(filter);
            dm.TableOpen(dm.ProductTable);
            QString s;
            // Formats up to 40 loaded rows of 14 columns, fewer if the filter returns fewer rows.
            for (int r = 0; r < 40 && r < dm.ProductTable.loadedCount(); ++r)
                for (int c = 0; c < 14; ++c) s += dm.ProductTable.displayText(r, c);
            return QStringLiteral("%1").arg(t.nsecsElapsed() / 1e6, 0, 'f', 1);
        });
        // The raw select uses the same filter and orders by product code. It takes the first 200
        // rows, the size of a first batch.
        const QByteArray sql = ("SELECT * FROM product" + (filter.isEmpty() ? QString() : " WHERE " + filter) +
                                " ORDER BY productcode LIMIT 200").toUtf8();
        const Figure raw = measure([sql](QElapsedTimer& t) {
            MYSQL* db = rawConnect();
            t.restart();
            rawFetch(db, sql.constData());
            return QStringLiteral("%1").arg(t.nsecsElapsed() / 1e6, 0, 'f', 1);
        });
        // %-40.40s pads or cuts the filter text to 40 characters. The empty filter is shown as
        // "(Vis alle)".
        std::printf("  First screen %-40.40s %7.1f ms | C API %7.1f ms\n", f[0] ? f : "(Vis alle)", prog.note.toDouble(),
                    raw.note.toDouble());
    }

    // The stock value list to PDF, 1,000 to 10,000 products.
    for (int n : {1000, 2000, 5000, 10000}) {
        const Figure print = measure([n](QElapsedTimer& t) {
            QTemporaryDir dir;
            TDatabaseModule dm;
            dm.MyConnection.open(g_params);
            dm.ProductTable.setFilter(QString());
            // The row limit travels in the order clause, so the opened table holds at most n
            // products in product code order.
            dm.ProductTable.setOrder(QStringLiteral("productcode LIMIT %1").arg(n));
            dm.ProductTable.setFirstBatch(0);
            dm.TableOpen(dm.ProductTable);
            // Opening the table is left out of the time, which starts with building the printout.
            t.restart();
            ProductListOptions o;
            o.Mode = 4;
            // PrintPreView is set to the built printout before PrintToPdfFile writes the PDF.
            PrintPreView = ProductListPrint(dm.ProductTable, o);
            const QString file = dir.path() + QStringLiteral("/liste.pdf");
            PrintToPdfFile(file);
            // Only the printout and the PDF are timed. The pdfinfo call below, which counts the
            // pages, comes after the time is taken.
            const double ms = t.nsecsElapsed() / 1e6;
            QProcess info;
            info.start("pdfinfo", {file});
            info.waitForFinished();
            int pages = 0;
            // The page count comes from pdfinfo's "Pages:" line. It stays 0 if pdfinfo is missing
            // or prints no such line.
            for (const QByteArray& l : info.readAllStandardOutput().split('\n'))
                if (l.startsWith("Pages:")) pages = l.mid(6).trimmed().toInt();
            return QStringLiteral("%1 %2").arg(ms, 0, 'f', 0).arg(pages);
        }, 2);
        const double ms = print.note.section(' ', 0, 0).toDouble();
        const int pages = print.note.section(' ', 1, 1).toInt();
        // Pages per second is pages divided by seconds: 50 pages in 2500 ms gives 20.0. ms/vare is
        // the total time divided by the product count.
        std::printf("  Product list (stock value) %6d products to PDF %7.0f ms | %4d sider, %.1f sider/s, %.3f ms/vare, %ld MB\n",
                    n, ms, pages, pages / (ms / 1000.0), ms / n, print.peakKb / 1024);
    }

    // "Generer EAN-nummer" over every product, none with an EAN, on a copy.
    Connection c;
    c.open(g_params);
    c.exec("DROP TABLE IF EXISTS kv_bench_product");
    // The benchmark works on a copy with the product table's layout and rows, so the real products
    // never lose or change their EAN.
    c.exec("CREATE TABLE kv_bench_product LIKE product");
    c.exec("INSERT INTO kv_bench_product SELECT * FROM product");
    const QString count = c.scalar("SELECT COUNT(*) FROM kv_bench_product");
    const Figure ean = measure([](QElapsedTimer& t) {
        TDatabaseModule dm;
        dm.MyConnection.open(g_params);
        // Every repeat clears all EANs before its timer restarts, so each run generates an EAN for
        // every product.
        dm.MyConnection.exec("UPDATE kv_bench_product SET EAN=''");
        dm.ProductTable.setTableName("kv_bench_product");
        dm.ProductTable.setFilter(QString());
        dm.TableOpen(dm.ProductTable);
        t.restart();
        // n is the number of products that got an EAN. It is printed next to the total product
        // count.
        const int n = GenerateEAN(dm);
        return QStringLiteral("%1 %2").arg(t.nsecsElapsed() / 1e6, 0, 'f', 0).arg(n);
    }, 2);
    // The baseline clears the EANs in the same way and then times a single UPDATE over every row.
    const Figure eanRaw = measure([](QElapsedTimer& t) {
        MYSQL* db = rawConnect();
        mysql_query(db, "UPDATE kv_bench_product SET EAN=''");
        t.restart();
        // The server alone writing every row once: the floor for any EAN run.
        mysql_query(db, "UPDATE kv_bench_product SET EAN=CONCAT(productcode,'0'), price=addsum+cost+cost/100*addpercent");
        return QStringLiteral("%1").arg(t.nsecsElapsed() / 1e6, 0, 'f', 0);
    }, 2);
    const QString check = c.scalar("SELECT COUNT(*) FROM kv_bench_product WHERE EAN=''");
    // The ratio is the program's EAN time over the single UPDATE's time, both parsed from the
    // notes, which hold only milliseconds.
    std::printf("  Generer EAN-nummer, %s varer %7.0f ms (%s fikk EAN) | one UPDATE over all rows %7.0f ms | %.2fx, %ld MB\n",
                qPrintable(count), ean.note.section(' ', 0, 0).toDouble(), qPrintable(ean.note.section(' ', 1, 1)),
                eanRaw.note.toDouble(), ean.note.section(' ', 0, 0).toDouble() / eanRaw.note.toDouble(),
                ean.peakKb / 1024);
    (void)check;
    // The copy is dropped after both runs.
    c.exec("DROP TABLE IF EXISTS kv_bench_product");
}


// The calendar lists on the ten-year company: the first screen of the
// calendar list (open with the filter and order, 40 rows of its 4 columns
// formatted) and of the time registration list (the newest rows first,
// 40 rows of 14 columns) under each fixed filter, against the raw client
// reading the first 200 rows of the same select.
void calendarBenches()
{
    std::printf("\nCalendar\n");
    QStringList filters;
    // The fixed filters for login 1, followed by an empty filter for the unfiltered list.
    for (const CalendarRules::Filter& f : CalendarRules::Filters(1)) filters << f.condition;
    filters << QString();
    for (const QString& filter : filters) {
        // The same first screen is measured twice. With regList false it is the calendar list: 4
        // columns from the first row. With regList true it is the time registration list: 14
        // columns read from the last loaded row backwards.
        auto firstScreen = [filter](bool regList) {
            return measure([filter, regList](QElapsedTimer& t) {
                TDatabaseModule dm;
                dm.MyConnection.open(g_params);
                // The login id is set before the table opens, inside the child, so the open sees
                // login 1.
                CurrentSession().MyLoginID = 1;
                t.restart();
                dm.CalendarTable.setFilter(filter);
                // The third argument selects the time registration variant of the calendar table's
                // open.
                dm.TableOpen(dm.CalendarTable, false, regList);
                const int columns = regList ? 14 : 4;
                QString s;
                const int n = dm.CalendarTable.loadedCount();
                for (int r = 0; r < 40 && r < n; ++r)
                    for (int c = 0; c < columns && c < dm.CalendarTable.fieldCount(); ++c)
                        s += dm.CalendarTable.displayText(regList ? n - 1 - r : r, c);
                return QStringLiteral("%1").arg(t.nsecsElapsed() / 1e6, 0, 'f', 1);
            });
        };
        const Figure list = firstScreen(false);
        const Figure reg = firstScreen(true);
        // The raw select orders by time_from and takes the first 200 rows, whichever list it is
        // compared with.
        const QByteArray sql = ("SELECT * FROM calendar" + (filter.isEmpty() ? QString() : " WHERE " + filter) +
                                " ORDER BY time_from LIMIT 200").toUtf8();
        const Figure raw = measure([sql](QElapsedTimer& t) {
            MYSQL* db = rawConnect();
            t.restart();
            rawFetch(db, sql.constData());
            return QStringLiteral("%1").arg(t.nsecsElapsed() / 1e6, 0, 'f', 1);
        });
        // Both program times and the raw time come from the notes, so the connect is outside each
        // of them.
        std::printf("  First screen %-45.45s Kalender %7.1f ms | Timeregistrering %7.1f ms | C API %7.1f ms\n",
                    filter.isEmpty() ? "(Vis alle)" : qPrintable(filter), list.note.toDouble(), reg.note.toDouble(),
                    raw.note.toDouble());
    }
}

// The first showing of one window in a process of its own, as a user meets
// it right after logging in: every window made, the login's datasets open,
// then the window shown until its first paint is done. Prints the time.
int firstShowingChild(const QString& name)
{
    // A fresh temporary APPDATA keeps this window's settings out of the real store and out of
    // other runs.
    QTemporaryDir dir;
    qputenv("APPDATA", QFile::encodeName(dir.path()));
    OpenSettingsStore();
    // The printer setup dialog pointer is cleared, and console dialogs are installed before any
    // window is made.
    PrinterSetupDialog = nullptr;
    ConsoleDialogs dialogs;
    SetDialogs(&dialogs);
    TDatabaseModule dm;
    // The session is set to a logged-in login 1 before the connection opens and the windows are
    // made.
    CurrentSession().MyLoginID = 1;
    CurrentSession().MyLoginStatus = 1;
    // Exit code 1 tells the parent there was no valid time for this run.
    if (!dm.MyConnection.open(g_params)) return 1;
    SetDataModule(&dm);
    RegisterWindows(dm);
    Windows().createAll();
    // The login is done already: the main window shows without asking.
    if (auto* main = Windows().get<TMainform>()) main->runLoginOnShow = false;
    OpenLoginDatasets(dm);
    // An event pass before the timer starts handles what the set-up and the dataset opening
    // queued, so that work is not charged to the window.
    QApplication::processEvents();
    QElapsedTimer t;
    t.start();
    // An unknown name or a window that does not show ends the child with code 1, and the parent
    // then treats the run as missing.
    if (!Windows().show(name)) return 1;
    QApplication::processEvents();
    // The time is printed as the last line of stdout, which is the line the parent parses.
    std::printf("%.1f\n", t.nsecsElapsed() / 1e6);
    std::fflush(stdout);
    // Every top-level window is hidden before the windows are destroyed and the data module is
    // unregistered.
    for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    Windows().destroyAll();
    SetDataModule(nullptr);
    return 0;
}

// Every window's first showing, each the best of three fresh processes.
void firstShowingBenches(const QString& database, const QString& self)
{
    QStringList names;
    {
        // The window names are collected in this process, with no connection opened: every window
        // is registered and made once, and the names made are read back.
        QTemporaryDir dir;
        // This overwrites APPDATA in the benchmark's own process. That is why g_appData holds the
        // value the benchmark started with.
        qputenv("APPDATA", QFile::encodeName(dir.path()));
        TDatabaseModule dm;
        SetDataModule(&dm);
        RegisterWindows(dm);
        Windows().createAll();
        names = Windows().created();
        Windows().destroyAll();
        SetDataModule(nullptr);
    }
    std::printf("\nFørste visning av hvert vindu i en ny prosess (beste av 3; mål: under 100 ms)\n");
    for (const QString& name : names) {
        double best = -1;
        for (int run = 0; run < 3; ++run) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // Each child gets the APPDATA the benchmark started with, or none if it had none, not
            // the temporary folder set above.
            if (g_appData.isNull()) env.remove(QStringLiteral("APPDATA"));
            else env.insert(QStringLiteral("APPDATA"), QString::fromLocal8Bit(g_appData));
            child.setProcessEnvironment(env);
            // The child runs this same program with --first-showing and one window name, so main
            // sends it straight to firstShowingChild.
            child.start(self, {QStringLiteral("--database"), database, QStringLiteral("--first-showing"), name});
            // A child that takes over 30 seconds is killed and its run is skipped.
            if (!child.waitForFinished(30000)) {
                child.kill();
                child.waitForFinished();
                continue;
            }
            bool ok = false;
            const QByteArray out = child.readAllStandardOutput().trimmed();
            // Only the text after the last newline is parsed, so earlier output does not break the
            // parse. It counts only if the exit code is 0 and the text is a number.
            const double ms = out.mid(out.lastIndexOf('\n') + 1).toDouble(&ok);
            if (child.exitCode() == 0 && ok && (best < 0 || ms < best)) best = ms;
        }
        // A window with no valid run in three tries is listed as not showing without more set-up.
        // Times of 100 ms or more are marked OVER.
        if (best < 0)
            std::printf("  %-34s   (vises ikke uten mer oppsett)\n", qPrintable(name));
        else
            std::printf("  %-34s %8.1f ms%s\n", qPrintable(name), best, best >= 100 ? "  OVER" : "");
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The local time zone is read before QApplication is created and before anything else runs.
    ReadLocalTimeZoneOnce();
    // Without a platform set, Qt renders offscreen, so windows can be shown and timed without a
    // display. A platform set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Captured before any benchmark changes APPDATA in this process, so window child processes can
    // get the original value.
    g_appData = qgetenv("APPDATA");
    const qsizetype di = args.indexOf("--database");
    // The database comes from --database when a value follows it, and otherwise defaults to
    // kvarnel_large.
    const QString database = di >= 0 && di + 1 < args.size() ? args[di + 1] : QStringLiteral("kvarnel_large");
    PrivateServer server;
    // Without the private server there is nothing to measure, so the program exits with code 1 and
    // the server's error.
    if (!server.start()) {
        std::fprintf(stderr, "FEIL: %s\n", qPrintable(server.error()));
        return 1;
    }
    g_params = server.adminParams(database);
    // A 10-second connect timeout on every connection made from these parameters.
    g_params.connectTimeout = 10;
    // --first-showing NAME: one window's first showing (a child of --windows).
    if (const qsizetype fi = args.indexOf("--first-showing"); fi >= 0 && fi + 1 < args.size())
        return firstShowingChild(args[fi + 1]);
    // --first-showings: only every window's first showing.
    if (args.contains("--first-showings")) {
        firstShowingBenches(database, QCoreApplication::applicationFilePath());
        return 0;
    }
    // --latency MS: the everyday actions with the server MS ms away
    // (--trace: every statement to standard error).
    if (const qsizetype li = args.indexOf("--latency"); li >= 0)
        return RunLatencyBenches(g_params, server.socketPath(), args.value(li + 1, "10").toDouble(), args.contains("--trace"));
    // --projects: the project calculation on data of its own.
    if (args.contains("--projects")) {
        projectBenches();
        return 0;
    }
    {
        Connection c;
        // The check needs at least one item line. A failed connect counts the same as an empty
        // table, through the "0" default.
        if (!c.open(g_params) || c.scalar("SELECT COUNT(*) FROM items", "0").toLongLong() == 0) {
            std::fprintf(stderr, "FEIL: databasen %s mangler eller er tom. Kjør: kvarnel-admin demo-data --size large\n",
                         qPrintable(database));
            return 1;
        }
    }

    std::printf("Kvarnel benchmarks on %s (best of 3; peak memory of the whole process)\n\n", qPrintable(database));
    // A child that only connects and closes gives the memory floor every other figure includes.
    const Figure base = measure([](QElapsedTimer&) {
        MYSQL* db = rawConnect();
        mysql_close(db);
        return QString();
    });
    std::printf("Process with a connection only: %ld MB\n", base.peakKb / 1024);

    // --exports runs only the SAF-T export.
    if (args.contains("--exports")) {
        exportBenches();
        return 0;
    }
    // --products runs only the product benchmarks.
    if (args.contains("--imports")) {
        importBenches();
        return 0;
    }
    if (args.contains("--products")) {
        productBenches();
        return 0;
    }
    // --calendar runs only the calendar lists' first screens.
    if (args.contains("--calendar")) {
        calendarBenches();
        return 0;
    }
    // --windows runs only the sales windows (8); --rules only 5 to 7.
    const bool windowsOnly = args.contains("--windows");
    // --create: only the 1,000 orders through the rules and their C API twin.
    const bool createOnly = args.contains("--create");
    const bool rulesOnly = args.contains("--rules") || createOnly;
    // Sections 1 to 4 are skipped by --rules, --create and --windows.
    if (!rulesOnly && !windowsOnly) {
    // 1. The whole item-line list ("Vis alle").
    const Figure raw = measure([](QElapsedTimer&) { return rawFetch(kItemsSql, true); });
    // The mariadb client fetches the same rows, for the third column of the row.
    const Figure client = measureClient(kItemsSql);
    // The program's Dataset opens the full list. recordCount goes into the note.
    const Figure ds = measure([](QElapsedTimer&) {
        Connection c;
        c.open(g_params);
        Dataset d(&c, "items");
        d.setSql(kItemsSql);
        d.open();
        return QString::number(d.recordCount());
    });
    // The note of the fastest raw run gives the row count and data size behind the row.
    std::printf("Result: %s\n\n", qPrintable(raw.note));
    line("Open all item lines", ds, raw, client);

    // 2. Open and show the first screen of rows, as the program's lists do
    // (a first batch of 200 rows, the rest when needed).
    const Figure first = measure([](QElapsedTimer& t) {
        Connection c;
        c.open(g_params);
        Dataset d(&c, "items");
        d.setSql(kItemsSql);
        // Only a first batch of 200 rows is loaded at open, and the screen formats 40 rows of 20
        // columns from it. The timer is not restarted, so the connect is included.
        d.setFirstBatch(200);
        d.open();
        QString s;
        for (int r = 0; r < 40; ++r)
            for (int col = 0; col < 20; ++col) s += d.displayText(r, col);
        return QStringLiteral("%1 ms").arg(t.elapsed());
    });
    line("Open + first screen (40 rows)", first, raw, client);

    // 3. Scroll through every row, formatting the visible columns.
    const Figure scroll = measure([](QElapsedTimer&) {
        Connection c;
        c.open(g_params);
        Dataset d(&c, "items");
        d.setSql(kItemsSql);
        d.open();
        qint64 n = 0;
        // The six visible columns are looked up by name once, outside the row loop.
        const int cols[] = {d.fieldIndex("date"), d.fieldIndex("productcode"), d.fieldIndex("producttext"),
                            d.fieldIndex("itemcount"), d.fieldIndex("price"), d.fieldIndex("sum")};
        // Every row is formatted, and the summed text length is returned so the formatting cannot
        // be skipped.
        for (int r = 0; r < d.recordCount(); ++r)
            for (int col : cols) n += d.displayText(r, col).size();
        return QString::number(n);
    });
    line("Open + scroll all, 6 columns", scroll, raw, client);
    // A screen of rows (40 rows x 6 columns) through the grid's model, at
    // the top, the middle and the end of the million lines.
    {
        // This part runs in the benchmark's own process and is not measured in a child. It opens
        // the whole list once and then times the model only.
        Connection c;
        c.open(g_params);
        Dataset d(&c, "items");
        d.setSql(kItemsSql);
        d.open();
        DatasetModel model(&d);
        model.setColumns({"date", "productcode", "producttext", "itemcount", "price", "sum"});
        const int rows = d.recordCount();
        std::printf("%-34s", "One screen (40 x 6) via the grid");
        // Three positions: the top, the middle and the last 40 rows. With 1,000,000 rows these are
        // 0, 500000 and 999960.
        for (int at : {0, rows / 2, rows - 40}) {
            double best = 1e30;
            // The best of 20 repeats of 40 rows by 6 columns through the model's data calls.
            for (int rep = 0; rep < 20; ++rep) {
                QElapsedTimer t;
                t.start();
                qsizetype n = 0;
                for (int r = at; r < at + 40; ++r)
                    for (int col = 0; col < 6; ++col) n += model.data(model.index(r, col)).toString().size();
                best = std::min(best, t.nsecsElapsed() / 1e6);
                // A "?" is printed if a whole screen produced no text at all.
                if (n == 0) std::printf("?");
            }
            std::printf(" | rad %7d: %.3f ms", at, best);
        }
        std::printf("  (mål: under 1 ms)\n");
    }
    if (args.contains("--items")) return 0;  // --items: only the item-line lines above

    // 4. The login: every dataset opened in the login's order.
    const Figure login = measure([](QElapsedTimer&) {
        // Every login dataset is opened, and then each is asked for its record count, so all rows
        // are read.
        TDatabaseModule dm;
        dm.MyConnection.open(g_params);
        OpenLoginDatasets(dm);
        // Every row of every dataset, as the raw clients below read them.
        for (Dataset* d : dm.datasets()) d->recordCount();
        return QString();
    }, 2);
    const char* loginSql[] = {
        "SELECT * FROM `users` ORDER BY realname", "SELECT * FROM `groups` ORDER BY group_id",
        "SELECT * FROM `company` ORDER BY companyname",
        "SELECT contact.*, companyname FROM contact LEFT JOIN company ON contact.companyid=company.id ORDER BY realname",
        "SELECT * FROM `calendar` WHERE status<20 ORDER BY time_from",
        "SELECT * FROM `product` WHERE user_favorite=1 ORDER BY productcode",
        "SELECT * FROM `project` WHERE projectstatus<20 ORDER BY startdate,projectnumber",
        "SELECT * FROM `subproject` WHERE `project`=0 ORDER BY systemnumber",
        "SELECT * FROM `news` WHERE status=1 ORDER BY newsdate",
        nullptr,  // the document query, as the program builds it
        "SELECT * FROM `asset` ORDER BY assetnumber", "SELECT * FROM `banner` ORDER BY time_from",
        "SELECT * FROM jobs ORDER BY job", "SELECT * FROM items ORDER BY date,mark",
        "SELECT * FROM `orders` ORDER BY ordernumber", "SELECT * FROM `accounts` ORDER BY account",
        "SELECT * FROM `entries` ORDER BY id", "SELECT * FROM `po`", "SELECT * FROM `offer`",
        "SELECT * FROM `invoice` ORDER BY ordernumber"};
    // A default Session supplies the document query's fields, join, order and join field.
    // kv_Select builds the query from them into docSql.
    const Session start;
    QString docSql;
    kv_Select(start.Document_SELECTFIELD, "document", start.Document_JOINTABLE, docSql, start.Document_ORDER, "", "", start.Document_JOINFIELD);
    // docSql8 stays in scope for the rest of the section, because the array below points into its
    // data.
    const QByteArray docSql8 = docSql.toUtf8();
    // The one null entry is replaced with the built document query, so the raw and client runs
    // read the same datasets as the login.
    for (const char*& q : loginSql)
        if (!q) q = docSql8.constData();
    const Figure loginRaw = measure([&](QElapsedTimer&) {
        // Each query is fetched on a new connection of its own, reading every value.
        for (const char* q : loginSql) rawFetch(q, true);
        return QString();
    }, 2);
    QString all;
    // All queries joined with ";" and sent in a single mariadb -e call, so the client pays one
    // start-up for the whole login.
    for (const char* q : loginSql) all += QString::fromUtf8(q) + ";";
    const Figure loginClient = measureClient(all, 2);
    line("Login: every dataset, every row", login, loginRaw, loginClient);
    // The login as the program does it: the same datasets opened, with no extra record count asked
    // of any of them.
    const Figure loginLazy = measure([](QElapsedTimer&) {
        TDatabaseModule dm;
        dm.MyConnection.open(g_params);
        OpenLoginDatasets(dm);
        return QString();
    }, 2);
    line("Login as the program does it", loginLazy, loginRaw, loginClient);

    // 4b. Each dataset of the login on its own: the time until a list of it
    // can show its first screen.
    const Figure each = measure([](QElapsedTimer&) {
        TDatabaseModule dm;
        dm.MyConnection.open(g_params);
        QStringList parts;
        for (Dataset* d : dm.datasets()) {
            // These two datasets are left out of the per-dataset list.
            if (d == &dm.DocumentTable || d == &dm.CompanyMiniQuery) continue;
            QElapsedTimer t;
            t.start();
            // Queries are opened directly. Tables go through the data module's TableOpen, as their
            // lists do.
            if (d->isQuery()) d->open();
            else dm.TableOpen(*d);
            for (int r = 0; r < 40 && r < d->loadedCount(); ++r)
                for (int c = 0; c < d->fieldCount() && c < 12; ++c) d->displayText(r, c);
            const qint64 ms = t.elapsed();
            // Each entry gives the table name, the milliseconds taken and the row count at that
            // point.
            parts << QStringLiteral("%1 %2 ms (%3 rader)").arg(d->tableName()).arg(ms).arg(d->recordCount());
        }
        return parts.join("; ");
    }, 1);
    std::printf("First screen of each dataset: %s\n", qPrintable(each.note));
    }

    // The set-up connection is opened in section 5, or at the start of section 8 when sections 5
    // to 7 are skipped.
    Connection setup;
    if (!windowsOnly) {
    // 5. An order of 500 lines: recompute, and save one line.
    setup.open(g_params);
    // Lines of earlier benchmark orders are removed before the orders themselves, since lines are
    // found through their order's subject.
    setup.exec("DELETE i FROM items i JOIN orders o ON i.orderid=o.id WHERE o.subject='BENCH'");
    setup.exec("DELETE FROM orders WHERE subject='BENCH'");
    setup.exec("INSERT INTO orders (ordernumber, subject, companyid) VALUES ('B500','BENCH',1)");
    const qint64 orderId = setup.lastInsertId();
    // 500 lines are generated from the sequence table seq_1_to_500, with codes P000001 to P000500.
    // Count, price, cost and VAT code cycle with the sequence number.
    setup.exec(QStringLiteral("INSERT INTO items (orderid, productcode, itemcount, price, cost, VATcode, `date`) "
                              "SELECT %1, CONCAT('P',LPAD(seq,6,'0')), 1+MOD(seq,7), 10+MOD(seq,50), 5+MOD(seq,30), MOD(seq,3), NOW() "
                              "FROM seq_1_to_500").arg(orderId));
    // The session's login is set before the connection opens. The current order id and the item
    // WHERE clause are set before ItemsSQLSelect, so the item query selects this order's lines.
    auto openOrder = [orderId](TDatabaseModule& dm) {
        CurrentSession().MyLoginID = 1;
        dm.MyConnection.open(g_params);
        dm.OrderTable.setFilter("id=" + QString::number(orderId));
        dm.TableOpen(dm.OrderTable);
        CurrentSession().CurrentOrderID = int(orderId);
        CurrentSession().Items_WHERE = "orderid=" + QString::number(orderId);
        dm.ItemsSQLSelect();
    };
    const Figure recompute = measure([&](QElapsedTimer& t) {
        TDatabaseModule dm;
        openOrder(dm);
        // Every line off by one so the recompute has real work.
        dm.MyConnection.exec(QStringLiteral("UPDATE items SET `sum`=0 WHERE orderid=%1").arg(orderId));
        t.restart();
        OrderUpdate(dm);
        return QStringLiteral("%1 ms").arg(t.nsecsElapsed() / 1e6, 0, 'f', 1);
    }, 5);
    const Figure recomputeRaw = measure([&](QElapsedTimer& t) {
        MYSQL* db = rawConnect();
        // The raw baseline zeroes the sums in the same way. Then it recomputes line sums and cost,
        // writes the three order totals and reads the lines back.
        mysql_query(db, QStringLiteral("UPDATE items SET `sum`=0 WHERE orderid=%1").arg(orderId).toUtf8());
        t.restart();
        mysql_query(db, QStringLiteral("UPDATE items SET `sum`=itemcount*(price-price*discount/100), sumcost=itemcount*cost "
                                       "WHERE orderid=%1").arg(orderId).toUtf8());
        mysql_query(db, QStringLiteral("UPDATE orders o JOIN (SELECT SUM(`sum`) s, SUM(sumcost) c FROM items WHERE orderid=%1) t "
                                       "SET o.ordertotal=t.s, o.ordercost=t.c, o.profit=t.s-t.c WHERE o.id=%1").arg(orderId).toUtf8());
        mysql_query(db, QStringLiteral("SELECT * FROM items WHERE orderid=%1").arg(orderId).toUtf8());
        mysql_free_result(mysql_store_result(db));
        return QStringLiteral("%1 ms").arg(t.nsecsElapsed() / 1e6, 0, 'f', 1);
    }, 5);
    // Both times come from the notes' first token, which are milliseconds measured after set-up.
    std::printf("%-34s %8.1f ms | C API %8.1f ms | %.2fx\n", "Recompute a 500-line order",
                recompute.note.split(' ').first().toDouble(), recomputeRaw.note.split(' ').first().toDouble(),
                recompute.note.split(' ').first().toDouble() / recomputeRaw.note.split(' ').first().toDouble());
    const Figure saveLine = measure([&](QElapsedTimer& t) {
        TDatabaseModule dm;
        openOrder(dm);
        dm.ItemsQuery.moveTo(250);
        t.restart();
        dm.ItemsQuery.setValue("itemcount", dm.ItemsQuery.asFloat("itemcount") + 1);
        dm.ItemsQuery.post();
        OrderUpdate(dm);
        return QStringLiteral("%1 ms").arg(t.nsecsElapsed() / 1e6, 0, 'f', 1);
    }, 5);
    std::printf("%-34s %8.1f ms\n", "Save one line + recompute", saveLine.note.split(' ').first().toDouble());

    // 6. 1,000 orders of 5 lines each, through the rules.
    const auto createWork = [&](QElapsedTimer& t) {
        TDatabaseModule dm;
        CurrentSession().MyLoginID = 1;
        dm.MyConnection.open(g_params);
        dm.OrderTable.setFilter("subject='BENCH'");
        dm.TableOpen(dm.OrderTable);
        // This item selection is set before ItemsSQLSelect, so the item query is open before any
        // line is inserted.
        CurrentSession().Items_WHERE = "orderid=0 AND poid=-1";
        dm.ItemsSQLSelect();
        t.restart();
        // The CPU snapshot is taken after set-up, so the CPU figure covers the same span as the
        // timer.
        const CpuTime cpu0 = CpuTime::now();
        qint64 tOrder = 0, tLines = 0, tTotals = 0;
        QElapsedTimer part;
        // For each of the 1000 orders, the time is split three ways: posting the order, inserting
        // its five lines, and OrderUpdate.
        for (int o = 0; o < 1000; ++o) {
            part.start();
            dm.OrderTable.insert();
            dm.OrderTable.setValue("subject", "BENCH");
            dm.OrderTable.setValue("companyid", 1 + o);
            dm.OrderTable.post();
            tOrder += part.nsecsElapsed();
            part.start();
            // The new order's id is made current before its lines are posted.
            CurrentSession().CurrentOrderID = int(dm.OrderTable.currentId());
            for (int l = 0; l < 5; ++l) {
                dm.ItemsQuery.insert();
                // Product codes run from P000001 to P005000, five per order.
                dm.ItemsQuery.setValue("productcode", QStringLiteral("P%1").arg(1 + o * 5 + l, 6, 10, QChar('0')));
                dm.ItemsQuery.setValue("itemcount", 1 + l);
                dm.ItemsQuery.setValue("price", 100.0);
                dm.ItemsQuery.post();
            }
            tLines += part.nsecsElapsed();
            part.start();
            OrderUpdate(dm);
            tTotals += part.nsecsElapsed();
        }
        // The note starts with the total milliseconds. The parenthesised breakdown and the CPU
        // line follow.
        return QStringLiteral("%1 ms (ordre %2 ms, linjer %3 ms, summer %4 ms, %5)")
            .arg(t.nsecsElapsed() / 1e6, 0, 'f', 0)
            .arg(tOrder / 1e6, 0, 'f', 0)
            .arg(tLines / 1e6, 0, 'f', 0)
            .arg(tTotals / 1e6, 0, 'f', 0)
            .arg(CpuTime::now().since(cpu0));
    };
    // The same rows with the plain C API: every column the rules write, with
    // the values they write, and the four totals; no rule runs.
    const auto createRawWork = [&](QElapsedTimer& t) {
        MYSQL* db = rawConnect();
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        t.restart();
        const CpuTime cpu0 = CpuTime::now();
        for (int o = 0; o < 1000; ++o) {
            // Writes the order columns that the rules fill in, with the values they give, in one
            // INSERT per order.
            mysql_query(db, QStringLiteral("INSERT INTO `orders` (`rwx_all`,`user`,`usergroup`,`companyid`,`userid`,"
                                           "`department`,`subject`,`ordernumber`,`orderdate`,`status`,`vatcode`) "
                                           "VALUES (0,1,0,%1,1,'','BENCH','R%2','%3','Ikke startet',0)")
                                .arg(1 + o).arg(o).arg(today).toUtf8());
            // The auto-increment id of the order just inserted becomes the order id of its lines.
            const auto id = mysql_insert_id(db);
            for (int l = 0; l < 5; ++l)
                mysql_query(db, QStringLiteral("INSERT INTO `items` (`rwx_all`,`user`,`usergroup`,`projectid`,`subprojectid`,"
                                               "`customerid`,`assetid`,`orderid`,`VATcode`,`date`,`jobid`,`productcode`,`price`,"
                                               "`itemcount`,`itemdelivered`,`sum`,`sumcost`,`itemremain`,`poid`,`invoiceid`,`offerid`) "
                                               "VALUES (0,1,0,0,0,%1,0,%2,0,'%3 00:00:00',0,'P%4',100,%5,0,%6,0,%5,0,0,0)")
                                    .arg(1 + o).arg(id).arg(today).arg(1 + o * 5 + l, 6, 10, QChar('0')).arg(1 + l)
                                    .arg(100 * (1 + l)).toUtf8());
            mysql_query(db, QStringLiteral("UPDATE orders o JOIN (SELECT SUM(`sum`) s, SUM(sumcost) c FROM items WHERE orderid=%1) t "
                                           "SET o.ordertotal=t.s, o.ordercost=t.c, o.profit=t.s-t.c, o.orderVAT=t.s/100*25 "
                                           "WHERE o.id=%1").arg(id).toUtf8());
        }
        return QStringLiteral("%1 ms (%2)").arg(t.nsecsElapsed() / 1e6, 0, 'f', 0).arg(CpuTime::now().since(cpu0));
    };
    // The disk's flush time drifts within a run, so the two are measured in
    // turn, three times each; the pair with the middle ratio is shown.
    std::vector<std::pair<Figure, Figure>> pairs;
    // The program and the C API are measured one after the other, three times each, one run per
    // figure.
    for (int k = 0; k < 3; ++k) pairs.emplace_back(measure(createWork, 1), measure(createRawWork, 1));
    const auto ms = [](const Figure& f) { return f.note.split(' ').first().toDouble(); };
    // The pairs are sorted by program-over-raw ratio, so pairs[1] is the median. With ratios 1.10,
    // 1.25 and 1.40, the 1.25 pair is shown.
    std::sort(pairs.begin(), pairs.end(), [&](const auto& a, const auto& b) {
        return ms(a.first) / ms(a.second) < ms(b.first) / ms(b.second);
    });
    QStringList ratios;
    // All three ratios are listed in the printout next to the median pair.
    for (const auto& [r, c] : pairs) ratios << QString::number(ms(r) / ms(c), 'f', 2);
    const Figure create = pairs[1].first, createRaw = pairs[1].second;
    // The figure of earlier runs: fewer columns (no customer, date, owner or
    // line remainder; only the order total).
    const Figure createNarrow = measure([&](QElapsedTimer& t) {
        MYSQL* db = rawConnect();
        t.restart();
        for (int o = 0; o < 1000; ++o) {
            // The narrow baseline writes only order number, subject and company for the order, and
            // only the order total.
            mysql_query(db, QStringLiteral("INSERT INTO orders (ordernumber, subject, companyid) VALUES ('N%1','BENCH',%2)")
                                .arg(o).arg(1 + o).toUtf8());
            const auto id = mysql_insert_id(db);
            for (int l = 0; l < 5; ++l)
                mysql_query(db, QStringLiteral("INSERT INTO items (orderid, productcode, itemcount, price, `sum`) "
                                               "VALUES (%1,'P%2',%3,100,%4)").arg(id).arg(o * 5 + l).arg(1 + l).arg(100 * (1 + l)).toUtf8());
            mysql_query(db, QStringLiteral("UPDATE orders o JOIN (SELECT SUM(`sum`) s FROM items WHERE orderid=%1) t "
                                           "SET o.ordertotal=t.s WHERE o.id=%1").arg(id).toUtf8());
        }
        return QStringLiteral("%1 ms").arg(t.nsecsElapsed() / 1e6, 0, 'f', 0);
    }, 1);
    const double createMs = create.note.split(' ').first().toDouble();
    const double rawMs = createRaw.note.split(' ').first().toDouble();
    const double narrowMs = createNarrow.note.split(' ').first().toDouble();
    // section(' ', 2) drops the leading "<ms> ms" and keeps the breakdown and CPU text of each
    // note.
    std::printf("%-34s %8.0f ms | C API %8.0f ms | %.2fx  [%s | C API %s | alle %s]\n", "Create 1,000 orders x 5 lines",
                createMs, rawMs, createMs / rawMs, qPrintable(create.note.section(' ', 2)),
                qPrintable(createRaw.note.section(' ', 2)), qPrintable(ratios.join(' ')));
    std::printf("%-34s %8.0f ms | C API %8.0f ms | %.2fx  [C API with fewer columns]\n", "Create 1,000 orders x 5 lines",
                createMs, narrowMs, createMs / narrowMs);
    // --create ends here, after the create rows.
    if (createOnly) return 0;
    // 7. 100 invoices printed to PDF through the engine (pages per second).
    const Figure invoices = measure([&](QElapsedTimer& t) {
        QTemporaryDir dir;
        TDatabaseModule dm;
        dm.MyConnection.open(g_params);
        dm.InvoiceTable.setFilter("id<=100");
        dm.TableOpen(dm.InvoiceTable);
        int pages = 0;
        t.restart();
        // The loop runs while there is a current row. It stops after the row where eof is
        // reported, so the last invoice is printed once.
        for (dm.InvoiceTable.first(); dm.InvoiceTable.recNo() >= 0;) {
            CurrentSession().CurrentInvoiceID = int(dm.InvoiceTable.currentId());
            // Each invoice is made current and its lines are selected before the invoice printout
            // is built.
            CurrentSession().Items_WHERE = "invoiceid=" + QString::number(CurrentSession().CurrentInvoiceID);
            dm.ItemsSQLSelect();
            PrintPreView = InvoicePrint(dm);
            const QString file = dir.path() + QStringLiteral("/F%1.PDF").arg(CurrentSession().CurrentInvoiceID);
            PrintToPdfFile(file);
            QProcess info;
            info.start("pdfinfo", {file});
            info.waitForFinished();
            // The page count of each PDF comes from pdfinfo's "Pages:" line. The pdfinfo calls are
            // inside the timed span.
            for (const QByteArray& l : info.readAllStandardOutput().split('\n'))
                if (l.startsWith("Pages:")) pages += l.mid(6).trimmed().toInt();
            if (dm.InvoiceTable.eof()) break;
            dm.InvoiceTable.next();
        }
        return QStringLiteral("%1 %2").arg(t.nsecsElapsed() / 1e6, 0, 'f', 0).arg(pages);
    }, 1);
    const double invMs = invoices.note.section(' ', 0, 0).toDouble();
    const int invPages = invoices.note.section(' ', 1, 1).toInt();
    std::printf("%-34s %8.0f ms | %d sider, %.1f sider/s (pdfinfo inkludert)\n", "Print 100 invoices to PDF", invMs,
                invPages, invPages / (invMs / 1000.0));

    // --rules stops before the product benchmarks.
    if (!rulesOnly) productBenches();
    }

    // 8. The sales windows as the user meets them: the order window on an
    // order of 500 lines, a line left after an edit, and each document
    // list's first screen over its whole table and with a status filter.
    // The windows exist already (the program makes them at start-up); what
    // is timed is showing them until their rows and totals are on screen.
    if (!setup.isOpen()) setup.open(g_params);
    // Removes any earlier BENCHW order and its lines, then makes a fresh one with 500 lines that
    // carry a product text.
    setup.exec("DELETE i FROM items i JOIN orders o ON i.orderid=o.id WHERE o.subject='BENCHW'");
    setup.exec("DELETE FROM orders WHERE subject='BENCHW'");
    setup.exec("INSERT INTO orders (ordernumber, subject, companyid) VALUES ('W500','BENCHW',1)");
    const qint64 windowOrder = setup.lastInsertId();
    setup.exec(QStringLiteral("INSERT INTO items (orderid, productcode, producttext, itemcount, price, cost, VATcode, `date`) "
                              "SELECT %1, CONCAT('P',LPAD(seq,6,'0')), CONCAT('Vare ',seq), 1+MOD(seq,7), 10+MOD(seq,50), "
                              "5+MOD(seq,30), MOD(seq,3), NOW() FROM seq_1_to_500").arg(windowOrder));
    // A program's worth of windows over a connected data module.
    struct Program : Workstation {
        Program() : Workstation(g_params) {}
    };
    auto ms = [](const Figure& f) { return f.note.split(' ').first().toDouble(); };
    const Figure openWindow = measure([&](QElapsedTimer& t) {
        Program p;
        p.dm.OrderTable.setFilter("id=" + QString::number(windowOrder));
        p.dm.TableOpen(p.dm.OrderTable);
        auto* w = Windows().get<TOrderDataForm>();
        // The first showing pays Qt's one-time set-up of the window's
        // widgets; the second is what every later opening costs.
        QElapsedTimer part;
        part.start();
        w->show();
        QApplication::processEvents();
        const double first = part.nsecsElapsed() / 1e6;
        w->close();
        t.restart();
        w->show();
        QApplication::processEvents();
        const double again = t.nsecsElapsed() / 1e6;
        // The note starts with "<ms> ms", then the line count, the order total shown, and the
        // first showing time.
        return QStringLiteral("%1 ms %2 linjer, sum %3, første visning %4 ms").arg(again, 0, 'f', 1)
            .arg(p.dm.ItemsQuery.recordCount()).arg(w->TotalEdit->text()).arg(first, 0, 'f', 1);
    }, 5);
    std::printf("%-34s %8.1f ms  [%s] (mål: under 100 ms)\n", "Order window, 500 lines, shown", ms(openWindow),
                qPrintable(openWindow.note.section(' ', 2)));
    const Figure leaveLine = measure([&](QElapsedTimer& t) {
        Program p;
        p.dm.OrderTable.setFilter("id=" + QString::number(windowOrder));
        p.dm.TableOpen(p.dm.OrderTable);
        auto* w = Windows().get<TOrderDataForm>();
        w->show();
        QApplication::processEvents();
        TItemGrid* g = w->ItemGrid;
        GridModel* m = g->gridModel();
        // Finds the grid column bound to itemcount. It falls back to column 0 if no column is
        // bound to it.
        const int countCol = [&] {
            for (int c = 0; c < m->columnCount(); ++c)
                if (p.dm.ItemsQuery.fieldName(m->fieldOfColumn(c)) == QLatin1String("itemcount")) return c;
            return 0;
        }();
        // Row 150 is made current before its count is edited, so the edit happens on the current
        // line.
        g->setCurrentIndex(m->index(150, countCol));
        m->setData(m->index(150, countCol), QString::number(p.dm.ItemsQuery.asFloat("itemcount") + 1));
        const QString before = w->TotalEdit->text();
        t.restart();
        // Only the move to the next line and the events it triggers are timed.
        g->setCurrentIndex(m->index(151, countCol));  // leaving the line saves it and shows the totals
        QApplication::processEvents();
        // The order total before and after the save is shown in the note.
        return QStringLiteral("%1 ms %2 -> %3").arg(t.nsecsElapsed() / 1e6, 0, 'f', 1).arg(before, w->TotalEdit->text());
    }, 5);
    std::printf("%-34s %8.1f ms  [%s] (mål: under 50 ms)\n", "Leave an edited line, 500 lines", ms(leaveLine),
                qPrintable(leaveLine.note.section(' ', 2)));
    struct ListCase {
        const char* name;
        const char* cls;
        const char* filter;
    };
    const ListCase lists[] = {{"Ordre", "TOrderListForm", ""},
                              {"Ordre, status Levert", "TOrderListForm", "status='Levert'"},
                              {"Tilbud", "TOfferListForm", ""},
                              {"Tilbud, status Bestilt", "TOfferListForm", "status='Bestilt'"},
                              {"Fakturaer", "TInvoiceListForm", ""},
                              {"Fakturaer, status Godkjent", "TInvoiceListForm", "status='Godkjent'"},
                              {"Innkjøp", "TPOListForm", ""},
                              {"Innkjøp, Ikke levert", "TPOListForm", "status='Bestilt' OR status='Ordrebekreftet'"}};
    for (const ListCase& c : lists) {
        const Figure f = measure([&](QElapsedTimer& t) {
            Program p;
            // The window is looked up by class name and used as a sales document list.
            auto* l = static_cast<TSalesDocumentListForm*>(Windows().find(QString::fromLatin1(c.cls)));
            // The status filter is set before the timer restarts, so it applies when showing the
            // list opens its rows.
            l->dataset()->setFilter(QString::fromUtf8(c.filter));
            t.restart();
            l->show();
            QApplication::processEvents();
            const double elapsed = t.nsecsElapsed() / 1e6;
            // The note ends with the row count and the current row's order number.
            return QStringLiteral("%1 ms %2 rader, nyeste %3").arg(elapsed, 0, 'f', 1)
                .arg(l->dataset()->recordCount()).arg(l->dataset()->asString("ordernumber"));
        }, 3);
        std::printf("%-34s %8.1f ms  [%s] (mål: under 100 ms)\n", qPrintable(QStringLiteral("Liste: ") + QString::fromUtf8(c.name)),
                    ms(f), qPrintable(f.note.section(' ', 2)));
    }
    // The bookkeeping: the posting journal's first screen (it opens on its
    // newest postings) and the income statement to PDF.
    {
        const Figure f = measure([&](QElapsedTimer& t) {
            Program p;
            TEntriesListForm l;
            t.restart();
            l.show();
            QApplication::processEvents();
            const double elapsed = t.nsecsElapsed() / 1e6;
            // The row count of the entries table is read after the list is shown.
            return QStringLiteral("%1 ms %2 rader").arg(elapsed, 0, 'f', 1).arg(p.dm.EntriesTable.recordCount());
        }, 3);
        std::printf("%-34s %8.1f ms  [%s] (mål: under 100 ms)\n", "Liste: Posteringer", ms(f),
                    qPrintable(f.note.section(' ', 2)));
        const Figure r = measure([&](QElapsedTimer& t) {
            Program p;
            t.restart();
            IncomeStatement st;
            // Reading the income statement, building the printout and writing the PDF into the
            // workstation's folder are timed together.
            ReadIncomeStatement(p.dm.MyConnection, st);
            PrintPreView = PrintAccountResult(st);
            PrinterTitle = QStringLiteral("Resultatregnskap");
            PrintToPdfFile(p.dir.path() + QStringLiteral("/res.pdf"));
            // PrintPreView is reset to nopaint after the PDF is written.
            PrintPreView = nopaint;
            return QStringLiteral("%1 ms").arg(t.nsecsElapsed() / 1e6, 0, 'f', 1);
        }, 3);
        std::printf("%-34s %8.1f ms  (mål: under 1000 ms)\n", "Resultatregnskap til PDF", ms(r));
    }
    // Every window's first showing ends section 8.
    firstShowingBenches(database, QCoreApplication::applicationFilePath());
    // The window order and its lines are removed.
    setup.exec("DELETE i FROM items i JOIN orders o ON i.orderid=o.id WHERE o.subject='BENCHW'");
    setup.exec("DELETE FROM orders WHERE subject='BENCHW'");

    // Stock moves of the BENCH order lines are deleted first, then the lines, then the orders.
    // Each delete finds its rows through the orders' subject, so the later steps still have the
    // order rows to join on.
    setup.exec("DELETE m FROM kv_stockmove m JOIN items i ON m.itemid=i.id JOIN orders o ON i.orderid=o.id WHERE o.subject='BENCH'");
    setup.exec("DELETE i FROM items i JOIN orders o ON i.orderid=o.id WHERE o.subject='BENCH'");
    setup.exec("DELETE FROM orders WHERE subject='BENCH'");
    return 0;
}

// kv-bench --latency MS: the everyday actions with the database server MS
// milliseconds away (a server in the office or at a hosting company). The
// program connects over TCP to a proxy on loopback that holds every packet
// MS/2 ms each way and counts the round trips; each action runs with the
// program's own data module, rules and windows (offscreen) in a child of
// its own, best of three.
#include "latency.h"

#include "childrun.h"
#include "latencyproxy.h"
#include "workstation.h"

#include "accounts/entrieslistform.h"
#include "calendar/calendarrules.h"
#include "core/session.h"
#include "core/sysreg.h"
#include "data/datamodule.h"
#include "data/logindatasets.h"
#include "data/ordertotals.h"
#include "data/productrules.h"
#include "data/sqlcondition.h"
#include "print/accountprint.h"
#include "print/printunit.h"
#include "printui/printerjob.h"
#include "sales/orderdataform.h"
#include "sales/salesdocumentlistform.h"
#include "sales/saleswindows.h"
#include "ui/windowregistry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kSubject = QStringLiteral("BENCHLAT");
// With --trace each action runs once, so its statements are listed once.
int g_repeat = 3;

// What one run of an action found: its time, the round trips and
// statements the proxy saw while it was timed, and a note.
struct Run {
    double ms = 0;
    long roundTrips = 0;
    long statements = 0;
    QString note;
};

// Starts and ends the timed part of an action: the clock and the proxy's
// counters together.
class Stopwatch {
public:
    explicit Stopwatch(LatencyProxy& proxy) : proxy_(proxy) {}
    void start()
    {
        proxy_.setCounting(true);
        t_.start();
    }
    void stop()
    {
        ms_ = t_.nsecsElapsed() / 1e6;
        proxy_.setCounting(false);
    }
    Run result(const QString& note) const { return {ms_, proxy_.roundTrips(), proxy_.statements(), note}; }

private:
    LatencyProxy& proxy_;
    QElapsedTimer t_;
    double ms_ = 0;
};

using Action = std::function<QString(Stopwatch&)>;

// Runs the action in a child process (its memory and one-time set-up its
// own) and reads back what it measured; the fastest of repeat runs.
Run measure(LatencyProxy& proxy, const Action& action)
{
    const int repeat = g_repeat;
    Run best;
    best.ms = -1;
    for (int i = 0; i < repeat; ++i) {
        const QByteArray buf = RunInChild([&proxy, &action] {
            Stopwatch w(proxy);
            const QString note = action(w);
            const Run r = w.result(note);
            return QByteArray::number(r.ms, 'f', 3) + ' ' + QByteArray::number(qint64(r.roundTrips)) + ' ' +
                   QByteArray::number(qint64(r.statements)) + ' ' + r.note.toUtf8();
        });
        const QList<QByteArray> parts = buf.split(' ');
        if (parts.size() < 3) continue;
        Run r{parts[0].toDouble(), long(parts[1].toLongLong()), long(parts[2].toLongLong()),
              QString::fromUtf8(buf.mid(parts[0].size() + parts[1].size() + parts[2].size() + 3))};
        if (best.ms < 0 || r.ms < best.ms) best = r;
    }
    return best;
}

using Program = Workstation;

// A new document of table's kind with five lines through the rules: the
// new-row defaults and number, the line sums and the totals.
void createDocument(TDatabaseModule& dm, Dataset& doc, int& current, bool (*update)(TDatabaseModule&), const QStringList& codes)
{
    doc.insert();
    doc.setValue("subject", kSubject);
    doc.setValue("companyid", 1);
    doc.post();
    current = int(doc.currentId());
    for (int l = 0; l < 5; ++l) {
        dm.ItemsQuery.insert();
        dm.ItemsQuery.setValue("productcode", codes.value(l));
        dm.ItemsQuery.setValue("itemcount", 1 + l);
        dm.ItemsQuery.setValue("price", 100.0);
        dm.ItemsQuery.post();
    }
    update(dm);
}

// The document's own (empty) line query, as a new document starts.
void openEmptyDocument(TDatabaseModule& dm, Dataset& doc)
{
    doc.setFilter("subject=" + SqlQuote(kSubject));
    dm.TableOpen(doc);
    CurrentSession().Items_WHERE = "orderid=0 AND poid=-1";
    dm.ItemsSQLSelect();
}

void print(const QString& name, const Run& r)
{
    std::printf("%s %7.0f ms  (%ld rundturer, %ld spørringer)%s%s\n", qPrintable(name.leftJustified(30)), r.ms, r.roundTrips, r.statements,
                r.note.isEmpty() ? "" : "  ", qPrintable(r.note));
    std::fflush(stdout);
}

} // namespace

int RunLatencyBenches(const ConnectParams& server, const QString& socketPath, double roundTripMs, bool trace)
{
    LatencyProxy proxy(socketPath.toStdString(), roundTripMs);
    proxy.setTrace(trace);
    if (trace) g_repeat = 1;
    if (!proxy.start()) {
        std::fprintf(stderr, "FEIL: %s\n", proxy.error().c_str());
        return 1;
    }
    ConnectParams p = server;
    p.host = QStringLiteral("127.0.0.1");
    p.port = proxy.port();
    p.socket.clear();

    // The fixtures, straight on the server: an order of 500 lines, and five
    // real products for new documents (their stock is put back at the end).
    Connection setup;
    if (!setup.open(server)) {
        std::fprintf(stderr, "FEIL: %s\n", qPrintable(setup.lastError()));
        return 1;
    }
    const auto cleanUp = [&setup] {
        const QString own = "subject=" + SqlQuote(kSubject);
        setup.exec("DELETE e FROM entries e JOIN invoice i ON e.invoiceno=i.ordernumber WHERE i." + own);
        for (const char* key : {"orderid", "invoiceid"}) {
            const QString table = QLatin1String(key) == QLatin1String("orderid") ? "orders" : "invoice";
            setup.exec(QStringLiteral("DELETE m FROM kv_stockmove m JOIN items i ON m.itemid=i.id JOIN %1 d ON i.%2=d.id WHERE d.")
                           .arg(table, QLatin1String(key)) + own);
            setup.exec(QStringLiteral("DELETE i FROM items i JOIN %1 d ON i.%2=d.id WHERE d.").arg(table, QLatin1String(key)) + own);
            setup.exec("DELETE FROM " + table + " WHERE " + own);
        }
    };
    cleanUp();
    setup.exec("INSERT INTO orders (ordernumber, subject, companyid) VALUES ('L500'," + SqlQuote(kSubject) + ",1)");
    const qint64 bigOrder = setup.lastInsertId();
    setup.exec(QStringLiteral("INSERT INTO items (orderid, productcode, producttext, itemcount, price, cost, VATcode, `date`) "
                              "SELECT %1, CONCAT('P',LPAD(seq,6,'0')), CONCAT('Vare ',seq), 1+MOD(seq,7), 10+MOD(seq,50), "
                              "5+MOD(seq,30), MOD(seq,3), NOW() FROM seq_1_to_500").arg(bigOrder));
    QStringList codes;
    std::vector<std::pair<QString, QString>> stock;
    if (auto r = setup.query("SELECT productcode, instock FROM product ORDER BY id LIMIT 5"))
        while (r->next()) {
            codes << r->value(0);
            stock.emplace_back(r->value(0), r->value(1));
        }

    std::printf("Kvarnel med databasen %.0f ms unna (proxy på 127.0.0.1:%u; %.1f ms hver vei; best av 3)\n\n", roundTripMs,
                proxy.port(), roundTripMs / 2);
    const auto heading = [trace](const char* name) {
        if (trace) std::fprintf(stderr, "-- %s\n", name);
    };

    heading("Innlogging");
    print("Innlogging", measure(proxy, [&](Stopwatch& w) {
        QTemporaryDir dir;
        qputenv("APPDATA", QFile::encodeName(dir.path()));
        OpenSettingsStore();
        TDatabaseModule dm;
        w.start();
        dm.MyConnection.open(p);
        // The login window's steps: the user's own row, then the members of
        // the user's group, then every dataset of the login.
        dm.UserTable.setFilter("username=" + dm.MyConnection.quote("demo"));
        LoginHooks hooks;
        hooks.afterUsers = [&dm] {
            CurrentSession().MyLoginID = int(dm.UserTable.asInt("id"));
            CurrentSession().MyLoginGroup = int(dm.UserTable.asInt("defaultgroup"));
            dm.UserTable.setFilter(SqlEquals(QStringLiteral("defaultgroup"), CurrentSession().MyLoginGroup));
            dm.UserTable.close();
            dm.UserTable.open();
        };
        OpenLoginDatasets(dm, hooks);
        w.stop();
        return QString();
    }));

    struct ListCase {
        const char* name;
        const char* cls;
    };
    for (const ListCase& c : {ListCase{"Liste: Ordre", "TOrderListForm"}, ListCase{"Liste: Tilbud", "TOfferListForm"},
                              ListCase{"Liste: Fakturaer", "TInvoiceListForm"}, ListCase{"Liste: Innkjøp", "TPOListForm"}}) {
        heading(c.name);
        print(QString::fromUtf8(c.name), measure(proxy, [&](Stopwatch& w) {
            Program prog(p);
            auto* l = static_cast<TSalesDocumentListForm*>(Windows().find(QString::fromLatin1(c.cls)));
            w.start();
            l->show();
            QApplication::processEvents();
            w.stop();
            return QStringLiteral("[%1 rader]").arg(l->dataset()->recordCount());
        }));
    }

    heading("Ordrevindu");
    print("Ordrevindu, 500 linjer", measure(proxy, [&](Stopwatch& w) {
        Program prog(p);
        // The list's row chosen, then the window shown; the window was
        // shown once before, so Qt's one-time set-up of its widgets is paid.
        auto* win = Windows().get<TOrderDataForm>();
        prog.dm.OrderTable.setFilter("id=" + QString::number(bigOrder));
        prog.dm.TableOpen(prog.dm.OrderTable);
        win->show();
        QApplication::processEvents();
        win->close();
        w.start();
        win->show();
        QApplication::processEvents();
        w.stop();
        return QStringLiteral("[%1 linjer, sum %2]").arg(prog.dm.ItemsQuery.recordCount()).arg(win->TotalEdit->text());
    }));

    heading("Forlat endret linje");
    print("Forlat endret linje", measure(proxy, [&](Stopwatch& w) {
        Program prog(p);
        prog.dm.OrderTable.setFilter("id=" + QString::number(bigOrder));
        prog.dm.TableOpen(prog.dm.OrderTable);
        auto* win = Windows().get<TOrderDataForm>();
        win->show();
        QApplication::processEvents();
        TItemGrid* g = win->ItemGrid;
        GridModel* m = g->gridModel();
        int countCol = 0;
        for (int c = 0; c < m->columnCount(); ++c)
            if (prog.dm.ItemsQuery.fieldName(m->fieldOfColumn(c)) == QLatin1String("itemcount")) countCol = c;
        g->setCurrentIndex(m->index(150, countCol));
        m->setData(m->index(150, countCol), QString::number(prog.dm.ItemsQuery.asFloat("itemcount") + 1));
        w.start();
        g->setCurrentIndex(m->index(151, countCol));  // leaving the line saves it and shows the totals
        QApplication::processEvents();
        w.stop();
        return QStringLiteral("[sum %1]").arg(win->TotalEdit->text());
    }));

    heading("Ny ordre");
    print("Ny ordre, 5 linjer", measure(proxy, [&](Stopwatch& w) {
        Program prog(p, false);
        openEmptyDocument(prog.dm, prog.dm.OrderTable);
        w.start();
        createDocument(prog.dm, prog.dm.OrderTable, CurrentSession().CurrentOrderID, &OrderUpdate, codes);
        w.stop();
        return QStringLiteral("[ordre %1, sum %2]").arg(prog.dm.OrderTable.asString("ordernumber"),
                                                         prog.dm.OrderTable.asString("ordertotal"));
    }));

    heading("Lever ordren");
    print("Lever ordren", measure(proxy, [&](Stopwatch& w) {
        Program prog(p, false);
        openEmptyDocument(prog.dm, prog.dm.OrderTable);
        createDocument(prog.dm, prog.dm.OrderTable, CurrentSession().CurrentOrderID, &OrderUpdate, codes);
        w.start();
        const bool ok = OrderDeliver(prog.dm, true);
        w.stop();
        return QStringLiteral("[%1]").arg(ok ? prog.dm.OrderTable.asString("status") : QStringLiteral("FEIL"));
    }));

    heading("Godkjenn faktura");
    print("Godkjenn faktura", measure(proxy, [&](Stopwatch& w) {
        Program prog(p, false);
        openEmptyDocument(prog.dm, prog.dm.InvoiceTable);
        createDocument(prog.dm, prog.dm.InvoiceTable, CurrentSession().CurrentInvoiceID, &InvoiceUpdate, codes);
        w.start();
        const bool ok = PostInvoice(prog.dm);
        w.stop();
        return QStringLiteral("[%1]").arg(ok ? prog.dm.InvoiceTable.asString("status") : QStringLiteral("FEIL"));
    }));

    heading("Produktliste");
    print("Produktliste, søk «kabel»", measure(proxy, [&](Stopwatch& w) {
        Program prog(p, false);
        Dataset& d = prog.dm.ProductTable;
        w.start();
        d.setFilter(ProductSearchCondition(QStringLiteral("kabel")));
        prog.dm.TableOpen(d);
        QString s;
        for (int r = 0; r < 40 && r < d.loadedCount(); ++r)
            for (int c = 0; c < 14; ++c) s += d.displayText(r, c);
        w.stop();
        return QStringLiteral("[%1 rader lest]").arg(d.loadedCount());
    }));

    heading("Kalender");
    print("Kalenderliste", measure(proxy, [&](Stopwatch& w) {
        Program prog(p, false);
        Dataset& d = prog.dm.CalendarTable;
        w.start();
        d.setFilter(CalendarRules::Filters(1).front().condition);
        prog.dm.TableOpen(d);
        QString s;
        for (int r = 0; r < 40 && r < d.loadedCount(); ++r)
            for (int c = 0; c < 4 && c < d.fieldCount(); ++c) s += d.displayText(r, c);
        w.stop();
        return QStringLiteral("[%1 rader lest]").arg(d.loadedCount());
    }));

    heading("Resultatregnskap");
    print("Resultatregnskap til PDF", measure(proxy, [&](Stopwatch& w) {
        Program prog(p, false);
        w.start();
        IncomeStatement st;
        ReadIncomeStatement(prog.dm.MyConnection, st);
        PrintPreView = PrintAccountResult(st);
        PrinterTitle = QStringLiteral("Resultatregnskap");
        PrintToPdfFile(prog.dir.path() + QStringLiteral("/res.pdf"));
        PrintPreView = nopaint;
        w.stop();
        return QString();
    }));

    cleanUp();
    for (const auto& [code, value] : stock)
        setup.exec("UPDATE product SET instock=" + value + " WHERE productcode=" + SqlQuote(code));
    proxy.stop();
    return 0;
}

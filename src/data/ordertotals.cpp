#include "data/ordertotals.h"

#include "data/datamodule.h"
#include "data/recorddefaults.h"

#include "core/dialogs.h"
#include "core/felles.h"
#include "core/session.h"
#include "core/sysreg.h"
#include "core/textfil.h"

#include <QRegularExpression>

#include <atomic>

namespace {

// A line's net amount and cost, each rounded half away from zero to øre:
// the products are worked out in floating point as the columns are stored,
// and the cast to a decimal of eight places drops the binary noise before
// rounding, so an amount that is exactly half an øre in decimal rounds up
// (2.675 -> 2.68) as RoundHalfAway and ToOre do. The line's stored sums are
// these, so the document, its printout, its EHF and its posting all add the
// same øre.
QString oreSql(const QString& expr) { return "ROUND(CAST(" + expr + " AS DECIMAL(30,8)),2)"; }
const QString kLineSum = oreSql(QStringLiteral("i.itemcount*(i.price-i.price/100*i.discount)"));
const QString kLineCost = oreSql(QStringLiteral("i.itemcount*i.cost"));

void showError(const QString& text) { CurrentDialogs()->ShowMessage(text, QStringLiteral("Feil")); }

// Gives up a transaction: rolls back, logs the server's text and tells the
// user in one sentence.
bool failed(Connection& c, const QString& what)
{
    if (c.inTransaction()) c.rollback();
    showError(DbFailure(what, c));
    return false;
}

// Takes the product rows of the lines chosen by where (on items i) for this
// transaction, one at a time in product-code order: two transactions that
// share products then wait for each other instead of deadlocking.
bool lockStockRows(Connection& c, const QString& where)
{
    auto codes = c.query("SELECT DISTINCT i.productcode FROM items i WHERE " + where +
                         " AND i.productcode<>'' ORDER BY i.productcode");
    if (!codes) return false;
    QStringList locks;
    while (codes->next()) locks << "SELECT id FROM product WHERE productcode=" + c.quote(codes->value(0)) + " FOR UPDATE";
    // Sent together: the server still takes them one after the other, in
    // this order, but the workstation waits for the answers only once.
    for (const auto& r : c.queryBatch(locks))
        if (!r) return false;
    return true;
}

// A pending edit of the lines is saved first, so the server holds what the
// user sees.
bool savePendingLines(TDatabaseModule& dm)
{
    Dataset& items = dm.ItemsQuery;
    if (items.state() == Dataset::Edit || items.state() == Dataset::Insert) return items.post();
    return true;
}

void rereadLines(TDatabaseModule& dm)
{
    if (dm.ItemsQuery.isOpen()) dm.ItemsQuery.refresh();
}

// The VAT rate of each code as an SQL expression of a code: exact decimal
// literals of four places (as VatOre takes the rate), so
// ROUND(base*rate/100,2) on a decimal base is computed without rounding on
// the way and equals VatOre.
QString vatRateCase(const QString& code)
{
    // Written again only when the rates change (the settings dialog).
    thread_local decltype(VATpercent) rates{};
    thread_local QString whens;
    if (whens.isEmpty() || rates != VATpercent) {
        rates = VATpercent;
        whens.clear();
        for (size_t n = 0; n < rates.size(); ++n)
            whens += QStringLiteral(" WHEN %1 THEN %2").arg(n).arg(SqlNum(rates[n], 4));
    }
    return "CASE " + code + whens + " ELSE 0 END";
}

// The lines chosen by where summed per VAT code and then over the codes:
// n lines, the lowest code without a rate (bad), the net sum s, the cost
// sum c, the VAT v (per code, on s or on c for purchase orders, rounded
// once per code) and the number of lines out of order (stale, when
// lineInOrder is given). One row, also for no lines.
QString sumsByCode(const QString& where, bool onCost, const QString& lineInOrder)
{
    const QString invalidVat = QStringLiteral("NOT (i.VATcode BETWEEN 0 AND 4)");
    return "(SELECT COALESCE(SUM(g.n),0) AS n, MIN(g.bad) AS bad, COALESCE(SUM(g.s),0) AS s, "
           "COALESCE(SUM(g.c),0) AS c, COALESCE(SUM(ROUND(g." + QString(onCost ? "c" : "s") + "*" +
           vatRateCase(QStringLiteral("g.code")) + "/100,2)),0) AS v, COALESCE(SUM(g.stale),0) AS stale FROM "
           "(SELECT i.VATcode AS code, COUNT(*) AS n, MIN(IF(" + invalidVat + ", i.VATcode, NULL)) AS bad, "
           "SUM(" + kLineSum + ") AS s, SUM(" + kLineCost + ") AS c, " +
           (lineInOrder.isEmpty() ? QStringLiteral("0") : "SUM(NOT " + lineInOrder + ")") +
           " AS stale FROM items i WHERE " + where + " GROUP BY i.VATcode) g) t";
}

// The VAT of a fixed price at rate, as the VAT of one base.
QString fixedPriceVat(double lockedprice, double rate) { return OreText(VatOre(ToOre(lockedprice), rate)); }

// The document's references, as every line of it should carry them.
QStringList lineRefs(const Dataset& doc)
{
    const QString refs[][2] = {{"projectid", QString::number(doc.asInt("projectid"))},
                               {"subprojectid", QString::number(doc.asInt("systemid"))},
                               {"assetid", QString::number(doc.asInt("assetid"))},
                               {"jobid", QString::number(doc.asInt("jobid"))},
                               {"customerid", QString::number(doc.asInt("companyid"))}};
    QStringList sets{"i.`sum`=" + kLineSum, "i.sumcost=" + kLineCost};
    for (const auto& r : refs) sets << "i." + r[0] + "=" + r[1];
    return sets;
}

// True for a line that already carries every value of sets (lineRefs).
QString inOrder(const QStringList& sets) { return "(" + sets.join(" AND ") + ")"; }

// The totals of a document the user is not editing, worked out and written
// on the server. The document is summed from its lines as the line rule
// computes them (so it is right even while a stored line sum is stale) in
// one atomic statement, which writes nothing while a line has a VAT code
// without a rate. The same statement keeps what it wrote, and the number of
// lines whose stored sums or references differ from the rule, in session
// variables, so reading them back touches no table; only when there are
// such lines are they written too. A document whose lines are in order, the
// usual case, costs two statements.
bool updateTotalsOnServer(TDatabaseModule& dm, Dataset& doc, const QString& key, bool onCost, qint64 id)
{
    Connection& c = dm.MyConnection;
    const bool fixedPrice = doc.asInt("pricelock") == 1;
    double docRate = 0;
    if (fixedPrice && !VatRate(doc.asInt("vatcode"), docRate)) {
        showError(VatCodeError(doc.asInt("vatcode")));
        return false;
    }
    const QString ids = QString::number(id);
    const QString where = QStringLiteral("i.`%1`=%2").arg(key, ids);
    const QStringList sets = lineRefs(doc);
    const QString lineInOrder = inOrder(sets);

    const QString sums = sumsByCode(where, onCost, lineInOrder);
    const QString table = "`" + doc.tableName() + "`";
    const QString profit =
        fixedPrice ? OreText(ToOre(doc.asFloat("lockedprice"))) + "-t.c" : QStringLiteral("t.s-t.c");
    const QString vat = fixedPrice ? fixedPriceVat(doc.asFloat("lockedprice"), docRate) : QStringLiteral("t.v");
    // Each written total is kept in a variable as it is written; the count
    // of lines out of order rides along on the first (adding 0 changes no
    // value). The variables are read only when the update found the row, so
    // it set them all; a connection moved to another server in between has
    // none, which sends the read below to the table.
    // The update also leaves a mark of its own, a number no earlier update
    // of this process used, so the read below tells the variables it set
    // from those of an earlier update.
    static std::atomic<quint64> lastMark{0};
    const QString mark = QString::number(++lastMark);
    const QString update = "UPDATE " + table + " o JOIN " + sums + " ON t.n>0 AND t.bad IS NULL SET "
                           "o.ordercost=(@kv_c:=t.c)+0*(@kv_stale:=t.stale)+0*(@kv_mark:=" + mark + "), o.ordertotal=(@kv_s:=t.s), o.profit=(@kv_p:=" +
                           profit + "), o.orderVAT=(@kv_v:=" + vat + ") WHERE o.id=" + ids;
    const QString variables = "SELECT 1, NULL, IF(@kv_mark=" + mark + ", @kv_stale, NULL), @kv_c AS ordercost, "
                              "@kv_s AS ordertotal, @kv_p AS profit, @kv_v AS orderVAT";
    // The document found by the update passed the checks and only needs
    // its totals taken back, with the count of lines to put right;
    // otherwise the checks say why it was left alone. Only the columns the
    // update writes are taken, as when the window saves an edit.
    const QString totals = QStringLiteral("o.ordercost, o.ordertotal, o.profit, o.orderVAT");
    const QString stale = "(SELECT COUNT(*) FROM items i WHERE " + where + " AND NOT " + lineInOrder + ")";
    std::unique_ptr<Result> back;
    bool onRow = false;

    // One round trip: the update and the variables read back. The count of
    // lines out of order is read only under the update's own mark, which is
    // there only when the update found the row; otherwise the checks below
    // say why. An update that failed is not sent again: inside a
    // transaction the server has undone the whole of it (a deadlock), and
    // the caller runs the transaction again or gives up.
    auto batch = c.queryBatch({update, variables});
    if (!batch[0]) return failed(c, QStringLiteral("Kan ikke lagre summene"));
    if (batch[1] && batch[1]->next() && !batch[1]->isNull(2)) {
        back = std::move(batch[1]);
        onRow = true;
    } else {
        // Not found by the update, or its variables lost: the table says
        // what it holds and why.
        back = c.query("SELECT t.n, t.bad, " + stale + ", " + totals + " FROM " + table + " o JOIN " + sums +
                       " WHERE o.id=" + ids);
    }
    if (!back) return failed(c, QStringLiteral("Kan ikke lese summene"));
    if (!onRow && !back->next()) return true;                 // gone
    if (back->toLongLong(0) == 0) return true;                // no lines: nothing to sum
    if (!back->isNull(1)) {
        showError(VatCodeError(back->toLongLong(1)));
        return false;
    }
    bool linesChanged = false;
    if (back->toLongLong(2) > 0) {
        if (!c.exec("UPDATE items i SET " + sets.join(',') + " WHERE " + where + " AND NOT " + lineInOrder))
            return failed(c, QStringLiteral("Kan ikke oppdatere varelinjene"));
        linesChanged = ChangedRows(c) > 0;
    }
    doc.takeCurrentRow(*back, 3);
    if (linesChanged) rereadLines(dm);
    return true;
}

bool updateTotals(TDatabaseModule& dm, Dataset& doc, const QString& key, bool onCost)
{
    if (!doc.isOpen() || doc.isEmpty()) return false;
    if (!savePendingLines(dm)) return false;
    const qint64 id = doc.currentId();
    if (id <= 0) return true;  // not saved yet, so no line can point at it
    if (doc.state() == Dataset::Browse) return updateTotalsOnServer(dm, doc, key, onCost, id);
    // A document being edited is saved with its totals in one go.
    Connection& c = dm.MyConnection;
    const QString where = QStringLiteral("i.`%1`=%2").arg(key).arg(id);

    auto check = c.query("SELECT COUNT(*), MIN(IF(i.VATcode BETWEEN 0 AND 4, NULL, i.VATcode)) FROM items i WHERE " +
                         where);
    if (!check || !check->next()) {
        showError(DbFailure(QStringLiteral("Kan ikke lese varelinjene"), c));
        return false;
    }
    if (check->toLongLong(0) == 0) return true;
    if (!check->isNull(1)) {
        showError(VatCodeError(check->toLongLong(1)));
        return false;
    }
    const bool fixedPrice = doc.asInt("pricelock") == 1;
    double docRate = 0;
    if (fixedPrice && !VatRate(doc.asInt("vatcode"), docRate)) {
        showError(VatCodeError(doc.asInt("vatcode")));
        return false;
    }

    // The lines: sums as the line rule computes them and the document's
    // references; only lines that differ are written.
    const QStringList sets = lineRefs(doc);
    if (!c.begin()) return failed(c, QStringLiteral("Kan ikke oppdatere varelinjene"));
    if (!c.exec("UPDATE items i SET " + sets.join(',') + " WHERE " + where + " AND NOT " + inOrder(sets)))
        return failed(c, QStringLiteral("Kan ikke oppdatere varelinjene"));
    const bool linesChanged = ChangedRows(c) > 0;

    auto sums = c.query("SELECT t.s, t.c, t.v FROM " + sumsByCode(where, onCost, QString()));
    if (!sums || !sums->next()) return failed(c, QStringLiteral("Kan ikke summere varelinjene"));
    const qint64 total = ToOre(sums->toDouble(0));
    const qint64 cost = ToOre(sums->toDouble(1));
    const qint64 vat = ToOre(sums->toDouble(2));

    doc.edit();
    auto kroner = [](qint64 ore) { return RoundHalfAway(double(ore) / 100.0, 2); };
    doc.setValue("ordercost", kroner(cost));
    doc.setValue("ordertotal", kroner(total));
    if (fixedPrice) {
        const qint64 locked = ToOre(doc.asFloat("lockedprice"));
        doc.setValue("profit", kroner(locked - cost));
        doc.setValue("orderVAT", kroner(VatOre(locked, docRate)));
    } else {
        doc.setValue("profit", kroner(total - cost));
        doc.setValue("orderVAT", kroner(vat));
    }
    if (!doc.post()) {
        c.rollback();
        return false;
    }
    if (!c.commit()) return failed(c, QStringLiteral("Kan ikke lagre summene"));
    if (linesChanged) rereadLines(dm);
    return true;
}

// Brings the products in line with the lines chosen by where (on items i):
// each line should by now have added stockTarget to instock and
// orderTarget to inorder (SQL over i and its bookkeeping row m); the
// products get the difference from what the lines added before, summed
// per product code, and the bookkeeping is brought up to date. A line
// whose product does not exist moves nothing and is booked as having
// moved nothing. Runs inside the caller's transaction.
bool moveStock(Connection& c, const QString& where, char kind, const QString& stockTarget,
               const QString& orderTarget)
{
    const QString k = QString(QLatin1Char(kind));
    const QString join = "LEFT JOIN kv_stockmove m ON m.itemid=i.id AND m.kind='" + k + "'";
    const QString move =
        "UPDATE product p JOIN (SELECT code, SUM(ds) AS ds, SUM(dor) AS dor FROM ("
        "SELECT i.productcode AS code, " + stockTarget + " AS ds, " + orderTarget + " AS dor FROM items i " + join +
        " WHERE " + where +
        " UNION ALL SELECT m.productcode, -m.instock, -m.inorder FROM items i JOIN kv_stockmove m ON m.itemid=i.id "
        "AND m.kind='" + k + "' WHERE " + where +
        ") u GROUP BY code) x ON p.productcode=x.code "
        "SET p.instock=p.instock+x.ds, p.inorder=p.inorder+x.dor WHERE x.ds<>0 OR x.dor<>0";
    if (!c.exec(move)) return false;
    const QString exists = QStringLiteral("EXISTS(SELECT 1 FROM product q WHERE q.productcode=i.productcode)");
    const QString book =
        "INSERT INTO kv_stockmove (itemid, kind, productcode, instock, inorder) "
        "SELECT id, '" + k + "', code, ds, dor FROM ("
        "SELECT i.id, i.productcode AS code, IF(" + exists + ", " + stockTarget + ", 0) AS ds, IF(" + exists + ", " +
        orderTarget + ", 0) AS dor, m.itemid AS had, m.productcode AS mcode, m.instock AS mst, m.inorder AS mor "
        "FROM items i " + join + " WHERE " + where + ") t "
        "WHERE (had IS NULL AND (ds<>0 OR dor<>0)) OR (had IS NOT NULL AND (mcode<>code OR mst<>ds OR mor<>dor)) "
        "ON DUPLICATE KEY UPDATE productcode=VALUES(productcode), instock=VALUES(instock), inorder=VALUES(inorder)";
    return c.exec(book);
}

void rereadProducts(TDatabaseModule& dm)
{
    if (dm.ProductTable.isOpen()) dm.ProductTable.refresh();
}

// The length of a text column, from the server; fallback when unknown.
int columnLength(Connection& c, const QString& table, const QString& column, int fallback)
{
    const QString len = c.scalar(
        QStringLiteral("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE() "
                       "AND TABLE_NAME='%1' AND COLUMN_NAME='%2'")
            .arg(table, column));
    bool ok = false;
    const int n = len.toInt(&ok);
    return ok && n > 0 ? n : fallback;
}

} // namespace

QString LineNetSql() { return kLineSum; }

bool DocumentVatShares(Connection& c, const QString& table, qint64 id, std::vector<VatShare>& shares, QString* error)
{
    shares.clear();
    auto fail = [&](const QString& text) {
        if (error) *error = text;
        return false;
    };
    struct Doc {
        const char* name;
        const char* table;
        const char* key;
    };
    static const Doc docs[] = {{"order", "orders", "orderid"},
                               {"offer", "offer", "offerid"},
                               {"invoice", "invoice", "invoiceid"},
                               {"po", "po", "poid"}};
    const Doc* doc = nullptr;
    for (const Doc& d : docs)
        if (table == QLatin1String(d.name)) doc = &d;
    if (!doc) return fail(QStringLiteral("Ukjent dokumenttype: %1").arg(table));
    const bool onCost = table == QLatin1String("po");
    const QString ids = QString::number(id);

    // The document's price lock and its lines' sums, read in one round trip.
    const QString net = onCost ? kLineCost : kLineSum;
    auto answers = c.queryBatch({QStringLiteral("SELECT pricelock, lockedprice, vatcode FROM `%1` WHERE id=%2").arg(doc->table, ids),
                                 QStringLiteral("SELECT i.VATcode, CAST(SUM(%1)*100 AS SIGNED) FROM items i WHERE i.`%2`=%3 "
                                                "GROUP BY i.VATcode ORDER BY i.VATcode")
                                     .arg(net, doc->key, ids)});
    auto& head = answers[0];
    if (!head) return fail(DbFailure(QStringLiteral("Kan ikke lese dokumentet"), c));
    if (!head->next()) return true;  // no document, no lines
    const bool fixedPrice = head->toLongLong(0) == 1;
    const double locked = head->toDouble(1);
    const qint64 docCode = head->toLongLong(2);

    auto& lines = answers[1];
    if (!lines) return fail(DbFailure(QStringLiteral("Kan ikke summere varelinjene"), c));
    std::vector<VatShare> out;
    while (lines->next()) {
        const qint64 code = lines->toLongLong(0);
        double rate = 0;
        if (!VatRate(code, rate)) return fail(VatCodeError(code));
        const qint64 base = lines->toLongLong(1);
        out.push_back({int(code), rate, base, VatOre(base, rate)});
    }
    if (out.empty()) return true;
    if (fixedPrice) {
        double rate = 0;
        if (!VatRate(docCode, rate)) return fail(VatCodeError(docCode));
        const qint64 base = ToOre(locked);
        out = {{int(docCode), rate, base, VatOre(base, rate)}};
    }
    shares = std::move(out);
    return true;
}

bool OrderUpdate(TDatabaseModule& dm) { return updateTotals(dm, dm.OrderTable, QStringLiteral("orderid"), false); }
bool OfferUpdate(TDatabaseModule& dm) { return updateTotals(dm, dm.OfferTable, QStringLiteral("offerid"), false); }
bool InvoiceUpdate(TDatabaseModule& dm)
{
    return updateTotals(dm, dm.InvoiceTable, QStringLiteral("invoiceid"), false);
}
bool POUpdate(TDatabaseModule& dm) { return updateTotals(dm, dm.POTable, QStringLiteral("poid"), true); }

bool OrderDeliver(TDatabaseModule& dm, bool deliverAll)
{
    Dataset& order = dm.OrderTable;
    if (!order.isOpen() || order.isEmpty()) return false;
    if (!savePendingLines(dm)) return false;
    if (order.state() == Dataset::Insert && !order.post()) return false;
    const qint64 id = order.currentId();
    if (id <= 0) return false;
    // The user's pending edit of the order is saved on its own first; the
    // delivery itself is written by statements only, so the whole of it can
    // be run again when the server picks it as a deadlock victim.
    if (order.state() == Dataset::Edit && !order.post()) return false;
    Connection& c = dm.MyConnection;

    dm.ItemsQuery.disableControls();
    const QString where = QStringLiteral("i.orderid=%1").arg(id);
    const QString whole = deliverAll ? QStringLiteral("TRUE") : QStringLiteral("i.itemremain=0");
    const QString delivered = "IF(" + whole + ", i.itemcount, i.itemcount-i.itemremain)";
    const QString remain = "IF(" + whole + ", 0, i.itemremain)";
    const bool ok = c.transaction([&] {
        return lockStockRows(c, where) &&
               c.exec("UPDATE items i SET i.itemdelivered=" + delivered + ", i.itemremain=" + remain + " WHERE " +
                      where + " AND NOT (i.itemdelivered=" + delivered + " AND i.itemremain=" + remain + ")") &&
               moveStock(c, where, 'O', QStringLiteral("-i.itemdelivered"), QStringLiteral("0")) &&
               c.exec(QStringLiteral("UPDATE orders SET deliverydate=? WHERE id=?"), {QDate::currentDate(), id});
    });
    order.refresh();
    rereadLines(dm);
    dm.ItemsQuery.enableControls();
    if (!ok) return failed(c, QStringLiteral("Kan ikke levere ordren"));
    rereadProducts(dm);
    return true;
}

bool POUpdateStatus(TDatabaseModule& dm, const QString& status)
{
    Dataset& po = dm.POTable;
    if (!po.isOpen() || po.isEmpty()) return false;
    if (!savePendingLines(dm)) return false;
    if (po.state() == Dataset::Insert && !po.post()) return false;
    const qint64 id = po.currentId();
    if (id <= 0) return false;
    if (po.state() == Dataset::Edit && !po.post()) return false;
    Connection& c = dm.MyConnection;

    // What each line should by now have put into stock and on order.
    const QString received = QStringLiteral("COALESCE(m.instock,0)");
    QString stock, onOrder;
    bool fullReceipt = false;
    if (status == QLatin1String("Bestilt")) {
        stock = received;
        onOrder = "GREATEST(i.itemcount-" + received + ",0)";
    } else if (status == QLatin1String("Delvis mottatt")) {
        stock = QStringLiteral("i.itemdelivered");
        onOrder = QStringLiteral("GREATEST(i.itemcount-i.itemdelivered,0)");
    } else if (status == QLatin1String("Alt mottatt")) {
        stock = QStringLiteral("i.itemcount");
        onOrder = QStringLiteral("0");
        fullReceipt = true;
    }

    const QString where = QStringLiteral("i.poid=%1").arg(id);
    const bool ok = c.transaction([&] {
        bool done = lockStockRows(c, where);
        if (done && fullReceipt)
            done = c.exec("UPDATE items i SET i.itemdelivered=i.itemcount, i.itemremain=0 WHERE " + where +
                          " AND NOT (i.itemdelivered=i.itemcount AND i.itemremain=0)");
        if (done && !stock.isEmpty()) done = moveStock(c, where, 'P', stock, onOrder);
        return done && c.exec(QStringLiteral("UPDATE po SET status=? WHERE id=?"), {status, id});
    });
    po.refresh();
    if (fullReceipt) rereadLines(dm);
    if (!ok) return failed(c, QStringLiteral("Kan ikke oppdatere bestillingen"));
    rereadProducts(dm);
    return true;
}

QString InvoiceForeignCurrency(const QString& currency)
{
    const QString c = currency.trimmed().toUpper();
    return c == QLatin1String("NOK") ? QString() : c;
}

bool ParseExchangeRate(const QString& text, double& rate)
{
    static const QRegularExpression form(QStringLiteral("^\\d{1,9}([.,]\\d{1,8})?$"));
    const QString t = text.trimmed();
    if (!form.match(t).hasMatch()) return false;
    bool ok = false;
    const double v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !(v > 0)) return false;
    rate = v;
    return true;
}

QString ExchangeRateMissing(const QString& number, const QString& currency)
{
    return QStringLiteral("Faktura %1 er i %2. Oppgi kursen (kroner for 1 %2) når den godkjennes; "
                          "den bokføres ikke uten kurs.")
        .arg(number, currency);
}

bool PostInvoice(TDatabaseModule& dm, double exchangeRate)
{
    Dataset& inv = dm.InvoiceTable;
    if (!inv.isOpen() || inv.isEmpty()) return false;
    if (inv.state() == Dataset::Insert && !inv.post()) return false;
    const qint64 id = inv.currentId();
    if (id <= 0) return false;
    const QString number = inv.asString("ordernumber");
    const QString currency = InvoiceForeignCurrency(inv.asString("currency"));
    if (!currency.isEmpty() && !(exchangeRate > 0)) {
        LogLine(QStringLiteral("Faktura %1 i %2 ble ikke bokført: kursen mangler").arg(number, currency));
        showError(ExchangeRateMissing(number, currency));
        return false;
    }
    if (inv.state() == Dataset::Edit && !inv.post()) return false;
    Connection& c = dm.MyConnection;
    const int textMax = columnLength(c, QStringLiteral("entries"), QStringLiteral("entrytext"), 127);

    QString text = inv.asString("subject");
    const QList<uint> points = text.toUcs4();
    if (points.size() > textMax) {
        LogLine(QStringLiteral("ADVARSEL: posteringsteksten til faktura %1 er forkortet til %2 tegn")
                    .arg(number)
                    .arg(textMax));
        text = QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), textMax);
    }
    const QDate today = QDate::currentDate();
    int salesAccount = 0, receivables = 0;
    {
        MainIniSection s(QStringLiteral("STANDARD"));
        salesAccount = GetRegInt(QStringLiteral("PosteringKontoFaktura"));
        receivables = GetRegInt(QStringLiteral("PosteringKontoFordring"));
    }
    if (salesAccount <= 0) salesAccount = 3000;
    if (receivables <= 0) receivables = 1500;
    // An invoice is posted when a posting of its number exists, whatever its
    // status text says: a status set back by hand does not post it twice,
    // and "Fakturert" typed by hand does not keep it from being posted.
    // The invoice row is taken first, so simultaneous approvals queue and
    // the later ones find the posting. It is posted with its own VAT: one
    // posting per VAT rate of its lines (a fixed price: one at its own
    // code), from sales (credited) to receivables (debited); in another
    // currency each amount is the currency amount at the rate given, in NOK.
    bool postedBefore = false, noLines = false;
    QString sharesError;
    const bool ok = c.transaction([&] {
        postedBefore = noLines = false;
        // The count is read once the row is taken; both go in one round trip.
        auto taken = c.queryBatch({QStringLiteral("SELECT id FROM invoice WHERE id=%1 FOR UPDATE").arg(id),
                                   "SELECT COUNT(*) FROM entries WHERE invoiceno=" + c.quote(number)});
        if (!taken[0]) return false;
        auto& r = taken[1];
        if (!r || !r->next()) return false;
        if (r->toLongLong(0) > 0) {
            postedBefore = true;
            return false;
        }
        std::vector<VatShare> shares;
        if (!DocumentVatShares(c, QStringLiteral("invoice"), id, shares, &sharesError)) return false;
        if (shares.empty()) {
            noLines = true;
            return false;
        }
        if (!c.exec(QStringLiteral("UPDATE invoice SET status='Fakturert' WHERE id=?"), {id})) return false;
        for (const VatShare& share : shares) {
            qint64 base = share.baseOre, vat = share.vatOre;
            if (!currency.isEmpty()) {
                base = ToOre(double(share.baseOre) / 100 * exchangeRate);
                vat = ToOre(double(share.vatOre) / 100 * exchangeRate);
            }
            if (!c.exec(QStringLiteral("INSERT INTO entries (usergroup, `user`, rwx_all, entrydate, companyid, `sum`, "
                                       "entrytext, vatcode, from_account, to_account, vatsum, projectid, subprojectid, "
                                       "assetid, invoiceno, currency, currencysum, currencyvat, exchangerate) "
                                       "VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {CurrentSession().MyLoginGroup, CurrentSession().MyLoginID, today, inv.asInt("companyid"), double(base) / 100, text, share.code,
                         salesAccount, receivables, double(vat) / 100, inv.asInt("projectid"), inv.asInt("systemid"),
                         inv.asInt("assetid"), number, currency,
                         currency.isEmpty() ? 0.0 : double(share.baseOre) / 100,
                         currency.isEmpty() ? 0.0 : double(share.vatOre) / 100,
                         currency.isEmpty() ? 0.0 : exchangeRate}))
                return false;
        }
        return true;
    });
    inv.refresh();
    if (postedBefore) {
        LogLine("Faktura " + number + " er bokført fra før");
        showError(QStringLiteral("Faktura %1 er bokført fra før.").arg(number));
        return false;
    }
    if (noLines) {
        LogLine("Faktura " + number + " har ingen linjer og ble ikke bokført");
        showError(QStringLiteral("Faktura %1 har ingen varelinjer og bokføres ikke.").arg(number));
        return false;
    }
    if (!sharesError.isEmpty()) {
        LogLine("FEIL: faktura " + number + " ble ikke bokført: " + sharesError);
        showError(QStringLiteral("Faktura %1 ble ikke bokført: %2").arg(number, sharesError));
        return false;
    }
    if (!ok) return failed(c, QStringLiteral("Kan ikke bokføre fakturaen"));
    CurrentSession().EntriesDate = today;
    if (dm.EntriesTable.isOpen()) dm.EntriesTable.refresh();
    return true;
}

void UpdateAllProducts(TDatabaseModule& dm)
{
    dm.SQLExecute("UPDATE product SET user=" + QString::number(CurrentSession().MyLoginID) + ", usergroup=" +
                  QString::number(CurrentSession().MyLoginGroup) + ", real_cost=cost-((cost/100)*discount)+freight+direct_cost" +
                  ", price=cost+addsum+((cost/100)*addpercent)");
    rereadProducts(dm);
}

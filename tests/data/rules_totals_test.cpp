// Document totals, order delivery, purchase-order receipt, invoice posting
// and the bulk price recalculation.
#include "rules_fixture.h"

#include "core/felles.h"
#include "data/ordertotals.h"

#include "core/felles.h"
#include "data/recorddefaults.h"

#include <atomic>
#include <map>
#include <functional>
#include <thread>

namespace {

// Orders, offers, invoices and purchase orders share the items table; each line is tied to
// document 1 by the key column of its kind.
class TotalsTest : public RulesTest {
protected:
    // A document of table `table` with id 1, current in ds, and its lines
    // selected into ItemsQuery by key.
    void openDocument(Dataset& ds, const QString& table, const QString& key, const QString& columns = "id",
                      const QString& values = "1")
    {
        // The row is inserted before open so the dataset holds it; the key column then selects its
        // lines into ItemsQuery.
        sql(QStringLiteral("INSERT INTO `%1` (%2) VALUES (%3)").arg(table, columns, values));
        ASSERT_TRUE(ds.open());
        ASSERT_TRUE(ds.locate("id", 1));
        CurrentSession().Items_WHERE = key + "=1";
        dm.ItemsSQLSelect();
        ASSERT_TRUE(dm.ItemsQuery.isOpen());
    }
    // Adds a line to document 1 under the given key column, with VAT code 0 unless one is given.
    void addLine(const QString& key, const QString& code, double count, double price, double cost, int vat = 0)
    {
        sql(QStringLiteral("INSERT INTO items (%1, productcode, itemcount, price, cost, VATcode) VALUES (1, '%2', %3, "
                           "%4, %5, %6)")
                .arg(key, code)
                .arg(count)
                .arg(price)
                .arg(cost)
                .arg(vat));
    }
    // Lines inserted by SQL reach ItemsQuery only through this reselect.
    void reselectLines() { dm.ItemsSQLSelect(); }
    QString product(const QString& code)
    {
        // The product's stock as instock/inorder.
        return scalar("SELECT CONCAT(instock,'/',inorder) FROM product WHERE productcode='" + code + "'");
    }
};

} // namespace

// ---- totals -------------------------------------------------------------------

TEST_F(TotalsTest, TotalsOfEachDocumentKindWithMixedVat)
{
    struct Case {
        // A member pointer to the document's dataset, so one loop runs all four kinds.
        Dataset TDatabaseModule::*ds;
        const char *table, *key;
        bool (*update)(TDatabaseModule&);
        double vat;  // sales documents on the sums, purchase orders on the cost sums
    } cases[] = {
        {&TDatabaseModule::OrderTable, "orders", "orderid", OrderUpdate, 49},
        {&TDatabaseModule::OfferTable, "offer", "offerid", OfferUpdate, 49},
        {&TDatabaseModule::InvoiceTable, "invoice", "invoiceid", InvoiceUpdate, 49},
        {&TDatabaseModule::POTable, "po", "poid", POUpdate, 60 * 0.25 + 120 * 0.12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        Dataset& doc = dm.*c.ds;
        // Header sum 11 and discount 2 are set so the test can show the update leaves them alone.
        openDocument(doc, c.table, c.key, "id, `sum`, discount", "1, 11, 2");
        addLine(c.key, "A", 1, 100, 60, 0);   // sum 100, cost 60, 25 %
        addLine(c.key, "B", 2, 100, 60, 2);   // sum 200, cost 120, 12 %
        reselectLines();
        // The update sums 100 + 200 = 300, with cost 60 + 120 = 180 and profit 120. Sales
        // documents take VAT on the sums, 100 × 25 % + 200 × 12 % = 49; the purchase order takes
        // it on the cost, 60 × 25 % + 120 × 12 % = 29.4.
        ASSERT_TRUE(c.update(dm));
        EXPECT_EQ(scalar(QStringLiteral("SELECT CONCAT_WS('|', ordertotal, ordercost, profit, `sum`, discount) FROM "
                                        "`%1`")
                             .arg(c.table)),
                  "300|180|120|11|2");
        EXPECT_NEAR(number(QStringLiteral("SELECT orderVAT FROM `%1`").arg(c.table)), c.vat, 1e-9);
        EXPECT_DOUBLE_EQ(doc.asFloat("ordertotal"), 300);
        EXPECT_EQ(doc.state(), Dataset::Browse);
        // Lines are removed so the next kind starts without any.
        sql("DELETE FROM items");
    }
}

// The totals the document shows after a recompute are bit for bit those
// the server stored, also for sums no binary fraction holds exactly.
TEST_F(TotalsTest, TheDocumentHoldsExactlyTheStoredTotals)
{
    openDocument(dm.OrderTable, "orders", "orderid");
    // Counts and prices that no binary fraction holds exactly.
    addLine("orderid", "A", 3, 0.1, 0.07, 2);
    addLine("orderid", "B", 7, 1.13, 0.3, 1);
    sql("UPDATE items SET discount=7 WHERE productcode='A'");
    addLine("orderid", "C", 0.333, 19.99, 3.03, 0);
    reselectLines();
    for (int round = 0; round < 2; ++round) {  // with stale line sums, then with every line in order
        SCOPED_TRACE(round);
        ASSERT_TRUE(OrderUpdate(dm));
        for (const char* col : {"ordertotal", "ordercost", "profit", "orderVAT"}) {
            SCOPED_TRACE(col);
            // Exact equality on doubles: the dataset must hold the value the server stored, not a
            // total recomputed on the client.
            EXPECT_EQ(dm.OrderTable.asFloat(col), number(QStringLiteral("SELECT %1 FROM orders").arg(col)));
        }
        // Each stored line sum equals count × discounted price rounded to two decimals, so the
        // stale sums of the first round get written.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM items WHERE "
                         "`sum`<>ROUND(CAST(itemcount*(price-price/100*discount) AS DECIMAL(30,8)),2)"),
                  "0");
    }
    EXPECT_EQ(dm.OrderTable.state(), Dataset::Browse);
}

// One rounding rule for every amount of a document: each line's net is
// rounded half away from zero to øre, the VAT per code is rounded once on
// the sum of those nets. The server's totals (document saved or being
// edited), the stored line sums and DocumentVatShares all equal the same
// rule worked out here with ToOre and VatOre, also for three-decimal prices
// and sums that are exactly half an øre.
TEST_F(TotalsTest, TotalsFollowTheOreRule)
{
    struct L {
        double count, price, discount;
        int vat;
    };
    const struct Case {
        const char* name;
        std::vector<L> lines;
        // Each case's totals were worked out by hand in øre; the loop derives them again with
        // ToOre and VatOre, and both must agree.
        qint64 total, vat;  // in øre, worked out by hand
    } cases[] = {
        // 3 x 11.419125 = 34.257375 -> 34.26, 7 x 113.913 = 797.391 -> 797.39.
        {"three-decimal prices", {{3, 11.419125, 0, 0}, {7, 113.913, 0, 0}, {1, 0.333, 0, 0}}, 3426 + 79739 + 33, 20800},
        // 0.5 x 20.01 = 10.005, 1 x 2.675, 3 x 0.335 = 1.005: each half an øre, each rounded up.
        {"half-øre lines", {{0.5, 20.01, 0, 0}, {1, 2.675, 0, 0}, {3, 0.335, 0, 0}}, 1001 + 268 + 101, 343},
        // -10.005 -> -10.01 (away from zero); 1 + 10 = 11 at 0 %.
        {"credit half-øre", {{-0.5, 20.01, 0, 0}, {1, 1, 0, 4}, {1, 10, 0, 4}}, -1001 + 100 + 1000, -250},
        // 0.18 at 25 % = 0.045 -> 0.05; 1.10 at 11.11 % = 0.12221 -> 0.12; 3 x (11.419 less 12.5 %) = 29.974875 -> 29.97.
        {"VAT per code rounded once", {{1, 0.09, 0, 0}, {1, 0.09, 0, 0}, {1, 1.10, 0, 3}, {3, 11.419, 12.5, 2}},
         18 + 110 + 2997, 5 + 12 + 360},
    };
    // Each case runs twice, the second time with the invoice put in Edit before the update, and
    // both runs must give the same amounts.
    for (const bool editing : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (editing ? " (being edited)" : " (saved)"));
            openDocument(dm.InvoiceTable, "invoice", "invoiceid");
            qint64 total = 0;
            // std::map keeps VAT codes in ascending order, and DocumentVatShares must return its
            // shares in that same order.
            std::map<int, qint64> base;
            for (const L& l : c.lines) {
                sql(QStringLiteral("INSERT INTO items (invoiceid, itemcount, price, discount, VATcode) VALUES (1, %1, %2, "
                                   "%3, %4)")
                        .arg(SqlNum(l.count), SqlNum(l.price), SqlNum(l.discount))
                        .arg(l.vat));
                const qint64 net = ToOre(l.count * (l.price - l.price / 100 * l.discount));
                total += net;
                base[l.vat] += net;
            }
            qint64 vat = 0;
            std::vector<VatShare> want;
            for (const auto& [code, b] : base) {
                // VATpercent is indexed by code. Traced for three-decimal prices: the total of
                // 83198 øre at 25 % is 20799.5, rounded to 20800. The half-øre lines give 1370 ×
                // 25 % = 342.5, rounded to 343.
                want.push_back({code, VATpercent[size_t(code)], b, VatOre(b, VATpercent[size_t(code)])});
                vat += want.back().vatOre;
            }
            EXPECT_EQ(total, c.total);
            EXPECT_EQ(vat, c.vat);
            reselectLines();
            if (editing) dm.InvoiceTable.edit();
            ASSERT_TRUE(InvoiceUpdate(dm));
            // Profit equals the total because these lines have no cost.
            EXPECT_EQ(scalar("SELECT CONCAT_WS('|', ordertotal, orderVAT, profit) FROM invoice"),
                      QStringLiteral("%1|%2|%1").arg(DoubleToStr(0, 0, double(total) / 100), DoubleToStr(0, 0, double(vat) / 100)));
            EXPECT_EQ(ToOre(dm.InvoiceTable.asFloat("ordertotal")), total);
            EXPECT_EQ(ToOre(dm.InvoiceTable.asFloat("orderVAT")), vat);
            EXPECT_EQ(ToOre(number("SELECT SUM(`sum`) FROM items")), total);
            // No stored line sum holds a part below one øre.
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM items WHERE `sum`<>ROUND(CAST(`sum` AS DECIMAL(30,8)),2)"), "0");

            std::vector<VatShare> shares;
            QString error;
            ASSERT_TRUE(DocumentVatShares(dm.MyConnection, "invoice", 1, shares, &error)) << error.toStdString();
            ASSERT_EQ(shares.size(), want.size());
            for (size_t i = 0; i < want.size(); ++i) {
                EXPECT_EQ(shares[i].code, want[i].code);
                EXPECT_EQ(shares[i].percent, want[i].percent);
                EXPECT_EQ(shares[i].baseOre, want[i].baseOre);
                EXPECT_EQ(shares[i].vatOre, want[i].vatOre);
            }
            sql("DELETE FROM items");
            sql("DELETE FROM invoice");
        }
}

// The line rule on save rounds the line's sums the same way.
TEST_F(TotalsTest, SavedLineSumsAreWholeOre)
{
    openDocument(dm.InvoiceTable, "invoice", "invoiceid");
    ASSERT_TRUE(dm.ItemsQuery.insert());
    dm.ItemsQuery.setValue("invoiceid", 1);
    dm.ItemsQuery.setValue("itemcount", 0.5);
    dm.ItemsQuery.setValue("price", 20.01);
    dm.ItemsQuery.setValue("cost", 2.675);
    ASSERT_TRUE(dm.ItemsQuery.post());
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', `sum`, sumcost) FROM items"), "10.01|1.34");
}

TEST_F(TotalsTest, DocumentVatSharesOfFixedPriceAndErrors)
{
    openDocument(dm.OrderTable, "orders", "orderid", "id, pricelock, lockedprice, vatcode", "1, 1, 250.005, 2");
    // Filled beforehand, so the test shows a call replaces the shares rather than appending to
    // them.
    std::vector<VatShare> shares{{9, 0, 0, 0}};
    QString error;
    ASSERT_TRUE(DocumentVatShares(dm.MyConnection, "order", 1, shares, &error));
    EXPECT_TRUE(shares.empty()) << "no lines, no shares";
    addLine("orderid", "A", 1, 100, 60, 0);
    addLine("orderid", "B", 2, 100, 60, 4);
    // With a locked price, the lines' codes are ignored: there is one share at the document's code
    // 2, with base 250.005 rounded half up to 25001 øre.
    ASSERT_TRUE(DocumentVatShares(dm.MyConnection, "order", 1, shares, &error));
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].code, 2);
    EXPECT_EQ(shares[0].baseOre, 25001);
    EXPECT_EQ(shares[0].vatOre, 3000);  // 250.01 x 12 % = 30.0012

    // A purchase order is taxed on its cost sums.
    openDocument(dm.POTable, "po", "poid");
    // The base is the cost: 3 × 0.335 = 1.005, giving 101 øre, and 25 % of that is 25.25, giving
    // 25.
    addLine("poid", "A", 3, 100, 0.335, 0);
    ASSERT_TRUE(DocumentVatShares(dm.MyConnection, "po", 1, shares, &error));
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].baseOre, 101);
    EXPECT_EQ(shares[0].vatOre, 25);

    sql("UPDATE items SET VATcode=9 WHERE poid=1");
    // Unknown code 9 fails with the text VatCodeError gives for it.
    EXPECT_FALSE(DocumentVatShares(dm.MyConnection, "po", 1, shares, &error));
    EXPECT_EQ(error, VatCodeError(9));
    // A table name the function does not know fails with an error.
    EXPECT_FALSE(DocumentVatShares(dm.MyConnection, "faktura", 1, shares, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(TotalsTest, FixedPriceTakesVatFromTheDocument)
{
    openDocument(dm.OrderTable, "orders", "orderid", "id, pricelock, lockedprice, vatcode", "1, 1, 250, 0");
    addLine("orderid", "A", 1, 100, 60, 0);
    addLine("orderid", "B", 2, 100, 60, 2);
    reselectLines();
    ASSERT_TRUE(OrderUpdate(dm));
    // The lines still give total 300 and cost 180, but profit is the locked 250 less 180 = 70, and
    // VAT is 25 % of 250 = 62.5 at the header's code 0.
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', ordertotal, ordercost, profit, orderVAT) FROM orders"), "300|180|70|62.5");
}

TEST_F(TotalsTest, LinesGetSumsAndReferencesAndOnlyChangedLinesAreWritten)
{
    openDocument(dm.OrderTable, "orders", "orderid", "id, projectid, systemid, assetid, jobid, companyid",
                 "1, 5, 6, 7, 8, 9");
    addLine("orderid", "A", 3, 100, 60);
    // The discount is set after the insert, so the stored sum is still 0 and the update must
    // compute it.
    sql("UPDATE items SET discount=10");   // stored sum still 0
    addLine("orderid", "B", 1, 50, 20);
    reselectLines();
    ASSERT_TRUE(OrderUpdate(dm));
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', `sum`, sumcost, projectid, subprojectid, assetid, jobid, "
                     "customerid) ORDER BY id) FROM items"),
              "270|180|5|6|7|8|9,50|20|5|6|7|8|9");
    EXPECT_DOUBLE_EQ(number("SELECT ordertotal FROM orders"), 320);
    // The item query shows what the server holds.
    ASSERT_TRUE(dm.ItemsQuery.locate("productcode", "A"));
    EXPECT_DOUBLE_EQ(dm.ItemsQuery.asFloat("sum"), 270);
    EXPECT_EQ(dm.ItemsQuery.asInt("customerid"), 9);

    // Lines already right are left alone; a line that is not is written.
    sql("UPDATE items SET updated='2001-01-01 00:00:00'");
    sql("UPDATE items SET itemcount=2, updated='2001-01-01 00:00:00' WHERE productcode='B'");
    ASSERT_TRUE(OrderUpdate(dm));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM items WHERE updated='2001-01-01 00:00:00'"), "1");
    EXPECT_EQ(scalar("SELECT productcode FROM items WHERE updated<>'2001-01-01 00:00:00'"), "B");
    // Only B, now 2 × 50, is rewritten; the total becomes 270 + 100 = 370.
    EXPECT_DOUBLE_EQ(number("SELECT ordertotal FROM orders"), 370);
}

// A line typed into the open document carries the document's references
// from the start, so its recompute has nothing left to write on it.
TEST_F(TotalsTest, NewLineOfTheOpenDocumentCarriesItsReferences)
{
    openDocument(dm.OrderTable, "orders", "orderid", "id, projectid, systemid, assetid, jobid, companyid",
                 "1, 5, 6, 7, 8, 9");
    // The new line takes its document and references from CurrentOrderID.
    CurrentSession().CurrentOrderID = 1;
    ASSERT_TRUE(dm.ItemsQuery.insert());
    dm.ItemsQuery.setValue("productcode", "A");
    dm.ItemsQuery.setValue("itemcount", 2);
    dm.ItemsQuery.setValue("price", 10.0);
    ASSERT_TRUE(dm.ItemsQuery.post());
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', orderid, `sum`, projectid, subprojectid, assetid, jobid, customerid) "
                     "FROM items"),
              "1|20|5|6|7|8|9");
    // ItemsQuery holds the id the server gave the row.
    EXPECT_GT(dm.ItemsQuery.currentId(), 0);  // the row as the server made it
    sql("UPDATE items SET updated='2001-01-01 00:00:00'");
    ASSERT_TRUE(OrderUpdate(dm));
    // The update finds the line already correct and leaves its updated stamp alone.
    EXPECT_EQ(scalar("SELECT updated FROM items"), "2001-01-01 00:00:00");
    EXPECT_DOUBLE_EQ(dm.OrderTable.asFloat("ordertotal"), 20);
    CurrentSession().CurrentOrderID = 0;
}

TEST_F(TotalsTest, DocumentWithoutLinesKeepsItsTotals)
{
    openDocument(dm.InvoiceTable, "invoice", "invoiceid", "id, ordertotal, orderVAT", "1, 123, 30.75");
    // Without lines the update succeeds and leaves the stored totals at 123 and 30.75.
    ASSERT_TRUE(InvoiceUpdate(dm));
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', ordertotal, orderVAT) FROM invoice"), "123|30.75");
}

TEST_F(TotalsTest, UnknownVatCodeStopsTheTotalsUntouched)
{
    openDocument(dm.OrderTable, "orders", "orderid", "id, ordertotal, projectid", "1, 5, 4");
    addLine("orderid", "A", 1, 100, 60, 0);
    addLine("orderid", "B", 1, 100, 60, 7);
    reselectLines();
    // An unknown code fails before anything is written: the header total stays 5, and the lines
    // get no project reference even though the header has 4.
    EXPECT_FALSE(OrderUpdate(dm));
    EXPECT_TRUE(dialogs.lastMessage().contains("MVA-kode 7"));
    EXPECT_EQ(scalar("SELECT ordertotal FROM orders"), "5");
    EXPECT_EQ(scalar("SELECT SUM(projectid) FROM items"), "0");
}

// The totals of one document are read back through session variables; a
// second document the update leaves alone must not take the first one's.
TEST_F(TotalsTest, ADocumentLeftAloneDoesNotTakeTheTotalsOfTheOneBefore)
{
    openDocument(dm.OrderTable, "orders", "orderid", "id, ordertotal", "1, 0");
    addLine("orderid", "A", 2, 100, 60, 0);
    reselectLines();
    ASSERT_TRUE(OrderUpdate(dm));
    EXPECT_EQ(dm.OrderTable.asFloat("ordertotal"), 200.0);

    sql("INSERT INTO orders (id, ordertotal) VALUES (2, 5)");
    sql("INSERT INTO items (orderid, productcode, itemcount, price, cost, VATcode) VALUES (2, 'B', 1, 100, 60, 7)");
    ASSERT_TRUE(dm.OrderTable.refresh());
    ASSERT_TRUE(dm.OrderTable.locate("id", 2));
    CurrentSession().Items_WHERE = "orderid=2";
    reselectLines();
    // Order 2 fails on code 7; its dataset and stored total must stay at 5, not show order 1's
    // 200.
    EXPECT_FALSE(OrderUpdate(dm));
    EXPECT_TRUE(dialogs.lastMessage().contains("MVA-kode 7"));
    EXPECT_EQ(dm.OrderTable.asFloat("ordertotal"), 5.0);
    EXPECT_EQ(scalar("SELECT ordertotal FROM orders WHERE id=2"), "5");

    // Lines put right, the same document is summed and read back.
    sql("UPDATE items SET VATcode=0 WHERE orderid=2");
    reselectLines();
    // With code 0, order 2 reads back its own 100 total and 25 VAT.
    ASSERT_TRUE(OrderUpdate(dm));
    EXPECT_EQ(dm.OrderTable.asFloat("ordertotal"), 100.0);
    EXPECT_EQ(dm.OrderTable.asFloat("orderVAT"), 25.0);
}

// ---- delivery ------------------------------------------------------------------

// Stock moves by product code over the whole product table (these products
// are no favourites, so the product dataset does not hold them), and
// repeating or stepping a delivery takes each quantity out once.
TEST_F(TotalsTest, DeliveryTakesEachQuantityOutOfStockOnce)
{
    struct Scenario {
        const char* name;
        // Expected stock of A and B and the itemdelivered/itemremain of A's line after all runs.
        std::vector<bool> runs;  // deliver-all flag of each run
        QString stockA, stockB, lineA;
    } scenarios[] = {
        {"whole", {true}, "90/0", "45/0", "10/0"},
        {"partial", {false}, "94/0", "45/0", "6/4"},
        {"partial then whole", {false, true}, "90/0", "45/0", "10/0"},
        {"repeated", {false, false, true, true, false}, "90/0", "45/0", "10/0"},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        sql("DELETE FROM orders");
        sql("DELETE FROM items");
        sql("DELETE FROM product");
        sql("INSERT INTO product (productcode, instock) VALUES ('A', 100), ('B', 50)");
        ASSERT_TRUE(dm.ProductTable.open());
        openDocument(dm.OrderTable, "orders", "orderid");
        sql("INSERT INTO items (orderid, productcode, itemcount, itemremain) VALUES (1, 'A', 10, 4), (1, 'B', 3, 0), "
            "(1, 'B', 2, 0), (1, 'NONE', 7, 0)");
        reselectLines();
        // However the runs mix, stock ends at 90 and 45: each quantity is taken out once.
        for (bool all : s.runs) ASSERT_TRUE(OrderDeliver(dm, all));
        EXPECT_EQ(product("A"), s.stockA);
        EXPECT_EQ(product("B"), s.stockB);
        EXPECT_EQ(scalar("SELECT CONCAT(itemdelivered,'/',itemremain) FROM items WHERE productcode='A'"), s.lineA);
        // The delivery sets the order's delivery date to today.
        EXPECT_EQ(scalar("SELECT deliverydate=CURDATE() FROM orders"), "1");
    }
}

TEST_F(TotalsTest, ChangedCountDeliversOnlyTheDifference)
{
    sql("INSERT INTO product (productcode, instock) VALUES ('A', 100), ('C', 20)");
    openDocument(dm.OrderTable, "orders", "orderid");
    addLine("orderid", "A", 10, 0, 0);
    reselectLines();
    ASSERT_TRUE(OrderDeliver(dm, true));
    EXPECT_EQ(product("A"), "90/0");
    // Two more ordered on the line: the next full delivery takes out two.
    ASSERT_TRUE(dm.ItemsQuery.locate("productcode", "A"));
    dm.ItemsQuery.setValue("itemcount", 12.0);
    ASSERT_TRUE(dm.ItemsQuery.post());
    // With the count raised to 12, a partial delivery leaves the new remainder of 2 in stock, and
    // a full one then takes only those 2, giving 88.
    ASSERT_TRUE(OrderDeliver(dm, false));
    EXPECT_EQ(product("A"), "90/0");  // remainder 2 is not delivered yet
    ASSERT_TRUE(OrderDeliver(dm, true));
    EXPECT_EQ(product("A"), "88/0");
    // The line now names another product: A gets its twelve back, C gives them.
    ASSERT_TRUE(dm.ItemsQuery.locate("productcode", "A"));
    dm.ItemsQuery.setValue("productcode", "C");
    ASSERT_TRUE(dm.ItemsQuery.post());
    // Changing the code gives A back its twelve (100) and takes them from C (20 − 12 = 8).
    ASSERT_TRUE(OrderDeliver(dm, true));
    EXPECT_EQ(product("A"), "100/0");
    EXPECT_EQ(product("C"), "8/0");
}

// ---- purchase-order status ----------------------------------------------------------

TEST_F(TotalsTest, PurchaseOrderStatusRoundTrips)
{
    struct Step {
        const char* status;
        double delivered;  // set on the line before the step; < 0 leaves it
    };
    struct Scenario {
        const char* name;
        std::vector<Step> steps;
        QString product;  // instock/inorder afterwards
        QString line;     // itemdelivered/itemremain afterwards
    } scenarios[] = {
        {"ordered", {{"Bestilt", -1}}, "5/10", "0/10"},
        {"ordered twice", {{"Bestilt", -1}, {"Bestilt", -1}}, "5/10", "0/10"},
        {"ordered, received", {{"Bestilt", -1}, {"Alt mottatt", -1}}, "15/0", "10/0"},
        {"received twice", {{"Bestilt", -1}, {"Alt mottatt", -1}, {"Alt mottatt", -1}}, "15/0", "10/0"},
        {"partly", {{"Bestilt", -1}, {"Delvis mottatt", 4}}, "9/6", "4/6"},
        {"partly twice", {{"Bestilt", -1}, {"Delvis mottatt", 4}, {"Delvis mottatt", -1}}, "9/6", "4/6"},
        {"partly, more", {{"Bestilt", -1}, {"Delvis mottatt", 4}, {"Delvis mottatt", 7}}, "12/3", "7/3"},
        {"partly, then all", {{"Bestilt", -1}, {"Delvis mottatt", 4}, {"Alt mottatt", -1}}, "15/0", "10/0"},
        {"confirmed", {{"Bestilt", -1}, {"Ordrebekreftet", -1}}, "5/10", "0/10"},
        {"received unordered", {{"Alt mottatt", -1}}, "15/0", "10/0"},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        sql("DELETE FROM po");
        sql("DELETE FROM items");
        sql("DELETE FROM product");
        sql("INSERT INTO product (productcode, instock, user_favorite) VALUES ('A', 5, 1)");
        ASSERT_TRUE(dm.ProductTable.open());
        openDocument(dm.POTable, "po", "poid");
        addLine("poid", "A", 10, 0, 40);
        // The remainder is set to the ordered count, as for a line not yet received.
        sql("UPDATE items SET itemremain=itemcount");
        reselectLines();
        for (const Step& st : s.steps) {
            if (st.delivered >= 0) {
                // The delivered count is set on the first and only line before the status step.
                dm.ItemsQuery.first();
                dm.ItemsQuery.setValue("itemdelivered", st.delivered);
                ASSERT_TRUE(dm.ItemsQuery.post());
            }
            ASSERT_TRUE(POUpdateStatus(dm, st.status));
            EXPECT_EQ(scalar("SELECT status FROM po"), st.status);
        }
        EXPECT_EQ(product("A"), s.product);
        EXPECT_EQ(scalar("SELECT CONCAT(itemdelivered,'/',itemremain) FROM items"), s.line);
        // The product dataset shows the new figures.
        ASSERT_TRUE(dm.ProductTable.locate("productcode", "A"));
        // The status change refreshes the product dataset as well.
        EXPECT_EQ(dm.ProductTable.asString("instock") + "/" + dm.ProductTable.asString("inorder"), s.product);
    }
}

// ---- invoice posting ------------------------------------------------------------

class PostingTest : public TotalsTest {
protected:
    void SetUp() override
    {
        TotalsTest::SetUp();
        // Entries go from sales account 3000 to receivables account 1500.
        SetRegInt("PosteringKontoFaktura", 3000);
        SetRegInt("PosteringKontoFordring", 1500);
        // Invoice 1001 of 1000 with 250 VAT, with one line of 4 × 250 at code 0.
        sql("INSERT INTO invoice (id, ordernumber, status, companyid, ordertotal, orderVAT, vatcode, subject, "
            "projectid, systemid, assetid) VALUES (1, '1001', 'Ikke startet', 4, 1000, 250, 0, 'Mars', 5, 6, 7)");
        sql("INSERT INTO items (invoiceid, itemcount, price, VATcode, `sum`) VALUES (1, 4, 250, 0, 1000)");
        ASSERT_TRUE(dm.InvoiceTable.open());
        ASSERT_TRUE(dm.InvoiceTable.locate("id", 1));
    }
};

TEST_F(PostingTest, PostsOnceWithEveryField)
{
    ASSERT_TRUE(PostInvoice(dm));
    EXPECT_EQ(scalar("SELECT status FROM invoice"), "Fakturert");
    EXPECT_EQ(dm.InvoiceTable.asString("status"), "Fakturert");
    // The text comes from the subject, subprojectid from systemid 6 and invoiceno from ordernumber
    // 1001, with user 7 and group 3.
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', entrydate=CURDATE(), companyid, `sum`, entrytext, vatcode, from_account, "
                     "to_account, vatsum, projectid, subprojectid, assetid, invoiceno, `user`, usergroup) FROM entries"),
              "1|4|1000|Mars|0|3000|1500|250|5|6|7|1001|7|3");
    EXPECT_EQ(CurrentSession().EntriesDate, QDate::currentDate());
    // Approving again books nothing more.
    EXPECT_FALSE(PostInvoice(dm));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM entries"), "1");
}

// Another workstation approves the same invoice while this one still shows
// it as not invoiced.
TEST_F(PostingTest, ApprovalOnTwoWorkstationsPostsOnce)
{
    TDatabaseModule other;
    ASSERT_TRUE(other.MyConnection.open(db->params()));
    ASSERT_TRUE(other.InvoiceTable.open());
    ASSERT_TRUE(PostInvoice(other));
    // dm's dataset shows the old status until its own PostInvoice fails and refreshes it.
    EXPECT_EQ(dm.InvoiceTable.asString("status"), "Ikke startet");
    EXPECT_FALSE(PostInvoice(dm));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM entries"), "1");
    EXPECT_EQ(dm.InvoiceTable.asString("status"), "Fakturert");
}

TEST_F(PostingTest, SimultaneousApprovalsPostOnce)
{
    for (int round = 0; round < 5; ++round) {
        sql("UPDATE invoice SET status='Ikke startet'");
        sql("DELETE FROM entries");
        // ready holds both threads until each has connected, so the two PostInvoice calls overlap;
        // posted counts the successes.
        std::atomic<int> posted{0}, ready{0};
        const ConnectParams params = db->params();
        auto station = [&] {
            TDatabaseModule m;
            // If an open fails, the thread returns without counting, and the check on ready
            // reports it.
            if (!m.MyConnection.open(params) || !m.InvoiceTable.open()) return;
            ++ready;
            while (ready.load() < 2) std::this_thread::yield();
            if (PostInvoice(m)) ++posted;
        };
        std::thread a(station), b(station);
        a.join();
        b.join();
        ASSERT_EQ(ready.load(), 2);
        // Exactly one post succeeds in each of the five rounds.
        EXPECT_EQ(posted.load(), 1);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM entries"), "1");
    }
}

TEST_F(PostingTest, OverlongTextIsShortenedNotLost)
{
    // Logging is on so the warning lands in LogStrings.
    LogToFile = true;
    LogStrings.clear();
    // 120 æ plus the 8 characters of "Ærlig AS" make 128.
    const QString subject = QString(120, QChar(0x00E6)) + "Ærlig AS";  // 128 characters, the column takes 127
    sql("UPDATE invoice SET subject='" + subject + "'");
    ASSERT_TRUE(dm.InvoiceTable.refresh());
    ASSERT_TRUE(PostInvoice(dm));
    LogToFile = false;
    // The text is cut to 127 characters, and a log line holding ADVARSEL: and invoice 1001 reports
    // it.
    EXPECT_EQ(scalar("SELECT entrytext FROM entries"), subject.left(127));
    bool warned = false;
    for (const QString& l : LogStrings) warned |= l.contains("ADVARSEL:") && l.contains("1001");
    EXPECT_TRUE(warned);
}

TEST_F(PostingTest, UnknownVatCodePostsNothing)
{
    // Code 6 is unknown: no status change and no entries.
    sql("UPDATE items SET VATcode=6");
    ASSERT_TRUE(dm.InvoiceTable.refresh());
    EXPECT_FALSE(PostInvoice(dm));
    EXPECT_EQ(scalar("SELECT status FROM invoice"), "Ikke startet");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM entries"), "0");
}

// An invoice is posted with its own VAT, one posting per rate of its lines:
// never the total times the header's code.
TEST_F(PostingTest, OnePostingPerRateWithTheLinesOwnVat)
{
    struct Line {
        double count, price, discount;
        int code;
    };
    struct Case {
        const char* name;
        std::vector<Line> lines;
        const char* headerCode;  // the invoice's own code, ignored unless the price is fixed
        const char* lockedPrice; // empty: not fixed
        const char* postings;    // code:sum:vatsum per posting, by code
    } cases[] = {
        // Lines at 25, 15 and 12 %; each line's net rounded to øre first
        // (2.675 -> 2.68), the VAT once per rate.
        {"mixed", {{1, 2.675, 0, 0}, {3, 33.333, 0, 0}, {1, 200, 10, 1}, {7, 1.15, 0, 2}}, "0", "",
         "0:102.68:25.67,1:180:27,2:8.05:0.97"},
        // The header says 25 %, the lines are all 0 %: posted without VAT.
        {"zero rate", {{2, 500, 0, 4}}, "0", "", "4:1000:0"},
        {"raw fish", {{1, 1000, 0, 3}}, "0", "", "3:1000:111.1"},
        // A fixed price is one posting at the invoice's own code.
        {"fixed price", {{1, 800, 0, 0}, {1, 100, 0, 2}}, "1", "1000", "1:1000:150"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own invoice, ids from 101 and numbers from 7001, so its entries are
        // found by invoiceno.
        const QString id = QString::number(100 + ++n), number = QString::number(7000 + n);
        // Header totals of 99999 show that posting uses the lines, not the stored totals.
        sql(QStringLiteral("INSERT INTO invoice (id, ordernumber, status, companyid, vatcode, pricelock, lockedprice, "
                           "ordertotal, orderVAT) VALUES (%1, '%2', 'Ikke startet', 4, %3, %4, %5, 99999, 99999)")
                .arg(id, number, c.headerCode, QString(*c.lockedPrice ? "1" : "0"),
                     QString(*c.lockedPrice ? c.lockedPrice : "0")));
        for (const Line& l : c.lines)
            sql(QStringLiteral("INSERT INTO items (invoiceid, itemcount, price, discount, VATcode) VALUES (%1, %2, %3, "
                               "%4, %5)")
                    .arg(id, SqlNum(l.count), SqlNum(l.price), SqlNum(l.discount))
                    .arg(l.code));
        ASSERT_TRUE(dm.InvoiceTable.refresh());
        ASSERT_TRUE(dm.InvoiceTable.locate("id", id.toLongLong()));
        ASSERT_TRUE(PostInvoice(dm)) << dialogs.lastMessage().toStdString();
        EXPECT_EQ(scalar("SELECT GROUP_CONCAT(vatcode, ':', `sum`, ':', vatsum ORDER BY vatcode) FROM entries WHERE "
                         "invoiceno='" + number + "'"),
                  QString::fromLatin1(c.postings));
        // No currency, rate 0, and the same two accounts.
        EXPECT_EQ(scalar("SELECT GROUP_CONCAT(DISTINCT CONCAT(from_account, '>', to_account, '|', currency, '|', "
                         "exchangerate)) FROM entries WHERE invoiceno='" + number + "'"),
                  "3000>1500||0");
    }
}

TEST_F(PostingTest, ForeignCurrencyIsPostedOnlyWithARate)
{
    sql("UPDATE invoice SET currency='eur'");
    // 2 × 100 at code 0, 25 %.
    sql("UPDATE items SET itemcount=2, price=100");  // 200 EUR and 50 EUR VAT
    ASSERT_TRUE(dm.InvoiceTable.refresh());
    // Without a rate, posting is refused with a message naming EUR and the word kurs.
    EXPECT_FALSE(PostInvoice(dm));
    EXPECT_TRUE(dialogs.lastMessage().contains("EUR")) << dialogs.lastMessage().toStdString();
    EXPECT_TRUE(dialogs.lastMessage().contains("kurs"));
    EXPECT_EQ(scalar("SELECT status FROM invoice"), "Ikke startet");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM entries"), "0");

    ASSERT_TRUE(PostInvoice(dm, 11.4825));
    // 200 × 11.4825 = 2296.5, and 50 × 11.4825 = 574.125, giving 574.13; the currency amounts are
    // kept beside them.
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', `sum`, vatsum, currency, currencysum, currencyvat, exchangerate) FROM entries"),
              "2296.5|574.13|EUR|200|50|11.4825");
    // Changing the text of the posting later keeps the VAT it was posted with.
    ASSERT_TRUE(dm.EntriesTable.open());
    ASSERT_TRUE(dm.EntriesTable.locate("invoiceno", "1001"));
    ASSERT_TRUE(dm.EntriesTable.edit());
    dm.EntriesTable.setValue("entrytext", "Mars, EUR");
    ASSERT_TRUE(dm.EntriesTable.post());
    // Editing only the text keeps the VAT as posted.
    EXPECT_EQ(scalar("SELECT vatsum FROM entries"), "574.13");
    // A changed amount is the user's: its VAT follows the code again.
    ASSERT_TRUE(dm.EntriesTable.edit());
    dm.EntriesTable.setValue("sum", 2000.0);
    ASSERT_TRUE(dm.EntriesTable.post());
    // 2000 × 25 % = 500.
    EXPECT_EQ(scalar("SELECT vatsum FROM entries"), "500");

    double rate = 0;
    // Refused: empty, zero, negative, not a number, nine decimals, an exponent and trailing text.
    for (const char* bad : {"", "0", "-1", "abc", "11,123456789", "1e3", "11.5 EUR"})
        EXPECT_FALSE(ParseExchangeRate(bad, rate)) << bad;
    // Surrounding spaces and a decimal comma are accepted.
    ASSERT_TRUE(ParseExchangeRate(" 11,4825 ", rate));
    EXPECT_DOUBLE_EQ(rate, 11.4825);
}

TEST_F(PostingTest, InvoiceWithoutLinesIsNotPosted)
{
    sql("DELETE FROM items");
    EXPECT_FALSE(PostInvoice(dm));
    // Refused with a message, and nothing is changed.
    EXPECT_TRUE(dialogs.lastMessage().contains("ingen varelinjer"));
    EXPECT_EQ(scalar("SELECT status FROM invoice"), "Ikke startet");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM entries"), "0");
}

// ---- bulk prices ------------------------------------------------------------------

TEST_F(TotalsTest, UpdateAllProductsRecomputesEveryProduct)
{
    sql("INSERT INTO product (productcode, cost, discount, freight, direct_cost, addpercent, addsum, value, "
        "lastpriceupdate) VALUES ('A', 100, 10, 5, 2, 20, 10, 0, '2001-01-01'), ('B', 50, 0, 0, 0, 100, 0, 80, NULL)");
    // An empty filter puts every product in the dataset, not only favourites.
    dm.ProductTable.setFilter(QString());
    ASSERT_TRUE(dm.ProductTable.open());
    UpdateAllProducts(dm);
    // A's real cost 97 is 100 less 10 %, plus freight 5 and direct cost 2; B's price is 50 plus
    // 100 %. value is unchanged, user 7 and group 3 are set, and lastpriceupdate is left as it
    // was, NULL included.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', real_cost, price, value, `user`, usergroup, "
                     "IFNULL(lastpriceupdate,'-')) ORDER BY productcode) FROM product"),
              "97|130|0|7|3|2001-01-01 00:00:00,50|100|80|7|3|-");
    ASSERT_TRUE(dm.ProductTable.locate("productcode", "B"));
    // The dataset shows the recomputed price.
    EXPECT_DOUBLE_EQ(dm.ProductTable.asFloat("price"), 100);
}

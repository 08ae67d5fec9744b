// New-row defaults, document numbers, the item-line, product and posting
// rules on save, and the questions before a deletion.
#include "rules_fixture.h"

#include "core/felles.h"
#include "data/recorddefaults.h"

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Gives today's date as DateStr writes it, the form the checks below expect from date-only default
// fields.
QString today() { return DateStr(QDate::currentDate()); }
// The same date with a zero time, the form the checks below expect from date-and-time default
// fields that are filled with a date alone.
QString todayMidnight() { return today() + " 00:00:00"; }

} // namespace

// Each case inserts a new row on one dataset and compares one default field, then cancels, so no
// case sees a row left by another.
TEST_F(RulesTest, NewRowDefaultsPerTable)
{
    // These session values come back as the item line's foreign keys below, e.g. CurrentOrderID 11
    // is expected as ItemsQuery.orderid "11" and CurrentVATcode 2 as its VATcode.
    CurrentSession().CurrentVATcode = 2;
    CurrentSession().CurrentOrderID = 11;
    CurrentSession().CurrentPOID = 12;
    CurrentSession().CurrentOfferID = 13;
    CurrentSession().CurrentInvoiceID = 14;
    CurrentSession().CurrentProjectID = 15;
    CurrentSession().CurrentSubProjectID = 16;
    CurrentSession().CurrentAssetID = 17;
    // The expected invoice payment default is this setting's text unchanged, "14 dager".
    SetRegStr("FakturaDager", "14 dager");
    // The five company settings are expected back as the purchase order's deliveryaddress: name,
    // post address and street address each on its own CRLF-ended line, then postal number and
    // place joined by a space.
    SetRegStr("Firma_Navn", "Bakeri Ærlig AS");
    SetRegStr("Firma_PostAdresse", "Postboks 5");
    SetRegStr("Firma_GateAdresse", "Storgata 2");
    SetRegStr("Firma_PostNr", "0150");
    SetRegStr("Firma_PostSted", "Oslo");

    // A pointer to member lets one table of cases reach any dataset of the fixture's module; it is
    // applied to dm in the loop.
    struct Case {
        Dataset TDatabaseModule::*ds;
        const char* field;
        QString want;
    } cases[] = {
        {&TDatabaseModule::CompanyTable, "usergroup", "3"},
        {&TDatabaseModule::CompanyTable, "user", "7"},
        {&TDatabaseModule::DocumentQuery, "created", today()},
        {&TDatabaseModule::JobQuery, "allday", "0"},
        {&TDatabaseModule::JobQuery, "outdoor", "0"},
        {&TDatabaseModule::JobQuery, "userid", "7"},
        {&TDatabaseModule::NewsTable, "newsdate", todayMidnight()},
        {&TDatabaseModule::NewsTable, "author", "7"},
        {&TDatabaseModule::NewsTable, "status", "1"},
        {&TDatabaseModule::ProductTable, "value", "100"},
        {&TDatabaseModule::ProductTable, "web", "0"},
        {&TDatabaseModule::ProductTable, "sale", "0"},
        {&TDatabaseModule::ProductTable, "user_favorite", "0"},
        {&TDatabaseModule::ProductTable, "lastpriceupdate", todayMidnight()},
        {&TDatabaseModule::ProductTable, "ownproduction", "0"},
        {&TDatabaseModule::ItemsQuery, "date", todayMidnight()},
        {&TDatabaseModule::ItemsQuery, "VATcode", "2"},
        {&TDatabaseModule::ItemsQuery, "orderid", "11"},
        {&TDatabaseModule::ItemsQuery, "poid", "12"},
        {&TDatabaseModule::ItemsQuery, "offerid", "13"},
        {&TDatabaseModule::ItemsQuery, "invoiceid", "14"},
        {&TDatabaseModule::ItemsQuery, "projectid", "15"},
        {&TDatabaseModule::ItemsQuery, "subprojectid", "16"},
        {&TDatabaseModule::ItemsQuery, "assetid", "17"},
        {&TDatabaseModule::ItemsQuery, "itemremain", "0"},
        {&TDatabaseModule::ItemsQuery, "itemdelivered", "0"},
        {&TDatabaseModule::EntriesTable, "entrydate", today()},
        {&TDatabaseModule::EntriesTable, "vatcode", "0"},
        {&TDatabaseModule::OrderTable, "orderdate", today()},
        {&TDatabaseModule::OrderTable, "userid", "7"},
        {&TDatabaseModule::OrderTable, "status", "Ikke startet"},
        {&TDatabaseModule::OrderTable, "ordernumber", "1"},
        {&TDatabaseModule::OrderTable, "department", "Salg"},
        {&TDatabaseModule::OrderTable, "vatcode", "0"},
        {&TDatabaseModule::OfferTable, "status", "Ikke bestilt"},
        {&TDatabaseModule::OfferTable, "ordernumber", "1"},
        {&TDatabaseModule::InvoiceTable, "status", "Ikke startet"},
        {&TDatabaseModule::InvoiceTable, "payment", "14 dager"},
        {&TDatabaseModule::POTable, "status", "Ikke bestilt"},
        {&TDatabaseModule::POTable, "department", "Salg"},
        {&TDatabaseModule::POTable, "deliveryaddress", "Bakeri Ærlig AS\r\nPostboks 5\r\nStorgata 2\r\n0150 Oslo"},
        {&TDatabaseModule::CalendarTable, "userid", "7"},
        {&TDatabaseModule::CalendarTable, "event_type", "0"},
        {&TDatabaseModule::CalendarTable, "read_order", "0"},
    };
    for (const Case& c : cases) {
        // Binds the case's dataset on this test's module; several cases share one dataset.
        Dataset& ds = dm.*c.ds;
        SCOPED_TRACE(ds.tableName().toStdString() + "." + c.field);
        // Opens only when still closed, since many consecutive cases use the same dataset.
        ASSERT_TRUE(ds.isOpen() || ds.open()) << ds.lastError().toStdString();
        ASSERT_TRUE(ds.insert());
        EXPECT_EQ(ds.asString(c.field), c.want);
        // Cancelling keeps the table empty, which is why both order and offer still expect
        // ordernumber "1" however many cases ran before.
        ds.cancel();
    }
}

// Every dataset that can take a new row stamps it with its owner.
TEST_F(RulesTest, EveryNewRowCarriesItsOwner)
{
    // The expected owner 3 and 7 are the fixture's MyLoginGroup and MyLoginID; rwx_all is expected
    // to start at "0".
    for (Dataset* ds : dm.datasets()) {
        // These two datasets are left out of the check.
        if (ds == &dm.CompanyMiniQuery || ds == &dm.SubProjectTable) continue;
        SCOPED_TRACE(ds->tableName().toStdString());
        ASSERT_TRUE(ds->open()) << ds->lastError().toStdString();
        ASSERT_TRUE(ds->insert());
        EXPECT_EQ(ds->asInt("usergroup"), 3);
        EXPECT_EQ(ds->asInt("user"), 7);
        EXPECT_EQ(ds->asString("rwx_all"), "0");
        // The row is never saved, so each dataset is checked on a new row only.
        ds->cancel();
    }
}

// Posting a row the user never touched must write the defaults the insert showed, including the
// ordernumber "1" of an empty table.
TEST_F(RulesTest, SavedDocumentKeepsItsDefaults)
{
    ASSERT_TRUE(dm.OrderTable.open());
    ASSERT_TRUE(dm.OrderTable.insert());
    ASSERT_TRUE(dm.OrderTable.post());
    EXPECT_EQ(scalar("SELECT CONCAT(ordernumber,'|',status,'|',userid,'|',department,'|',`user`) FROM orders"),
              "1|Ikke startet|7|Salg|7");
    // The date is compared by the server against CURDATE, so no date text format is involved.
    EXPECT_EQ(scalar("SELECT orderdate=CURDATE() FROM orders"), "1");
}

// ---- document numbers ----------------------------------------------------

TEST_F(RulesTest, DocumentNumbersFollowTheNumericMaximumOfEachTable)
{
    // Each case ties a dataset to its table name for raw SQL and to the session field that, per
    // the check below, holds the highest existing number after an insert.
    struct Case {
        Dataset TDatabaseModule::*ds;
        const char* table;
        int* last;
    } cases[] = {{&TDatabaseModule::OrderTable, "orders", &CurrentSession().LastOrderNumber},
                 {&TDatabaseModule::OfferTable, "offer", &CurrentSession().LastOfferNumber},
                 {&TDatabaseModule::InvoiceTable, "invoice", &CurrentSession().LastInvoiceNumber},
                 {&TDatabaseModule::POTable, "po", &CurrentSession().LastPONumber}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        Dataset& ds = dm.*c.ds;
        // "9" sorts after "10" as text; "A-77" and the blank are no numbers.
        sql(QStringLiteral("INSERT INTO `%1` (ordernumber) VALUES ('57'),('9'),('10'),('A-77'),(''),(' 12 ')")
                .arg(c.table));
        // A filter that hides the highest number changes nothing.
        ds.setFilter("ordernumber='9'");
        ASSERT_TRUE(ds.open());
        ASSERT_TRUE(ds.insert());
        // Of the inserted values only '57', '9', '10' and ' 12 ' are numbers, so the numeric
        // maximum 57 gives 58; a text maximum would be '9' and give 10, and counting 'A-77' as 77
        // would give 78.
        EXPECT_EQ(ds.asString("ordernumber"), "58");
        // The session records the highest number found, 57, not the one handed to the new row.
        EXPECT_EQ(*c.last, 57);
        ASSERT_TRUE(ds.post());
        // Exactly one saved row carries 58, so the number shown at insert is the one stored.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM `%1` WHERE ordernumber='58'").arg(c.table)), "1");
        // Clears the filter again so the dataset is left unfiltered.
        ds.setFilter(QString());
    }
}

// The server keeps the highest number as rows come, change and go, from
// any program; without its record the table itself is read.
TEST_F(RulesTest, HighestNumberFollowsEveryChange)
{
    // Closing and reopening before each insert makes the proposed number reflect the latest table
    // contents; cancel keeps the probe row from being saved.
    auto next = [this] {
        dm.OrderTable.close();
        EXPECT_TRUE(dm.OrderTable.open());
        EXPECT_TRUE(dm.OrderTable.insert());
        const QString n = dm.OrderTable.asString("ordernumber");
        dm.OrderTable.cancel();
        return n;
    };
    // '7' and '30' are numbers and 'x' is not, so the next number is 31.
    sql("INSERT INTO orders (ordernumber) VALUES ('7'),('30'),('x')");
    EXPECT_EQ(next(), "31");
    // Raising '7' to '40' makes 40 the highest, giving 41.
    sql("UPDATE orders SET ordernumber='40' WHERE ordernumber='7'");
    EXPECT_EQ(next(), "41");
    sql("DELETE FROM orders WHERE ordernumber='40'");  // the highest goes: the next below counts
    EXPECT_EQ(next(), "31");
    // Removing a row that is no number leaves the highest at 30.
    sql("DELETE FROM orders WHERE ordernumber='x'");
    EXPECT_EQ(next(), "31");
    sql("DELETE FROM kv_docnumber");
    sql("INSERT INTO orders (ordernumber) VALUES ('3')");  // a record of '3' alone would be wrong
    // Emptying the record again removes anything the insert of '3' may have written, so 31 here
    // can only come from reading the whole table.
    sql("DELETE FROM kv_docnumber");
    EXPECT_EQ(next(), "31");
}

// An empty invoice table starts at 1, and the row just saved moves the next proposal to 2 without
// reopening the dataset.
TEST_F(RulesTest, FirstDocumentIsNumberOne)
{
    ASSERT_TRUE(dm.InvoiceTable.open());
    ASSERT_TRUE(dm.InvoiceTable.insert());
    EXPECT_EQ(dm.InvoiceTable.asString("ordernumber"), "1");
    ASSERT_TRUE(dm.InvoiceTable.post());
    ASSERT_TRUE(dm.InvoiceTable.insert());
    EXPECT_EQ(dm.InvoiceTable.asString("ordernumber"), "2");
}

// '5' exists, so the default proposal would be 6; a typed number that is no number at all must
// still be saved as typed.
TEST_F(RulesTest, TypedNumberIsKept)
{
    sql("INSERT INTO orders (ordernumber) VALUES ('5')");
    ASSERT_TRUE(dm.OrderTable.open());
    ASSERT_TRUE(dm.OrderTable.insert());
    dm.OrderTable.setValue("ordernumber", "2024-17");
    ASSERT_TRUE(dm.OrderTable.post());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM orders WHERE ordernumber='2024-17'"), "1");
}

// Two workstations open a new order at the same time; both are shown 1,
// and the second to save gets 2.
TEST_F(RulesTest, TwoWorkstationsNeverSaveTheSameNumber)
{
    // A second module on its own connection plays the other workstation.
    TDatabaseModule other;
    ASSERT_TRUE(other.MyConnection.open(db->params()));
    ASSERT_TRUE(dm.OrderTable.open());
    ASSERT_TRUE(other.OrderTable.open());
    ASSERT_TRUE(dm.OrderTable.insert());
    ASSERT_TRUE(other.OrderTable.insert());
    // Neither row is saved yet, so both insert on an empty table and are shown 1.
    EXPECT_EQ(dm.OrderTable.asString("ordernumber"), "1");
    EXPECT_EQ(other.OrderTable.asString("ordernumber"), "1");
    ASSERT_TRUE(other.OrderTable.post());
    // dm saves after 1 was taken, so its number is settled at save time and the dataset then shows
    // 2.
    ASSERT_TRUE(dm.OrderTable.post());
    EXPECT_EQ(dm.OrderTable.asString("ordernumber"), "2");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(ordernumber ORDER BY id) FROM orders"), "1,2");
    // The other workstation goes on numbering after it.
    ASSERT_TRUE(other.OrderTable.insert());
    ASSERT_TRUE(other.OrderTable.post());
    EXPECT_EQ(other.OrderTable.asString("ordernumber"), "3");
}

TEST_F(RulesTest, SimultaneousSavesGetDistinctNumbers)
{
    // Four workstations save 50 orders each at the same moment: the numbers
    // are 1 to 200, each once.
    constexpr int stations = 4, perStation = 50;
    // Atomic because all four threads count failures at once.
    std::atomic<int> failures{0};
    const ConnectParams params = db->params();
    auto station = [&] {
        // Each thread gets its own module and connection, as separate workstations would.
        TDatabaseModule m;
        if (!m.MyConnection.open(params) || !m.OrderTable.open()) {
            ++failures;
            return;
        }
        // A failed insert or post is counted, not retried, so any failure shows in the check
        // below.
        for (int i = 0; i < perStation; ++i)
            if (!m.OrderTable.insert() || !m.OrderTable.post()) ++failures;
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < stations; ++i) threads.emplace_back(station);
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
    // A distinct count equal to the row count means no number was saved twice.
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT ordernumber) FROM orders"), QString::number(stations * perStation));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM orders"), QString::number(stations * perStation));
    // CAST compares as numbers; as text '99' would outrank '200'. With 200 distinct values, a
    // minimum of 1 and a maximum of 200 mean 1 to 200 with no gap.
    EXPECT_EQ(scalar("SELECT MIN(CAST(ordernumber AS UNSIGNED)) FROM orders"), "1");
    EXPECT_EQ(scalar("SELECT MAX(CAST(ordernumber AS UNSIGNED)) FROM orders"), QString::number(stations * perStation));
}

TEST_F(RulesTest, NumberOfAGivenUpRowGoesBack)
{
    ASSERT_TRUE(dm.OrderTable.open());
    ASSERT_TRUE(dm.OrderTable.insert());
    ASSERT_TRUE(dm.OrderTable.post());
    EXPECT_EQ(dm.OrderTable.asString("ordernumber"), "1");

    // The server refuses the next row after its number was taken; the user
    // gives the row up, and the number is free again.
    ASSERT_TRUE(db->admin().exec("CREATE TRIGGER refuse BEFORE INSERT ON orders FOR EACH ROW "
                                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='nei'"));
    // The trigger makes every insert into orders fail, so the post below cannot save.
    ASSERT_TRUE(dm.OrderTable.insert());
    EXPECT_FALSE(dm.OrderTable.post());
    EXPECT_FALSE(dm.OrderTable.post());  // a second try keeps the same number
    // After the failed saves the counter holds 2, the number handed to the refused row.
    EXPECT_EQ(scalar("SELECT highest FROM kv_docnumber WHERE tablename='orders'"), "2");
    dm.OrderTable.cancel();
    // Cancelling the row returns its number, taking the counter back to 1.
    EXPECT_EQ(scalar("SELECT highest FROM kv_docnumber WHERE tablename='orders'"), "1");

    ASSERT_TRUE(db->admin().exec("DROP TRIGGER refuse"));
    ASSERT_TRUE(dm.OrderTable.insert());
    ASSERT_TRUE(dm.OrderTable.post());
    // With the trigger gone the next saved row gets the returned number 2, leaving no gap.
    EXPECT_EQ(dm.OrderTable.asString("ordernumber"), "2");

    // Without its counter row (a database from before it) the table's
    // highest number is the start.
    ASSERT_TRUE(db->admin().exec("DELETE FROM kv_docnumber WHERE tablename='orders'"));
    // With the counter row gone, renaming '2' to '41' makes 41 the table's highest, so the next
    // save gets 42.
    ASSERT_TRUE(db->admin().exec("UPDATE orders SET ordernumber='41' WHERE ordernumber='2'"));
    ASSERT_TRUE(dm.OrderTable.insert());
    ASSERT_TRUE(dm.OrderTable.post());
    EXPECT_EQ(dm.OrderTable.asString("ordernumber"), "42");
}

// A database not upgraded yet has no numbering function on the server; the
// numbers are taken as before, and a row refused then takes none.
TEST_F(RulesTest, NumbersWithoutTheServerFunction)
{
    // Logging is switched on and the log cleared so the warning about the missing function can be
    // counted.
    LogToFile = true;
    LogStrings.clear();
    // Without this function the numbering runs without it, and per the checks below still gives 1
    // and 2.
    ASSERT_TRUE(db->admin().exec("DROP FUNCTION kv_take_docnumber"));
    ASSERT_TRUE(dm.InvoiceTable.open());
    for (const char* expected : {"1", "2"}) {
        ASSERT_TRUE(dm.InvoiceTable.insert());
        ASSERT_TRUE(dm.InvoiceTable.post());
        EXPECT_EQ(dm.InvoiceTable.asString("ordernumber"), expected);
    }
    EXPECT_EQ(LogStrings.filter("mangler nummerfunksjonen").size(), 1);  // said once, not at every row
    ASSERT_TRUE(db->admin().exec("CREATE TRIGGER refuse BEFORE INSERT ON invoice FOR EACH ROW "
                                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='nei'"));
    // This refused row is given up with cancel, and by the checks below it must take no number.
    ASSERT_TRUE(dm.InvoiceTable.insert());
    EXPECT_FALSE(dm.InvoiceTable.post());
    dm.InvoiceTable.cancel();
    ASSERT_TRUE(db->admin().exec("DROP TRIGGER refuse"));
    // The counter stays at 2 through the refused row, and only 1 and 2 exist in the table.
    EXPECT_EQ(scalar("SELECT highest FROM kv_docnumber WHERE tablename='invoice'"), "2");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(ordernumber ORDER BY id) FROM invoice"), "1,2");
}

// ---- item lines ------------------------------------------------------------

TEST_F(RulesTest, ItemLineSumsOnSave)
{
    // Worked numbers: 3 × 100 less 10% discount gives 270, while cost 3 × 60 gives 180 with no
    // discount; a 100% discount zeroes the sum but keeps the cost 50, a zero count zeroes both,
    // and a count of -2 gives -100 and -60.
    struct Case {
        double count, price, discount, cost, sum, sumcost;
    } cases[] = {
        {3, 100, 10, 60, 270, 180},
        {2.5, 40, 0, 10, 100, 25},
        {1, 200, 100, 50, 0, 50},
        {0, 100, 10, 60, 0, 0},
        {-2, 50, 0, 30, -100, -60},
    };
    ASSERT_TRUE(dm.ItemsQuery.open());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        ASSERT_TRUE(dm.ItemsQuery.insert());
        dm.ItemsQuery.setValue("itemcount", c.count);
        dm.ItemsQuery.setValue("price", c.price);
        dm.ItemsQuery.setValue("discount", c.discount);
        dm.ItemsQuery.setValue("cost", c.cost);
        ASSERT_TRUE(dm.ItemsQuery.post());
        // currentId after post is the new row's id, used to read what the server stored rather
        // than what the dataset shows.
        const QString id = QString::number(dm.ItemsQuery.currentId());
        EXPECT_DOUBLE_EQ(number("SELECT `sum` FROM items WHERE id=" + id), c.sum);
        EXPECT_DOUBLE_EQ(number("SELECT sumcost FROM items WHERE id=" + id), c.sumcost);
    }
}

// A saved line's mark is expected in the session's LastMark.
TEST_F(RulesTest, ItemLineMarkBecomesLastMark)
{
    ASSERT_TRUE(dm.ItemsQuery.open());
    ASSERT_TRUE(dm.ItemsQuery.insert());
    dm.ItemsQuery.setValue("mark", "Etasje 2");
    ASSERT_TRUE(dm.ItemsQuery.post());
    EXPECT_EQ(CurrentSession().LastMark, "Etasje 2");
}

// Of delivered and remaining, the one changed wins; when neither changed
// the remainder follows the count and no delivery is made up.
TEST_F(RulesTest, DeliveredAndRemainingFollowWhatTheUserChanged)
{
    // The line starts with count 10; each step changes one field, saves, and checks the pair.
    ASSERT_TRUE(dm.ItemsQuery.open());
    ASSERT_TRUE(dm.ItemsQuery.insert());
    dm.ItemsQuery.setValue("itemcount", 10.0);
    ASSERT_TRUE(dm.ItemsQuery.post());
    struct Step {
        const char* field;
        double value;
        double delivered, remain;
    } steps[] = {
        {"itemdelivered", 4, 4, 6},
        {"itemremain", 2, 8, 2},
        {"itemcount", 12, 8, 4},   // more ordered: still 8 delivered
        {"itemcount", 9, 8, 1},
        {"itemremain", 0, 9, 0},
        {"itemdelivered", 0, 0, 9},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.field) + "=" + std::to_string(s.value));
        dm.ItemsQuery.setValue(s.field, s.value);
        ASSERT_TRUE(dm.ItemsQuery.post());
        EXPECT_DOUBLE_EQ(dm.ItemsQuery.asFloat("itemdelivered"), s.delivered);
        EXPECT_DOUBLE_EQ(dm.ItemsQuery.asFloat("itemremain"), s.remain);
    }
    // The last state, delivered 0 and remaining 9, is what the server holds.
    EXPECT_EQ(scalar("SELECT CONCAT(itemdelivered,'/',itemremain) FROM items"), "0/9");
}

// On a new line a typed remainder of 3 out of 10 makes delivered 10-3=7.
TEST_F(RulesTest, NewLineWithARemainderTypedIn)
{
    ASSERT_TRUE(dm.ItemsQuery.open());
    ASSERT_TRUE(dm.ItemsQuery.insert());
    dm.ItemsQuery.setValue("itemcount", 10.0);
    dm.ItemsQuery.setValue("itemremain", 3.0);
    ASSERT_TRUE(dm.ItemsQuery.post());
    EXPECT_DOUBLE_EQ(dm.ItemsQuery.asFloat("itemdelivered"), 7);
}

// VAT code 5 is refused on save: the row stays in insert state for the user to correct, the
// message names the code, and nothing is written.
TEST_F(RulesTest, ItemLineWithUnknownVatCodeIsRefused)
{
    ASSERT_TRUE(dm.ItemsQuery.open());
    ASSERT_TRUE(dm.ItemsQuery.insert());
    dm.ItemsQuery.setValue("VATcode", 5);
    EXPECT_FALSE(dm.ItemsQuery.post());
    EXPECT_EQ(dm.ItemsQuery.state(), Dataset::Insert);
    EXPECT_TRUE(dialogs.lastMessage().contains("MVA-kode 5"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM items"), "0");
}

// ---- products and postings ----------------------------------------------------

TEST_F(RulesTest, ProductPriceFollowsCostOnSave)
{
    // P1 starts with value 0, an old price date, and a maxstock of 2 below its minstock of 5.
    sql("INSERT INTO product (productcode, value, lastpriceupdate, maxstock, minstock) "
        "VALUES ('P1', 0, '2001-01-01', 2, 5)");
    // With the filter cleared, open shows P1, the table's only row, as the row being edited.
    dm.ProductTable.setFilter(QString());
    ASSERT_TRUE(dm.ProductTable.open());
    dm.ProductTable.setValue("cost", 100.0);
    dm.ProductTable.setValue("discount", 10.0);
    dm.ProductTable.setValue("freight", 5.0);
    dm.ProductTable.setValue("direct_cost", 2.0);
    dm.ProductTable.setValue("addpercent", 20.0);
    dm.ProductTable.setValue("addsum", 10.0);
    dm.ProductTable.setValue("price", 999.0);  // a typed price gives way
    ASSERT_TRUE(dm.ProductTable.post());
    // Expected: real_cost 100 less 10% plus 5 plus 2 = 97; price 130, matching 100 × 1.2 + 10 and
    // replacing the typed 999; value 0 becomes 100; maxstock rises to minstock 5; owner 7 and
    // group 3; price date today.
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', real_cost, price, value, maxstock, `user`, usergroup, "
                     "lastpriceupdate=CURDATE()) FROM product"),
              "97|130|100|5|7|3|1");
}

TEST_F(RulesTest, PostingVatAndDateCarryOver)
{
    ASSERT_TRUE(dm.EntriesTable.open());
    struct Case {
        int code;
        double sum, vatsum;
    } cases[] = {{0, 1000, 250}, {1, 100, 15}, {2, 200, 24}, {3, 100, 11.11}, {4, 1000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(dm.EntriesTable.insert());
        dm.EntriesTable.setValue("sum", c.sum);
        dm.EntriesTable.setValue("vatcode", c.code);
        ASSERT_TRUE(dm.EntriesTable.post());
        EXPECT_DOUBLE_EQ(dm.EntriesTable.asFloat("vatsum"), c.vatsum);
    }
    // The next posting of the run starts on the date of the last one saved.
    ASSERT_TRUE(dm.EntriesTable.insert());
    // This posting's date becomes the default of the next new posting.
    dm.EntriesTable.setValue("entrydate", QDate(2024, 3, 1));
    ASSERT_TRUE(dm.EntriesTable.post());
    ASSERT_TRUE(dm.EntriesTable.insert());
    EXPECT_EQ(dm.EntriesTable.asString("entrydate"), "01.03.2024");
    // A VAT code outside 0 to 4 keeps the row in edit state.
    dm.EntriesTable.setValue("vatcode", 9);
    EXPECT_FALSE(dm.EntriesTable.post());
    EXPECT_EQ(dm.EntriesTable.state(), Dataset::Insert);
}

// ---- deleting ----------------------------------------------------------------

TEST_F(RulesTest, DeleteAsksUnlessConfirmationIsOff)
{
    // The three cases: asked and answered yes deletes, asked and answered no keeps, confirmation
    // off deletes without asking.
    struct Case {
        bool confirm;
        bool answer;
        bool asked, deleted;
    } cases[] = {{true, true, true, true}, {true, false, true, false}, {false, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.confirm) + std::to_string(c.answer));
        // Each case gets a fresh single company row and clears it at the end, so the count is 0 or
        // 1.
        sql("INSERT INTO company (companyname) VALUES ('Firma')");
        ASSERT_TRUE(dm.CompanyTable.open());
        CurrentSession().ConfirmDelete = c.confirm;
        dialogs.questions.clear();
        // One scripted answer per case; the dialog log is emptied first so only this case's
        // question counts.
        dialogs.yesNoAnswers = {c.answer};
        dm.CompanyTable.remove();
        EXPECT_EQ(dialogs.questions.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(dialogs.questions.value(0), "Slette denne posten?");
        }
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM company"), c.deleted ? "0" : "1");
        sql("DELETE FROM company");
    }
}

// An invoice with status 'Fakturert' is refused without any question; another one asks its own
// question even with ConfirmDelete off.
TEST_F(RulesTest, InvoicedInvoiceCannotBeDeleted)
{
    CurrentSession().ConfirmDelete = false;  // invoices ask all the same
    sql("INSERT INTO invoice (ordernumber, status) VALUES ('1', 'Fakturert'), ('2', 'Ikke startet')");
    ASSERT_TRUE(dm.InvoiceTable.open());
    ASSERT_TRUE(dm.InvoiceTable.locate("ordernumber", "1"));
    dialogs.yesNoAnswers = {true};
    EXPECT_FALSE(dm.InvoiceTable.remove());
    EXPECT_TRUE(dialogs.questions.isEmpty());

    ASSERT_TRUE(dm.InvoiceTable.locate("ordernumber", "2"));
    EXPECT_TRUE(dm.InvoiceTable.remove());
    EXPECT_EQ(dialogs.questions, QStringList{"Slette denne fakturaen?"});
    // Only the refused invoice '1' remains.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(ordernumber) FROM invoice"), "1");
}

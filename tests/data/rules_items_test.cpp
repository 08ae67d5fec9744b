// Item lines from products, from time registrations and through the
// clipboard file; calendar entries from standard jobs.
#include "rules_fixture.h"

#include "core/cp1252.h"
#include "core/felles.h"
#include "data/itemcopy.h"

#include <QDir>
#include <QFile>

namespace {

// Fixture with orders 1 and 2 and five products. A,B carries a comma in its code, and HEMMELIG is
// the only product with user_favorite 0; the paste tests rely on both.
class ItemCopyTest : public RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        // The tmp path is set before any test calls ItemsTempFile, so the clipboard file is
        // written under APPDATA/Trelvo/tmp/, and the first test checks that its name ends in
        // /tmp/Items.TXT.
        SetTrelvoPath("tmp", qEnvironmentVariable("APPDATA") + "/Trelvo/tmp/");
        sql("INSERT INTO orders (id, ordernumber) VALUES (1, '1'), (2, '2')");
        sql("INSERT INTO product (productcode, producttext, price, real_cost, piece, user_favorite) VALUES "
            "('ØL-1', 'Øl, mørk', 30, 20, 'STK', 1), ('BRØD', 'Brød grovt', 40, 25, 'STK', 1), "
            "('KAKE', 'Kake', 100, 60, 'STK', 1), ('A,B', 'Med komma', 5, 3, 'STK', 1), "
            "('HEMMELIG', 'Ingen favoritt', 9, 9, 'STK', 0)");
        // Opened after the insert so the product dataset holds the new rows; pasting looks each
        // code up there.
        ASSERT_TRUE(dm.ProductTable.open());
        ASSERT_TRUE(dm.OrderTable.open());
    }
    // Makes order id current everywhere the item code reads it: the located order row, the
    // session's CurrentOrderID and Items_WHERE, and a reselected ItemsQuery. Copy, paste and
    // delete act on ItemsQuery, so every switch of order goes through here.
    void showOrder(int id)
    {
        ASSERT_TRUE(dm.OrderTable.locate("id", id));
        CurrentSession().CurrentOrderID = id;
        CurrentSession().Items_WHERE = "orderid=" + QString::number(id);
        dm.ItemsSQLSelect();
        ASSERT_TRUE(dm.ItemsQuery.isOpen());
    }
    // Flattens an order's lines to productcode|itemcount|price|cost, comma-joined in id order, so
    // one comparison covers the whole order.
    QString lines(int order)
    {
        return scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', productcode, itemcount, price, cost) "
                                     "ORDER BY id) FROM items WHERE orderid=%1")
                          .arg(order));
    }
};

} // namespace

TEST_F(ItemCopyTest, CopyAndPasteThroughItemsFileWithNorwegianLetters)
{
    // Price and cost are 1 on every line, far from the register's 30/20, 40/25 and 100/60, so the
    // later expectations show where a pasted price came from.
    sql("INSERT INTO items (orderid, productcode, itemcount, price, cost, date) VALUES "
        "(1, 'ØL-1', 3, 1, 1, '2024-01-01'), (1, 'BRØD', 1.5, 1, 1, '2024-01-02'), (1, 'KAKE', 2, 1, 1, '2024-01-03')");
    showOrder(1);
    ASSERT_TRUE(CopyItemsToFile(dm));
    EXPECT_TRUE(ItemsTempFile().endsWith("/tmp/Items.TXT"));
    QFile f(ItemsTempFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file holds only code and count, in CP1252 with CRLF line ends, and 1.5 keeps its decimal
    // point.
    EXPECT_EQ(f.readAll(), ToCp1252(QString::fromUtf8("ØL-1,3\r\nBRØD,1.5\r\nKAKE,2\r\n")));
    f.close();

    // Pasted after a copy, each line comes back as it was, whatever the
    // product register says today.
    sql("UPDATE items SET discount=10, VATcode=2, piece='KASSE', producttext='Øl til kurset' WHERE productcode='ØL-1'");
    showOrder(1);
    ASSERT_TRUE(CopyItemsToFile(dm));
    // The register price changes after the copy, yet the paste below still gives price 1, because
    // the file is the one this program just wrote.
    sql("UPDATE product SET price=35 WHERE productcode='ØL-1'");
    ASSERT_TRUE(dm.ProductTable.refresh());
    showOrder(2);
    EXPECT_EQ(PasteItemsFromFile(dm), 3);
    EXPECT_EQ(lines(2), QString::fromUtf8("ØL-1|3|1|1,BRØD|1.5|1|1,KAKE|2|1|1"));
    // sum 2.7 is 3 × (1 − 1/100 × 10): the copied 10 % discount takes part in the pasted line's
    // sum.
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', producttext, piece, discount, VATcode, `sum`) FROM items WHERE orderid=2 "
                     "AND productcode='ØL-1'"),
              QString::fromUtf8("Øl til kurset|KASSE|10|2|2.7"));
    // Pasting does not remove the clipboard file.
    EXPECT_TRUE(QFile::exists(ItemsTempFile()));

    // A clipboard file written since by another program (same two fields)
    // is pasted from the product register at today's prices.
    sql("DELETE FROM items WHERE orderid=2");
    // WriteCp1252Lines reports 0 on success. Once the file is overwritten, each line is priced
    // from the register: ØL-1 at 35 with cost 20, and KAKE, now 4, at 100 with cost 60.
    ASSERT_EQ(WriteCp1252Lines(ItemsTempFile(), {QString::fromUtf8("ØL-1,3"), QString::fromUtf8("BRØD,1.5"), "KAKE,4"}), 0);
    showOrder(2);
    EXPECT_EQ(PasteItemsFromFile(dm), 3);
    EXPECT_EQ(lines(2), QString::fromUtf8("ØL-1|3|35|20,BRØD|1.5|40|25,KAKE|4|100|60"));
    // Text and unit also come from the register.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM items WHERE orderid=2 AND producttext='Øl, mørk' AND piece='STK'"), "1");
}

TEST_F(ItemCopyTest, PasteSkipsWhatItCannotFind)
{
    // A code with a comma, a non-favourite (the product dataset carries its
    // favourites filter), an unknown code, a quantity that is no number, a
    // quantity with a decimal comma and a blank line.
    ASSERT_EQ(WriteCp1252Lines(ItemsTempFile(), {"A,B,4", "HEMMELIG,1", "UKJENT,1", "BRØD,mange", "KAKE,1,5", ""}), 0);
    showOrder(2);
    EXPECT_EQ(PasteItemsFromFile(dm), 3);
    EXPECT_EQ(lines(2), QString::fromUtf8("A,B|4|5|3,BRØD|0|40|25,KAKE|1.5|100|60"));
}

TEST_F(ItemCopyTest, PasteWithoutFileTellsTheUser)
{
    QFile::remove(ItemsTempFile());
    showOrder(2);
    // Without a file the call returns -1, shows an error message and writes no line.
    EXPECT_EQ(PasteItemsFromFile(dm), -1);
    EXPECT_TRUE(dialogs.lastMessage().startsWith(QString::fromUtf8("Feil under åpning av ")));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM items"), "0");
}

TEST_F(ItemCopyTest, DeleteItemsAsksPerLineAndStopsAtNo)
{
    // start is the row made current, answers are the queued yes/no replies, asked is how many
    // questions are expected and left is the codes remaining in id order. Traced from row 1: yes
    // deletes BRØD, then no for KAKE stops the run, so two questions are asked and ØL-1,KAKE
    // remain. From row 2 only KAKE is asked about.
    struct Case {
        int start;
        std::deque<bool> answers;
        int asked;
        QString left;
    } cases[] = {
        {0, {true, true, true}, 3, ""},
        {1, {true, false}, 2, "ØL-1,KAKE"},
        {2, {true}, 1, "ØL-1,BRØD"},
        {0, {false}, 1, "ØL-1,BRØD,KAKE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        sql("DELETE FROM items");
        sql("INSERT INTO items (orderid, productcode, date) VALUES (1, 'ØL-1', '2024-01-01'), "
            "(1, 'BRØD', '2024-01-02'), (1, 'KAKE', '2024-01-03')");
        showOrder(1);
        ASSERT_TRUE(dm.ItemsQuery.moveTo(c.start));
        // Questions are cleared per case so the count covers this run only.
        dialogs.questions.clear();
        dialogs.yesNoAnswers = c.answers;
        DeleteItems(dm);
        EXPECT_EQ(dialogs.questions.size(), c.asked);
        EXPECT_EQ(scalar("SELECT IFNULL(GROUP_CONCAT(productcode ORDER BY id),'') FROM items"), c.left);
    }
}

TEST_F(ItemCopyTest, ProductToLine)
{
    showOrder(1);
    // The session's LastMark becomes the new line's mark.
    CurrentSession().LastMark = "Kjøkken";
    ASSERT_TRUE(dm.ProductTable.locate("productcode", "KAKE"));
    // With true a new line is added with count 4: sum 4 × 100 = 400 and sumcost 4 × 60 = 240.
    ASSERT_TRUE(CopyProductToItems(dm, true, 4));
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', orderid, productcode, producttext, itemcount, price, cost, piece, mark, "
                     "`sum`, sumcost) FROM items"),
              QString::fromUtf8("1|KAKE|Kake|4|100|60|STK|Kjøkken|400|240"));
    // On the current line a quantity already there is kept and the mark too.
    dm.ItemsQuery.setValue("mark", "Bad");
    ASSERT_TRUE(dm.ItemsQuery.post());
    ASSERT_TRUE(dm.ProductTable.locate("productcode", "BRØD"));
    // With false the current line takes BRØD's code and price 40, but keeps its count 4 and mark
    // Bad; the 9 passed is not used, and Bad becomes the session's LastMark.
    ASSERT_TRUE(CopyProductToItems(dm, false, 9));
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', productcode, itemcount, price, mark) FROM items"),
              QString::fromUtf8("BRØD|4|40|Bad"));
    EXPECT_EQ(CurrentSession().LastMark, "Bad");
}

// ---- time registrations into orders ---------------------------------------------

class BillingTest : public ItemCopyTest {
protected:
    void SetUp() override
    {
        ItemCopyTest::SetUp();
        // The hour price is stored with a decimal comma and is read as 650.5 in the line below.
        SetRegStr("Arbeid_Timepris", "650,50");
        SetRegStr("Arbeid_Kostpris", "400");
        // An empty filter lets the calendar dataset hold every entry.
        dm.CalendarTable.setFilter(QString());
        // Billed lines go to order 2.
        showOrder(2);
    }
    // One entry on 18 March 2024 with 7.5 normal hours, 2 at 50 % and 0 at 100 %; status,
    // read_order and timetype come from the caller.
    void registration(int status, int readOrder, int timeType)
    {
        sql(QStringLiteral("INSERT INTO calendar (time_from, time_to, subject, hours, hours_50, hours_100, status, "
                           "read_order, timetype) VALUES ('2024-03-18 07:00:00', '2024-03-18 17:00:00', 'Montering', "
                           "7.5, 2, 0, %1, %2, %3)")
                .arg(status)
                .arg(readOrder)
                .arg(timeType));
        ASSERT_TRUE(dm.CalendarTable.open());
    }
};

TEST_F(BillingTest, DoneHoursBecomeAnOrderLineOnce)
{
    registration(20, 0, 1);
    ASSERT_TRUE(CopyCalendarToItems(dm, "Uke 12"));
    // Count 9.5 is 7.5 + 2 + 0 and the sum is 9.5 × 650.5 = 6179.75; the code is the date, the
    // text is the subject and the mark is the argument.
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', orderid, productcode, producttext, itemcount, piece, price, cost, mark, "
                     "`sum`) FROM items"),
              "2|18.03.2024|Montering|9.5|TIM|650.5|400|Uke 12|6179.75");
    // The entry is marked read and tied to order 2, both in the database and in the dataset, so
    // the second call finds nothing left to bill.
    EXPECT_EQ(scalar("SELECT CONCAT(read_order,'/',orderid) FROM calendar"), "1/2");
    EXPECT_EQ(dm.CalendarTable.asInt("read_order"), 1);
    EXPECT_FALSE(CopyCalendarToItems(dm, "Uke 12"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM items"), "1");
}

TEST_F(BillingTest, OnlyDoneBillableUnenteredHoursAreBilled)
{
    // An entry is billed only with status 20 or 25, read_order 0 and timetype 1, 3, 11 or -1.
    // Every other type listed, status 19, or an entry already read yields no line and false.
    struct Case {
        int status, readOrder, timeType;
        bool billed;
    } cases[] = {
        {20, 0, 1, true},   {20, 0, 3, true},   {20, 0, 11, true},  {20, 0, -1, true}, {25, 0, 1, true},
        {20, 0, 0, false},  {20, 0, 2, false},  {20, 0, 4, false},  {20, 0, 10, false},
        {20, 0, 16, false},  // absence
        {19, 0, 1, false},  {20, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + "/" + std::to_string(c.readOrder) + "/" + std::to_string(c.timeType));
        sql("DELETE FROM calendar");
        sql("DELETE FROM items");
        registration(c.status, c.readOrder, c.timeType);
        EXPECT_EQ(CopyCalendarToItems(dm, "M"), c.billed);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM items"), c.billed ? "1" : "0");
    }
}

TEST_F(BillingTest, HoursBilledOnAnotherWorkstationAreNotBilledAgain)
{
    registration(20, 0, 1);
    // A second module with its own connection stands for another workstation.
    TDatabaseModule other;
    ASSERT_TRUE(other.MyConnection.open(db->params()));
    ASSERT_TRUE(other.OrderTable.open());
    ASSERT_TRUE(other.OrderTable.locate("id", 2));
    other.CalendarTable.setFilter(QString());
    ASSERT_TRUE(other.CalendarTable.open());
    other.ItemsSQLSelect();
    ASSERT_TRUE(CopyCalendarToItems(other, "A"));
    // dm's calendar row still showed read_order 0, yet its call bills nothing, and afterwards its
    // dataset shows 1.
    EXPECT_FALSE(CopyCalendarToItems(dm, "B"));
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(mark) FROM items"), "A");
    EXPECT_EQ(dm.CalendarTable.asInt("read_order"), 1);
}

// ---- standard jobs into the calendar ------------------------------------------------

TEST_F(ItemCopyTest, StandardJobBecomesCalendarEntry)
{
    SetRegStr("Arbeid_ArbeidsTidSlutt", "16:00");
    sql("INSERT INTO jobs (subject, hours, location, allday, outdoor, userid, persons, projectid, systemid, assetid, "
        "external_contact, external_company, object_text, day_interval) VALUES ('Service', 0, 'Verksted', 0, 1, 9, "
        "'OH, KL', 3, 4, 5, 6, 7, 'Sjekk filter', 7)");
    dm.JobSQLSelect();
    ASSERT_TRUE(dm.CalendarTable.open());
    // The job's fields are copied to the new entry; with a project id set, the event type becomes
    // 1028, as for a plain calendar entry with a project.
    ASSERT_TRUE(CopyJobToCalendar(dm, true, true));
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', job=(SELECT id FROM jobs), subject, location, outdoor, userid, persons, "
                     "projectid, systemid, assetid, external_contact, external_company, object_text, event_type) "
                     "FROM calendar"),
              "1|Service|Verksted|1|9|OH, KL|3|4|5|6|7|Sjekk filter|1028");
    // time_from lands at midnight today plus the job's day_interval of 7 days.
    EXPECT_EQ(scalar("SELECT time_from=DATE_ADD(CURDATE(), INTERVAL 7 DAY) FROM calendar"), "1");

    ASSERT_TRUE(CopyJobToCalendar(dm, true, false));
    // With false as the last argument, time_from is the current time, within a minute.
    EXPECT_EQ(scalar("SELECT ABS(TIMESTAMPDIFF(SECOND, time_from, NOW())) < 60 FROM calendar ORDER BY id DESC LIMIT 1"),
              "1");
}

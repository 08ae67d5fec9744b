// The product register's rules: check digit, search text, warehouses,
// stock by one unit and for the whole register, EAN generation and the
// copy of every listed product onto a purchase order.
#include "products_fixture.h"

#include "data/itemcopy.h"
#include "data/productrules.h"
#include "data/recorddefaults.h"

TEST(Gs1CheckDigit, DigitsFromTheRightWeightedThreeAndOne)
{
    struct Case {
        const char* code;
        const char* full;
    };
    // Weights 3 and 1 alternate from the rightmost character, and the digit tops the sum up to a
    // multiple of ten: for 9638507, 7×3 + 0 + 5×3 + 8 + 3×3 + 6 + 9×3 = 86, so the digit is 4. An
    // empty code sums to 0 and gets 0.
    const Case cases[] = {
        {"123456789012", "1234567890128"},  // EAN-13
        {"9638507", "96385074"},            // EAN-8
        {"", "0"},
        {"0", "00"},
        {"400638133393", "4006381333931"},
        {"ABC", "ABC4"},  // letters count by their code minus '0': 19*3 + 18 + 17*3 = 126
    };
    for (const Case& c : cases) EXPECT_EQ(WithCheckDigit(c.code), QString::fromLatin1(c.full)) << c.code;
}

TEST(ProductSearch, RangesNeedTwoWholeNumbersOfAtLeastOne)
{
    struct Case {
        const char* text;
        bool range;
        const char* from;
        const char* to;
    };
    // A range needs one dash between two whole numbers, spaces around it allowed; a start of 0, a
    // missing side, letters or a second dash all fail.
    const Case cases[] = {
        {"100-200", true, "100", "200"}, {"12 - 34", true, "12", "34"}, {"A-200", false, "", ""},
        {"0-5", false, "", ""},          {"-5", false, "", ""},         {"100-", false, "", ""},
        {"5-3-1", false, "", ""},        {"100", false, "", ""},
    };
    for (const Case& c : cases) {
        QString from, to;
        EXPECT_EQ(IsFromToNumber(c.text, &from, &to), c.range) << c.text;
        if (c.range) {
            EXPECT_EQ(from, c.from);
            EXPECT_EQ(to, c.to);
        }
    }
}

class ProductRulesTest : public ProductsTest {
protected:
    void SetUp() override
    {
        ProductsTest::SetUp();
        // Clears the fixture's filter so each test sees every product it adds.
        products().setFilter(QString());
    }
};

TEST_F(ProductRulesTest, SearchTextFiltersCodesAsTextAndNeverBreaksTheFilter)
{
    addProduct("99", "Nittini");
    addProduct("100", "Hundre");
    addProduct("1000", "Tusen");
    addProduct("150", "Hundre og femti");
    addProduct("200", "To hundre");
    addProduct("201", "To hundre og en");
    addProduct("A-200", "Bokstavkode");
    // X1's vendorid is LEV-9, which the search below finds although it is not a range.
    addProduct("X1", "O'Brien kabel", "", "vendorid='LEV-9'");
    addProduct("X2", R"(Sti C:\data\fil)");
    addProduct("X3", "Hundre prosent", "100%");
    struct Case {
        const char* text;
        QStringList codes;
    };
    // Ranges compare codes as text: between "100" and "200" lie "100", "1000", "150" and "200",
    // while "99" and "201" sort outside; between "12" and "34" lie "150", "200" and "201", but not
    // "100" or "1000".
    const Case cases[] = {
        {"100-200", {"100", "1000", "150", "200"}},
        {"12 - 34", {"150", "200", "201"}},
        {"A-200", {"A-200"}},
        {"O'Brien", {"X1"}},
        {"LEV-9", {"X1"}},
        {R"(C:\data)", {"X2"}},
        {"' OR '1'='1", {}},
        {"100%", {"100", "1000", "X3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        products().setFilter(ProductSearchCondition(QString::fromUtf8(c.text)));
        // Quotes and backslashes in the search text must not break the filter: open succeeds each
        // time, and the quote-laden text matches nothing.
        ASSERT_TRUE(products().open()) << products().lastError().toStdString();
        EXPECT_EQ(codes(), c.codes);
    }
    // An empty search gives no condition at all.
    EXPECT_TRUE(ProductSearchCondition(QString()).isEmpty());
}

TEST_F(ProductRulesTest, WarehouseTablesMustHaveEveryProductColumn)
{
    // lager2 copies every product column; halvlager has only two of them.
    sql("CREATE TABLE lager2 LIKE product");
    sql("CREATE TABLE halvlager (id INT PRIMARY KEY, productcode VARCHAR(40))");
    struct Case {
        const char* name;
        bool ok;
    };
    // A warehouse must have every column of product; partial tables, other tables, missing ones, a
    // name with a backtick and an empty name all fail with an error text.
    const Case cases[] = {{"product", true}, {"lager2", true}, {"halvlager", false}, {"company", false},
                          {"finnesikke", false}, {"lager2`; DROP TABLE product; --", false}, {"", false}};
    for (const Case& c : cases) {
        QString error;
        EXPECT_EQ(IsWarehouseTable(dm->MyConnection, c.name, &error), c.ok) << c.name << " " << error.toStdString();
        if (!c.ok) {
            EXPECT_FALSE(error.isEmpty());
        }
    }
    // product still exists after the name carrying a DROP statement was checked.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA=DATABASE() AND "
                     "TABLE_NAME='product'"),
              "1");
}

TEST_F(ProductRulesTest, StockByOneAddsOnTheServerNeverOverAStaleRow)
{
    addProduct("500", "Lampe", "", "instock=10");
    openAll();
    ASSERT_TRUE(products().locate("productcode", "500"));
    // Another workstation takes out 4 after this list read the row.
    sql("UPDATE product SET instock=instock-4 WHERE productcode='500'");
    // The list read instock 10 and the server then dropped to 6; adding one on the server gives 7,
    // not the 11 the stale row would give.
    ASSERT_TRUE(ChangeStockByOne(*dm, 1));
    EXPECT_EQ(scalar("SELECT instock FROM product WHERE productcode='500'"), "7");
    EXPECT_EQ(products().asFloat("instock"), 7.0);  // the row is read back
    // A step up stamps lastorder only; a step down, below, stamps lastsale.
    EXPECT_FALSE(scalar("SELECT lastorder FROM product WHERE productcode='500'").isEmpty());
    EXPECT_TRUE(scalar("SELECT lastsale FROM product WHERE productcode='500'").isEmpty());

    // From 0, two steps down reach −2: stock may go negative.
    sql("UPDATE product SET instock=0 WHERE productcode='500'");
    ASSERT_TRUE(ChangeStockByOne(*dm, -1));
    ASSERT_TRUE(ChangeStockByOne(*dm, -1));
    EXPECT_EQ(scalar("SELECT instock FROM product WHERE productcode='500'"), "-2");
    EXPECT_FALSE(scalar("SELECT lastsale FROM product WHERE productcode='500'").isEmpty());
}

TEST_F(ProductRulesTest, StockStatementsWorkOnTheShownWarehouse)
{
    addProduct("500", "Lampe", "", "instock=10, inrecentstock=3");
    sql("CREATE TABLE lager2 LIKE product");
    sql("INSERT INTO lager2 SELECT * FROM product");
    sql("UPDATE lager2 SET instock=20");
    products().close();
    // The list now shows lager2, so every statement below must target it instead of product.
    ASSERT_TRUE(products().setTableName("lager2"));
    openAll();
    ASSERT_TRUE(products().locate("productcode", "500"));

    ASSERT_TRUE(ChangeStockByOne(*dm, 1));
    EXPECT_EQ(scalar("SELECT instock FROM lager2"), "21");
    // SetAsCounted copies instock into inrecentstock; SetToZero clears instock; BackToCounted
    // restores it from inrecentstock, 21 again.
    ASSERT_TRUE(ResetStock(*dm, StockReset::SetAsCounted));
    EXPECT_EQ(scalar("SELECT inrecentstock FROM lager2"), "21");
    ASSERT_TRUE(ResetStock(*dm, StockReset::SetToZero));
    EXPECT_EQ(scalar("SELECT instock FROM lager2"), "0");
    ASSERT_TRUE(ResetStock(*dm, StockReset::BackToCounted));
    EXPECT_EQ(scalar("SELECT instock FROM lager2"), "21");
    // The standard warehouse was never touched.
    EXPECT_EQ(scalar("SELECT CONCAT(instock, '/', inrecentstock) FROM product"), "10/3");
    // The statement names the warehouse in backticks.
    EXPECT_EQ(StockResetStatement(StockReset::SetToZero, "lager2"), "UPDATE `lager2` SET instock=0");
}

TEST_F(ProductRulesTest, GenerateEanFillsOnlyEmptyEansOfTheListAndKeepsTheSaveRule)
{
    // Save-rule inputs: cost 100 with a 25 % mark-up gives price 125; 100 less 10 % discount plus
    // 5 freight gives real cost 95.
    addProduct("123456789012", "Med tom EAN", "", "cost=100, addpercent=25, discount=10, freight=5, value=0");
    addProduct("9638507", "Kort kode");
    addProduct("777", "Har EAN", "", "EAN='7000000000001', cost=100, addpercent=25, price=1");
    addProduct("888", "Utenfor filteret", "Annet");
    // A 40-character code with its check digit needs 41 characters, more than the EAN column
    // holds, so it is skipped.
    addProduct(QString(40, '4'), "For lang kode");
    // The filter leaves 888 out; only listed products are considered.
    products().setFilter("productgroup<>'Annet'");
    openAll();
    products().first();
    int skipped = 0;
    // Two get an EAN, 123456789012 and 9638507; 777 already has one, and the long code is the one
    // skipped.
    EXPECT_EQ(GenerateEAN(*dm, &skipped), 2);
    EXPECT_EQ(skipped, 1);
    auto ean = [this](const QString& code) {
        return scalar("SELECT EAN FROM product WHERE productcode='" + code + "'");
    };
    EXPECT_EQ(ean("123456789012"), "1234567890128");
    EXPECT_EQ(ean("9638507"), "96385074");
    EXPECT_EQ(ean("777"), "7000000000001");
    EXPECT_EQ(ean("888"), "");
    EXPECT_EQ(ean(QString(40, '4')), "");
    // The save rule ran: price from the mark-up, real cost, value 100.
    EXPECT_EQ(scalar("SELECT CONCAT(price, '/', real_cost, '/', value) FROM product WHERE productcode='123456789012'"),
              "125/95/100");
    // A product that kept its EAN was not saved.
    EXPECT_EQ(scalar("SELECT price FROM product WHERE productcode='777'"), "1");
    // The list is left on its last row.
    EXPECT_EQ(products().recNo(), products().recordCount() - 1);
}

// The server works out the digit of plain codes, the program that of codes
// with letters beyond ASCII; every code gets the digit Gs1CheckDigit gives,
// on the product table and on a warehouse whose EAN column is shorter.
TEST_F(ProductRulesTest, GenerateEanGivesEveryCodeTheSameDigitAsTheRecordWindow)
{
    // The codes cover empty, punctuation, letters beyond ASCII, and lengths around the column
    // limits of 40 and 13.
    const QString codes[] = {"",          "0",          "ABC",        "abc-1/2 x", "P000123",    "#%&()*+,.",
                             "~z{|}",     "Ø12",        "Blåbær 7",   "ÆØÅ",       "9638507",    "123456789012",
                             "1234567890123", QString(39, '9'), QString(38, 'Q') + "Å", QString(40, '4'),
                             QString(39, 'x') + "é"};
    sql("CREATE TABLE lager3 LIKE product");
    // lager3's EAN column holds only 13 characters, so 1234567890123 with its digit (14
    // characters) fits product but not lager3.
    sql("ALTER TABLE lager3 MODIFY EAN VARCHAR(13) NOT NULL DEFAULT ''");
    for (const char* t : {"product", "lager3"}) {
        const QString warehouse = QString::fromLatin1(t);
        SCOPED_TRACE(t);
        const int eanChars = warehouse == "product" ? 40 : 13;
        int expectGiven = 0, expectSkipped = 0;
        for (const QString& code : codes) {
            sql("INSERT INTO " + warehouse + " SET productcode=" + SqlQuote(code) + ", cost=10, addpercent=50");
            // The expected counts follow the column size: a code whose full EAN is longer than the
            // column is skipped.
            if (WithCheckDigit(code).size() > eanChars) ++expectSkipped;
            else ++expectGiven;
        }
        products().close();
        ASSERT_TRUE(products().setTableName(warehouse));
        // Only 5 rows are read at first; recordCount below shows every row is still there after
        // GenerateEAN.
        products().setFirstBatch(5);
        openAll();
        int skipped = -1;
        EXPECT_EQ(GenerateEAN(*dm, &skipped), expectGiven);
        EXPECT_EQ(skipped, expectSkipped);
        // The list stands on its last product, and reads the others when asked.
        EXPECT_EQ(products().asString("productcode"),
                  scalar("SELECT productcode FROM " + warehouse + " ORDER BY productcode DESC LIMIT 1"));
        EXPECT_EQ(products().asString("EAN"), WithCheckDigit(products().asString("productcode")));
        EXPECT_EQ(products().recordCount(), int(std::size(codes)));
        for (const QString& code : codes) {
            SCOPED_TRACE(code.toStdString());
            const QString want = WithCheckDigit(code).size() > eanChars ? QString() : WithCheckDigit(code);
            // A given EAN comes with price 15, cost 10 plus 50 %; a skipped code keeps price 0, so
            // the save rule ran only where an EAN was written.
            EXPECT_EQ(scalar("SELECT CONCAT(EAN, '|', price) FROM " + warehouse + " WHERE productcode=" + SqlQuote(code)),
                      want + (want.isEmpty() ? "|0" : "|15"));
        }
        // Run again: nothing left to give, the same codes passed over.
        EXPECT_EQ(GenerateEAN(*dm, &skipped), 0);
        // The second run gives none but still counts the same codes as skipped.
        EXPECT_EQ(skipped, expectSkipped);
    }
}

TEST_F(ProductRulesTest, SaveRuleAssignmentsMatchTheRecordRule)
{
    // The set-based rule and the one a saved record runs agree.
    addProduct("1", "A", "", "cost=80, discount=12.5, freight=3, direct_cost=2, addpercent=40, addsum=7, minstock=9");
    // The set-based rule is applied on the server first, and its result kept for comparison.
    sql("UPDATE product SET " + ProductSaveRuleAssignments(0, 0));
    const QString server = scalar("SELECT CONCAT(real_cost, '/', price, '/', maxstock) FROM product");
    // The derived columns are zeroed so the record's post has to compute them again.
    sql("UPDATE product SET real_cost=0, price=0, maxstock=0");
    openAll();
    ASSERT_TRUE(products().edit());
    ASSERT_TRUE(products().setValue("cost", 80.0));
    ASSERT_TRUE(products().post());
    EXPECT_EQ(scalar("SELECT CONCAT(real_cost, '/', price, '/', maxstock) FROM product"), server);
    // 80 less 12.5 % is 70, plus 3 freight and 2 direct cost gives 75; price is 80 × 1.40 + 7 =
    // 119; maxstock becomes 9, equal to minstock.
    EXPECT_EQ(server, "75/119/9");
}

TEST_F(ProductRulesTest, CopyAllForOrderingUsesTheServersStockAndSkipsNothingToOrder)
{
    // What is missing is maxstock − instock: product 1 lacks 5, 2 lacks nothing, 3 is over.
    addProduct("1", "Mangler 5", "", "maxstock=10, instock=5");
    addProduct("2", "Fullt", "", "maxstock=10, instock=10");
    addProduct("3", "Overfylt", "", "maxstock=10, instock=12");
    addProduct("4", "Blir fylt", "", "maxstock=10, instock=2");
    sql("INSERT INTO po (id, ordernumber) VALUES (7, '3001')");
    openAll();
    // Goods received elsewhere after the list was read.
    sql("UPDATE product SET instock=10 WHERE productcode='4'");
    // The items query is pointed at purchase order 7 and opened, so the copies land there.
    CurrentSession().CurrentPOID = 7;
    CurrentSession().Items_WHERE = "poid=7";
    dm->ItemsSQLSelect();
    ASSERT_TRUE(dm->ItemsQuery.isOpen());
    // Product 4 looked 8 short when the list was read, but the server now says 10, so only product
    // 1 is copied, with count 5.
    EXPECT_EQ(CopyAllForOrdering(*dm), 1);
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(productcode, ':', itemcount)) FROM items WHERE poid=7"), "1:5");
}

// Supplier price lists, discount lists and the bulk price update: the line
// parsers by tables of lines, the imports against the server.
#include "rules_fixture.h"

#include "core/cp1252.h"
#include "data/priceimport.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// A price-list line in the default columns: four characters of supplier
// prefix, then the fields where the window's defaults expect them.
QString priceLine(const QString& code, const QString& text, const QString& unit, const QString& price,
                  const QString& group)
{
    // The fixed columns the default layout reads: four prefix characters, the code from column 5
    // (seven wide), seven blanks, the text from column 19 (forty wide), twelve blanks, the unit
    // from column 71, the price right-aligned in columns 74 to 82 and the group from column 83.
    // leftJustified pads but does not cut, so a value longer than its width pushes every later
    // field to the right.
    return "LEV1" + code.leftJustified(7) + QString(7, ' ') + text.leftJustified(40) + QString(12, ' ') +
           unit.leftJustified(3) + price.rightJustified(9) + group.leftJustified(5);
}

// Each test gets a fresh temporary directory for its input files; dm, sql and scalar are inherited
// from RulesTest.
class PriceImportTest : public RulesTest {
protected:
    // Writes the bytes unchanged under the given name and returns the path even when the open
    // failed, which is only a non-fatal expectation. The QFile closes when it goes out of scope at
    // return, so the bytes are on disk before any import reads them.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.path() + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Every price-list file gets the same name, so a second call in one test rewrites the first
    // file.
    QString priceFile(const QStringList& lines) { return file("pris.txt", JoinCp1252Lines(lines)); }
    // One string for all matching rows: the columns joined by '|' and the rows by ';' in id order,
    // so insertion order is visible. CONCAT_WS drops NULL arguments, so "4711001|Gammel
    // tekst|10|||5" shows that piece and productgroup hold empty strings; a NULL would remove its
    // field and its bar. The where clause is pasted into the statement as text.
    QString products(const QString& where = "vendor=5")
    {
        return scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', productcode, producttext, cost, piece, productgroup, vendor) "
                      "ORDER BY id SEPARATOR ';') FROM product WHERE " + where);
    }
    // Removed with the fixture, so each test starts with no files.
    QTemporaryDir dir;
};

} // namespace

// The line is trimmed before the fields are cut, so the indented case yields the same fields as an
// unindented one. Prices come back normalised: "000012,50" gives "12.50" (leading zeros dropped,
// comma turned into a point, decimals kept), "000000000" gives "0", and a space between thousands
// is removed. A second separator of either kind, an exponent or a minus sign gives an empty price
// and a problem text while the other fields are still filled; an apostrophe in a text comes back
// as an acute accent.
TEST(PriceLineTest, FieldsAreCutFromTheTrimmedLine)
{
    struct Case {
        // The line is a QString because most cases are built with priceLine; the expectations are
        // UTF-8 literals because they contain « », ´ and æ.
        QString line;
        const char *code, *text, *price, *unit, *group, *problem;
    } cases[] = {
        {priceLine("4711001", "Kabel 3x1,5", "m", "000012,50", "KAB"), "4711001", "Kabel 3x1,5", "12.50", "m", "KAB", ""},
        {priceLine("4711002", "12' hylle", "stk", "000000000", "INV"), "4711002", "12´ hylle", "0", "stk", "INV", ""},
        {"   " + priceLine("4711003", "Innrykket", "stk", "10", "A"), "4711003", "Innrykket", "10", "stk", "A", ""},
        {priceLine("", "Uten nummer", "stk", "1", "A"), "", "Uten nummer", "1", "stk", "A", "mangler varenummer"},
        {priceLine("4711004", "Pris uten tall", "stk", "kr", "A"), "4711004", "Pris uten tall", "", "stk", "A",
         "Prisen «kr» er ikke et tall"},
        {"LEV1471", "471", "", "0", "", "", ""},  // shorter than the fields: empty fields
        {priceLine("4711005", "Tusener", "stk", "1 234,50", "A"), "4711005", "Tusener", "1234.50", "stk", "A", ""},
        {priceLine("4711006", "To skilletegn", "stk", "1.234,50", "A"), "4711006", "To skilletegn", "", "stk", "A",
         "Prisen «1.234,50» har mer enn ett desimaltegn"},
        {priceLine("4711007", "Tre grupper", "stk", "12,34,56", "A"), "4711007", "Tre grupper", "", "stk", "A",
         "Prisen «12,34,56» har mer enn ett desimaltegn"},
        {priceLine("4711008", "Eksponent", "stk", "1e308", "A"), "4711008", "Eksponent", "", "stk", "A",
         "Prisen «1e308» er ikke et tall"},
        {priceLine("4711009", "Negativ", "stk", "-5", "A"), "4711009", "Negativ", "", "stk", "A",
         "Prisen «-5» kan ikke være negativ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // A default-constructed PriceListLayout is the layout priceLine writes. For "LEV1471" only
        // "471" is left after the four prefix characters, and every later field starts past the
        // end and comes back empty without a problem.
        const PriceLine p = ParsePriceLine(c.line, PriceListLayout());
        EXPECT_EQ(p.code, QString::fromUtf8(c.code));
        EXPECT_EQ(p.text, QString::fromUtf8(c.text));
        EXPECT_EQ(p.price, QString::fromUtf8(c.price));
        EXPECT_EQ(p.unit, QString::fromUtf8(c.unit));
        EXPECT_EQ(p.group, QString::fromUtf8(c.group));
        EXPECT_EQ(p.problem, QString::fromUtf8(c.problem));
    }
}

// Discount lines hold six zeros, the key from column 7, the discount from column 15 and a flag, G
// for a group or V for a product, at column 21; a line with no flag is read by product. Key and
// discount are parsed independently: an empty group still yields the discount "7", and a bad
// discount still yields the key. The accepted range includes its ends, so "100" passes and "99999"
// is refused.
TEST(PriceLineTest, DiscountLinesByProductOrGroup)
{
    struct Case {
        const char* line;
        bool byGroup;
        const char *key, *discount, *problem;
    } cases[] = {
        {"000000AB      12,5  G", true, "AB", "12.5", ""},
        {"0000004711001 7     V", false, "4711001", "7", ""},
        {"0000004711001 7", false, "4711001", "7", ""},
        {"000000        7     G", true, "", "7", "mangler varegruppe"},
        {"0000004711001 x     V", false, "4711001", "", "Rabatten «x» er ikke et tall"},
        // A number running on past its five columns is read whole, not cut.
        {"0000004711001 12,34,5 V", false, "4711001", "", "Rabatten «12,34,5» har mer enn ett desimaltegn"},
        {"0000004711001 -50   V", false, "4711001", "", "Rabatten «-50» kan ikke være negativ"},
        {"0000004711001 99999 V", false, "4711001", "", "Rabatten «99999» er ikke mellom 0 og 100"},
        {"0000004711001 100   V", false, "4711001", "100", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const DiscountLine d = ParseDiscountLine(QString::fromUtf8(c.line), DiscountListLayout());
        EXPECT_EQ(d.byGroup, c.byGroup);
        // The key is compared in the field its kind fills: the group for G lines, the code
        // otherwise.
        EXPECT_EQ(d.byGroup ? d.group : d.code, QString::fromUtf8(c.key));
        EXPECT_EQ(d.discount, QString::fromUtf8(c.discount));
        EXPECT_EQ(d.problem, QString::fromUtf8(c.problem));
    }
}

// One four-line file is imported in several modes with one report. The first run has the test flag
// set: it counts what would happen but leaves the row untouched. The line with no code is never
// inserted or updated in any mode.
TEST_F(PriceImportTest, EachOptionUpdatesOrInsertsInOneGo)
{
    sql("INSERT INTO product (productcode, producttext, cost, vendor) VALUES ('4711001', 'Gammel tekst', 10, 5)");
    const QString path = priceFile({priceLine("4711001", "Kabel 3x1,5", "m", "000012,50", "KAB"),
                                    priceLine("4711002", "Hylle 12' eik", "stk", "199,00", "INV"),
                                    priceLine("", "Uten nummer", "stk", "1", "X"),
                                    priceLine("4711002", "Hylle 12' eik", "stk", "205,00", "INV")});
    ImportReport r;
    // Test: nothing written.
    ASSERT_TRUE(ImportPriceList(dm.MyConnection, path, PriceListLayout(), PriceImportMode::UpdateOrInsert, 5, true, r));
    EXPECT_EQ(r.inserted, 1);
    EXPECT_EQ(r.updated, 2);  // 4711001, and 4711002 added by line 2 and its cost changed by line 4
    EXPECT_EQ(products(), "4711001|Gammel tekst|10|||5");

    // UpdateCost only changes the cost of products that already exist: 4711001 goes from 10 to
    // 12.5 and keeps its old text. r.updated is 1 here after 2 above, so each import starts its
    // report from zero instead of adding to it.
    ASSERT_TRUE(ImportPriceList(dm.MyConnection, path, PriceListLayout(), PriceImportMode::UpdateCost, 5, false, r));
    EXPECT_EQ(products(), "4711001|Gammel tekst|12.5|||5");
    EXPECT_EQ(r.updated, 1);
    EXPECT_EQ(r.skipped, 1);
    // Of the four lines one changed a product and one, without a code, was skipped; the two
    // 4711002 lines count under neither, since there is nothing to update and this mode does not
    // insert.
    EXPECT_EQ(r.summary(), "4 linjer lest, 1 varer endret, 0 varer lagt til, 1 linjer hoppet over");

    // Existing 4711001 keeps "Gammel tekst", so an update sets only the cost, while the new
    // 4711002 takes text, unit and group from the file, its apostrophe turned into an accent.
    ASSERT_TRUE(ImportPriceList(dm.MyConnection, path, PriceListLayout(), PriceImportMode::UpdateOrInsert, 5, false, r));
    EXPECT_EQ(products(), "4711001|Gammel tekst|12.5|||5;4711002|Hylle 12´ eik|205|stk|INV|5");  // the last price wins
    EXPECT_EQ(r.inserted, 1);
    EXPECT_EQ(r.updated, 1);  // 4711001 already had 12.5; 4711002 is added, then its cost set from the later line
    // An inserted row also gets the user and user group, expected here as 7 and 3.
    EXPECT_EQ(scalar("SELECT CONCAT(`user`, '/', usergroup) FROM product WHERE productcode='4711002'"), "7/3");
    // Codes are looked up before inserting, so a repeat of the same import still leaves two rows.
    ASSERT_TRUE(ImportPriceList(dm.MyConnection, path, PriceListLayout(), PriceImportMode::UpdateOrInsert, 5, false, r));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM product WHERE vendor=5"), "2");  // no duplicates without a unique key

    // InsertAll adds every line that has a code without looking for existing ones: three lines
    // here on top of the two rows already there, making five.
    ASSERT_TRUE(ImportPriceList(dm.MyConnection, path, PriceListLayout(), PriceImportMode::InsertAll, 5, false, r));
    EXPECT_EQ(r.inserted, 3);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM product WHERE vendor=5"), "5");
}

// A new product code on several lines: the lines apply in order, the first
// adds the product and the later ones set its cost, and the report says so.
TEST_F(PriceImportTest, ANewCodeOnTwoLinesIsAddedThenChanged)
{
    // Later lines of a new code only set its cost: 4712001 keeps the text, unit and group of its
    // first line and ends with cost 12 from the second. The second 4712002 line has the same
    // price, changes nothing and is not counted, which gives 1 changed and 2 added.
    const QString path = priceFile({priceLine("4712001", "Første tekst", "stk", "10,00", "A"),
                                    priceLine("4712001", "Andre tekst", "m", "12,00", "B"),
                                    priceLine("4712002", "Lik pris", "stk", "5,00", "A"),
                                    priceLine("4712002", "Lik pris igjen", "stk", "5,00", "A")});
    ImportReport r;
    ASSERT_TRUE(ImportPriceList(dm.MyConnection, path, PriceListLayout(), PriceImportMode::UpdateOrInsert, 5, false, r));
    EXPECT_EQ(products(), "4712001|Første tekst|12|stk|A|5;4712002|Lik pris|5|stk|A|5");
    EXPECT_EQ(r.summary(), "4 linjer lest, 1 varer endret, 2 varer lagt til, 0 linjer hoppet over");
}

// Malformed numbers leave their lines out, named; the rest is imported and
// nothing else changes.
TEST_F(PriceImportTest, MalformedNumbersSkipTheirLinesOnly)
{
    // Three existing products with discount 5; their price lines are all malformed, so their cost
    // and discount must stay as they were.
    sql("INSERT INTO product (productcode, producttext, cost, discount, vendor) VALUES ('4711001', 'A', 10, 5, 5), "
        "('4711002', 'B', 20, 5, 5), ('4711003', 'C', 30, 5, 5)");
    // "1 234,50" is the only valid price; its code is new, so it is inserted with cost 1234.5.
    const QString prices = priceFile({priceLine("4711001", "A", "", "1.234,50", ""),
                                      priceLine("4711002", "B", "", "12,34,56", ""),
                                      priceLine("4711003", "C", "", "1e308", ""),
                                      priceLine("4711004", "D", "", "1 234,50", "")});
    ImportReport r;
    ASSERT_TRUE(ImportPriceList(dm.MyConnection, prices, PriceListLayout(), PriceImportMode::UpdateOrInsert, 5, false, r));
    EXPECT_EQ(products(), "4711001|A|10|||5;4711002|B|20|||5;4711003|C|30|||5;4711004|D|1234.5|||5");
    // Skipped lines are named by their 1-based line number in the file followed by the parser's
    // problem text.
    EXPECT_EQ(r.skippedLines, (QStringList{"linje 1: Prisen «1.234,50» har mer enn ett desimaltegn",
                                           "linje 2: Prisen «12,34,56» har mer enn ett desimaltegn",
                                           "linje 3: Prisen «1e308» er ikke et tall"}));
    EXPECT_EQ(r.summary(), "4 linjer lest, 0 varer endret, 1 varer lagt til, 3 linjer hoppet over");

    // Each bad discount line is skipped on its own, while the line for 4711004 still sets 12.5.
    const QString discounts = file("rabatt.txt", JoinCp1252Lines({"0000004711001 12,34,5 V", "0000004711002 -50   V",
                                                                  "0000004711003 99999 V", "0000004711004 12,5  V"}));
    ASSERT_TRUE(ImportDiscountList(dm.MyConnection, discounts, DiscountListLayout(), r));
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(discount ORDER BY productcode) FROM product WHERE vendor=5"), "5,5,5,12.5");
    EXPECT_EQ(r.skipped, 3);
    // value() returns an empty string past the end, so a short list fails the comparison instead
    // of reading out of range.
    EXPECT_EQ(r.skippedLines.value(2), "linje 3: Rabatten «99999» er ikke mellom 0 og 100");
}

// Code, text and group with quotes, a backslash and statement-like text are stored literally:
// apostrophes become accents as in any text, backslash and double quotes are kept, and the product
// table is still there to be read afterwards.
TEST_F(PriceImportTest, QuotesAndStatementsInTextsAreData)
{
    const QString path = priceFile({priceLine("X'1", "'; DROP TABLE product; --", "stk", "1", "A\\B"),
                                    priceLine("X2", "Bakstrek \\ og \"sitat\"", "stk", "2", "G'")});
    ImportReport r;
    ASSERT_TRUE(ImportPriceList(dm.MyConnection, path, PriceListLayout(), PriceImportMode::InsertAll, 5, false, r));
    EXPECT_EQ(products(), "X´1|´; DROP TABLE product; --|1|stk|A\\B|5;X2|Bakstrek \\ og \"sitat\"|2|stk|G´|5");
}

// User variables such as @kv_refuse belong to one session and a trigger runs in the session of the
// inserting statement, so setting it on dm.MyConnection only works because the import runs on that
// same connection. Error 1467 is the one the import treats as worth another attempt.
TEST_F(PriceImportTest, AnAutoIncrementRefusalIsTriedAgainAndToldInNorwegian)
{
    // The server's "Failed to read auto-increment value" when parallel
    // imports insert at once: the first time (counted in a table outside
    // the transaction) the import runs again; every time, it is told in
    // Norwegian and nothing changes.
    sql("CREATE TABLE refusals (n INT NOT NULL) ENGINE=MyISAM");
    sql("INSERT INTO refusals VALUES (0)");
    sql("CREATE TRIGGER autoinc BEFORE INSERT ON product FOR EACH ROW "
        "IF NEW.productcode='B2' AND (SELECT n FROM refusals) < (SELECT @kv_refuse) THEN "
        "UPDATE refusals SET n=n+1; "
        "SIGNAL SQLSTATE 'HY000' SET MYSQL_ERRNO=1467, MESSAGE_TEXT='Failed to read auto-increment value from storage engine'; "
        "END IF");
    const QString path = priceFile({priceLine("A1", "Ny A", "stk", "7", "A"), priceLine("B2", "Ny B", "stk", "5", "A")});
    struct Case {
        int refusals;
        bool ok;
    };
    // With one allowed refusal the first attempt fails on B2, the retry passes and both rows
    // exist; with 1000 every attempt fails, the import returns false, and A1, inserted before B2,
    // is gone as well.
    for (const Case c : {Case{1, true}, Case{1000, false}}) {
        // Products and counter are reset per case, so the second case starts from zero refusals.
        sql("DELETE FROM product");
        sql("UPDATE refusals SET n=0");
        ASSERT_TRUE(dm.MyConnection.exec(QString("SET @kv_refuse=%1").arg(c.refusals)));
        ImportReport r;
        EXPECT_EQ(ImportPriceList(dm.MyConnection, path, PriceListLayout(), PriceImportMode::UpdateOrInsert, 5, false, r), c.ok)
            << c.refusals;
        if (c.ok) {
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM product"), "2");
        } else {
            EXPECT_TRUE(r.error.contains("fordi andre arbeider med de samme dataene")) << r.error.toStdString();
            EXPECT_TRUE(r.error.contains("Ingen varer er endret")) << r.error.toStdString();
            EXPECT_FALSE(r.error.contains("Failed")) << r.error.toStdString();
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM product"), "0");
        }
    }
}

// A1 is updated by the first line before the trigger refuses B2 on the second, so A1 keeping cost
// 10 shows the whole import is rolled back, not only the failing line.
TEST_F(PriceImportTest, AFailureHalfWayLeavesTheProductsAsTheyWere)
{
    sql("INSERT INTO product (productcode, cost, vendor) VALUES ('A1', 10, 5)");
    sql("CREATE TRIGGER refuse BEFORE INSERT ON product FOR EACH ROW "
        "IF NEW.productcode='B2' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='nei'; END IF");
    const QString path = priceFile({priceLine("A1", "Oppdateres", "stk", "99", "A"), priceLine("B2", "Ny", "stk", "5", "A")});
    ImportReport r;
    EXPECT_FALSE(ImportPriceList(dm.MyConnection, path, PriceListLayout(), PriceImportMode::UpdateOrInsert, 5, false, r));
    EXPECT_TRUE(r.error.contains("Ingen varer er endret")) << r.error.toStdString();
    EXPECT_EQ(scalar("SELECT cost FROM product WHERE productcode='A1'"), "10");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM product WHERE productcode='B2'"), "0");
}

TEST_F(PriceImportTest, BadFilesAreRefusedWithAMessage)
{
    // One byte over kMaxImportFile; resize fills the new bytes with zeros.
    QFile big(dir.path() + "/stor.txt");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(kMaxImportFile + 1));
    big.close();
    // Four refusals: a path that does not exist, a file of only blanks and line breaks, bytes that
    // are not text, and the oversize file. The explicit length of 10 keeps the embedded zero
    // bytes, which would otherwise end the literal early.
    struct Case {
        QString path;
        const char* message;
    } cases[] = {
        {dir.path() + "/finnes-ikke.txt", "Finner ikke filen"},
        {file("tom.txt", "\r\n  \r\n"), "er tom"},
        {file("bin.txt", QByteArray("\x7f" "ELF\x02\x01\x01\x00\x00\x00", 10)), "ikke en tekstfil"},
        {big.fileName(), "er for stor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ImportReport r;
        EXPECT_FALSE(ImportPriceList(dm.MyConnection, c.path, PriceListLayout(), PriceImportMode::InsertAll, 5, false, r));
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.message))) << r.error.toStdString();
    }
    // None of the refused files left a product behind.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM product WHERE vendor=5"), "0");

    // UTF-8 is read as UTF-8 and said so; overlong lines are skipped.
    ImportReport r;
    // The 3000-character second line is skipped as overlong rather than cut; the first is read as
    // UTF-8 with its ø intact, and the note reports the encoding.
    const QString utf8 = file("utf8.txt", (priceLine("U1", "Rød kabel", "m", "5", "A") + "\r\n" + QString(3000, 'x') +
                                           "\r\n").toUtf8());
    ASSERT_TRUE(ImportPriceList(dm.MyConnection, utf8, PriceListLayout(), PriceImportMode::InsertAll, 5, false, r));
    EXPECT_EQ(products(), "U1|Rød kabel|5|m|A|5");
    EXPECT_FALSE(r.note.isEmpty());
    EXPECT_EQ(r.skipped, 1);
}

TEST_F(PriceImportTest, LinesAreDecodedOneByOneAndPositionsCountCharacters)
{
    // A UTF-8 file whose first text has an emoji (one position, two halves
    // in memory) and whose second line came from a Windows-1252 program.
    const QString emojiText = QString::fromUtf8("Kabel 😀 rød");
    // Padding by code points: "Kabel 😀 rød" is 11 code points but 12 UTF-16 units, so it gets 29
    // spaces; leftJustified(40) would count 12 and add only 28, putting unit, price and group one
    // column early for a parser that counts characters.
    const QString padded = emojiText + QString(40 - int(emojiText.toUcs4().size()), ' ');
    const QString line1 = "LEV1" + QString("E1").leftJustified(7) + QString(7, ' ') + padded + QString(12, ' ') + "m  " +
                          QString("5").rightJustified(9) + "A    ";
    const QByteArray bytes = line1.toUtf8() + "\r\n" + ToCp1252(priceLine("E2", "Blå boks", "stk", "7", "B")) + "\r\n";
    ImportReport r;
    ASSERT_TRUE(ImportPriceList(dm.MyConnection, file("blandet.txt", bytes), PriceListLayout(), PriceImportMode::InsertAll, 5,
                                false, r));
    EXPECT_EQ(products(), QString::fromUtf8("E1|Kabel 😀 rød|5|m|A|5;E2|Blå boks|7|stk|B|5"));
    EXPECT_TRUE(r.note.contains("linje 2")) << r.note.toStdString();
    EXPECT_TRUE(r.note.contains("Windows-1252")) << r.note.toStdString();
}

TEST_F(PriceImportTest, OverlongValuesAreReportedAndOverlongCodesSkipped)
{
    // A layout with wider fields than the product table holds.
    PriceListLayout wide;
    // Fields are {start column, width} counted from 1: the text starts at 46 right after the
    // 45-wide code, and the unit at 46 + 140 = 186.
    wide.code = {1, 45};
    wide.text = {46, 140};
    wide.unit = {186, 3};
    wide.price = {189, 9};
    wide.group = {198, 5};
    // Each line is 45 + 140 + 3 + 9 + 5 = 202 characters, ending where the group field ends.
    auto line = [](const QString& code, const QString& text) {
        return code.leftJustified(45) + text.leftJustified(140) + "stk" + QString("10").rightJustified(9) + "A    ";
    };
    const QString longText = QString(130, 't');
    const QString path = priceFile({line("K1", longText), line(QString(42, 'k'), "For langt nummer")});
    ImportReport r;
    // The 130-character text is cut to 128 and its line kept, counted as shortened; the
    // 42-character code is not cut, and its line is skipped instead.
    ASSERT_TRUE(ImportPriceList(dm.MyConnection, path, wide, PriceImportMode::InsertAll, 5, false, r));
    EXPECT_EQ(r.inserted, 1);
    EXPECT_EQ(r.shortened, 1);
    ASSERT_EQ(r.shortenedLines.size(), 1);
    EXPECT_TRUE(r.shortenedLines[0].startsWith("linje 1: varetekst forkortet til 128 tegn")) << r.shortenedLines[0].toStdString();
    EXPECT_EQ(r.skipped, 1);
    EXPECT_TRUE(r.skippedLines.value(0).startsWith("linje 2: varenummeret")) << r.skippedLines.value(0).toStdString();
    EXPECT_TRUE(r.summary().endsWith("1 verdier forkortet")) << r.summary().toStdString();
    EXPECT_EQ(scalar("SELECT LENGTH(producttext) FROM product WHERE productcode='K1'"), "128");
}

TEST_F(PriceImportTest, DiscountsByGroupAndByProduct)
{
    // These products have no vendor and the discount import takes none, so lines match by group or
    // code alone.
    sql("INSERT INTO product (productcode, productgroup, cost) VALUES ('P1', 'AB', 100), ('P2', 'AB', 100), "
        "('P3', 'CD', 100)");
    // P3 appears twice, flagged V with 7, then unflagged with 9; the later line wins. The real
    // cost is the cost less the discount: 100 × (1 − 0.125) = 87.5 for group AB and 100 × (1 −
    // 0.09) = 91 for P3.
    const QString path = file("rabatt.txt", JoinCp1252Lines({"000000AB      12,5  G", "000000P3      7     V",
                                                               "000000P3      9"}));
    ImportReport r;
    // The real costs follow the discounts in the import itself.
    ASSERT_TRUE(ImportDiscountList(dm.MyConnection, path, DiscountListLayout(), r));
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(productcode, ':', discount, ':', real_cost) ORDER BY productcode) FROM "
                     "product WHERE productcode IN ('P1','P2','P3')"),
              "P1:12.5:87.5,P2:12.5:87.5,P3:9:91");
}

TEST_F(PriceImportTest, DiscountsAndTheirCostsAreImportedTogetherOrNotAtAll)
{
    // Both products start with no discount and a real cost equal to the cost.
    sql("INSERT INTO product (productcode, productgroup, cost, discount, real_cost) VALUES ('R1', 'AB', 100, 0, 100), "
        "('R2', 'AB', 100, 0, 100)");
    // The cost recalculation fails on the second product, after the
    // discounts were written: nothing of the import is kept.
    sql("CREATE TRIGGER refuse BEFORE UPDATE ON product FOR EACH ROW "
        "IF NEW.productcode='R2' AND NEW.real_cost<>OLD.real_cost THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='nei'; "
        "END IF");
    const QString path = file("rabatt.txt", JoinCp1252Lines({"000000AB      20    G"}));
    ImportReport r;
    // The group line reaches R1 before R2, so R1 still showing 0:100 proves its discount and real
    // cost were rolled back with R2's.
    EXPECT_FALSE(ImportDiscountList(dm.MyConnection, path, DiscountListLayout(), r));
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(productcode, ':', discount, ':', real_cost) ORDER BY productcode) FROM "
                     "product WHERE productcode IN ('R1','R2')"),
              "R1:0:100,R2:0:100");
    sql("DROP TRIGGER refuse");
    // Without the trigger the same file applies: 20 percent off 100 leaves a real cost of 80 for
    // both.
    ASSERT_TRUE(ImportDiscountList(dm.MyConnection, path, DiscountListLayout(), r));
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(productcode, ':', discount, ':', real_cost) ORDER BY productcode) FROM "
                     "product WHERE productcode IN ('R1','R2')"),
              "R1:20:80,R2:20:80");
}

TEST_F(PriceImportTest, PriceUpdateByGroupAndSupplier)
{
    // The group O'Neil contains a quote, doubled in this SQL literal; only Q1 matches both the
    // group and vendor 5.
    sql("INSERT INTO product (productcode, productgroup, vendor, cost) VALUES ('Q1', 'O''Neil', 5, 200), "
        "('Q2', 'O''Neil', 6, 200), ('Q3', 'Andre', 5, 200)");
    PriceUpdate u;
    u.raiseCost = true;
    u.costPercent = "10";
    u.setDiscount = true;
    u.discount = "2,5";
    u.forGroup = true;
    u.group = "O'Neil";
    u.forVendor = true;
    u.vendorId = 5;
    QStringList values;
    // The placeholders stand for the percent, the discount, the group and the vendor in that
    // order, so the quote in the group reaches the server as a bound value. The cost rises by cost
    // × percent / 100: 200 + 200 × 10 / 100 = 220.
    EXPECT_EQ(PriceUpdateStatement(u, &values),
              "UPDATE product SET cost=cost+(cost*(?/100)),discount=? WHERE productgroup=? AND vendor=?");
    QString error;
    // The result is the number of rows changed, 1 here; the discount "2,5" is accepted with a
    // comma and stored as 2.5.
    EXPECT_EQ(RunPriceUpdate(dm.MyConnection, u, error), 1) << error.toStdString();
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(productcode, ':', cost, ':', discount) ORDER BY productcode) FROM "
                     "product WHERE productcode LIKE 'Q%'"),
              "Q1:220:2.5,Q2:200:0,Q3:200:0");

    PriceUpdate none;
    none.forVendor = true;
    none.vendorId = 5;
    // A filter with no change chosen gives -1 and an error text instead of an update.
    EXPECT_EQ(RunPriceUpdate(dm.MyConnection, none, error), -1);
    EXPECT_EQ(error, "Ingen endring er valgt.");
    // A discount that is not a number is refused with -1 and a message saying so.
    u.discount = "mye";
    EXPECT_EQ(RunPriceUpdate(dm.MyConnection, u, error), -1);
    EXPECT_TRUE(error.contains("er ikke et tall"));
}

// EHF invoices and credit notes, read back by lxml as a receiver would:
// every mandatory element there and in order, every sum right to the
// øre, the KID and the account to pay to, and the printout inside.
#include "exports_fixture.h"

#include "core/norsk.h"
#include "exports/ehf.h"

#include "data/ordertotals.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <functional>

namespace {

using EhfTest = ExportTest;

QString str(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toString(); }

} // namespace

// The expected totals below show VAT code 0 as 25 %, 2 as 12 % and 4 as zero-rated (Z): 2 x 499
// less 10 % is 898.20, and 12 % of that is 107.784, which gives 107.78; 25 % of 10.01 is 2.5025,
// which gives 2.50.
TEST_F(EhfTest, InvoiceWithThreeVatRatesDiscountAndKid)
{
    // With KID on, the export makes the KID from the customer number 10002 and the invoice number
    // padded to five digits, then stores it on the invoice before writing.
    setting("KID_Aktiv", "1");
    setting("KID_Lengde", "11");
    setting("KID_Kundesiffer", "5");
    setting("KID_Algoritme", "MOD11");
    invoice("5001");
    // 0.5 x 20.01 = 10.005: rounded once, to 10.01, everywhere in the file.
    line("100", "Kabel 3x1,5", 0.5, 20.01, 0, 0, "m", "4006381333931");
    line("200", "Lampe", 2, 499, 2, 10);
    line("300", "Montasje", 1.5, 745, 4, 0, "timer");

    const QString file = path("F5001.xml");
    // The invoice must be current in dm's invoice dataset, as invoice() leaves it; the attachment
    // is also written to attached.pdf so its text can be checked below.
    const EhfResult r = ExportInvoiceAsEhf(dm, file);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_FALSE(r.creditNote);
    const QJsonObject o = checkEhf(file, path("attached.pdf"));
    EXPECT_EQ(str(o, "type"), "Invoice");
    EXPECT_EQ(str(o, "number"), "5001");
    EXPECT_EQ(str(o, "issueDate"), "2026-11-04");
    EXPECT_EQ(str(o, "dueDate"), "2026-11-18");
    EXPECT_EQ(str(o, "seller"), "914823056");
    EXPECT_EQ(str(o, "sellerVat"), "NO914823056MVA");
    EXPECT_TRUE(o.value("enterpriseRegister").toBool());
    EXPECT_EQ(str(o, "buyer"), "974760673");
    EXPECT_EQ(str(o, "buyerReference"), "Per Innkjøper");
    EXPECT_EQ(str(o, "account"), "22501147382");

    // 10.01 + 898.20 + 1117.50; VAT 2.50 (25 %) + 107.78 (12 %) + 0 (Z).
    EXPECT_EQ(str(o, "lineTotal"), "2025.71");
    EXPECT_EQ(str(o, "taxTotal"), "110.28");
    EXPECT_EQ(str(o, "payable"), "2135.99");
    QStringList cats;
    for (const QJsonValue& c : o.value("categories").toArray())
        cats << str(c.toObject(), "category") + str(c.toObject(), "percent") + ":" + str(c.toObject(), "taxable") + "/" +
                    str(c.toObject(), "tax");
    EXPECT_EQ(cats, QStringList({"S25:10.01/2.50", "S12:898.20/107.78", "Z0:1117.50/0.00"}));
    const QJsonArray lines = o.value("lines").toArray();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(str(lines[0].toObject(), "unit"), "MTR");
    // The price sent is the unit price after the line discount, so quantity x price equals the
    // line amount of 898.20.
    EXPECT_EQ(str(lines[1].toObject(), "price"), "449.10");  // 499 less 10 %
    EXPECT_EQ(str(lines[2].toObject(), "unit"), "HUR");

    // The KID was made (customer 10002, invoice 05001, MOD11), stored and sent.
    const QString kid = db->admin().scalar("SELECT kid FROM invoice WHERE id=1");
    EXPECT_TRUE(kid.startsWith("1000205001"));
    EXPECT_TRUE(KidValid(kid, KidAlgorithm::Mod11));
    EXPECT_EQ(str(o, "kid"), kid);

    // The attachment is the invoice's printout, with the same payment details.
    const QString pdf = pdfText(path("attached.pdf"));
    EXPECT_TRUE(pdf.contains("FAKTURA"));
    EXPECT_TRUE(pdf.contains(QRegularExpression("KID:\\s+" + kid))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("NO 914823056 MVA"));
    EXPECT_TRUE(pdf.contains("2135.99"));
}

// The sum is -998 + 100 = -898, with 25 % VAT of -224.50; a credit note carries both as positive
// amounts, so every line's sign is flipped too.
TEST_F(EhfTest, NegativeInvoiceIsACreditNoteWithPositiveAmounts)
{
    invoice("5002");
    line("200", "Lampe returnert", -2, 499, 0);
    line("900", "Returgebyr", 1, 100, 0);
    const QString file = path("F5002.xml");
    const EhfResult r = ExportInvoiceAsEhf(dm, file);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.creditNote);
    const QJsonObject o = checkEhf(file);
    EXPECT_EQ(str(o, "type"), "CreditNote");
    EXPECT_EQ(str(o, "lineTotal"), "898.00");
    EXPECT_EQ(str(o, "taxTotal"), "224.50");
    EXPECT_EQ(str(o, "payable"), "1122.50");
    // The due date is still 14 days after the order date, from the invoice's '14 dager' terms.
    EXPECT_EQ(str(o, "dueDate"), "2026-11-18");
    const QJsonArray lines = o.value("lines").toArray();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(str(lines[0].toObject(), "quantity"), "2");
    EXPECT_EQ(str(lines[0].toObject(), "amount"), "998.00");
    EXPECT_EQ(str(lines[1].toObject(), "amount"), "-100.00");  // the fee lowers the credit
    // Without KID switched on the invoice gets none.
    EXPECT_EQ(str(o, "kid"), QString());
    EXPECT_EQ(db->admin().scalar("SELECT kid FROM invoice WHERE id=1"), "");
}

TEST_F(EhfTest, FixedPriceInvoiceIsOneLineAtThatPrice)
{
    // The extra columns lock the price at 5000 with VAT code 0, so 5000 + 25 % = 6250.00, whatever
    // the lines add up to.
    invoice("5003", "pricelock, lockedprice, pricelocktext, vatcode", "1, 5000, 'Fastpris montasje', 0");
    line("100", "Kabel", 10, 12.5);
    line("300", "Montasje", 8, 745);
    const QString file = path("F5003.xml");
    ASSERT_TRUE(ExportInvoiceAsEhf(dm, file).ok);
    const QJsonObject o = checkEhf(file);
    const QJsonArray lines = o.value("lines").toArray();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(str(lines[0].toObject(), "name"), "Fastpris montasje");
    EXPECT_EQ(str(o, "payable"), "6250.00");
}

TEST_F(EhfTest, SellerOutsideTheVatRegister)
{
    // With the seller outside the VAT register, the category becomes O and no VAT is added: 2 x
    // 600 = 1200.00 payable.
    setting("Firma_MVARegistrert", "0");
    invoice("5004");
    line("300", "Montasje", 2, 600, 4);
    const QString file = path("F5004.xml");
    ASSERT_TRUE(ExportInvoiceAsEhf(dm, file).ok);
    const QJsonObject o = checkEhf(file);
    EXPECT_TRUE(o.value("sellerVat").isNull());
    EXPECT_EQ(str(o.value("categories").toArray()[0].toObject(), "category"), "O");
    EXPECT_EQ(str(o, "payable"), "1200.00");

    // A line with VAT cannot go out from a company that charges none.
    line("100", "Kabel", 1, 10, 0);
    // The file from the first export is removed first, so that the missing file below proves the
    // refused export wrote nothing.
    QFile::remove(file);
    const EhfResult r = ExportInvoiceAsEhf(dm, file);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("ikke registrert i Merverdiavgiftsregisteret")) << r.error.toStdString();
    EXPECT_FALSE(QFile::exists(file));
}

// Each of these is refused with a reason, and nothing is written: an
// earlier file of the same name stays as it was.
namespace {

// Each row sets up one reason to refuse; the test fixture's invoice is valid until the row's
// statement or setting is applied.
struct Refusal {
    const char* name;
    const char* statement;  // run on the invoice of one line (or null)
    const char* key;        // a setting changed (or null)
    // Only read when key is set.
    const char* value;
    // A part of the error text that the refusal must contain.
    const char* reason;
};
const Refusal kRefusals[] = {
    {"buyer's number fails its check digit", "UPDATE company SET orgnumber='974 760 674' WHERE id=2", nullptr, nullptr,
     "ikke gyldig organisasjonsnummer"},
    {"buyer without a number", "UPDATE company SET orgnumber='' WHERE id=2", nullptr, nullptr,
     "ikke gyldig organisasjonsnummer"},
    {"seller's number invalid", nullptr, "Firma_OrgNr", "914 823 057", "Firmaets organisasjonsnummer"},
    {"seller without a name", nullptr, "Firma_Navn", "", "Firmanavnet mangler"},
    {"no lines", "DELETE FROM items", nullptr, nullptr, "ingen varelinjer"},
    {"company deleted", "DELETE FROM company", nullptr, nullptr, "ingen kunde"},
    {"VAT code out of range", "UPDATE items SET VATcode=7", nullptr, nullptr, "ugyldig MVA-kode 7"},
    {"KID cannot be made", "UPDATE company SET custno='K-2' WHERE id=2", "KID_Aktiv", "1", "er ikke et tall"},
};

} // namespace

class EhfRefusal : public ExportTest, public ::testing::WithParamInterface<size_t> {};

// An older file with the same name is written first; after the refused export it must still hold
// exactly what it held before.
TEST_P(EhfRefusal, WritesNothing)
{
    const Refusal& c = kRefusals[GetParam()];
    SCOPED_TRACE(c.name);
    invoice("5005");
    line("100", "Kabel", 2, 50);
    if (c.statement) sql(QString::fromUtf8(c.statement));
    if (c.key) setting(QString::fromUtf8(c.key), QString::fromUtf8(c.value));
    const QString file = path("F5005.xml");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier");
    }
    const EhfResult r = ExportInvoiceAsEhf(dm, file);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.reason))) << r.error.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "earlier");
}

// One test instance is made for each row of kRefusals, and the index is passed as the parameter.
INSTANTIATE_TEST_SUITE_P(Cases, EhfRefusal, ::testing::Range(size_t(0), std::size(kRefusals)));

// The command-line path: 4 x 12.5 = 50.00 plus 25 % VAT is 62.50. The exit code is 0 when the file
// is written, 1 for an unknown invoice and 2 when the file argument is missing.
TEST_F(EhfTest, AdminCommandWritesTheInvoice)
{
    setting("KID_Aktiv", "1");
    setting("KID_Lengde", "12");
    invoice("5006");
    line("100", "Kabel", 4, 12.5);
    const QString file = path("admin.xml");
    const Run ok = admin({"export", "ehf", "5006", file});
    ASSERT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    EXPECT_TRUE(ok.out.contains("Skrev EHF-faktura 5006"));
    const QJsonObject o = checkEhf(file);
    EXPECT_EQ(str(o, "payable"), "62.50");
    EXPECT_EQ(str(o, "kid"), db->admin().scalar("SELECT kid FROM invoice WHERE id=1"));
    // More than 1000 bytes of embedded PDF shows the printout went in with the invoice, not an
    // empty attachment.
    EXPECT_GT(o.value("pdfBytes").toInt(), 1000);

    const Run missing = admin({"export", "ehf", "9999", path("none.xml")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("Finner ikke faktura 9999"));
    EXPECT_FALSE(QFile::exists(path("none.xml")));
    EXPECT_EQ(admin({"export", "ehf", "5006"}).exitCode, 2);
}

TEST(EhfCodes, GtinAndUnits)
{
    EXPECT_TRUE(IsGtin("4006381333931"));
    EXPECT_TRUE(IsGtin("96385074"));         // EAN-8
    EXPECT_TRUE(IsGtin("036000291452"));     // UPC-A
    EXPECT_FALSE(IsGtin("4006381333932"));
    // A 12-digit input is read as UPC-A, so the only thing that makes it fail is its check digit.
    EXPECT_FALSE(IsGtin("400638133393"));    // 12 digits, wrong check digit
    EXPECT_FALSE(IsGtin("40063813339x1"));
    EXPECT_FALSE(IsGtin(""));
    EXPECT_EQ(UnitCode("Stk."), "EA");
    EXPECT_EQ(UnitCode("pk."), "XPK");
    EXPECT_EQ(UnitCode("Pakke"), "XPK");
    EXPECT_EQ(UnitCode("rull"), "XRO");
    EXPECT_EQ(UnitCode("eske"), "XCT");
    EXPECT_EQ(UnitCode("TIM"), "HUR");
    EXPECT_EQ(UnitCode("m²"), "MTK");
    // A unit that has no mapping falls back to EA.
    EXPECT_EQ(UnitCode("fat"), "EA");
    EXPECT_EQ(EhfFileName("5001"), "F5001.xml");
    // The slash is replaced, so an invoice number cannot move the file name out of its folder; the
    // dots stay.
    EXPECT_EQ(EhfFileName("../x"), "F.._x.xml");
}

namespace {

// The unit codes the official rules accept (BR-CL-23), read out of the
// rules themselves.
QStringList officialUnitCodes()
{
    // Returns an empty list when the rules file is missing or the pattern does not match; the
    // caller's size check then fails with a clear message.
    QFile f(QStringLiteral(KV_EXPORTS_TEST_DIR "/../validators/peppol/CEN-EN16931-UBL.sch"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString sch = QString::fromUtf8(f.readAll());
    // The capture needs at least 100 characters, so only the long list of codes in BR-CL-23
    // matches and short contains() tests elsewhere in the rules do not.
    const QRegularExpression rule(QStringLiteral("id=\"BR-CL-23\"[^>]*contains\\('([^']{100,})'"));
    const QRegularExpressionMatch m = rule.match(sch);
    return m.hasMatch() ? m.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList();
}

// Every unit the program knows, and the ways it is typed on a line.
QStringList unitsOffered()
{
    QStringList units = KnownUnits();
    // The spellings here include an empty unit and an unknown one ("fat"), so the EA fallback must
    // be an accepted code as well.
    units << "TIM" << "Stk." << "PK." << "Pakke" << "Rull" << "" << "fat";
    return units;
}

} // namespace

TEST(EhfCodes, EveryUnitHasAnOfficialCode)
{
    const QStringList official = officialUnitCodes();
    ASSERT_GT(official.size(), 1000) << "the code list was not found in the rules";
    ASSERT_TRUE(official.contains("XPK"));
    // Together with the XPK check, this confirms the list holds whole codes and that the package
    // unit must be sent as XPK.
    ASSERT_FALSE(official.contains("PK"));
    for (const QString& u : unitsOffered())
        EXPECT_TRUE(official.contains(UnitCode(u))) << u.toStdString() << " -> " << UnitCode(u).toStdString();
}

// A table of invoices as the program writes them, all checked by the
// official rules in one run. What the rules cannot see is checked here: the
// file's amounts (lines, VAT per rate, totals) are the invoice's stored
// totals and its printout's, to the øre.
namespace {

// One invoice line as the table case gives it; vat is the program's VAT code, not a percentage,
// and discount is a percentage.
struct EhfLine {
    QString text;
    double count, price;
    int vat;
    double discount;
    QString unit;
};

struct EhfCase {
    const char* name;
    std::vector<EhfLine> lines;
    bool credit = false;
    // Non-empty extraColumns makes the case fixed-price; the lines are then checked only through
    // the locked price.
    QString extraColumns = {}, extraValues = {};  // on the invoice
    // Run after the lines are inserted and before the dataset is refreshed, so the changes it
    // makes are what gets exported.
    std::function<void()> setup = {};
};

} // namespace

class EhfOfficial : public ExportTest {
protected:
    // Reads one SQL value as a number, for totals that are compared as øre.
    double number_(const QString& s) { return db->admin().scalar(s).toDouble(); }
};

TEST_F(EhfOfficial, WrittenInvoicesPassTheOfficialRulesAndAddUp)
{
    std::vector<EhfLine> everyUnit;
    // Each offered unit gets its own line, so one file covers every unit code the program can
    // write.
    for (const QString& u : unitsOffered()) everyUnit.push_back({"Vare i " + u, 2, 10.5, 0, 0, u});
    const QString special = QStringLiteral("Kabel & kontakt <3x1,5> \"blå\" 'ærø' ÆØÅ");
    const std::vector<EhfCase> cases = {
        {"every rate and a mix",
         {{"Vare 25", 3, 199.9, 0, 0, "stk"},
          {"Mat", 2, 45.5, 1, 0, "kg"},
          {"Transport", 1, 350, 2, 0, "stk"},
          {"Råfisk", 4, 12.75, 3, 0, "kg"},
          {"Bok", 1, 249, 4, 0, "stk"},
          {"Vare 25 igjen", 1, 0.18, 0, 0, "stk"}}},
        {"discounts",
         {{"Lampe", 2, 499, 0, 10, "stk"}, {"Kabel", 7, 11.419, 0, 12.5, "m"}, {"Bryter", 3, 89.9, 2, 33.333, "stk"}}},
        {"credit note", {{"Lampe returnert", -2, 499, 0, 0, "stk"}, {"Kabel returnert", -10.5, 12.333, 2, 0, "m"}}, true},
        {"credit note with a positive line",
         {{"Lampe returnert", -3, 499, 0, 0, "stk"}, {"Returgebyr", 1, 150, 0, 0, "stk"}}, true},
        {"fixed price",
         {{"Kabel", 10, 12.5, 0, 0, "m"}, {"Montasje", 8, 745, 4, 0, "timer"}},
         false, "pricelock, lockedprice, pricelocktext, vatcode", "1, 5000.005, 'Fastpris montasje', 0"},
        // 3 x 11.419125 = 34.257375; 0.5 x 20.01, 1 x 2.675 and 3 x 0.335 are half an øre each.
        {"three-decimal prices and half-øre sums",
         {{"Skrue", 3, 11.419125, 0, 0, "stk"},
          {"Kabel", 0.5, 20.01, 0, 0, "m"},
          {"Mutter", 1, 2.675, 0, 0, "stk"},
          {"Skive", 3, 0.335, 2, 0, "stk"},
          {"Rør", 7, 113.913, 0, 0, "m"},
          {"Lim", 0.333, 19.99, 3, 0, "l"}}},
        {"every unit", everyUnit},
        {"special characters",
         {{special, 1, 100, 0, 0, "stk"}, {QStringLiteral("Styre\x01tegn\x1b i navnet\x7f"), 2, 50, 0, 0, "stk"}},
         false, {}, {},
         [this] {
             sql("UPDATE company SET companyname=CONCAT('Bragernes & Søn <AS> \"Ø\" ''å''', CHAR(2)) WHERE id=2");
             sql("UPDATE invoice SET subject=CONCAT('Tekst & <merknad> \"æøå\" ''x''', CHAR(3)) WHERE id=1");
         }},
        {"seller not VAT registered", {{"Montasje", 2, 600, 4, 0, "timer"}, {"Bok", 1, 249.5, 4, 0, "stk"}}, false, {},
         {}, [] { setting("Firma_MVARegistrert", "0"); }},
    };

    QStringList files;
    for (size_t n = 0; n < cases.size(); ++n) {
        const EhfCase& c = cases[n];
        SCOPED_TRACE(c.name);
        // Settings stay set between cases, and the last case turns VAT registration off, so it is
        // set back on for each case.
        setting("Firma_MVARegistrert", "1");
        sql("DELETE FROM items");
        sql("DELETE FROM invoice");
        // The dataset is closed so that invoice() opens it fresh on the new row with id 1.
        dm.InvoiceTable.close();
        const QString number = QString::number(6001 + n);
        invoice(number, c.extraColumns, c.extraValues);
        for (const EhfLine& l : c.lines) {
            QString text = l.text;
            // line() builds its SQL by pasting the text in, so single quotes are doubled here.
            text.replace("'", "''");
            // Codes V0, V1 and so on come from each line's index in the case.
            line("V" + QString::number(&l - c.lines.data()), text, l.count, l.price, l.vat, l.discount, l.unit);
        }
        if (c.setup) c.setup();
        // Refreshed so that changes made by setup to the invoice and the company are seen before
        // the export.
        dm.InvoiceTable.refresh();
        ASSERT_TRUE(dm.InvoiceTable.locate("id", 1));

        const QString file = path("F" + number + ".xml");
        const QString pdfFile = path("F" + number + ".pdf");
        const EhfResult r = ExportInvoiceAsEhf(dm, file);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        files << file;
        EXPECT_EQ(r.creditNote, c.credit);
        const QJsonObject o = checkEhf(file, pdfFile);
        const QString pdf = pdfText(pdfFile);

        // The stored totals, as the export's recompute left them.
        const double ordertotal = number_(QStringLiteral("SELECT ordertotal FROM invoice WHERE id=1"));
        const double orderVAT = number_(QStringLiteral("SELECT orderVAT FROM invoice WHERE id=1"));
        const bool fixed = !c.extraColumns.isEmpty();
        // Stored totals of a credit note are negative while the file's are positive, so they are
        // multiplied by -1 before comparing.
        const qint64 sign = c.credit ? -1 : 1;
        // A fixed-price invoice's net is its locked price, not the sum of its lines.
        const qint64 net = fixed ? ToOre(number_("SELECT lockedprice FROM invoice WHERE id=1")) : ToOre(ordertotal);
        EXPECT_EQ(str(o, "lineTotal"), OreText(sign * net));
        EXPECT_EQ(str(o, "taxTotal"), OreText(sign * ToOre(orderVAT)));
        EXPECT_EQ(str(o, "payable"), OreText(sign * (net + ToOre(orderVAT))));

        // VAT per rate: the file's breakdown is the document's shares.
        std::vector<VatShare> shares;
        // The VAT per rate is computed from the stored invoice, one share per category, in the
        // same order as the file's categories.
        ASSERT_TRUE(DocumentVatShares(dm.MyConnection, "invoice", 1, shares));
        const QJsonArray cats = o.value("categories").toArray();
        ASSERT_EQ(size_t(cats.size()), shares.size());
        for (size_t i = 0; i < shares.size(); ++i) {
            const QJsonObject cat = cats[qsizetype(i)].toObject();
            EXPECT_EQ(str(cat, "taxable"), OreText(sign * shares[i].baseOre)) << i;
            EXPECT_EQ(str(cat, "tax"), OreText(sign * shares[i].vatOre)) << i;
        }

        // The lines: each amount is the stored line sum and the printed one;
        // prices and quantities carry no binary noise.
        const QJsonArray lines = o.value("lines").toArray();
        // Line sums in the order the file lists the lines, so they can be compared index by index.
        const QStringList stored = db->admin()
                                       .scalar("SELECT GROUP_CONCAT(`sum` ORDER BY mark, productcode, producttext, id "
                                               "SEPARATOR '|') FROM items WHERE invoiceid=1")
                                       .split('|');
        if (!fixed) {
            ASSERT_EQ(lines.size(), stored.size());
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const QJsonObject l = lines[i].toObject();
                const qint64 amount = ToOre(stored[i].toDouble());
                EXPECT_EQ(str(l, "amount"), OreText(sign * amount)) << i;
                // The printout shows the stored sum with its own sign, set off by whitespace so
                // that it cannot match the middle of a longer number.
                EXPECT_TRUE(pdf.contains(QRegularExpression("\\s" + QRegularExpression::escape(OreText(amount)) + "\\s")))
                    << "line " << i << " " << OreText(amount).toStdString() << " not printed";
                // Limits on decimals catch values such as 12.333000000000001 that come from
                // writing a double directly.
                EXPECT_LE(str(l, "price").section('.', 1).size(), 8) << str(l, "price").toStdString();
                EXPECT_LE(str(l, "quantity").section('.', 1).size(), 6) << str(l, "quantity").toStdString();
            }
        }
        // The printout's totals box: total, VAT and the total with VAT.
        for (const qint64 ore : {net, ToOre(orderVAT), net + ToOre(orderVAT)})
            EXPECT_TRUE(pdf.contains(QRegularExpression("\\s" + QRegularExpression::escape(OreText(ore)) + "(\\s|$)")))
                << OreText(ore).toStdString() << " not in the printout:\n" << pdf.toStdString();
        if (c.credit) {
            EXPECT_TRUE(pdf.contains("KREDITNOTA")) << pdf.toStdString();
            EXPECT_FALSE(pdf.contains("FAKTURA"));
            EXPECT_FALSE(pdf.contains("Forfallsdato"));
            EXPECT_FALSE(pdf.contains("KID"));
        } else {
            EXPECT_TRUE(pdf.contains("FAKTURA"));
            // 14 days after the order date of 2026-11-04, with the account number printed in
            // groups with dots.
            EXPECT_TRUE(pdf.contains(QRegularExpression("Forfallsdato:\\s+18\\.11\\.2026"))) << pdf.toStdString();
            EXPECT_TRUE(pdf.contains(QRegularExpression("Kontonr\\.:\\s+2250\\.11\\.47382")));
        }
        if (QString(c.name) == "three-decimal prices and half-øre sums") {
            // The printout shows price and count as they are, so each line adds up on paper too.
            for (const char* shown : {"11.419125", "113.913", "2.675", "0.333", "0.5"})
                EXPECT_TRUE(pdf.contains(QRegularExpression(QString("\\s") + QRegularExpression::escape(shown) + "\\s")))
                    << shown << " not printed:\n" << pdf.toStdString();
        }
        if (QString(c.name) == "special characters") {
            // Control characters that XML 1.0 does not allow are taken out; the DEL character
            // (0x7f) is allowed and stays.
            EXPECT_EQ(str(lines[1].toObject(), "name"), "Styretegn i navnet\x7f");
            EXPECT_EQ(str(lines[0].toObject(), "name"), special);
        }
    }
    QString report;
    // All files go to the official validator in one run; 0 means every file passed.
    EXPECT_EQ(RunOfficialValidator(files, &report), 0) << report.toStdString();
}

// Two VAT codes of one rate are one category in the file, but the VAT is
// rounded per code as the invoice's totals have it: 2 øre at 25 % under
// each code is 1 øre each (half an øre rounded up), not 1 øre together.
TEST_F(EhfTest, TwoCodesOfOneRateKeepTheInvoicesVat)
{
    // VATpercent is shared state; it is saved so that code 1 can be set to 25 % for this test
    // only.
    const auto rates = VATpercent;
    VATpercent[1] = 25;
    invoice("5007");
    // 0.02 x 25 % = 0.005 under each code, which is 0.01 per code and 0.02 in all.
    line("100", "Skive", 1, 0.02, 0);
    line("200", "Skive", 1, 0.02, 1);
    const QString file = path("F5007.xml");
    const EhfResult r = ExportInvoiceAsEhf(dm, file);
    const QString orderVAT = db->admin().scalar("SELECT orderVAT FROM invoice WHERE id=1");
    // Restored before the first ASSERT, since a failing ASSERT returns from the test and would
    // leave code 1 at 25 % for the tests that follow.
    VATpercent = rates;
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QJsonObject o = checkEhf(file);
    EXPECT_EQ(orderVAT, "0.02");
    EXPECT_EQ(str(o, "taxTotal"), "0.02");
    ASSERT_EQ(o.value("categories").toArray().size(), 1);
    QString report;
    EXPECT_EQ(RunOfficialValidator({file}, &report), 0) << report.toStdString();
}

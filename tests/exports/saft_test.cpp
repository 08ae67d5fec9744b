// SAF-T Financial checked by the tax authority's 1.30 schema and read back
// by lxml: the chart with grouping codes and balances that follow from the
// postings, customers and suppliers with theirs on their control accounts,
// VAT codes mapped to the standard codes, the period's postings as balanced
// transactions with their VAT lines, and the totals, all to the øre.
#include "exports_fixture.h"

#include "data/ledger.h"
#include "data/ordertotals.h"
#include "data/privateserver.h"
#include "data/rules.h"
#include "data/schemaupgrade.h"
#include "exports/saft.h"

#include <QJsonArray>

namespace {

// Company 3 is added with vendor set to 1, so it shows up among the suppliers, while company 2 is
// the customer on the invoices. The fixture has no entry 6. Entry 9 has no date and is counted as
// skipped. Entry 1 (January) only feeds opening balances, and entry 8 (March) is left out.
class SaftTest : public ExportTest {
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        sql("INSERT INTO company (id, companyname, orgnumber, postalcode, city, vendor) VALUES "
            "(3, 'Nordisk Elektrogrossist AS', '923609016', '0581', 'OSLO', 1)");
        sql("INSERT INTO accounts (account, accountname, vattype) VALUES (1500, 'Kundefordringer', 0), "
            "(1920, 'Bankinnskudd', 0), (2400, 'Leverandørgjeld', 0), (2700, 'Utgående mva', 2), "
            "(2710, 'Inngående mva', 1), (3000, 'Salgsinntekt', 2), (4300, 'Varekjøp', 1), (6300, 'Leie lokaler', 0)");
        // The export refuses accounts with postings but no grouping code, so the defaults are
        // filled before any test writes a file.
        ASSERT_TRUE(FillDefaultGroupingCodes(db->admin()));
        // January (before the period), February (the period), March (after).
        sql("INSERT INTO entries (id, entrydate, from_account, to_account, `sum`, vatcode, vatsum, companyid, "
            "invoiceno, entrytext) VALUES "
            "(1, '2026-01-15', 3000, 1500, 1000, 0, 250, 2, '5001', 'Faktura 5001'),"
            "(2, '2026-02-03', 3000, 1500, 2000, 0, 500, 2, '5002', 'Faktura 5002'),"
            "(3, '2026-02-10', 1500, 1920, 2500, 4, 0, 2, '5001', 'Innbetaling'),"
            "(4, '2026-02-12', 2400, 4300, 800, 2, 96, 3, 'NE-1', 'Varekjøp'),"
            "(5, '2026-02-20', 6300, 1920, -500, 4, 0, 0, '', 'Husleie, negativt beløp'),"
            "(7, '2026-02-26', 6300, 1920, 10.005, 4, 0, 0, '', 'Øre'),"
            "(8, '2026-03-01', 3000, 1500, 400, 0, 100, 2, '5003', 'Faktura 5003'),"
            "(9, NULL, 3000, 1500, 77, 0, 0, 2, '', 'Uten dato')");
    }
    // The February 2026 period holds entries 2, 3, 4, 5 and 7, which are the five transactions the
    // tests expect.
    SaftOptions february() const
    {
        SaftOptions o;
        o.from = QDate(2026, 2, 1);
        o.to = QDate(2026, 2, 28);
        o.contactName = "Kari Selger";
        return o;
    }
};

QString str(const QJsonValue& v) { return v.toString(); }

// A transaction line of the checker: "account|amount|tax code|tax|currency|currency amount".
QString lineText(const QJsonValue& v)
{
    // Each line is an array of six strings, so empty fields show as runs of pipes, as in
    // "1500|2500.00||||".
    QStringList parts;
    for (const QJsonValue& p : v.toArray()) parts << p.toString();
    return parts.join('|');
}

} // namespace

TEST_F(SaftTest, PeriodWithOpeningBalancesVatCodesAndParties)
{
    const QString file = path("saft.xml");
    // Of the eight entries, five fall in the period, the one without a date is reported in
    // skippedUndated, and the January and March entries count for neither.
    const SaftResult r = WriteSaftFinancial(db->admin(), file, february());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.transactions, 5);
    EXPECT_EQ(r.skippedUndated, 1);
    QString report;
    // A return of 0 means the file passed the schema check; otherwise the report text is printed
    // with the failure.
    EXPECT_EQ(RunOfficialValidator({file}, &report), 0) << report.toStdString();
    const QJsonObject o = checkSaft(file, true);
    EXPECT_EQ(o.value("transactions").toInt(), 5);
    // 2500 (invoice with VAT) + 2500 + 896 (purchase with VAT) + 500 + 10.01.
    EXPECT_EQ(str(o.value("totalDebit")), "6406.01");
    EXPECT_EQ(str(o.value("totalCredit")), "6406.01");

    // Debit positive. January's invoice opens the period; March is not in it.
    const QJsonObject acc = o.value("accounts").toObject();
    auto bal = [&](const char* a) {
        const QJsonArray v = acc.value(QLatin1String(a)).toArray();
        return str(v[0]) + " " + str(v[1]);
    };
    // Opening 1250 is January's 1000 plus 250 VAT. February adds the 2500 invoice and takes off
    // the 2500 payment, so the closing balance is also 1250.
    EXPECT_EQ(bal("1500"), "1250.00 1250.00");    // the customer owes: a debit balance
    // Sales are credited the amount without VAT: -1000 from January, then -2000 more in February.
    EXPECT_EQ(bal("3000"), "-1000.00 -3000.00");  // sales: credit, without VAT
    EXPECT_EQ(bal("2700"), "-250.00 -750.00");    // output VAT owed
    EXPECT_EQ(bal("1920"), "0.00 2010.01");       // 2500 - 500 + 10.01
    EXPECT_EQ(bal("2400"), "0.00 -896.00");       // owed to the supplier, with VAT
    EXPECT_EQ(bal("4300"), "0.00 800.00");
    EXPECT_EQ(bal("2710"), "0.00 96.00");         // input VAT to deduct
    // The account named first in an entry is credited and the second is debited. Entry 5 credits
    // 6300 with -500, which debits it 500, and entry 7 credits it 10.01 (10.005 rounded), leaving
    // 489.99.
    EXPECT_EQ(bal("6300"), "0.00 489.99");        // a negative posting turns the sides

    // The invoice of February: receivables debited with VAT, sales and
    // output VAT credited, the tax on the sales line's side.
    const QJsonArray invoice = o.value("lines").toObject().value("2").toArray();
    ASSERT_EQ(invoice.size(), 3);
    EXPECT_EQ(lineText(invoice[0]), "1500|2500.00||||");
    // The tax code and tax amount sit on the sales line and carry its credit sign, so 2000 at 25 %
    // gives -500.00.
    EXPECT_EQ(lineText(invoice[1]), "3000|-2000.00|U0|-500.00||");
    EXPECT_EQ(lineText(invoice[2]), "2700|-500.00||||");
    const QJsonArray purchase = o.value("lines").toObject().value("4").toArray();
    ASSERT_EQ(purchase.size(), 3);
    // On a purchase the account named second takes the net amount and input VAT, and the account
    // named first, 2400, is credited net plus VAT.
    EXPECT_EQ(lineText(purchase[0]), "4300|800.00|I2|96.00||");
    EXPECT_EQ(lineText(purchase[1]), "2710|96.00||||");
    EXPECT_EQ(lineText(purchase[2]), "2400|-896.00||||");

    // The customer's and supplier's own balances on their control accounts.
    const QJsonArray customer = o.value("customers").toObject().value("2").toArray();
    // A customer's array holds opening balance, closing balance and control account, here the same
    // 1250 as account 1500.
    EXPECT_EQ(str(customer[0]) + " " + str(customer[1]) + " " + str(customer[2]), "1250.00 1250.00 1500");
    const QJsonArray supplier = o.value("suppliers").toObject().value("3").toArray();
    // Only the supplier's closing balance and control account are checked: 800 plus 96 VAT owed on
    // 2400.
    EXPECT_EQ(str(supplier[1]) + " " + str(supplier[2]), "-896.00 2400");

    // Sales at 25 % are output VAT (code 3), purchases at 12 % input VAT
    // (13), rent without VAT "no VAT treatment" (0).
    const QJsonObject taxes = o.value("taxCodes").toObject();
    // QJsonObject lists keys in sorted order. I4 comes from code 4 on the rent postings, which
    // have no VAT amount.
    EXPECT_EQ(taxes.keys(), QStringList({"I2", "I4", "U0"}));
    EXPECT_EQ(str(taxes.value("U0").toArray()[0]), "3");
    EXPECT_EQ(str(taxes.value("I2").toArray()[0]), "13");
    // The second field of a tax code entry is its rate, 12 for code 2.
    EXPECT_EQ(str(taxes.value("I2").toArray()[1]), "12");
    EXPECT_EQ(str(taxes.value("I4").toArray()[0]), "0");
}

// An account with postings but without a grouping code stops the file, and
// the message names every such account.
TEST_F(SaftTest, AccountsWithoutGroupingCodeAreNamed)
{
    // Account 9999 does not exist in the chart at all, yet its February posting still makes it an
    // account that needs a grouping code.
    sql("INSERT INTO entries (entrydate, from_account, to_account, `sum`, vatcode) VALUES "
        "('2026-02-25', 9999, 1920, 10, 4)");
    sql("UPDATE accounts SET groupingcode='', groupingcategory='' WHERE account=6300");
    sql("INSERT INTO accounts (account, accountname) VALUES (1510, 'Ubrukt')");  // no postings: left out
    const QString file = path("saft.xml");
    const SaftResult r = WriteSaftFinancial(db->admin(), file, february());
    EXPECT_FALSE(r.ok);
    // The message lists the offending accounts in ascending order, comma separated.
    EXPECT_TRUE(r.error.contains("6300, 9999")) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains("grupperingskode"));
    // 1510 has no code but no postings either, so it is not named and, later, not exported.
    EXPECT_FALSE(r.error.contains("1510"));
    // A refused export leaves no file behind.
    EXPECT_FALSE(QFile::exists(file));

    sql("DELETE FROM entries WHERE from_account=9999");
    // With the posting on 9999 gone and 6300's code restored, the same period exports.
    sql("UPDATE accounts SET groupingcode='6300', groupingcategory='annenDriftskostnad' WHERE account=6300");
    ASSERT_TRUE(WriteSaftFinancial(db->admin(), file, february()).ok);
    EXPECT_FALSE(checkSaft(file).value("accounts").toObject().contains("1510"));
}

TEST(SaftCodes, StandardTaxCodes)
{
    // Indexed by local VAT code 0 to 4: for example, code 2 maps to 33 on output and 13 on input.
    const int output[] = {3, 31, 33, 32, 5};
    const int input[] = {1, 11, 13, 12, 0};
    for (int code = 0; code < 5; ++code) {
        EXPECT_EQ(StandardTaxCode(code, true), output[code]);
        EXPECT_EQ(StandardTaxCode(code, false), input[code]);
    }
    // Codes outside 0 to 4 give -1 on either side.
    EXPECT_EQ(StandardTaxCode(5, true), -1);
    EXPECT_EQ(StandardTaxCode(-1, false), -1);
}

TEST_F(SaftTest, RefusedWithoutWriting)
{
    // A file with known content is placed first, so the test can confirm that none of the three
    // refusals below touches it.
    const QString file = path("saft.xml");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier");
    }
    SaftOptions backwards = february();
    // With from after to, the export is refused with a message about the from date being after the
    // to date.
    std::swap(backwards.from, backwards.to);
    SaftResult r = WriteSaftFinancial(db->admin(), file, backwards);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("etter til-datoen"));

    // With the Firma_OrgNr setting at "123", the export is refused with a message about the
    // organisation number.
    setting("Firma_OrgNr", "123");
    r = WriteSaftFinancial(db->admin(), file, february());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("organisasjonsnummer"));

    setting("Firma_OrgNr", "914823056");
    // The folder does not exist, so the write fails with "Kan ikke skrive filen".
    r = WriteSaftFinancial(db->admin(), path("no/such/folder/saft.xml"), february());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("Kan ikke skrive filen"));

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // All three refusals left the earlier content in place.
    EXPECT_EQ(f.readAll(), "earlier");
}

// A period without postings still lists the chart, with the balances the
// earlier postings left.
TEST_F(SaftTest, EmptyPeriodKeepsTheBalances)
{
    // June comes after every dated entry, so it has no transactions but balances carried from
    // January to March.
    SaftOptions o;
    o.from = QDate(2026, 6, 1);
    o.to = QDate(2026, 6, 30);
    const QString file = path("june.xml");
    ASSERT_TRUE(WriteSaftFinancial(db->admin(), file, o).ok);
    QString report;
    EXPECT_EQ(RunOfficialValidator({file}, &report), 0) << report.toStdString();
    const QJsonObject j = checkSaft(file);
    EXPECT_EQ(j.value("transactions").toInt(), 0);
    // An empty period's total is written as "0", not "0.00".
    EXPECT_EQ(str(j.value("totalDebit")), "0");
    EXPECT_TRUE(j.value("taxCodes").toObject().isEmpty());
    const QJsonArray a = j.value("accounts").toObject().value("1500").toArray();
    EXPECT_EQ(str(a[0]) + " " + str(a[1]), "1750.00 1750.00");  // 1250 + 2500 - 2500 + 500
}

TEST_F(SaftTest, AdminCommand)
{
    const QString file = path("admin-saft.xml");
    // The dates are given as dd.MM.yyyy, and the command reports the count as "5 posteringer".
    const Run ok = admin({"export", "saft", "--from", "01.02.2026", "--to", "28.02.2026", file});
    ASSERT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    EXPECT_TRUE(ok.out.contains("5 posteringer"));
    EXPECT_EQ(checkSaft(file).value("transactions").toInt(), 5);

    const Run bad = admin({"export", "saft", "--from", "31.02.2026", "--to", "28.02.2026", path("bad.xml")});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.contains("Ugyldig dato for --from"));
    EXPECT_FALSE(QFile::exists(path("bad.xml")));
    // Leaving out --to exits with 2, apart from the 1 given for an invalid date.
    EXPECT_EQ(admin({"export", "saft", "--from", "01.02.2026", file}).exitCode, 2);
}

TEST_F(SaftTest, AdminUpgradeCommand)
{
    // Dropping the kid column and its index and setting the stored version to 1 makes the database
    // look old, so upgrade has work to do.
    sql("ALTER TABLE invoice DROP INDEX kid, DROP COLUMN kid");
    sql("UPDATE kv_schema SET version=1");
    const Run r = admin({"upgrade"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString now = QString::number(kSchemaVersion);
    // The upgrade reports the current kSchemaVersion together with the version it started from.
    EXPECT_TRUE(r.out.contains("versjon " + now + " (oppgradert fra 1)")) << r.out.toStdString();
    EXPECT_EQ(db->admin().scalar("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE() "
                                 "AND TABLE_NAME='invoice' AND COLUMN_NAME='kid'"),
              "1");
    // A second run finds nothing to do and just reports the current version.
    EXPECT_TRUE(admin({"upgrade"}).out.contains("er på versjon " + now + "\n"));
}

namespace {

// Invoices at every rate and a mix, one in euro posted at a rate, a payment
// and a purchase posted by hand: all through the program's own rules.
class PostedSaftTest : public ExportTest {
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        sql("INSERT INTO company (id, companyname, orgnumber, postalcode, city, vendor) VALUES "
            "(3, 'Nordisk Elektrogrossist AS', '923609016', '0581', 'OSLO', 1)");
        sql("INSERT INTO accounts (account, accountname) VALUES (1500, 'Kundefordringer'), (1920, 'Bankinnskudd'), "
            "(2400, 'Leverandørgjeld'), (2700, 'Utgående mva'), (2710, 'Inngående mva'), (3000, 'Salgsinntekt'), "
            "(6800, 'Kontorrekvisita')");
        ASSERT_TRUE(FillDefaultGroupingCodes(db->admin()));
        // Count, unit price, discount percent and local VAT code. In 6006, 200 with discount 10
        // nets 180.
        struct Line {
            double count, price, discount;
            int code;
        };
        const struct {
            int id;
            const char* currency;
            std::vector<Line> lines;
        } invoices[] = {
            {6001, "NOK", {{4, 250, 0, 0}}},
            {6002, "", {{3, 99.90, 0, 1}}},
            {6003, "NOK", {{2, 10.125, 0, 2}}},
            {6004, "NOK", {{1, 1000, 0, 3}}},
            {6005, "NOK", {{1, 500, 0, 4}}},
            {6006, "NOK", {{1, 2.675, 0, 0}, {3, 33.333, 0, 0}, {1, 200, 10, 1}, {7, 1.15, 0, 2}}},
            {6007, "EUR", {{2, 100, 0, 0}}},
        };
        // The invoice table is opened once. After each insert it is refreshed so that locate finds
        // the new row, which PostInvoice then posts.
        ASSERT_TRUE(dm.InvoiceTable.open());
        for (const auto& inv : invoices) {
            sql(QStringLiteral("INSERT INTO invoice (id, companyid, ordernumber, subject, currency, vatcode) VALUES "
                               "(%1, 2, '%1', 'Faktura %1', '%2', 0)")
                    .arg(inv.id)
                    .arg(QLatin1String(inv.currency)));
            for (const Line& l : inv.lines)
                sql(QStringLiteral("INSERT INTO items (invoiceid, itemcount, price, discount, VATcode) VALUES "
                                   "(%1, %2, %3, %4, %5)")
                        .arg(inv.id)
                        .arg(SqlNum(l.count), SqlNum(l.price), SqlNum(l.discount))
                        .arg(l.code));
            ASSERT_TRUE(dm.InvoiceTable.refresh());
            ASSERT_TRUE(dm.InvoiceTable.locate("id", inv.id));
            // The euro invoice is posted at 11.4825, so its 200 EUR becomes 2296.50 NOK; 0 is
            // passed for the others.
            ASSERT_TRUE(PostInvoice(dm, qstrcmp(inv.currency, "EUR") == 0 ? 11.4825 : 0)) << dialogs.lastMessage().toStdString();
        }
        // By hand in the posting list: a payment of 6001 and office supplies
        // bought on credit (VAT from the code: 25 %).
        ASSERT_TRUE(dm.EntriesTable.open());
        const struct {
            int from, to, code, company;
            double sum;
        } byHand[] = {{1500, 1920, 4, 2, 1250}, {2400, 6800, 0, 3, 1000}};
        for (const auto& e : byHand) {
            ASSERT_TRUE(dm.EntriesTable.insert());
            dm.EntriesTable.setValue("from_account", e.from);
            dm.EntriesTable.setValue("to_account", e.to);
            dm.EntriesTable.setValue("vatcode", e.code);
            dm.EntriesTable.setValue("companyid", e.company);
            dm.EntriesTable.setValue("sum", e.sum);
            dm.EntriesTable.setValue("entrydate", QDate::currentDate());
            ASSERT_TRUE(dm.EntriesTable.post());
        }
    }
    SaftOptions period(const QDate& from, const QDate& to) const
    {
        SaftOptions o;
        o.from = from;
        o.to = to;
        return o;
    }
};

} // namespace

TEST_F(PostedSaftTest, MonthYearAndEmptyPeriodAreValidAndKeepTheInvoicesAmounts)
{
    const QDate today = QDate::currentDate();
    const QString month = path("month.xml"), year = path("year.xml"), empty = path("empty.xml");
    // The month period runs from the first of this month to today; the expected counts require
    // every posting to fall in it.
    ASSERT_TRUE(WriteSaftFinancial(db->admin(), month, period(QDate(today.year(), today.month(), 1), today)).ok);
    ASSERT_TRUE(WriteSaftFinancial(db->admin(), year, period(QDate(today.year(), 1, 1), QDate(today.year(), 12, 31))).ok);
    // January of last year comes before every posting, so this file is empty and 1500 closes at
    // 0.00.
    ASSERT_TRUE(WriteSaftFinancial(db->admin(), empty, period(QDate(today.year() - 1, 1, 1), QDate(today.year() - 1, 1, 31))).ok);
    QString report;
    EXPECT_EQ(RunOfficialValidator({month, year, empty}, &report), 0) << report.toStdString();

    for (const QString& file : {month, year}) {
        SCOPED_TRACE(file.toStdString());
        const QJsonObject o = checkSaft(file, true);
        EXPECT_EQ(o.value("transactions").toInt(), 11);  // 6 invoices of one rate, 3 postings of 6006, 2 by hand
        const QJsonObject acc = o.value("accounts").toObject();
        auto closing = [&](const char* a) { return str(acc.value(QLatin1String(a)).toArray()[1]); };
        // This is the sum of the seven invoices' gross amounts, 6443.44, less the 1250 paid by
        // hand.
        EXPECT_EQ(closing("1500"), "5193.44");  // owed by the customer, with VAT
        EXPECT_EQ(closing("3000"), "-5407.18"); // sales without VAT
        EXPECT_EQ(closing("2700"), "-1036.26");
        EXPECT_EQ(closing("1920"), "1250.00");
        EXPECT_EQ(closing("6800"), "1000.00");
        EXPECT_EQ(closing("2710"), "250.00");
        EXPECT_EQ(closing("2400"), "-1250.00");
        EXPECT_EQ(str(o.value("customers").toObject().value("2").toArray()[1]), "5193.44");

        // Each invoice's receivable, sales and VAT are its own, to the øre.
        std::map<QString, QString> invoiceOf;  // transaction -> invoice
        // Entry ids map to invoice numbers, so lines can be summed per invoice. Lines of entries
        // without a number gather under that key and are not checked.
        if (auto r = db->admin().query("SELECT id, invoiceno FROM entries")) {
            while (r->next()) invoiceOf[r->value(0)] = r->value(1);
        }
        std::map<QString, std::array<double, 3>> perInvoice;  // receivable, sales, VAT
        QStringList euro;
        const QJsonObject lines = o.value("lines").toObject();
        for (const QString& tid : lines.keys()) {
            for (const QJsonValue& l : lines.value(tid).toArray()) {
                const QJsonArray a = l.toArray();
                // Receivables are debits and stay positive, while sales and VAT are credits and
                // are negated so they compare with positive expectations.
                auto& t = perInvoice[invoiceOf[tid]];
                const double amount = a[1].toString().toDouble();
                if (a[0].toString() == "1500") t[0] += amount;
                if (a[0].toString() == "3000") t[1] -= amount;
                if (a[0].toString() == "2700") t[2] -= amount;
                // Fields 4 and 5 are the currency and the amount in that currency, filled only on
                // the euro invoice's lines.
                if (!a[4].toString().isEmpty()) euro << a[0].toString() + " " + a[4].toString() + " " + a[5].toString();
            }
        }
        const struct {
            const char* invoice;
            double gross, net, vat;
        } expected[] = {{"6001", 1250, 1000, 250},          {"6002", 344.66, 299.70, 44.96},
                        {"6003", 22.68, 20.25, 2.43},       {"6004", 1111.10, 1000, 111.10},
                        {"6005", 500, 500, 0},              {"6006", 344.37, 290.73, 53.64},
                        {"6007", 2870.63, 2296.50, 574.13}};
        for (const auto& e : expected) {
            SCOPED_TRACE(e.invoice);
            const auto& t = perInvoice[QString::fromLatin1(e.invoice)];
            EXPECT_NEAR(t[0], e.gross, 0.001);
            EXPECT_NEAR(t[1], e.net, 0.001);
            EXPECT_NEAR(t[2], e.vat, 0.001);
        }
        // The EUR amounts are the invoice's own: 200 net, 50 VAT and 250 gross.
        EXPECT_EQ(euro, (QStringList{"1500 EUR 250.00", "3000 EUR 200.00", "2700 EUR 50.00"}));

        // Every rate under its standard code.
        const QJsonObject taxes = o.value("taxCodes").toObject();
        QStringList codes;
        for (const QString& k : taxes.keys())
            codes << k + "=" + str(taxes.value(k).toArray()[0]) + "@" + str(taxes.value(k).toArray()[1]);
        // I0 comes from the office supplies bought by hand with code 0. Each U code is one of the
        // invoices' rates, for example U3 at 11.11 %.
        EXPECT_EQ(codes, (QStringList{"I0=1@25", "U0=3@25", "U1=31@15", "U2=33@12", "U3=32@11.11", "U4=5@0"}));
    }
    const QJsonObject none = checkSaft(empty);
    EXPECT_EQ(none.value("transactions").toInt(), 0);
    EXPECT_EQ(str(none.value("accounts").toObject().value("1500").toArray()[1]), "0.00");
}

// The demo company as it ships: its SAF-T file passes the tax authority's
// schema, customers owe money (debit balances) and sales stand as credit.
TEST_F(ExportTest, DemoCompanySaftIsValidWithCustomersInDebit)
{
    // The database opened here holds the demo company's data rather than the fixture's.
    TestDatabase demo(true);
    ASSERT_TRUE(demo.ok());
    SaftOptions o;
    o.from = QDate(2026, 1, 1);
    o.to = QDate(2026, 12, 31);
    const QString file = path("demo.xml");
    const SaftResult r = WriteSaftFinancial(demo.admin(), file, o);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    QString report;
    EXPECT_EQ(RunOfficialValidator({file}, &report), 0) << report.toStdString();
    const QJsonObject j = checkSaft(file);
    const QJsonObject acc = j.value("accounts").toObject();
    EXPECT_GT(str(acc.value("1500").toArray()[1]).toDouble(), 0);  // receivables: debit
    EXPECT_LT(str(acc.value("3000").toArray()[1]).toDouble(), 0);  // sales: credit
    EXPECT_LT(str(acc.value("2700").toArray()[1]).toDouble(), 0);  // output VAT owed
    EXPECT_LT(str(acc.value("2400").toArray()[1]).toDouble(), 0);  // suppliers are owed
    const QJsonObject customers = j.value("customers").toObject();
    int owing = 0;
    for (const QString& id : customers.keys()) {
        const double closing = str(customers.value(id).toArray()[1]).toDouble();
        EXPECT_GE(closing, 0) << "customer " << id.toStdString();
        // Every customer closes at zero or above, and at least one must actually owe money.
        owing += closing > 0;
    }
    EXPECT_GT(owing, 0);

    // The demo's invoice postings carry the invoices' own VAT per rate.
    auto r2 = demo.admin().query("SELECT DISTINCT v.id, v.ordernumber FROM invoice v JOIN entries e ON e.invoiceno=v.ordernumber "
                                 "AND e.from_account=3000");
    ASSERT_TRUE(r2);
    std::vector<std::pair<qint64, QString>> posted;
    while (r2->next()) posted.emplace_back(r2->toLongLong(0), r2->value(1));
    ASSERT_FALSE(posted.empty());
    for (const auto& [id, number] : posted) {
        SCOPED_TRACE(number.toStdString());
        std::vector<VatShare> shares;
        ASSERT_TRUE(DocumentVatShares(demo.admin(), "invoice", id, shares));
        QStringList want, have;
        // Both sides are written as "code:base:vat" in øre text. The comparison depends on order,
        // so the shares must come in the same ascending code order as the ORDER BY below.
        for (const VatShare& s : shares) want << QStringLiteral("%1:%2:%3").arg(s.code).arg(OreText(s.baseOre), OreText(s.vatOre));
        auto e = demo.admin().query("SELECT vatcode, `sum`, vatsum FROM entries WHERE from_account=3000 AND invoiceno='" +
                                    number + "' ORDER BY vatcode");
        ASSERT_TRUE(e);
        while (e->next())
            have << QStringLiteral("%1:%2:%3").arg(e->value(0), OreText(ToOre(e->toDouble(1))), OreText(ToOre(e->toDouble(2))));
        EXPECT_EQ(have, want);
    }
}

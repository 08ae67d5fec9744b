// The posting rule of the ledger: which side each account of a posting is
// on, which VAT account takes the VAT, and that the lines balance; and the
// default grouping codes of the standard chart.
#include "data/ledger.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// "account:øre" per line, debit positive, in the order given.
QString lines(int from, int to, qint64 sum, qint64 vat)
{
    QStringList out;
    qint64 total = 0;
    for (const LedgerLine& l : PostingLedgerLines(from, to, sum, vat, VatAccounts{2700, 2710})) {
        out << QStringLiteral("%1:%2").arg(l.account).arg(l.ore);
        total += l.ore;
    }
    EXPECT_EQ(total, 0) << "unbalanced: " << out.join(' ').toStdString();
    return out.join(' ');
}

} // namespace

TEST(LedgerRule, SidesAndVatAccountByAccountClass)
{
    struct Case {
        int from, to;
        qint64 sum, vat;
        int vatAccount;
        const char* lines;
    } cases[] = {
        // An invoice: sales credited without VAT, output VAT credited,
        // receivables debited with the VAT.
        {3000, 1500, 100000, 25000, 2700, "1500:125000 3000:-100000 2700:-25000"},
        // A credit note: the same posting with a negative amount.
        {3000, 1500, -100000, -25000, 2700, "1500:-125000 3000:100000 2700:25000"},
        // A purchase on credit: the cost account and input VAT debited,
        // payables credited with the VAT.
        {2400, 4300, 80000, 9600, 2710, "4300:80000 2710:9600 2400:-89600"},
        // A cost paid from the bank.
        {1920, 6800, 1000, 250, 2710, "6800:1000 2710:250 1920:-1250"},
        // Sales paid straight into the bank: the income account decides.
        {3000, 1920, 2000, 300, 2700, "1920:2300 3000:-2000 2700:-300"},
        // A cost returned: the cost account credited.
        {6800, 1920, 1000, 250, 2710, "1920:1250 6800:-1000 2710:-250"},
        // Payments and transfers move no VAT, whatever the posting holds.
        {1500, 1920, 125000, 31250, 0, "1500:-125000 1920:125000"},
        {1920, 2400, 89600, 0, 0, "1920:-89600 2400:89600"},
        // Two income or two cost accounts: a reclassification, no VAT.
        {3000, 3100, 5000, 1250, 0, "3000:-5000 3100:5000"},
        {4000, 6800, 5000, 1250, 0, "4000:-5000 6800:5000"},
        // An income against a cost account: the income side wins.
        {3000, 4300, 1000, 250, 2700, "4300:1250 3000:-1000 2700:-250"},
        // 8000-9999 and below 3000: no VAT.
        {8150, 1920, 700, 175, 0, "8150:-700 1920:700"},
        // No VAT amount: no VAT line.
        {3000, 1500, 5000, 0, 2700, "1500:5000 3000:-5000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(c.from).arg(c.to).toStdString());
        EXPECT_EQ(lines(c.from, c.to, c.sum, c.vat), QString::fromLatin1(c.lines));
        EXPECT_EQ(PostingVatAccount(c.from, c.to, VatAccounts{2700, 2710}), c.vatAccount);
    }
    // Accounts chosen in the settings.
    EXPECT_EQ(PostingVatAccount(3000, 1500, VatAccounts{2701, 2711}), 2701);
    EXPECT_EQ(PostingVatAccount(2400, 4000, VatAccounts{2701, 2711}), 2711);
}

TEST(LedgerRule, DefaultGroupingCodesOfTheStandardChart)
{
    struct Case {
        int account;
        const char* category;
        int code;
    } cases[] = {
        {1500, "balanseverdiForOmloepsmiddel", 1500},  // the same number
        {1510, "balanseverdiForOmloepsmiddel", 1501},  // the nearest below in its hundred
        {1921, "balanseverdiForOmloepsmiddel", 1920},
        {2400, "kortsiktigGjeld", 2400},
        {2700, "kortsiktigGjeld", 2740},  // none below in 27xx: the first of the hundred
        {2710, "kortsiktigGjeld", 2740},
        {3000, "salgsinntekt", 3000},
        {4000, "varekostnad", 4005},  // goods, not the petroleum codes beside it
        {4300, "varekostnad", 4005},
        {1230, "balanseverdiForAnleggsmiddel", 1205},
        {1460, "balanseverdiForOmloepsmiddel", 1400},
        {6800, "annenDriftskostnad", 6995},
        {7770, "annenDriftskostnad", 7700},
        {6540, "annenDriftskostnad", 6500},  // the nearest below in its hundred
        {6300, "annenDriftskostnad", 6300},
        {8150, "finanskostnad", 8150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        const GroupingCode* g = DefaultGroupingCode(c.account);
        ASSERT_NE(g, nullptr);
        EXPECT_STREQ(g->category, c.category);
        EXPECT_EQ(g->code, c.code);
    }
    EXPECT_EQ(DefaultGroupingCode(999), nullptr);
    EXPECT_EQ(DefaultGroupingCode(9999), nullptr);
    ASSERT_NE(FindGroupingCode(" 3000 "), nullptr);
    EXPECT_EQ(FindGroupingCode("3001")->code, 3001);
    EXPECT_EQ(FindGroupingCode("2700"), nullptr);
    EXPECT_EQ(FindGroupingCode("abc"), nullptr);
}

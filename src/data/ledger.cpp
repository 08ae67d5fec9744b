/*
 * Turns postings into ledger lines and gives accounts grouping codes. Accounts are classed by
 * number as income (3000-3999) or cost (4000-7999). PostingVat uses these classes to pick the VAT
 * kind and the taxed account, and PostingVatAccount and PostingLedgerLines both build on its
 * answer. DefaultGroupingCode searches the compiled-in list, and FillDefaultGroupingCodes stores
 * its answer for each account that has no code yet.
 */
#include "data/ledger.h"

#include "core/sysreg.h"
#include "core/textfil.h"
#include "data/connection.h"

#include <algorithm>

namespace {

bool income(int account) { return account >= 3000 && account <= 3999; }
bool cost(int account) { return account >= 4000 && account <= 7999; }

} // namespace

VatAccounts ReadVatAccounts()
{
    MainIniSection section(QStringLiteral("STANDARD"));
    VatAccounts a;
    // A setting of zero or below keeps the struct's default account.
    if (const int o = GetRegInt(QStringLiteral("PosteringKontoUtgaendeMVA")); o > 0) a.output = o;
    if (const int i = GetRegInt(QStringLiteral("PosteringKontoInngaendeMVA")); i > 0) a.input = i;
    return a;
}

PostingVatKind PostingVat(int from, int to, int* taxed)
{
    if (taxed) *taxed = 0;
    // Income is tested before cost: a posting from 3000 to 4000 is Output, with 3000 as the taxed
    // account.
    if (income(from) != income(to)) {
        if (taxed) *taxed = income(from) ? from : to;
        return PostingVatKind::Output;
    }
    // Only reached when both accounts are income or neither is. Two income accounts fail the first
    // test and give None. Example: from 1920 to 4300 gives Input, with 4300 taxed.
    if (!income(from) && cost(from) != cost(to)) {
        if (taxed) *taxed = cost(from) ? from : to;
        return PostingVatKind::Input;
    }
    return PostingVatKind::None;
}

int PostingVatAccount(int from, int to, const VatAccounts& accounts)
{
    // No taxed pointer is passed, since only the kind matters here.
    switch (PostingVat(from, to)) {
    case PostingVatKind::Output: return accounts.output;
    case PostingVatKind::Input: return accounts.input;
    case PostingVatKind::None: break;
    }
    return 0;
}

std::vector<LedgerLine> PostingLedgerLines(int from, int to, qint64 sumOre, qint64 vatOre, const VatAccounts& accounts)
{
    int taxed = 0;
    const PostingVatKind kind = PostingVat(from, to, &taxed);
    if (kind == PostingVatKind::None)
        return {{from, -sumOre, LedgerLine::Net}, {to, sumOre, LedgerLine::Net}};
    // The taxed account's side: debit when it is the account moved to.
    const qint64 sign = taxed == to ? 1 : -1;
    const int other = taxed == to ? from : to;
    std::vector<LedgerLine> lines;
    // The Gross line goes first or last by the taxed side, so the line of the account moved to
    // always comes first.
    if (taxed == from) lines.push_back({other, -sign * (sumOre + vatOre), LedgerLine::Gross});
    lines.push_back({taxed, sign * sumOre, LedgerLine::Net});
    if (vatOre != 0)
        lines.push_back({kind == PostingVatKind::Output ? accounts.output : accounts.input, sign * vatOre, LedgerLine::Vat});
    if (taxed == to) lines.push_back({other, -sign * (sumOre + vatOre), LedgerLine::Gross});
    return lines;
}

const std::vector<GroupingCode>& GroupingCodes()
{
    static const std::vector<GroupingCode> list = {
#include "data/groupingcodes.inc"
    };
    return list;
}

const GroupingCode* FindGroupingCode(const QString& code)
{
    bool ok = false;
    const int n = code.trimmed().toInt(&ok);
    if (!ok) return nullptr;
    const auto& l = GroupingCodes();
    // The binary search needs the list in ascending code order. Text that does not parse as a
    // number returned null above.
    const auto it = std::lower_bound(l.begin(), l.end(), n, [](const GroupingCode& g, int v) { return g.code < v; });
    return it != l.end() && it->code == n ? &*it : nullptr;
}

const GroupingCode* DefaultGroupingCode(int account)
{
    if (account < 1000 || account > 8999) return nullptr;
    if (const GroupingCode* exact = FindGroupingCode(QString::number(account))) return exact;
    // Ranges of the standard chart whose nearest code would be a special
    // trade's (petroleum, ships, farming): the general code instead.
    static const struct {
        int from, to, code;
    } general[] = {{1200, 1299, 1205}, {1400, 1469, 1400}, {4000, 4499, 4005}, {6800, 6999, 6995}, {7770, 7799, 7700}};
    for (const auto& g : general)
        if (account >= g.from && account <= g.to) return FindGroupingCode(QString::number(g.code));
    const GroupingCode* below = nullptr;  // highest code <= account in the same hundred
    const GroupingCode* lowest = nullptr; // lowest code in the same hundred
    const GroupingCode* thousand = nullptr;
    for (const GroupingCode& g : GroupingCodes()) {
        if (g.code == account) return &g;
        // Integer division compares hundreds, e.g. 1501/100 and 1510/100 are both 15. Because the
        // list ascends, below ends as the last lower code, and lowest as the first code at or
        // above the account.
        if (g.code / 100 == account / 100) {
            if (g.code < account) below = &g;
            else if (!lowest) lowest = &g;
        }
        // Kept separately as the last resort: the highest lower code anywhere in the same
        // thousand.
        if (g.code / 1000 == account / 1000 && g.code < account) thousand = &g;
    }
    if (below) return below;
    if (lowest) return lowest;
    return thousand;
}

bool FillDefaultGroupingCodes(Connection& c, QString* error)
{
    auto r = c.query(QStringLiteral("SELECT id, account FROM accounts WHERE groupingcode=''"));
    if (!r) {
        if (error) *error = c.lastError();
        return false;
    }
    std::vector<std::pair<qint64, int>> rows;
    while (r->next()) rows.emplace_back(r->toLongLong(0), int(r->toLongLong(1)));
    for (const auto& [id, account] : rows) {
        const GroupingCode* g = DefaultGroupingCode(account);
        if (!g) {
            // An account without a default is logged and skipped; it does not fail the whole fill.
            LogLine(QStringLiteral("ADVARSEL: konto %1 har ingen standard grupperingskode; sett den i kontovinduet").arg(account));
            continue;
        }
        // Repeating groupingcode='' leaves alone a code set in the meantime.
        if (!c.exec(QStringLiteral("UPDATE accounts SET groupingcategory=?, groupingcode=? WHERE id=? AND groupingcode=''"),
                    {QString::fromUtf8(g->category), QString::number(g->code), id})) {
            if (error) *error = c.lastError();
            return false;
        }
    }
    return true;
}

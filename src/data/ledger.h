#pragma once
// How a posting becomes lines of the general ledger, and the business
// statement's grouping codes of the accounts.
//
// A posting moves its amount (`sum`, without VAT) from `from_account`,
// which is credited, to `to_account`, which is debited; its VAT (`vatsum`)
// goes to a VAT account chosen by the account classes:
//
//   - an income account (3000-3999) on either side makes it a sale: the
//     income account gets the amount without VAT, the output VAT account
//     (PosteringKontoUtgaendeMVA, 2700) the VAT on the same side, and the
//     other account the amount with VAT on the other side. An invoice
//     (sales to receivables) thus debits receivables with the total, credits
//     sales with the net amount and output VAT with the VAT;
//   - otherwise a cost account (4000-7999) on either side makes it a cost or
//     purchase: the cost account gets the amount without VAT, the input VAT
//     account (PosteringKontoInngaendeMVA, 2710) the VAT on the same side,
//     the other account (payables, bank) the amount with VAT;
//   - a posting between two income accounts, two cost accounts, or two
//     accounts outside these classes (a payment, a transfer) moves no VAT:
//     two lines of its amount, whatever `vatsum` holds.
//
// A negative amount turns every side. The lines always balance. The SAF-T
// export, the posting window and every ledger or balance the program derives
// from postings use this one rule.
#include <QString>

#include <vector>

class Connection;

enum class PostingVatKind { None, Output, Input };

struct VatAccounts {
    int output = 2700;  // utgående merverdiavgift
    int input = 2710;   // inngående merverdiavgift
};
// The two VAT accounts from the settings (section STANDARD; 0 or missing:
// 2700 and 2710).
VatAccounts ReadVatAccounts();

// Whether a posting from `from` (credited) to `to` (debited) carries output,
// input or no VAT, and which of the two accounts is the taxed one (its net
// amount and VAT stand on the same side); taxed is 0 for None.
PostingVatKind PostingVat(int from, int to, int* taxed = nullptr);
// The VAT account a posting between the two accounts moves, 0 for none.
int PostingVatAccount(int from, int to, const VatAccounts& accounts);

struct LedgerLine {
    enum Role { Net, Vat, Gross };
    int account = 0;
    qint64 ore = 0;  // debit positive, credit negative
    Role role = Net;
};
// The ledger lines of one posting: two (no VAT) or three, summing to zero.
// Amounts in øre; a zero VAT line is left out.
std::vector<LedgerLine> PostingLedgerLines(int from, int to, qint64 sumOre, qint64 vatOre,
                                           const VatAccounts& accounts);

// ---- Grouping codes (the business statement, næringsspesifikasjon) ----

struct GroupingCode {
    int code;
    const char* category;
    const char* description;
};
// The whole list, ascending by code.
const std::vector<GroupingCode>& GroupingCodes();
// The entry of a code, or null when the list has no such code.
const GroupingCode* FindGroupingCode(const QString& code);
// The default code of an account of the standard chart: the code equal to
// the account number; else the general code of its range where the nearest
// code would be a special trade's (1200-1299: 1205, 1400-1469: 1400,
// 4000-4499: 4005, 6800-6999: 6995, 7770-7799: 7700); else the highest code
// below it in the same hundred
// (1510 gives 1501); else the lowest in that hundred (2700 gives 2740,
// "Oppgjørskonto merverdiavgift"); else the highest below it in the same
// thousand. Null for a number outside 1000-8999 without one.
const GroupingCode* DefaultGroupingCode(int account);
// Gives every account of the current database without a grouping code its
// default (category and code); accounts with a code keep it. False when the
// server fails.
bool FillDefaultGroupingCodes(Connection& c, QString* error = nullptr);

#pragma once
// SAF-T Financial, the Norwegian standard audit file (version 1.30): the
// chart of accounts with opening and closing balances, the customers and
// suppliers with theirs, the VAT codes mapped to the standard tax codes,
// and the postings of a period as general-ledger transactions.
//
// How the journal becomes a ledger: each posting is one transaction whose
// lines follow PostingLedgerLines (data/ledger.h): `from_account` credited,
// `to_account` debited, and the VAT on the output VAT account for a sale
// (the receivable gets the amount with VAT, the income account the amount
// without) or on the input VAT account for a cost. The line on the income or
// cost account carries the tax information: the posting's VAT code mapped to
// the standard tax code by direction, its base and VAT on that line's side.
// A posting in another currency gives each line its amount in the currency
// and the exchange rate it was posted at. Lines on the receivables account
// (PosteringKontoFordring) name the posting's company as customer, lines on
// accounts payable (PosteringKontoLeverandorgjeld, 2400) as supplier; each
// customer's and supplier's balance stands on that control account. Every
// account carries its grouping code (business statement); the file is
// refused, naming them, when an account with postings up to the end of the
// period has none. Balances are what the postings make: an account's
// opening balance is the sum of its lines before the period, its closing
// balance that plus the period's lines. Every amount is rounded to øre where
// it is read, so the file's totals add up exactly.
//
// The postings are streamed from the server twice (once for the balances
// and totals that come first in the file, once for the transactions), in
// one consistent snapshot: memory stays the same whatever their number.
// The file is written whole or not at all.
#include <QDate>
#include <QString>

class Connection;

struct SaftOptions {
    QDate from, to;
    QString contactName;  // the person responsible (empty: "NotUsed")
};

struct SaftResult {
    bool ok = false;
    QString error;  // why nothing was written
    qint64 transactions = 0;
    int accounts = 0, customers = 0, suppliers = 0;
    qint64 totalDebitOre = 0, totalCreditOre = 0;
    qint64 skippedUndated = 0;  // postings without a date, left out (logged)
};

SaftResult WriteSaftFinancial(Connection& c, const QString& file, const SaftOptions& options);

// The standard tax code (SAF-T) of a VAT code 0-4 on an income (output)
// or expense (input) account; -1 for a code outside 0-4.
int StandardTaxCode(int vatcode, bool output);

#pragma once
// Document totals, order delivery, purchase-order receipt, invoice posting
// and the bulk price recalculation.
//
// The document is the current row of OrderTable, OfferTable, InvoiceTable
// or POTable; its item lines are the rows of `items` that point at it
// (orderid, offerid, invoiceid, poid), which is what the document windows
// select into ItemsQuery. The work is done on the server: lines are
// recomputed and summed there, only lines whose values change are written,
// and ItemsQuery is re-read afterwards when something changed.
//
// Stock moves are relative updates of `product` by product code over the
// whole table. Every line remembers (in `kv_stockmove`) what it has moved
// so far, so a repeated or stepped delivery or receipt moves only the
// difference, in the same transaction as the change that causes it.
#include <QString>
#include <QtGlobal>

#include <vector>

class Connection;
class TDatabaseModule;

// The money rule every document amount follows (totals, printout, EHF,
// posting): a line's net amount is count x (price - price/100 x discount)
// rounded half away from zero to øre; per VAT code the base is the sum of
// the rounded line nets and the VAT is base x rate/100 rounded to øre.
struct VatShare {
    int code;
    double percent;
    qint64 baseOre;
    qint64 vatOre;
};
// A line's net amount under the rule above, as an SQL expression on the
// item line `i`: a decimal of two places.
QString LineNetSql();

// The lines of document `id` of table "order"|"offer"|"invoice"|"po" grouped
// by VAT code under the rule above (base on the cost sums for "po"; one share
// at the document's own code for a fixed price). Ascending by code; empty
// when the document has no lines. False with a Norwegian text in *error when
// a code has no rate or the server fails.
bool DocumentVatShares(Connection& c, const QString& table, qint64 id, std::vector<VatShare>& shares,
                       QString* error = nullptr);

// Totals of the current order, offer, invoice or purchase order: the lines
// get their sums recomputed (to øre, as above) and the document's references
// (project, part, asset, job, customer); the document gets ordertotal and
// ordercost (the sums of the line sums), profit and orderVAT (the VAT per
// code summed, as DocumentVatShares gives it: on a fixed price the VAT of
// lockedprice at the document's code; purchase orders on the cost sums). A document without
// lines keeps its totals. False (nothing changed) when a VAT code is
// outside 0 to 4 or the server fails.
bool OrderUpdate(TDatabaseModule& dm);
bool OfferUpdate(TDatabaseModule& dm);
bool InvoiceUpdate(TDatabaseModule& dm);
bool POUpdate(TDatabaseModule& dm);

// Delivers the current order: each line's delivered quantity becomes its
// count (when its remainder is 0 or deliverAll is set) or its count less
// the remainder; stock goes down by what was delivered since the last
// delivery; the order gets today's delivery date.
bool OrderDeliver(TDatabaseModule& dm, bool deliverAll);

// Saves the purchase order's new status and moves its lines' quantities:
// "Bestilt" puts what is not yet received on order, "Delvis mottatt"
// receives each line's delivered quantity (the rest stays on order), and
// "Alt mottatt" receives every line in full. Other statuses move nothing.
// Picking the same status again moves nothing more.
bool POUpdateStatus(TDatabaseModule& dm, const QString& status);

// Marks the current invoice "Fakturert" and writes its postings, in one
// transaction and only when the status changes to "Fakturert" then and
// there; true when this call posted it. One posting per VAT rate of the
// lines (DocumentVatShares: the base without VAT and the VAT at that rate,
// to the øre; a fixed price: one posting at the invoice's own code), from
// the sales account (PosteringKontoFaktura, credited) to receivables
// (PosteringKontoFordring, debited). An invoice in another currency than NOK
// needs exchangeRate (NOK for one unit): its postings carry the NOK amounts
// at that rate with the currency, the currency amounts and the rate; without
// a rate it is refused with a message and nothing is written. An invoice
// without lines is refused. A subject longer than the posting text column is
// shortened (with a warning in the log).
bool PostInvoice(TDatabaseModule& dm, double exchangeRate = 0);
// The invoice currency code when it is not NOK (empty or "NOK": empty).
QString InvoiceForeignCurrency(const QString& currency);
// An exchange rate as typed ("11,4825", "11.48"): a number above 0 with at
// most 8 decimals; false for anything else.
bool ParseExchangeRate(const QString& text, double& rate);
// The message shown when a foreign-currency invoice is approved without a rate.
QString ExchangeRateMissing(const QString& number, const QString& currency);

// Recomputes real cost and sales price of every product in one statement
// and re-reads the product dataset.
void UpdateAllProducts(TDatabaseModule& dm);

/*
 * Builds an EHF invoice or credit note in UBL XML for one invoice row. readDocument gathers the
 * seller settings, the invoice head and customer, and the item lines or the single fixed-price
 * line into a Document, then computes the totals in whole øre. Writer streams that Document with
 * QXmlStreamWriter into a QSaveFile, so the target changes only when every step succeeds.
 * ExportInvoiceAsEhf works on the invoice selected in the data module: it saves pending edits,
 * ensures a KID when KID is switched on, prints the invoice to a temporary PDF for the attachment,
 * and then calls WriteEhfInvoice.
 */
#include "exports/ehf.h"

#include "core/felles.h"
#include "core/norsk.h"
#include "core/sysreg.h"
#include "core/textfil.h"
#include "data/connection.h"
#include "data/datamodule.h"
#include "data/invoicekid.h"
#include "data/ordertotals.h"
#include "exports/amounts.h"
#include "print/printunit.h"
#include "print/utskrift.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <map>
#include <vector>

namespace {

// The root takes the invoice or credit note namespace as its default, and cac and cbc are declared
// on it as prefixes.
const QString kInvoiceNs = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:Invoice-2");
const QString kCreditNoteNs = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2");
const QString kCac = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2");
const QString kCbc = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2");
const QString kCustomization =
    QStringLiteral("urn:cen.eu:en16931:2017#compliant#urn:fdc:peppol.eu:2017:poacc:billing:3.0");
const QString kProfile = QStringLiteral("urn:fdc:peppol.eu:2017:poacc:billing:01:1.0");
// Electronic address scheme of the Norwegian register of legal entities.
const QString kOrgScheme = QStringLiteral("0192");

// The fields Writer::party puts into a party element. Country starts as NO, and nothing in this
// file changes it.
struct Party {
    QString name, street, additionalStreet, city, postalCode, country = QStringLiteral("NO");
    QString org;    // nine digits
    QString vatId;  // "NO…MVA" when VAT registered
    bool enterpriseRegister = false;
    QString contactName, phone, email;
};

// One entry for each distinct id and percent. taxable and tax are øre sums, filled by
// computeTotals.
struct TaxCategory {
    QString id;  // S, Z or O
    double percent = 0;
    qint64 taxable = 0;
    qint64 tax = 0;
};

// amount is the line's net in øre as the database rounded it; price and quantity are only what the
// file shows. category indexes Document::categories.
struct Line {
    QString name, sellersId, gtin, unit, note;
    double quantity = 0;
    double price = 0;  // net unit price, never negative
    qint64 amount = 0;
    size_t category = 0;
    qint64 vatcode = 0;
};

// credit and every total are set by computeTotals; the rest is filled by the read functions and by
// WriteEhfInvoice.
struct Document {
    bool credit = false;
    QString number, issueDate, dueDate, deliveryDate, currency, note, buyerReference, orderReference, kid, terms;
    Party seller, buyer;
    std::vector<Line> lines;
    std::vector<TaxCategory> categories;
    qint64 lineTotal = 0, taxTotal = 0;
    QString account, bic;
    QByteArray pdf;
    QString pdfName;
};

// A price or quantity as the file writes it: rounded to `decimals` places
// (enough that quantity x price stays within an øre of the line amount),
// without trailing zeros past `keep` places, so no binary noise
// (11.419125000000001) reaches the file.
QString decimalText(double x, int decimals, int keep)
{
    QString t = SqlNum(x, decimals);
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    if (point < 0) return t;
    // Trailing zeros past keep decimals are cut from the fixed text. For example, 3.000000 with
    // keep 0 loses its zeros and then its point, giving 3, while 5.00000000 with keep 2 stops at
    // 5.00.
    qsizetype end = t.size();
    while (end > point + 1 + keep && t.at(end - 1) == QLatin1Char('0')) --end;
    if (end == point + 1) --end;  // no decimals left: no point either
    t.truncate(end);
    // Rounding a tiny negative can leave -0, which is written as 0.
    if (t == QLatin1String("-0")) t = QStringLiteral("0");
    return t;
}
QString priceText(double x) { return decimalText(x, 8, 2); }
QString quantityText(double x) { return decimalText(x, 6, 0); }

// Text as XML 1.0 can carry it: control characters other than tab and line
// breaks, lone surrogates and the non-characters U+FFFE/U+FFFF are left out
// (a name pasted with a stray control character still goes out).
QString xmlText(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        const char16_t u = c.unicode();
        // A valid surrogate pair is copied whole and its low half skipped, so that half is not
        // judged alone below.
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            out += c;
            out += s.at(++i);
            continue;
        }
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF) continue;
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r') continue;
        out += c;
    }
    return out;
}

QString iso(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString(); }

// Only the first ten characters are read, so a date-time value also works. Anything else gives an
// invalid date.
QDate dateOf(const QString& sqlValue) { return QDate::fromString(sqlValue.left(10), QStringLiteral("yyyy-MM-dd")); }

// The category of a VAT code and its place in doc.categories.
bool categoryOf(Document& doc, qint64 vatcode, bool vatRegistered, size_t& index, QString& error)
{
    // The code indexes VATpercent, so codes outside that table are refused before the lookup.
    if (vatcode < 0 || vatcode >= qint64(VATpercent.size())) {
        error = QStringLiteral("ugyldig MVA-kode %1").arg(vatcode);
        return false;
    }
    const double rate = VATpercent[size_t(vatcode)];
    TaxCategory want;
    // Without VAT registration only zero-rate codes are allowed, and they all become category O.
    // With registration, a positive rate becomes S with its percent, and a zero rate becomes Z.
    if (!vatRegistered) {
        if (rate != 0) {
            error = QStringLiteral("MVA-kode %1 (%2 %), men firmaet er ikke registrert i Merverdiavgiftsregisteret")
                        .arg(vatcode)
                        .arg(SqlNum(rate));
            return false;
        }
        want.id = QStringLiteral("O");
    } else if (rate > 0) {
        want.id = QStringLiteral("S");
        want.percent = rate;
    } else {
        want.id = QStringLiteral("Z");
    }
    // Categories are matched by id and percent. Two codes that both carry 25 share one S 25 entry,
    // and a new combination is appended.
    for (size_t i = 0; i < doc.categories.size(); ++i)
        if (doc.categories[i].id == want.id && doc.categories[i].percent == want.percent) {
            index = i;
            return true;
        }
    doc.categories.push_back(want);
    index = doc.categories.size() - 1;
    return true;
}

Party sellerParty(const SellerSettings& s)
{
    Party p;
    p.name = s.name;
    // With no street address, the postal address fills the street and no additional line is
    // written. With a street address, the postal address follows it as the additional street.
    p.street = s.streetAddress.isEmpty() ? s.postalAddress : s.streetAddress;
    p.additionalStreet = s.streetAddress.isEmpty() ? QString() : s.postalAddress;
    p.postalCode = s.postalCode;
    p.city = s.city;
    p.org = OrgNumberDigits(s.orgNumber);
    // Built from the nine digits; for example, 123456789 gives NO123456789MVA.
    if (s.vatRegistered) p.vatId = QStringLiteral("NO") + p.org + QStringLiteral("MVA");
    p.enterpriseRegister = s.enterpriseRegister;
    p.phone = s.phone;
    p.email = s.email;
    return p;
}

// The seller as Kvarnel Oppsett (Firma) has it; false with the reason when
// the file cannot name the seller.
bool readSeller(const SellerSettings& seller, Document& doc, QString& error)
{
    if (seller.name.isEmpty()) {
        error = QStringLiteral("Firmanavnet mangler i Kvarnel Oppsett (Firma).");
        return false;
    }
    if (!OrgNumberValid(seller.orgNumber)) {
        error = QStringLiteral("Firmaets organisasjonsnummer i Kvarnel Oppsett (Firma) er ikke gyldig: «%1».")
                    .arg(seller.orgNumber);
        return false;
    }
    doc.seller = sellerParty(seller);
    return true;
}

// What the invoice's own row holds beyond what goes straight into the file.
struct InvoiceHead {
    QDate issued, delivered;
    bool pricelock = false;
    double lockedprice = 0;
    QString locktext;
    qint64 vatcode = 0;
    bool hasCompany = false;
    QString buyerOrgText;  // the customer's organisation number as typed
    bool buyerVat = false;
    QString custno;
};

// The invoice's row with its customer and contact person.
bool readHeader(Connection& c, qint64 invoiceId, Document& doc, InvoiceHead& head, QString& error)
{
    // Without the kid column, an empty text is selected in its place, so the column numbers below
    // stay the same.
    const bool hasKid = HasKidColumn(c);
    auto r = c.query(QStringLiteral("SELECT i.ordernumber, i.orderdate, i.deliverydate, i.payment, i.currency, i.subject, "
                                    "i.pricelock, i.lockedprice, i.pricelocktext, i.vatcode, %1, "
                                    "c.id, c.companyname, c.orgnumber, c.streetaddress, c.postaladdress, c.postalcode, "
                                    "c.city, c.tax, c.email, c.custno, k.realname, k.email "
                                    "FROM invoice i LEFT JOIN company c ON c.id=i.companyid "
                                    "LEFT JOIN contact k ON k.id=i.external_contact WHERE i.id=%2")
                         .arg(hasKid ? QStringLiteral("i.kid") : QStringLiteral("''"))
                         .arg(invoiceId));
    if (!r) {
        error = DbFailure(QStringLiteral("Kan ikke lese fakturaen"), c);
        return false;
    }
    if (!r->next()) {
        error = QStringLiteral("Finner ikke fakturaen.");
        return false;
    }
    doc.number = r->value(0).trimmed();
    head.issued = dateOf(r->value(1));
    head.delivered = dateOf(r->value(2));
    doc.terms = r->value(3).trimmed();
    doc.currency = r->value(4).trimmed().toUpper();
    // The currency is upper-cased, and an empty one means NOK.
    if (doc.currency.isEmpty()) doc.currency = QStringLiteral("NOK");
    doc.note = r->value(5).trimmed();
    head.pricelock = r->toLongLong(6) == 1;
    head.lockedprice = r->toDouble(7);
    head.locktext = r->value(8).trimmed();
    head.vatcode = r->toLongLong(9);
    doc.kid = r->value(10).trimmed();
    // A null company id means the join found no customer; settleHeader refuses such an invoice.
    head.hasCompany = !r->isNull(11);
    Party& b = doc.buyer;
    b.name = r->value(12).trimmed();
    b.org = OrgNumberDigits(r->value(13));
    head.buyerOrgText = r->value(13).trimmed();
    b.street = r->value(14).trimmed();
    b.additionalStreet = r->value(15).trimmed();
    // A lone postal address moves into the street field.
    if (b.street.isEmpty()) std::swap(b.street, b.additionalStreet);
    b.postalCode = r->value(16).trimmed();
    b.city = r->value(17).trimmed();
    head.buyerVat = r->toLongLong(18) == 1;
    const QString companyEmail = r->value(19).trimmed();
    head.custno = r->value(20).trimmed();
    b.contactName = r->value(21).trimmed();
    // The contact person's e-mail is preferred over the company's when it is not empty.
    b.email = r->value(22).trimmed().isEmpty() ? companyEmail : r->value(22).trimmed();
    return true;
}

// The invoice can be sent to its buyer: numbered, dated, with a customer
// the file can address. Fills in the dates and the buyer's reference.
bool settleHeader(const SellerSettings& seller, const InvoiceHead& head, Document& doc, QString& error)
{
    Party& b = doc.buyer;
    if (doc.number.isEmpty()) {
        error = QStringLiteral("Fakturaen har ikke fakturanummer.");
        return false;
    }
    if (!head.issued.isValid()) {
        error = QStringLiteral("Faktura %1 har ingen fakturadato.").arg(doc.number);
        return false;
    }
    if (!head.hasCompany) {
        error = QStringLiteral("Faktura %1 har ingen kunde.").arg(doc.number);
        return false;
    }
    // The organisation number is checked as typed, but the buyer is addressed by its digits alone.
    if (!OrgNumberValid(head.buyerOrgText)) {
        error = QStringLiteral("Kunden %1 har ikke gyldig organisasjonsnummer («%2»), og EHF sendes til "
                               "organisasjonsnummeret.")
                    .arg(b.name, head.buyerOrgText);
        return false;
    }
    // A buyer without a name is named by its organisation number.
    if (b.name.isEmpty()) b.name = b.org;
    // An invoice outside VAT (category O) names no VAT identifier at all,
    // not even the buyer's.
    if (head.buyerVat && seller.vatRegistered) b.vatId = QStringLiteral("NO") + b.org + QStringLiteral("MVA");
    doc.issueDate = iso(head.issued);
    // The due date comes from the terms text, with the seller's default number of days.
    doc.dueDate = iso(InvoiceDueDate(head.issued, doc.terms, seller.defaultDueDays));
    doc.deliveryDate = iso(head.delivered);
    // The buyer's reference: their contact person, else their customer number
    // with us; Peppol asks for one of it or an order number.
    doc.buyerReference = !b.contactName.isEmpty() ? b.contactName : !head.custno.isEmpty() ? head.custno : doc.number;
    return true;
}

// The item lines; with a fixed price they only give the order reference.
bool readLines(Connection& c, qint64 invoiceId, const SellerSettings& seller, const InvoiceHead& head, Document& doc,
               QString& error)
{
    // Each line's amount is its net rounded to øre on the server, exactly
    // as the invoice's totals, its printout and its posting add it.
    auto lines = c.query(QStringLiteral("SELECT i.productcode, i.producttext, i.EAN, i.itemcount, i.price, i.discount, "
                                        "CAST(%1*100 AS SIGNED), i.VATcode, i.piece, i.customerorder FROM items i "
                                        "WHERE i.invoiceid=%2 ORDER BY i.mark, i.productcode, i.producttext, i.id")
                             .arg(LineNetSql())
                             .arg(invoiceId));
    if (!lines) {
        error = DbFailure(QStringLiteral("Kan ikke lese varelinjene"), c);
        return false;
    }
    QString why;
    int n = 0;
    while (lines->next()) {
        ++n;
        // The first non-empty customer order among the lines becomes the order reference. This
        // happens even for a fixed-price invoice, whose lines are otherwise skipped.
        if (doc.orderReference.isEmpty()) doc.orderReference = lines->value(9).trimmed();
        if (head.pricelock) continue;
        Line l;
        l.sellersId = lines->value(0).trimmed();
        l.name = lines->value(1).trimmed();
        // An unnamed line takes its product code, or Vare when that is empty too.
        if (l.name.isEmpty()) l.name = l.sellersId.isEmpty() ? QStringLiteral("Vare") : l.sellersId;
        // The EAN is kept only when IsGtin accepts it; anything else is left out rather than
        // refused.
        if (IsGtin(lines->value(2).trimmed())) l.gtin = lines->value(2).trimmed();
        l.quantity = lines->toDouble(3);
        const double price = lines->toDouble(4);
        const double discount = lines->toDouble(5);
        l.amount = lines->toLongLong(6);
        // The net unit price is the price less its percentage discount, so 200 with a 10 discount
        // gives 180. The line amount still comes from the server's rounding, not from this price.
        l.price = price - price / 100 * discount;
        if (discount != 0) l.note = QStringLiteral("Rabatt %1 %").arg(SqlNum(discount));
        l.unit = UnitCode(lines->value(8));
        l.vatcode = lines->toLongLong(7);
        // The error names the line by its place in the query's order, counting from 1.
        if (!categoryOf(doc, lines->toLongLong(7), seller.vatRegistered, l.category, why)) {
            error = QStringLiteral("Varelinje %1 (%2) kan ikke sendes: %3.").arg(n).arg(l.name, why);
            return false;
        }
        doc.lines.push_back(l);
    }
    return true;
}

// A fixed-price invoice is one line of its locked price.
bool addFixedPriceLine(const SellerSettings& seller, const InvoiceHead& head, Document& doc, QString& error)
{
    Line l;
    l.name = !head.locktext.isEmpty() ? head.locktext : !doc.note.isEmpty() ? doc.note : QStringLiteral("Fast pris");
    l.quantity = 1;
    // The locked price is rounded to øre, and the price is taken back from that amount, so 1 ×
    // price equals the amount exactly.
    l.amount = ToOre(head.lockedprice);
    l.price = double(l.amount) / 100.0;
    l.unit = QStringLiteral("EA");
    l.vatcode = head.vatcode;
    QString why;
    if (!categoryOf(doc, head.vatcode, seller.vatRegistered, l.category, why)) {
        error = QStringLiteral("Faktura %1 kan ikke sendes: %2.").arg(doc.number, why);
        return false;
    }
    doc.lines.push_back(l);
    return true;
}

// The line total, the VAT per category and their sum; a negative invoice
// becomes a credit note.
void computeTotals(Document& doc)
{
    // A price below zero is a negative quantity at a positive price.
    for (Line& l : doc.lines)
        if (l.price < 0) {
            l.price = -l.price;
            l.quantity = -l.quantity;
        }

    // The VAT is rounded once per VAT code, as the invoice's own totals
    // have it (two codes of one rate share a category here).
    std::map<std::pair<size_t, qint64>, qint64> codeBase;
    for (const Line& l : doc.lines) {
        doc.lineTotal += l.amount;
        doc.categories[l.category].taxable += l.amount;
        codeBase[{l.category, l.vatcode}] += l.amount;
    }
    for (const auto& [key, base] : codeBase) doc.categories[key.first].tax += VatOre(base, doc.categories[key.first].percent);
    for (const TaxCategory& t : doc.categories) doc.taxTotal += t.tax;
    // A negative invoice is a credit note with the signs turned.
    doc.credit = doc.lineTotal + doc.taxTotal < 0;
    // All line amounts, quantities, category sums and totals are negated, so the credit note shows
    // positive figures. A line of -100 øre at quantity -2 becomes 100 øre at quantity 2; prices
    // are already positive.
    if (doc.credit) {
        doc.lineTotal = -doc.lineTotal;
        doc.taxTotal = -doc.taxTotal;
        for (Line& l : doc.lines) {
            l.amount = -l.amount;
            l.quantity = -l.quantity;
        }
        for (TaxCategory& t : doc.categories) {
            t.taxable = -t.taxable;
            t.tax = -t.tax;
        }
    }
}

// Reads what the file needs; false with the reason when it cannot be sent.
bool readDocument(Connection& c, qint64 invoiceId, Document& doc, QString& error)
{
    // The seller is checked before any database read, so a missing company name is reported first.
    // settleHeader and readLines both need what readHeader put into head.
    const SellerSettings seller = ReadSellerSettings();
    if (!readSeller(seller, doc, error)) return false;
    InvoiceHead head;
    if (!readHeader(c, invoiceId, doc, head, error)) return false;
    if (!settleHeader(seller, head, doc, error)) return false;
    if (!readLines(c, invoiceId, seller, head, doc, error)) return false;
    if (head.pricelock && !addFixedPriceLine(seller, head, doc, error)) return false;
    // A fixed-price invoice always has its one line, so this refuses only item invoices without
    // rows.
    if (doc.lines.empty()) {
        error = QStringLiteral("Faktura %1 har ingen varelinjer.").arg(doc.number);
        return false;
    }
    computeTotals(doc);
    // An IBAN is preferred over the domestic account digits. With neither, the payment means
    // section is left out.
    doc.account = !seller.iban.isEmpty() ? seller.iban : BankAccountDigits(seller.bankAccount);
    doc.bic = seller.bic;
    return true;
}

class Writer {
public:
    Writer(QIODevice* out, const Document& doc) : x_(out), d_(doc) { x_.setAutoFormatting(true); }

    bool write()
    {
        // Whether the root is Invoice or CreditNote, and the element names that depend on it,
        // follow doc.credit.
        const QString root = d_.credit ? QStringLiteral("CreditNote") : QStringLiteral("Invoice");
        x_.writeStartDocument();
        x_.writeNamespace(kCac, QStringLiteral("cac"));
        x_.writeNamespace(kCbc, QStringLiteral("cbc"));
        x_.writeDefaultNamespace(d_.credit ? kCreditNoteNs : kInvoiceNs);
        x_.writeStartElement(d_.credit ? kCreditNoteNs : kInvoiceNs, root);
        cbc("CustomizationID", kCustomization);
        cbc("ProfileID", kProfile);
        cbc("ID", d_.number);
        cbc("IssueDate", d_.issueDate);
        // An invoice carries its due date in the header. A credit note instead carries it as
        // PaymentDueDate inside the payment means section.
        if (!d_.credit) cbc("DueDate", d_.dueDate);
        cbc(d_.credit ? "CreditNoteTypeCode" : "InvoiceTypeCode", d_.credit ? "381" : "380");
        if (!d_.note.isEmpty()) cbc("Note", d_.note);
        cbc("DocumentCurrencyCode", d_.currency);
        cbc("BuyerReference", d_.buyerReference);
        if (!d_.orderReference.isEmpty()) {
            cac("OrderReference");
            cbc("ID", d_.orderReference);
            end();
        }
        // The PDF is embedded as base64 only when one was given. Its reference id is F plus the
        // invoice number.
        if (!d_.pdf.isEmpty()) {
            cac("AdditionalDocumentReference");
            cbc("ID", QStringLiteral("F") + d_.number);
            cbc("DocumentDescription", (d_.credit ? QStringLiteral("Kreditnota ") : QStringLiteral("Faktura ")) + d_.number);
            cac("Attachment");
            x_.writeStartElement(kCbc, QStringLiteral("EmbeddedDocumentBinaryObject"));
            x_.writeAttribute(QStringLiteral("mimeCode"), QStringLiteral("application/pdf"));
            x_.writeAttribute(QStringLiteral("filename"), xmlText(d_.pdfName));
            x_.writeCharacters(QString::fromLatin1(d_.pdf.toBase64()));
            x_.writeEndElement();
            end();
            end();
        }
        cac("AccountingSupplierParty");
        party(d_.seller, true);
        end();
        cac("AccountingCustomerParty");
        party(d_.buyer, false);
        end();
        if (!d_.deliveryDate.isEmpty()) {
            cac("Delivery");
            cbc("ActualDeliveryDate", d_.deliveryDate);
            end();
        }
        if (!d_.account.isEmpty()) {
            cac("PaymentMeans");
            x_.writeStartElement(kCbc, QStringLiteral("PaymentMeansCode"));
            x_.writeAttribute(QStringLiteral("name"), QStringLiteral("Credit transfer"));
            x_.writeCharacters(QStringLiteral("30"));
            x_.writeEndElement();
            if (d_.credit) cbc("PaymentDueDate", d_.dueDate);
            if (!d_.kid.isEmpty()) cbc("PaymentID", d_.kid);
            cac("PayeeFinancialAccount");
            cbc("ID", d_.account);
            if (!d_.bic.isEmpty()) {
                cac("FinancialInstitutionBranch");
                cbc("ID", d_.bic);
                end();
            }
            end();
            end();
        }
        if (!d_.terms.isEmpty()) {
            cac("PaymentTerms");
            cbc("Note", d_.terms);
            end();
        }
        // The total tax comes first, then one subtotal per category, in the order the categories
        // were first met.
        cac("TaxTotal");
        amount("TaxAmount", d_.taxTotal);
        for (const TaxCategory& t : d_.categories) {
            cac("TaxSubtotal");
            amount("TaxableAmount", t.taxable);
            amount("TaxAmount", t.tax);
            category("TaxCategory", t);
            end();
        }
        end();
        cac("LegalMonetaryTotal");
        amount("LineExtensionAmount", d_.lineTotal);
        // No document-level allowances or charges are written, so the tax-exclusive amount equals
        // the line total and the payable amount equals the tax-inclusive one.
        amount("TaxExclusiveAmount", d_.lineTotal);
        amount("TaxInclusiveAmount", d_.lineTotal + d_.taxTotal);
        amount("PayableAmount", d_.lineTotal + d_.taxTotal);
        end();
        int id = 0;
        // Lines are numbered from 1 in the order they were read.
        for (const Line& l : d_.lines) line(++id, l);
        x_.writeEndElement();
        x_.writeEndDocument();
        // Only writer errors are seen here; the QSaveFile commit in WriteEhfInvoice catches
        // failures of the device.
        return !x_.hasError();
    }

private:
    void cbc(const char* name, const QString& value)
    {
        // Every text value passes through xmlText, so stray control characters are dropped and
        // never make the writer fail.
        x_.writeTextElement(kCbc, QString::fromLatin1(name), xmlText(value));
    }
    void cac(const char* name) { x_.writeStartElement(kCac, QString::fromLatin1(name)); }
    void end() { x_.writeEndElement(); }
    void amount(const char* name, qint64 ore)
    {
        x_.writeStartElement(kCbc, QString::fromLatin1(name));
        x_.writeAttribute(QStringLiteral("currencyID"), d_.currency);
        // OreText writes the øre sum as the currency amount.
        x_.writeCharacters(OreText(ore));
        x_.writeEndElement();
    }
    void withScheme(const char* name, const QString& scheme, const QString& value)
    {
        x_.writeStartElement(kCbc, QString::fromLatin1(name));
        x_.writeAttribute(QStringLiteral("schemeID"), scheme);
        x_.writeCharacters(xmlText(value));
        x_.writeEndElement();
    }
    void category(const char* element, const TaxCategory& t)
    {
        cac(element);
        cbc("ID", t.id);
        // Category O has no Percent. Only the document's TaxCategory gives the exemption reason; a
        // line's ClassifiedTaxCategory does not.
        if (t.id != QLatin1String("O")) cbc("Percent", decimalText(t.percent, 4, 0));
        if (t.id == QLatin1String("O") && QLatin1String(element) == QLatin1String("TaxCategory"))
            cbc("TaxExemptionReason", QStringLiteral("Selger er ikke registrert i Merverdiavgiftsregisteret"));
        cac("TaxScheme");
        cbc("ID", QStringLiteral("VAT"));
        end();
        end();
    }
    void party(const Party& p, bool seller)
    {
        cac("Party");
        // Both parties are addressed and registered by organisation number under the register
        // scheme.
        withScheme("EndpointID", kOrgScheme, p.org);
        cac("PartyName");
        cbc("Name", p.name);
        end();
        cac("PostalAddress");
        if (!p.street.isEmpty()) cbc("StreetName", p.street);
        if (!p.additionalStreet.isEmpty()) cbc("AdditionalStreetName", p.additionalStreet);
        if (!p.city.isEmpty()) cbc("CityName", p.city);
        if (!p.postalCode.isEmpty()) cbc("PostalZone", p.postalCode);
        cac("Country");
        cbc("IdentificationCode", p.country);
        end();
        end();
        if (!p.vatId.isEmpty()) {
            cac("PartyTaxScheme");
            cbc("CompanyID", p.vatId);
            cac("TaxScheme");
            cbc("ID", QStringLiteral("VAT"));
            end();
            end();
        }
        // The enterprise register entry is written for the seller only.
        if (seller && p.enterpriseRegister) {
            cac("PartyTaxScheme");
            cbc("CompanyID", QStringLiteral("Foretaksregisteret"));
            cac("TaxScheme");
            cbc("ID", QStringLiteral("TAX"));
            end();
            end();
        }
        cac("PartyLegalEntity");
        cbc("RegistrationName", p.name);
        withScheme("CompanyID", kOrgScheme, p.org);
        end();
        // The Contact element is written only when it has at least one field.
        if (!p.contactName.isEmpty() || !p.phone.isEmpty() || !p.email.isEmpty()) {
            cac("Contact");
            if (!p.contactName.isEmpty()) cbc("Name", p.contactName);
            if (!p.phone.isEmpty()) cbc("Telephone", p.phone);
            if (!p.email.isEmpty()) cbc("ElectronicMail", p.email);
            end();
        }
        end();
    }
    void line(int id, const Line& l)
    {
        cac(d_.credit ? "CreditNoteLine" : "InvoiceLine");
        cbc("ID", QString::number(id));
        if (!l.note.isEmpty()) cbc("Note", l.note);
        x_.writeStartElement(kCbc, d_.credit ? QStringLiteral("CreditedQuantity") : QStringLiteral("InvoicedQuantity"));
        x_.writeAttribute(QStringLiteral("unitCode"), l.unit);
        x_.writeCharacters(quantityText(l.quantity));
        x_.writeEndElement();
        amount("LineExtensionAmount", l.amount);
        cac("Item");
        cbc("Name", l.name);
        if (!l.sellersId.isEmpty()) {
            cac("SellersItemIdentification");
            cbc("ID", l.sellersId);
            end();
        }
        if (!l.gtin.isEmpty()) {
            cac("StandardItemIdentification");
            withScheme("ID", QStringLiteral("0160"), l.gtin);
            end();
        }
        // The line's category is looked up in the document's list, so the line and the subtotal
        // share id and percent.
        category("ClassifiedTaxCategory", d_.categories[l.category]);
        end();
        cac("Price");
        x_.writeStartElement(kCbc, QStringLiteral("PriceAmount"));
        x_.writeAttribute(QStringLiteral("currencyID"), d_.currency);
        x_.writeCharacters(priceText(l.price));
        x_.writeEndElement();
        end();
        end();
    }

    QXmlStreamWriter x_;
    const Document& d_;
};

} // namespace

// True only for 8, 12, 13 or 14 decimal digits whose last digit matches the check digit.
bool IsGtin(const QString& text)
{
    const qsizetype n = text.size();
    if (n != 8 && n != 12 && n != 13 && n != 14) return false;
    int sum = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
        if (i == n - 1) break;
        // Weights 3, 1, 3, … from the digit left of the check digit.
        sum += (c.unicode() - '0') * (((n - 2 - i) % 2 == 0) ? 3 : 1);
    }
    // For example, 40123455 gives the weighted sum 4·3 + 0 + 1·3 + 2 + 3·3 + 4 + 5·3 = 45 and the
    // check digit (10 − 5) % 10 = 5, which matches.
    return (10 - sum % 10) % 10 == text[n - 1].unicode() - '0';
}

namespace {
// Units as typed on item lines (lower case, without points) and their codes
// in UN/ECE recommendations 20 and 21 (packages: X + the Rec 21 code).
const std::map<QString, QString>& unitCodes()
{
    // The keys are what UnitCode looks up after lower-casing and removing points. Any unit not
    // listed becomes EA.
    static const std::map<QString, QString> codes = {
        {"stk", "EA"},   {"stykk", "EA"}, {"st", "EA"},   {"pcs", "EA"},  {"ea", "EA"},   {"t", "HUR"},
        {"time", "HUR"}, {"timer", "HUR"}, {"tim", "HUR"}, {"h", "HUR"},   {"kg", "KGM"},  {"g", "GRM"},
        {"m", "MTR"},    {"meter", "MTR"}, {"km", "KMT"},  {"m2", "MTK"},  {"m²", "MTK"},  {"m3", "MTQ"},
        {"m³", "MTQ"},   {"l", "LTR"},    {"liter", "LTR"}, {"pk", "XPK"}, {"pakke", "XPK"}, {"ds", "XCT"},
        {"eske", "XCT"},  {"sett", "SET"}, {"par", "PR"},   {"døgn", "DAY"}, {"dag", "DAY"}, {"dager", "DAY"},
        {"mnd", "MON"},  {"måned", "MON"}, {"år", "ANN"},  {"km/t", "KMH"}, {"rull", "XRO"}, {"tonn", "TNE"}};
    return codes;
}
} // namespace

QString UnitCode(const QString& unit)
{
    // For example, " Stk. " becomes stk and gives EA; m² is kept as typed and gives MTK.
    const QString key = unit.trimmed().toLower().remove(QLatin1Char('.'));
    const auto& codes = unitCodes();
    const auto it = codes.find(key);
    return it == codes.end() ? QStringLiteral("EA") : it->second;
}

QStringList KnownUnits()
{
    QStringList out;
    // Comes out in the map's key order, not in the order of the table above.
    for (const auto& [unit, code] : unitCodes()) out << unit;
    return out;
}

QString EhfFileName(const QString& invoiceNumber)
{
    // F plus the trimmed number plus .xml, with slash, backslash, colon and NUL replaced by
    // underscores; for example, A/17 gives FA_17.xml.
    QString name = QStringLiteral("F") + invoiceNumber.trimmed() + QStringLiteral(".xml");
    for (QChar& ch : name)
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch == QChar(0) || ch == QLatin1Char(':'))
            ch = QLatin1Char('_');
    return name;
}

EhfResult WriteEhfInvoice(Connection& c, qint64 invoiceId, const QString& file, const QByteArray& pdf,
                          const QString& pdfName)
{
    EhfResult res;
    Document doc;
    // A document that cannot be sent is logged and returned before any file is opened.
    if (!readDocument(c, invoiceId, doc, res.error)) {
        LogLine(QStringLiteral("FEIL: EHF ikke skrevet: ") + res.error);
        return res;
    }
    doc.pdf = pdf;
    // Without a name, the attachment is called F plus the number plus .pdf.
    doc.pdfName = pdfName.isEmpty() ? QStringLiteral("F") + doc.number + QStringLiteral(".pdf") : pdfName;
    res.invoiceNumber = doc.number;
    res.creditNote = doc.credit;
    // For a credit note the payable sum is already positive, because computeTotals turned the
    // signs.
    res.payableOre = doc.lineTotal + doc.taxTotal;

    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // leaves any earlier file as it was.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        res.error = QStringLiteral("Kan ikke skrive filen %1: %2").arg(file, out.errorString());
        LogLine(QStringLiteral("FEIL: ") + res.error);
        return res;
    }
    Writer w(&out, doc);
    // When write fails, commit is not attempted, and cancelWriting discards the partial output.
    if (!w.write() || !out.commit()) {
        out.cancelWriting();
        res.error = QStringLiteral("Kan ikke skrive filen %1: %2").arg(file, out.errorString());
        LogLine(QStringLiteral("FEIL: ") + res.error);
        return res;
    }
    res.ok = true;
    LogLine(QStringLiteral("EHF-%1 %2 skrevet til %3")
                .arg(doc.credit ? QStringLiteral("kreditnota") : QStringLiteral("faktura"), doc.number, file));
    return res;
}

EhfResult ExportInvoiceAsEhf(TDatabaseModule& dm, const QString& file)
{
    EhfResult res;
    Dataset& inv = dm.InvoiceTable;
    if (!inv.isOpen() || inv.isEmpty()) {
        res.error = QStringLiteral("Ingen faktura er valgt.");
        return res;
    }
    // Pending edits are posted first, so the file is built from the row as it is shown.
    if (inv.state() != Dataset::Browse && !inv.post()) {
        res.error = QStringLiteral("Fakturaen kan ikke lagres: ") + inv.lastError();
        return res;
    }
    const qint64 id = inv.currentId();
    const QString number = inv.asString(QStringLiteral("ordernumber")).trimmed();
    QString error;
    const KidSettings kid = ReadKidSettings();
    if (kid.on) {
        // Records whether the row already had a KID, so the row is reread only when
        // EnsureInvoiceKid may have made a new one.
        const bool had = inv.hasField(QStringLiteral("kid")) && !inv.asString(QStringLiteral("kid")).trimmed().isEmpty();
        EnsureInvoiceKid(dm.MyConnection, id, kid, &error);
        if (!error.isEmpty()) {
            res.error = error;
            return res;
        }
        if (!had) inv.refreshRow();
    }
    // The printout as the customer would get it on paper.
    QTemporaryDir tmp;
    const QString pdfName = QStringLiteral("F") + number + QStringLiteral(".pdf");
    const QString pdfPath = tmp.path() + QStringLiteral("/invoice.pdf");
    // The global print procedure and title are saved and restored around the PDF print, whether or
    // not it succeeds.
    const PrintProc before = PrintPreView;
    const QString title = PrinterTitle;
    // The session's current invoice is set to this one before the print procedure is built.
    CurrentSession().CurrentInvoiceID = int(id);
    PrintPreView = InvoicePrint(dm);
    PrinterTitle = DocumentJobTitle(QStringLiteral("F"), number);
    // No print is tried when the temporary folder could not be made.
    const bool printed = tmp.isValid() && PrintToPdfFile(pdfPath);
    PrintPreView = before;
    PrinterTitle = title;
    QByteArray pdf;
    QFile f(pdfPath);
    // An empty PDF counts as a failure too. The temporary folder and the PDF in it are removed
    // when the function returns.
    if (!printed || !f.open(QIODevice::ReadOnly) || (pdf = f.readAll()).isEmpty()) {
        res.error = QStringLiteral("Fakturaen kunne ikke skrives ut til PDF for EHF-vedlegget.");
        LogLine(QStringLiteral("FEIL: ") + res.error);
        return res;
    }
    return WriteEhfInvoice(dm.MyConnection, id, file, pdf, pdfName);
}

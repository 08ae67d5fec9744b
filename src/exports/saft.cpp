/*
 * Writes the general ledger for a date range as a SAF-T Financial XML audit file.
 * WriteSaftFinancial hands the work to an Exporter, whose run() checks the period and the company
 * settings, opens a consistent database snapshot and reads the chart of accounts and the companies
 * (readMaster). It then reads every dated posting up to the end date once (balances) to sum
 * opening balances, period movements, debit and credit totals and the VAT codes in use. Only then
 * is the file written: the header, the master files with those balances, and a second read of the
 * period's postings as transactions. Both reads turn postings into lines through readPosting and
 * ledgerLines, so what is counted matches what is written; the output goes through QSaveFile and
 * is dropped on any failure.
 */
#include "exports/saft.h"

#include "core/felles.h"
#include "core/norsk.h"
#include "core/sysreg.h"
#include "core/textfil.h"
#include "data/connection.h"
#include "data/datamodule.h"
#include "data/ledger.h"
#include "exports/amounts.h"

#include <QSaveFile>

#include <array>
#include <map>
#include <set>
#include <unordered_map>

namespace {

const QString kNs = QStringLiteral("urn:StandardAuditFile-Taxation-Financial:NO");
// What the standard asks for where the program has nothing to say.
const QString kNotUsed = QStringLiteral("NotUsed");

// Per-account figures gathered by balances(); the closing balance written is opening + debit -
// credit, all in øre.
struct Account {
    QString name;
    QString groupingCategory, groupingCode;
    // False for an account that only turns up in postings; account() then gives it a placeholder
    // name and an empty grouping code, so run() refuses the export when such an account is used.
    bool inChart = true;
    bool used = false;  // has lines up to the end of the period
    qint64 opening = 0;  // debit minus credit, in øre
    qint64 debit = 0, credit = 0;  // in the period
};

// A company from the company table. usedAsCustomer/usedAsSupplier are set when a ledger line names
// it on the receivables or payables account, so a company can be listed even when its customer or
// supplier flag is off.
struct Party {
    QString name, org, street, postal, postalCode, city, phone, email;
    bool customer = false, supplier = false, vat = false;
    bool usedAsCustomer = false, usedAsSupplier = false;
    // Signed sums (debit positive) of its lines on the receivables account: before the period,
    // then within it.
    qint64 customerOpening = 0, customerMovement = 0;
    qint64 supplierOpening = 0, supplierMovement = 0;
};

// One posting as read; texts stay UTF-8 bytes, as they go into the file.
struct Posting {
    // Filled by readPosting, which sets every field on each call, so one Posting can be reused for
    // all rows of a query.
    qint64 id = 0;
    QDate date;
    QByteArray dateIso;  // yyyy-MM-dd
    qint64 amount = 0;   // øre
    int from = 0, to = 0;
    qint64 company = 0;
    int vatcode = 0;
    qint64 vat = 0;      // øre
    QByteArray text, invoiceNo;
    QByteArray currency;  // empty: NOK
    // Converted with ToOre like the NOK amounts, giving hundredths of the currency unit.
    qint64 currencySum = 0, currencyVat = 0;  // in the currency, cents
    // Printed with 8 decimals and trailing zeros cut, so 10.5 gives "10.5" and 11 gives "11".
    QByteArray rate;      // NOK per unit, as stored
};

// A VAT code of the program on an output (income) or input (expense)
// account, as the file names it.
struct Tax {
    // Index out*5+code in taxKinds: input code 2 is slot 7 with code "I2", output code 2 is slot 2
    // with "U2".
    QByteArray code;  // own code: U (output) or I (input) and the VAT code
    int standard = 0;
    double percent = 0;
    QByteArray percentText;
};

// The ten codes: output 0-4, then input 0-4, at the rates in force when the
// export starts (refreshTaxKinds).
std::array<Tax, 10>& taxKinds()
{
    // Shared by every export; FileLine and taxes_ point into it, so it must not be refreshed while
    // an Exporter is running.
    static std::array<Tax, 10> kinds;
    return kinds;
}

// Reads the current rates from VATpercent and keeps the percentage also as text, so each line's
// TaxPercentage is not formatted again.
void refreshTaxKinds()
{
    std::array<Tax, 10>& k = taxKinds();
    for (int out = 0; out < 2; ++out)
        for (int code = 0; code < 5; ++code) {
            Tax& t = k[size_t(out * 5 + code)];
            t.code = (out == 0 ? QByteArray("U") : QByteArray("I")) + QByteArray::number(code);
            t.standard = StandardTaxCode(code, out == 0);
            t.percent = VATpercent[size_t(code)];
            t.percentText = SqlNum(t.percent).toLatin1();
        }
}

// One debit or credit line of a transaction in the file. Amounts are always positive, with the
// side in debit; the tax fields are only set on the net line of a posting with VAT.
struct FileLine {
    int account = 0;
    bool debit = true;
    qint64 amount = 0;
    const Tax* tax = nullptr;
    qint64 taxBase = 0, taxAmount = 0;
    bool taxDebit = true;
    qint64 currencyAmount = 0;  // when the posting has a currency
    qint64 customer = 0, supplier = 0;
};
using FileLines = std::vector<FileLine>;

// Digits of a small number without a detour through QString.
QByteArray num(qint64 n) { return QByteArray::number(n); }

// Turns a standard tax code into a Norwegian description. The groups follow StandardTaxCode: 1,
// 11, 12 and 13 are the input codes with deduction, 3, 31, 32 and 33 the output codes; any other
// code gets a generic text with its number.
QString taxDescription(int standard, double percent)
{
    switch (standard) {
    case 0: return QStringLiteral("Ingen mva-behandling (inngående)");
    case 1: case 11: case 12: case 13:
        return QStringLiteral("Fradrag for inngående mva, %1 %").arg(SqlNum(percent));
    case 3: case 31: case 32: case 33:
        return QStringLiteral("Utgående mva, %1 %").arg(SqlNum(percent));
    case 5: return QStringLiteral("Omsetning fritatt for mva (0 %)");
    default: return QStringLiteral("Mva-kode %1").arg(standard);
    }
}

// Runs one export. The member functions depend on each other's results and must be called in the
// order run() uses them: readMaster, balances, then the write functions.
class Exporter {
public:
    Exporter(Connection& c, const SaftOptions& o) : c_(c), o_(o) {}

    SaftResult run(const QString& file);

private:
    bool readMaster();
    bool balances();
    void ledgerLines(const Posting& p, FileLines& out);
    bool readPosting(Result& r, Posting& p);
    void writeHeader(XmlOut& x);
    void writeMasterFiles(XmlOut& x);
    bool writeEntries(XmlOut& x);
    void writeParty(XmlOut& x, const Party& p);
    void writeAddress(XmlOut& x, const QString& street, const QString& extra, const QString& postalCode,
                      const QString& city);
    static void balance(XmlOut& x, const char* what, qint64 ore);
    static void amount(XmlOut& x, const char* element, qint64 ore);

    // Looks up an account by number, adding a placeholder that is marked as outside the chart,
    // with a warning in the log, the first time a posting names an unknown number.
    Account& account(int number);
    // The column order that readPosting reads by index; both queries on entries use it, so a
    // column changed here must be changed there too.
    QString postingColumns() const
    {
        return QStringLiteral("id, entrydate, `sum`, from_account, to_account, companyid, vatcode, vatsum, entrytext, "
                              "invoiceno, currency, currencysum, currencyvat, exchangerate");
    }

    Connection& c_;
    SaftOptions o_;
    SellerSettings seller_;
    // The control accounts; ledgerLines ties a line to a customer or supplier only when its
    // account is one of these.
    int receivables_ = 0, payables_ = 0;
    VatAccounts vatAccounts_;
    std::map<int, Account> accounts_;
    std::unordered_map<qint64, Party> parties_;
    std::map<QByteArray, const Tax*> taxes_;  // the codes the period uses
    SaftResult res_;
    QString error_;
};

Account& Exporter::account(int number)
{
    auto it = accounts_.find(number);
    if (it != accounts_.end()) return it->second;
    Account a;
    a.name = QStringLiteral("Konto %1 (mangler i kontoplanen)").arg(number);
    a.inChart = false;
    LogLine(QStringLiteral("ADVARSEL: SAF-T: konto %1 brukes i posteringer, men finnes ikke i kontoplanen").arg(number));
    // A later reference finds the stored entry, so the warning is logged once per unknown account.
    return accounts_.emplace(number, a).first->second;
}

bool Exporter::readMaster()
{
    auto a = c_.query(QStringLiteral("SELECT account, accountname, groupingcategory, groupingcode FROM accounts ORDER BY account, id"));
    if (!a) return false;
    while (a->next()) {
        const int n = int(a->toLongLong(0));
        // With ORDER BY account, id, the row with the lowest id is the one kept when an account
        // number appears more than once.
        if (accounts_.count(n)) continue;  // the first row of a number names it
        Account acc;
        acc.name = a->value(1).trimmed();
        if (acc.name.isEmpty()) acc.name = QStringLiteral("Konto %1").arg(n);
        acc.groupingCategory = a->value(2).trimmed();
        acc.groupingCode = a->value(3).trimmed();
        accounts_.emplace(n, acc);
    }
    auto p = c_.query(QStringLiteral("SELECT id, companyname, orgnumber, streetaddress, postaladdress, postalcode, city, "
                                     "phone, email, customer, vendor, equipvendor, tax FROM company"));
    if (!p) return false;
    while (p->next()) {
        Party party;
        party.name = p->value(1).trimmed();
        if (party.name.isEmpty()) party.name = QStringLiteral("Firma %1").arg(p->value(0));
        // An invalid or missing organisation number leaves org empty; writeParty then leaves out
        // RegistrationNumber and the tax registration.
        if (OrgNumberValid(p->value(2))) party.org = OrgNumberDigits(p->value(2));
        party.street = p->value(3).trimmed();
        party.postal = p->value(4).trimmed();
        party.postalCode = p->value(5).trimmed();
        party.city = p->value(6).trimmed();
        party.phone = p->value(7).trimmed();
        party.email = p->value(8).trimmed();
        party.customer = p->toLongLong(9) == 1;
        // Either of the two vendor columns makes the company a supplier.
        party.supplier = p->toLongLong(10) == 1 || p->toLongLong(11) == 1;
        party.vat = p->toLongLong(12) == 1;
        parties_.emplace(p->toLongLong(0), party);
    }
    return true;
}

bool Exporter::readPosting(Result& r, Posting& p)
{
    p.id = r.toLongLong(0);
    // The server gives dates as yyyy-MM-dd.
    const char* d = r.rawData(1);
    // Returns false when the date is null or shorter than yyyy-MM-dd; callers skip such a row.
    if (!d || r.length(1) < 10) return false;
    // Reads n digits from position from; any non-digit gives -1, which makes the QDate invalid, so
    // the row is rejected by the check at the end.
    auto digits = [d](int from, int n) {
        int v = 0;
        for (int i = from; i < from + n; ++i) {
            if (d[i] < '0' || d[i] > '9') return -1;
            v = v * 10 + (d[i] - '0');
        }
        return v;
    };
    p.date = QDate(digits(0, 4), digits(5, 2), digits(8, 2));
    p.dateIso = QByteArray(d, 10);
    p.amount = ToOre(r.toDouble(2));
    p.from = int(r.toLongLong(3));
    p.to = int(r.toLongLong(4));
    p.company = r.toLongLong(5);
    p.vatcode = int(r.toLongLong(6));
    p.vat = ToOre(r.toDouble(7));
    p.text = QByteArray(r.rawData(8), qsizetype(r.length(8))).trimmed();
    p.invoiceNo = QByteArray(r.rawData(9), qsizetype(r.length(9))).trimmed();
    // Upper-cased first, so "nok" is also treated as the home currency and cleared.
    p.currency = QByteArray(r.rawData(10), qsizetype(r.length(10))).trimmed().toUpper();
    if (p.currency == "NOK") p.currency.clear();
    p.currencySum = ToOre(r.toDouble(11));
    p.currencyVat = ToOre(r.toDouble(12));
    const double rate = r.toDouble(13);
    // A foreign currency without a positive rate is written as plain NOK, with no currency amounts
    // or rate in the file.
    if (p.currency.isEmpty() || rate <= 0) {
        p.currency.clear();
        p.rate.clear();
    } else {
        p.rate = QByteArray::number(rate, 'f', 8);
        while (p.rate.endsWith('0')) p.rate.chop(1);
        if (p.rate.endsWith('.')) p.rate.chop(1);
    }
    return p.date.isValid();
}

// Splits a posting into ledger lines with PostingLedgerLines and converts each one into a
// FileLine. A negative amount goes to the credit side with its absolute value: -250 øre becomes
// credit 250.
void Exporter::ledgerLines(const Posting& p, FileLines& out)
{
    out.clear();
    const std::vector<LedgerLine> lines = PostingLedgerLines(p.from, p.to, p.amount, p.vat, vatAccounts_);
    const PostingVatKind kind = PostingVat(p.from, p.to);
    for (const LedgerLine& l : lines) {
        FileLine f;
        f.account = l.account;
        f.debit = l.ore >= 0;
        f.amount = l.ore < 0 ? -l.ore : l.ore;
        if (!p.currency.isEmpty()) {
            // The currency amount follows the line's role: the net sum, the VAT, or the two
            // together for any other role.
            const qint64 c = l.role == LedgerLine::Net ? p.currencySum
                             : l.role == LedgerLine::Vat ? p.currencyVat
                                                         : p.currencySum + p.currencyVat;
            f.currencyAmount = c < 0 ? -c : c;
        }
        // Only the net line carries TaxInformation, and only for VAT codes 0-4 on a posting that
        // PostingVat sees as output or input; the slot is 0-4 for output and 5-9 for input.
        if (l.role == LedgerLine::Net && kind != PostingVatKind::None && p.vatcode >= 0 && p.vatcode < 5) {
            f.tax = &taxKinds()[size_t((kind == PostingVatKind::Output ? 0 : 5) + p.vatcode)];
            f.taxBase = p.amount < 0 ? -p.amount : p.amount;
            f.taxAmount = p.vat < 0 ? -p.vat : p.vat;
            // The VAT stands on the side of the taxed line.
            f.taxDebit = f.debit;
        }
        // The party is named on the line only if the company exists in the company table, so
        // balances() never adds an empty Party through operator[].
        if (p.company != 0 && parties_.count(p.company)) {
            if (l.account == receivables_) f.customer = p.company;
            else if (l.account == payables_) f.supplier = p.company;
        }
        out.push_back(f);
    }
}

// The first pass over every posting dated up to the end date. Postings before the start date add
// to opening balances; those within the period add to debit, credit, the file totals, the
// transaction count and the set of tax codes. The header totals and the tax table are written
// before the transactions, which is why this pass has to come first.
bool Exporter::balances()
{
    auto r = c_.queryUnbuffered(QStringLiteral("SELECT %1 FROM entries WHERE entrydate<=%2")
                                    .arg(postingColumns(), SqlQuote(o_.to.toString(Qt::ISODate))));
    if (!r) return false;
    Posting p;
    FileLines lines;
    while (r->next()) {
        if (!readPosting(*r, p)) continue;
        const bool before = p.date < o_.from;
        ledgerLines(p, lines);
        for (const FileLine& l : lines) {
            const qint64 signedAmount = l.debit ? l.amount : -l.amount;
            Account& a = account(l.account);
            // Set for lines before the period too, so an account with only an opening balance
            // still counts as used.
            a.used = true;
            if (before) {
                a.opening += signedAmount;
            } else {
                (l.debit ? a.debit : a.credit) += l.amount;
                (l.debit ? res_.totalDebitOre : res_.totalCreditOre) += l.amount;
                // Only the period's VAT codes go into the tax table, since only the period's lines
                // refer to them.
                if (l.tax) taxes_.emplace(l.tax->code, l.tax);
            }
            if (l.customer) {
                Party& party = parties_[l.customer];
                party.usedAsCustomer = true;
                (before ? party.customerOpening : party.customerMovement) += signedAmount;
            }
            if (l.supplier) {
                Party& party = parties_[l.supplier];
                party.usedAsSupplier = true;
                (before ? party.supplierOpening : party.supplierMovement) += signedAmount;
            }
        }
        // Compared in writeEntries with the number of transactions actually written.
        if (!before) ++res_.transactions;
    }
    // A streamed read can stop early on an error; this makes the export fail instead of treating
    // the partial sums as complete.
    return !c_.fetchFailed();
}

void Exporter::amount(XmlOut& x, const char* element, qint64 ore)
{
    x.start(element);
    x.text("Amount", OreBytes(ore));
    x.end();
}

void Exporter::balance(XmlOut& x, const char* what, qint64 ore)
{
    // "Opening" or "Closing", then Debit or Credit by the sign.
    const bool opening = qstrcmp(what, "Opening") == 0;
    // A zero balance is written on the debit side; a negative one as a credit of its absolute
    // value, so -1500 øre opening gives OpeningCreditBalance of 1500 øre.
    const char* name = ore >= 0 ? (opening ? "OpeningDebitBalance" : "ClosingDebitBalance")
                                : (opening ? "OpeningCreditBalance" : "ClosingCreditBalance");
    x.text(name, OreText(ore >= 0 ? ore : -ore));
}

void Exporter::writeAddress(XmlOut& x, const QString& street, const QString& extra, const QString& postalCode,
                            const QString& city)
{
    x.start("Address");
    // Without a street address, the postal address line becomes the street name; with both, the
    // postal line is written as AdditionalAddressDetail.
    const QString s = street.isEmpty() ? extra : street;
    if (!s.isEmpty()) x.text("StreetName", s);
    if (!street.isEmpty() && !extra.isEmpty()) x.text("AdditionalAddressDetail", extra);
    // City and postal code are always written; an empty one gets kNotUsed.
    x.text("City", city.isEmpty() ? kNotUsed : city);
    x.text("PostalCode", postalCode.isEmpty() ? kNotUsed : postalCode);
    x.text("Country", QStringLiteral("NO"));
    x.end();
}

void Exporter::writeHeader(XmlOut& x)
{
    x.start("Header");
    x.text("AuditFileVersion", QStringLiteral("1.30"));
    x.text("AuditFileCountry", QStringLiteral("NO"));
    x.text("AuditFileDateCreated", QDate::currentDate().toString(Qt::ISODate));
    x.text("SoftwareCompanyName", QStringLiteral("Kvarnel"));
    x.text("SoftwareID", QStringLiteral("Kvarnel"));
    x.text("SoftwareVersion", QStringLiteral("6.0"));
    x.start("Company");
    x.text("RegistrationNumber", OrgNumberDigits(seller_.orgNumber));
    x.text("Name", seller_.name);
    writeAddress(x, seller_.streetAddress, seller_.postalAddress, seller_.postalCode, seller_.city);
    x.start("Contact");
    x.start("ContactPerson");
    const QString who = o_.contactName.trimmed();
    const qsizetype space = who.lastIndexOf(QLatin1Char(' '));
    // The contact name is split at its last space: everything before goes to FirstName and the
    // last word to LastName. A single word goes to FirstName with LastName NotUsed, and an empty
    // name gives NotUsed for both.
    x.text("FirstName", who.isEmpty() ? kNotUsed : space > 0 ? who.left(space) : who);
    x.text("LastName", space > 0 ? who.mid(space + 1) : kNotUsed);
    x.end();
    if (!seller_.phone.isEmpty()) x.text("Telephone", seller_.phone);
    if (!seller_.email.isEmpty()) x.text("Email", seller_.email);
    x.end();
    if (seller_.vatRegistered) {
        x.start("TaxRegistration");
        x.text("TaxRegistrationNumber", OrgNumberDigits(seller_.orgNumber) + QStringLiteral("MVA"));
        x.text("TaxAuthority", QStringLiteral("Skatteetaten"));
        x.end();
    }
    // An IBAN is preferred over the domestic account number, and the element name follows
    // whichever one is used.
    const QString bank = !seller_.iban.isEmpty() ? seller_.iban : BankAccountDigits(seller_.bankAccount);
    if (!bank.isEmpty()) {
        x.start("BankAccount");
        x.text(seller_.iban.isEmpty() ? "BankAccountNumber" : "IBANNumber", bank);
        x.end();
    }
    x.end();  // Company
    x.text("DefaultCurrencyCode", QStringLiteral("NOK"));
    x.start("SelectionCriteria");
    x.text("SelectionStartDate", o_.from.toString(Qt::ISODate));
    x.text("SelectionEndDate", o_.to.toString(Qt::ISODate));
    x.end();
    x.text("HeaderComment",
                       QStringLiteral("Posteringer %1–%2").arg(DateStr(o_.from), DateStr(o_.to)));
    x.text("TaxAccountingBasis", QStringLiteral("A"));
    x.end();  // Header
}

void Exporter::writeParty(XmlOut& x, const Party& p)
{
    // Only a valid organisation number was kept by readMaster, so this and the tax registration
    // below depend on that check.
    if (!p.org.isEmpty()) x.text("RegistrationNumber", p.org);
    x.text("Name", p.name);
    writeAddress(x, p.street, p.postal, p.postalCode, p.city);
    // A contact block is written only when there is a phone or email, with NotUsed for the name
    // parts because the company table holds no contact person.
    if (!p.phone.isEmpty() || !p.email.isEmpty()) {
        x.start("Contact");
        x.start("ContactPerson");
        x.text("FirstName", kNotUsed);
        x.text("LastName", kNotUsed);
        x.end();
        if (!p.phone.isEmpty()) x.text("Telephone", p.phone);
        if (!p.email.isEmpty()) x.text("Email", p.email);
        x.end();
    }
    if (p.vat && !p.org.isEmpty()) {
        x.start("TaxRegistration");
        x.text("TaxRegistrationNumber", p.org + QStringLiteral("MVA"));
        x.text("TaxAuthority", QStringLiteral("Skatteetaten"));
        x.end();
    }
}

void Exporter::writeMasterFiles(XmlOut& x)
{
    x.start("MasterFiles");
    x.start("GeneralLedgerAccounts");
    // Accounts come out in number order, as std::map is sorted by key.
    for (const auto& [number, a] : accounts_) {
        // An account without a grouping code is left out when no posting
        // touches it (run() refuses the file when one that is used has none).
        if (a.groupingCode.isEmpty()) continue;
        x.start("Account");
        x.text("AccountID", QString::number(number));
        x.text("AccountDescription", a.name);
        x.text("GroupingCategory", a.groupingCategory);
        x.text("GroupingCode", a.groupingCode);
        x.text("AccountType", QStringLiteral("GL"));
        balance(x, "Opening", a.opening);
        balance(x, "Closing", a.opening + a.debit - a.credit);
        x.end();
        ++res_.accounts;
    }
    x.end();

    // parties_ is an unordered_map, so copying into ordered maps keeps the order of customers and
    // suppliers the same between runs.
    std::map<qint64, const Party*> customers, suppliers;  // by id, for a stable order
    for (const auto& [id, p] : parties_) {
        if (p.customer || p.usedAsCustomer) customers.emplace(id, &p);
        if (p.supplier || p.usedAsSupplier) suppliers.emplace(id, &p);
    }
    // The balance of a customer or supplier is kept on the control account
    // (receivables, payables) its lines name it on.
    auto balanceAccount = [&](int control, qint64 opening, qint64 movement) {
        x.start("BalanceAccount");
        x.text("AccountID", QString::number(control));
        balance(x, "Opening", opening);
        balance(x, "Closing", opening + movement);
        x.end();
    };
    if (!customers.empty()) {
        x.start("Customers");
        for (const auto& [id, p] : customers) {
            x.start("Customer");
            writeParty(x, *p);
            x.text("CustomerID", QString::number(id));
            // A balance is given only when the receivables account exists and has lines; a
            // customer without lines then gets opening and closing balances of zero.
            if (accounts_.count(receivables_) && accounts_.at(receivables_).used)
                balanceAccount(receivables_, p->customerOpening, p->customerMovement);
            x.end();
            ++res_.customers;
        }
        x.end();
    }
    if (!suppliers.empty()) {
        x.start("Suppliers");
        for (const auto& [id, p] : suppliers) {
            x.start("Supplier");
            writeParty(x, *p);
            x.text("SupplierID", QString::number(id));
            if (accounts_.count(payables_) && accounts_.at(payables_).used)
                balanceAccount(payables_, p->supplierOpening, p->supplierMovement);
            x.end();
            ++res_.suppliers;
        }
        x.end();
    }

    // A period without VAT has no tax table (an empty one is not allowed).
    if (taxes_.empty()) {
        x.end();  // MasterFiles
        return;
    }
    x.start("TaxTable");
    x.start("TaxTableEntry");
    x.text("TaxType", QStringLiteral("MVA"));
    x.text("Description", QStringLiteral("Merverdiavgift"));
    for (const auto& [code, t] : taxes_) {
        x.start("TaxCodeDetails");
        x.text("TaxCode", t->code);
        x.text("Description", taxDescription(t->standard, t->percent) +
                                  QStringLiteral(" (Kvarnel mva-kode %1)").arg(QString::fromLatin1(t->code.mid(1))));
        x.text("TaxPercentage", t->percentText);
        x.text("Country", QStringLiteral("NO"));
        x.text("StandardTaxCode", num(t->standard));
        x.text("BaseRate", QStringLiteral("100"));
        x.end();
    }
    x.end();
    x.end();
    x.end();  // MasterFiles
}

// The second read of the postings, limited to the period and ordered by date and id. It writes one
// Transaction per posting with the same ledgerLines split that balances() counted. The totals
// written at the top come from that first pass, so a count that no longer matches means the data
// changed between the two reads.
bool Exporter::writeEntries(XmlOut& x)
{
    x.start("GeneralLedgerEntries");
    x.text("NumberOfEntries", QString::number(res_.transactions));
    x.text("TotalDebit", OreText(res_.totalDebitOre));
    x.text("TotalCredit", OreText(res_.totalCreditOre));
    x.start("Journal");
    x.text("JournalID", QStringLiteral("GL"));
    x.text("Description", QStringLiteral("Posteringer"));
    x.text("Type", QStringLiteral("GL"));

    auto r = c_.queryUnbuffered(QStringLiteral("SELECT %1 FROM entries WHERE entrydate BETWEEN %2 AND %3 ORDER BY entrydate, id")
                                    .arg(postingColumns(), SqlQuote(o_.from.toString(Qt::ISODate)),
                                         SqlQuote(o_.to.toString(Qt::ISODate))));
    if (!r) return false;
    Posting p;
    FileLines lines;
    qint64 written = 0;
    while (r->next()) {
        if (!readPosting(*r, p)) continue;
        ledgerLines(p, lines);
        const QByteArray& date = p.dateIso;
        // A posting without text is described as "Postering" plus its id.
        const QByteArray text = p.text.isEmpty() ? "Postering " + num(p.id) : p.text;
        x.start("Transaction");
        x.text("TransactionID", num(p.id));
        x.text("Period", num(p.date.month()));
        x.text("PeriodYear", num(p.date.year()));
        x.text("TransactionDate", date);
        x.text("Description", text);
        x.text("SystemEntryDate", date);
        x.text("GLPostingDate", date);
        // RecordID counts the lines of this transaction from 1.
        int record = 0;
        for (const FileLine& l : lines) {
            x.start("Line");
            x.text("RecordID", num(++record));
            x.text("AccountID", num(l.account));
            if (!p.invoiceNo.isEmpty()) x.text("SourceDocumentID", p.invoiceNo);
            if (l.customer) x.text("CustomerID", num(l.customer));
            if (l.supplier) x.text("SupplierID", num(l.supplier));
            x.text("Description", text);
            x.start(l.debit ? "DebitAmount" : "CreditAmount");
            x.text("Amount", OreBytes(l.amount));
            if (!p.currency.isEmpty()) {
                x.text("CurrencyCode", p.currency);
                x.text("CurrencyAmount", OreBytes(l.currencyAmount));
                x.text("ExchangeRate", p.rate);
            }
            x.end();
            if (l.tax) {
                x.start("TaxInformation");
                x.text("TaxType", QByteArrayLiteral("MVA"));
                x.text("TaxCode", l.tax->code);
                x.text("TaxPercentage", l.tax->percentText);
                x.text("TaxBase", OreBytes(l.taxBase));
                amount(x, l.taxDebit ? "DebitTaxAmount" : "CreditTaxAmount", l.taxAmount);
                x.end();
            }
            x.end();
        }
        x.end();
        ++written;
    }
    if (c_.fetchFailed()) return false;
    // Because of the snapshot transaction this should only happen if the rows still differ; the
    // Journal is then left open, but run() cancels the file anyway.
    if (written != res_.transactions) {
        error_ = QStringLiteral("Posteringene endret seg under eksporten (%1 mot %2).").arg(written).arg(res_.transactions);
        return false;
    }
    x.end();  // Journal
    x.end();  // GeneralLedgerEntries
    return true;
}

// Returns res_ with ok set only when the whole file has been committed. Every failure is logged
// and returns the counts gathered so far with a Norwegian reason.
SaftResult Exporter::run(const QString& file)
{
    // Returns a copy of res_ after setting the failure fields, so each early return is a single
    // call.
    auto fail = [this](const QString& why) {
        res_.ok = false;
        res_.error = why;
        LogLine(QStringLiteral("FEIL: SAF-T ikke skrevet: ") + why);
        return res_;
    };
    if (!o_.from.isValid() || !o_.to.isValid()) return fail(QStringLiteral("Perioden mangler fra- eller til-dato."));
    if (o_.from > o_.to)
        return fail(QStringLiteral("Fra-datoen %1 er etter til-datoen %2.").arg(DateStr(o_.from), DateStr(o_.to)));
    seller_ = ReadSellerSettings();
    if (seller_.name.isEmpty()) return fail(QStringLiteral("Firmanavnet mangler i Kvarnel Oppsett (Firma)."));
    // The organisation number is checked here because the header writes it as RegistrationNumber
    // and as the base of the VAT number.
    if (!OrgNumberValid(seller_.orgNumber))
        return fail(QStringLiteral("Firmaets organisasjonsnummer i Kvarnel Oppsett (Firma) er ikke gyldig: «%1».")
                        .arg(seller_.orgNumber));
    {
        MainIniSection s(QStringLiteral("STANDARD"));
        receivables_ = GetRegInt(QStringLiteral("PosteringKontoFordring"));
    }
    // Account 1500 is used when no receivables account is set or the value is zero or negative.
    if (receivables_ <= 0) receivables_ = 1500;
    payables_ = PayablesAccount();
    vatAccounts_ = ReadVatAccounts();
    // Each export uses the VAT rates in force when it starts, since the shared table is refilled
    // here.
    refreshTaxKinds();

    // Both readings of the postings see the same rows.
    if (!c_.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ")) ||
        !c_.exec(QStringLiteral("START TRANSACTION WITH CONSISTENT SNAPSHOT")))
        return fail(DbFailure(QStringLiteral("Kan ikke lese posteringene"), c_));
    // Ends the snapshot transaction on every return after this point, successful or not.
    struct EndSnapshot {
        Connection& c;
        ~EndSnapshot() { c.exec(QStringLiteral("COMMIT")); }
    } endSnapshot{c_};

    // Undated postings fall outside both date filters; they are counted and logged so the user
    // knows they were left out.
    res_.skippedUndated = c_.scalar(QStringLiteral("SELECT COUNT(*) FROM entries WHERE entrydate IS NULL"), "0").toLongLong();
    if (res_.skippedUndated > 0)
        LogLine(QStringLiteral("ADVARSEL: SAF-T: %1 posteringer uten dato er ikke tatt med").arg(res_.skippedUndated));
    // readMaster must come before balances, which looks up accounts and parties and needs the
    // control accounts, VAT accounts and tax kinds set above.
    if (!readMaster() || !balances()) return fail(DbFailure(QStringLiteral("Kan ikke lese regnskapet"), c_));
    QStringList ungrouped;
    // Every used account needs a grouping code, including accounts outside the chart, whose code
    // is always empty; writeMasterFiles leaves out unused ones without a code.
    for (const auto& [number, a] : accounts_)
        if (a.used && a.groupingCode.isEmpty()) ungrouped << QString::number(number);
    if (!ungrouped.isEmpty())
        return fail(QStringLiteral("Disse kontoene brukes i posteringene, men mangler grupperingskode (sett den i "
                                   "kontovinduet): %1.")
                        .arg(ungrouped.join(QStringLiteral(", "))));

    // QSaveFile writes to a temporary file and replaces the target only on commit, so a cancelled
    // export leaves any earlier file as it was.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("Kan ikke skrive filen %1: %2").arg(file, out.errorString()));
    XmlOut x(&out);
    x.startDocument("AuditFile", kNs);
    writeHeader(x);
    writeMasterFiles(x);
    if (!writeEntries(x)) {
        out.cancelWriting();
        return fail(!error_.isEmpty() ? error_ : DbFailure(QStringLiteral("Kan ikke lese posteringene"), c_));
    }
    // XML output errors and commit errors are both reported as a write failure for the file.
    if (!x.finish() || !out.commit()) {
        out.cancelWriting();
        return fail(QStringLiteral("Kan ikke skrive filen %1: %2").arg(file, out.errorString()));
    }
    res_.ok = true;
    LogLine(QStringLiteral("SAF-T Financial %1–%2 skrevet til %3: %4 posteringer")
                .arg(DateStr(o_.from), DateStr(o_.to), file)
                .arg(res_.transactions));
    return res_;
}

} // namespace

// Maps a VAT code 0-4 to the standard code used in the file: for example, output code 2 gives 33
// and input code 2 gives 13. Any other code gives -1.
int StandardTaxCode(int vatcode, bool output)
{
    // Kvarnel's codes 0-4 are the regular, middle, low, raw-fish and zero
    // rates (by default 25, 15, 12, 11,11 and 0 %), reported under the
    // standard codes of those rates.
    static const int outputCodes[5] = {3, 31, 33, 32, 5};
    static const int inputCodes[5] = {1, 11, 13, 12, 0};
    if (vatcode < 0 || vatcode > 4) return -1;
    return output ? outputCodes[vatcode] : inputCodes[vatcode];
}

// Each call builds its own Exporter, so no state from an earlier export carries over except the
// shared tax table, which run() refills.
SaftResult WriteSaftFinancial(Connection& c, const QString& file, const SaftOptions& options)
{
    Exporter e(c, options);
    return e.run(file);
}

#!/usr/bin/python3
"""Reads a Norwegian SAF-T Financial file (version 1.30) with lxml, in a
stream (a large file is never held whole), and checks it: the mandatory
elements of the header, master files and transactions, their order, the
references between them (accounts, customers, suppliers, tax codes), and
every sum to the øre: each transaction balanced, the totals, and every
account's, customer's and supplier's closing balance equal to its opening
balance plus its lines.

Also: every customer's and supplier's balance account and the sum of their
balances on it equal to that control account's balance, every tax amount
equal to its base times its rate (to the øre; one øre off for a line in a
foreign currency, whose NOK amounts are converted one by one), and every
currency amount times its rate equal to its NOK amount (to the øre).

Usage: check_saft.py FILE [--lines]
Prints a JSON summary on success (exit 0), with --lines also each
transaction's lines; prints the faults found (the first 50) and exits 1
otherwise.
"""
import json
import re
import sys
from decimal import Decimal

from lxml import etree

NS = "urn:StandardAuditFile-Taxation-Financial:NO"
Q = "{%s}" % NS

HEADER_ORDER = ["AuditFileVersion", "AuditFileCountry", "AuditFileRegion", "AuditFileDateCreated",
                "SoftwareCompanyName", "SoftwareID", "SoftwareVersion", "Company", "DefaultCurrencyCode",
                "SelectionCriteria", "HeaderComment", "TaxAccountingBasis", "TaxEntity", "UserID", "AuditFileSender"]
COMPANY_ORDER = ["RegistrationNumber", "Name", "Address", "Contact", "TaxRegistration", "BankAccount"]
ADDRESS_ORDER = ["StreetName", "Number", "AdditionalAddressDetail", "Building", "City", "PostalCode", "Region",
                 "Country", "AddressType"]
CONTACT_ORDER = ["ContactPerson", "Telephone", "Fax", "Email", "Website", "MobilePhone"]
PERSON_ORDER = ["Title", "FirstName", "Initials", "LastNamePrefix", "LastName", "BirthName", "Salutation",
                "OtherTitles"]
SELECTION_ORDER = ["TaxReportingJurisdiction", "CompanyEntity", "SelectionStartDate", "SelectionEndDate",
                   "PeriodStart", "PeriodStartYear", "PeriodEnd", "PeriodEndYear", "DocumentType", "OtherCriteria"]
ACCOUNT_ORDER = ["AccountID", "AccountDescription", "GroupingCategory", "GroupingCode",
                 "AccountType", "AccountCreationDate", "OpeningDebitBalance", "OpeningCreditBalance",
                 "ClosingDebitBalance", "ClosingCreditBalance"]
PARTY_ORDER = COMPANY_ORDER + ["CustomerID", "SupplierID", "SelfBillingIndicator", "BalanceAccount", "PartyInfo"]
BALANCE_ACCOUNT_ORDER = ["AccountID", "OpeningDebitBalance", "OpeningCreditBalance", "ClosingDebitBalance",
                         "ClosingCreditBalance"]
AMOUNT_ORDER = ["Amount", "CurrencyCode", "CurrencyAmount", "ExchangeRate"]
TAXCODE_ORDER = ["TaxCode", "EffectiveDate", "ExpirationDate", "Description", "TaxPercentage", "FlatTaxRate",
                 "Country", "Region", "StandardTaxCode", "Compensation", "BaseRate"]
TRANSACTION_ORDER = ["TransactionID", "Period", "PeriodYear", "TransactionDate", "SourceID", "TransactionType",
                     "Description", "BatchID", "SystemEntryDate", "GLPostingDate", "CustomerID", "SupplierID",
                     "SystemID", "Line"]
LINE_ORDER = ["RecordID", "AccountID", "Analysis", "ValueDate", "SourceDocumentID", "CustomerID", "SupplierID",
              "Description", "DebitAmount", "CreditAmount", "TaxInformation", "ReferenceNumber", "CID", "DueDate",
              "Quantity", "CrossReference", "SystemEntryTime", "OwnerID"]
TAXINFO_ORDER = ["TaxType", "TaxCode", "TaxPercentage", "Country", "TaxBase", "TaxBaseDescription", "DebitTaxAmount",
                 "CreditTaxAmount", "TaxExemptionReason", "TaxDeclarationPeriod"]
# The Norwegian standard VAT codes.
STANDARD_TAX_CODES = {0, 1, 3, 5, 6, 7, 11, 12, 13, 14, 15, 20, 21, 22, 31, 32, 33, 51, 52, 81, 82, 83, 84, 85,
                      86, 87, 88, 89, 91, 92}

faults = []


def fault(msg):
    if len(faults) < 50:
        faults.append(msg)


def local(el):
    return etree.QName(el).localname


def check_order(parent, order, what):
    pos = -1
    for child in parent:
        if not isinstance(child.tag, str):
            continue
        name = local(child)
        if name not in order:
            fault(f"{what}: element {name} is not allowed here")
            continue
        i = order.index(name)
        if i < pos:
            fault(f"{what}: element {name} is out of order")
        pos = max(pos, i)


def text(el, path, required=True, what=""):
    found = el.find(path.replace("/", "/" + Q).join([Q, ""]) if "/" in path else Q + path)
    if found is None or found.text is None or not found.text.strip():
        if required:
            fault(f"{what or local(el)}: missing {path}")
        return None
    return found.text.strip()


def money(t, what):
    if t is None or not re.fullmatch(r"-?\d+\.\d{2}", t):
        fault(f"{what}: '{t}' is not an amount with two decimals")
        return Decimal(0)
    return Decimal(t)


def org_valid(number):
    if not re.fullmatch(r"\d{9}", number or ""):
        return False
    s = sum(int(d) * w for d, w in zip(number[:8], [3, 2, 7, 6, 5, 4, 3, 2]))
    c = 11 - s % 11
    c = 0 if c == 11 else c
    return c != 10 and c == int(number[8])


def balance(el, kind, what):
    """Signed balance (debit positive) of Opening or Closing; exactly one of
    debit and credit must be there."""
    d = el.find(Q + kind + "DebitBalance")
    c = el.find(Q + kind + "CreditBalance")
    if (d is None) == (c is None):
        fault(f"{what}: needs exactly one of {kind}DebitBalance and {kind}CreditBalance")
        return Decimal(0)
    if d is not None:
        return money(d.text, what)
    v = money(c.text, what)
    return -v


def check_address(parent, what):
    for addr in parent.findall(Q + "Address"):
        check_order(addr, ADDRESS_ORDER, what + " address")
        text(addr, "City", what=what)
        text(addr, "PostalCode", what=what)


def check_contact(parent, what):
    for contact in parent.findall(Q + "Contact"):
        check_order(contact, CONTACT_ORDER, what + " contact")
        person = contact.find(Q + "ContactPerson")
        if person is None:
            fault(f"{what}: Contact needs ContactPerson")
            continue
        check_order(person, PERSON_ORDER, what + " contact person")
        text(person, "FirstName", what=what)
        text(person, "LastName", what=what)


def main():
    header = None
    accounts = {}
    customers = {}
    suppliers = {}
    tax_codes = {}
    account_moves = {}
    customer_moves = {}
    supplier_moves = {}
    count = 0
    total_debit = Decimal(0)
    total_credit = Decimal(0)
    declared = {}
    start = end = None
    used_codes = set()
    transaction_ids = set()
    want_lines = "--lines" in sys.argv[2:]
    all_lines = {}

    for event, el in etree.iterparse(sys.argv[1], events=("end",), huge_tree=True):
        name = local(el)
        if el.getparent() is None:
            if name != "AuditFile" or etree.QName(el).namespace != NS:
                fault(f"root {el.tag} is not a SAF-T Financial AuditFile")
            check_order(el, ["Header", "MasterFiles", "GeneralLedgerEntries", "SourceDocuments"], "audit file")
            continue
        if name == "Header" and local(el.getparent()) == "AuditFile":
            header = el
            check_order(el, HEADER_ORDER, "header")
            if text(el, "AuditFileVersion") != "1.30":
                fault("AuditFileVersion is not 1.30")
            if text(el, "AuditFileCountry") != "NO":
                fault("AuditFileCountry is not NO")
            for t in ("AuditFileDateCreated", "SoftwareCompanyName", "SoftwareID", "SoftwareVersion",
                      "DefaultCurrencyCode", "TaxAccountingBasis"):
                text(el, t)
            company = el.find(Q + "Company")
            if company is None:
                fault("header: Company is mandatory")
            else:
                check_order(company, COMPANY_ORDER, "company")
                if not org_valid(text(company, "RegistrationNumber")):
                    fault("company: RegistrationNumber is not a valid organisation number")
                text(company, "Name")
                if company.find(Q + "Address") is None:
                    fault("company: Address is mandatory")
                if company.find(Q + "Contact") is None:
                    fault("company: Contact is mandatory")
                check_address(company, "company")
                check_contact(company, "company")
                for tr in company.findall(Q + "TaxRegistration"):
                    if not re.fullmatch(r"\d{9}MVA", text(tr, "TaxRegistrationNumber") or ""):
                        fault("company: TaxRegistrationNumber is not nine digits and MVA")
            sel = el.find(Q + "SelectionCriteria")
            if sel is None:
                fault("header: SelectionCriteria")
            else:
                check_order(sel, SELECTION_ORDER, "selection")
                start = text(sel, "SelectionStartDate")
                end = text(sel, "SelectionEndDate")
            continue
        if name == "Account" and local(el.getparent()) == "GeneralLedgerAccounts":
            check_order(el, ACCOUNT_ORDER, "account")
            aid = text(el, "AccountID")
            if aid in accounts:
                fault(f"account {aid} listed twice")
            text(el, "AccountDescription", what=f"account {aid}")
            if text(el, "AccountType", what=f"account {aid}") != "GL":
                fault(f"account {aid}: AccountType")
            text(el, "GroupingCategory", what=f"account {aid}")
            text(el, "GroupingCode", what=f"account {aid}")
            accounts[aid] = (balance(el, "Opening", f"account {aid}"), balance(el, "Closing", f"account {aid}"))
            el.clear()
            continue
        if name in ("Customer", "Supplier") and local(el.getparent()) in ("Customers", "Suppliers"):
            check_order(el, PARTY_ORDER, name)
            pid = text(el, name + "ID")
            reg = text(el, "RegistrationNumber", required=False)
            if reg is not None and not org_valid(reg):
                fault(f"{name} {pid}: RegistrationNumber {reg}")
            text(el, "Name", what=f"{name} {pid}")
            if el.find(Q + "Address") is None:
                fault(f"{name} {pid}: Address")
            check_address(el, f"{name} {pid}")
            check_contact(el, f"{name} {pid}")
            table = customers if name == "Customer" else suppliers
            if pid in table:
                fault(f"{name} {pid} listed twice")
            held = {}
            for ba in el.findall(Q + "BalanceAccount"):
                check_order(ba, BALANCE_ACCOUNT_ORDER, f"{name} {pid} balance account")
                acc = text(ba, "AccountID", what=f"{name} {pid} balance account")
                if acc in held:
                    fault(f"{name} {pid}: balance account {acc} twice")
                held[acc] = (balance(ba, "Opening", f"{name} {pid}"), balance(ba, "Closing", f"{name} {pid}"))
            # One control account per party in these files.
            if len(held) > 1:
                fault(f"{name} {pid}: more than one balance account")
            acc, (o, c) = next(iter(held.items())) if held else (None, (Decimal(0), Decimal(0)))
            table[pid] = (o, c, acc)
            el.clear()
            continue
        if name == "TaxCodeDetails":
            check_order(el, TAXCODE_ORDER, "tax code")
            code = text(el, "TaxCode")
            std = text(el, "StandardTaxCode")
            text(el, "Description", what=f"tax code {code}")
            text(el, "BaseRate", what=f"tax code {code}")
            if std is None or int(std) not in STANDARD_TAX_CODES:
                fault(f"tax code {code}: StandardTaxCode {std} is not a Norwegian standard code")
            tax_codes[code] = (std, text(el, "TaxPercentage"))
            continue
        if name in ("NumberOfEntries", "TotalDebit", "TotalCredit") and local(el.getparent()) == "GeneralLedgerEntries":
            declared[name] = el.text.strip()
            continue
        if name == "Transaction":
            check_order(el, TRANSACTION_ORDER, "transaction")
            tid = text(el, "TransactionID")
            if tid in transaction_ids:
                fault(f"transaction {tid} twice")
            transaction_ids.add(tid)
            date = text(el, "TransactionDate", what=f"transaction {tid}")
            for t in ("Description", "SystemEntryDate", "GLPostingDate"):
                text(el, t, what=f"transaction {tid}")
            period = text(el, "Period", what=f"transaction {tid}")
            year = text(el, "PeriodYear", what=f"transaction {tid}")
            if date and (int(date[5:7]) != int(period or 0) or date[:4] != year):
                fault(f"transaction {tid}: period {period}/{year} is not that of {date}")
            if date and start and end and not (start <= date <= end):
                fault(f"transaction {tid}: dated {date}, outside {start}..{end}")
            lines = el.findall(Q + "Line")
            if len(lines) < 2:
                fault(f"transaction {tid}: fewer than two lines")
            tdebit = Decimal(0)
            tcredit = Decimal(0)
            tlines = []
            for ln in lines:
                check_order(ln, LINE_ORDER, f"transaction {tid} line")
                aid = text(ln, "AccountID", what=f"transaction {tid}")
                text(ln, "Description", what=f"transaction {tid}")
                d = ln.find(Q + "DebitAmount")
                c = ln.find(Q + "CreditAmount")
                if (d is None) == (c is None):
                    fault(f"transaction {tid}: a line needs exactly one of DebitAmount and CreditAmount")
                    continue
                amount_el = d if d is not None else c
                check_order(amount_el, AMOUNT_ORDER, f"transaction {tid} amount")
                amt = money(text(amount_el, "Amount"), f"transaction {tid}")
                cur = text(amount_el, "CurrencyCode", required=False)
                cur_amt = None
                if cur is not None:
                    cur_amt = money(text(amount_el, "CurrencyAmount"), f"transaction {tid} currency amount")
                    rate = Decimal(text(amount_el, "ExchangeRate") or "0")
                    if abs((cur_amt * rate).quantize(Decimal("0.01")) - amt) > Decimal("0.01"):
                        fault(f"transaction {tid}: {cur_amt} {cur} at {rate} is not {amt}")
                if amt < 0:
                    fault(f"transaction {tid}: negative amount")
                signed = amt if d is not None else -amt
                if d is not None:
                    tdebit += amt
                else:
                    tcredit += amt
                account_moves[aid] = account_moves.get(aid, Decimal(0)) + signed
                cid = text(ln, "CustomerID", required=False)
                sid = text(ln, "SupplierID", required=False)
                if cid is not None:
                    customer_moves[cid] = customer_moves.get(cid, Decimal(0)) + signed
                if sid is not None:
                    supplier_moves[sid] = supplier_moves.get(sid, Decimal(0)) + signed
                tax_code = None
                tax_signed = None
                for ti in ln.findall(Q + "TaxInformation"):
                    check_order(ti, TAXINFO_ORDER, f"transaction {tid} tax")
                    if text(ti, "TaxType") != "MVA":
                        fault(f"transaction {tid}: TaxType")
                    code = text(ti, "TaxCode")
                    used_codes.add(code)
                    tax_code = code
                    base = money(text(ti, "TaxBase"), f"transaction {tid} tax base")
                    td = ti.find(Q + "DebitTaxAmount")
                    tc = ti.find(Q + "CreditTaxAmount")
                    if (td is None) == (tc is None):
                        fault(f"transaction {tid}: tax needs exactly one of DebitTaxAmount and CreditTaxAmount")
                        continue
                    tax = money(text(td if td is not None else tc, "Amount"), f"transaction {tid} tax amount")
                    tax_signed = tax if td is not None else -tax
                    if base != amt:
                        fault(f"transaction {tid}: tax base {base} is not the line's amount {amt}")
                    pct = Decimal(text(ti, "TaxPercentage") or "0")
                    expected = (base * pct / 100).quantize(Decimal("0.01"), rounding="ROUND_HALF_UP")
                    if abs(expected - tax) > (Decimal("0.01") if cur is not None else 0):
                        fault(f"transaction {tid}: tax {tax} is not {pct} % of {base} ({expected})")
                    if (td is not None) != (d is not None):
                        fault(f"transaction {tid}: the tax is not on the side of its line")
                tlines.append([aid, str(signed), tax_code, None if tax_signed is None else str(tax_signed),
                               cur, None if cur_amt is None else str(cur_amt)])
            if tdebit != tcredit:
                fault(f"transaction {tid}: debit {tdebit} and credit {tcredit} differ")
            if want_lines:
                all_lines[tid] = tlines
            total_debit += tdebit
            total_credit += tcredit
            count += 1
            el.clear()
            while el.getprevious() is not None:
                del el.getparent()[0]
            continue

    if header is None:
        fault("no Header")
    if str(count) != declared.get("NumberOfEntries"):
        fault(f"NumberOfEntries {declared.get('NumberOfEntries')}, transactions {count}")
    if money(declared.get("TotalDebit"), "TotalDebit") != total_debit:
        fault(f"TotalDebit {declared.get('TotalDebit')} is not the lines' {total_debit}")
    if money(declared.get("TotalCredit"), "TotalCredit") != total_credit:
        fault(f"TotalCredit {declared.get('TotalCredit')} is not the lines' {total_credit}")
    for aid, move in account_moves.items():
        if aid not in accounts:
            fault(f"account {aid} used in a transaction but not in the chart")
    for aid, (opening, closing) in accounts.items():
        if closing - opening != account_moves.get(aid, Decimal(0)):
            fault(f"account {aid}: closing {closing} is not opening {opening} plus the lines "
                  f"{account_moves.get(aid, Decimal(0))}")
    if sum(o for o, _ in accounts.values()) != 0 or sum(c for _, c in accounts.values()) != 0:
        fault("the opening or closing balances of the chart do not add up to zero")
    for kind, table, moves in (("customer", customers, customer_moves), ("supplier", suppliers, supplier_moves)):
        for pid in moves:
            if pid not in table:
                fault(f"{kind} {pid} used in a transaction but not listed")
        for pid, (opening, closing, _) in table.items():
            if closing - opening != moves.get(pid, Decimal(0)):
                fault(f"{kind} {pid}: closing {closing} is not opening {opening} plus the lines")
        # The sub-ledger equals its control account.
        control = {}
        for pid, (opening, closing, acc) in table.items():
            if acc is None:
                if opening or closing or moves.get(pid):
                    fault(f"{kind} {pid}: has a balance but no balance account")
                continue
            o, c = control.get(acc, (Decimal(0), Decimal(0)))
            control[acc] = (o + opening, c + closing)
        for acc, (o, c) in control.items():
            if acc not in accounts:
                fault(f"{kind} balance account {acc} is not in the chart")
            elif accounts[acc] != (o, c):
                fault(f"{kind}s on {acc}: {o} / {c}, the account {accounts[acc][0]} / {accounts[acc][1]}")
    for code in used_codes:
        if code not in tax_codes:
            fault(f"tax code {code} used but not in the tax table")

    if faults:
        for f in faults:
            print(f)
        sys.exit(1)
    print(json.dumps({
        "transactions": count, "totalDebit": str(total_debit), "totalCredit": str(total_credit),
        "start": start, "end": end,
        "accounts": {a: [str(o), str(c)] for a, (o, c) in accounts.items()},
        "customers": {p: [str(o), str(c), acc] for p, (o, c, acc) in customers.items()},
        "suppliers": {p: [str(o), str(c), acc] for p, (o, c, acc) in suppliers.items()},
        "taxCodes": {c: list(v) for c, v in tax_codes.items()},
        "lines": all_lines,
    }, ensure_ascii=False))


if __name__ == "__main__":
    main()

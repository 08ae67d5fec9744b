/*
 * Builds the posting record window over the entries table: two field panels and a note memo, all
 * bound to that dataset. The from and to account lookups read their list only when it drops down,
 * and each gets its shown text from a one-row query by account number. Two read-only lines are
 * worked out in code and are not stored: "Inkl. MVA" is sum plus vatsum of the current row, and
 * "MVA-konto" comes from PostingVat applied to the two chosen accounts. UpdateInclVat always ends
 * in UpdateVatAccount, so any row change refreshes both lines.
 */
#include "accounts/entriesdataform.h"

#include "core/felles.h"
#include "data/datamodule.h"
#include "data/ledger.h"
#include "ui/tablelookup.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace {

// A lookup over the chart of accounts, keyed by account number: the list is
// read when it drops down, the shown text from its own row.
TDBLookupComboBox* lazyLookup(Dataset* ds, const QString& field, const QString& keySql, const QString& listSql)
{
    auto* c = new TDBLookupComboBox;
    Connection* conn = ds->connection();
    // The text for a key is keySql with the key put in place of %1, so key 3000 runs "... WHERE
    // account=3000 ...".
    c->setListQuery(conn, listSql, [conn, keySql](qint64 key) { return conn->scalar(keySql.arg(key)); });
    c->setField(ds, field);
    return c;
}

} // namespace

TEntriesDataForm::TEntriesDataForm(QWidget* parent) : TDataForm(parent)
{
    setObjectName(QStringLiteral("EntriesDataForm"));
    setWindowTitle(QStringLiteral("Postering"));
    captionPrefix = QStringLiteral("Postering [");
    onlyPosition = true;
    Dataset* ds = &DataModule().EntriesTable;

    DateEdit = new TDBDateEdit(ds, QStringLiteral("entrydate"));
    DateEdit->setFixedWidth(120);
    CompanyCombo = TableLookup(ds->connection(), ds, QStringLiteral("companyid"), QStringLiteral("company"),
                               QStringLiteral("companyname"));
    // ORDER BY id LIMIT 1 returns one row even when several accounts share a number; the one with
    // the lowest id gives the name.
    const QString accountText = QStringLiteral("SELECT CONCAT(account, ' ', accountname) FROM accounts WHERE account=%1 "
                                               "ORDER BY id LIMIT 1");
    const QString accountList =
        QStringLiteral("SELECT account, CONCAT(account, ' ', accountname) FROM accounts ORDER BY account");
    FromCombo = lazyLookup(ds, QStringLiteral("from_account"), accountText, accountList);
    ToCombo = lazyLookup(ds, QStringLiteral("to_account"), accountText, accountList);
    // Only codes 0, 1 and 2 are offered.
    VatCodeCombo = new TDBComboBox(ds, QStringLiteral("vatcode"), {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")},
                                   true);
    VatCodeCombo->setFixedWidth(70);
    TextEdit = new TDBEdit(ds, QStringLiteral("entrytext"));
    VatSumEdit = new TDBEdit(ds, QStringLiteral("vatsum"));
    // vatsum is shown only and cannot be typed into; its value comes from the dataset alone.
    VatSumEdit->setReadOnly(true);
    VatSumEdit->setFocusPolicy(Qt::NoFocus);
    SumEdit = new TDBEdit(ds, QStringLiteral("sum"));
    // Not bound to a column: it starts at "0,00" and only UpdateInclVat changes it.
    InclVatEdit = new QLineEdit(QStringLiteral("0,00"));
    InclVatEdit->setReadOnly(true);
    InclVatEdit->setFocusPolicy(Qt::NoFocus);
    // Where the VAT of the posting goes, by the posting rule of the ledger.
    VatAccountEdit = new QLineEdit;
    VatAccountEdit->setObjectName(QStringLiteral("VatAccountEdit"));
    VatAccountEdit->setReadOnly(true);
    VatAccountEdit->setFocusPolicy(Qt::NoFocus);
    for (QLineEdit* e : {static_cast<QLineEdit*>(VatSumEdit), static_cast<QLineEdit*>(SumEdit), InclVatEdit}) {
        e->setFixedWidth(130);
        e->setAlignment(Qt::AlignRight);
    }
    addFieldPanel({{QStringLiteral("Dato:"), DateEdit},
                   {QStringLiteral("Firma:"), CompanyCombo},
                   {QStringLiteral("Fra konto:"), FromCombo},
                   {QStringLiteral("Til konto:"), ToCombo},
                   {QStringLiteral("MVA-kode:"), VatCodeCombo},
                   {QStringLiteral("Tekst:"), TextEdit},
                   {QStringLiteral("Sum:"), SumEdit},
                   {QStringLiteral("MVA:"), VatSumEdit},
                   {QStringLiteral("Inkl. MVA:"), InclVatEdit},
                   {QStringLiteral("MVA-konto:"), VatAccountEdit}});

    Connection* conn = ds->connection();
    ProjectCombo = TableLookup(conn, ds, QStringLiteral("projectid"), QStringLiteral("project"), QStringLiteral("projectname"));
    SubProjectCombo =
        TableLookup(conn, ds, QStringLiteral("subprojectid"), QStringLiteral("subproject"), QStringLiteral("systemname"));
    AssetCombo = TableLookup(conn, ds, QStringLiteral("assetid"), QStringLiteral("asset"), QStringLiteral("assetnumber"));
    SubAssetEdit = new TDBEdit(ds, QStringLiteral("subassetid"));
    InvoiceEdit = new TDBEdit(ds, QStringLiteral("invoiceno"));
    DocumentEdit = new TDBEdit(ds, QStringLiteral("documentid"));
    DepartmentEdit = new TDBEdit(ds, QStringLiteral("department"));
    for (TDBEdit* e : {SubAssetEdit, DocumentEdit}) e->setFixedWidth(90);
    addFieldPanel({{QStringLiteral("Prosjekt:"), ProjectCombo},
                   {QStringLiteral("Prosjektdel:"), SubProjectCombo},
                   {QStringLiteral("Utstyr:"), AssetCombo},
                   {QStringLiteral("Utstyrdel:"), SubAssetEdit},
                   {QStringLiteral("Fakturanummer:"), InvoiceEdit},
                   {QStringLiteral("Dokument-ID:"), DocumentEdit},
                   {QStringLiteral("Avdeling:"), DepartmentEdit}});

    auto* memo = new QWidget;
    {
        auto* h = new QHBoxLayout(memo);
        h->setContentsMargins(8, 4, 8, 8);
        NoteMemo = new TDBMemo(ds, QStringLiteral("object_text"));
        NoteMemo->setFixedHeight(90);
        h->addWidget(NoteMemo);
    }
    addPanel(memo);

    setDataset(ds);
    setClientWidth(440);
    setFocusProxy(DateEdit);
    // When the shown vatsum changes, the total including VAT follows it.
    connect(VatSumEdit, &QLineEdit::textChanged, this, [this] { UpdateInclVat(); });
    connect(ds, &Dataset::currentChanged, this, [this] { UpdateInclVat(); });
    connect(ds, &Dataset::rowChanged, this, [this] { UpdateInclVat(); });
    for (TDBLookupComboBox* c : {FromCombo, ToCombo})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { UpdateVatAccount(); });
}

QString VatAccountText(int from, int to, const VatAccounts& accounts)
{
    // Output uses the output account, Input uses the input account, and None leaves the switch and
    // falls through to the "ingen" text.
    switch (PostingVat(from, to)) {
    case PostingVatKind::Output:
        return QStringLiteral("%1 utgående mva (salg)").arg(accounts.output);
    case PostingVatKind::Input:
        return QStringLiteral("%1 inngående mva (kjøp og kostnader)").arg(accounts.input);
    case PostingVatKind::None: break;
    }
    return QStringLiteral("ingen (ingen salgs- eller kostnadskonto)");
}

void TEntriesDataForm::UpdateVatAccount()
{
    // currentKey gives qint64, and both keys are narrowed to int for VatAccountText.
    const qint64 from = FromCombo->currentKey(), to = ToCombo->currentKey();
    VatAccountEdit->setText(VatAccountText(int(from), int(to), ReadVatAccounts()));
    // After setText the cursor is at the end of the text; moving it back to 0 shows the start of a
    // long text in the narrow field.
    VatAccountEdit->setCursorPosition(0);
}

void TEntriesDataForm::UpdateInclVat()
{
    const Dataset& ds = DataModule().EntriesTable;
    // A closed or empty table shows "0,00" and still refreshes the VAT account line.
    if (!ds.isOpen() || ds.isEmpty()) {
        InclVatEdit->setText(QStringLiteral("0,00"));
        UpdateVatAccount();
        return;
    }
    // For example, sum 100 and vatsum 25 pass 125 to NorNum with two decimals.
    InclVatEdit->setText(NorNum(ds.asFloat(QStringLiteral("sum")) + ds.asFloat(QStringLiteral("vatsum")), 2));
    UpdateVatAccount();
}

void TEntriesDataForm::Nypost1Click()
{
    // The base form creates the new posting first, and the cursor then goes to the date, the first
    // field.
    TDataForm::Nypost1Click();
    DateEdit->setFocus();
}

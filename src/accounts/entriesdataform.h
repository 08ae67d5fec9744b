#pragma once
// The posting window (TEntriesDataForm, "Postering [id]"): date, company,
// from and to account, VAT code, text, VAT (worked out on save from the
// code), amount, the amount with VAT and the VAT account the posting moves
// (read-only, from the two accounts by the ledger's posting rule); on the slider the project, asset,
// invoice and document references, then the note.
#include "ui/dataform.h"

class QLineEdit;
struct VatAccounts;

// The text "MVA-konto:" shows for a posting from `from` to `to`.
QString VatAccountText(int from, int to, const VatAccounts& accounts);

class TEntriesDataForm : public TDataForm {
    Q_OBJECT
public:
    explicit TEntriesDataForm(QWidget* parent = nullptr);
    TDBDateEdit* DateEdit;
    TDBLookupComboBox *CompanyCombo, *FromCombo, *ToCombo, *ProjectCombo, *SubProjectCombo, *AssetCombo;
    TDBComboBox* VatCodeCombo;
    TDBEdit *TextEdit, *VatSumEdit, *SumEdit, *SubAssetEdit, *InvoiceEdit, *DocumentEdit, *DepartmentEdit;
    QLineEdit *InclVatEdit, *VatAccountEdit;
    TDBMemo* NoteMemo;
    // "Inkl. MVA:": sum + VAT with two decimals.
    void UpdateInclVat();
    // "MVA-konto:": the output or input VAT account, or none.
    void UpdateVatAccount();
    void Nypost1Click() override;
};

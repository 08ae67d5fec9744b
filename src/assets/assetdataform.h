#pragma once
// The asset record window (TAssetDataForm, "Utstyr [id]"): one asset of the
// shared asset dataset on three panels (the standard panel, the extended
// panel below it and the memo panel to its right, shown by the slider's
// three positions), the jumps to the asset's documents, time registrations,
// standard jobs and postings, and the asset number taken from the TFM code
// builder.
#include "ui/dataform.h"

class TAssetDataForm : public TDataForm {
    Q_OBJECT
public:
    explicit TAssetDataForm(QWidget* parent = nullptr);

    // Standard panel
    TDBEdit *AssetNumberEdit, *AssetNameEdit, *ModelEdit, *SerialEdit, *UniqueIdEdit, *PriceEdit;
    TDBLookupComboBox* VendorCombo;
    TDBDateEdit *InstalledEdit, *NextServiceEdit;
    TDBCheckBox* ServiceBox;
    // Extended panel; the coded lists store the chosen entry's position.
    TDBComboBox *TypeCombo, *StatusCombo, *PriorityCombo;
    TDBDateEdit* RunHourDateEdit;
    TDBEdit *RunHoursEdit, *LocationEdit, *PersonsEdit, *WattEdit, *PhaseEdit, *VoltageEdit;
    TDBComboBox* CurrentCombo;
    TDBLookupComboBox *UserCombo, *ProjectCombo, *SystemCombo;
    // Memo panel
    TDBMemo *NoteMemo, *SparePartMemo;
    QWidget *StandardPanel, *ExtendedPanel, *MemoPanel;

    QAction *LagNummer1, *Dokumenter1, *Timeregistreringer1, *Standardjobber1, *Regnskapsposteringer1;

    // The id of the current asset; 0 when there is none or it is not saved.
    qint64 currentAsset() const;
    void LagNummerFraTFMClick();
    void Dokumenter1Click();
    void Timeregistreringer1Click();
    void Standardjobber1Click();
    void Regnskapsposteringer1Click();
    // The persons field's double click: the person picker.
    void ChoosePersons();
    // The panels for the slider's position.
    void LayoutPanels();
    void updateWindowItems();

    void FormShow() override;

private:
    QWidget* makeStandardPanel(Dataset* ds);
    QWidget* makeExtendedPanel(Dataset* ds);
    QWidget* makeMemoPanel(Dataset* ds);
    // A date field with the calendar on a double click.
    static TDBDateEdit* dateField(Dataset* ds, const QString& field);
};

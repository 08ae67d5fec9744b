/*
 * Builds the account record window over the data module's account table: a standard field panel
 * with the bank panel nested inside it, then a panel holding the note memo. Every editor is bound
 * to a column of that one dataset, so moving through the rows refreshes all of them. Two helpers
 * keep the shown state in step with the row: BankBoxClick shows or hides the bank panel from the
 * tick box, and UpdateGroupingText fills the "Gruppe:" line from the grouping code table. Both are
 * re-run on each row change and when their own control changes, and FormShow runs BankBoxClick
 * again after the base form has been shown.
 */
#include "accounts/accountdataform.h"

#include "data/datamodule.h"
#include "data/ledger.h"

#include <QLabel>

#include <QFormLayout>
#include <QHBoxLayout>

TAccountDataForm::TAccountDataForm(QWidget* parent) : TDataForm(parent)
{
    setObjectName(QStringLiteral("AccountDataForm"));
    setWindowTitle(QStringLiteral("Konto"));
    captionPrefix = QStringLiteral("Konto [");
    onlyPosition = true;
    Dataset* ds = &DataModule().AccountTable;

    AccountEdit = new TDBEdit(ds, QStringLiteral("account"));
    AccountEdit->setFixedWidth(90);
    NameEdit = new TDBEdit(ds, QStringLiteral("accountname"));
    SumEdit = new TDBEdit(ds, QStringLiteral("sum"));
    BudgetEdit = new TDBEdit(ds, QStringLiteral("budget"));
    LastYearEdit = new TDBEdit(ds, QStringLiteral("lastyearsum"));
    for (TDBEdit* e : {SumEdit, BudgetEdit, LastYearEdit}) {
        e->setFixedWidth(130);
        e->setAlignment(Qt::AlignRight);
    }
    // The labels map to the values in order, so choosing "Utgående avgift" writes 2 into vattype.
    VatTypeGroup = new TDBRadioGroup(QString(),
                                     {QStringLiteral("Ingen behandling"), QStringLiteral("Fradrag inngående avgift"),
                                      QStringLiteral("Utgående avgift"), QStringLiteral("Særbehandling inngående avgift")},
                                     {0, 1, 2, 3});
    VatTypeGroup->setField(ds, QStringLiteral("vattype"));
    VatCodeEdit = new TDBEdit(ds, QStringLiteral("vatcode"));
    VatCodeEdit->setFixedWidth(50);
    // The business statement's code the account is reported under in the
    // SAF-T file; the list offers the codes, the line beside says what it is.
    QStringList codes;
    // The list holds the code numbers as text, in the order GroupingCodes returns them.
    for (const GroupingCode& g : GroupingCodes()) codes << QString::number(g.code);
    GroupingCombo = new TDBComboBox(ds, QStringLiteral("groupingcode"), codes, true);
    GroupingCombo->setObjectName(QStringLiteral("GroupingCombo"));
    GroupingCombo->setFixedWidth(90);
    // Wrapped, so that a long description is shown whole.
    GroupingText = new QLabel;
    GroupingText->setObjectName(QStringLiteral("GroupingText"));
    GroupingText->setWordWrap(true);
    // Room for two lines is kept even when the text is short, so a description that wraps once
    // does not make the panel grow.
    GroupingText->setMinimumHeight(2 * GroupingText->fontMetrics().lineSpacing() + 4);
    GroupingText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    BankBox = new TDBCheckBox(QStringLiteral("Bankkonto"), ds, QStringLiteral("bankaccount"));
    // A ticked box writes 1 into bankaccount and a clear box writes 0.
    BankBox->setValues(1, 0);
    QWidget* standard = addFieldPanel({{QStringLiteral("Kontonummer:"), AccountEdit},
                   {QStringLiteral("Kontonavn:"), NameEdit},
                   {QStringLiteral("Sum:"), SumEdit},
                   {QStringLiteral("Budsjett:"), BudgetEdit},
                   {QStringLiteral("Forrige år:"), LastYearEdit},
                   {QStringLiteral("Konto-kode:"), VatTypeGroup},
                   {QStringLiteral("MVA-kode:"), inRow({VatCodeEdit, BankBox})},
                   {QStringLiteral("Grupperingskode:"), GroupingCombo},
                   {QStringLiteral("Gruppe:"), GroupingText}});

    // The bank panel: below the standard panel while "Bankkonto" is ticked.
    BankNumberEdit = new TDBEdit(ds, QStringLiteral("bankaccountnumber"));
    InterestEdit = new TDBEdit(ds, QStringLiteral("mortage"));
    CreditEdit = new TDBEdit(ds, QStringLiteral("credit"));
    for (TDBEdit* e : {InterestEdit, CreditEdit}) {
        e->setFixedWidth(130);
        e->setAlignment(Qt::AlignRight);
    }
    BankPanel = new QWidget;
    {
        auto* f = new QFormLayout(BankPanel);
        f->setContentsMargins(8, 0, 8, 4);
        f->addRow(QStringLiteral("Kontonummer bank:"), BankNumberEdit);
        f->addRow(QStringLiteral("Rente:"), InterestEdit);
        f->addRow(QStringLiteral("Kreditt:"), CreditEdit);
    }
    // Part of the standard panel, so that hiding it takes its height away.
    static_cast<QFormLayout*>(standard->layout())->addRow(BankPanel);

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
    setClientWidth(420);
    setFocusProxy(AccountEdit);
    // The row change re-runs BankBoxClick even when the new row has the same tick as the old one;
    // toggled is only emitted when the box's state actually changes.
    connect(BankBox, &QCheckBox::toggled, this, [this] { BankBoxClick(); });
    connect(ds, &Dataset::currentChanged, this, [this] { BankBoxClick(); });
    connect(ds, &Dataset::currentChanged, this, [this] { UpdateGroupingText(); });
    // Hooked to both row signals and to the combo, so the text follows a move to another row, a
    // change to the row itself, and a code typed or picked by hand.
    connect(ds, &Dataset::rowChanged, this, [this] { UpdateGroupingText(); });
    connect(GroupingCombo, &QComboBox::currentTextChanged, this, [this] { UpdateGroupingText(); });
}

void TAccountDataForm::UpdateGroupingText()
{
    // The code is trimmed before the lookup, so " 3000 " is looked up as "3000" and text that is
    // only spaces counts as missing. A known code shows "description (category)"; an empty one
    // shows the "mangler" text; anything else shows "ukjent kode".
    const QString code = GroupingCombo->currentText().trimmed();
    const GroupingCode* g = FindGroupingCode(code);
    GroupingText->setText(g ? QStringLiteral("%1 (%2)").arg(QString::fromUtf8(g->description), QString::fromUtf8(g->category))
                      : code.isEmpty() ? QStringLiteral("mangler (settes fra kontonummeret når kontoen lagres)")
                                       : QStringLiteral("ukjent kode"));
}

void TAccountDataForm::BankBoxClick()
{
    // Goes by the box's state on screen, not by the field value, so a tick that has not been saved
    // yet already shows the panel.
    BankPanel->setVisible(BankBox->isChecked());
    TrackBar1Change();
}

void TAccountDataForm::FormShow()
{
    // The base form runs first, so the panel is set to match the row the window opens on.
    TDataForm::FormShow();
    BankBoxClick();
}

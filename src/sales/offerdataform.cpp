/*
 * Builds the offer window on top of TSalesDocumentForm: the header is laid out in two column
 * panels, the line grid gets its columns, and the Utskrift and Vis notat menu items are added.
 * UpdateMenu enables those items only while an offer is loaded and the window they open is
 * registered; it runs again whenever the menu opens or the current offer changes. Utskrift works
 * on the offer's own lines, and refreshing saves first and stops if the save fails.
 */
#include "sales/offerdataform.h"

#include "data/datamodule.h"
#include "printui/printoptionforms.h"
#include "ui/windowregistry.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>

TOfferDataForm::TOfferDataForm(QWidget* parent) : TSalesDocumentForm(DocKind::Offer, parent)
{
    setObjectName(QStringLiteral("OfferDataForm"));
    setWindowTitle(QStringLiteral("Tilbudsdata"));
    captionPrefix = QStringLiteral("Tilbudsdata [");
    Dataset* ds = &doc();

    StatusCombo = new TDBComboBox(ds, "status", {"Ikke utsendt", "Utsendt", "Tilsagn", "Avslått"}, false);
    ProfitEdit = edit("profit", 110, true);
    addColumnsPanel({{{"Tilbudnr.:", NumberEdit},
                      {"Dato:", DateEdit},
                      {"Firma:", CompanyCombo},
                      {"Deres kontakt:", ContactCombo},
                      {"Vår kontakt:", UserCombo},
                      {"Tekst:", SubjectEdit}},
                     {{"Leveringsadresse:", DeliveryAddressMemo},
                      {"Leveringsdato:", DeliveryDateEdit},
                      {"Betingelse", ConditionCombo},
                      {"Valuta", CurrencyCombo}},
                     {{"Status:", StatusCombo},
                      {"Betalingsbetingelse:", PaymentCombo},
                      {"Tilbudssum:", TotalEdit},
                      {"Fortjeneste:", ProfitEdit}}});

    // The reference controls come back as a single widget, placed in the middle column with an
    // empty label.
    QWidget* lock = makeReferenceControls(References::Basic);
    addColumnsPanel({{{"Prosjekt:", ProjectCombo}, {"System:", SystemCombo}},
                     {{"", lock}, {"Fastpris tekst:", PriceLockTextEdit}},
                     {{"Avdeling:", DepartmentCombo}}});

    setupItemGrid({{"productcode", "Varenr.", 90},
                   {"producttext", "Varetekst", 270},
                   {"price", "Pris", 80},
                   {"itemcount", "Antall", 60},
                   {"piece", "Enhet", 50},
                   {"discount", "Rabatt", 55},
                   {"sum", "Sum", 90},
                   {"mark", "Merk", 70},
                   {"cost", "Kostpris", 80},
                   {"sumcost", "Sum kostpris", 90},
                   {"VATcode", "mk", 30}});
    // No look-up while typing; Ctrl+Enter opens the picker instead.
    ItemGrid->productLookup = false;
    // Ctrl+Enter is handled by the grid's ctrlEnter callback, which here calls HentVare1Click.
    ItemGrid->ctrlEnter = [this] { HentVare1Click(); };
    setDataset(ds);

    enableRefresh();
    Utskrift1 = addMenuItem(QStringLiteral("Utskrift"), [this] { Utskrift1Click(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    VisNotat1 = addMenuItem(QStringLiteral("Vis notat"), [] { Windows().show<TOfferMemoForm>(); });
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TOfferDataForm::UpdateMenu);
    connect(ds, &Dataset::currentChanged, this, &TOfferDataForm::UpdateMenu);
    UpdateMenu();
}

void TOfferDataForm::UpdateMenu()
{
    // Without an open offer that has a record, both items are disabled, whatever windows exist.
    const bool has = doc().isOpen() && !doc().isEmpty();
    Utskrift1->setEnabled(has && Windows().has<TOfferPrintForm>());
    VisNotat1->setEnabled(has && Windows().has<TOfferMemoForm>());
}

void TOfferDataForm::Oppdater1Click()
{
    // Order matters: save, reopen the offer table, select its lines again, then Recompute over the
    // reloaded lines; a failed save leaves everything as it was.
    if (!saveDoc()) return;
    DataModule().TableOpen(doc(), true, false);
    SelectOwnLines(true);
    Recompute();
}

void TOfferDataForm::Utskrift1Click()
{
    // The print-option window is shown inside withOwnLines, so the offer's own lines are selected
    // while it opens.
    withOwnLines([] { Windows().show<TOfferPrintForm>(); });
}

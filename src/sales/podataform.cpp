/*
 * Builds the purchase-order window on the shared sales-document form: three column panels of
 * header fields, a line grid at cost price with received and remaining quantities, and a window
 * menu. UpdateMenu enables each menu item from whether a document row is shown and whether the
 * target window is registered. The track lambda keeps statusBefore_ equal to the stored status.
 * StatusChosen compares a pick against statusBefore_, asks the user, commits the controls and
 * selects this order's own lines. It then runs POUpdateStatus with bulk_ raised, so the lines it
 * writes are not each followed by a totals recompute.
 */
#include "sales/podataform.h"

#include "core/dialogs.h"
#include "data/datamodule.h"
#include "data/terminal.h"
#include "printui/printoptionforms.h"
#include "data/ordertotals.h"
#include "ui/windowregistry.h"

#include <QAction>
#include <QFile>
#include <QHBoxLayout>
#include <QMenu>

TPODataForm::TPODataForm(QWidget* parent) : TSalesDocumentForm(DocKind::PO, parent)
{
    setObjectName(QStringLiteral("PODataForm"));
    setWindowTitle(QStringLiteral("Bestilling/Innkjøp"));
    captionPrefix = QStringLiteral("Bestilling [");
    companyFillsAddress = false;  // the delivery address is our own
    Dataset* ds = &doc();

    // The status comes from this fixed list; StatusChosen acts on the item text the user picks,
    // not on its index.
    StatusCombo = new TDBComboBox(ds, "status",
                                  {"Ikke bestilt", "Prisforespørsel", "Bestilt", "Ordrebekreftet", "Delvis mottatt",
                                   "Alt mottatt"},
                                  false);
    CostEdit = edit("ordercost", 110, true);
    OrderCombo = lookup("orderid", "orders", "ordernumber", "id");
    addColumnsPanel({{{"Bestillingnr.:", NumberEdit},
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
                      {"Bestillingsum:", CostEdit},
                      {"OrdreNr:", OrderCombo}}});

    QWidget* lock = makeReferenceControls(References::WithAsset);
    addColumnsPanel({{{"Prosjekt:", ProjectCombo}, {"System:", SystemCombo}, {"Utstyr:", AssetCombo}, {"Jobb:", JobCombo}},
                     {{"", lock}, {"Fastpris tekst:", PriceLockTextEdit}, {"Avdeling:", DepartmentCombo}},
                     {{"Vekt kg:", WeightEdit}, {"Volum m^3:", VolumeEdit}}});

    setupItemGrid({{"productcode", "Varenr.", 90},
                   {"producttext", "Varetekst", 280},
                   {"cost", "Pris", 80},
                   {"itemcount", "Antall", 60},
                   {"itemdelivered", "Mottatt", 60},
                   {"itemremain", "Rest", 60},
                   {"piece", "Enhet", 50},
                   {"discount", "Rabatt", 55},
                   {"sumcost", "Sum kostpris", 95},
                   {"mark", "Merk", 70},
                   {"VATcode", "M.K.", 40}});
    // Ctrl+Enter in the grid opens the line's product record, the same action as the line menu's
    // Varedata.
    ItemGrid->ctrlEnter = [this] { Varedata1Click(); };
    setDataset(ds);

    // The status as stored before the user picks another.
    auto track = [this] {
        // Read only while the row is browsed, so a value held during editing is never taken as the
        // stored status. Each of the three signals below refreshes it.
        if (doc().isOpen() && !doc().isEmpty() && doc().state() == Dataset::Browse) statusBefore_ = doc().asString("status");
    };
    connect(ds, &Dataset::currentChanged, this, track);
    connect(ds, &Dataset::stateChanged, this, track);
    connect(ds, &Dataset::rowsReset, this, track);
    // activated fires on every user pick, also of the item already shown; StatusChosen filters out
    // that unchanged case itself.
    connect(StatusCombo, &QComboBox::activated, this, [this](int i) { StatusChosen(StatusCombo->itemText(i)); });

    Utskrift1 = addMenuItem(QStringLiteral("Utskrift"), [this] { Utskrift1Click(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    SendEpost1 = addMenuItem(QStringLiteral("Send på epost"), [this] { SendEpost1Click(); },
                             QKeySequence(Qt::CTRL | Qt::Key_E));
    Terminal1 = addMenuItem(QStringLiteral("Hent fra Håndterminal"),
                            [] {
                                // Sets the same terminal value that LesTerminal1Click sets when
                                // this window is visible, then opens the terminal dialog.
                                TerminalProgram = 2;
                                Windows().show<TProductTerminalDialogForm>();
                            }, QKeySequence(Qt::Key_F4));
    VisNotat1 = addMenuItem(QStringLiteral("Vis notat"), [] { Windows().show<TPOMemoForm>(); });
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TPODataForm::UpdateMenu);
    connect(ds, &Dataset::currentChanged, this, &TPODataForm::UpdateMenu);
    UpdateMenu();
}

void TPODataForm::UpdateMenu()
{
    // Every item needs a shown row; printing, the terminal and the memo also need their window to
    // be registered.
    const bool has = doc().isOpen() && !doc().isEmpty();
    Utskrift1->setEnabled(has && Windows().has<TPOprintForm>());
    // Mail needs a mail function set in SendEpost and an existing PDF named from "B" plus the
    // order number, for example from "B1001" for number 1001.
    SendEpost1->setEnabled(has && SendEpost && QFile::exists(pdfFile(QStringLiteral("B"))));
    Terminal1->setEnabled(has && Windows().has<TProductTerminalForm>());
    VisNotat1->setEnabled(has && Windows().has<TPOMemoForm>());
}

void TPODataForm::StatusChosen(const QString& status)
{
    if (status == statusBefore_) return;
    if (!CurrentDialogs()->AskYesNo(QStringLiteral("Oppdatere bestilling til ") + status)) return;  // only the field
    // Unsaved field changes are committed first. A row without a positive id has no saved lines to
    // move, so nothing is done.
    if (!CommitDataControls(this) || shownId() <= 0) return;
    // The status is saved together with the stock it moves, in one go.
    SelectOwnLines(true);
    // bulk_ keeps each line write made by POUpdateStatus from triggering its own Recompute through
    // the lines' written signal.
    ++bulk_;
    // On failure statusBefore_ keeps the old value, so picking the same status again retries the
    // update.
    if (POUpdateStatus(DataModule(), status)) statusBefore_ = status;
    --bulk_;
}

void TPODataForm::Utskrift1Click()
{
    // withOwnLines saves the header and selects this order's lines before the print window opens;
    // for an unsaved document nothing opens.
    withOwnLines([] { Windows().show<TPOprintForm>(); });
}

void TPODataForm::SendEpost1Click()
{
    const QString file = pdfFile(QStringLiteral("B"));
    if (!SendEpost || !QFile::exists(file)) return;
    // The subject is "Bestilling " followed by the order number; the recipient is the document
    // contact's email, empty when no contact is set.
    SendEpost(ContactEmail(), QStringLiteral("Bestilling ") + number(), QString(), file);
}

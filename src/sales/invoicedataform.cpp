/*
 * Builds the invoice window on the sales document dataset and adds its print, e-mail, EHF,
 * hand-terminal and memo actions. UpdateKidField shows the KID field when the KID settings are on.
 * EnsureKid asks for a KID for a saved invoice that has none, after a save and before printing.
 * Utskrift1Click prints, asks for approval and posts through PostInvoice, taking an exchange rate
 * for a foreign currency. UpdateMenu sets which actions are enabled from the document's state and
 * runs again on menu open and whenever the dataset's state or current row changes.
 */
#include "sales/invoicedataform.h"

#include "core/dialogs.h"
#include "core/norsk.h"
#include "core/sysreg.h"
#include "core/textfil.h"
#include "data/datamodule.h"
#include "data/terminal.h"
#include "data/invoicekid.h"
#include "data/ordertotals.h"
#include "exports/ehf.h"
#include "print/printunit.h"
#include "printui/printerjob.h"
#include "sales/kidedit.h"
#include "ui/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>

// The save dialog sits behind a std::function, so SendEHF1Click asks for the file through whatever
// callable is assigned; an empty result cancels the export.
std::function<QString(QWidget*, const QString&)> TInvoiceDataForm::ChooseEhfFile = [](QWidget* parent,
                                                                                     const QString& suggested) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Send som EHF"), suggested,
                                        QStringLiteral("EHF-faktura (*.xml)"));
};

TInvoiceDataForm::TInvoiceDataForm(QWidget* parent) : TSalesDocumentForm(DocKind::Invoice, parent)
{
    setObjectName(QStringLiteral("InvoiceDataForm"));
    setWindowTitle(QStringLiteral("Faktura"));
    captionPrefix = QStringLiteral("Fakturadata [");
    keepSlider = false;
    Dataset* ds = &doc();

    // A status the list does not offer (a new invoice's "Ikke startet", or
    // "Betalt" set elsewhere) is shown as stored and kept.
    StatusCombo = new TDBComboBox(ds, "status", {"Ikke fakturert", "Fakturert", "Forfalt", "Purring", "Feil"}, false);
    VATEdit = edit("orderVAT", 110, true);
    VatCodeEdit = edit("vatcode", 40);
    KidEdit = new TKidEdit(ds);
    addColumnsPanel({{{"Fakturanr.:", NumberEdit},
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
                      {"Fakturasum:", TotalEdit},
                      {"MVA:", VATEdit},
                      {"Kode:", VatCodeEdit},
                      {"KID:", KidEdit}}});
    // The KID label is found after layout as the QLabel whose buddy is KidEdit; it stays null if
    // there is none, and UpdateKidField checks for that.
    KidLabel = nullptr;
    for (QLabel* l : findChildren<QLabel*>())
        if (l->buddy() == KidEdit) KidLabel = l;

    QWidget* lock = makeReferenceControls(References::WithAssetAndTransport);
    ProfitEdit = edit("profit", 110, true);
    addColumnsPanel({{{"Prosjekt:", ProjectCombo}, {"System:", SystemCombo}, {"Utstyr:", AssetCombo}, {"Jobb:", JobCombo}},
                     {{"", lock},
                      {"Fastpris tekst:", PriceLockTextEdit},
                      {"Avdeling:", DepartmentCombo},
                      {"Transportmåte:", TransportCombo}},
                     {{"Vekt kg:", WeightEdit}, {"Volum m^3:", VolumeEdit}, {"Fortjeneste:", ProfitEdit}}});

    setupItemGrid({{"productcode", "Varenr.", 85},
                   {"producttext", "Varetekst", 190},
                   {"price", "Pris", 85},
                   {"itemcount", "Antall", 55},
                   {"piece", "Enhet", 45},
                   {"discount", "Rabatt", 50},
                   {"sum", "Sum", 85},
                   {"mark", "Merk", 70},
                   {"cost", "Kostpris", 70},
                   {"sumcost", "Sum kostpris", 90},
                   {"VATcode", "mk", 30},
                   {"itemdelivered", "Levert", 55},
                   {"itemremain", "Rest", 55}});
    // The invoice's grid takes what is typed as it stands: no product
    // look-up, no sorting by title.
    ItemGrid->productLookup = false;
    ItemGrid->titleSort = false;
    setDataset(ds);

    enableRefresh();
    Utskrift1 = addMenuItem(QStringLiteral("Utskrift"), [this] { Utskrift1Click(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    SendEpost1 = addMenuItem(QStringLiteral("Send på epost"), [this] { SendEpost1Click(); },
                             QKeySequence(Qt::CTRL | Qt::Key_E));
    SendEHF1 = addMenuItem(QStringLiteral("Send som EHF"), [this] { SendEHF1Click(); });
    Terminal1 = addMenuItem(QStringLiteral("Hent fra Håndterminal"),
                            [] {
                                // The global TerminalProgram is set before the dialog is shown.
                                TerminalProgram = 3;
                                Windows().show<TProductTerminalDialogForm>();
                            }, QKeySequence(Qt::Key_F4));
    VisNotat1 = addMenuItem(QStringLiteral("Vis notat"), [] { Windows().show<TInvoiceMemoForm>(); });
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TInvoiceDataForm::UpdateMenu);
    // The actions also follow the dataset's state and current row, so they are correct even when
    // the menu is never opened.
    connect(ds, &Dataset::stateChanged, this, &TInvoiceDataForm::UpdateMenu);
    connect(ds, &Dataset::currentChanged, this, &TInvoiceDataForm::UpdateMenu);
    UpdateMenu();
    UpdateKidField();
}

void TInvoiceDataForm::UpdateKidField()
{
    // While the dataset is closed, the settings alone decide; once it is open, the field shows
    // only if the row has a kid column.
    const bool on = ReadKidSettings().on && (!doc().isOpen() || doc().hasField(QStringLiteral("kid")));
    KidEdit->setVisible(on);
    if (KidLabel) KidLabel->setVisible(on);
}

void TInvoiceDataForm::EnsureKid(bool tell)
{
    const KidSettings k = ReadKidSettings();
    // Nothing is done for an unsaved invoice or one with a pending edit: a stored id and no edit
    // in progress are required.
    if (!k.on || !doc().isOpen() || doc().isEmpty() || editingDoc() || shownId() <= 0) return;
    const bool column = doc().hasField(QStringLiteral("kid"));
    // An invoice that already has a KID is left alone; without a kid column, EnsureInvoiceKid is
    // called every time.
    if (column && !doc().asString("kid").trimmed().isEmpty()) return;
    QString why;
    EnsureInvoiceKid(dm_.MyConnection, shownId(), k, &why);
    // The row is read again so the new KID appears in the field.
    if (column) doc().refreshRow();
    // why stays empty when the KID was made. Otherwise the reason is logged, and it is shown to
    // the user only when tell is set, as it is for printing.
    if (why.isEmpty()) return;
    LogLine(QStringLiteral("ADVARSEL: faktura %1 uten KID: %2").arg(number(), why));
    if (tell) CurrentDialogs()->ShowMessage(QStringLiteral("Fakturaen får ikke KID: ") + why, QStringLiteral("Feil"));
}

void TInvoiceDataForm::FormShow()
{
    TSalesDocumentForm::FormShow();
    UpdateKidField();
}

void TInvoiceDataForm::Lagre1Click()
{
    TSalesDocumentForm::Lagre1Click();
    // After each save the KID is checked without a message, so problems only reach the log; if the
    // save left the document in edit, EnsureKid returns at once.
    EnsureKid(false);
}

bool TInvoiceDataForm::SendEHF1Click()
{
    // The invoice is saved first, and only a stored invoice (id above 0) is exported.
    if (!saveDoc() || shownId() <= 0) return false;
    QString folder;
    {
        // The block ends the settings section's object as soon as the folder has been read.
        MainIniSection s(QStringLiteral("STANDARD"));
        folder = GetRegStr(QStringLiteral("EHF-mappe")).trimmed();
    }
    // A blank EHF-mappe setting falls back to the ehf path from TrelvoPath; mkpath creates the
    // folder if it does not exist.
    if (folder.isEmpty()) folder = TrelvoPath(QStringLiteral("ehf"));
    QDir().mkpath(folder);
    const QString file = ChooseEhfFile(this, QDir(folder).filePath(EhfFileName(number())));
    if (file.isEmpty()) return false;
    EhfResult r;
    // The export runs inside withOwnLines under a wait cursor, which is restored before any
    // message appears.
    withOwnLines([this, &r, &file] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        r = ExportInvoiceAsEhf(dm_, file);
        QApplication::restoreOverrideCursor();
    });
    if (!r.ok) {
        CurrentDialogs()->ShowMessage(
            (r.error.isEmpty() ? QStringLiteral("Fakturaen kunne ikke sendes som EHF.") : r.error), QStringLiteral("Feil"));
        return false;
    }
    // On success the message gives the kind (kreditnota or faktura), the number the export reports
    // and the file path with native separators.
    CurrentDialogs()->ShowMessage(QStringLiteral("EHF-%1 %2 er skrevet til %3.")
                                      .arg(r.creditNote ? QStringLiteral("kreditnota") : QStringLiteral("faktura"),
                                           r.invoiceNumber, QDir::toNativeSeparators(file)),
                                  QStringLiteral("Send som EHF"));
    UpdateMenu();
    return true;
}

void TInvoiceDataForm::UpdateMenu()
{
    const bool has = doc().isOpen() && !doc().isEmpty();
    Utskrift1->setEnabled(has);
    // E-mail needs the same PDF file that SendEpost1Click sends.
    SendEpost1->setEnabled(has && SendEpost && QFile::exists(pdfFile(QStringLiteral("F"))));
    Terminal1->setEnabled(has && Windows().has<TProductTerminalForm>());
    VisNotat1->setEnabled(has && Windows().has<TInvoiceMemoForm>());
    // EHF is enabled for any row, because SendEHF1Click saves the invoice itself first.
    SendEHF1->setEnabled(has);
}

void TInvoiceDataForm::Oppdater1Click()
{
    // The row is read again; the totals are left as they are.
    if (!saveDoc()) return;
    DataModule().TableOpen(doc(), true, false);
}

bool TInvoiceDataForm::Utskrift1Click()
{
    bool posted = false;
    withOwnLines([this, &posted] {
        TDatabaseModule& dm = DataModule();
        {
            MainIniSection s(QStringLiteral("STANDARD"));
            // Each print first sets Salgutskrift_Or_FontSize to 8 in the STANDARD section.
            SetRegInt(QStringLiteral("Salgutskrift_Or_FontSize"), 8);
        }
        // tell is true here, so a missing KID is reported to the user before the invoice is
        // printed.
        EnsureKid(true);
        PrintPreView = InvoicePrint(dm, InvoicePrintOptions(doc().asInt("pricelock") == 1));
        LPTPrint(DocumentJobTitle(QStringLiteral("F"), number()));
        // Asked whether or not the printer dialog was cancelled.
        if (!CurrentDialogs()->AskYesNo(QStringLiteral("Godkjenne faktura?"))) return;
        // An invoice that already reads Fakturert is never posted again, even when the user
        // approves it.
        if (doc().asString("status") == QLatin1String("Fakturert")) {
            CurrentDialogs()->ShowMessage(
                QStringLiteral("Faktura %1 er allerede godkjent og bokført. Den bokføres ikke en gang til.").arg(number()),
                QStringLiteral("Feil"));
            return;
        }
        // An invoice in another currency is posted in NOK at the rate the
        // user gives now.
        double rate = 0;
        // When this returns an empty string, no rate is asked for and a rate of 0 goes to
        // PostInvoice.
        const QString currency = InvoiceForeignCurrency(doc().asString("currency"));
        if (!currency.isEmpty()) {
            QString typed;
            if (!CurrentDialogs()->InputText(QStringLiteral("Valutakurs"),
                                             QStringLiteral("Kurs for %1 (kroner for 1 %1, desimalkomma):").arg(currency),
                                             typed)) {
                CurrentDialogs()->ShowMessage(ExchangeRateMissing(number(), currency), QStringLiteral("Feil"));
                return;
            }
            // Text that ParseExchangeRate rejects stops the posting; the message gives 11,4825 as
            // the form to type.
            if (!ParseExchangeRate(typed, rate)) {
                CurrentDialogs()->ShowMessage(
                    QStringLiteral("«%1» er ikke en kurs. Skriv kroner for 1 %2, for eksempel 11,4825. Faktura %3 er "
                                   "ikke bokført.")
                        .arg(typed.trimmed(), currency, number()),
                    QStringLiteral("Feil"));
                return;
            }
        }
        // bulk_ is raised only for the span of PostInvoice and lowered again whatever it returns.
        ++bulk_;
        posted = PostInvoice(dm, rate);
        --bulk_;
        // A failed post on an invoice that now reads Fakturert gets the same already-posted
        // message as above.
        if (!posted && doc().asString("status") == QLatin1String("Fakturert"))
            CurrentDialogs()->ShowMessage(
                QStringLiteral("Faktura %1 er allerede godkjent og bokført. Den bokføres ikke en gang til.").arg(number()),
                QStringLiteral("Feil"));
    });
    // This runs after the lambda in every case, including the early returns inside it.
    UpdateMenu();
    // The result is true only when PostInvoice succeeded; a declined approval or a missing or
    // invalid rate gives false.
    return posted;
}

void TInvoiceDataForm::SendEpost1Click()
{
    const QString file = pdfFile(QStringLiteral("F"));
    // Mail is sent only when a sender is set and the invoice PDF is already on disk, the same
    // condition UpdateMenu checks.
    if (!SendEpost || !QFile::exists(file)) return;
    // The subject is "Faktura " followed by the number, the third argument is empty, and the PDF
    // path is passed last.
    SendEpost(ContactEmail(), QStringLiteral("Faktura ") + number(), QString(), file);
}

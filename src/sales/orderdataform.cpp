/*
 * The order window on top of TSalesDocumentForm: a header with status, VAT and VAT code, a second
 * panel with project, asset, job, transport, weight, volume and profit, and a line grid with
 * delivered and remaining counts. Its menu covers terminal import, e-mailing the order PDF, order
 * printing, delivering part or all of the order, the delivery note and picking list, the note, and
 * the hours on the order. UpdateMenu enables each item from whether an order is loaded and whether
 * the window, callback or file it needs exists; it reruns when the menu opens and when the
 * dataset's state or current record changes. Actions that work on lines go through withOwnLines.
 */
#include "sales/orderdataform.h"

#include "core/sysreg.h"
#include "data/datamodule.h"
#include "data/sqlcondition.h"
#include "data/terminal.h"
#include "printui/printoptionforms.h"
#include "data/ordertotals.h"
#include "print/printunit.h"
#include "printui/printerjob.h"
#include "ui/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QMenu>


TOrderDataForm::TOrderDataForm(QWidget* parent) : TSalesDocumentForm(DocKind::Order, parent)
{
    setObjectName(QStringLiteral("OrderDataForm"));
    setWindowTitle(QStringLiteral("Ordredata"));
    captionPrefix = QStringLiteral("Ordredata [");
    keepSlider = false;
    Dataset* ds = &doc();

    StatusCombo = new TDBComboBox(ds, "status",
                                  {"Ikke startet", "Pågående", "Utsatt", "Venter på andre", "Venter på kontroll",
                                   "Ferdig", "Kontant", "Balanse", "Faktura"},
                                  false);
    VATEdit = edit("orderVAT", 110, true);
    VatCodeEdit = edit("vatcode", 40);
    addColumnsPanel({{{"Ordrenr.:", NumberEdit},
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
                      {"Ordresum:", TotalEdit},
                      {"MVA:", VATEdit},
                      {"Kode:", VatCodeEdit}}});

    QWidget* lock = makeReferenceControls(References::WithAssetAndTransport);
    ProfitEdit = edit("profit", 110, true);
    addColumnsPanel({{{"Prosjekt:", ProjectCombo}, {"System:", SystemCombo}, {"Utstyr:", AssetCombo}, {"Jobb:", JobCombo}},
                     {{"", lock},
                      {"Fastpris tekst:", PriceLockTextEdit},
                      {"Avdeling:", DepartmentCombo},
                      {"Transportmåte:", TransportCombo}},
                     {{"Vekt kg:", WeightEdit}, {"Volum m^3:", VolumeEdit}, {"Fortjeneste:", ProfitEdit}}});

    setupItemGrid({{"productcode", "Varenr.", 85},
                   {"producttext", "Varetekst", 165},
                   {"price", "Pris", 80},
                   {"itemcount", "Antall", 50},
                   {"piece", "Enhet", 45},
                   {"discount", "Rabatt", 50},
                   {"sum", "Sum", 80},
                   {"mark", "Merk", 55},
                   {"cost", "Kostpris", 65},
                   {"sumcost", "Sum kostpris", 85},
                   {"VATcode", "mk", 28},
                   {"itemdelivered", "Levert", 50},
                   {"itemremain", "Rest", 45},
                   {"serial", "Serienr.", 65}});
    // Unlike the offer window, Ctrl+Enter here calls Varedata1Click.
    ItemGrid->ctrlEnter = [this] { Varedata1Click(); };
    setDataset(ds);

    // The order's VAT code is the code new lines take.
    connect(VatCodeEdit, &QLineEdit::textChanged, this, [this] {
        // The session is changed only while the window is visible with an order loaded; an order
        // with vatcode 2 sets CurrentVATcode to 2.
        if (isVisible() && doc().isOpen() && !doc().isEmpty()) CurrentSession().CurrentVATcode = int(doc().asInt("vatcode"));
    });

    enableRefresh();
    Terminal1 = addMenuItem(QStringLiteral("Hent fra Håndterminal"), [] {
        TerminalProgram = 1;
        Windows().show<TProductTerminalDialogForm>();
    }, QKeySequence(Qt::Key_F4));
    SendEpost1 = addMenuItem(QStringLiteral("Send på epost"), [this] { SendEpost1Click(); },
                             QKeySequence(Qt::CTRL | Qt::Key_E));
    Ordreutskrift1 = addMenuItem(QStringLiteral("Ordreutskrift"), [this] { Ordreutskrift1Click(); },
                                 QKeySequence(Qt::CTRL | Qt::Key_P));
    QMenu* levering = PopupMenu1->addMenu(QStringLiteral("Levering"));
    // Adds an action to the "Levering" submenu. An action with a shortcut is also added to the
    // window itself, so the shortcut works while the menu is closed.
    auto sub = [this, levering](const QString& caption, std::function<void()> f, const QKeySequence& key = {}) {
        auto* a = new QAction(caption, this);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            addAction(a);
        }
        levering->addAction(a);
        connect(a, &QAction::triggered, this, std::move(f));
        return a;
    };
    LeverOrdre1 = sub(QStringLiteral("Lever ordre"), [this] { Deliver(false); });
    LeverHele1 = sub(QStringLiteral("Lever hele ordren"), [this] { Deliver(true); });
    Pakkseddel1 = sub(QStringLiteral("Pakkseddel"), [this] { PrintDeliveryNote(false); },
                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    Plukkliste1 = sub(QStringLiteral("Plukkliste"), [this] { PrintDeliveryNote(true); });
    VisNotat1 = addMenuItem(QStringLiteral("Vis notat"), [] { Windows().show<TOrderMemoForm>(); });
    VisTimer1 = addMenuItem(QStringLiteral("Vis timer på ordre"), [this] { VisTimer1Click(); });
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TOrderDataForm::UpdateMenu);
    connect(ds, &Dataset::stateChanged, this, &TOrderDataForm::UpdateMenu);
    connect(ds, &Dataset::currentChanged, this, &TOrderDataForm::UpdateMenu);
    UpdateMenu();
}

void TOrderDataForm::UpdateMenu()
{
    const bool has = doc().isOpen() && !doc().isEmpty();
    Terminal1->setEnabled(has && Windows().has<TProductTerminalForm>());
    // Enabled only when the SendEpost callback is set and the order's "O" PDF file exists.
    SendEpost1->setEnabled(has && SendEpost && QFile::exists(pdfFile(QStringLiteral("O"))));
    Ordreutskrift1->setEnabled(has && Windows().has<TOrderPrintForm>());
    LeverOrdre1->setEnabled(has);
    LeverHele1->setEnabled(has);
    Pakkseddel1->setEnabled(has);
    Plukkliste1->setEnabled(has);
    VisNotat1->setEnabled(has && Windows().has<TOrderMemoForm>());
    VisTimer1->setEnabled(has && Windows().has<TCalendarRegListForm>());
}

void TOrderDataForm::Oppdater1Click()
{
    if (!saveDoc()) return;
    DataModule().TableOpen(doc(), true, false);
    SelectOwnLines(true);
    Recompute();
}

bool TOrderDataForm::Deliver(bool deliverAll)
{
    // ok stays false unless withOwnLines runs the lambda and OrderDeliver succeeds.
    bool ok = false;
    withOwnLines([this, deliverAll, &ok] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // bulk_ is raised only for the duration of OrderDeliver and lowered again before the
        // cursor is restored.
        ++bulk_;
        ok = OrderDeliver(DataModule(), deliverAll);
        --bulk_;
        QApplication::restoreOverrideCursor();
    });
    return ok;
}

bool TOrderDataForm::PrintDeliveryNote(bool pickingList)
{
    bool ok = false;
    withOwnLines([this, pickingList, &ok] {
        {
            // The block closes the STANDARD section before printing; the font size is set to 9 on
            // every print.
            MainIniSection s(QStringLiteral("STANDARD"));
            SetRegInt(QStringLiteral("Salgutskrift_Or_FontSize"), 9);
        }
        PrintPreView = PrintDelivery(DataModule(), pickingList ? DeliveryKind::PickingList : DeliveryKind::DeliveryNote);
        // The job title starts with "OPL" for a picking list or "OP" for a delivery note, followed
        // by the order number.
        ok = LPTPrint(DocumentJobTitle(pickingList ? QStringLiteral("OPL") : QStringLiteral("OP"), number()));
    });
    // The menu is rechecked afterwards; among other things, it rechecks the order PDF that "Send
    // på epost" needs.
    UpdateMenu();
    return ok;
}

void TOrderDataForm::Ordreutskrift1Click()
{
    withOwnLines([] { Windows().showModal(WindowName<TOrderPrintForm>()); });
    UpdateMenu();
}

void TOrderDataForm::SendEpost1Click()
{
    const QString file = pdfFile(QStringLiteral("O"));
    // Checked again at click time, so a missing callback or file does nothing even if the menu was
    // enabled.
    if (!SendEpost || !QFile::exists(file)) return;
    // The subject is "Ordre " followed by the order number, and the PDF is the attachment.
    SendEpost(ContactEmail(), QStringLiteral("Ordre ") + number(), QString(), file);
}

void TOrderDataForm::VisTimer1Click()
{
    Dataset& cal = DataModule().CalendarTable;
    // The calendar is narrowed to the order shown; it is reopened here only when its list window
    // is already visible.
    cal.setFilter(SqlEquals(QStringLiteral("orderid"), shownId()));
    QWidget* w = Windows().find(WindowName<TCalendarRegListForm>());
    if (w && w->isVisible()) DataModule().TableOpen(cal, true, false);
    Windows().show<TCalendarRegListForm>();
}

/*
 * One list window serves all four document kinds. The constructor switches on DocKind to pick the
 * dataset, titles, columns, fixed status filters and row colours. The company filter item is
 * rewired so it reads the current row's company when clicked, and UpdateCompanyItem keeps its
 * enabled state and caption in step with the current row on every row change, reset and menu
 * opening. Sketter1Click rebuilds the search fields each time it opens, so the invoice list adds
 * the KID only while that is on. PrintList builds the order or invoice printout and sends it to
 * the printer.
 */
#include "sales/salesdocumentlistform.h"

#include "core/session.h"
#include "core/norsk.h"
#include "data/datamodule.h"
#include "data/sqlcondition.h"
#include "print/printunit.h"
#include "printui/printerjob.h"
#include "ui/windowregistry.h"

#include <QAction>
#include <QMenu>

QString TSalesDocumentListForm::NumberOrder()
{
    // Document numbers are texts; as numbers they sort the way they were
    // given out. Texts that are not numbers come first, then by id.
    return QStringLiteral("CAST(ordernumber AS UNSIGNED),id");
}

TSalesDocumentListForm::TSalesDocumentListForm(DocKind kind, QWidget* parent) : TListForm(parent), kind_(kind)
{
    TDatabaseModule& dm = DataModule();
    gotoLastOnShow = true;
    postNewRows = true;
    resize(900, 480);
    Dataset* ds = nullptr;
    QString numberTitle, sumTitle, sumField = QStringLiteral("ordertotal");
    switch (kind) {
    case DocKind::Order:
        ds = &dm.OrderTable;
        setObjectName(QStringLiteral("OrderListForm"));
        setWindowTitle(QStringLiteral("Ordre"));
        numberTitle = QStringLiteral("Ordrenr.");
        sumTitle = QStringLiteral("Ordresum");
        break;
    case DocKind::Offer:
        ds = &dm.OfferTable;
        setObjectName(QStringLiteral("OfferListForm"));
        setWindowTitle(QStringLiteral("Tilbud"));
        numberTitle = QStringLiteral("Tilbudnr.");
        sumTitle = QStringLiteral("Tilbudsum");
        break;
    case DocKind::Invoice:
        ds = &dm.InvoiceTable;
        setObjectName(QStringLiteral("InvoiceListForm"));
        setWindowTitle(QStringLiteral("Fakturaer"));
        numberTitle = QStringLiteral("Fakturanr.");
        sumTitle = QStringLiteral("Fakturasum");
        break;
    case DocKind::PO:
        ds = &dm.POTable;
        setObjectName(QStringLiteral("POListForm"));
        setWindowTitle(QStringLiteral("Innkjøp"));
        numberTitle = QStringLiteral("Best.nr.");
        sumTitle = QStringLiteral("Sum");
        sumField = QStringLiteral("ordercost");
        break;
    }
    // The same expression is the sort key given to the number column below, so clicking that
    // column sorts the way the list was read.
    ds->setOrder(NumberOrder());
    std::vector<GridColumn> columns = {{"ordernumber", numberTitle, 85},
                                       {"orderdate", "Dato", 80},
                                       {"companyname", "Navn", 250},
                                       {"status", "Status", 100},
                                       {sumField, sumTitle, 90},
                                       {"subject", "Tekst", 300}};
    // Purchase orders narrow the text column (the sixth, "subject") from 300 to 200 and add the
    // internal and external contact columns.
    if (kind == DocKind::PO) {
        columns[5].width = 200;
        columns.push_back({"contact_int", "Vår kontakt", 120});
        columns.push_back({"contact_ex", "Deres kontakt", 120});
    }
    setDataset(ds, columns);
    // Maps shown columns to what they sort by: the company name by companyid, the two contacts by
    // their id fields, the number by its numeric order.
    Grid->setSortKeys({{"companyname", "companyid"},
                       {"ordernumber", NumberOrder()},
                       {"contact_int", "userid"},
                       {"contact_ex", "external_contact"}});
    setSearchFields({"ordernumber", "subject"});
    setRecordWindow(DocumentWindowClass(kind));

    switch (kind) {
    case DocKind::Order:
        // Each status becomes a filter whose caption and compared value are the same text;
        // fromUtf8 because the literals hold non-ASCII letters such as "å".
        for (const char* s : {"Ikke startet", "Pågående", "Utsatt", "Ferdig"})
            addFixedFilter(QString::fromUtf8(s), QStringLiteral("status='%1'").arg(QString::fromUtf8(s)));
        addFixedFilter(QStringLiteral("Ikke ferdig"), QStringLiteral("status<>'Ferdig'"));
        // Made with an empty condition; its handler is replaced after the switch.
        CompanyFilter1 = addFixedFilter(QStringLiteral("Denne leverandøren"), QString());
        // Finished orders are drawn grey; every other row gets an invalid QColor.
        Grid->setRowColor([](const Dataset& d, int row) {
            return d.rowValue(row, d.fieldIndex("status")).toString() == QLatin1String("Ferdig") ? QColor(0x80, 0x80, 0x80)
                                                                                                 : QColor();
        });
        break;
    case DocKind::Offer:
        for (const char* s : {"Ikke utsendt", "Utsendt", "Tilsagn", "Avslått"})
            addFixedFilter(QString::fromUtf8(s), QStringLiteral("status='%1'").arg(QString::fromUtf8(s)));
        CompanyFilter1 = addFixedFilter(QStringLiteral("Denne kunden"), QString());
        Grid->setRowColor([](const Dataset& d, int row) {
            return d.rowValue(row, d.fieldIndex("status")).toString() == QStringLiteral("Avslått") ? QColor(0x80, 0, 0x80)
                                                                                                   : QColor();
        });
        break;
    case DocKind::Invoice:
        for (const char* s : {"Ikke fakturert", "Fakturert", "Forfalt", "Purring", "Betalt", "Feil"})
            addFixedFilter(QString::fromUtf8(s), QStringLiteral("status='%1'").arg(QString::fromUtf8(s)));
        CompanyFilter1 = addFixedFilter(QStringLiteral("Denne leverandøren"), QString());
        break;
    case DocKind::PO: {
        addFixedFilter(QStringLiteral("Ikke bestilt"), QStringLiteral("status='Ikke bestilt'"));
        // "Ikke levert" covers both statuses a placed but unreceived purchase order can have.
        addFixedFilter(QStringLiteral("Ikke levert"), QStringLiteral("status='Bestilt' OR status='Ordrebekreftet'"));
        QAction* mine = addFixedFilter(QStringLiteral("Mine ikke levert"), QString());
        // The condition needs the login id at click time, so the default trigger is dropped and a
        // lambda builds it then; for login id 7 it ends in "and userid=7".
        disconnect(mine, &QAction::triggered, nullptr, nullptr);
        connect(mine, &QAction::triggered, this, [this] {
            ApplyFilter("(status='Bestilt' OR status='Ordrebekreftet') and userid=" + QString::number(CurrentSession().MyLoginID));
        });
        addFixedFilter(QStringLiteral("Levert"), QStringLiteral("status='Alt mottatt'"));
        CompanyFilter1 = addFixedFilter(QStringLiteral("Denne leverandøren"), QString());
        break;
    }
    }
    // The company item takes its company when chosen, not when made.
    disconnect(CompanyFilter1, &QAction::triggered, nullptr, nullptr);
    connect(CompanyFilter1, &QAction::triggered, this, &TSalesDocumentListForm::CompanyFilter1Click);

    // Only order and invoice lists get printing, matching PrintList, whose non-order branch always
    // prints the invoice list.
    if (kind == DocKind::Order || kind == DocKind::Invoice) enablePrint([this] { PrintList(); });

    connect(PopupMenu1, &QMenu::aboutToShow, this, &TSalesDocumentListForm::PopupMenu1Popup);
    // The company item follows the current row; the call after these connections sets its state
    // before any row change arrives.
    connect(ds, &Dataset::currentChanged, this, &TSalesDocumentListForm::UpdateCompanyItem);
    connect(ds, &Dataset::rowsReset, this, &TSalesDocumentListForm::UpdateCompanyItem);
    UpdateCompanyItem();
}

void TSalesDocumentListForm::PopupMenu1Popup() { UpdateCompanyItem(); }

void TSalesDocumentListForm::Sketter1Click()
{
    QStringList fields{QStringLiteral("ordernumber"), QStringLiteral("subject")};
    Dataset* ds = dataset();
    // The KID is added only for invoices, with KID switched on in the settings and the open
    // dataset having the field. Because this runs on every search, a settings change takes effect
    // without reopening the list.
    if (kind_ == DocKind::Invoice && ReadKidSettings().on && ds && ds->isOpen() && ds->hasField(QStringLiteral("kid")))
        fields << QStringLiteral("kid");
    setSearchFields(fields);
    TListForm::Sketter1Click();
}

void TSalesDocumentListForm::UpdateCompanyItem()
{
    Dataset* ds = dataset();
    // A closed or empty dataset, or no current record, counts as company 0, which disables the
    // item.
    const bool hasRow = ds && ds->isOpen() && !ds->isEmpty() && ds->recNo() >= 0;
    const qint64 company = hasRow ? ds->asInt("companyid") : 0;
    CompanyFilter1->setEnabled(company > 0);
    // Only order and invoice lists put the company name in the caption, falling back to "Denne
    // leverandøren" when the name is empty. The offer and PO items keep the fixed text they were
    // made with.
    if (kind_ == DocKind::Order || kind_ == DocKind::Invoice) {
        const QString name = hasRow ? ds->asString("companyname") : QString();
        CompanyFilter1->setText(name.isEmpty() ? QStringLiteral("Denne leverandøren") : name);
    }
}

void TSalesDocumentListForm::CompanyFilter1Click()
{
    Dataset* ds = dataset();
    // Checked again at click time, since the row may have changed or the list emptied after the
    // menu was updated. No row, or a companyid of 0 or below, applies nothing.
    if (!ds || !ds->isOpen() || ds->isEmpty() || ds->recNo() < 0) return;
    const qint64 company = ds->asInt("companyid");
    if (company <= 0) return;
    ApplyFilter(SqlEquals(QStringLiteral("companyid"), company));
}

// The printout is built into PrintPreView, and LPTPrint's result, under the list's title, is
// returned.
bool TSalesDocumentListForm::PrintList()
{
    TDatabaseModule& dm = DataModule();
    if (kind_ == DocKind::Order) {
        PrintPreView = OrderListPrint(dm);
        return LPTPrint(QStringLiteral("Ordreliste"));
    }
    PrintPreView = InvoiceListPrint(dm);
    return LPTPrint(QStringLiteral("Fakturaliste"));
}

// Each subclass only fixes its kind, so each registered window class makes its own list.
TOrderListForm::TOrderListForm(QWidget* parent) : TSalesDocumentListForm(DocKind::Order, parent) {}
TOfferListForm::TOfferListForm(QWidget* parent) : TSalesDocumentListForm(DocKind::Offer, parent) {}
TInvoiceListForm::TInvoiceListForm(QWidget* parent) : TSalesDocumentListForm(DocKind::Invoice, parent) {}
TPOListForm::TPOListForm(QWidget* parent) : TSalesDocumentListForm(DocKind::PO, parent) {}

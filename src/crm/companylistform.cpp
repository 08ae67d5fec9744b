/*
 * Sets up the company list over DataModule().CompanyTable: grid columns, search fields, row
 * colours, fixed role filters, and jump items to lists tied to the current company. Most jumps
 * filter their target by the current company's id. Contacts are an exception: they are shown
 * through TCompanyDataForm::Kontakter1Click. In the other direction, that form's time and document
 * items call back into this list, so both windows share one path for each of these jumps.
 */
#include "crm/companylistform.h"

#include "crm/companydataform.h"
#include "data/datamodule.h"
#include "data/sqlcondition.h"
#include "ui/datadrop.h"
#include "ui/windowregistry.h"

#include <QAction>
#include <QEvent>
#include <QMenu>

TCompanyListForm::TCompanyListForm(QWidget* parent) : TListForm(parent)
{
    setObjectName(QStringLiteral("CompanyListForm"));
    setWindowTitle(QStringLiteral("Firmaer"));
    resize(1080, 480);

    TDatabaseModule& dm = DataModule();
    setDataset(&dm.CompanyTable, {{"companyname", "Firmanavn", 250},
                                  {"phone", "Telefon", 100},
                                  {"telefax", "Telefax", 100},
                                  {"email", "Epost", 150},
                                  {"homepage", "Hjemmeside", 200},
                                  {"orgnumber", "org. nr.", 0},
                                  {"postalcode", "Postnr.", 45},
                                  {"city", "Poststed", 200}});
    Grid->setRowColor(&TCompanyListForm::CompanyRowColor);
    // The search covers fields beyond the grid's columns, such as the note and both addresses.
    setSearchFields({"companyname", "postaladdress", "streetaddress", "city", "object_text", "postalcode"});
    setRecordWindow<TCompanyDataForm>();

    // Each filter is a fixed SQL condition on one role flag; for example, Kunder keeps the rows
    // where customer=1.
    Kunder1 = addFixedFilter(QStringLiteral("Kunder"), QStringLiteral("customer=1"));
    Leverandorer1 = addFixedFilter(QStringLiteral("Leverandører"), QStringLiteral("vendor=1"));
    Utstyrleverandorer1 = addFixedFilter(QStringLiteral("Utstyrleverandører"), QStringLiteral("equipvendor=1"));
    Partner1 = addFixedFilter(QStringLiteral("Avtale eller partner"), QStringLiteral("partner=1"));
    Svartelistet1 = addFixedFilter(QStringLiteral("Svartelistet"), QStringLiteral("blacklisted=1"));

    // "Vis tilhørende": the lists of what belongs to the current company.
    Kontakter1 = addWindowItem<TContactListForm>(jumpMenu(), QStringLiteral("Kontakter"), [this] { Kontakter1Click(); });
    Dokumenter1 =
        addWindowItem<TDocumentListForm>(jumpMenu(), QStringLiteral("Dokumenter"), [this] { Dokumenter1Click(); });
    Timeregistreringer1 =
        addJump<TCalendarListForm>(QStringLiteral("Timeregistreringer"), dm.CalendarTable, "external_company");
    Varetransaksjoner1 = addWindowItem<TItemsListForm>(jumpMenu(), QStringLiteral("Varetransaksjoner"),
                                                       [this] { Varetransaksjoner1Click(); });
    Tilbud1 = addJump<TOfferListForm>(QStringLiteral("Tilbud"), dm.OfferTable, "companyid");
    Ordrer1 = addJump<TOrderListForm>(QStringLiteral("Ordrer"), dm.OrderTable, "companyid");
    Innkjop1 = addJump<TPOListForm>(QStringLiteral("Innkjøp"), dm.POTable, "companyid");
    Fakturaer1 = addJump<TInvoiceListForm>(QStringLiteral("Fakturaer"), dm.InvoiceTable, "companyid");

    Avansert1 = addSubMenu(QStringLiteral("Avansert"));
    FormaterFirmaer1 = addWindowItem<TCompanyFormatForm>(Avansert1, QStringLiteral("Formatér firmaer"),
                                                         [] { Windows().show<TCompanyFormatForm>(); });

    // The data tool's icons: sort or filter by the column under the drop,
    // search for the tool's text, or remove the filter.
    InstallListDrops(this);
}

QColor TCompanyListForm::CompanyRowColor(const Dataset& ds, int row)
{
    // A flag counts only when its value converts to exactly 1; a null value converts to 0 and does
    // not count.
    auto flag = [&ds, row](const char* field) { return ds.rowValue(row, ds.fieldIndex(field)).toLongLong() == 1; };
    QColor c;
    // Later checks win. A blacklisted partner is red, and an equipment vendor that is also a
    // partner is blue. With no flag set, the result is a default QColor, which is invalid.
    if (flag("partner")) c = QColor(0x00, 0x80, 0x00);
    if (flag("equipvendor")) c = QColor(0x00, 0x00, 0xFF);
    if (flag("blacklisted")) c = QColor(0xFF, 0x00, 0x00);
    return c;
}

// Returns 0 when the list has no dataset.
qint64 TCompanyListForm::currentCompany() const { return dataset() ? dataset()->currentId() : 0; }

void TCompanyListForm::Kontakter1Click()
{
    // The record window owns the jump, so both windows do the same.
    if (auto* f = Windows().get<TCompanyDataForm>()) f->Kontakter1Click();
}

void TCompanyListForm::Dokumenter1Click()
{
    // Lists the documents whose document.companyid equals the current company.
    ShowDocuments(QStringLiteral("document.companyid"), currentCompany());
}

// Triggering the action runs the same jump as the menu item, which lets TCompanyDataForm reach
// that jump by calling this method.
void TCompanyListForm::Timeregistreringer1Click() { Timeregistreringer1->trigger(); }

void TCompanyListForm::Varetransaksjoner1Click()
{
    // Item transactions are matched on customerid, so the list shows those where this company is
    // the customer.
    CurrentSession().Items_WHERE = SqlEquals(QStringLiteral("customerid"), currentCompany());
    DataModule().ItemsSQLSelect();
    Windows().show<TItemsListForm>();
}

void TCompanyListForm::changeEvent(QEvent* e)
{
    // The drag-and-drop tool follows the active list.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        if (QWidget* tool = Windows().find(WindowName<TDataToolForm>()))
            QMetaObject::invokeMethod(tool, "SetTable", Q_ARG(int, 101));
    TListForm::changeEvent(e);
}

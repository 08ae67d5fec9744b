/*
 * Builds the company record window: three panels of editors tied to fields of
 * DataModule().CompanyTable, plus popup items that open related windows. The window also drives
 * the shared contact query. SelectContacts and Kontakter1Click write
 * CurrentSession().Contact_WHERE as a filter on the current company's id and rerun
 * ContactSQLSelect, so the contact combo and the contact windows follow the company shown here.
 * Menu items and the contact button are enabled from the WindowRegistry. The postal code and org.
 * number editors get extra checks when they lose focus.
 */
#include "crm/companydataform.h"

#include "core/dialogs.h"
#include "core/norsk.h"
#include "core/platform.h"
#include "core/textfil.h"
#include "crm/companylistform.h"
#include "crm/postnummer.h"
#include "crm/postnummerform.h"
#include "data/datamodule.h"
#include "data/sqlcondition.h"
#include "ui/tablelookup.h"
#include "ui/windowregistry.h"

#include <QAction>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolButton>


TCompanyDataForm::TCompanyDataForm(QWidget* parent) : TDataForm(parent)
{
    setObjectName(QStringLiteral("CompanyDataForm"));
    setWindowTitle(QStringLiteral("Firmadata"));
    captionPrefix = QStringLiteral("Firmadata [");
    TDatabaseModule& dm = DataModule();
    Dataset* ds = &dm.CompanyTable;

    // Panel 1: the name and the ways to reach the company.
    CompanyNameEdit = new TDBEdit(ds, QStringLiteral("companyname"));
    {
        QFont f = CompanyNameEdit->font();
        f.setBold(true);
        // The name is drawn bold and 15% larger than the editor's default font, so a 10 pt font
        // becomes 11.5 pt.
        f.setPointSizeF(f.pointSizeF() * 1.15);
        CompanyNameEdit->setFont(f);
    }
    PhoneEdit = new TDBEdit(ds, QStringLiteral("phone"));
    TelefaxEdit = new TDBEdit(ds, QStringLiteral("telefax"));
    EmailEdit = new TDBEdit(ds, QStringLiteral("email"));
    EmailButton = smallButton(QStringLiteral("@"), QStringLiteral("Skriv epost"),
                              [this] { OpenAddress(QStringLiteral("mailto:") + EmailEdit->text()); });
    HomepageEdit = new TDBEdit(ds, QStringLiteral("homepage"));
    HomepageButton = smallButton(QStringLiteral("www"), QStringLiteral("Åpne hjemmesiden"),
                                 [this] { OpenAddress(HomepageEdit->text()); });
    ContactCombo = DatasetLookup(&dm.MyConnection, &dm.ContactQuery, QStringLiteral("contact"), QStringLiteral("realname"),
                                 ds, QStringLiteral("defaultcontact"));
    // Moves the contact query to the chosen contact before showing its record window. With no
    // choice (a key of 0 or less) or a closed query, the window opens on whatever record the query
    // is already on.
    ContactButton = smallButton(QStringLiteral("..."), QStringLiteral("Vis kontaktpersonen"), [this] {
        Dataset& contacts = DataModule().ContactQuery;
        const qint64 id = ContactCombo->currentKey();
        if (id > 0 && contacts.isOpen()) contacts.locate(QStringLiteral("id"), id);
        Windows().show<TContactDataForm>();
    });
    addFieldPanel({{QStringLiteral("Firmanavn:"), CompanyNameEdit},
                   {QStringLiteral("Telefon:"), PhoneEdit},
                   {QStringLiteral("Telefax:"), TelefaxEdit},
                   {QStringLiteral("Epost:"), withButton(EmailEdit, EmailButton)},
                   {QStringLiteral("Hjemmeside:"), withButton(HomepageEdit, HomepageButton)},
                   {QStringLiteral("Kontakt:"), withButton(ContactCombo, ContactButton)}});

    // Panel 2: addresses, numbers and roles, in the order the Tab key walks.
    StreetAddressEdit = new TDBEdit(ds, QStringLiteral("streetaddress"));
    PostalAddressEdit = new TDBEdit(ds, QStringLiteral("postaladdress"));
    PostalCodeEdit = new TDBEdit(ds, QStringLiteral("postalcode"));
    // The width only needs to fit a short code, which leaves the rest of the row to the city
    // editor.
    PostalCodeEdit->setFixedWidth(52);
    PostalCodeButton = smallButton(QStringLiteral("?"), QStringLiteral("Vis postnummeret"),
                                   [this] { PostalCodeButtonClick(); });
    CityEdit = new TDBEdit(ds, QStringLiteral("city"));
    CustNoEdit = new TDBEdit(ds, QStringLiteral("custno"));
    OrgNumberEdit = new TDBEdit(ds, QStringLiteral("orgnumber"));
    OrgNumberWarningLabel = new QLabel;
    OrgNumberWarningLabel->setObjectName(QStringLiteral("OrgNumberWarningLabel"));
    OrgNumberWarningLabel->setStyleSheet(QStringLiteral("color: #c00000;"));
    // textChanged fires on every change of the text, including changes made by code, so the label
    // tracks each number shown. textEdited fires only on typing, and it arms the one-time dialog
    // in OrgNumberExit.
    connect(OrgNumberEdit, &QLineEdit::textChanged, this, &TCompanyDataForm::UpdateOrgNumberWarning);
    connect(OrgNumberEdit, &QLineEdit::textEdited, this, [this] { orgNumberTyped_ = true; });
    connect(OrgNumberEdit, &QLineEdit::editingFinished, this, &TCompanyDataForm::OrgNumberExit);
    BranchCombo = new TDBComboBox(ds, QStringLiteral("branch"), {}, true);
    BankAccountEdit = new TDBEdit(ds, QStringLiteral("bankaccount"));
    CustomerBox = new TDBCheckBox(QStringLiteral("Kunde"), ds, QStringLiteral("customer"));
    VendorBox = new TDBCheckBox(QStringLiteral("Leverandør"), ds, QStringLiteral("vendor"));
    EquipVendorBox = new TDBCheckBox(QStringLiteral("UtstyrLeverandør"), ds, QStringLiteral("equipvendor"));
    TaxBox = new TDBCheckBox(QStringLiteral("Momspliktig"), ds, QStringLiteral("tax"));
    PartnerBox = new TDBCheckBox(QStringLiteral("Avtale eller partner"), ds, QStringLiteral("partner"));
    BlacklistedBox = new TDBCheckBox(QStringLiteral("Svartelistet"), ds, QStringLiteral("blacklisted"));
    MyContactCombo = TableLookup(&dm.MyConnection, ds, QStringLiteral("mycontact"), QStringLiteral("users"),
                                 QStringLiteral("initials"), QString(), false);

    auto* roles = new QWidget;
    {
        auto* g = new QGridLayout(roles);
        g->setContentsMargins(0, 2, 0, 2);
        g->setVerticalSpacing(2);
        g->addWidget(CustomerBox, 0, 0);
        g->addWidget(VendorBox, 1, 0);
        g->addWidget(EquipVendorBox, 2, 0);
        g->addWidget(TaxBox, 0, 1);
        g->addWidget(PartnerBox, 1, 1);
        g->addWidget(BlacklistedBox, 2, 1);
    }
    // The roles widget gets an empty label, so its two columns of check boxes line up with the
    // editors above.
    addFieldPanel({{QStringLiteral("Gateadresse:"), StreetAddressEdit},
                   {QStringLiteral("Postadresse:"), PostalAddressEdit},
                   {QStringLiteral("Poststed:"), inRow({PostalCodeEdit, PostalCodeButton, CityEdit}, 2)},
                   {QStringLiteral("Kundenr.:"), CustNoEdit},
                   {QStringLiteral("Org. nr.:"), inRow({OrgNumberEdit, OrgNumberWarningLabel}, 0)},
                   {QStringLiteral("Bransje:"), BranchCombo},
                   {QStringLiteral("Bankkonto:"), BankAccountEdit},
                   {QString(), roles},
                   {QStringLiteral("Vår kontakt:"), MyContactCombo}});
    // PostalCodeButton is left out, so Tab goes straight from the postal code to the city. Each
    // pair of neighbours is chained; for example, order[2] and order[3] link PostalCodeEdit to
    // CityEdit.
    const QWidget* const order[] = {StreetAddressEdit, PostalAddressEdit, PostalCodeEdit, CityEdit,
                                    CustNoEdit,        OrgNumberEdit,     BranchCombo,    BankAccountEdit,
                                    CustomerBox,       VendorBox,         EquipVendorBox, TaxBox,
                                    PartnerBox,        BlacklistedBox,    MyContactCombo};
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(const_cast<QWidget*>(order[i - 1]), const_cast<QWidget*>(order[i]));
    PostalCodeEdit->installEventFilter(this);

    // Panel 3: the note.
    auto* p3 = new QWidget;
    {
        auto* v = new QHBoxLayout(p3);
        v->setContentsMargins(8, 4, 8, 8);
        NoteMemo = new TDBMemo(ds, QStringLiteral("object_text"));
        NoteMemo->setFixedHeight(110);
        v->addWidget(NoteMemo);
    }
    addPanel(p3);

    setDataset(ds);
    setClientWidth(422);
    setFocusProxy(CompanyNameEdit);

    // The items are appended to the inherited popup after a separator. Each one keeps its QAction
    // so updateWindowItems can enable or disable it.
    PopupMenu1->addSeparator();
    Kontakter1 = addMenuItem(QStringLiteral("Kontakter"), [this] { Kontakter1Click(); });
    Timeregistreringer1 = addMenuItem(QStringLiteral("Timeregistreringer"), [] {
        // Time entries and documents are handled by the company list window; with no such window
        // the item does nothing.
        if (auto* l = Windows().get<TCompanyListForm>()) l->Timeregistreringer1Click();
    });
    Dokumenter1 = addMenuItem(QStringLiteral("Dokumenter"), [] {
        if (auto* l = Windows().get<TCompanyListForm>()) l->Dokumenter1Click();
    });
    Postinformasjon1 = addMenuItem(QStringLiteral("Postinformasjon"), [] {
        // The post info window reads CommonSource, so CommonSource must point at the company table
        // before that window is shown.
        DataModule().CommonSource = &DataModule().CompanyTable;
        Windows().show<TPostinfoForm>();
    });
    // Enablement is refreshed each time the menu opens, because the registry can change after this
    // form is built.
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TCompanyDataForm::updateWindowItems);
    updateWindowItems();
}

// Each item is enabled only if the windows it relies on exist in the registry. The time and
// document items also need the company list, because they delegate to it.
void TCompanyDataForm::updateWindowItems()
{
    WindowRegistry& w = Windows();
    Kontakter1->setEnabled(w.has<TContactListForm>());
    Timeregistreringer1->setEnabled(w.has<TCalendarListForm>() && w.has<TCompanyListForm>());
    Dokumenter1->setEnabled(w.has<TDocumentListForm>() && w.has<TCompanyListForm>());
    Postinformasjon1->setEnabled(w.has<TPostinfoForm>());
    ContactButton->setEnabled(w.has<TContactDataForm>());
}

void TCompanyDataForm::FormShow()
{
    TDataForm::FormShow();
    updateWindowItems();
    // The contact combo is refiltered for this company before the name editor gets focus.
    SelectContacts();
    CompanyNameEdit->setFocus();
}

void TCompanyDataForm::AfterStep() { SelectContacts(); }

void TCompanyDataForm::SelectContacts()
{
    Dataset* ds = dataset();
    // Does nothing for a missing or closed dataset or a record being inserted; in those cases the
    // contact filter stays as it was.
    if (!ds || !ds->isOpen() || ds->state() == Dataset::Insert) return;
    // This overwrites the contact filter in CurrentSession(), which every user of ContactQuery
    // shares.
    CurrentSession().Contact_WHERE = SqlEquals(QStringLiteral("companyid"), ds->currentId());
    DataModule().ContactSQLSelect();
    ContactCombo->reloadList();
}

void TCompanyDataForm::i6750Exit()
{
    Dataset* ds = dataset();
    // Only a record in edit or insert state gets its city replaced; in browse state nothing is
    // written.
    if (!ds || (ds->state() != Dataset::Edit && ds->state() != Dataset::Insert)) return;
    const QString code = PostalCodeEdit->text();
    // Only codes of exactly four characters are looked up: "0150" goes on, while "150" or "01500"
    // returns with the city untouched.
    if (code.size() != 4) return;
    if (!PostRegister::instance().available()) return;  // no register: the typed place stays
    ds->setValue(QStringLiteral("city"), FinnPostSted(code));
}

void TCompanyDataForm::PostalCodeButtonClick()
{
    // Does nothing unless a TPostnummerForm is registered. If one is, the typed code is put into
    // its search field before the window is shown.
    auto* f = Windows().get<TPostnummerForm>();
    if (!f) return;
    f->ePostNr->setText(PostalCodeEdit->text());
    Windows().show<TPostnummerForm>();
}

void TCompanyDataForm::UpdateOrgNumberWarning()
{
    const QString why = OrgNumberWarning(OrgNumberEdit->text());
    // The label shows one short word, and the tooltip carries the full reason. An empty reason
    // clears both.
    OrgNumberWarningLabel->setText(why.isEmpty() ? QString() : QStringLiteral("Ugyldig"));
    OrgNumberWarningLabel->setToolTip(why);
}

void TCompanyDataForm::OrgNumberExit()
{
    // Only a number typed since the last exit is checked. The flag is cleared before the check, so
    // one edit gives at most one dialog.
    if (!orgNumberTyped_) return;
    orgNumberTyped_ = false;
    const QString why = OrgNumberWarning(OrgNumberEdit->text());
    if (why.isEmpty()) return;
    LogLine(QStringLiteral("ADVARSEL: ") + why);
    // The dialog warns but does not block: the number stays in the field, and the reason is also
    // logged with a warning prefix.
    CurrentDialogs()->ShowMessage(why + QStringLiteral(" Nummeret lagres likevel."), QStringLiteral("Advarsel"));
}

void TCompanyDataForm::Kontakter1Click()
{
    Dataset* ds = dataset();
    if (!ds) return;
    CurrentSession().Contact_WHERE = SqlEquals(QStringLiteral("companyid"), ds->currentId());
    QWidget* list = Windows().find(WindowName<TContactListForm>());
    // A visible list is reselected in place; otherwise showing the list is left to load it under
    // the new filter.
    if (list && list->isVisible()) DataModule().ContactSQLSelect();
    else Windows().show<TContactListForm>();
}

bool TCompanyDataForm::eventFilter(QObject* o, QEvent* e)
{
    if (o == PostalCodeEdit && e->type() == QEvent::FocusOut) {
        // The editor's text is committed to the dataset before the city lookup runs.
        PostalCodeEdit->commit();
        i6750Exit();
    }
    // The event is still passed on, so TDataForm's own focus-out handling is not skipped.
    return TDataForm::eventFilter(o, e);
}

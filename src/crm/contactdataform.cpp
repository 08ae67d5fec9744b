/*
 * Builds the contact record window over DataModule().ContactQuery. The contact list and the
 * company window's combo use the same query, so this window shows whichever contact the query is
 * on. The layout mirrors the company window: name and ways of contact, then an address with a
 * postal code lookup, then a note. The company name is shown but cannot be edited here, and the
 * popup adds the contact's documents.
 */
#include "crm/contactdataform.h"

#include "core/dialogs.h"
#include "core/platform.h"
#include "crm/postnummer.h"
#include "crm/postnummerform.h"
#include "data/datamodule.h"
#include "netui/sendsmtpform.h"
#include "ui/listform.h"
#include "ui/windowregistry.h"

#include <QAction>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

TContactDataForm::TContactDataForm(QWidget* parent) : TDataForm(parent)
{
    setObjectName(QStringLiteral("ContactDataForm"));
    setWindowTitle(QStringLiteral("Kontaktinformasjon"));
    captionPrefix = QStringLiteral("Kontakt [");
    Dataset* ds = &DataModule().ContactQuery;

    NameEdit = new TDBEdit(ds, QStringLiteral("realname"));
    {
        QFont f = NameEdit->font();
        f.setBold(true);
        NameEdit->setFont(f);
    }
    WorkPhoneEdit = new TDBEdit(ds, QStringLiteral("internalphone"));
    HomePhoneEdit = new TDBEdit(ds, QStringLiteral("homephone"));
    MobileEdit = new TDBEdit(ds, QStringLiteral("mobilephone"));
    HomepageEdit = new TDBEdit(ds, QStringLiteral("homepage"));
    HomepageButton = smallButton(QStringLiteral("www"), QStringLiteral("Åpne hjemmesiden"), [this] {
        // When OpenDatabaseValue refuses the text, the user is told so. The text is cut to 100
        // characters, so a long value cannot flood the message.
        if (!OpenDatabaseValue(HomepageEdit->text()))
            CurrentDialogs()->ShowMessage(QStringLiteral("Kan ikke åpne «%1»: bare web-adresser kan åpnes herfra.")
                                              .arg(HomepageEdit->text().left(100)),
                                          QStringLiteral("Feil"));
    });
    EmailEdit = new TDBEdit(ds, QStringLiteral("email"));
    EmailButton = smallButton(QStringLiteral("@"), QStringLiteral("Skriv epost"), [this] { SendEpost(EmailEdit->text()); });
    HomeEmailEdit = new TDBEdit(ds, QStringLiteral("home_email"));
    HomeEmailButton =
        smallButton(QStringLiteral("@"), QStringLiteral("Skriv epost"), [this] { SendEpost(HomeEmailEdit->text()); });
    addFieldPanel({{QStringLiteral("Navn:"), NameEdit},
                   {QStringLiteral("Jobbtelefon:"), WorkPhoneEdit},
                   {QStringLiteral("Hjemmetelefon:"), HomePhoneEdit},
                   {QStringLiteral("Mobiltelefon:"), MobileEdit},
                   {QStringLiteral("Hjemmeside:"), withButton(HomepageEdit, HomepageButton)},
                   {QStringLiteral("Epost jobb:"), withButton(EmailEdit, EmailButton)},
                   {QStringLiteral("Epost privat:"), withButton(HomeEmailEdit, HomeEmailButton)}});

    StreetEdit = new TDBEdit(ds, QStringLiteral("streetaddress"));
    PostalAddressEdit = new TDBEdit(ds, QStringLiteral("postaladdress"));
    PostalCodeEdit = new TDBEdit(ds, QStringLiteral("postalcode"));
    PostalCodeEdit->setFixedWidth(52);
    PostalCodeButton = smallButton(QStringLiteral("?"), QStringLiteral("Vis postnummeret"), [this] {
        // With no TPostnummerForm registered the button does nothing; otherwise the code is copied
        // into that window's search field before it is shown.
        if (auto* f = Windows().get<TPostnummerForm>()) {
            f->ePostNr->setText(PostalCodeEdit->text());
            Windows().show<TPostnummerForm>();
        }
    });
    CityEdit = new TDBEdit(ds, QStringLiteral("city"));
    DepartmentEdit = new TDBEdit(ds, QStringLiteral("department"));
    TitleEdit = new TDBEdit(ds, QStringLiteral("title"));
    CompanyEdit = new TDBEdit(ds, QStringLiteral("companyname"));
    // The company name is display only: read-only, and with NoFocus it can be reached neither by
    // Tab nor by a click.
    CompanyEdit->setReadOnly(true);
    CompanyEdit->setFocusPolicy(Qt::NoFocus);
    addFieldPanel({{QStringLiteral("Gateadresse:"), StreetEdit},
                   {QStringLiteral("Postadresse:"), PostalAddressEdit},
                   {QStringLiteral("Poststed:"), inRow({PostalCodeEdit, PostalCodeButton, CityEdit}, 2)},
                   {QStringLiteral("Avdeling:"), DepartmentEdit},
                   {QStringLiteral("Stilling:"), TitleEdit},
                   {QStringLiteral("Firma:"), CompanyEdit}});
    // Lets eventFilter catch the postal code editor's focus-out.
    PostalCodeEdit->installEventFilter(this);

    auto* memoPanel = new QWidget;
    {
        auto* h = new QHBoxLayout(memoPanel);
        h->setContentsMargins(8, 4, 8, 8);
        NoteMemo = new TDBMemo(ds, QStringLiteral("object_text"));
        NoteMemo->setFixedHeight(110);
        h->addWidget(NoteMemo);
    }
    addPanel(memoPanel);

    setDataset(ds);
    setClientWidth(400);
    setFocusProxy(NameEdit);
    PopupMenu1->addSeparator();
    Dokumenter1 = addMenuItem(QStringLiteral("Dokumenter"), [] {
        // Documents are matched on document.userid with the current contact's id, whereas the
        // company list matches on document.companyid.
        TListForm::ShowDocuments(QStringLiteral("document.userid"), DataModule().ContactQuery.currentId());
    });
}

void TContactDataForm::PostalCodeExit()
{
    Dataset* ds = dataset();
    // Only a record in edit or insert state lets the city be overwritten.
    if (!ds || (ds->state() != Dataset::Edit && ds->state() != Dataset::Insert)) return;
    const QString code = PostalCodeEdit->text();
    // A four-character code such as "5003" is looked up; any other length leaves the city as
    // typed.
    if (code.size() != 4) return;
    if (!PostRegister::instance().available()) return;  // no register: the typed place stays
    ds->setValue(QStringLiteral("city"), FinnPostSted(code));
}

bool TContactDataForm::eventFilter(QObject* o, QEvent* e)
{
    if (o == PostalCodeEdit && e->type() == QEvent::FocusOut) {
        // The code is committed to the dataset before PostalCodeExit looks it up. The event is
        // then still handed on to TDataForm.
        PostalCodeEdit->commit();
        PostalCodeExit();
    }
    return TDataForm::eventFilter(o, e);
}

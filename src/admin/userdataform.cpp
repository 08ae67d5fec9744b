/*
 * Builds the staff record window for the current row of the shared users dataset, on the TDataForm
 * base. It has three panels of data-bound controls: contact details, address and personal data,
 * and a free-text note. Every control is bound to a column of UserTable, so they follow whatever
 * row that dataset is on. Two extra menu items lead to the user-access window and to the documents
 * filed for the current user, and both act on the same shared row.
 */
#include "admin/userdataform.h"

#include "admin/useraccessform.h"
#include "admin/userlistform.h"
#include "core/dialogs.h"
#include "core/platform.h"
#include "data/datamodule.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>


TUserDataForm::TUserDataForm(QWidget* parent) : TDataForm(parent)
{
    setObjectName(QStringLiteral("UserDataForm"));
    setWindowTitle(QStringLiteral("Personaldata"));
    captionPrefix = QStringLiteral("Brukerdata [");
    Dataset* ds = &DataModule().UserTable;

    // Panel 1: who and how to reach the person.
    InitialsEdit = new TDBEdit(ds, QStringLiteral("initials"));
    InitialsEdit->setFixedWidth(80);
    RealNameEdit = new TDBEdit(ds, QStringLiteral("realname"));
    EmailEdit = new TDBEdit(ds, QStringLiteral("email"));
    EmailButton = smallButton(QStringLiteral("@"), QStringLiteral("Skriv epost"),
                              [this] { OpenAddress(QStringLiteral("mailto:") + EmailEdit->text().trimmed()); });
    MobileEdit = new TDBEdit(ds, QStringLiteral("mobilephone"));
    HomePhoneEdit = new TDBEdit(ds, QStringLiteral("homephone"));
    InternalPhoneEdit = new TDBEdit(ds, QStringLiteral("internalphone"));
    UserTagEdit = new TDBEdit(ds, QStringLiteral("usertag"));
    UserTagEdit->setFixedWidth(80);
    // The list window's "Publiserte" filter selects rwx_all>0, which matches the first value given
    // here.
    PublishedBox = new TDBCheckBox(QStringLiteral("Publisert"), ds, QStringLiteral("rwx_all"));
    PublishedBox->setValues(5, 0);
    addFieldPanel({{QStringLiteral("Initialer:"), InitialsEdit},
                   {QStringLiteral("Navn:"), RealNameEdit},
                   {QStringLiteral("Epost:"), withButton(EmailEdit, EmailButton)},
                   {QStringLiteral("Mobiltelefon:"), MobileEdit},
                   {QStringLiteral("Hjemmetelefon:"), HomePhoneEdit},
                   {QStringLiteral("Jobbtelefon:"), InternalPhoneEdit},
                   {QStringLiteral("Nr.:"), inRow({UserTagEdit, PublishedBox})}});

    // Panel 2: address, position and personal data.
    StreetAddressEdit = new TDBEdit(ds, QStringLiteral("streetaddress"));
    PostalAddressEdit = new TDBEdit(ds, QStringLiteral("postaladdress"));
    PostalCodeEdit = new TDBEdit(ds, QStringLiteral("postalcode"));
    PostalCodeEdit->setFixedWidth(52);
    CityEdit = new TDBEdit(ds, QStringLiteral("city"));
    TitleEdit = new TDBEdit(ds, QStringLiteral("title"));
    DepartmentEdit = new TDBEdit(ds, QStringLiteral("department"));
    HomepageEdit = new TDBEdit(ds, QStringLiteral("homepage"));
    HomepageButton = smallButton(QStringLiteral("www"), QStringLiteral("Åpne hjemmesiden"),
                                 [this] { OpenAddress(HomepageEdit->text().trimmed()); });
    // The labels map in order to the stored values, so "Mann" is stored as 1 and "Kvinne" as 2.
    GenderGroup = new TDBRadioGroup(QString(), {QStringLiteral("Ukjent"), QStringLiteral("Mann"), QStringLiteral("Kvinne")},
                                    {0, 1, 2});
    GenderGroup->setField(ds, QStringLiteral("gender"));
    BirthEdit = new TDBDateEdit(ds, QStringLiteral("birth"));
    SsidEdit = new TDBEdit(ds, QStringLiteral("ssid"));
    addFieldPanel({{QStringLiteral("Gateadresse:"), StreetAddressEdit},
                   {QStringLiteral("Postadresse:"), PostalAddressEdit},
                   {QStringLiteral("Poststed:"), inRow({PostalCodeEdit, CityEdit}, 1)},
                   {QStringLiteral("Stilling:"), TitleEdit},
                   {QStringLiteral("Avdeling:"), DepartmentEdit},
                   {QStringLiteral("Hjemmeside:"), withButton(HomepageEdit, HomepageButton)},
                   {QStringLiteral("Kjønn:"), GenderGroup},
                   {QStringLiteral("Fødselsdato:"), BirthEdit},
                   {QStringLiteral("Personnummer:"), SsidEdit}});

    // Panel 3: the note.
    auto* p3 = new QWidget;
    {
        auto* h = new QHBoxLayout(p3);
        h->setContentsMargins(8, 4, 8, 8);
        NoteMemo = new TDBMemo(ds, QStringLiteral("object_text"));
        NoteMemo->setFixedHeight(110);
        h->addWidget(NoteMemo);
    }
    addPanel(p3);

    // Called after every panel is built, with the same dataset the controls are bound to.
    setDataset(ds);
    setClientWidth(400);
    setFocusProxy(InitialsEdit);

    PopupMenu1->addSeparator();
    // The access window reads UserTable too, so it opens on the user shown here.
    Brukertilgang1 = addMenuItem(QStringLiteral("Brukertilgang"), [] { Windows().show<TUserAccessForm>(); });
    Dokumenter1 = addMenuItem(QStringLiteral("Dokumenter"), [] {
        // Lists the documents filed under the "document.user" type for the current row's id.
        TListForm::ShowDocuments(QStringLiteral("document.user"), DataModule().UserTable.currentId());
    });
}

/*
 * Builds the edit window for one project part on DataModule().SubProjectTable. The constructor
 * lays out three field panels bound to that dataset, with lookups for users, contacts and
 * companies. The status radios take their captions and values from Projects::StatusCaptions and
 * StatusValues. The two "..." buttons pass the part's company or contact field to ShowOwnRow.
 * FormShow and IdEditChange title the window after the project list's current row.
 */
#include "projects/subprojectdataform.h"

#include "core/dialogs.h"
#include "data/datamodule.h"
#include "projects/projectdataform.h"
#include "projects/projectrules.h"
#include "ui/windowregistry.h"
#include "ui/tablelookup.h"

#include <QAction>
#include <QToolButton>


TSubProjectDataForm::TSubProjectDataForm(QWidget* parent) : TDataForm(parent)
{
    setObjectName(QStringLiteral("SubProjectDataForm"));
    setWindowTitle(QStringLiteral("Prosjektdel"));
    // The caption names the project, not the part's id.
    captionPrefix.clear();
    Dataset* ds = &DataModule().SubProjectTable;

    SystemNumberEdit = new TDBEdit(ds, QStringLiteral("systemnumber"));
    SystemNameEdit = new TDBEdit(ds, QStringLiteral("systemname"));
    ResponsibleCombo = TableLookup(&DataModule().MyConnection, ds, QStringLiteral("internalcontact"),
                                   QStringLiteral("users"), QStringLiteral("realname"));
    addFieldPanel({{QStringLiteral("Systemnummer:"), SystemNumberEdit},
                   {QStringLiteral("Systemnavn:"), SystemNameEdit},
                   {QStringLiteral("Systemansvarlig:"), ResponsibleCombo}});

    // The group stores the value at the chosen caption's index; for example, choosing "Midlertidig
    // stoppet" writes 15 to systemstatus.
    StatusGroup = new TDBRadioGroup(QString(), Projects::StatusCaptions(), Projects::StatusValues());
    StatusGroup->setField(ds, QStringLiteral("systemstatus"));
    StartDateEdit = new TDBDateEdit(ds, QStringLiteral("startdate"));
    EndDateEdit = new TDBDateEdit(ds, QStringLiteral("enddate"));
    for (TDBDateEdit* d : {StartDateEdit, EndDateEdit}) {
        // Dates are edited without a time of day, matching the dd.MM.yyyy display the project list
        // sets for this table.
        d->setDateOnly(true);
        d->setFixedWidth(130);
    }
    DepartmentEdit = new TDBEdit(ds, QStringLiteral("department"));
    ContactCombo = TableLookup(&DataModule().MyConnection, ds, QStringLiteral("systemcontact"),
                               QStringLiteral("contact"), QStringLiteral("realname"));
    CompanyCombo = TableLookup(&DataModule().MyConnection, ds, QStringLiteral("systemcompany"),
                               QStringLiteral("company"), QStringLiteral("companyname"));
    ContactButton = smallButton(QStringLiteral("..."), QStringLiteral("Vis kontaktpersonen"), [this] { ContactButtonClick(); });
    CompanyButton = smallButton(QStringLiteral("..."), QStringLiteral("Vis firmaet"), [this] { CompanyButtonClick(); });
    addFieldPanel({{QStringLiteral("Status:"), StatusGroup},
                   {QStringLiteral("Startdato:"), StartDateEdit},
                   {QStringLiteral("Sluttdato:"), EndDateEdit},
                   {QStringLiteral("Avdeling:"), DepartmentEdit},
                   {QStringLiteral("Kontaktperson:"), withButton(ContactCombo, ContactButton)},
                   {QStringLiteral("Firma:"), withButton(CompanyCombo, CompanyButton)}});
    NoteMemo = new TDBMemo(ds, QStringLiteral("object_text"));
    NoteMemo->setFixedHeight(80);
    addFieldPanel({{QString(), NoteMemo}});
    setDataset(ds);
    setClientWidth(440);
    setFocusProxy(SystemNumberEdit);
    // Only "Lagre", "Avbryt" and "Ny post": no stepping.
    Forrigepost1->setVisible(false);
    Nestepost1->setVisible(false);
    // The actions are disabled as well as hidden, so they cannot be triggered either.
    Forrigepost1->setEnabled(false);
    Nestepost1->setEnabled(false);
}

void TSubProjectDataForm::CompanyButtonClick()
{
    // The part's systemcompany field, LocateCompany, a notice text and the company form's window
    // name are passed to ShowOwnRow; the contact button does the same with systemcontact.
    ShowOwnRow(this, QStringLiteral("systemcompany"), LocateCompany, QStringLiteral("Prosjektdelen har ikke noe firma"),
               WindowName<TCompanyDataForm>());
}

void TSubProjectDataForm::ContactButtonClick()
{
    ShowOwnRow(this, QStringLiteral("systemcontact"), LocateContact,
               QStringLiteral("Prosjektdelen har ikke noen kontaktperson"), WindowName<TContactDataForm>());
}

void TSubProjectDataForm::IdEditChange()
{
    Dataset& projects = DataModule().ProjectTable;
    // The title comes from the project list's current row, not from the part's own project field,
    // and falls back to "Prosjektdel" when no project row is selected.
    setWindowTitle(projects.isOpen() && projects.recNo() >= 0
                       ? QStringLiteral("Systemer for ") + projects.asString(QStringLiteral("projectname"))
                       : QStringLiteral("Prosjektdel"));
}

void TSubProjectDataForm::FormShow()
{
    TDataForm::FormShow();
    // This runs after the base show, so the title uses the project row that is current at that
    // moment.
    IdEditChange();
}

/*
 * Provides the project record window and helpers that open the record window of a project's own
 * company or contact. A helper first moves the shared company or contact dataset to that id,
 * reopening it without its filter when the filter hides the row. The window edits the shared
 * project table on three panels. Its popup menu jumps to the parts, documents, time registrations
 * and postings filtered by the current project id. updateWindowItems sets what is enabled, and
 * runs on menu show, row and state changes, id changes and show.
 */
#include "projects/projectdataform.h"

#include "crm/personsselectform.h"
#include "core/dialogs.h"
#include "data/datamodule.h"
#include "data/sqlcondition.h"
#include "projects/projectlistform.h"
#include "projects/projectrules.h"
#include "ui/listform.h"
#include "ui/windowregistry.h"
#include "ui/tablelookup.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

bool LocateCompany(qint64 id)
{
    // An id of 0 or less fails without touching the dataset.
    if (id <= 0) return false;
    TDatabaseModule& dm = DataModule();
    Dataset& companies = dm.CompanyTable;
    // An open dataset is searched first, so its filter and row survive whenever the company is
    // already in it.
    if (companies.isOpen() && companies.locate(QStringLiteral("id"), id)) return true;
    // The filter is cleared before reopening so that a hidden company can be found. The dataset
    // stays unfiltered afterwards.
    companies.setFilter(QString());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool opened = dm.TableOpen(companies, true, false);
    QApplication::restoreOverrideCursor();
    // This is false when the table did not open or the id does not exist.
    return opened && companies.locate(QStringLiteral("id"), id);
}

bool LocateContact(qint64 id)
{
    if (id <= 0) return false;
    TDatabaseModule& dm = DataModule();
    Dataset& contacts = dm.ContactQuery;
    if (contacts.isOpen() && contacts.locate(QStringLiteral("id"), id)) return true;
    // Clearing both session conditions makes ContactSQLSelect read every contact. The contact list
    // stays unfiltered afterwards.
    CurrentSession().Contact_WHERE.clear();
    CurrentSession().Contact_AND.clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    dm.ContactSQLSelect();
    QApplication::restoreOverrideCursor();
    return contacts.isOpen() && contacts.locate(QStringLiteral("id"), id);
}

void ShowOwnRow(QWidget* form, const QString& field, bool (*locate)(qint64), const QString& missing,
                const QString& windowClass)
{
    // Typed edits are committed first, so the id read below is the one on screen.
    CommitDataControls(form);
    auto* data = qobject_cast<TDataForm*>(form);
    Dataset* ds = data ? data->dataset() : nullptr;
    if (!ds || !ds->isOpen() || ds->recNo() < 0) return;
    // An id that locate rejects, for example 0 or an id with no row, shows the missing message and
    // opens no window.
    if (!locate(ds->asInt(field))) {
        CurrentDialogs()->ShowMessage(missing, QStringLiteral("Feil"));
        return;
    }
    Windows().show(windowClass);
}

TProjectDataForm::TProjectDataForm(QWidget* parent) : TDataForm(parent)
{
    setObjectName(QStringLiteral("ProjectDataForm"));
    setWindowTitle(QStringLiteral("Prosjektdata"));
    captionPrefix = QStringLiteral("Prosjektdata [");
    onlyPosition = true;
    Dataset* ds = &DataModule().ProjectTable;

    ProjectNumberEdit = new TDBEdit(ds, QStringLiteral("projectnumber"));
    {
        QFont f = ProjectNumberEdit->font();
        f.setBold(true);
        ProjectNumberEdit->setFont(f);
    }
    ProjectNameEdit = new TDBEdit(ds, QStringLiteral("projectname"));
    ResponsibleCombo = TableLookup(&DataModule().MyConnection, ds, QStringLiteral("internalcontact"),
                                   QStringLiteral("users"), QStringLiteral("initials"));
    CompanyCombo = TableLookup(&DataModule().MyConnection, ds, QStringLiteral("projectcompany"),
                               QStringLiteral("company"), QStringLiteral("companyname"));
    ContactCombo = TableLookup(&DataModule().MyConnection, ds, QStringLiteral("projectcontact"),
                               QStringLiteral("contact"), QStringLiteral("realname"));
    CompanyButton = smallButton(QStringLiteral("..."), QStringLiteral("Vis firmaet"), [this] { CompanyButtonClick(); });
    ContactButton = smallButton(QStringLiteral("..."), QStringLiteral("Vis kontaktpersonen"), [this] { ContactButtonClick(); });
    DepartmentEdit = new TDBEdit(ds, QStringLiteral("department"));
    addFieldPanel({{QStringLiteral("Prosjektnummer:"), ProjectNumberEdit},
                   {QStringLiteral("Prosjektnavn:"), ProjectNameEdit},
                   {QStringLiteral("Ansvarlig:"), ResponsibleCombo},
                   {QStringLiteral("Firma:"), withButton(CompanyCombo, CompanyButton)},
                   {QStringLiteral("Kontaktperson:"), withButton(ContactCombo, ContactButton)},
                   {QStringLiteral("Avdeling:"), DepartmentEdit}});

    // The status choices and their stored values both come from Projects, paired by position.
    StatusGroup = new TDBRadioGroup(QString(), Projects::StatusCaptions(), Projects::StatusValues());
    StatusGroup->setField(ds, QStringLiteral("projectstatus"));
    SchemaEdit = new TDBEdit(ds, QStringLiteral("schemafile"));
    StartDateEdit = new TDBDateEdit(ds, QStringLiteral("startdate"));
    EndDateEdit = new TDBDateEdit(ds, QStringLiteral("enddate"));
    for (TDBDateEdit* d : {StartDateEdit, EndDateEdit}) {
        d->setDateOnly(true);
        d->setFixedWidth(130);
        d->setToolTip(QStringLiteral("Dobbeltklikk for å velge dato"));
    }
    NoteMemo = new TDBMemo(ds, QStringLiteral("object_text"));
    NoteMemo->setFixedHeight(60);
    PersonsEdit = new TDBEdit(ds, QStringLiteral("persons"));
    PersonsEdit->setToolTip(QStringLiteral("Dobbeltklikk for å velge personer"));
    // A double click opens the persons chooser, just as the job window's button does.
    onDoubleClick(PersonsEdit, [this] { ChoosePersons(); });
    addFieldPanel({{QStringLiteral("Status:"), StatusGroup},
                   {QStringLiteral("Skjema:"), SchemaEdit},
                   {QStringLiteral("Startdato:"), StartDateEdit},
                   {QStringLiteral("Sluttdato:"), EndDateEdit},
                   {QStringLiteral("Notat:"), NoteMemo},
                   {QStringLiteral("Personer:"), PersonsEdit}});

    AdminAddressMemo = new TDBMemo(ds, QStringLiteral("adminaddress"));
    LocationMemo = new TDBMemo(ds, QStringLiteral("projectlocation"));
    for (TDBMemo* m : {AdminAddressMemo, LocationMemo}) m->setFixedHeight(70);
    addFieldPanel({{QStringLiteral("Administrasjonsadresse:"), AdminAddressMemo},
                   {QStringLiteral("Prosjektadresse:"), LocationMemo}});
    setDataset(ds);
    setClientWidth(480);
    setFocusProxy(ProjectNumberEdit);

    PopupMenu1->addSeparator();
    // This list is shown without a filter. The item is still enabled only for a saved project.
    Prosjektsystemer1 = addMenuItem(QStringLiteral("Prosjektsystemer"), [] { Windows().show<TSubProjectListForm>(); });
    Dokumenter1 = addMenuItem(QStringLiteral("Dokumenter"), [this] {
        ProjectJumps::Documents(QStringLiteral("document.projectid"), currentProject());
    });
    Timeregistreringer1 = addMenuItem(QStringLiteral("Timeregistreringer"), [this] {
        // Time registrations and postings are filtered on projectid, and only for a saved project.
        if (const qint64 id = currentProject(); id > 0)
            ProjectJumps::Filtered(DataModule().CalendarTable, SqlEquals(QStringLiteral("projectid"), id),
                                   WindowName<TCalendarRegListForm>());
    });
    Regnskapsposteringer1 = addMenuItem(QStringLiteral("Regnskapsposteringer"), [this] {
        if (const qint64 id = currentProject(); id > 0)
            ProjectJumps::Filtered(DataModule().EntriesTable, SqlEquals(QStringLiteral("projectid"), id),
                                   WindowName<TEntriesListForm>());
    });
    // The enabled states follow the menu opening and the project row and state.
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TProjectDataForm::updateWindowItems);
    connect(ds, &Dataset::currentChanged, this, &TProjectDataForm::updateWindowItems);
    connect(ds, &Dataset::stateChanged, this, &TProjectDataForm::updateWindowItems);
    updateWindowItems();
}

qint64 TProjectDataForm::currentProject() const
{
    Dataset* ds = dataset();
    // A row being inserted gives 0, because it has no saved id yet.
    if (!ds || !ds->isOpen() || ds->recNo() < 0 || ds->state() == Dataset::Insert) return 0;
    return ds->currentId();
}

void TProjectDataForm::updateWindowItems()
{
    // The row may show before the menu and buttons are made (a window made
    // while its dataset is open).
    if (!Regnskapsposteringer1 || !CompanyButton || !ContactButton) return;
    WindowRegistry& w = Windows();
    const bool row = currentProject() > 0;
    // A jump item needs a saved project and a registered window of its kind.
    Prosjektsystemer1->setEnabled(row && w.has<TSubProjectListForm>());
    Dokumenter1->setEnabled(row && w.has<TDocumentListForm>());
    Timeregistreringer1->setEnabled(row && w.has<TCalendarRegListForm>());
    Regnskapsposteringer1->setEnabled(row && w.has<TEntriesListForm>());
    Dataset* ds = dataset();
    // The company and contact buttons need only a current row, which may be unsaved.
    const bool any = ds && ds->isOpen() && ds->recNo() >= 0;
    CompanyButton->setEnabled(any && w.has<TCompanyDataForm>());
    ContactButton->setEnabled(any && w.has<TContactDataForm>());
}

void TProjectDataForm::CompanyButtonClick()
{
    // Without a company of its own the window would show somebody else's.
    ShowOwnRow(this, QStringLiteral("projectcompany"), LocateCompany, QStringLiteral("Prosjektet har ikke noe firma"),
               WindowName<TCompanyDataForm>());
}

void TProjectDataForm::ContactButtonClick()
{
    ShowOwnRow(this, QStringLiteral("projectcontact"), LocateContact,
               QStringLiteral("Prosjektet har ikke noen kontaktperson"), WindowName<TContactDataForm>());
}

void TProjectDataForm::ChoosePersons()
{
    Dataset* ds = dataset();
    if (!ds || !ds->isOpen() || ds->recNo() < 0) return;
    PersonsEdit->commit();
    SelectPersons(*ds);
}

void TProjectDataForm::IdEditChange()
{
    TDataForm::IdEditChange();
    // The part list names the project whose parts it shows.
    Dataset* ds = dataset();
    // The parts window's title is set to the project number and name, but only if that window
    // exists and there is a row.
    if (QWidget* parts = Windows().find(WindowName<TSubProjectListForm>()); parts && ds && ds->isOpen() && ds->recNo() >= 0)
        parts->setWindowTitle(ds->asString(QStringLiteral("projectnumber")) + QLatin1Char(' ') +
                              ds->asString(QStringLiteral("projectname")));
    updateWindowItems();
}

void TProjectDataForm::FormShow()
{
    // A closed project table is opened before the base class shows the row.
    if (Dataset* ds = dataset(); ds && !ds->isOpen()) DataModule().TableOpen(*ds);
    TDataForm::FormShow();
    // States are refreshed after the base show, which may have moved the row.
    updateWindowItems();
}

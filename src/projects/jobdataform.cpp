/*
 * Provides the record window for one row of the shared job query, laid out as two field panels and
 * a note. The persons field gets a chooser button, and the previous and next actions are removed.
 * FormShow opens the query if it is closed. On close, FormClose commits the controls and posts any
 * pending edit. It records the outcome in closedClean_, which closeEvent reads at once to refuse
 * the close while the row is still being edited.
 */
#include "projects/jobdataform.h"

#include "crm/personsselectform.h"
#include "data/datamodule.h"
#include "projects/projectdataform.h"
#include "ui/windowregistry.h"
#include "ui/tablelookup.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {
// An inserted row counts as being edited, the same as an edited one.
bool editing(const Dataset& ds) { return ds.state() == Dataset::Edit || ds.state() == Dataset::Insert; }

}  // namespace

TJobDataForm::TJobDataForm(QWidget* parent) : TDataForm(parent)
{
    setObjectName(QStringLiteral("JobDataForm"));
    setWindowTitle(QStringLiteral("Standardjobb"));
    captionPrefix = QStringLiteral("Standardjobb [");
    Dataset* ds = &DataModule().JobQuery;

    JobEdit = new TDBEdit(ds, QStringLiteral("job"));
    SubjectEdit = new TDBEdit(ds, QStringLiteral("subject"));
    LocationEdit = new TDBEdit(ds, QStringLiteral("location"));
    HoursEdit = new TDBEdit(ds, QStringLiteral("hours"));
    UserCombo = TableLookup(&DataModule().MyConnection, ds, QStringLiteral("userid"), QStringLiteral("users"),
                            QStringLiteral("initials"));
    RoutineEdit = new TDBEdit(ds, QStringLiteral("routine"));
    RoutineEdit->setToolTip(QStringLiteral("Intervallet jobben gjentas med"));
    // The three numeric fields are right-aligned and 90 pixels wide.
    for (TDBEdit* e : {JobEdit, HoursEdit, RoutineEdit}) {
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(90);
    }
    OutdoorBox = new TDBCheckBox(QStringLiteral("Ute"), ds, QStringLiteral("outdoor"));
    AlldayBox = new TDBCheckBox(QStringLiteral("Full dag"), ds, QStringLiteral("allday"));
    addFieldPanel({{QStringLiteral("Jobbnr.:"), JobEdit},
                   {QStringLiteral("Tekst:"), SubjectEdit},
                   {QStringLiteral("Sted:"), LocationEdit},
                   {QStringLiteral("Timeforbruk:"), HoursEdit},
                   {QStringLiteral("Ansatt:"), UserCombo},
                   {QStringLiteral("Intervall:"), RoutineEdit},
                   {QString(), inRow({OutdoorBox, AlldayBox, new QWidget}, 2)}});

    PersonsEdit = new TDBEdit(ds, QStringLiteral("persons"));
    // The button opens the persons chooser for the current row.
    PersonsButton = smallButton(QStringLiteral("..."), QStringLiteral("Velg personer"), [this] { ChoosePersons(); });
    CompanyCombo = TableLookup(&DataModule().MyConnection, ds, QStringLiteral("external_company"),
                               QStringLiteral("company"), QStringLiteral("companyname"));
    ContactCombo = TableLookup(&DataModule().MyConnection, ds, QStringLiteral("external_contact"),
                               QStringLiteral("contact"), QStringLiteral("realname"));
    ProjectCombo = TableLookup(&DataModule().MyConnection, ds, QStringLiteral("projectid"), QStringLiteral("project"),
                               QStringLiteral("projectname"));
    SystemCombo = TableLookup(&DataModule().MyConnection, ds, QStringLiteral("systemid"), QStringLiteral("subproject"),
                              QStringLiteral("systemname"));
    AssetCombo = TableLookup(&DataModule().MyConnection, ds, QStringLiteral("assetid"), QStringLiteral("asset"),
                             QStringLiteral("assetname"));
    addFieldPanel({{QStringLiteral("Personer:"), withButton(PersonsEdit, PersonsButton)},
                   {QStringLiteral("Firma:"), CompanyCombo},
                   {QStringLiteral("Kontakt:"), ContactCombo},
                   {QStringLiteral("Prosjekt:"), ProjectCombo},
                   {QStringLiteral("System:"), SystemCombo},
                   {QStringLiteral("Utstyr:"), AssetCombo}});
    NoteMemo = new TDBMemo(ds, QStringLiteral("object_text"));
    NoteMemo->setFixedHeight(90);
    addFieldPanel({{QString(), NoteMemo}});
    setDataset(ds);
    setClientWidth(440);
    setFocusProxy(JobEdit);
    // "Lagre", "Avbryt" and "Ny post" only.
    for (QAction* a : {Forrigepost1, Nestepost1}) {
        a->setVisible(false);
        a->setEnabled(false);
    }
}

void TJobDataForm::ChoosePersons()
{
    Dataset* ds = dataset();
    // The chooser needs an open dataset with a current row. Otherwise the click does nothing.
    if (!ds || !ds->isOpen() || ds->recNo() < 0) return;
    // Text still being typed is written to the field first, so SelectPersons works from it.
    PersonsEdit->commit();
    SelectPersons(*ds);
}

void TJobDataForm::FormShow()
{
    // A closed query is opened through JobSQLSelect, so it uses the session's filter and order. An
    // open query keeps its current row.
    if (Dataset* ds = dataset(); ds && !ds->isOpen()) DataModule().JobSQLSelect();
    TDataForm::FormShow();
}

void TJobDataForm::FormClose()
{
    TDataForm::FormClose();
    // The close counts as clean unless a pending edit fails to save below.
    closedClean_ = true;
    Dataset* ds = dataset();
    // A missing dataset, or one that is not editing, leaves the close clean.
    if (!ds || !editing(*ds)) return;
    // A pending edit is saved as the window closes; a refused save keeps
    // the window open with the row still in edit state.
    if (!CommitDataControls(this) || !ds->post()) closedClean_ = false;
}

void TJobDataForm::closeEvent(QCloseEvent* e)
{
    FormClose();
    // The close event is ignored, which keeps the window open.
    if (!closedClean_) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

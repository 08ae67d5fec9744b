/*
 * Provides the list window for standard jobs over the shared job query, with TJobDataForm as its
 * record window. Searching, header clicks and drops on the grid all write the session strings
 * Job_WHERE and Job_ORDER, and each of them ends in OpenData, which re-runs the select.
 * updateItems sets which jump items, the calendar action and delete are enabled. It runs when the
 * popup menu opens and when the query's row, state or open status changes.
 */
#include "projects/joblistform.h"

#include "data/sqlcondition.h"
#include "ui/datadrop.h"

#include "core/dialogs.h"
#include "core/textfil.h"
#include "data/datamodule.h"
#include "projects/jobdataform.h"
#include "projects/projectlistform.h"
#include "projects/projectrules.h"
#include "ui/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>

TJobListForm::TJobListForm(QWidget* parent) : TListForm(parent)
{
    setObjectName(QStringLiteral("JobListForm"));
    setWindowTitle(QStringLiteral("Standardjobber"));
    resize(480, 380);

    TDatabaseModule& dm = DataModule();
    // Each column is given as field, caption and width.
    setDataset(&dm.JobQuery, {{"job", "jobbnr.", 0}, {"subject", "navn", 300}});
    setSearchFields({QStringLiteral("subject"), QStringLiteral("location"), QStringLiteral("object_text")});
    setRecordWindow<TJobDataForm>();
    // A new job is made here and shown in its record window; there is no
    // "Rediger": a double click shows the job.
    Rediger1->setVisible(false);
    Rediger1->setEnabled(false);
    // A title click orders the select by the column's field.
    disconnect(Grid->horizontalHeader(), &QHeaderView::sectionClicked, Grid, nullptr);
    connect(Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (!Grid->gridModel()) return;
        const int f = Grid->gridModel()->fieldOfColumn(column);
        Dataset* ds = dataset();
        // A column with no dataset field behind it is ignored.
        if (!ds || f < 0 || f >= ds->fieldCount()) return;
        CurrentSession().Job_ORDER = ds->fieldName(f);
        OpenData();
    });

    Dokumenter1 = addWindowItem<TDocumentListForm>(jumpMenu(), QStringLiteral("Dokumenter"), [this] {
        ProjectJumps::Documents(QStringLiteral("document.jobid"), currentJob());
    });
    imeregistreringer1 = addWindowItem<TCalendarRegListForm>(jumpMenu(), QStringLiteral("Timeregistreringer"), [this] {
        // Time registrations are filtered on the job field, and only for a saved job.
        if (const qint64 id = currentJob(); id > 0)
            ProjectJumps::Filtered(DataModule().CalendarTable, SqlEquals(QStringLiteral("job"), id),
                                   WindowName<TCalendarRegListForm>());
    });
    GridDrops = new DropTarget(
        Grid, [this](const DropEvent& e) { return ColumnDrop(e, searchFields(), Grid->sortKeys()); },
        [this](const DropResult& r) {
            // Drops that neither filter, sort nor reread are ignored.
            if (!r.accepted || (!r.setFilter && r.sort.isEmpty() && !r.reread)) return;
            // A pending edit must post before the query is re-run. If it is refused, the filter
            // and order stay as they were.
            if (!PostPendingEdit(dataset())) return;
            if (r.setFilter) CurrentSession().Job_WHERE = r.filter;
            // The dropped sort is combined with the current order through ToggledOrder instead of
            // replacing it.
            if (!r.sort.isEmpty()) CurrentSession().Job_ORDER = ToggledOrder(CurrentSession().Job_ORDER, r.sort);
            OpenData();
        },
        [this] { return DatasetRow(dataset()); });

    PopupMenu1->addSeparator();
    Lagkalenderoppfring1 = new QAction(QStringLiteral("Lag kalenderoppføring"), this);
    Lagkalenderoppfring1->setObjectName(QStringLiteral("Lagkalenderoppfring1"));
    PopupMenu1->addAction(Lagkalenderoppfring1);
    connect(Lagkalenderoppfring1, &QAction::triggered, this, [this] { Lagkalenderoppfring1Click(); });
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TJobListForm::updateItems);
    connect(&dm.JobQuery, &Dataset::currentChanged, this, &TJobListForm::updateItems);
    connect(&dm.JobQuery, &Dataset::stateChanged, this, &TJobListForm::updateItems);
    connect(&dm.JobQuery, &Dataset::closed, this, &TJobListForm::updateItems);
    updateItems();
}

qint64 TJobListForm::currentJob() const
{
    Dataset* ds = dataset();
    // A row being inserted gives 0, because it has no saved id yet.
    if (!ds || !ds->isOpen() || ds->recNo() < 0 || ds->state() == Dataset::Insert) return 0;
    return ds->currentId();
}

void TJobListForm::updateItems()
{
    // Every item here needs a saved job to work from.
    const bool row = currentJob() > 0;
    Dokumenter1->setEnabled(row && Windows().has<TDocumentListForm>());
    imeregistreringer1->setEnabled(row && Windows().has<TCalendarRegListForm>());
    Lagkalenderoppfring1->setEnabled(row);
    Dataset* ds = dataset();
    // Delete needs only a current row, which may be unsaved.
    Slett1->setEnabled(ds && ds->isOpen() && ds->recNo() >= 0);
}

qint64 TJobListForm::Lagkalenderoppfring1Click()
{
    const qint64 job = currentJob();
    if (job <= 0) return 0;
    QString error;
    // The calendar entry is made from the job. A non-positive id means failure, with the reason in
    // error.
    const qint64 entry = Projects::MakeCalendarEntryFromJob(DataModule(), job, QDate(), &error);
    if (entry <= 0) {
        // A failure is both logged and shown, and the method returns 0.
        LogLine(QStringLiteral("FEIL: Lag kalenderoppføring fra standardjobb %1: %2").arg(job).arg(error));
        CurrentDialogs()->ShowMessage(QStringLiteral("Kalenderoppføringen ble ikke laget:\n") + error,
                                      QStringLiteral("Feil"));
        return 0;
    }
    // On success the calendar record window is shown and the new entry's id is returned.
    Windows().show<TCalendarDataForm>();
    return entry;
}

void TJobListForm::OpenData()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DataModule().JobSQLSelect();
    QApplication::restoreOverrideCursor();
    // The query's row may have changed, so the enabled states are recomputed.
    updateItems();
}

void TJobListForm::Oppdater1Click() { OpenData(); }

void TJobListForm::Sketter1Click()
{
    QString text;
    // Cancelling, or searching for empty text, leaves the current filter in place.
    if (!AskInputStr(QStringLiteral("Søk etter:"), text) || text.isEmpty()) return;
    // A search replaces the whole filter, and does not narrow the current one.
    CurrentSession().Job_WHERE = SearchCondition(text);
    OpenData();
}

void TJobListForm::Alle1Click()
{
    // Clearing Job_WHERE makes the next select return every job.
    CurrentSession().Job_WHERE.clear();
    OpenData();
}

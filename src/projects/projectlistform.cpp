/*
 * Builds the project list window over DataModule().ProjectTable and wires its menus to the windows
 * that hold a project's data. The constructor sets the columns, search fields and record window,
 * adds fixed status filters, and adds one jump item per related list. Each jump reads the selected
 * row through currentProject(), which gives 0 when no saved row is selected, and passes the
 * project id to a ProjectJumps function. updateJumps() works out again which items are enabled
 * each time PopupMenu1 opens.
 */
#include "projects/projectlistform.h"

#include "core/session.h"
#include "data/datamodule.h"
#include "data/sqlcondition.h"
#include "projects/projectdataform.h"
#include "ui/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace ProjectJumps {

// An id of 0 or less, which currentProject() and currentPart() return when no saved row is
// selected, opens nothing.
void Documents(const QString& column, qint64 id)
{
    if (id > 0) TListForm::ShowDocuments(column, id);
}

void Items(const QString& condition)
{
    // The condition is put in the session before the requery below, in the same order
    // MakeCalendarEntryFromJob uses with Job_WHERE and JobSQLSelect.
    CurrentSession().Items_WHERE = condition;
    // Only an item list that already exists and is visible is requeried here, under a wait cursor;
    // otherwise the list is just shown.
    if (QWidget* w = Windows().find(WindowName<TItemsListForm>()); w && w->isVisible()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        DataModule().ItemsSQLSelect();
        QApplication::restoreOverrideCursor();
    }
    Windows().show<TItemsListForm>();
}

void Filtered(Dataset& target, const QString& condition, const QString& windowClass)
{
    TListForm::ShowFiltered(target, condition, windowClass);
}

}  // namespace ProjectJumps

TProjectListForm::TProjectListForm(QWidget* parent) : TListForm(parent)
{
    setObjectName(QStringLiteral("ProjectListForm"));
    setWindowTitle(QStringLiteral("Prosjekter"));
    resize(800, 420);

    TDatabaseModule& dm = DataModule();
    // A project's dates are days: the list shows no time of day.
    for (Dataset* ds : {&dm.ProjectTable, &dm.SubProjectTable})
        for (const char* f : {"startdate", "enddate"}) ds->setDisplayFormat(QLatin1String(f), QStringLiteral("dd.MM.yyyy"));
    setDataset(&dm.ProjectTable, {{"projectnumber", "Prosjektnr.", 100},
                                  {"projectname", "Prosjektnavn", 300},
                                  {"startdate", "Startdato", 80},
                                  {"enddate", "Sluttdato", 80},
                                  {"department", "Avdeling", 200}});
    setSearchFields({QStringLiteral("projectname"), QStringLiteral("department"), QStringLiteral("projectlocation")});
    setRecordWindow<TProjectDataForm>();

    // The filters compare projectstatus with the values in Projects::StatusValues (5, 10, 15, 20):
    // "<20" matches 5, 10 and 15, and each of the other filters matches one value.
    Oppstartet1 = addFixedFilter(QStringLiteral("Oppstartet"), QStringLiteral("projectstatus<20"));
    Pgende1 = addFixedFilter(QStringLiteral("Pågående"), QStringLiteral("projectstatus=10"));
    Midlertidigatoppet1 = addFixedFilter(QStringLiteral("Midlertidig stoppet"), QStringLiteral("projectstatus=15"));
    Ferdigstilt1 = addFixedFilter(QStringLiteral("Ferdigstilt"), QStringLiteral("projectstatus=20"));
    // The user's own projects: the login is known only when the item is used.
    Minepgende1 = addFixedFilter(QStringLiteral("Mine pågående"), QString());
    Allemine1 = addFixedFilter(QStringLiteral("Alle mine"), QString());
    // Every slot of this form on triggered is dropped, including any that addFixedFilter may have
    // connected, so only the lambda below runs and it reads the login at click time.
    disconnect(Minepgende1, &QAction::triggered, this, nullptr);
    disconnect(Allemine1, &QAction::triggered, this, nullptr);
    // With MyLoginID 7 this applies "projectstatus<20 and internalcontact=7"; "Alle mine" builds
    // its condition with SqlEquals and has no status limit.
    connect(Minepgende1, &QAction::triggered, this,
            [this] { ApplyFilter(QStringLiteral("projectstatus<20 and internalcontact=") + QString::number(CurrentSession().MyLoginID)); });
    connect(Allemine1, &QAction::triggered, this,
            [this] { ApplyFilter(SqlEquals(QStringLiteral("internalcontact"), CurrentSession().MyLoginID)); });

    const QString P = QStringLiteral("projectid=");
    // pid reads the selected project when an item is clicked, not when the menu is built.
    auto pid = [this] { return QString::number(currentProject()); };
    Prosjektdeler1 = addWindowItem<TSubProjectListForm>(jumpMenu(), QStringLiteral("Prosjektdeler"),
                                                        [] { Windows().show<TSubProjectListForm>(); });
    Dokumenter1 = addWindowItem<TDocumentListForm>(jumpMenu(), QStringLiteral("Dokumenter"), [this] {
        ProjectJumps::Documents(QStringLiteral("document.projectid"), currentProject());
    });
    Timeregistreringer1 = addWindowItem<TCalendarRegListForm>(jumpMenu(), QStringLiteral("Timeregistreringer"), [this, P, pid] {
        if (currentProject() > 0)
            ProjectJumps::Filtered(DataModule().CalendarTable, P + pid(), WindowName<TCalendarRegListForm>());
    });
    Varetransaksjoner1 = addWindowItem<TItemsListForm>(jumpMenu(), QStringLiteral("Varetransaksjoner"),
                                                       [this] { Varetransaksjoner1Click(); });
    // jump makes the click handler for a list whose rows carry projectid; target is captured by
    // reference and used only at click time.
    auto jump = [this, P, pid](Dataset& target, const QString& cls) {
        return [this, P, pid, &target, cls] {
            if (currentProject() > 0) ProjectJumps::Filtered(target, P + pid(), cls);
        };
    };
    Tilbud1 = addWindowItem<TOfferListForm>(jumpMenu(), QStringLiteral("Tilbud"),
                                            jump(dm.OfferTable, WindowName<TOfferListForm>()));
    Ordrer1 = addWindowItem<TOrderListForm>(jumpMenu(), QStringLiteral("Ordrer"),
                                            jump(dm.OrderTable, WindowName<TOrderListForm>()));
    Innkjop1 = addWindowItem<TPOListForm>(jumpMenu(), QStringLiteral("Innkjøp"),
                                          jump(dm.POTable, WindowName<TPOListForm>()));
    Utstyr1 = addWindowItem<TAssetListForm>(jumpMenu(), QStringLiteral("Utstyr"),
                                            jump(dm.AssetTable, WindowName<TAssetListForm>()));
    PopupMenu1->addSeparator();
    Kalkulasjon1 = addWindowItem<TProjectCalcForm>(PopupMenu1, QStringLiteral("Kalkulasjon"),
                                                   [this] { if (currentProject() > 0) Windows().show<TProjectCalcForm>(); });
    // The selected row may change between openings, so the enabled state is worked out again each
    // time the menu opens; the call below sets it for the first show.
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TProjectListForm::updateJumps);
    updateJumps();
}

qint64 TProjectListForm::currentProject() const
{
    Dataset* ds = dataset();
    // A row that is being inserted has no stored id yet, so the Insert state counts as no project,
    // just like a closed dataset or a recNo below 0.
    if (!ds || !ds->isOpen() || ds->recNo() < 0 || ds->state() == Dataset::Insert) return 0;
    return ds->currentId();
}

void TProjectListForm::Varetransaksjoner1Click()
{
    if (const qint64 id = currentProject(); id > 0) ProjectJumps::Items(SqlEquals(QStringLiteral("projectid"), id));
}

void TProjectListForm::updateJumps()
{
    // An item is enabled only when a saved project is selected and the registry has that window
    // type.
    const bool row = currentProject() > 0;
    WindowRegistry& w = Windows();
    Prosjektdeler1->setEnabled(row && w.has<TSubProjectListForm>());
    Dokumenter1->setEnabled(row && w.has<TDocumentListForm>());
    Timeregistreringer1->setEnabled(row && w.has<TCalendarRegListForm>());
    Varetransaksjoner1->setEnabled(row && w.has<TItemsListForm>());
    Tilbud1->setEnabled(row && w.has<TOfferListForm>());
    Ordrer1->setEnabled(row && w.has<TOrderListForm>());
    Innkjop1->setEnabled(row && w.has<TPOListForm>());
    Utstyr1->setEnabled(row && w.has<TAssetListForm>());
    Kalkulasjon1->setEnabled(row && w.has<TProjectCalcForm>());
}

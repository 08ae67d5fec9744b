/*
 * Lists the parts of a project from DataModule().SubProjectTable and jumps from the selected part
 * to its documents, hours, item lines, offers, orders, purchases and equipment. Each jump reads
 * the part through currentPart() and its project through currentProject(). partCondition() joins
 * the two into a condition for the shared ProjectJumps functions. OpenData opens the project table
 * before the parts. FormShow titles the window after the project list's row and refreshes the
 * jumps.
 */
#include "projects/subprojectlistform.h"

#include "data/datamodule.h"
#include "projects/projectlistform.h"
#include "projects/subprojectdataform.h"
#include "ui/windowregistry.h"

#include <QAction>
#include <QMenu>

TSubProjectListForm::TSubProjectListForm(QWidget* parent) : TListForm(parent)
{
    setObjectName(QStringLiteral("SubProjectListForm"));
    setWindowTitle(QStringLiteral("Prosjektsystemer"));
    resize(440, 360);

    TDatabaseModule& dm = DataModule();
    setDataset(&dm.SubProjectTable, {{"systemnumber", "Nr.", 100}, {"systemname", "Navn", 300}});
    setSearchFields({QStringLiteral("systemnumber"), QStringLiteral("systemname"), QStringLiteral("department")});
    setRecordWindow<TSubProjectDataForm>();

    Dokumenter1 = addWindowItem<TDocumentListForm>(jumpMenu(), QStringLiteral("Dokumenter"), [this] {
        // Documents are matched on document.systemid, the part's id; ProjectJumps::Documents
        // ignores an id of 0.
        ProjectJumps::Documents(QStringLiteral("document.systemid"), currentPart());
    });
    auto jump = [this](Dataset& target, const QString& cls) {
        return [this, &target, cls] {
            // The condition is built at click time from the row selected then.
            if (currentPart() > 0) ProjectJumps::Filtered(target, partCondition(), cls);
        };
    };
    Timeregistreringer1 = addWindowItem<TCalendarRegListForm>(jumpMenu(), QStringLiteral("Timeregistreringer"),
                                                              jump(dm.CalendarTable, WindowName<TCalendarRegListForm>()));
    Varetransaksjoner1 = addWindowItem<TItemsListForm>(jumpMenu(), QStringLiteral("Varetransaksjoner"), [this] {
        // Item lines carry the part in subprojectid, so that column name is passed in place of the
        // default.
        if (currentPart() > 0) ProjectJumps::Items(partCondition(QStringLiteral("subprojectid")));
    });
    Tilbud1 = addWindowItem<TOfferListForm>(jumpMenu(), QStringLiteral("Tilbud"),
                                            jump(dm.OfferTable, WindowName<TOfferListForm>()));
    Ordrer1 = addWindowItem<TOrderListForm>(jumpMenu(), QStringLiteral("Ordrer"),
                                            jump(dm.OrderTable, WindowName<TOrderListForm>()));
    Innkjop1 = addWindowItem<TPOListForm>(jumpMenu(), QStringLiteral("Innkjøp"),
                                          jump(dm.POTable, WindowName<TPOListForm>()));
    Utstyr1 = addWindowItem<TAssetListForm>(jumpMenu(), QStringLiteral("Utstyr"),
                                            jump(dm.AssetTable, WindowName<TAssetListForm>()));
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TSubProjectListForm::updateJumps);
    updateJumps();
}

qint64 TSubProjectListForm::currentPart() const
{
    Dataset* ds = dataset();
    // This follows the same rule as the project list: a closed dataset, no row or a row being
    // inserted gives 0.
    if (!ds || !ds->isOpen() || ds->recNo() < 0 || ds->state() == Dataset::Insert) return 0;
    return ds->currentId();
}

qint64 TSubProjectListForm::currentProject() const
{
    Dataset* ds = dataset();
    // Unlike currentPart, an inserted row still answers here with the project it was given.
    if (!ds || !ds->isOpen() || ds->recNo() < 0) return 0;
    return ds->asInt(QStringLiteral("project"));
}

QString TSubProjectListForm::partCondition(const QString& partField) const
{
    // With project 12 and part 34, partCondition("subprojectid") gives "projectid=12 and
    // subprojectid=34".
    return QStringLiteral("projectid=%1 and %2=%3").arg(currentProject()).arg(partField).arg(currentPart());
}

void TSubProjectListForm::updateJumps()
{
    const bool row = currentPart() > 0;
    WindowRegistry& w = Windows();
    Dokumenter1->setEnabled(row && w.has<TDocumentListForm>());
    Timeregistreringer1->setEnabled(row && w.has<TCalendarRegListForm>());
    Varetransaksjoner1->setEnabled(row && w.has<TItemsListForm>());
    Tilbud1->setEnabled(row && w.has<TOfferListForm>());
    Ordrer1->setEnabled(row && w.has<TOrderListForm>());
    Innkjop1->setEnabled(row && w.has<TPOListForm>());
    Utstyr1->setEnabled(row && w.has<TAssetListForm>());
}

void TSubProjectListForm::OpenData()
{
    // The parts follow the project list's current row: that one is read first.
    TDatabaseModule& dm = DataModule();
    if (!dm.ProjectTable.isOpen()) dm.TableOpen(dm.ProjectTable);
    TListForm::OpenData();
}

void TSubProjectListForm::FormShow()
{
    TListForm::FormShow();
    Dataset& projects = DataModule().ProjectTable;
    if (projects.isOpen() && projects.recNo() >= 0)
        setWindowTitle(QStringLiteral("Systemer for ") + projects.asString(QStringLiteral("projectnumber")) +
                       QLatin1Char(' ') + projects.asString(QStringLiteral("projectname")));
    else
        setWindowTitle(QStringLiteral("Prosjektsystemer"));
    // The jumps are also worked out again here, not only when the menu opens, because the row may
    // have changed while the window was hidden.
    updateJumps();
}

// The project and project-part windows: the status filters and searches run
// against seeded rows, the parts that follow their project (also one made
// under a project not saved yet), the jumps, the company and contact
// buttons, and the calculation of registered hours and costs.
#include "ui/uitest.h"

#include "assets/assetdataform.h"
#include "core/session.h"
#include "projects/projectcalcform.h"
#include "projects/projectdataform.h"
#include "projects/projectlistform.h"
#include "projects/projectrules.h"
#include "projects/subprojectdataform.h"
#include "projects/subprojectlistform.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {

// Fixture for the project windows: each test starts from exactly the six seeded projects with
// login 7. Subprojects, calendar and item rows start empty, so every expected list can be read off
// the seed table.
class ProjectTest : public UiTest {
protected:
    // One project row as inserted: status is the stored projectstatus code and responsible goes
    // into internalcontact, which the "mine" filters compare with the login.
    struct Seed {
        const char* number;
        const char* name;
        int status;
        int responsible;
        const char* department;
        const char* location;
    };
    // Responsible 7 owns P-1, P-2, P-4 and P-5; 8 owns P-3 and P-6. Statuses 5, 10 and 15 are
    // below 20, and P-5 and P-6 at 20 are the completed ones. P-6's apostrophe feeds the quoting
    // case of the search test.
    static constexpr Seed seeds[] = {
        {"P-1", "Skole", 5, 7, "Bygg", "Oslo"},          {"P-2", "Hall", 10, 7, "Elektro", "Bergen"},
        {"P-3", "Kai", 10, 8, "Bygg", "Tromsø"},         {"P-4", "Bru", 15, 7, "Anlegg", "Oslo sentrum"},
        {"P-5", "Tunnel", 20, 7, "Anlegg", "Voss"},      {"P-6", "O'Neills pub", 20, 8, "Service", "Bodø"},
    };

    void SetUp() override
    {
        UiTest::SetUp();
        // Cleared before any window is made, so each test starts from that state.
        SetInputStrFunction(nullptr);
        // Set before the windows exist so the "mine" filters and the new-project defaults see
        // login 7.
        CurrentSession().MyLoginID = 7;
        // All four tables are emptied, so rows left by an earlier test cannot enter a list, a sum
        // or a MAX(id).
        for (const char* t : {"project", "subproject", "calendar", "items"})
            ASSERT_TRUE(db->admin().exec(QString("DELETE FROM `%1`").arg(t)));
        // The start dates run 2026-01-01 for P-1 up to 2026-01-06 for P-6; the date-picker check
        // expects P-4's 2026-01-04.
        int day = 1;
        for (const Seed& s : seeds)
            ASSERT_TRUE(db->admin().exec("INSERT INTO project (projectnumber, projectname, projectstatus, internalcontact, "
                                         "department, projectlocation, startdate) VALUES (?, ?, ?, ?, ?, ?, ?)",
                                         {s.number, QString::fromUtf8(s.name), s.status, s.responsible,
                                          QString::fromUtf8(s.department), QString::fromUtf8(s.location),
                                          QString("2026-01-%1 00:00:00").arg(day++, 2, 10, QChar('0'))}));
    }
    void TearDown() override
    {
        // Put back to 0 before the base teardown, so the login set here does not reach the next
        // fixture.
        CurrentSession().MyLoginID = 0;
        UiTest::TearDown();
    }
    // The project windows and stand-ins for the windows the jumps show.
    void make(StandIns standIns = {})
    {
        Windows().add<TProjectListForm>();
        Windows().add<TProjectDataForm>();
        Windows().add<TSubProjectListForm>();
        Windows().add<TSubProjectDataForm>();
        Windows().add<TProjectCalcForm>();
        for (auto standIn : standIns) standIn();
        // The pointers are fetched only after createAll; get before it would have nothing built to
        // return.
        Windows().createAll();
        list = Windows().get<TProjectListForm>();
        data = Windows().get<TProjectDataForm>();
        parts = Windows().get<TSubProjectListForm>();
    }
    // Reads the id straight from the table by project number; used only with the fixed seed
    // numbers.
    qint64 idOf(const char* number)
    {
        return scalar(QString("SELECT id FROM project WHERE projectnumber='%1'").arg(number)).toLongLong();
    }
    // Uses EXPECT rather than ASSERT because an ASSERT macro can only return from a void function.
    // The new id is taken as the highest id in subproject, which holds because each test starts
    // with that table empty.
    qint64 addPart(qint64 project, const char* number, const char* name = "Del")
    {
        EXPECT_TRUE(db->admin().exec("INSERT INTO subproject (project, systemnumber, systemname) VALUES (?, ?, ?)",
                                     {project, number, name}));
        return scalar("SELECT MAX(id) FROM subproject").toLongLong();
    }
    // The projectnumber column of the shared project dataset, in the order the list shows it;
    // every filter check compares against this.
    QStringList numbers() { return column(dm->ProjectTable, "projectnumber"); }

    TProjectListForm* list = nullptr;
    TProjectDataForm* data = nullptr;
    TSubProjectListForm* parts = nullptr;
};

// Each status item must show exactly its matching projects. The expected lists come from the
// seeds: status 10 gives P-2 and P-3, 15 gives P-4, and 20 gives P-5 and P-6. Login 7 with a
// status below 20 gives P-1, P-2 and P-4.
TEST_F(ProjectTest, FiltersShowExactlyTheirProjects)
{
    make();
    list->show();
    // The list opens with the standing filter: everything not completed.
    EXPECT_EQ(numbers(), QStringList({"P-1", "P-2", "P-3", "P-4"}));
    // The cases run in order on the same list, so each filter must replace the one before it
    // rather than narrow it.
    const std::pair<QAction*, QStringList> cases[] = {
        {list->Pgende1, {"P-2", "P-3"}},
        {list->Midlertidigatoppet1, {"P-4"}},
        {list->Ferdigstilt1, {"P-5", "P-6"}},
        {list->Oppstartet1, {"P-1", "P-2", "P-3", "P-4"}},  // "Ikke startet" too
        {list->Minepgende1, {"P-1", "P-2", "P-4"}},        // every status below 20, not only 10
        {list->Allemine1, {"P-1", "P-2", "P-4", "P-5"}},
        {list->Alle1, {"P-1", "P-2", "P-3", "P-4", "P-5", "P-6"}},
    };
    for (const auto& [action, expected] : cases) {
        // Labels a failure with the item's caption so the failing case can be told apart.
        SCOPED_TRACE(action->text().toStdString());
        action->trigger();
        EXPECT_EQ(numbers(), expected);
    }
    // The login is read when the item is used, not when the window was made.
    CurrentSession().MyLoginID = 8;
    // With login 8 the same item now gives P-3 and P-6, the rows whose internalcontact is 8.
    list->Allemine1->trigger();
    EXPECT_EQ(numbers(), QStringList({"P-3", "P-6"}));
}

// The search item asks for a text through the dialog stub and filters on name, department and
// address. Matching is case-insensitive: "oslo" finds both "Oslo" and "Oslo sentrum".
TEST_F(ProjectTest, SearchLooksInNameDepartmentAndAddress)
{
    make();
    list->show();
    const std::pair<QString, QStringList> cases[] = {
        {"oslo", {"P-1", "P-4"}},          // the project address
        {"Anlegg", {"P-4", "P-5"}},       // the department
        {"Kai", {"P-3"}},                 // the name
        {"O'Neill", {"P-6"}},             // a quote is data, not SQL
        {"finnes ikke", {}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        // The queued answer is what the search prompt receives; one is pushed for each trigger.
        dialogs().inputAnswers.push_back(text);
        list->Sketter1->trigger();
        EXPECT_EQ(numbers(), expected);
    }
}

// The part list is tied to the current project row. Moving the project dataset refilters it
// without any action, and a new part takes the current project's id.
TEST_F(ProjectTest, PartsFollowTheCurrentProject)
{
    const qint64 p1 = idOf("P-1"), p2 = idOf("P-2");
    addPart(p1, "10", "Fundament");
    addPart(p1, "20", "Tak");
    addPart(p2, "10", "Tavle");
    make();
    list->show();
    // Locating P-1 before opening the part list means the list's first filter already belongs to
    // P-1.
    ASSERT_TRUE(dm->ProjectTable.locate("id", p1));
    list->Prosjektdeler1->trigger();
    ASSERT_TRUE(parts->isVisible());
    EXPECT_EQ(column(dm->SubProjectTable, "systemname"), QStringList({"Fundament", "Tak"}));
    // The title joins the project number and name.
    EXPECT_EQ(parts->windowTitle(), "Systemer for P-1 Skole");
    // Only the project dataset moves here; the part list's rows change with it.
    ASSERT_TRUE(dm->ProjectTable.locate("id", p2));
    EXPECT_EQ(column(dm->SubProjectTable, "systemname"), QStringList({"Tavle"}));
    // "Vis alle" clears the search but keeps to the project's parts.
    dialogs().inputAnswers.push_back("Tak");
    parts->Sketter1->trigger();
    // "Tak" belongs to P-1, so a search inside P-2's parts finds nothing.
    EXPECT_TRUE(dm->SubProjectTable.isEmpty());
    parts->Alle1->trigger();
    EXPECT_EQ(column(dm->SubProjectTable, "systemname"), QStringList({"Tavle"}));

    // A part made from the part list belongs to the current project.
    parts->Ny1->trigger();
    ASSERT_EQ(dm->SubProjectTable.state(), Dataset::Insert);
    dm->SubProjectTable.setValue("systemnumber", "30");
    ASSERT_TRUE(dm->SubProjectTable.post());
    // The part was made while P-2 was current, so its stored project is P-2's id.
    EXPECT_EQ(scalar("SELECT project FROM subproject WHERE systemnumber='30'").toLongLong(), p2);
}

// A part started while the project row is still being inserted must not be stored under a missing
// project id. Starting it saves the project first, and a part still pending is posted before the
// project list moves.
TEST_F(ProjectTest, PartUnderAnUnsavedProjectGetsTheSavedProjectsId)
{
    make();
    list->show();
    parts->show();
    // A new project, not saved yet, as the record window's "Ny post" leaves it.
    list->Ny1->trigger();
    // The project row is left in Insert state with a number only, as the record window leaves it.
    ASSERT_EQ(dm->ProjectTable.state(), Dataset::Insert);
    dm->ProjectTable.setValue("projectnumber", "P-NY");
    // A part made now saves the project first and is put under it.
    parts->Ny1->trigger();
    ASSERT_EQ(dm->SubProjectTable.state(), Dataset::Insert);
    // The id can only be read from the table if starting the part saved the project.
    const qint64 project = idOf("P-NY");
    ASSERT_GT(project, 0);
    // Browse shows the project row was posted, not just given a value.
    EXPECT_EQ(dm->ProjectTable.state(), Dataset::Browse);
    dm->SubProjectTable.setValue("systemnumber", "1");
    ASSERT_TRUE(dm->SubProjectTable.post());
    EXPECT_EQ(scalar("SELECT project FROM subproject WHERE systemnumber='1'").toLongLong(), project);
    // No part may be stored under project 0, the id an unsaved row would have given it.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM subproject WHERE project=0"), "0");
    EXPECT_EQ(column(dm->SubProjectTable, "systemnumber"), QStringList({"1"}));

    // A pending part is saved under its own project when the project list moves on.
    parts->Ny1->trigger();
    dm->SubProjectTable.setValue("systemnumber", "2");
    // Moving the project list posts part 2 while its project is still current, so it lands under
    // P-NY and not under P-2.
    ASSERT_TRUE(dm->ProjectTable.locate("projectnumber", "P-2"));
    EXPECT_EQ(scalar("SELECT project FROM subproject WHERE systemnumber='2'").toLongLong(), project);
    EXPECT_TRUE(dm->SubProjectTable.isEmpty());  // P-2 has none
}

// A new project gets the status "Ikke startet" and the number after the
// highest whole project number (the year's first when there is none); a
// number another workstation took meanwhile gives way to the next one.
TEST_F(ProjectTest, NewProjectGetsNumberAndStatus)
{
    make();
    list->show();
    // The year's first number is the two-digit year times 1000 plus 1, so in 2026 it is 26001.
    // Status 5 is the one the comment above calls "Ikke startet".
    const QString first = QString::number(QDate::currentDate().year() % 100 * 1000 + 1);
    list->Ny1->trigger();
    ASSERT_EQ(dm->ProjectTable.state(), Dataset::Insert);
    EXPECT_EQ(dm->ProjectTable.asString("projectnumber"), first);
    EXPECT_EQ(dm->ProjectTable.asInt("projectstatus"), 5);
    dm->ProjectTable.setValue("projectname", "Ny hall");
    ASSERT_TRUE(dm->ProjectTable.post());
    EXPECT_EQ(scalar("SELECT CONCAT(projectnumber, '|', projectstatus) FROM project WHERE projectname='Ny hall'"),
              first + "|5");

    // With 26041 as the highest whole number, the next suggestion is 26042.
    ASSERT_TRUE(db->admin().exec("INSERT INTO project (projectnumber, projectname) VALUES ('26041', 'Eldre')"));
    list->Ny1->trigger();
    EXPECT_EQ(dm->ProjectTable.asString("projectnumber"), "26042");
    // Stands for another workstation saving 26042 between the suggestion and the post; the post
    // must then move on to 26043.
    ASSERT_TRUE(db->admin().exec("INSERT INTO project (projectnumber, projectname) VALUES ('26042', 'Annen maskin')"));
    dm->ProjectTable.setValue("projectname", "Kai 2");
    ASSERT_TRUE(dm->ProjectTable.post());
    EXPECT_EQ(scalar("SELECT projectnumber FROM project WHERE projectname='Kai 2'"), "26043");

    // A new part is "Ikke startet" too.
    parts->show();
    parts->Ny1->trigger();
    EXPECT_EQ(dm->SubProjectTable.asInt("systemstatus"), 5);
    // Cancelled so the pending part is not posted during teardown.
    dm->SubProjectTable.cancel();
}

// A part cannot be made with no current project, and a project the server refuses to save takes no
// part with it.
TEST_F(ProjectTest, PartWithoutAnyProjectIsRefused)
{
    make();
    list->show();
    // A search that matches nothing leaves the project dataset empty, so there is no project to
    // attach a part to.
    dialogs().inputAnswers.push_back("finnes ikke");
    list->Sketter1->trigger();
    ASSERT_TRUE(dm->ProjectTable.isEmpty());
    parts->show();
    parts->Ny1->trigger();
    // The refusal shows a message and leaves the part dataset out of Insert state.
    EXPECT_NE(dm->SubProjectTable.state(), Dataset::Insert);
    EXPECT_FALSE(dialogs().lastMessage().isEmpty());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM subproject"), "0");
    // A project whose save the server refuses takes no part with it either.
    ASSERT_TRUE(db->admin().exec("ALTER TABLE project ADD CONSTRAINT chk_test CHECK (projectnumber<>'FEIL')"));
    // "Alle" brings the rows back after the empty search, so Ny1 works on a normal list.
    list->Alle1->trigger();
    list->Ny1->trigger();
    dm->ProjectTable.setValue("projectnumber", "FEIL");
    // Only the message count before the trigger is kept, so the check is that the refusal added at
    // least one message.
    const size_t messages = dialogs().messages.size();
    parts->Ny1->trigger();
    EXPECT_GT(dialogs().messages.size(), messages);
    // The refused project stays in Insert with its typed number rather than being dropped.
    EXPECT_EQ(dm->ProjectTable.state(), Dataset::Insert);
    EXPECT_NE(dm->SubProjectTable.state(), Dataset::Insert);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM subproject"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM project WHERE projectnumber='FEIL'"), "0");
}

// Each jump filters its target on the current project, or on project and part from the part list.
// Item and document jumps pass their condition through session WHERE strings instead of a dataset
// filter.
TEST_F(ProjectTest, JumpsCarryTheProjectAndThePart)
{
    const qint64 p = idOf("P-2");
    const qint64 s = addPart(p, "10");
    make({&AddStandIn<TDocumentListForm>, &AddStandIn<TCalendarRegListForm>, &AddStandIn<TItemsListForm>,
          &AddStandIn<TOfferListForm>, &AddStandIn<TOrderListForm>, &AddStandIn<TPOListForm>,
          &AddStandIn<TAssetListForm>, &AddStandIn<TEntriesListForm>});
    list->show();
    ASSERT_TRUE(dm->ProjectTable.locate("id", p));
    const QString P = QString::number(p), S = QString::number(s);
    struct Case {
        QAction* action;
        Dataset* target;  // null: the select state named below
        QString condition;
    };
    // Opening the popup and calling updateJumps first settles each item's enabled state before it
    // is checked.
    list->PopupMenu1Popup();
    list->updateJumps();
    const Case projectCases[] = {
        {list->Timeregistreringer1, &dm->CalendarTable, "projectid=" + P},
        {list->Tilbud1, &dm->OfferTable, "projectid=" + P},
        {list->Ordrer1, &dm->OrderTable, "projectid=" + P},
        {list->Innkjop1, &dm->POTable, "projectid=" + P},
        {list->Utstyr1, &dm->AssetTable, "projectid=" + P},
        {data->Timeregistreringer1, &dm->CalendarTable, "projectid=" + P},
        {data->Regnskapsposteringer1, &dm->EntriesTable, "projectid=" + P},
    };
    // The record window's items are updated separately from the list's.
    data->updateWindowItems();
    for (const Case& c : projectCases) {
        SCOPED_TRACE(c.action->text().toStdString());
        ASSERT_TRUE(c.action->isEnabled());
        c.action->trigger();
        EXPECT_EQ(c.target->filter(), c.condition);
    }
    // Item transactions get their condition through the session string, not a dataset filter.
    list->Varetransaksjoner1->trigger();
    EXPECT_EQ(CurrentSession().Items_WHERE, "projectid=" + P);
    list->Dokumenter1->trigger();
    // The document condition names the table, giving "document.projectid=" and the id.
    EXPECT_EQ(CurrentSession().Document_WHERE, "document.projectid=" + P);

    parts->show();
    ASSERT_TRUE(dm->SubProjectTable.locate("id", s));
    parts->PopupMenu1Popup();
    parts->updateJumps();
    // With P-2's id in P and the part's id in S, every part jump expects "projectid=P and
    // systemid=S".
    const QString both = "projectid=" + P + " and systemid=" + S;
    const Case partCases[] = {
        {parts->Timeregistreringer1, &dm->CalendarTable, both},
        {parts->Tilbud1, &dm->OfferTable, both},
        {parts->Ordrer1, &dm->OrderTable, both},
        {parts->Innkjop1, &dm->POTable, both},
        {parts->Utstyr1, &dm->AssetTable, both},
    };
    for (const Case& c : partCases) {
        SCOPED_TRACE(c.action->text().toStdString());
        ASSERT_TRUE(c.action->isEnabled());
        c.action->trigger();
        EXPECT_EQ(c.target->filter(), c.condition);
    }
    // Item lines name the part in subprojectid.
    parts->Varetransaksjoner1->trigger();
    EXPECT_EQ(CurrentSession().Items_WHERE, "projectid=" + P + " and subprojectid=" + S);
    parts->Dokumenter1->trigger();
    // The part's document jump keeps the part only and leaves out the project.
    EXPECT_EQ(CurrentSession().Document_WHERE, "document.systemid=" + S);
}

// While the current project row is still being inserted it has no stored id, so the jumps and the
// calculation item are disabled.
TEST_F(ProjectTest, JumpsNeedASavedProject)
{
    make({&AddStandIn<TCalendarRegListForm>, &AddStandIn<TOrderListForm>});
    list->show();
    list->Ny1->trigger();
    // Called after Ny1 so the enabled states reflect the inserting row.
    list->updateJumps();
    EXPECT_FALSE(list->Ordrer1->isEnabled());
    EXPECT_FALSE(list->Timeregistreringer1->isEnabled());
    EXPECT_FALSE(list->Kalkulasjon1->isEnabled());
}

// The company and contact buttons move the shared datasets to the project's own company and
// contact and show their windows, even when those datasets were filtered to other rows.
TEST_F(ProjectTest, CompanyAndContactButtonsShowTheProjectsOwn)
{
    ASSERT_TRUE(db->admin().exec("INSERT INTO company (id, companyname) VALUES (9001, 'Prosjekteier AS'), (9002, 'Annen AS')"));
    ASSERT_TRUE(db->admin().exec("INSERT INTO contact (id, realname, companyid) VALUES (9101, 'Kari Prosjekt', 9001), "
                                 "(9102, 'Ola Annen', 9002)"));
    ASSERT_TRUE(db->admin().exec("UPDATE project SET projectcompany=9001, projectcontact=9101 WHERE projectnumber='P-2'"));
    make({&AddStandIn<TCompanyDataForm>, &AddStandIn<TContactDataForm>});
    // The shared datasets stand elsewhere; the company list even hides the project's company.
    dm->CompanyTable.setFilter("id=9002");
    // The company dataset is opened filtered to 9002 alone, so finding 9001 needs a new filter,
    // not a move within the rows already shown.
    ASSERT_TRUE(dm->TableOpen(dm->CompanyTable, true));
    CurrentSession().Contact_WHERE = "contact.id=9102";
    // The contact query is reselected with only contact 9102.
    dm->ContactSQLSelect();
    list->show();
    ASSERT_TRUE(dm->ProjectTable.locate("projectnumber", "P-2"));
    data->show();
    data->CompanyButton->click();
    EXPECT_EQ(dm->CompanyTable.currentId(), 9001);
    EXPECT_TRUE(Windows().find("TCompanyDataForm")->isVisible());
    data->ContactButton->click();
    EXPECT_EQ(dm->ContactQuery.currentId(), 9101);
    EXPECT_TRUE(Windows().find("TContactDataForm")->isVisible());

    // A project without a company says so and moves nothing.
    ASSERT_TRUE(dm->ProjectTable.locate("projectnumber", "P-3"));
    // P-3 has no projectcompany, so the click only shows a message.
    data->CompanyButton->click();
    EXPECT_EQ(dm->CompanyTable.currentId(), 9001);
    EXPECT_EQ(dialogs().lastMessage(), "Prosjektet har ikke noe firma");
}

// The record window's title carries the id and the part list's title carries number and name. The
// status buttons map to stored codes, and a date double-click works through the calendar popup.
TEST_F(ProjectTest, RecordWindowCaptionsAndStatus)
{
    const qint64 p = idOf("P-4");
    make();
    list->show();
    ASSERT_TRUE(dm->ProjectTable.locate("id", p));
    data->show();
    EXPECT_EQ(data->windowTitle(), QString("Prosjektdata [%1]").arg(p));
    EXPECT_EQ(parts->windowTitle(), "P-4 Bru");
    // The status codes 5, 10, 15 and 20 take indexes 0 to 3, so P-4's 15 shows as index 2.
    EXPECT_EQ(data->StatusGroup->itemIndex(), 2);  // 15 "Midlertidig stoppet"
    // Index 3 stores 20, which the read-back below checks.
    data->StatusGroup->chooseIndex(3);
    ASSERT_TRUE(dm->ProjectTable.post());
    EXPECT_EQ(scalar(QString("SELECT projectstatus FROM project WHERE id=%1").arg(p)), "20");

    // A double click on a date: the calendar opens on the stored date (today
    // when there is none) and the row takes the chosen day.
    EXPECT_EQ(PickDateWithDoubleClick(data->StartDateEdit, QDate(2027, 3, 15)), QDate(2026, 1, 4));
    // Picking a date puts the row into Edit, so the post below writes both dates.
    EXPECT_EQ(dm->ProjectTable.state(), Dataset::Edit);
    // P-4 was seeded with no enddate, so the calendar opens on today.
    EXPECT_EQ(PickDateWithDoubleClick(data->EndDateEdit, QDate(2027, 3, 15)), QDate::currentDate());
    ASSERT_TRUE(dm->ProjectTable.post());
    EXPECT_EQ(scalar(QString("SELECT CONCAT(startdate, '|', enddate) FROM project WHERE id=%1").arg(p)),
              "2027-03-15 00:00:00|2027-03-15 00:00:00");
}

// The registered figures: what counts, per part, and written back.
class ProjectCalcTest : public ProjectTest {
protected:
    // One project (P-2) holds registrations on parts A and B, on no part, and of kinds that must
    // not count. The other project (P-3) has rows on part A, which must stay out of P-2's sums.
    void SetUp() override
    {
        ProjectTest::SetUp();
        project = idOf("P-2");
        other = idOf("P-3");
        partA = addPart(project, "A");
        partB = addPart(project, "B");
        // Part C has nothing registered, so its stored figures must come out 0/0.
        addPart(project, "C");  // nothing registered
        // Hours: normal and overtime count; calendar-only entries and absence do not.
        struct Hours {
            qint64 project, part;
            int timetype;
            double normal, h50, h100;
        };
        // Timetypes 1, 2 and 3 count as normal plus 50% plus 100% hours, while types 0 and 16 do
        // not. Part A gets 7.5+2 and 1+0.5, which is 11. Part B gets 4, and the row on part 0
        // gives 2. The other project's 100 hours stay out.
        const Hours hours[] = {
            {project, partA, 1, 7.5, 2, 0},  {project, partA, 3, 1, 0, 0.5}, {project, partB, 2, 4, 0, 0},
            {project, 0, 1, 2, 0, 0},        {project, partA, 0, 8, 0, 0},   {project, partB, 16, 7.5, 0, 0},
            {other, partA, 1, 100, 0, 0},
        };
        for (const Hours& h : hours)
            ASSERT_TRUE(db->admin().exec("INSERT INTO calendar (projectid, systemid, timetype, hours, hours_50, "
                                         "hours_100, status) VALUES (?, ?, ?, ?, ?, ?, 20)",
                                         {h.project, h.part, h.timetype, h.normal, h.h50, h.h100}));
        // Goods: order lines and free lines count at cost; offers, purchases and invoices do not.
        struct Line {
            qint64 project, part;
            int orderid, offerid, poid, invoiceid;
            double count, cost;
        };
        // Only the order line (2 x 100 on A) and the free line (3 x 10 on B) count. The 50 x 100
        // lines on an offer, a purchase or an invoice, and the other project's line, do not.
        const Line lines[] = {
            {project, partA, 1, 0, 0, 0, 2, 100},   {project, partB, 0, 0, 0, 0, 3, 10},
            {project, partA, 0, 5, 0, 0, 50, 100},  {project, partA, 0, 0, 6, 0, 50, 100},
            {project, partA, 0, 0, 0, 7, 50, 100},  {other, partA, 1, 0, 0, 0, 50, 100},
        };
        for (const Line& l : lines)
            ASSERT_TRUE(db->admin().exec("INSERT INTO items (projectid, subprojectid, orderid, offerid, poid, invoiceid, "
                                         "itemcount, cost) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                                         {l.project, l.part, l.orderid, l.offerid, l.poid, l.invoiceid, l.count, l.cost}));
    }
    // Filled in SetUp for the tests that build on these rows.
    qint64 project = 0, other = 0, partA = 0, partB = 0;
};

TEST_F(ProjectCalcTest, RegisteredHoursAndCostsPerPart)
{
    // 500 is the hourly cost rate applied to the counted hours.
    Projects::Registered r;
    ASSERT_TRUE(Projects::ReadRegistered(dm->MyConnection, project, 500, r));
    // A: 7.5+2 and 1+0.5 hours, one order line of 2 x 100.
    EXPECT_DOUBLE_EQ(r.part(partA).hours, 11);
    EXPECT_DOUBLE_EQ(r.part(partA).cost, 11 * 500 + 200);
    EXPECT_DOUBLE_EQ(r.part(partB).hours, 4);
    EXPECT_DOUBLE_EQ(r.part(partB).cost, 4 * 500 + 30);
    EXPECT_DOUBLE_EQ(r.part(0).hours, 2);
    // The total takes in part 0's hours too: 11 + 4 + 2 = 17. Costs are 17 x 500 + 200 + 30 =
    // 8730.
    EXPECT_DOUBLE_EQ(r.total.hours, 17);
    EXPECT_DOUBLE_EQ(r.total.cost, 17 * 500 + 230);

    // Every part starts from 99, so C showing 0/0 proves that storing also resets parts with no
    // registrations.
    ASSERT_TRUE(db->admin().exec("UPDATE subproject SET acc_hours=99, acc_cost=99"));
    ASSERT_TRUE(Projects::StoreRegistered(dm->MyConnection, project, r));
    // The project row gets the totals, and each part gets its hours and its hours x 500 plus
    // goods: A has 5500 + 200 = 5700 and B has 2000 + 30 = 2030.
    EXPECT_EQ(scalar(QString("SELECT CONCAT(acc_hours, '/', acc_cost) FROM project WHERE id=%1").arg(project)), "17/8730");
    EXPECT_EQ(scalar(QString("SELECT GROUP_CONCAT(CONCAT(systemnumber, ':', acc_hours, '/', acc_cost) ORDER BY "
                             "systemnumber) FROM subproject WHERE project=%1").arg(project)),
              "A:11/5700,B:4/2030,C:0/0");
    // Another project's parts are not touched.
    EXPECT_EQ(scalar(QString("SELECT COUNT(*) FROM project WHERE id=%1 AND acc_hours<>0").arg(other)), "0");

    // A project with nothing registered sums to nothing.
    ASSERT_TRUE(Projects::ReadRegistered(dm->MyConnection, idOf("P-1"), 500, r));
    // Reusing r shows that reading clears the earlier figures instead of adding to them.
    EXPECT_EQ(r.total.hours, 0);
    EXPECT_TRUE(r.parts.empty());
}

// Hours moved into an order with "Hent til ordre" count once, as hours:
// the order line made from them is not goods; other lines of the order
// (and a hand-made "TIM" line for another day) still are.
TEST_F(ProjectCalcTest, HoursMovedToAnOrderCountOnce)
{
    // P-1 has no seeded registrations, so only the rows below enter the sums.
    const qint64 p = idOf("P-1");
    // 7.5 normal plus 4 overtime hours gives 11.5. The row is marked as read to order 9 and runs
    // from 07:00 to 19:00 on 2026-12-01.
    ASSERT_TRUE(db->admin().exec("INSERT INTO calendar (projectid, systemid, timetype, hours, hours_50, status, read_order, "
                                 "orderid, time_from, time_to) VALUES (?, 0, 1, 7.5, 4, 20, 1, 9, '2026-12-01 07:00:00', "
                                 "'2026-12-01 19:00:00')",
                                 {p}));
    struct Line {
        const char* code;
        const char* piece;
        double count, cost;
    };
    // The first line has the calendar row's day as its code and its 11.5 hours, so it is the one
    // made from those hours and is left out of goods. The metre line (10 x 8) and the 900903 TIM
    // line (2 x 450) count.
    const Line lines[] = {{"01.12.2026", "TIM", 11.5, 450}, {"100102", "m", 10, 8}, {"900903", "TIM", 2, 450}};
    for (const Line& l : lines)
        ASSERT_TRUE(db->admin().exec("INSERT INTO items (projectid, orderid, productcode, piece, itemcount, cost) "
                                     "VALUES (?, 9, ?, ?, ?, ?)",
                                     {p, QString(l.code), QString(l.piece), l.count, l.cost}));
    Projects::Registered r;
    ASSERT_TRUE(Projects::ReadRegistered(dm->MyConnection, p, 450, r));
    EXPECT_DOUBLE_EQ(r.total.hours, 11.5);
    // 11.5 x 450 = 5175 for hours, plus 80 and 900 for goods, is 6155.
    EXPECT_DOUBLE_EQ(r.total.cost, 11.5 * 450 + 10 * 8 + 2 * 450);
}

// The calculation window shows the registered figures in Norwegian number format and follows the
// current project. Its save and cancel items act only on an edited project row, and fetching the
// figures writes them back without touching the hand-typed calculation.
TEST_F(ProjectCalcTest, WindowShowsAndStoresTheFigures)
{
    {
        // The braces end the section object's lifetime right after the cost rate is written.
        MainIniSection s("STANDARD");
        SetRegStr("Arbeid_Kostpris", "500");
    }
    make();
    list->show();
    ASSERT_TRUE(dm->ProjectTable.locate("id", project));
    ASSERT_TRUE(list->Kalkulasjon1->isEnabled());
    list->Kalkulasjon1->trigger();
    auto* calc = Windows().get<TProjectCalcForm>();
    ASSERT_TRUE(calc->isVisible());
    EXPECT_EQ(calc->windowTitle(), "Kalkulasjon prosjekt P-2");
    // 17 hours in the Norwegian format, with a comma as decimal mark.
    EXPECT_EQ(calc->RegHoursLabel->text(), "17,00");
    // The Norwegian format groups thousands with a non-breaking space (0xA0), so 8730 shows as "8
    // 730,00".
    EXPECT_EQ(calc->RegCostLabel->text(), QString("8 730,00").replace(' ', QChar(0xA0)));
    EXPECT_EQ(column(dm->SubProjectTable, "systemnumber"), QStringList({"A", "B", "C"}));

    // Lagre and Avbryt act on the project row only while it is edited.
    calc->PopupMenu1Popup();
    // The project row is in Browse here, so there is nothing to save.
    EXPECT_FALSE(calc->Lagre1->isEnabled());
    dm->ProjectTable.setValue("calc_hours", 40.0);
    calc->PopupMenu1Popup();
    ASSERT_TRUE(calc->Lagre1->isEnabled());
    // Cancel drops the typed 40, and the field goes back to the stored 0.
    calc->Avbryt1->trigger();
    EXPECT_EQ(dm->ProjectTable.asFloat("calc_hours"), 0);
    dm->ProjectTable.setValue("calc_hours", 40.0);
    calc->Lagre1->trigger();
    EXPECT_EQ(scalar(QString("SELECT calc_hours FROM project WHERE id=%1").arg(project)), "40");

    // Fetching writes the figures from ProjectCalcTest's SetUp into the project row and its parts:
    // 17 hours, 8730 in cost, and 11, 4 and 0 hours for A, B and C.
    calc->HentRegistrert1->trigger();
    EXPECT_EQ(dm->ProjectTable.asFloat("acc_hours"), 17);
    EXPECT_EQ(dm->ProjectTable.asFloat("acc_cost"), 8730);
    EXPECT_EQ(column(dm->SubProjectTable, "acc_hours"), QStringList({"11", "4", "0"}));
    // The hand-typed calculation stays.
    EXPECT_EQ(dm->ProjectTable.asFloat("calc_hours"), 40);

    // Moving to another project follows it.
    ASSERT_TRUE(dm->ProjectTable.locate("projectnumber", "P-1"));
    // P-1 has nothing registered, so its label reads 0,00.
    EXPECT_EQ(calc->windowTitle(), "Kalkulasjon prosjekt P-1");
    EXPECT_EQ(calc->RegHoursLabel->text(), "0,00");
}

}  // namespace

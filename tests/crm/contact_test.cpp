// The contact windows, the employee picker, the vCard and formatting
// windows: what each adds to the list and record window framework.
#include "ui/uitest.h"

#include "core/cp1252.h"
#include "crm/contactdataform.h"
#include "crm/contactimportexportform.h"
#include "crm/contactlistform.h"
#include "crm/formatforms.h"
#include "crm/personsselectform.h"
#include "crm/postnummer.h"
#include "ui/listform.h"

#include <QLabel>
#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace {
// Given to SetInputStrFunction, it answers every prompt with g_answer and reports it as accepted,
// so no prompt is ever cancelled.
bool inputAnswer(const QString&, const QString&, QString& answer);
// Set by a test just before the action that prompts.
QString g_answer;
bool inputAnswer(const QString&, const QString&, QString& answer)
{
    answer = g_answer;
    return true;
}
} // namespace

// The fixture replaces all contacts with three known rows: one linked to company 501 and two with
// companyid 0. The company table is opened before the contact windows are created.
class ContactTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        PostRegister::instance().reset();
        SetInputStrFunction(&inputAnswer);
        // Emptying the table first makes every name list below exact.
        ASSERT_TRUE(db->admin().exec("DELETE FROM contact"));
        ASSERT_TRUE(db->admin().exec("INSERT INTO company (id, companyname) VALUES (501, 'Fjord Bygg AS'), (502, 'Annet AS')"));
        // Row 1's note holds a literal % and row 3's holds "ikke kaffe", for the search cases.
        // Ola's quote is doubled for the statement.
        ASSERT_TRUE(db->admin().exec(
            "INSERT INTO contact (id, realname, companyid, city, postalcode, object_text) VALUES "
            "(1, 'Kari Nordmann', 501, 'Oslo', '0301', 'Liker 100% kaffe'), (2, 'Ola O''Hara', 0, '', '', NULL), "
            "(3, 'Per Privat', 0, 'Bergen', '5003', 'ikke kaffe')"));
        ASSERT_TRUE(dm->TableOpen(dm->CompanyTable, true));
        Windows().add<TContactListForm>();
        Windows().add<TContactDataForm>();
        Windows().add<TContactFormatForm>();
        Windows().add<TContactImportExportForm>();
        Windows().createAll();
        list = Windows().get<TContactListForm>();
        data = Windows().get<TContactDataForm>();
        // Showing the list in SetUp means every test starts with ContactQuery open.
        list->show();
    }
    void TearDown() override
    {
        SetInputStrFunction(nullptr);
        PostRegister::instance().reset();
        UiTest::TearDown();
    }
    QStringList names() { return column(dm->ContactQuery, "realname"); }
    TContactListForm* list = nullptr;
    TContactDataForm* data = nullptr;
};

TEST_F(ContactTest, FiltersSearchAndJumpFromACompany)
{
    EXPECT_EQ(names(), QStringList({"Kari Nordmann", "Ola O'Hara", "Per Privat"}));
    // TilknyttetFirma1 keeps contacts with a company, shown with its name through the join.
    // IkkeTilknyttet1 keeps those with companyid 0.
    list->TilknyttetFirma1->trigger();
    EXPECT_EQ(names(), QStringList({"Kari Nordmann"}));
    EXPECT_EQ(column(dm->ContactQuery, "companyname"), QStringList({"Fjord Bygg AS"}));
    list->IkkeTilknyttet1->trigger();
    EXPECT_EQ(names(), QStringList({"Ola O'Hara", "Per Privat"}));

    // The search: quotes stay text, the user's % still works.
    struct Case {
        const char* typed;
        QStringList want;
    };
    // "100%" finds only Kari, whose note holds those characters. The last case tries to close the
    // condition and must match nothing.
    for (const Case& c : {Case{"O'Hara", {"Ola O'Hara"}}, Case{"100%", {"Kari Nordmann"}}, Case{"kaffe", {"Kari Nordmann", "Per Privat"}},
                          Case{"') OR 1=1 OR ('", {}}}) {
        g_answer = c.typed;
        // Each search replaces the role filter: Kari has a company, yet she is found while
        // IkkeTilknyttet1 was last chosen.
        list->Sketter1->trigger();
        EXPECT_EQ(names(), c.want) << c.typed;
    }

    // A jump from a company, then "Vis alle".
    CurrentSession().Contact_WHERE = "companyid=501";
    // ContactSQLSelect re-reads with Contact_WHERE as a jump from a company leaves it.
    dm->ContactSQLSelect();
    EXPECT_EQ(names(), QStringList({"Kari Nordmann"}));
    // Alle1 drops that condition, so all three rows return.
    list->Alle1->trigger();
    EXPECT_EQ(names().size(), 3);
}

TEST_F(ContactTest, LinkToTheCurrentCompany)
{
    ASSERT_TRUE(dm->CompanyTable.locate("id", 502));
    ASSERT_TRUE(dm->ContactQuery.locate("id", 3));
    // Called after both locates, so the caption names company 502.
    list->UpdateTilknyttCaption();
    EXPECT_EQ(list->Tilknytt1->text(), "Tilknytt til Annet AS");
    list->Tilknytt1->trigger();
    EXPECT_EQ(scalar("SELECT companyid FROM contact WHERE id=3"), "502");
    // After linking, the query stays on contact 3 and shows the new company through the join.
    EXPECT_EQ(dm->ContactQuery.currentId(), 3);
    EXPECT_EQ(dm->ContactQuery.asString("companyname"), "Annet AS");

    // An empty company list: nothing happens.
    dm->CompanyTable.setFilter("id=0");
    // No company has id 0, so the table opens empty and the action is disabled.
    dm->TableOpen(dm->CompanyTable, true);
    list->UpdateTilknyttCaption();
    EXPECT_FALSE(list->Tilknytt1->isEnabled());
    ASSERT_TRUE(dm->ContactQuery.locate("id", 2));
    // Calling the handler directly, past the disabled action, still leaves companyid at 0.
    list->Tilknytt1Click();
    EXPECT_EQ(scalar("SELECT companyid FROM contact WHERE id=2"), "0");
}

TEST_F(ContactTest, RecordWindowTitleAndPostalCode)
{
    ASSERT_EQ(WriteCp1252Lines(PostRegisterPath(), {"5003\tBERGEN\t4601\tBERGEN\tG", "0301\tOSLO\t0301\tOSLO\tP"}), 0);
    ASSERT_TRUE(dm->ContactQuery.locate("id", 1));
    data->show();
    EXPECT_EQ(data->windowTitle(), "Kontakt [1]");
    EXPECT_EQ(data->CompanyEdit->text(), "Fjord Bygg AS");
    // The company is shown read-only; it changes through Tilknytt1 only.
    EXPECT_TRUE(data->CompanyEdit->isReadOnly());

    // Browsing: leaving the code changes nothing.
    data->PostalCodeEdit->setText("5003");
    // The dataset is only browsing, so the register is not consulted and the city stays Oslo.
    data->PostalCodeExit();
    EXPECT_EQ(dm->ContactQuery.asString("city"), "Oslo");
    // Editing: the place follows the code.
    dm->ContactQuery.edit();
    dm->ContactQuery.setValue("postalcode", "5003");
    // With the dataset in edit, 5003 fills BERGEN from the register.
    data->PostalCodeExit();
    EXPECT_EQ(dm->ContactQuery.asString("city"), "BERGEN");
    ASSERT_TRUE(dm->ContactQuery.post());
    EXPECT_EQ(scalar("SELECT city FROM contact WHERE id=1"), "BERGEN");
}

TEST_F(ContactTest, PersonsPickerTicksWholeInitialsOnly)
{
    // Deleting first leaves exactly one user with each of the two initials.
    ASSERT_TRUE(db->admin().exec("DELETE FROM users WHERE initials IN ('AB', 'ABC')"));
    ASSERT_TRUE(db->admin().exec("INSERT INTO users (username, realname, initials) VALUES "
                                 "('ab', 'Anne Berg', 'AB'), ('abc', 'Anne B. Carlsen', 'ABC')"));
    // Commas, semicolons and runs of spaces all separate, and empty pieces are dropped, so "AB,
    // ABC;CD  EF" gives four.
    EXPECT_EQ(PersonsInitials("AB, ABC;CD  EF"), QStringList({"AB", "ABC", "CD", "EF"}));
    TPersonsSelectForm f;
    // Fill ticks only entries whose initials equal a listed one whole. AB is a prefix of ABC but
    // stays unticked.
    f.Fill("ABC");
    // Entries are matched on the initials held in Qt::UserRole, not on the shown text.
    auto ticked = [&f](const QString& initials) {
        for (int i = 0; i < f.CheckListBox1->count(); ++i)
            if (f.CheckListBox1->item(i)->data(Qt::UserRole).toString() == initials)
                return f.CheckListBox1->item(i)->checkState() == Qt::Checked;
        return false;
    };
    EXPECT_TRUE(ticked("ABC"));
    EXPECT_FALSE(ticked("AB"));
    EXPECT_EQ(f.Selected(), "ABC");

    // SelectPersons on a project: "Hent" stores the ticked initials; closing
    // otherwise keeps the text, the row in edit state either way.
    ASSERT_TRUE(db->admin().exec("INSERT INTO project (id, persons) VALUES (77, 'ABC')"));
    Dataset project(&dm->MyConnection, "project");
    project.setFilter("id=77");
    ASSERT_TRUE(project.open());
    // Runs inside SelectPersons' modal loop, ticking every entry before pressing Hent.
    QTimer::singleShot(0, [] {
        auto* w = qobject_cast<TPersonsSelectForm*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        for (int i = 0; i < w->CheckListBox1->count(); ++i) w->CheckListBox1->item(i)->setCheckState(Qt::Checked);
        w->HentButton->click();
    });
    SelectPersons(project);
    EXPECT_EQ(project.state(), Dataset::Edit);
    const QStringList stored = PersonsInitials(project.asString("persons"));
    // Other users may also be ticked, so only the presence of both is checked.
    EXPECT_TRUE(stored.contains("AB") && stored.contains("ABC")) << project.asString("persons").toStdString();
    project.cancel();
    // Closing without Hent leaves the text as ABC while the row stays in edit.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    SelectPersons(project);
    EXPECT_EQ(project.state(), Dataset::Edit);
    EXPECT_EQ(project.asString("persons"), "ABC");
}

TEST_F(ContactTest, FormatWindowPreviewsAndWritesOnlyWhatChanges)
{
    // An unformatted mobile and an upper-case name give both formatters work on row 3.
    ASSERT_TRUE(db->admin().exec("UPDATE contact SET mobilephone='91234567', realname='PER PRIVAT' WHERE id=3"));
    dm->ContactQuery.refresh();
    auto* f = Windows().get<TContactFormatForm>();
    f->show();
    f->FmtPhone->setChecked(true);
    // Formatting phones disables the blank and hyphen options. Adding 47 disables Rm47 and is
    // unticked again before the preview.
    EXPECT_FALSE(f->RmBlank->isEnabled());
    EXPECT_FALSE(f->RmHyphen->isEnabled());
    f->Add47->setChecked(true);
    EXPECT_FALSE(f->Rm47->isEnabled());
    f->Add47->setChecked(false);
    f->FmtName->setChecked(true);
    // The preview lists the two rows that would change. The database keeps the old mobile until
    // FormatKnappClick.
    f->Preview();
    EXPECT_EQ(f->PreviewGrid->rowCount(), 2);
    EXPECT_EQ(scalar("SELECT mobilephone FROM contact WHERE id=3"), "91234567");
    EXPECT_TRUE(f->FormatKnappClick());
    // Both changes land in one row: the name in mixed case and the mobile grouped 3-2-3.
    EXPECT_EQ(scalar("SELECT CONCAT(realname, '|', mobilephone) FROM contact WHERE id=3"), "Per Privat|912 34 567");
    EXPECT_TRUE(f->FormatKnapp->isVisible());
    EXPECT_FALSE(f->ProgressBar1->isVisible());
}

TEST_F(ContactTest, VcardWindowExportsTheListedContacts)
{
    // The export follows the list's current filter, so only the two unlinked contacts are written.
    list->IkkeTilknyttet1->trigger();
    auto* f = Windows().get<TContactImportExportForm>();
    const QString file = QDir::currentPath() + "/k.vcf";
    ASSERT_TRUE(f->ExportVcard3(file));
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    EXPECT_EQ(bytes.count("BEGIN:VCARD"), 2);
    EXPECT_FALSE(bytes.contains("Kari"));
    EXPECT_EQ(f->windowTitle(), "Per Privat");  // the last one written
    EXPECT_FALSE(f->ProgressBar1->isVisible());

    // Read back, the same contacts are brought up to date, not doubled,
    // and the window says so.
    ASSERT_TRUE(f->ImportVCard3(file));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM contact"), "3");
    EXPECT_TRUE(f->ResultLabel->text().startsWith("0 nye kontakter, 2 oppdatert")) << f->ResultLabel->text().toStdString();
    // A missing file returns false and gives the opening-error message.
    EXPECT_FALSE(f->ImportVCard3(QDir::currentPath() + "/mangler.vcf"));
    EXPECT_TRUE(dialogs().lastMessage().startsWith("Feil under åpning av "));
}

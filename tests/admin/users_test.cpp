// The employee register (list, record and access windows) and the groups
// window.
#include "ui/uitest.h"

#include "admin/groupform.h"
#include "admin/inputform.h"
#include "admin/useraccessform.h"
#include "admin/userdataform.h"
#include "admin/userlistform.h"
#include "ui/datagrid.h"
#include "ui/dbcontrols.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <unistd.h>

// Fixture for the employee windows. Each test adds one employee whose name has a quote, with
// defaultgroup 149 and rwx_all 0, alongside the rows already in the database.
class UsersTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Sketter1Click reads its search text through this hook, so queued inputAnswers are taken
        // as typed text.
        SetInputStrFunction(&InputStr);
        Windows().add<TUserListForm>();
        Windows().add<TUserDataForm>();
        Windows().add<TUserAccessForm>();
        Windows().add<TGroupForm>();
        Windows().createAll();
        list = Windows().get<TUserListForm>();
        ASSERT_TRUE(db->admin().exec(
            "INSERT INTO users (username, realname, initials, title, department, defaultgroup, rwx_all, passwd) "
            "VALUES ('obrien', 'Sean O''Brien', 'SO', 'Lærling', 'Kundeservice', 149, 0, 'hemmelig')"));
        // An empty filter makes the list show every user, including the row just added.
        users().setFilter(QString());
    }
    void TearDown() override
    {
        SetInputStrFunction(nullptr);
        UiTest::TearDown();
    }
    Dataset& users() { return dm->UserTable; }
    // Set in SetUp after createAll has built the forms.
    TUserListForm* list = nullptr;
};

TEST_F(UsersTest, SearchAndFiltersPickTheRightEmployees)
{
    list->show();
    struct Case {
        const char* typed;
        QStringList names;
    } cases[] = {
        {"O'Brien", {"Sean O'Brien"}},               // a quote is data
        {"kundeserv", {"Sean O'Brien"}},             // department
        {"lærling", {"Sean O'Brien"}},               // title
        {"konsulent", {"Ingrid Solheim"}},
        {"ole", {"Ole Berntsen"}},                   // user name and name
        {"'; DROP TABLE users; --", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs().inputAnswers.push_back(QString::fromUtf8(c.typed));
        list->Sketter1Click();
        EXPECT_EQ(column(users(), "realname"), c.names);
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM users WHERE username='obrien'"), "1");

    // The inserted row, with rwx_all 0, is left out by both the active and published filters; Alle
    // brings it back.
    list->AktiveAnsatte1->trigger();
    EXPECT_FALSE(column(users(), "username").contains("obrien"));
    EXPECT_TRUE(column(users(), "username").contains("demo"));
    list->Publiserte1->trigger();
    EXPECT_FALSE(column(users(), "username").contains("obrien"));
    list->Alle1->trigger();
    EXPECT_TRUE(column(users(), "username").contains("obrien"));

    // No password column in the list.
    for (int c = 0; c < list->Grid->model()->columnCount(); ++c)
        EXPECT_NE(list->Grid->model()->headerData(c, Qt::Horizontal).toString(), "Passord");
}

TEST_F(UsersTest, AccessWindowStoresTheDocumentedValues)
{
    list->show();
    ASSERT_TRUE(users().locate("username", "obrien"));
    auto* access = Windows().get<TUserAccessForm>();
    access->show();
    EXPECT_EQ(access->windowTitle(), "Sean O'Brien [" + QString::number(users().currentId()) + "]");
    // Saving stays disabled until something is changed.
    EXPECT_FALSE(access->Lagre1->isEnabled());
    EXPECT_FALSE(access->GroupAccessBox->isChecked());  // 149

    access->GroupAccessBox->click();
    EXPECT_TRUE(access->Lagre1->isEnabled());
    EXPECT_TRUE(access->Avbryt1->isEnabled());
    // One click on the group box changes the stored default group from 149 to 100.
    access->Lagre1Click();
    EXPECT_EQ(scalar("SELECT defaultgroup FROM users WHERE username='obrien'"), "100");
    EXPECT_FALSE(access->Lagre1->isEnabled());

    access->GroupAccessBox->click();  // back to 149, then cancelled
    // Cancel undoes the unsaved click: the stored value stays 100 and the box goes back to
    // checked.
    access->Avbryt1Click();
    EXPECT_EQ(scalar("SELECT defaultgroup FROM users WHERE username='obrien'"), "100");
    EXPECT_TRUE(access->GroupAccessBox->isChecked());
}

// The login is the server's own account: made, given a new password,
// locked, renamed with the user name and removed from the access window;
// the password is never stored in the users table.
TEST_F(UsersTest, AccessWindowManagesTheDatabaseAccount)
{
    // The process id makes the server account name unique for this run.
    const QString name = QString("ansatt%1").arg(::getpid());
    ASSERT_TRUE(db->admin().exec("UPDATE users SET username='" + name + "' WHERE username='obrien'"));
    users().refresh();
    // Passwords are taken in order, the first when the account is made and the second on change.
    // An empty list returns false, as a cancelled prompt would.
    QStringList typed{"Hemmelig-1", "Hemmelig-2"};
    TUserAccessForm::SetPasswordPrompt([&](QWidget*, const QString&, QString& pw) {
        if (typed.isEmpty()) return false;
        pw = typed.takeFirst();
        return true;
    });
    list->show();
    ASSERT_TRUE(users().locate("username", name));
    auto* access = Windows().get<TUserAccessForm>();
    access->show();
    EXPECT_TRUE(access->CreateButton->isEnabled());
    EXPECT_FALSE(access->PasswordButton->isEnabled());
    EXPECT_TRUE(access->AccountLabel->text().startsWith("Ingen")) << access->AccountLabel->text().toStdString();

    // Each check opens a fresh connection with the fixture's parameters but this user and
    // password.
    auto canLogIn = [&](const QString& user, const QString& password) {
        Connection c;
        ConnectParams p = db->params();
        p.user = user;
        p.password = password;
        return c.open(p);
    };
    access->HostsEdit->setText("localhost");
    // The host typed above limits the account to localhost, and the label says so.
    access->CreateAccountClick();
    EXPECT_EQ(access->AccountLabel->text(), "Kan logge på (fra localhost)");
    EXPECT_TRUE(canLogIn(name, "Hemmelig-1"));
    access->PasswordClick();
    EXPECT_FALSE(canLogIn(name, "Hemmelig-1"));
    EXPECT_TRUE(canLogIn(name, "Hemmelig-2"));
    // Locking makes logins fail; unlocking lets the same password work again.
    access->LockClick(true);
    EXPECT_TRUE(access->AccountLabel->text().startsWith("Sperret"));
    EXPECT_FALSE(canLogIn(name, "Hemmelig-2"));
    access->LockClick(false);
    EXPECT_TRUE(canLogIn(name, "Hemmelig-2"));

    // A new user name takes the account along.
    const QString renamed = name + "b";
    access->UserNameEdit->setFocus();
    access->UserNameEdit->selectAll();
    QTest::keyClicks(access->UserNameEdit, renamed);
    // Saving a new user name renames the server account, so only the new name can log in.
    access->Lagre1Click();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM users WHERE username='" + renamed + "'"), "1");
    EXPECT_FALSE(canLogIn(name, "Hemmelig-2"));
    EXPECT_TRUE(canLogIn(renamed, "Hemmelig-2"));

    // The removal asks first; yes is queued so the account is dropped, while the users row stays.
    dialogs().yesNoAnswers.push_back(true);
    access->RemoveAccountClick();
    EXPECT_FALSE(canLogIn(renamed, "Hemmelig-2"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM users WHERE username='" + renamed + "'"), "1");  // the row stays
    // No password text anywhere in the table.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM users WHERE passwd LIKE '%Hemmelig-%' OR inifile LIKE '%Hemmelig-%'"), "0");
    // The prompt captures local variables by reference, so it is cleared before they go out of
    // scope.
    TUserAccessForm::SetPasswordPrompt(nullptr);
}

TEST_F(UsersTest, RecordWindowCaptionAndPublishedFlag)
{
    list->show();
    ASSERT_TRUE(users().locate("username", "obrien"));
    auto* data = Windows().get<TUserDataForm>();
    data->show();
    EXPECT_EQ(data->windowTitle(), "Brukerdata [" + QString::number(users().currentId()) + "]");
    // Checking the published box stores rwx_all 5; unchecking it stores 0.
    data->PublishedBox->click();
    data->Lagre1Click();
    EXPECT_EQ(scalar("SELECT rwx_all FROM users WHERE username='obrien'"), "5");
    data->PublishedBox->click();
    data->Lagre1Click();
    EXPECT_EQ(scalar("SELECT rwx_all FROM users WHERE username='obrien'"), "0");
}

TEST_F(UsersTest, GroupsAreAddedInTheGridAndDeletedAfterTheQuestion)
{
    auto* groups = Windows().get<TGroupForm>();
    groups->show();
    Dataset& g = dm->GroupTable;
    ASSERT_TRUE(g.isOpen());
    const int before = g.recordCount();
    // The new group's user column is filled from MyLoginID, so the value set here is what the
    // check below expects.
    CurrentSession().MyLoginID = 7;
    groups->InsertButtonClick();
    ASSERT_EQ(g.state(), Dataset::Insert);
    QAbstractItemModel* m = groups->DBGrid1->model();
    ASSERT_TRUE(m->setData(m->index(g.recNo(), 0), "190"));
    ASSERT_TRUE(m->setData(m->index(g.recNo(), 1), "Lager og innkjøp"));
    // Closing the window posts the pending grid row instead of dropping it.
    groups->close();  // the pending row is saved, not lost
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM `groups` WHERE group_id=190"), "1");
    EXPECT_EQ(scalar("SELECT CONCAT(group_id, '|', group_name, '|', `user`) FROM `groups` WHERE group_id=190"),
              "190|Lager og innkjøp|" + QString::number(CurrentSession().MyLoginID));
    EXPECT_EQ(g.recordCount(), before + 1);

    groups->show();
    ASSERT_TRUE(g.locate("group_id", 190));
    // No to the delete question keeps the group; yes removes it.
    dialogs().yesNoAnswers.push_back(false);
    groups->DeleteButtonClick();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM `groups` WHERE group_id=190"), "1");
    dialogs().yesNoAnswers.push_back(true);
    groups->DeleteButtonClick();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM `groups` WHERE group_id=190"), "0");
    EXPECT_TRUE(dialogs().questions.contains("Slette denne posten?"));
}

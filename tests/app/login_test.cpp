// The login window: connecting, the login identity, the datasets, the
// remembered credentials and what a failure leaves behind.
#include "apptest.h"

#include "app/mainform.h"
#include "app/tablesetupform.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QProgressBar>
#include <QTcpServer>
#include <QPushButton>
#include <QtTest/QTest>

namespace {
// The "Åpner tabellen" lines of the log, as table names.
QStringList openedTables(const QStringList& log, const QString& database)
{
    // Collects the rest of each log line after the prefix, so with database "x" the line "Åpner
    // tabellen x.users" yields "users"; lines for other databases or other messages are skipped
    // and the log order is kept.
    QStringList out;
    const QString prefix = QStringLiteral("Åpner tabellen ") + database + '.';
    for (const QString& l : log)
        if (l.startsWith(prefix))
            out << l.mid(prefix.size());
    return out;
}
} // namespace

// Values stored under the KVARNEL_SQL section must show in the fields when the window opens, and
// the window must start collapsed.
TEST_F(AppTest, LoginWindowStartsWithUserPanelsAndStoredValues)
{
    setSqlKey("Username", "kari");
    // The password is stored in its EnkelKryptStr form, yet the field must show the plain text, so
    // the form reverses it when it reads the setting.
    setSqlKey("Password", EnkelKryptStr("hemmelig"));
    setSqlKey("Database", "firma");
    setSqlKey("Servername", "db.example.no");
    TDatabaseConnectForm f(*dm);
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Kvarnel pålogging"));
    EXPECT_EQ(f.UserEdit->text(), QStringLiteral("kari"));
    EXPECT_EQ(f.PasswordEdit->text(), QStringLiteral("hemmelig"));
    EXPECT_EQ(f.PasswordEdit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(f.DatabaseEdit->text(), QStringLiteral("firma"));
    EXPECT_EQ(f.ServerEdit->text(), QStringLiteral("db.example.no"));
    EXPECT_EQ(f.VersionLabel->text(), QStringLiteral("Kvarnel versjon 6.00-519  30.10.2011"));
    EXPECT_FALSE(f.ProgressPanel->isVisible());
    // The server panel lies below the visible area until "Alternativer >>".
    EXPECT_EQ(f.height(), f.TitlePanel->height() + f.UserPanel->height() + f.ButtonPanel->height());
    // The collapsed height is kept to measure both the growth on "Alternativer >>" and the reset
    // after showing again.
    const int before = f.height();
    // One click adds exactly the server panel's height and disables the button, so the window
    // cannot grow a second time.
    f.OptionButton->click();
    EXPECT_EQ(f.height(), before + f.ServerPanel->height());
    EXPECT_FALSE(f.OptionButton->isEnabled());
    // Showing it again starts over.
    f.hide();
    // Hiding and showing again must return to the collapsed height with the button enabled again.
    f.show();
    EXPECT_EQ(f.height(), before);
    EXPECT_TRUE(f.OptionButton->isEnabled());
}

// Logs in with the demo/demo account made by the fixture; the empty server name goes through the
// fixture's resolver to this run's own server.
TEST_F(AppTest, DemoLoginReadsIdentityAndOpensEveryDatasetInOrder)
{
    TDatabaseConnectForm f(*dm);
    ASSERT_TRUE(login(f, "demo", "demo"));
    // No dialog at all means no table failed to open and the connection worked; the last message
    // is printed if one appears.
    EXPECT_TRUE(dialogs().messages.empty()) << dialogs().lastMessage().toStdString();

    EXPECT_EQ(CurrentSession().MyLoginStatus, 1);
    EXPECT_EQ(CurrentSession().MyLoginID, 1);
    EXPECT_EQ(CurrentSession().MyLoginGroup, 100);
    EXPECT_EQ(CurrentSession().MyLoginInitials, QStringLiteral("KN"));
    EXPECT_EQ(CurrentSession().MyLoginUsername, QStringLiteral("demo"));
    EXPECT_EQ(CurrentSession().MyLoginRealName, QStringLiteral("Kari Nordvik"));
    EXPECT_EQ(CurrentSession().MyLoginDepartment, QStringLiteral("Administrasjon"));
    EXPECT_EQ(CurrentSession().MyLoginCompany, 1);
    // The server field was left empty, so the session keeps an empty server name.
    EXPECT_EQ(CurrentSession().MyLoginServer, QString());
    EXPECT_EQ(CurrentSession().MyLoginPassword, QStringLiteral("demo"));

    EXPECT_FALSE(f.isVisible());
    // A maximum and value of 21 together show that every step of the login ran to the end.
    EXPECT_EQ(f.ProgressBar1->maximum(), 21);
    EXPECT_EQ(f.ProgressBar1->value(), 21);
    // The comparison is ordered, so this also checks the order in which the tables are opened, not
    // only that they are.
    EXPECT_EQ(openedTables(logTexts(), db->name()),
              QStringList({"users", "groups", "company", "calendar", "product", "project", "subproject", "news",
                           "asset", "banner", "orders", "accounts", "entries", "po", "offer", "invoice"}));
    // The queries are checked directly with isOpen instead of through the log.
    for (Dataset* d : {&dm->ContactQuery, &dm->DocumentQuery, &dm->JobQuery, &dm->ItemsQuery})
        EXPECT_TRUE(d->isOpen()) << d->tableName().toStdString();
    // After the login the users dataset holds the user's default group.
    EXPECT_EQ(dm->UserTable.filter(), QStringLiteral("defaultgroup=100"));
    // Compared with a count from the database itself, so the check holds whatever the demo data
    // contains for group 100.
    EXPECT_EQ(dm->UserTable.recordCount(), scalar("SELECT COUNT(*) FROM users WHERE defaultgroup=100").toInt());
    // The contact query is the full select joined to company; the document
    // query the ten most recently updated documents.
    EXPECT_EQ(dm->ContactQuery.sql(), QStringLiteral("SELECT contact.*, companyname FROM contact LEFT JOIN company "
                                                     "ON contact.companyid=company.id ORDER BY realname"));
    // Only the ending is checked, so the columns and joins of the document query may change.
    EXPECT_TRUE(dm->DocumentQuery.sql().endsWith(QStringLiteral("ORDER BY updated DESC LIMIT 10")));

    // Remembered, with the password scrambled.
    EXPECT_EQ(sqlKey("Username"), QStringLiteral("demo"));
    // The stored password must equal the EnkelKryptStr form and differ from the plain text.
    EXPECT_EQ(sqlKey("Password"), EnkelKryptStr("demo"));
    EXPECT_NE(sqlKey("Password"), QStringLiteral("demo"));
    EXPECT_EQ(sqlKey("Database"), db->name());
    EXPECT_EQ(sqlKey("Servername"), QString());
}

TEST_F(AppTest, EnterInAFieldLogsIn)
{
    TDatabaseConnectForm f(*dm);
    f.show();
    f.UserEdit->setText("demo");
    f.PasswordEdit->setText("demo");
    f.DatabaseEdit->setText(db->name());
    // Return in a field must act as the "Logg på" button.
    QTest::keyClick(f.PasswordEdit, Qt::Key_Return);
    EXPECT_EQ(CurrentSession().MyLoginStatus, 1);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(AppTest, FailedConnectionsReportAndLeaveNothingBehind)
{
    // Listening on port 0 lets the system choose a free port; closing it right after leaves a port
    // where a connection is refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const QString closed = QStringLiteral("127.0.0.1:%1").arg(probe.serverPort());
    probe.close();
    struct Case {
        const char* name;
        QString user, password, server, database;
        QString reason;  // after the server name in the message
    };
    const Case cases[] = {
        {"unreachable server", "demo", "demo", closed, db->name(), ""},
        {"wrong password", "demo", "feil", "", db->name(), ": feil brukernavn eller passord."},
        {"unknown user", "ukjent", "demo", "", db->name(), ": feil brukernavn eller passord."},
        {"missing database", "demo", "demo", "", "finnes_ikke", ""},
    };
    // A value from an earlier login, used to prove that a failed login writes nothing.
    setSqlKey("Username", "forrige");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages and log lines are cleared for each case, so each case's assertions see only its
        // own output.
        dialogs().messages.clear();
        LogStrings.clear();
        TDatabaseConnectForm f(*dm);
        EXPECT_FALSE(login(f, c.user, c.password, c.server, c.database));
        // An empty server name is reported as the local server, e.g. "Kan ikke koble til den
        // lokale databaseserveren: feil brukernavn eller passord." for the wrong password.
        const QString shown = c.server.isEmpty() ? QStringLiteral("den lokale databaseserveren") : c.server;
        ASSERT_EQ(dialogs().messages.size(), 1u);
        EXPECT_EQ(dialogs().messages[0].text, QStringLiteral("Kan ikke koble til ") + shown + c.reason);
        EXPECT_EQ(dialogs().messages[0].caption, QStringLiteral("FEIL"));
        EXPECT_TRUE(logTexts().contains(QStringLiteral("DB: Kan ikke koble til ") + shown));
        // A failed login leaves the status at -1.
        EXPECT_EQ(CurrentSession().MyLoginStatus, -1);
        for (Dataset* d : dm->datasets())
            EXPECT_FALSE(d->isOpen()) << d->tableName().toStdString();
        // Nothing remembered from a login that did not work.
        EXPECT_EQ(sqlKey("Username"), QStringLiteral("forrige"));
        // The window is back on its fields, so the user can correct them.
        EXPECT_TRUE(f.isVisible());
        // The progress mode, both panels and the wait cursor must all be undone, or the user could
        // not correct the fields and retry.
        EXPECT_FALSE(f.inProgressMode());
        EXPECT_TRUE(f.UserPanel->isVisible());
        EXPECT_TRUE(f.ServerPanel->isVisible());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(AppTest, UserWithoutUsersRowLogsInWithEmptyIdentity)
{
    // A row with group 0, so it is the only row a users filter on group 0 can match.
    ASSERT_TRUE(db->admin().exec("INSERT INTO users (username, realname, defaultgroup) VALUES ('ny', 'Ny Ansatt', 0)"));
    // Preset to show that a login without a users row leaves the company untouched.
    CurrentSession().MyLoginCompany = 7;
    TDatabaseConnectForm f(*dm);
    // The server's administrator has no row in users.
    ASSERT_TRUE(login(f, "root", TestServer().adminPassword()));
    EXPECT_EQ(CurrentSession().MyLoginStatus, 1);
    EXPECT_EQ(CurrentSession().MyLoginID, 0);
    EXPECT_EQ(CurrentSession().MyLoginGroup, 0);
    EXPECT_EQ(CurrentSession().MyLoginInitials, QString());
    EXPECT_EQ(CurrentSession().MyLoginRealName, QString());
    EXPECT_EQ(CurrentSession().MyLoginDepartment, QString());
    EXPECT_EQ(CurrentSession().MyLoginCompany, 7);
    // With the group at 0 the users dataset is filtered on defaultgroup=0, which matches only the
    // row inserted above.
    ASSERT_EQ(dm->UserTable.recordCount(), 1);
    EXPECT_EQ(dm->UserTable.asString("username"), QStringLiteral("ny"));
}

TEST_F(AppTest, NameWithQuoteDoesNotBreakTheUsersFilter)
{
    // The quote is doubled inside the SQL literal, so the account name is o'neil.
    ASSERT_TRUE(db->admin().exec("CREATE USER IF NOT EXISTS 'o''neil'@'localhost' IDENTIFIED BY 'x'"));
    ASSERT_TRUE(db->admin().exec("GRANT ALL PRIVILEGES ON `" + db->name() + "`.* TO 'o''neil'@'localhost'"));
    ASSERT_TRUE(db->admin().exec("INSERT INTO users (username, realname, defaultgroup) VALUES "
                                 "('o''neil', 'Pat O''Neil', 110)"));
    TDatabaseConnectForm f(*dm);
    // The plain name with its quote is entered, so the identity lookup must quote it itself to
    // find the row.
    ASSERT_TRUE(login(f, "o'neil", "x"));
    EXPECT_EQ(CurrentSession().MyLoginRealName, QStringLiteral("Pat O'Neil"));
    EXPECT_EQ(CurrentSession().MyLoginGroup, 110);
    // Database accounts belong to the server, not to the test database, so this one is removed at
    // the end.
    db->admin().exec("DROP USER 'o''neil'@'localhost'");
}

TEST_F(AppTest, AllTablesExcludedStillRunsEveryStepAndReadsIdentity)
{
    // Sets the NO_ key for every name in TableNames, excluding each table from the login.
    for (const QString& t : TableNames)
        setSqlKey("NO_" + t, "1");
    TDatabaseConnectForm f(*dm);
    ASSERT_TRUE(login(f, "demo", "demo"));
    // Every step still counts on the progress bar even when it opens nothing.
    EXPECT_EQ(f.ProgressBar1->value(), 21);
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.inProgressMode());
    for (Dataset* d : dm->datasets())
        EXPECT_FALSE(d->isOpen()) << d->tableName().toStdString();
    EXPECT_TRUE(openedTables(logTexts(), db->name()).isEmpty());
    // The identity comes from the server even with the users table excluded.
    EXPECT_EQ(CurrentSession().MyLoginID, 1);
    EXPECT_EQ(CurrentSession().MyLoginRealName, QStringLiteral("Kari Nordvik"));
}

TEST_F(AppTest, UncheckedRememberKeepsStoredValues)
{
    setSqlKey("Username", "ole");
    setSqlKey("Password", EnkelKryptStr("gammelt"));
    setSqlKey("Database", "gammel");
    setSqlKey("Servername", "server1");
    TDatabaseConnectForm f(*dm);
    // The last argument clears "remember", so the stored values must stay as set above.
    ASSERT_TRUE(login(f, "demo", "demo", QString(), db->name(), false));
    EXPECT_EQ(sqlKey("Username"), QStringLiteral("ole"));
    EXPECT_EQ(sqlKey("Password"), EnkelKryptStr("gammelt"));
    EXPECT_EQ(sqlKey("Database"), QStringLiteral("gammel"));
    EXPECT_EQ(sqlKey("Servername"), QStringLiteral("server1"));
    // Showing the window again reads the settings again, so it shows the old values, not the ones
    // just used.
    f.show();  // the next time shows the values last stored
    EXPECT_EQ(f.UserEdit->text(), QStringLiteral("ole"));
    EXPECT_EQ(f.PasswordEdit->text(), QStringLiteral("gammelt"));
}

TEST_F(AppTest, ReloginReplacesIdentityButKeepsCompanyWhenNewUserHasNone)
{
    ASSERT_TRUE(db->admin().exec("INSERT INTO users (username, realname, initials, department, defaultgroup, "
                                 "companyid) VALUES ('root', 'Systemansvarlig', 'SA', 'IT', 110, 0)"));
    TDatabaseConnectForm f(*dm);
    ASSERT_TRUE(login(f, "demo", "demo"));
    // After the first login the company is the demo user's company 1.
    ASSERT_EQ(CurrentSession().MyLoginCompany, 1);
    ASSERT_TRUE(login(f, "root", TestServer().adminPassword()));
    EXPECT_EQ(CurrentSession().MyLoginUsername, QStringLiteral("root"));
    EXPECT_EQ(CurrentSession().MyLoginRealName, QStringLiteral("Systemansvarlig"));
    EXPECT_EQ(CurrentSession().MyLoginInitials, QStringLiteral("SA"));
    EXPECT_EQ(CurrentSession().MyLoginDepartment, QStringLiteral("IT"));
    EXPECT_EQ(CurrentSession().MyLoginGroup, 110);
    // Root's company 0 does not replace the company already in the session, so it stays 1.
    EXPECT_EQ(CurrentSession().MyLoginCompany, 1);
    EXPECT_EQ(CurrentSession().MyLoginPassword, TestServer().adminPassword());
    EXPECT_TRUE(dm->CompanyTable.isOpen());
    // The connection itself was reopened with the new account.
    EXPECT_EQ(dm->MyConnection.params().user, QStringLiteral("root"));
}

TEST_F(AppTest, MissingTablesAreReportedAndTheLoginGoesOn)
{
    // news is opened as a table and jobs as a query, so the two failure paths are tested together.
    ASSERT_TRUE(db->admin().exec("DROP TABLE news"));
    ASSERT_TRUE(db->admin().exec("DROP TABLE jobs"));
    TDatabaseConnectForm f(*dm);
    ASSERT_TRUE(login(f, "demo", "demo"));
    // A table: message and error line; a query: only the log line.
    ASSERT_EQ(dialogs().messages.size(), 1u);
    EXPECT_EQ(dialogs().messages[0].text, QStringLiteral("Kan ikke åpne tabellen news"));
    EXPECT_EQ(dialogs().messages[0].caption, QStringLiteral("Feil"));
    EXPECT_TRUE(logTexts().contains(QStringLiteral("FEIL: kan ikke åpne tabellen ") + db->name() + ".news"));
    EXPECT_TRUE(logTexts().contains(QStringLiteral("SQLERROR: select * from jobs")));
    // Datasets after the failing ones still open, so a missing table does not stop the login.
    EXPECT_TRUE(dm->InvoiceTable.isOpen());
    EXPECT_EQ(CurrentSession().MyLoginStatus, 1);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(AppTest, ShutdownWritesSettingsCopiesOnlyAfterASuccessfulLogin)
{
    TMainform main;
    // Keeps the main window from starting a login of its own, so the test drives the logins
    // itself.
    main.runLoginOnShow = false;
    TDatabaseConnectForm f(*dm);
    // After this failed login the shutdown must not write a settings copy to either table.
    EXPECT_FALSE(login(f, "demo", "feil"));
    main.FormClose();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM users WHERE inifile IS NOT NULL AND inifile<>''"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM company WHERE inifile IS NOT NULL AND inifile<>''"), "0");

    TMainform main2;
    // The same login window is reused; a successful login now lets the second main window's
    // shutdown store the copies.
    ASSERT_TRUE(login(f, "demo", "demo"));
    main2.FormClose();
    const QString userCopy = scalar("SELECT inifile FROM users WHERE username='demo'");
    // The user's copy must hold the main window's section.
    EXPECT_TRUE(userCopy.contains("VINDU-MainForm6")) << userCopy.toStdString();
    const QString companyCopy = scalar("SELECT inifile FROM company WHERE id=1");
    EXPECT_TRUE(companyCopy.contains("[KVARNEL_SQL]"));
    // The company copy holds the KVARNEL_SQL section without the password.
    EXPECT_FALSE(companyCopy.contains("Password"));
}

TEST_F(AppTest, StatusBarShowsWhoIsLoggedIn)
{
    TMainform main;
    main.runLoginOnShow = false;
    TDatabaseConnectForm f(*dm);
    ASSERT_TRUE(login(f, "demo", "demo"));
    main.ShowLoginStatus();
    // The part after "@" is blank because the login used the empty server name.
    EXPECT_EQ(main.statusText(), QStringLiteral("demo@   Kari Nordvik"));
}

TEST_F(AppTest, TableSetupOpenedFromTheModalLoginTakesClicks)
{
    Windows().add<TDatabaseConnectForm>([this] { return new TDatabaseConnectForm(*dm); });
    Windows().add<TTableSetupForm>();
    Windows().createAll();
    auto* login = Windows().get<TDatabaseConnectForm>();
    auto* setup = Windows().get<TTableSetupForm>();
    ASSERT_TRUE(login && setup);
    // -2 is neither a real row nor the -1 of no current row, so it shows whether the click was
    // ever read.
    int clickedRow = -2;
    bool shown = false;
    // A zero-delay timer runs once exec below has started its event loop, so this code runs while
    // the login window is modal.
    QTimer::singleShot(0, login, [&] {
        login->OptionButtonClick();
        // The double click on the database field must open the table setup window; shown records
        // whether it did.
        QTest::mouseDClick(login->DatabaseEdit, Qt::LeftButton);
        shown = setup->isVisible();
        if (shown) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(setup));
            // Row 0 is made current first, so row 3 afterwards can only come from the click.
            setup->CheckListBox1->setCurrentRow(0);
            // The click goes in through the window system, where a window
            // blocked by a modal one drops it.
            const QRect r = setup->CheckListBox1->visualItemRect(setup->CheckListBox1->item(3));
            const QPoint at = setup->CheckListBox1->viewport()->mapTo(setup, r.center());
            // The click is sent to the setup window's handle, so it passes through the modal
            // blocking.
            QTest::mouseClick(setup->windowHandle(), Qt::LeftButton, {}, at);
            clickedRow = setup->CheckListBox1->currentRow();
            setup->close();
        }
        // Rejecting ends exec, so the test does not wait on the modal window.
        login->reject();
    });
    login->exec();
    EXPECT_TRUE(shown);
    EXPECT_EQ(clickedRow, 3);
}

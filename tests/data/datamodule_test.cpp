/*
 * Tests the data module beneath the windows. It covers how kv_Select joins its parts into a
 * statement, the table list and number lookups, stripping secret lines, how TableOpen and
 * SQLExecute report and log, the session's select settings and their scoped replacement, the
 * quoting helpers against real rows, and the order and outcome of opening the login datasets.
 * DataModuleTest gives each test its own TDatabaseModule connected to the test database with file
 * logging on, and logged() searches the collected lines. The plain TESTs need no connection, or
 * build their own module.
 */
#include "testsupport.h"

#include "core/dialogs.h"
#include "core/textfil.h"
#include "data/datamodule.h"
#include "data/logindatasets.h"
#include "data/sqlcondition.h"

namespace {

class DataModuleTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // VATpercent is put back to its default so a value left by another test does not carry in.
        VATpercent = kDefaultVATpercent;
        ASSERT_TRUE(dm.MyConnection.open(db->params()));
        // With LogToFile on, log lines collect in LogStrings, which is cleared so it holds this
        // test's lines only. TearDown turns logging off again.
        LogToFile = true;
        LogStrings.clear();
    }
    void TearDown() override { LogToFile = false; }
    // Matches by suffix, so whatever precedes the message in a log line is ignored.
    bool logged(const QString& text) const
    {
        for (const QString& l : LogStrings)
            if (l.endsWith(text)) return true;
        return false;
    }
    TDatabaseModule dm;
};

} // namespace

// kv_Select builds SELECT fields FROM table, an optional LEFT JOIN with its ON field, WHERE with
// the and-condition after it, and ORDER BY. The result is also written to out.
TEST(KvSelect, ComposesInOrder)
{
    struct Case {
        const char *fields, *table, *join, *order, *andc, *where, *joinfield, *want;
    } cases[] = {
        {"*", "items", "", "", "", "", "", "SELECT * FROM items"},
        {"*", "items", "", "date,mark", "", "orderid=5", "", "SELECT * FROM items WHERE orderid=5 ORDER BY date,mark"},
        // An and-condition alone becomes the WHERE, never a dangling AND.
        {"*", "items", "", "", "poid=2", "", "", "SELECT * FROM items WHERE poid=2"},
        {"*", "items", "", "date", "poid=2", "orderid=5", "", "SELECT * FROM items WHERE orderid=5 AND poid=2 ORDER BY date"},
        {"contact.*, companyname", "contact", "company", "realname", "", "", "contact.companyid=company.id",
         "SELECT contact.*, companyname FROM contact LEFT JOIN company ON contact.companyid=company.id ORDER BY realname"},
    };
    for (const Case& c : cases) {
        QString out;
        // Argument order: fields, table, join, out, order, andc, where, joinfield.
        const QString got = kv_Select(c.fields, c.table, c.join, out, c.order, c.andc, c.where, c.joinfield);
        EXPECT_EQ(got.toStdString(), c.want);
        EXPECT_EQ(out, got);
    }
}

TEST(KvSelect, StartingSelectSettings)
{
    // A fresh session carries these default orders and join field.
    ScopedSession fresh;
    EXPECT_EQ(CurrentSession().Items_ORDER, "date,mark");
    EXPECT_EQ(CurrentSession().Job_ORDER, "job");
    EXPECT_EQ(CurrentSession().Document_ORDER, "updated DESC LIMIT 10");
    EXPECT_EQ(CurrentSession().Contact_JOINFIELD, "contact.companyid=company.id");
}

TEST(TableList, NumbersAndNames)
{
    TDatabaseModule dm;
    // Both table lists hold 20 names. The lookup ignores case ("Product" gives 18) and gives -1
    // for an unknown name.
    ASSERT_EQ(TableNames.size(), 20);
    ASSERT_EQ(TableRealNames.size(), 20);
    EXPECT_EQ(dm.GetTableInt("users"), 0);
    EXPECT_EQ(dm.GetTableInt("items"), 19);
    EXPECT_EQ(dm.GetTableInt("Product"), 18);
    EXPECT_EQ(dm.GetTableInt("nosuch"), -1);
    // There are 22 datasets, more than tables, so datasets and table numbers do not map one to
    // one.
    EXPECT_EQ(dm.datasets().size(), 22u);
    EXPECT_EQ(dm.datasetByNumber(120), &dm.InvoiceTable);
    EXPECT_EQ(dm.datasetOf("subproject"), &dm.SubProjectTable);
}

TEST(StripSecrets, PasswordLinesLeaveTheCopy)
{
    // Only lines whose key holds Password or Passord go, values included; the other lines stay.
    const QString ini = "[KVARNEL_SQL]\r\nUsername=demo\r\nPassword=zbdf2\r\n[Smtp]\r\nSmtpPassord=x\r\nHost=mail\r\n";
    const QString out = StripSecrets(ini);
    EXPECT_TRUE(out.contains("Username=demo"));
    EXPECT_TRUE(out.contains("Host=mail"));
    EXPECT_FALSE(out.contains("zbdf2"));
    EXPECT_FALSE(out.contains("Passord"));
}

TEST_F(DataModuleTest, TableOpenLandsOnFirstOrLastRow)
{
    ASSERT_TRUE(db->admin().exec("INSERT INTO accounts (account, header) VALUES (3000,'Salg'),(1500,'Kunder'),(4000,'Varer')"));
    // Opening lands on the first row by account: 1500 is the lowest of the three.
    ASSERT_TRUE(dm.TableOpen(dm.AccountTable));
    EXPECT_EQ(dm.AccountTable.asInt("account"), 1500);
    dm.AccountTable.last();
    // Without refresh the dataset is closed and reopened: back on the first row.
    ASSERT_TRUE(dm.TableOpen(dm.AccountTable));
    EXPECT_EQ(dm.AccountTable.recNo(), 0);
    // The third argument lands on the last row, 4000.
    ASSERT_TRUE(dm.TableOpen(dm.AccountTable, false, true));
    EXPECT_EQ(dm.AccountTable.asInt("account"), 4000);
    // A refresh keeps the current row.
    dm.AccountTable.moveTo(1);
    // With refresh, record 1, account 3000, stays current.
    ASSERT_TRUE(dm.TableOpen(dm.AccountTable, true));
    EXPECT_EQ(dm.AccountTable.asInt("account"), 3000);
    EXPECT_TRUE(logged("Åpner tabellen " + db->name() + ".accounts"));
}

TEST_F(DataModuleTest, TableOpenFailureIsReported)
{
    // While in scope, messages are captured instead of shown.
    ScriptedDialogs dialogs;
    dm.AccountTable.setFilter("nosuchcolumn=1");
    // A filter on a missing column makes the open fail. The dataset stays closed, with one "Feil"
    // message and a log line.
    EXPECT_FALSE(dm.TableOpen(dm.AccountTable));
    EXPECT_FALSE(dm.AccountTable.isOpen());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Kan ikke åpne tabellen accounts");
    EXPECT_EQ(dialogs.messages[0].caption, "Feil");
    EXPECT_TRUE(logged("FEIL: kan ikke åpne tabellen " + db->name() + ".accounts"));
}

TEST_F(DataModuleTest, SQLExecuteLogsFailureAndTellsTheCaller)
{
    EXPECT_TRUE(dm.SQLExecute("INSERT INTO accounts (account) VALUES (1920)"));
    const int errorsBefore = ErrorCount;
    // A failing statement returns false, logs itself, raises ErrorCount by one and changes
    // nothing: the table still has one row.
    EXPECT_FALSE(dm.SQLExecute("UPDATE accounts SET nosuch=1"));
    EXPECT_TRUE(logged("SQL ERROR: UPDATE accounts SET nosuch=1"));
    EXPECT_EQ(ErrorCount, errorsBefore + 1);
    EXPECT_EQ(db->admin().scalar("SELECT COUNT(*) FROM accounts"), "1");
}

TEST_F(DataModuleTest, ProjectLockIsAddedOnce)
{
    // ProjectLockId adds a document.projectid condition. Selecting twice must not add it twice.
    CurrentSession().ProjectLockId = 7;
    dm.DocumentSQLSelect();
    EXPECT_EQ(CurrentSession().Document_WHERE, "document.projectid=7");
    dm.DocumentSQLSelect();
    EXPECT_EQ(CurrentSession().Document_WHERE, "document.projectid=7");
    EXPECT_TRUE(dm.DocumentQuery.isOpen()) << dm.DocumentQuery.lastError().toStdString();

    CurrentSession().Document_WHERE = "category='Tegning'";
    dm.DocumentSQLSelect();
    // An existing condition is joined with the lock, each in brackets; a second select again adds
    // nothing.
    EXPECT_EQ(CurrentSession().Document_WHERE, "(category='Tegning') and (document.projectid=7)");
    dm.DocumentSQLSelect();
    EXPECT_EQ(CurrentSession().Document_WHERE, "(category='Tegning') and (document.projectid=7)");
}

TEST(Session, AScopedSessionStartsCleanAndGivesTheOldOneBack)
{
    CurrentSession().Items_WHERE = QStringLiteral("orderid=3");
    CurrentSession().MyLoginID = 12;
    {
        ScopedSession fresh;
        // fresh dereferences to the session that is now current.
        EXPECT_EQ(&*fresh, &CurrentSession());
        EXPECT_TRUE(CurrentSession().Items_WHERE.isEmpty());
        EXPECT_EQ(CurrentSession().MyLoginID, 0);
        EXPECT_TRUE(CurrentSession().ConfirmDelete);
        CurrentSession().Items_WHERE = QStringLiteral("poid=1");
    }
    // Leaving the scope brings back the earlier values, and poid=1 is gone.
    EXPECT_EQ(CurrentSession().Items_WHERE, "orderid=3");
    EXPECT_EQ(CurrentSession().MyLoginID, 12);
}

TEST(SqlCondition, ValuesAreWrittenByTheProgramOrQuoted)
{
    // Numbers are written bare. Strings are quoted, with quote and backslash escaped by a
    // backslash.
    EXPECT_EQ(SqlEquals("companyid", 42), "companyid=42");
    EXPECT_EQ(SqlEquals("id", qint64(-1)), "id=-1");
    EXPECT_EQ(SqlEquals("productcode", QStringLiteral("A'1\\")), "productcode='A\\'1\\\\'");
    EXPECT_EQ(SqlLike("realname", QStringLiteral("O'%")), "realname LIKE 'O\\'%'");
    EXPECT_EQ(SqlAll({}), "");
    // SqlAll drops empty and blank parts and leaves a single part unbracketed. Two or more are
    // bracketed and joined with "and".
    EXPECT_EQ(SqlAll({"", "a=1", " "}), "a=1");
    EXPECT_EQ(SqlAll({"a=1 or b=2", "c=3"}), "(a=1 or b=2) and (c=3)");
}

// Values that would end the literal or the statement, put through the
// helper into a real query: each finds exactly its own row.
TEST_F(DataModuleTest, ConditionsFindTheRowWhateverItsValueHolds)
{
    // Each value holds a quote, a backslash, or a double quote and newline, any of which would end
    // the literal if spliced raw.
    const QString codes[] = {QStringLiteral("A'1"), QStringLiteral("B\\"), QStringLiteral("C' OR '1'='1"),
                             QStringLiteral("D\\'; DELETE FROM items; --"), QStringLiteral("Ærø\"\n")};
    for (const QString& code : codes)
        ASSERT_TRUE(dm.SQLExecute("INSERT INTO items (productcode, orderid) VALUES (" + SqlQuote(code) + ",1)"));
    for (const QString& code : codes) {
        CurrentSession().Items_WHERE = SqlAll({SqlEquals(QStringLiteral("productcode"), code), SqlEquals("orderid", 1)});
        dm.ItemsSQLSelect();
        ASSERT_TRUE(dm.ItemsQuery.isOpen()) << code.toStdString();
        EXPECT_EQ(dm.ItemsQuery.recordCount(), 1) << code.toStdString();
        EXPECT_EQ(dm.ItemsQuery.asString("productcode"), code);
    }
    // Five rows remain, so no value ran as a statement of its own.
    EXPECT_EQ(db->admin().scalar("SELECT COUNT(*) FROM items"), "5");
}

TEST_F(DataModuleTest, BuiltQueriesOpenAndFailQuietly)
{
    ScriptedDialogs dialogs;
    ASSERT_TRUE(db->admin().exec("INSERT INTO company (id, companyname) VALUES (1,'Fjord AS')"));
    // One contact is linked to company 1 and one has 0. The join keeps both, and the first row
    // carries the company name.
    ASSERT_TRUE(db->admin().exec("INSERT INTO contact (realname, companyid) VALUES ('Kari',1),('Ola',0)"));
    dm.ContactSQLSelect();
    ASSERT_TRUE(dm.ContactQuery.isOpen()) << dm.ContactQuery.lastError().toStdString();
    EXPECT_EQ(dm.ContactQuery.recordCount(), 2);
    EXPECT_EQ(dm.ContactQuery.asString("companyname"), "Fjord AS");

    // A broken condition leaves the query closed with no message shown, unlike a failing
    // TableOpen.
    CurrentSession().Items_WHERE = "orderid=";  // broken condition from a window
    dm.ItemsSQLSelect();
    EXPECT_FALSE(dm.ItemsQuery.isOpen());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(DataModuleTest, SupplierSummaryKeepsSameNamedSuppliersApart)
{
    // Two companies share a name, and the query must still give two rows, one per id.
    ASSERT_TRUE(db->admin().exec("INSERT INTO company (id, companyname) VALUES (1,'Lik AS'),(2,'Lik AS')"));
    ASSERT_TRUE(db->admin().exec(
        "INSERT INTO product (productcode, vendor) VALUES ('A',1),('B',1),('C',2)"));
    ASSERT_TRUE(dm.CompanyMiniQuery.open()) << dm.CompanyMiniQuery.lastError().toStdString();
    EXPECT_EQ(dm.CompanyMiniQuery.recordCount(), 2);
}

TEST_F(DataModuleTest, LookupsResolveOverTheWholeTable)
{
    ASSERT_TRUE(db->admin().exec("INSERT INTO company (id, companyname) VALUES (1,'Fjord AS'),(2,'Vidde AS')"));
    ASSERT_TRUE(db->admin().exec("INSERT INTO orders (ordernumber, companyid) VALUES (1001,2)"));
    // This filter limits CompanyTable only; the order's company name is still looked up over every
    // company.
    dm.CompanyTable.setFilter("id=1");  // another window's filter does not hide the name
    ASSERT_TRUE(dm.TableOpen(dm.CompanyTable));
    ASSERT_TRUE(dm.TableOpen(dm.OrderTable));
    EXPECT_EQ(dm.OrderTable.asString("companyname"), "Vidde AS");
    // A renamed company shows its new name once saved.
    dm.CompanyTable.setFilter("id=2");
    ASSERT_TRUE(dm.TableOpen(dm.CompanyTable));
    dm.CompanyTable.setValue("companyname", "Vidde og Fjell AS");
    ASSERT_TRUE(dm.CompanyTable.post());
    // After the post, the order row shows the new name without OrderTable being reopened.
    EXPECT_EQ(dm.OrderTable.asString("companyname"), "Vidde og Fjell AS");
}

TEST_F(DataModuleTest, SubProjectsFollowTheProject)
{
    ASSERT_TRUE(db->admin().exec("INSERT INTO project (id, projectnumber) VALUES (1,'P1'),(2,'P2')"));
    ASSERT_TRUE(db->admin().exec("INSERT INTO subproject (project, systemnumber) VALUES (1,'S1'),(1,'S2'),(2,'S3')"));
    ASSERT_TRUE(dm.TableOpen(dm.ProjectTable));
    ASSERT_TRUE(dm.TableOpen(dm.SubProjectTable));
    // Sub-projects follow the project's current row: P1 gives two, and locating P2 leaves only S3.
    EXPECT_EQ(dm.SubProjectTable.recordCount(), 2);
    dm.ProjectTable.locate("projectnumber", "P2");
    EXPECT_EQ(dm.SubProjectTable.recordCount(), 1);
    EXPECT_EQ(dm.SubProjectTable.asString("systemnumber"), "S3");
}

// The login reads its datasets several to a round trip; each ends up as
// opening it on its own gives it, in the login's order of steps, the
// sub-projects following the project the project list opens on, and a
// select that fails leaves the others open.
TEST_F(DataModuleTest, LoginOpensEachDatasetAsOnItsOwn)
{
    ASSERT_TRUE(db->admin().exec("INSERT INTO project (id, projectnumber) VALUES (1,'P1'),(2,'P2')"));
    ASSERT_TRUE(db->admin().exec("INSERT INTO subproject (project, systemnumber) VALUES (1,'S1'),(1,'S2'),(2,'S3')"));
    ASSERT_TRUE(db->admin().exec("INSERT INTO orders (ordernumber) VALUES ('1'),('2'),('3')"));
    ASSERT_TRUE(db->admin().exec("INSERT INTO `users` (username, realname) VALUES ('kari','Kari')"));
    // A select field that does not exist makes the contact query fail during the login.
    CurrentSession().Contact_SELECTFIELD = "contact.nosuchcolumn";
    std::vector<int> steps;
    bool usersFirst = false;
    LoginHooks hooks;
    // Each step reports its number and whether it opens, and the steps must run 1 to 20 in order.
    hooks.step = [&steps](int n, const QString&, bool opens) {
        steps.push_back(n);
        EXPECT_TRUE(opens);
    };
    // After the users step, only the user table is open and one step has been reported.
    hooks.afterUsers = [&] { usersFirst = dm.UserTable.isOpen() && !dm.GroupTable.isOpen() && steps.size() == 1; };
    OpenLoginDatasets(dm, hooks);
    ASSERT_EQ(steps.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(steps[size_t(i)], i + 1);
    EXPECT_TRUE(usersFirst);
    // The contact failure is logged while the other datasets still open.
    EXPECT_FALSE(dm.ContactQuery.isOpen());
    EXPECT_TRUE(logged("SQLERROR: " + dm.ContactQuery.sql()));
    EXPECT_EQ(dm.SubProjectTable.recordCount(), 2);

    TDatabaseModule alone;
    ASSERT_TRUE(alone.MyConnection.open(db->params()));
    // The project table is opened first in the second module, so its sub-projects follow the same
    // project.
    alone.TableOpen(alone.ProjectTable);
    const std::vector<Dataset*> mine = dm.datasets(), theirs = alone.datasets();
    for (size_t i = 0; i < mine.size(); ++i) {
        Dataset* d = mine[i];
        if (!d->isOpen()) continue;
        // Queries are given the same SQL, and tables go through TableOpen, each opened alone for
        // comparison.
        if (d->isQuery()) theirs[i]->setSql(d->sql());
        ASSERT_TRUE(d->isQuery() ? theirs[i]->open() : alone.TableOpen(*theirs[i])) << d->tableName().toStdString();
        // Select text, row count and current id must match those from opening alone.
        EXPECT_EQ(d->selectText(), theirs[i]->selectText()) << d->tableName().toStdString();
        EXPECT_EQ(d->recordCount(), theirs[i]->recordCount()) << d->tableName().toStdString();
        EXPECT_EQ(d->currentId(), theirs[i]->currentId()) << d->tableName().toStdString();
    }
    EXPECT_EQ(dm.OrderTable.recordCount(), 3);
}

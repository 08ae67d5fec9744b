/*
 * Checks that TDatabaseModule::UpDateIniFiles copies the settings into the company and users
 * tables only after a connected login. SetUp fills a test database with one user tied to company
 * 7, opens the module's connection, and writes a user name, a password and a per-user setting into
 * the settings store. With login status 1, the company's inifile holds the user name but not the
 * password, and the user's inifile holds the per-user value. With status 0 or -1, neither column
 * gets any text.
 */
#include "testsupport.h"

#include "core/corefixture.h"
#include "data/datamodule.h"

// At shutdown the settings files are copied into users and company, without
// their passwords, and only after a login that connected.
class UpDateIniFilesTest : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        db = std::make_unique<TestDatabase>();
        ASSERT_TRUE(db->ok());
        ASSERT_TRUE(db->admin().exec("INSERT INTO users (id, username, companyid) VALUES (1,'kari',7)"));
        ASSERT_TRUE(db->admin().exec("INSERT INTO company (id, companyname) VALUES (7,'Eget AS')"));
        ASSERT_TRUE(dm.MyConnection.open(db->params()));
        OpenSettingsStore();
        SetStdSec("KVARNEL_SQL");
        SetRegStr("Username", "kari");
        SetRegStr("Password", "zbdf2");
        ResetStdSec();
        CurrentSession().MyLoginUsername = "kari";
        CurrentSession().MyLoginCompany = 7;
        {
            // The block bounds the scope object's lifetime, so only this one write goes through
            // the user scope.
            UserIniScope user;
            SetRegStr("HideToolPanel", "1");
        }
    }
    std::unique_ptr<TestDatabase> db;
    TDatabaseModule dm;
};

TEST_F(UpDateIniFilesTest, CopiesWithoutPasswordsAfterLogin)
{
    CurrentSession().MyLoginStatus = 1;
    dm.UpDateIniFiles();
    const QString main = db->admin().scalar("SELECT inifile FROM company WHERE id=7");
    EXPECT_TRUE(main.contains("Username=kari"));
    EXPECT_FALSE(main.contains("zbdf2"));
    EXPECT_TRUE(db->admin().scalar("SELECT inifile FROM users WHERE id=1").contains("HideToolPanel=1"));
}

TEST_F(UpDateIniFilesTest, NothingWrittenWithoutAConnectedLogin)
{
    // Both statuses run against the same fresh rows, so one wrongful write under either status
    // makes its count non-zero.
    for (int status : {0, -1}) {
        CurrentSession().MyLoginStatus = status;
        dm.UpDateIniFiles();
        EXPECT_EQ(db->admin().scalar("SELECT COUNT(*) FROM company WHERE inifile IS NOT NULL AND inifile<>''"), "0");
        EXPECT_EQ(db->admin().scalar("SELECT COUNT(*) FROM users WHERE inifile IS NOT NULL AND inifile<>''"), "0");
    }
}

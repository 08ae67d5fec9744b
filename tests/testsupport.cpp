/*
 * Gives the test process one private database server, built lazily on first use, and gives each
 * test its own scratch database on it. TestDatabase connects as admin, drops any leftover of its
 * name, provisions it, switches to it and can load demo data; its destructor drops it again.
 * DbTest makes one in each SetUp. RunOfficialValidator runs the external validation script and
 * returns its exit code.
 */
#include "testsupport.h"

#include "data/ledger.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QProcess>
#include <unistd.h>

QString TestRoot()
{
#ifdef KV_TEST_ROOT
    // A root compiled in takes precedence; the environment variable is read only when none was
    // given at build time.
    return QStringLiteral(KV_TEST_ROOT);
#else
    return qEnvironmentVariable("KVARNEL_TEST_ROOT");
#endif
}

PrivateServer& TestServer()
{
    // A function-local static, so the server is built on the first call and every later caller in
    // the process shares it.
    static PrivateServer server = [] {
        return PrivateServer(PrivateServer::DefaultFolder(TestRoot()));
    }();
    return server;
}

TestDatabase::TestDatabase(bool withDemo)
{
    static QAtomicInt counter;
    // The process id keeps parallel test processes apart, and the counter keeps tests in one
    // process apart, e.g. t_4711_0 then t_4711_1.
    name_ = QStringLiteral("t_%1_%2").arg(::getpid()).arg(counter.fetchAndAddOrdered(1));
    if (!admin_.open(TestServer().adminParams())) {
        ADD_FAILURE() << "cannot reach the test server: " << admin_.lastError().toStdString();
        return;
    }
    admin_.exec("DROP DATABASE IF EXISTS `" + name_ + "`");
    ok_ = TestServer().provision(name_, false) && admin_.exec("USE `" + name_ + "`");
    // As the program loads it: the demo data, then the accounts' grouping codes.
    if (ok_ && withDemo) ok_ = admin_.execScript(DemoDataScript()) && FillDefaultGroupingCodes(admin_);
    if (!ok_) ADD_FAILURE() << "cannot create test database: " << TestServer().error().toStdString()
                            << admin_.lastError().toStdString();
}

TestDatabase::~TestDatabase()
{
    if (admin_.isOpen()) admin_.exec("DROP DATABASE IF EXISTS `" + name_ + "`");
}

ConnectParams TestDatabase::params() const { return TestServer().adminParams(name_); }

void DbTest::SetUp()
{
    db = std::make_unique<TestDatabase>();
    ASSERT_TRUE(db->ok());
}

int RunOfficialValidator(const QStringList& files, QString* report)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(KV_VALIDATORS_DIR "/validate"), files);
    // Waits at most 300000 ms (five minutes); on timeout the process is killed and reaped before
    // -1 is returned.
    if (!p.waitForFinished(300000)) {
        if (report) *report = QStringLiteral("validate did not finish: ") + p.errorString();
        p.kill();
        p.waitForFinished();
        return -1;
    }
    if (report) *report = QString::fromUtf8(p.readAll());
    // A crash yields -1 instead of whatever exit code the crashed process left.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

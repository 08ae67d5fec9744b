// Connection test window and the SQL window.
#include "admin/iptestform.h"
#include "admin/sqlform.h"
#include "data/datamodule.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include <gtest/gtest.h>

namespace {
// A port on loopback that nobody listens on.
quint16 closedPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();  // closed again when s goes
}
} // namespace

TEST(IPTest, OpenPortSucceedsAndCloses)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    TIPTestForm f;
    EXPECT_EQ(f.TestTCPConnection(QStringLiteral("127.0.0.1"), server.serverPort(), true), 0);
    EXPECT_FALSE(f.isVisible());
}

TEST(IPTest, ClosedPortShownInRedUntilOk)
{
    const quint16 port = closedPort();
    TIPTestForm f;
    EXPECT_EQ(f.TestTCPConnection(QStringLiteral("127.0.0.1"), port, true), -1);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Label1->text(), QStringLiteral("Kan ikke koble til: 127.0.0.1:%1").arg(port));
    EXPECT_TRUE(f.OkButton->isVisible());
    EXPECT_EQ(f.OkButton->text(), QStringLiteral("O&k"));
    EXPECT_EQ(f.Panel1->palette().color(QPalette::Window), TIPTestForm::FailureColor);
    f.OkButton->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.Panel1->palette().color(QPalette::Window), TIPTestForm::NormalColor);
}

TEST(IPTest, ClosedPortWithoutShowingClosesAtOnce)
{
    TIPTestForm f;
    EXPECT_EQ(f.TestTCPConnection(QStringLiteral("127.0.0.1"), closedPort(), false), -1);
    EXPECT_FALSE(f.isVisible());
}

TEST(IPTest, UnansweredAddressGivesUpAfterTimeout)
{
    // A port on loopback that takes no more connections: it listens with
    // the smallest queue and never accepts, and the queue is filled first,
    // so the kernel leaves further connection requests unanswered.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    ASSERT_EQ(::listen(fd, 0), 0);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        const int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        fillers.push_back(c);
    }
    QThread::msleep(100);

    TIPTestForm f;
    f.timeoutMs = 400;
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(f.TestTCPConnection(QStringLiteral("127.0.0.1"), ntohs(addr.sin_port), false), -1);
    // It waited for the time-out (no refusal came at once), and no longer.
    EXPECT_GE(t.elapsed(), 350);
    EXPECT_LT(t.elapsed(), 3000);
    for (int c : fillers) ::close(c);
    ::close(fd);
}

TEST(SQLWindow, ShowsLastSelectTextAndServerError)
{
    TSQLForm f;
    QString out;
    kv_Select(QStringLiteral("*"), QStringLiteral("jobs"), QString(), out, QStringLiteral("job"), QString(),
              QStringLiteral("jobid=3"), QString());
    EXPECT_EQ(f.SQLMemo->toPlainText(), QStringLiteral("SELECT * FROM jobs WHERE jobid=3 ORDER BY job"));
    EXPECT_TRUE(f.SQLMemo->isReadOnly());
    EXPECT_TRUE(f.ErrorMemo->isHidden());
    f.ShowSqlError(QStringLiteral("DELETE FROM x"), QStringLiteral("Table 'kvarnel.x' doesn't exist"));
    EXPECT_FALSE(f.ErrorMemo->isHidden());
    EXPECT_TRUE(f.ErrorMemo->toPlainText().contains(QStringLiteral("doesn't exist")));
}

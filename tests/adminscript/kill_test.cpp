// Every import is whole or absent: kvarnel-admin is killed at random points
// of a price-list, discount, terminal, vCard and postal-register import.
// Right after the kill the data is as before or as after the import, and
// running the import again then gives exactly what one uninterrupted run
// gives (nothing counted twice, nothing lost).
#include "adminrun.h"

#include "core/cp1252.h"
#include "net/loopback.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <csignal>

namespace {

struct ImportCase {
    const char* name;
    // The import's arguments for a file in folder (which it may change).
    QStringList (*args)(const QString& folder, const QString& url);
    // Writes the file(s) the import reads into folder.
    void (*prepare)(const QString& folder);
    // What the import changes: a digest of the rows (or the file) that
    // does not depend on row ids or times.
    const char* digestSql;
    bool postal = false;
};

void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<mangler>");
}

QString priceLine(int i)
{
    return "LEV1" + QString("K%1").arg(i, 6, 10, QChar('0')) + QString(7, ' ') +
           QString("Vare nummer %1 æøå").arg(i).leftJustified(40) + QString(12, ' ') + "stk" +
           QString("%1,50").arg(10 + i % 900).rightJustified(9) + QString("G%1").arg(i % 7).leftJustified(5);
}

QByteArray postalRegister(const char* city)
{
    QByteArray full;
    for (int code = 1000; code < 9900; ++code)
        full += QByteArray::number(code) + "\t" + city + "\t5401\t" + city + "\tG\r\n";
    return full;
}

const ImportCase kCases[] = {
    {"prisliste",
     [](const QString& f, const QString&) {
         return QStringList{"import", "pricelist", f + "/pris.txt", "--option", "1", "--supplier", "2"};
     },
     [](const QString& f) {
         QStringList lines;
         for (int i = 0; i < 15000; ++i) lines << priceLine(i);
         writeFile(f + "/pris.txt", JoinCp1252Lines(lines));
     },
     "SELECT MD5(GROUP_CONCAT(CONCAT_WS('|', productcode, producttext, cost, real_cost, price, piece, productgroup, vendor) "
     "ORDER BY productcode SEPARATOR ';')) FROM product"},
    {"rabatter",
     [](const QString& f, const QString&) { return QStringList{"import", "discounts", f + "/rabatt.txt"}; },
     [](const QString& f) {
         QStringList lines;
         for (int i = 0; i < 30000; ++i) lines << QString("000000K%1%2  V").arg(i, 6, 10, QChar('0')).arg(i % 40, 5);
         lines << "000000100101  12,5  V";
         writeFile(f + "/rabatt.txt", JoinCp1252Lines(lines));
     },
     "SELECT MD5(GROUP_CONCAT(CONCAT_WS('|', productcode, discount, real_cost, price) ORDER BY productcode SEPARATOR ';')) "
     "FROM product"},
    {"terminal",
     [](const QString& f, const QString&) { return QStringList{"terminal", "read", f + "/FORM.DAT", "--mode", "2"}; },
     [](const QString& f) {
         QByteArray scans;
         // EAN numbers as scanned (a product number would carry a check character).
         for (int i = 0; i < 4000; ++i) scans += (i % 2 ? "2000100101001,1\r\n" : "2000100102008,2\r\n");
         writeFile(f + "/FORM.DAT", scans);
     },
     "SELECT MD5(GROUP_CONCAT(CONCAT_WS('|', productcode, instock) ORDER BY productcode SEPARATOR ';')) FROM product"},
    {"vcard",
     [](const QString& f, const QString&) { return QStringList{"vcard", "import", f + "/kontakter.vcf", "--create-companies"}; },
     [](const QString& f) {
         QByteArray cards;
         for (int i = 0; i < 1000; ++i)
             cards += QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Kåre Drepetest %1\r\nEMAIL:k%1@test.no\r\n"
                                     "ORG:Firma %2 AS\r\nTITLE:Tittel %1\r\nEND:VCARD\r\n")
                          .arg(i)
                          .arg(i % 50)
                          .toUtf8();
         writeFile(f + "/kontakter.vcf", cards);
     },
     "SELECT MD5(CONCAT((SELECT COUNT(*) FROM company), '#', (SELECT GROUP_CONCAT(CONCAT_WS('|', c.realname, c.email, c.title, "
     "COALESCE(f.companyname, '')) ORDER BY c.realname, c.email SEPARATOR ';') FROM contact c LEFT JOIN company f ON "
     "f.id=c.companyid)))"},
    {"postnummerregister",
     [](const QString&, const QString& url) { return QStringList{"postal", "download", url}; },
     [](const QString&) {},
     nullptr, true},
};

class KillTest : public AdminScriptTest, public ::testing::WithParamInterface<int> {
protected:
    const ImportCase& c() const { return kCases[GetParam()]; }
    QString registerPath() const { return home.path() + "/Trelvo/import/tilbud5.txt"; }
    QString digest()
    {
        if (c().postal)
            return QString::fromLatin1(QCryptographicHash::hash(readFile(registerPath()), QCryptographicHash::Md5).toHex());
        db->admin().exec("SET SESSION group_concat_max_len=1073741824");
        return scalar(QString::fromUtf8(c().digestSql));
    }
    // A fresh demo database and the import's files as they were.
    void fresh(const QString& folder)
    {
        db = std::make_unique<TestDatabase>(true);
        ASSERT_TRUE(db->ok());
        QDir(folder).removeRecursively();
        c().prepare(folder);
        if (c().postal) writeFile(registerPath(), postalRegister("GAMMEL"));
    }
};

} // namespace

TEST_P(KillTest, KilledImportIsWholeOrAbsentAndRunsAgainOnce)
{
    const QString www = home.path() + "/www";
    writeFile(www + "/tilbud5.txt", postalRegister("TROMS\xD8"));
    std::unique_ptr<LoopbackServer> http;
    QString url;
    if (c().postal) {
        http = std::make_unique<LoopbackServer>("httpserver.py", QStringList{www});
        ASSERT_GT(http->port(), 0);
        url = QString("http://127.0.0.1:%1/slow/tilbud5.txt").arg(http->port());
    }
    const QString folder = home.path() + "/import";

    // One uninterrupted run: the state after, and how long it takes.
    fresh(folder);
    const QString before = digest();
    QElapsedTimer t;
    t.start();
    AdminRun r = admin(c().args(folder, url));
    const qint64 whole = t.elapsed();
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QString after = digest();
    ASSERT_NE(before.toStdString(), after.toStdString()) << r.out.toStdString();

    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    SCOPED_TRACE(QString("%1, frø %2, en hel kjøring %3 ms").arg(c().name).arg(seed).arg(whole).toStdString());
    for (int round = 0; round < 4; ++round) {
        fresh(folder);
        ASSERT_EQ(digest(), before);
        const int at = int(random.bounded(quint32(qMax<qint64>(whole, 20))));
        QProcess p;
        start(p, c().args(folder, url));
        ASSERT_TRUE(p.waitForStarted(10000));
        QThread::msleep(at);
        ::kill(pid_t(p.processId()), SIGKILL);
        p.waitForFinished(10000);
        // The server finishes rolling back what the killed connection left.
        for (int i = 0; i < 250 && scalar("SELECT COUNT(*) FROM information_schema.innodb_trx") != "0"; ++i)
            QThread::msleep(20);
        const QString killed = digest();
        EXPECT_TRUE(killed == before || killed == after) << "drept etter " << at << " ms: verken før eller etter";
        r = admin(c().args(folder, url));
        // A terminal file read whole before the kill is refused as read.
        if (killed == before)
            EXPECT_EQ(r.status, 0) << "drept etter " << at << " ms, så på nytt: " << r.err.toStdString();
        EXPECT_EQ(digest(), after) << "drept etter " << at << " ms, så kjørt på nytt";
    }
}

INSTANTIATE_TEST_SUITE_P(Imports, KillTest, ::testing::Range(0, int(std::size(kCases))),
                         [](const ::testing::TestParamInfo<int>& i) { return std::string(kCases[i.param].name); });

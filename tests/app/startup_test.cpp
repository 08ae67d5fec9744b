// The whole run: start-up, automatic login, closing the main window, and
// what the end writes.
#include "apptest.h"

#include "app/mainform.h"
#include "app/startup.h"
#include "app/translations.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QTimer>

#include <functional>
#include <memory>

namespace {
// Calls step every few milliseconds until it returns true; after 20 s the
// run is ended with code 99.
void poll(std::function<bool()> step)
{
    // The timer has no parent and deletes itself with deleteLater once it stops. The clock is
    // shared so every call of the lambda measures from the same start.
    auto* timer = new QTimer;
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, [timer, started, step] {
        const bool done = step();
        // late counts only when the step has not succeeded, so a step that succeeds after 20 s
        // still ends normally.
        const bool late = !done && started->elapsed() > 20000;
        if (done || late) {
            timer->stop();
            timer->deleteLater();
        }
        // Ending the loop with 99 stops a run that never reaches the awaited state, instead of
        // hanging. The test's EXPECT on the run's result then sees a code other than 0.
        if (late)
            QCoreApplication::exit(99);
    });
    // The timer fires every 20 ms, but only once an event loop runs. poll is therefore called
    // before RunKvarnel and only takes effect inside it.
    timer->start(20);
}
} // namespace

class RunTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The run makes its own data module.
        SetDataModule(nullptr);
        dm.reset();
    }
    void writeSettings(bool autologon)
    {
        // The file turns file logging on, sets autologon as asked, and stores the demo login, with
        // the password passed through EnkelKryptStr, plus the test database's name.
        writeBytes(workDir() + "/trelvo.ini",
                   ("[STANDARD]\r\nLogToFile=1\r\nautologon=" + QByteArray(autologon ? "1" : "0") +
                    "\r\n[KVARNEL_SQL]\r\nUsername=demo\r\nPassword=" + EnkelKryptStr("demo").toUtf8() +
                    "\r\nDatabase=" + db->name().toUtf8() + "\r\n"));
    }
    QString logFile() const { return base() + "log/kvarnel.log"; }
};

TEST_F(RunTest, AutomaticLoginThenClosingWritesCopiesSettingsAndLog)
{
    writeSettings(true);
    QString status;
    // The step waits until the main window exists and shows a status text, keeps that text, and
    // closes the window. Closing ends the run with code 0.
    poll([&] {
        auto* main = Windows().get<TMainform>();
        if (!main || main->statusText().isEmpty())
            return false;
        status = main->statusText();
        main->close();
        return true;
    });
    EXPECT_EQ(RunKvarnel(*qApp), 0);
    EXPECT_EQ(status, QStringLiteral("demo@   Kari Nordvik"));
    // When the run returns, no created window may remain.
    EXPECT_TRUE(Windows().created().isEmpty());  // every window gone at the end
    // The log file is Windows-1252, which agrees with Latin-1 on "Å".
    const QString log = QString::fromLatin1(readBytes(logFile()));
    EXPECT_TRUE(log.contains("START: " + ProgramFilePath()));
    EXPECT_TRUE(log.contains("Åpner tabellen " + db->name() + ".invoice"));
    // Closing is expected to store the user's settings, including the main window's placement
    // section, in the users table.
    EXPECT_TRUE(scalar("SELECT inifile FROM users WHERE username='demo'").contains("VINDU-MainForm6"));
    // The end of the run must also write an INI_SELF section into the settings file.
    EXPECT_TRUE(QString::fromUtf8(readBytes(workDir() + "/trelvo.ini")).contains("[INI_SELF]"));
}

TEST_F(RunTest, CancelInTheLoginWindowEndsWithoutConnecting)
{
    // With autologon off, the login window is shown and the step can press its button.
    writeSettings(false);
    bool sawLogin = false;
    poll([&] {
        auto* login = Windows().get<TDatabaseConnectForm>();
        if (!login || !login->isVisible())
            return false;
        sawLogin = true;
        // The test expects BitBtn1 to be the login window's cancel button: it ends the run without
        // a login.
        login->BitBtn1->click();
        return true;
    });
    EXPECT_EQ(RunKvarnel(*qApp), 0);
    EXPECT_TRUE(sawLogin);
    // There is no login status, and no user's settings were stored. The log file must still be
    // written.
    EXPECT_EQ(CurrentSession().MyLoginStatus, 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM users WHERE inifile IS NOT NULL AND inifile<>''"), "0");
    EXPECT_TRUE(QFileInfo::exists(logFile()));
}

TEST(Translations, QtDialogsSpeakNorwegian)
{
    // Only buttons made after the translations load show the translated texts.
    ASSERT_TRUE(LoadQtTranslations(*qApp));
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QStringList texts;
    for (auto b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
        texts << box.button(b)->text().remove('&');
    EXPECT_EQ(texts, QStringList({"Ja", "Nei", "Avbryt"}));
    // The loaded translators are children of qApp. They are removed and deleted so later tests in
    // the same process see untranslated Qt texts.
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

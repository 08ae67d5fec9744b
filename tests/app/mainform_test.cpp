// The main window: panels, menus, hiding panels per user, the SQL command,
// and start-up options.
#include "apptest.h"

#include "admin/sqlform.h"
#include "app/mainform.h"
#include "app/oppstartform.h"
#include "app/startup.h"
#include "app/tablesetupform.h"
#include "core/platformlookup.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

namespace {

// Each test gets a fresh core fixture with the settings store opened. The registry filled by
// Windows().add is emptied again before the base teardown, so windows registered in one test never
// reach the next.
class MainTest : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        OpenSettingsStore();
    }
    void TearDown() override
    {
        // The registry is reset before CoreFixture::TearDown so that registered windows are
        // dropped while the base fixture's state still exists.
        Windows().reset();
        CoreFixture::TearDown();
    }
    // Takes the texts of the buttons that are direct children of the panel, in child order. The
    // layout test compares that order against a fixed list. Buttons nested inside a child widget
    // of the panel are not taken.
    static QStringList captions(QFrame* panel)
    {
        QStringList out;
        for (QPushButton* b : panel->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
            out << b->text();
        return out;
    }
    // While s lives, the read goes to the current user's section. Its destruction makes the main
    // file current again, which the hide test checks with UsingUserIni().
    static bool userKey(const QString& key)
    {
        UserIniSection s;
        return GetRegBoolean(key);
    }
};

// Menu titles and items, "Menu/Item" and "Menu/Sub/Item".
void collect(QMenu* menu, const QString& prefix, QStringList& out)
{
    // This is a depth-first walk that skips separators and appends each submenu's title plus '/'
    // to the prefix. For example, "Oppstart" under the submenu "Avansert" of the menu "Oppsett"
    // comes out as "Oppsett/Avansert/Oppstart".
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        if (a->menu())
            collect(a->menu(), prefix + a->text() + '/', out);
        else
            out << prefix + a->text();
    }
}

} // namespace

TEST_F(MainTest, PanelsButtonsAndMenusAreLaidOutInOrder)
{
    TMainform main;
    // Every test in this file turns runLoginOnShow off right after constructing the window and
    // before any show() or action.
    main.runLoginOnShow = false;
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Kvarnel"));
    std::vector<QStringList> panels;
    QStringList names;
    // modules() yields one entry per panel in panel order. Each entry carries the panel and its
    // hide button, and the hide button must have no caption.
    for (const auto& m : main.modules()) {
        panels.push_back(captions(m.panel));
        names << m.panel->objectName();
        EXPECT_TRUE(m.hideButton->text().isEmpty());
    }
    // The order matters later: modules()[1] in the hide test is expected to be SalePanel.
    EXPECT_EQ(names, QStringList({"StdPanel", "SalePanel", "POPanel", "ProjectPanel", "AssetPanel", "AccountPanel",
                                  "ToolPanel"}));
    // The '&' stays in the expected texts because captions() returns the raw button text, mnemonic
    // marker included.
    const std::vector<QStringList> expected = {
        {"Fir&maer", "&Kontakter", "K&alender"},
        {"&Ordre", "&Tilbud", "&Nyheter", "&Reklame"},
        {"&Innkjøp", "&Varer", "Varetransaksjoner"},
        {"&Prosjekt", "&Systemer", "&Dokumenter", "Timeregistrering"},
        {"&Utstyr", "&Jobber", "Personal", "TFM-koder"},
        {"&Faktura", "Kontoplan", "Posteringer"},
        {"Filer", "PDF-mappe", "Kalkulator"},
    };
    EXPECT_EQ(panels, expected);
    EXPECT_EQ(main.CalendarButton->toolTip(), QStringLiteral("Høyreklikk for å vise en kalender"));

    QStringList menus;
    // Each top-level action of the menu bar is assumed to own a menu, and its title becomes the
    // first path segment.
    for (QAction* a : main.menuBar()->actions())
        collect(a->menu(), a->text() + '/', menus);
    EXPECT_EQ(menus, QStringList({"Database/Koble til database", "Database/Verktøy/SQL", "Vis/Aktiviteter",
                                  "Vis/Verktøy", "Vis/SQL-vindu", "Vis/Alle moduler", "Oppsett/Tabelloppsett",
                                  "Oppsett/Grupper", "Oppsett/Mapper", "Oppsett/Epost", "Oppsett/WEB-mappe",
                                  "Oppsett/Avansert/Oppstart", "Oppsett/Kvarnel Oppsett", "Oppsett/Håndterminal",
                                  "Hjelp/Systeminformasjon"}));
    EXPECT_EQ(main.action("Alle moduler")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
    // The status bar must hold exactly one label. The run tests read the status text that
    // statusText() returns.
    EXPECT_EQ(main.statusBar()->findChildren<QLabel*>().size(), 1);
}

TEST_F(MainTest, OpenersAreEnabledOnlyForWindowsThatExist)
{
    // The SQL window and the start-up window are registered and created before the main window
    // exists. UpdateAvailability can then only enable the openers whose target window is present.
    Windows().add<TSQLForm>();
    Windows().add<TOppstartForm>();
    Windows().createAll();
    TMainform main;
    main.runLoginOnShow = false;
    // The results split two ways. Openers with a registered window are enabled ("SQL-vindu",
    // "Oppstart"), and openers without one are disabled ("Grupper", "&Ordre"). "Koble til
    // database", "Filer" and "PDF-mappe" are expected to be enabled with no registered window of
    // their own.
    main.UpdateAvailability();
    EXPECT_TRUE(main.action("SQL-vindu")->isEnabled());
    EXPECT_TRUE(main.action("Oppstart")->isEnabled());
    EXPECT_TRUE(main.action("Koble til database")->isEnabled());
    EXPECT_FALSE(main.action("Grupper")->isEnabled());
    EXPECT_FALSE(main.button("&Ordre")->isEnabled());
    EXPECT_TRUE(main.button("Filer")->isEnabled());
    EXPECT_TRUE(main.button("PDF-mappe")->isEnabled());

    // The trigger must show the registered window, looked up by its class name.
    main.action("SQL-vindu")->trigger();
    EXPECT_TRUE(Windows().find("TSQLForm")->isVisible());
}

TEST_F(MainTest, HidingPanelsShrinksTheWindowAndAllModulesBringsThemBack)
{
    TMainform main;
    main.runLoginOnShow = false;
    main.show();
    // With every panel shown, the client area is the panels stacked with nothing between them plus
    // the status bar's hinted height. For example, seven panels of 60 px and a 20 px status bar
    // give 440.
    const int full = main.ClientHeight();
    const int statusHeight = main.statusBar()->sizeHint().height();
    int panels = 0;
    for (const auto& m : main.modules())
        panels += m.panel->height();
    EXPECT_EQ(full, panels + statusHeight);

    // Index 1 is SalePanel. Hiding it shrinks the client height by exactly that panel's height and
    // stores HideSalePanel=true in the user's section.
    main.modules()[1].hideButton->click();
    EXPECT_FALSE(main.SalePanel->isVisible());
    EXPECT_EQ(main.ClientHeight(), full - main.SalePanel->height());
    EXPECT_TRUE(userKey("HideSalePanel"));
    EXPECT_FALSE(UsingUserIni());  // the main file is current again

    // This also clicks SalePanel's button a second time. The test expects a hidden panel to stay
    // hidden, since only the status bar's height may remain afterwards.
    for (const auto& m : main.modules())
        m.hideButton->click();
    EXPECT_EQ(main.ClientHeight(), statusHeight);
    // With all panels gone, the whole window is only the menu bar and the status bar by their size
    // hints.
    EXPECT_EQ(main.height(), main.menuBar()->sizeHint().height() + statusHeight);

    // One trigger must restore the full client height and clear every Hide* key in the user's
    // section.
    main.action("Alle moduler")->trigger();
    EXPECT_EQ(main.ClientHeight(), full);
    for (const char* k : {"HideStdPanel", "HideSalePanel", "HidePOPanel", "HideProjectPanel", "HideAssetPanel",
                          "HideAccountPanel", "HideToolPanel"})
        EXPECT_FALSE(userKey(k)) << k;
}

TEST_F(MainTest, HiddenPanelsArePerUser)
{
    // The login name is set before the write because UserIniSection chooses the section by the
    // current user.
    CurrentSession().MyLoginUsername = "anne";
    {
        UserIniSection s;
        SetRegBoolean("HideSalePanel", true);
    }
    // The settings are flushed so the stored value is in the store before the first window reads
    // it at show().
    FlushSettings();
    {
        // This window lives in its own block and is destroyed before the user is switched.
        TMainform main;
        main.runLoginOnShow = false;
        main.show();
        EXPECT_FALSE(main.SalePanel->isVisible());
        EXPECT_TRUE(main.StdPanel->isVisible());
    }
    // The second user has no HideSalePanel key, so that user gets the panel shown.
    CurrentSession().MyLoginUsername = "bjorn";
    TMainform other;
    other.runLoginOnShow = false;
    other.show();
    EXPECT_TRUE(other.SalePanel->isVisible());
}

TEST_F(MainTest, PositionIsRestoredAndSaved)
{
    WindowPlacement p;
    p.left = 40;
    p.top = 30;
    p.width = 999;  // position only: the size is the window's own
    p.height = 999;
    // The placement is stored under "MainForm6", the same name the window later writes its section
    // under ("VINDU-MainForm6").
    SaveWindowPlacement("MainForm6", p);
    TMainform main;
    main.runLoginOnShow = false;
    main.show();
    EXPECT_EQ(main.geometry().topLeft(), QPoint(40, 30));
    EXPECT_NE(main.width(), 999);
    // The window is moved by hand so FormClose has a new position to write back.
    main.setGeometry(QRect(QPoint(70, 80), main.size()));
    main.FormClose();
    // Inside the user's section, SetStdSec selects the window's own group, where FormClose is
    // expected to have written Left and Top.
    UserIniSection s;
    SetStdSec("VINDU-MainForm6");
    EXPECT_EQ(GetRegInt("Left"), 70);
    EXPECT_EQ(GetRegInt("Top"), 80);
}

TEST_F(MainTest, ButtonsAndPanelsFitTheirTextsAtAnyFontSize)
{
    const QFont normal = QApplication::font();
    // The check runs at normal size and at 1.6 times normal, so a layout built on fixed pixel
    // sizes would fail the second pass.
    for (const double scale : {1.0, 1.6}) {
        SCOPED_TRACE(scale);
        QFont f = normal;
        f.setPointSizeF(normal.pointSizeF() * scale);
        // The font is set app-wide before the window is constructed, so the window lays itself out
        // in that font.
        QApplication::setFont(f);
        TMainform main;
        main.runLoginOnShow = false;
        main.show();
        const QRect inside = main.rect();
        for (const auto& m : main.modules())
            for (QPushButton* b : m.panel->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
                SCOPED_TRACE(b->text().toStdString());
                EXPECT_GE(b->width(), b->sizeHint().width());
                EXPECT_GE(b->height(), b->sizeHint().height());
                // The button's origin is mapped into the main window's coordinates so it can be
                // compared with main.rect().
                const QRect r(b->mapTo(&main, QPoint(0, 0)), b->size());
                EXPECT_TRUE(inside.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
                // A button must also end inside its own panel's contents rect and not spill into
                // the next panel.
                EXPECT_LE(b->geometry().bottom(), m.panel->contentsRect().bottom());
            }
    }
    // The application font is restored so later tests lay out at normal size. EXPECT failures
    // above do not return early, so this line is always reached.
    QApplication::setFont(normal);
}

TEST_F(MainTest, FolderButtonsWithoutADesktopOpenerSaySoAtEveryClickWithWhatToInstall)
{
    {
        MainIniSection s("STANDARD");
        // The folder is given with backslashes. The last message is expected to show it with
        // forward slashes.
        SetRegStr("PDF-mappe", workDir() + "\\pdf\\");
    }
    // No xdg-open anywhere on the path.
    const QByteArray path = qgetenv("PATH");
    // PATH now holds only the work folder, so no desktop folder opener can be found. It is put
    // back before the assertions, so a failed ASSERT cannot leave PATH changed.
    qputenv("PATH", QFile::encodeName(workDir()));
    TMainform main;
    main.runLoginOnShow = false;
    main.show();
    // The log is cleared after show() so only the lines written by the three clicks are counted.
    LogStrings.clear();
    main.button("Filer")->click();
    main.button("Filer")->click();
    main.button("PDF-mappe")->click();
    qputenv("PATH", path);
    // There are three clicks and three messages: a repeated click on the same button must warn
    // again, not only the first time.
    ASSERT_EQ(dialogs().messages.size(), 3u);
    for (const auto& m : dialogs().messages) {
        EXPECT_TRUE(m.text.startsWith("Kan ikke åpne mappen ")) << m.text.toStdString();
        EXPECT_TRUE(m.text.contains("xdg-utils")) << m.text.toStdString();
        EXPECT_EQ(m.caption, "Feil");
    }
    // The PDF folder with the desktop's separators, made on the way.
    EXPECT_TRUE(dialogs().messages[2].text.contains(workDir() + "/pdf/")) << dialogs().messages[2].text.toStdString();
    // The PDF folder must be created even though it cannot be opened.
    EXPECT_TRUE(QDir(workDir() + "/pdf").exists());
    int lines = 0;
    for (const QString& l : logTexts())
        if (l.startsWith("StartProg: kan ikke starte ")) ++lines;
    // Each failed start must write its own "StartProg" line, one per click.
    EXPECT_EQ(lines, 3);
    EXPECT_TRUE(QDir(TrelvoPath("data/docs")).exists());
}

TEST_F(MainTest, PdfFolderButtonSaysSoWhenTheSettingIsEmptyOrMissing)
{
    // The missing case runs first, while no value has been written. The second pass writes blanks,
    // and the loop cannot remove the key again.
    for (const bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "missing" : "empty");
        {
            MainIniSection s("STANDARD");
            // A value of only spaces must be treated like a missing one.
            if (!missing) SetRegStr("PDF-mappe", "  ");
        }
        // The messages are cleared on each pass so the size check counts only this pass's click.
        dialogs().messages.clear();
        TMainform main;
        main.runLoginOnShow = false;
        main.show();
        LogStrings.clear();
        main.button("PDF-mappe")->click();
        ASSERT_EQ(dialogs().messages.size(), 1u);
        EXPECT_TRUE(dialogs().messages[0].text.startsWith("PDF-mappen er ikke valgt.")) << dialogs().messages[0].text.toStdString();
        EXPECT_EQ(dialogs().messages[0].caption, "Feil");
        // Besides the message, the click must write a fixed error line to the log.
        EXPECT_TRUE(logTexts().contains("FEIL: PDF-mappe er ikke satt"));
    }
}

TEST_F(MainTest, TableSetupAndStartupOptionsRoundTripTheirKeys)
{
    {
        MainIniSection s("KVARNEL_SQL");
        // NO_news=true must show as a checked "news" entry. A checked entry maps to
        // NO_<name>=true.
        SetRegBoolean("NO_news", true);
    }
    {
        TTableSetupForm t;
        EXPECT_EQ(t.windowTitle(), QStringLiteral("Tabelloppsett"));
        // The list has 20 entries in a fixed order, with "System" at index 14.
        ASSERT_EQ(t.CheckListBox1->count(), 20);
        EXPECT_EQ(t.CheckListBox1->item(14)->text(), QStringLiteral("System"));
        EXPECT_TRUE(t.isChecked("news"));
        // One entry is changed in each direction. Show and close then write NO_news=false and
        // NO_items=true back to KVARNEL_SQL.
        t.setChecked("news", false);
        t.setChecked("items", true);
        t.show();
        t.close();
    }
    {
        MainIniSection s("KVARNEL_SQL");
        EXPECT_FALSE(GetRegBoolean("NO_news"));
        EXPECT_TRUE(GetRegBoolean("NO_items"));
    }

    {
        MainIniSection s("STANDARD");
        SetRegStr("LogTofile", "1");  // the window reads this spelling
    }
    TOppstartForm o;
    EXPECT_EQ(o.windowTitle(), QStringLiteral("Oppstart"));
    o.show();
    EXPECT_TRUE(o.LogToFileBox->isChecked());
    // The system temp box stays disabled until the temp box is checked.
    EXPECT_FALSE(o.DeleteSysTempBox->isEnabled());
    o.DeleteTempBox->setChecked(true);
    EXPECT_TRUE(o.DeleteSysTempBox->isEnabled());
    o.DeleteSysTempBox->setChecked(true);
    o.VerboseBox->setChecked(true);
    // Closing the window writes each box as "1" or "0". autologon was never checked, so it is
    // written as "0".
    o.close();
    MainIniSection s("STANDARD");
    EXPECT_EQ(GetRegStr("LogToFile"), "1");
    EXPECT_EQ(GetRegStr("DeleteTemporaryFiles"), "1");
    EXPECT_EQ(GetRegStr("DeleteSystemTemporaryFiles"), "1");
    EXPECT_EQ(GetRegStr("VerboseLogging"), "1");
    EXPECT_EQ(GetRegStr("autologon"), "0");
}

TEST_F(MainTest, CommandLineDecidesTheLog)
{
    // Each case gives the command line and the logging state expected after start-up. The last
    // field is the text the LOGIN line must contain.
    struct Case {
        const char* name;
        QStringList args;
        bool logToFile, verbose;
        QString ipInLoginLine;  // empty: no LOGIN line expected
    };
    // Options match by exact case. "-ip" takes the next argument, and unknown options and stray
    // values are ignored.
    const Case cases[] = {
        {"settings say no log", {"kvarnel"}, false, false, ""},
        {"--debug forces it", {"kvarnel", "--debug"}, true, true, "IP:"},
        {"-install forces it", {"kvarnel", "-install"}, true, true, "IP:"},
        {"letter case matters", {"kvarnel", "--Debug", "-INSTALL"}, false, false, ""},
        {"-ip value in the login line", {"kvarnel", "--debug", "-ip", "10.9.8.7"}, true, true, "IP:10.9.8.7"},
        {"unknown options ignored", {"kvarnel", "--fast", "--debug", "x"}, true, true, "IP:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file says VerboseLogging=1, yet the first case expects verbose off. Verbose logging
        // is expected only when the log itself is forced on.
        writeBytes(workDir() + "/trelvo.ini", "[STANDARD]\r\nLogToFile=0\r\nVerboseLogging=1\r\n");
        // The forced address is cleared so an "-ip" value from one case cannot carry into the
        // next.
        ForceIPAddress.clear();
        StartKvarnelCore(c.args);
        EXPECT_EQ(LogToFile, c.logToFile);
        EXPECT_EQ(VerboseLogging, c.verbose);
        const QStringList log = logTexts();
        QString loginLine;
        for (const QString& l : log)
            if (l.startsWith("LOGIN: "))
                loginLine = l;
        if (c.ipInLoginLine.isEmpty()) {
            EXPECT_TRUE(loginLine.isEmpty());
        } else {
            // Whenever a LOGIN line is written, the START line with the program's path must be
            // there too.
            EXPECT_TRUE(log.contains("START: " + ProgramFilePath()));
            EXPECT_TRUE(loginLine.contains(c.ipInLoginLine)) << loginLine.toStdString();
            // For the case with an "-ip" value, the value must also end the LOGIN line.
            if (c.ipInLoginLine == "IP:10.9.8.7") {
                EXPECT_TRUE(loginLine.endsWith("IP:10.9.8.7"));
            }
        }
    }
}

TEST_F(MainTest, StartupCleansTemporaryFilesWhenAsked)
{
    writeBytes(workDir() + "/trelvo.ini", "[STANDARD]\r\nDeleteTemporaryFiles=1\r\nLogToFile=1\r\n");
    // The store is opened again because SetUp opened it before this file was written.
    OpenSettingsStore();
    const QString tmp = TrelvoPath("tmp");
    writeBytes(tmp + "old.tmp", "x");
    StartKvarnelCore({"kvarnel"});
    // The old file must be gone while the temp folder itself stays.
    EXPECT_FALSE(QFileInfo::exists(tmp + "old.tmp"));
    EXPECT_TRUE(QFileInfo(tmp).isDir());
}

// Opens the SQL command against a real database.
class MainSqlTest : public AppTest {};

TEST_F(MainSqlTest, SqlCommandRunsTypedStatementsAndShowsServerErrors)
{
    // The data module's connection is opened first, so the SQL action runs against the test
    // database.
    ASSERT_TRUE(dm->MyConnection.open(db->params()));
    Windows().add<TSQLForm>();
    Windows().createAll();
    TMainform main;
    main.runLoginOnShow = false;

    // The queued answer is taken by the action's input prompt. The prompt text is checked, and the
    // statement must change the row without any message.
    dialogs().inputAnswers = {QStringLiteral("UPDATE company SET city='HOKKSUND' WHERE id=2")};
    main.action("SQL")->trigger();
    EXPECT_EQ(dialogs().questions.last(), QStringLiteral("Utfør SQL:"));
    EXPECT_EQ(scalar("SELECT city FROM company WHERE id=2"), "HOKKSUND");
    EXPECT_TRUE(dialogs().messages.empty());

    // A failing statement is logged with "SQL ERROR: " and the statement. It gives one message
    // with the server's text, and the same text goes into the SQL window's error memo.
    dialogs().inputAnswers = {QStringLiteral("UPDATE finnes_ikke SET x=1")};
    main.action("SQL")->trigger();
    EXPECT_TRUE(logTexts().contains("SQL ERROR: UPDATE finnes_ikke SET x=1"));
    ASSERT_EQ(dialogs().messages.size(), 1u);
    EXPECT_EQ(dialogs().messages[0].caption, QStringLiteral("Feil"));
    EXPECT_TRUE(dialogs().messages[0].text.contains("finnes_ikke' doesn't exist"))
        << dialogs().messages[0].text.toStdString();
    EXPECT_TRUE(Windows().get<TSQLForm>()->ErrorMemo->toPlainText().contains("doesn't exist"));

    // An empty answer (or a cancel) runs nothing.
    const int lines = LogStrings.size();
    // Only one answer is queued, and it is empty. The second trigger finds no answer. Neither may
    // log a line or add a message.
    dialogs().inputAnswers = {QString()};
    main.action("SQL")->trigger();
    main.action("SQL")->trigger();
    EXPECT_EQ(LogStrings.size(), lines);
    EXPECT_EQ(dialogs().messages.size(), 1u);
}

// The document archive's windows on a real database: the list and its
// filters, the record window's drops, opening documents, local copies, the
// note, the picture preview, the data tool and the web-folder settings.
#include "documents/qstring_print.h"
#include "ui/uitest.h"

#include "core/session.h"
#include "crm/companylistform.h"
#include "data/datamodule.h"
#include "docserver.h"
#include "documents/datatoolform.h"
#include "documents/documentarchive.h"
#include "documents/documentdataform.h"
#include "documents/documentlistform.h"
#include "documents/documentrules.h"
#include "documents/documentwindows.h"
#include "documents/previewforms.h"
#include "documents/webfolderform.h"
#include "net/webdocument.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

using DocData = TDocumentDataForm;
using DocList = TDocumentListForm;

// Fixture for the archive windows. SetUp points the local document folder at an empty docs folder
// under root(), registers every window before createAll builds them, and only then fetches the
// typed windows. It also swaps the desktop opener for a recorder, so each open lands in opened
// instead of launching anything.
class ArchiveTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The trailing slash matters: tests build every file path as docs plus a relative name,
        // such as docs + "a/notat.txt".
        docs = root() + "/docs/";
        QDir().mkpath(docs);
        WebFolderSettings s;
        s.docLocal = docs;
        s.docUrl = "http://web.example/dok/";
        // Written to the settings store so that WebFolderSettings::Read, in the windows and in the
        // tests, sees this folder and this web prefix.
        s.Write();
        // A stand-in for the program's activity window: a memo in a window.
        Windows().add<TActivityForm>([] {
            auto* d = new QDialog;
            new QPlainTextEdit(d);
            return d;
        });
        RegisterDocumentWindows();
        Windows().createAll();
        // The archive's windows are the ones the typed look-ups reach.
        list = Windows().get<TDocumentListForm>();
        data = Windows().get<TDocumentDataForm>();
        tool = Windows().get<TDataToolForm>();
        // Stops SetUp if any of the three windows is missing, so every test can dereference list,
        // data and tool without checks.
        ASSERT_TRUE(list && data && tool);
        // Local files are recorded as plain paths, anything else as a fully encoded URL. A space
        // in an address therefore shows as %20, which the opening test matches.
        SetDocumentOpener([this](const QUrl& u) {
            opened << (u.isLocalFile() ? u.toLocalFile() : u.toString(QUrl::FullyEncoded));
            return true;
        });
    }
    void TearDown() override
    {
        SetDocumentOpener({});
        SetDocumentDownloader({});
        SetDocumentActivitySink({});
        // ChooseFile is a static hook that tests set to lambdas capturing their own locals, so it
        // is reset to one that returns an empty name before those locals go away.
        DocData::ChooseFile = [](const QString&, const QString&) { return QString(); };
        UiTest::TearDown();
    }
    Dataset& q() { return dm->DocumentQuery; }
    // Returns the new row's id as MAX(id) after the insert, which holds while only this test
    // writes to the table and ids rise.
    qint64 addDocument(const QString& columns)
    {
        EXPECT_TRUE(db->admin().exec("INSERT INTO document SET " + columns));
        return db->admin().scalar("SELECT MAX(id) FROM document").toLongLong();
    }
    // Shows the list and makes row id the current one.
    void showOn(qint64 id)
    {
        list->show();
        // A row outside the current filter (for example, beyond the ten newest) is found by
        // clearing the filter and trying once more. An ASSERT here only leaves the helper, not the
        // test.
        if (!q().locate("id", id)) {
            SetDocumentFilter(QString());
            ASSERT_TRUE(q().locate("id", id)) << id;
        }
    }
    DropResult dropOn(const QString& field, DropKind kind)
    {
        // With no drop target on the field, the EXPECT fails and an unaccepted default DropResult
        // comes back, so the caller's checks fail instead of crashing on null.
        DropTarget* t = DropTargetOf(data->dropControl(field));
        EXPECT_TRUE(t) << field.toStdString();
        return t ? t->drop(kind, QPoint(2, 2)) : DropResult();
    }
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        // Parent folders are made first, so nested paths such as plan/sub work; the file is
        // truncated, so a rewrite leaves no old bytes.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QString docs;
    QStringList opened;
    DocList* list = nullptr;
    DocData* data = nullptr;
    TDataToolForm* tool = nullptr;
};

TEST_F(ArchiveTest, ListOpensWithTheTenNewestAndEveryFilterThenReadsAllRows)
{
    for (int i = 1; i <= 15; ++i)
        addDocument(QString("subject='Serie %1', category='Serie', updated='2027-01-%2 10:00:00'").arg(i).arg(i, 2, 10, QChar('0')));
    list->show();
    ASSERT_TRUE(q().isOpen());
    // Only the ten newest rows are read at first, and updated DESC puts Serie 15 on row 0.
    EXPECT_EQ(q().recordCount(), 10);
    EXPECT_EQ(q().rowValue(0, q().fieldIndex("subject")).toString(), "Serie 15");
    list->Alle1->trigger();
    // 23 rows means the database held eight documents before the fifteen added here; the order
    // stays updated DESC.
    EXPECT_EQ(q().recordCount(), 23);
    EXPECT_EQ(CurrentSession().Document_ORDER, "updated DESC");
    list->Siste101->trigger();
    EXPECT_EQ(q().recordCount(), 10);
    // A filter chosen by its shortcut (the menu never opened) reads all too.
    list->Dokument1->trigger();
    EXPECT_EQ(q().recordCount(), 20);  // 15 text files and the demo's five PDF documents
    list->Siste101->trigger();
    // Opening the popup after going back to the newest ten must not change the order the list
    // uses.
    list->PopupMenuOpening();
    EXPECT_EQ(CurrentSession().Document_ORDER, "updated DESC");

    struct Case {
        QAction* item;
        int rows;
    };
    // Each filter item is triggered in turn and checked against the number of rows it leaves in
    // the query.
    const Case cases[] = {{list->Linker1, 1}, {list->Bilder1, 1}, {list->Programfiler1, 0}, {list->Publiserte1, 3}};
    for (const Case& c : cases) {
        c.item->trigger();
        EXPECT_EQ(q().recordCount(), c.rows) << c.item->text().toStdString();
    }
    // The own-documents filter takes the login id, so with id 5 the condition reads
    // document.user=5.
    CurrentSession().MyLoginID = 5;
    list->Minedokumenter1->trigger();
    EXPECT_EQ(CurrentSession().Document_WHERE, "document.user=5");
    QStringList ids = column(q(), "id");
    // Sorted before the comparison, because the list's own order decides the order in which the
    // ids come back.
    ids.sort();
    EXPECT_EQ(ids, QStringList({"4", "7"}));
}

// A document made in the list is the newest: once saved it stands first,
// where the list's order puts it, and stays the current row.
TEST_F(ArchiveTest, ANewDocumentIsListedFirstOnceSaved)
{
    // Every existing row gets an older date, so the row saved below is expected to sort ahead of
    // them under updated DESC.
    ASSERT_TRUE(db->admin().exec("UPDATE document SET updated='2026-01-01 10:00:00'"));
    list->show();
    ASSERT_TRUE(q().isOpen());
    const int before = q().recordCount();
    list->Ny1->trigger();
    ASSERT_EQ(q().state(), Dataset::Insert);
    q().setValue("subject", "Nytt tilbud");
    ASSERT_TRUE(q().post()) << q().lastError().toStdString();
    EXPECT_EQ(q().rowValue(0, q().fieldIndex("subject")).toString(), "Nytt tilbud");
    EXPECT_EQ(q().recNo(), 0);
    EXPECT_EQ(q().asString("subject"), "Nytt tilbud");
    // The list shows at most ten rows: with 8 before there are 9, with 10 before there are still
    // 10.
    EXPECT_EQ(q().recordCount(), std::min(before + 1, 10));
    // A screenshot is taken only when the environment variable names a folder; it runs the
    // external import command.
    if (!qEnvironmentVariableIsEmpty("KV_WINDOW_SHOTS")) {
        list->raise();
        QTest::qWait(300);
        QProcess::execute("import", {"-window", "root", qEnvironmentVariable("KV_WINDOW_SHOTS") + "/dokumenter.png"});
    }
}

TEST_F(ArchiveTest, SearchEscapesQuotesAndAnEmptyAnswerKeepsTheCondition)
{
    // The doubled quote in the SQL literal stores a single apostrophe in the subject.
    addDocument("subject='Brev til O''Brien', category='Brev'");
    list->show();
    dialogs().inputAnswers.push_back("O'Brien");
    list->Filtrereetter1->trigger();
    ASSERT_TRUE(q().isOpen());
    EXPECT_EQ(column(q(), "subject"), QStringList({"Brev til O'Brien"}));
    const QString where = CurrentSession().Document_WHERE;
    // No queued answer is left, so the dialog returns nothing; the previous condition and its
    // single row must survive.
    list->Filtrereetter1->trigger();  // cancelled
    EXPECT_EQ(CurrentSession().Document_WHERE, where);
    EXPECT_EQ(q().recordCount(), 1);
    // The percent sign, underscore and backslash must not break the query or act as wildcards: it
    // stays open and matches no row.
    dialogs().inputAnswers.push_back("100%_\\");
    list->Filtrereetter1->trigger();
    EXPECT_TRUE(q().isOpen());
    EXPECT_EQ(q().recordCount(), 0);
}

TEST_F(ArchiveTest, TheOrderIconOnAFieldTogglesAscendingAndDescending)
{
    showOn(1);
    data->show();
    QStringList orders;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(dropOn("subject", DropKind::Order).accepted);
        orders << CurrentSession().Document_ORDER;
    }
    // Each Order drop on the same field flips the direction: ascending, then DESC, then ascending
    // again.
    EXPECT_EQ(orders, QStringList({"subject", "subject DESC", "subject"}));
    EXPECT_FALSE(dropOn("subject", DropKind::Where).accepted);
    dropOn("user", DropKind::Order);
    // An Order drop on user sorts by the table-qualified name document.user.
    EXPECT_EQ(CurrentSession().Document_ORDER, "document.user");
    // A title click sorts by the column's field, ascending.
    list->TitleClick(1);
    EXPECT_EQ(CurrentSession().Document_ORDER, "document_name");
    // Ascending by file name puts the link row first, because it has an empty name.
    EXPECT_EQ(q().rowValue(0, q().fieldIndex("document_name")).toString(), "");  // the link has no file name
}

TEST_F(ArchiveTest, TheProjectLockRestrictsEveryLaterSelectUntilReleased)
{
    const qint64 mine = addDocument("subject='Magnus uten prosjekt', user=4, projectid=0");
    showOn(2);  // project 1
    data->show();
    const QColor black = data->ProjectLabel->palette().color(QPalette::WindowText);
    // Row 2 belongs to project 1, so the Lock drop locks project 1 and colours the project label
    // blue.
    const DropResult r = dropOn("projectid", DropKind::Lock);
    EXPECT_TRUE(r.lock);
    EXPECT_EQ(CurrentSession().ProjectLockId, 1);
    EXPECT_EQ(data->ProjectLabel->palette().color(QPalette::WindowText), QColor(Qt::blue));
    CurrentSession().MyLoginID = 4;
    list->Minedokumenter1->trigger();
    // While the lock holds, a filter's condition is wrapped and joined with the project test by
    // "and".
    EXPECT_EQ(CurrentSession().Document_WHERE, "(document.user=4) and (document.projectid=1)");
    QStringList ids = column(q(), "id");
    ids.sort();
    EXPECT_EQ(ids, QStringList({"2", "3"}));
    // The row added here has user 4 but project 0, so the lock keeps it out.
    EXPECT_FALSE(ids.contains(QString::number(mine)));
    // A jump that names a project is not restricted further.
    TListForm::ShowDocuments("document.projectid", 0);
    EXPECT_EQ(CurrentSession().Document_WHERE, "document.projectid=0");
    // The same icon again releases the lock.
    showOn(2);
    // The same Lock drop on a locked project releases it, and the label gets back the colour it
    // had before the lock.
    dropOn("projectid", DropKind::Lock);
    EXPECT_EQ(CurrentSession().ProjectLockId, 0);
    EXPECT_EQ(data->ProjectLabel->palette().color(QPalette::WindowText), black);
    list->Alle1->trigger();
    EXPECT_EQ(CurrentSession().Document_WHERE, "");
    // Nine rows: the eight the database started with plus the one added in this test.
    EXPECT_EQ(q().recordCount(), 9);
}

TEST_F(ArchiveTest, DropsAndFiltersSaveAPendingEditFirst)
{
    showOn(5);
    data->show();
    data->SubjectEdit->setFocus();
    data->SubjectEdit->selectAll();
    QTest::keyClicks(data->SubjectEdit, "Samsvar ny");
    ASSERT_EQ(q().state(), Dataset::Edit);
    // The drop first posts the typed subject, so the state returns to Browse and the change is in
    // the table.
    EXPECT_TRUE(dropOn("document_name", DropKind::Order).accepted);
    EXPECT_EQ(q().state(), Dataset::Browse);
    EXPECT_EQ(scalar("SELECT subject FROM document WHERE id=5"), "Samsvar ny");
    EXPECT_EQ(q().currentId(), 5);  // the list stays on the row

    // Through the list's filters as well.
    QTest::keyClick(data->CategoryEdit, Qt::Key_End);
    QTest::keyClicks(data->CategoryEdit, "X");
    list->Alle1->trigger();
    // A filter from the list's menu saves the pending category edit before it re-reads, so the
    // appended X is stored.
    EXPECT_EQ(scalar("SELECT category FROM document WHERE id=5"), "SamsvarserklæringX");

    // A save that is refused keeps the edit, the condition and the order.
    ASSERT_TRUE(q().locate("id", 5));
    auto before = q().beforePost;
    // A beforePost hook that returns false makes every save fail; the original is kept, so it can
    // be put back at the end.
    q().beforePost = [](Dataset&) { return false; };
    QTest::keyClick(data->SubjectEdit, Qt::Key_End);
    QTest::keyClicks(data->SubjectEdit, "!");
    const QString order = CurrentSession().Document_ORDER, where = CurrentSession().Document_WHERE;
    // A refused save makes the drop report failure, and the filter it carried is not applied.
    EXPECT_FALSE(ApplyDocumentDrop(DropResult::Filter("document.companyid=2")));
    dropOn("subject", DropKind::Order);
    list->Linker1->trigger();
    EXPECT_EQ(CurrentSession().Document_ORDER, order);
    EXPECT_EQ(CurrentSession().Document_WHERE, where);
    EXPECT_EQ(q().state(), Dataset::Edit);
    EXPECT_EQ(q().asString("subject"), "Samsvar ny!");
    // The hook is restored and the edit cancelled, so the dataset is back in Browse for TearDown.
    q().beforePost = before;
    q().cancel();
}

TEST_F(ArchiveTest, WhereDropsOnEmptyLinksFilterOnZero)
{
    const qint64 id = addDocument("subject='Uten firma', companyid=0, userid=0");
    showOn(id);
    data->show();
    // The row's company link is 0, and the Where drop filters on that 0 instead of refusing an
    // empty value.
    dropOn("companyid", DropKind::Where);
    EXPECT_EQ(CurrentSession().Document_WHERE, "document.companyid=0");
    ASSERT_TRUE(q().isOpen());
    EXPECT_EQ(column(q(), "subject"), QStringList({"Uten firma"}));
    ASSERT_TRUE(q().locate("id", id));
    dropOn("category", DropKind::Where);
    // An empty text field filters on the empty string, and the query still opens.
    EXPECT_EQ(CurrentSession().Document_WHERE, "document.category=''");
    EXPECT_TRUE(q().isOpen());
}

TEST_F(ArchiveTest, TheGridTakesOnlyTheOrderIconTheTextBoxAndTheAllIcon)
{
    list->show();
    list->Alle1->trigger();
    QWidget* viewport = list->Grid->viewport();
    // Builds the data tool's drag payload for a kind, sends a drag-enter to the grid's viewport,
    // and reports whether the grid accepted it.
    auto enter = [viewport](DropKind k, const QString& text = {}) {
        std::unique_ptr<QMimeData> m(DataToolMimeData(k, text));
        QDragEnterEvent e(QPoint(50, 20), Qt::CopyAction, m.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &e);
        return e.isAccepted();
    };
    EXPECT_FALSE(enter(DropKind::Where));
    EXPECT_FALSE(enter(DropKind::Lock));
    EXPECT_TRUE(enter(DropKind::Order));
    EXPECT_TRUE(enter(DropKind::All));
    EXPECT_TRUE(enter(DropKind::Search, "datablad"));
    {
        // Plain text without the tool's payload is refused, even when the text names a drop kind.
        QMimeData plain;
        plain.setText("where");
        QDragEnterEvent e(QPoint(50, 20), Qt::CopyAction, &plain, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &e);
        EXPECT_FALSE(e.isAccepted());
    }
    // A real drop of the text box.
    std::unique_ptr<QMimeData> m(DataToolMimeData(DropKind::Search, "datablad"));
    QDropEvent drop(QPointF(50, 20), Qt::CopyAction, m.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The text box's search word leaves only document 4 in the list.
    EXPECT_EQ(column(q(), "id"), QStringList({"4"}));
    // The order icon right of x 300 sorts by file name (a drop lands on
    // the control whose drag-enter accepted it).
    EXPECT_TRUE(enter(DropKind::Order));
    std::unique_ptr<QMimeData> o(DataToolMimeData(DropKind::Order));
    QDropEvent sort(QPointF(320, 20), Qt::CopyAction, o.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &sort);
    EXPECT_TRUE(sort.isAccepted());
    EXPECT_EQ(CurrentSession().Document_ORDER, "document_name");
}

TEST_F(ArchiveTest, ChoosingTheFileFillsNameFolderAndSize)
{
    // The file sits two folders deep and has a non-ASCII name, to check how the folder and the
    // name are split.
    const QString file = docs + "plan/sub/rapport ø.pdf";
    writeFile(file, QByteArray(1234, 'x'));
    QDir().mkpath(docs + "dokumenter/service");
    showOn(6);
    data->show();
    QString startedIn;
    DocData::ChooseFile = [&](const QString&, const QString& start) {
        startedIn = start;
        return file;
    };
    data->FileButtonClick();
    // The chooser starts at row 6's current file, under the docs folder.
    EXPECT_EQ(startedIn, docs + "dokumenter/service/servicerapport_U-2001.txt");
    EXPECT_EQ(q().state(), Dataset::Edit);
    EXPECT_EQ(q().asString("document_name"), "rapport ø.pdf");
    // The folder is stored as the web prefix followed by the file's folder relative to docs
    // (plan/sub), not as a local path.
    EXPECT_EQ(q().asString("document_path"), "http://web.example/dok/plan/sub");
    // The size is taken from the file on disk: the 1234 bytes written above.
    EXPECT_EQ(q().asInt("document_size"), 1234);
    ASSERT_TRUE(q().post());
    // The stored address leads back to the same file.
    EXPECT_EQ(LocateDocument(WebFolderSettings::Read(),
                             DocumentReference(q().asString("document_path"), q().asString("document_name")))
                  .local,
              file);

    // A file outside the document folders is refused, the row untouched.
    const QString outside = root() + "/andre/x.pdf";
    writeFile(outside, "x");
    DocData::ChooseFile = [&](const QString&, const QString&) { return outside; };
    data->FileButtonClick();
    // A refused file never puts the row into Edit, and the name stays as it was saved.
    EXPECT_EQ(q().state(), Dataset::Browse);
    EXPECT_EQ(q().asString("document_name"), "rapport ø.pdf");
    EXPECT_TRUE(dialogs().lastMessage().contains("utenfor dokumentmappene")) << dialogs().lastMessage().toStdString();
}

TEST_F(ArchiveTest, OpeningADocumentHandsOnlySafeTargetsToTheDesktop)
{
    {
        WebFolderSettings s = WebFolderSettings::Read();
        // A pull address is set for the case with dataincluded=1, whose open goes to that address
        // with the row's id.
        s.pull = "http://web.example/pull.php";
        s.Write();
    }
    writeFile(docs + "a/notat.txt", "notat");
    writeFile(docs + "a/start.desktop", "[Desktop Entry]");
    writeFile(docs + "a/verktoy", "#!/bin/sh");
    // Marked executable for the owner, so a program file is present on disk for the program-file
    // case.
    QFile::setPermissions(docs + "a/verktoy", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeFile(root() + "/hemmelig.txt", "hemmelig");
    // A link inside the docs folder that leads to a file outside it; opening it must be refused.
    QFile::link(root() + "/hemmelig.txt", docs + "a/lenke.txt");
    struct Case {
        const char* columns;
        QString opened;   // empty: refused
        const char* says; // part of the message when refused
    };
    // Type 6 rows are web links and accept only http and https, with the space encoded. Type 1
    // rows open only existing files that stay inside docs, and type 5 rows and .desktop files are
    // never opened.
    const Case cases[] = {
        {"document_type=6, document_path='https://www.example.no/side?a=1 b'", "https://www.example.no/side?a=1%20b", ""},
        {"document_type=6, document_path='javascript:alert(1)'", "", "bare http- og https-adresser"},
        {"document_type=6, document_path='file:///etc/passwd'", "", "bare http- og https-adresser"},
        {"document_type=6, document_path='/usr/bin/xterm'", "", "bare http- og https-adresser"},
        {"dataincluded=1, document_type=1", "http://web.example/pull.php?id=%1", ""},
        {"document_type=1, document_path='a', document_name='notat.txt'", docs + "a/notat.txt", ""},
        {"document_type=1, document_path='a', document_name='mangler.txt'", "", "Finner ikke filen"},
        {"document_type=1, document_path='..', document_name='hemmelig.txt'", "", "peker ut av dokumentmappen"},
        {"document_type=5, document_path='a', document_name='verktoy'", "", "Programfiler åpnes ikke"},
        {"document_type=1, document_path='a', document_name='start.desktop'", "", "Programfiler åpnes ikke"},
        {"document_type=1, document_path='a', document_name='lenke.txt'", "", "utenfor dokumentmappene"},
    };
    list->show();
    for (const Case& c : cases) {
        const qint64 id = addDocument(QString("subject='Åpnes', ") + c.columns);
        SetDocumentFilter("document.id=" + QString::number(id));
        ASSERT_EQ(q().recordCount(), 1);
        opened.clear();
        // The message count is taken before the open, so a successful open can be shown to add no
        // message.
        const size_t messages = dialogs().messages.size();
        list->DBGrid1DblClick();
        if (!c.opened.isEmpty()) {
            // For the pull case, %1 becomes the row's id before the comparison.
            EXPECT_EQ(opened, QStringList({c.opened.contains("%1") ? c.opened.arg(id) : c.opened})) << c.columns;
            EXPECT_EQ(dialogs().messages.size(), messages) << c.columns;
        } else {
            EXPECT_TRUE(opened.isEmpty()) << c.columns;
            EXPECT_TRUE(dialogs().lastMessage().contains(QString::fromUtf8(c.says)))
                << c.columns << " -> " << dialogs().lastMessage().toStdString();
        }
    }
}

TEST_F(ArchiveTest, UpdatingLocalCopiesFetchesTheListsMissingFiles)
{
    DocServer server;
    ASSERT_TRUE(server.ok());
    {
        WebFolderSettings s = WebFolderSettings::Read();
        // The document web address is the local server's base, and active turns the web folder on
        // for the update.
        s.docUrl = server.base();
        s.active = true;
        s.Write();
    }
    // All existing rows are removed, so only the five added below take part in the update.
    db->admin().exec("DELETE FROM document");
    server.put("dokumenter/a/første fil.pdf", "en");
    server.put("dokumenter/b.pdf", "to");
    writeFile(docs + "dokumenter/har.pdf", "har");
    addDocument("subject='1', document_path='dokumenter/a', document_name='første fil.pdf'");
    addDocument("subject='2', document_path='dokumenter', document_name='b.pdf'");
    addDocument("subject='3', document_path='dokumenter', document_name='har.pdf'");
    addDocument("subject='4', document_path='dokumenter', document_name='borte.pdf'");
    // This row's content is held in the database, so its file must not be fetched even though the
    // server has it.
    addDocument("subject='5', document_path='dokumenter', document_name='idb.pdf', dataincluded=1");
    server.put("dokumenter/idb.pdf", "skal ikke hentes");
    list->show();
    list->Oppdaterlokaledokumenter1->trigger();
    EXPECT_EQ(readBytes(docs + "dokumenter/a/første fil.pdf"), "en");
    EXPECT_EQ(readBytes(docs + "dokumenter/b.pdf"), "to");
    EXPECT_EQ(readBytes(docs + "dokumenter/har.pdf"), "har");
    // The server lacks this file, so nothing is written for it, and it is the one counted as
    // failed.
    EXPECT_FALSE(QFileInfo::exists(docs + "dokumenter/borte.pdf"));
    EXPECT_FALSE(QFileInfo::exists(docs + "dokumenter/idb.pdf"));
    QWidget* activity = Windows().find("TActivityForm");
    EXPECT_FALSE(activity->isVisible());
    const QString lines = activity->findChild<QPlainTextEdit*>()->toPlainText();
    // Three attempts are logged: the two files fetched and the one the server lacks. The file
    // already present and the database-held one are not tried.
    EXPECT_EQ(lines.count(" --> "), 3) << lines.toStdString();
    EXPECT_TRUE(lines.contains("dokumenter/a/første fil.pdf --> " + docs + "dokumenter/a/første fil.pdf"));
    // The closing message sums up the run: two fetched, one not.
    EXPECT_TRUE(dialogs().lastMessage().contains("2 hentet, 1 kunne ikke hentes")) << dialogs().lastMessage().toStdString();

    // Opening a missing copy fetches it with the download window first.
    server.put("dokumenter/sen.pdf", "sen");
    const qint64 id = addDocument("subject='6', document_path='dokumenter', document_name='sen.pdf'");
    SetDocumentFilter("document.id=" + QString::number(id));
    // The copy is missing locally, so it is downloaded first, and only then is the local path
    // handed to the opener.
    list->DBGrid1DblClick();
    EXPECT_EQ(opened, QStringList({docs + "dokumenter/sen.pdf"}));
    EXPECT_EQ(readBytes(docs + "dokumenter/sen.pdf"), "sen");
}

TEST_F(ArchiveTest, TheNoteWindowSavesWhatIsTypedWhenClosed)
{
    showOn(8);
    auto* memo = Windows().get<TMemoForm>();
    memo->show();
    // The title text is compared exactly as the window sets it.
    EXPECT_EQ(memo->windowTitle(), "Notat til dukument");
    EXPECT_EQ(memo->Memo1->toPlainText(), "Gjennomgås på personalmøtet i januar.");
    memo->Memo1->setFocus();
    memo->Memo1->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo->Memo1, " Utsatt.");
    // Typing in the memo puts the document row into Edit.
    EXPECT_EQ(q().state(), Dataset::Edit);
    memo->close();
    // Closing the window posts the edit, so the appended text is stored in object_text.
    EXPECT_EQ(scalar("SELECT object_text FROM document WHERE id=8"), "Gjennomgås på personalmøtet i januar. Utsatt.");
    // The memo follows the list's row.
    ASSERT_TRUE(q().locate("id", 2));
    // Moving the list to row 2 reloads the memo with that row's note.
    EXPECT_EQ(memo->Memo1->toPlainText(), "Revisjon B etter befaring.");
}

TEST(PictureLayout, StretchProportionalAndCentre)
{
    struct Case {
        QSize image, area;
        bool stretch, proportional, center;
        QRect rect;
    };
    // Worked cases: 200x100 stretched proportionally into 400x400 scales by 2 to 400x200, centred
    // at y (400-200)/2 = 100. Unstretched, it stays 200x100 at (100, 150). 800x400 with
    // proportional only shrinks to 400x200. Without proportional and centred, it keeps 800x400 at
    // x (400-800)/2 = -200. An empty area gives an empty rect.
    const Case cases[] = {
        {{200, 100}, {400, 400}, true, true, true, {0, 100, 400, 200}},
        {{200, 100}, {400, 400}, true, false, true, {0, 0, 400, 400}},
        {{200, 100}, {400, 400}, false, true, true, {100, 150, 200, 100}},
        {{200, 100}, {400, 400}, false, true, false, {0, 0, 200, 100}},
        {{800, 400}, {400, 400}, false, true, false, {0, 0, 400, 200}},
        {{800, 400}, {400, 400}, false, false, true, {-200, 0, 800, 400}},
        {{200, 100}, {0, 0}, true, true, true, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureRect(c.image, c.area, c.stretch, c.proportional, c.center), c.rect)
            << c.image.width() << "x" << c.image.height() << " " << c.stretch << c.proportional << c.center;
}

TEST_F(ArchiveTest, ThePreviewLoadsOnARowChangeNotOnEveryKeystroke)
{
    struct Pic {
        const char* name;
        const char* format;  // null: written as bytes
        QSize size;
    };
    const Pic pics[] = {{"bilde.png", "PNG", {40, 30}}, {"foto.jpg", "JPEG", {64, 48}}, {"prikk.gif", nullptr, {1, 1}}};
    // Each picture is written under docs/bilder and added as a type 3 row pointing at it.
    QDir().mkpath(docs + "bilder");
    std::vector<qint64> ids;
    for (const Pic& p : pics) {
        if (p.format) {
            QImage img(p.size, QImage::Format_RGB32);
            img.fill(Qt::darkCyan);
            ASSERT_TRUE(img.save(docs + "bilder/" + p.name, p.format)) << p.name;
        } else {
            // Qt reads GIF but does not write it: a 1 x 1 GIF by hand.
            writeFile(docs + "bilder/" + p.name,
                      QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c0000000001000100"
                                          "0002024401003b"));
        }
        ids.push_back(addDocument(QString("subject='Bilde %1', document_type=3, document_path='bilder', "
                                          "document_name='%1'")
                                      .arg(p.name)));
    }
    writeFile(docs + "bilder/ødelagt.png", "\x89PNG\r\n\x1a\nikke et bilde");
    const qint64 broken = addDocument("subject='Ødelagt', document_type=3, document_path='bilder', document_name='ødelagt.png'");
    auto* preview = Windows().get<TImagePreViewForm>();
    showOn(ids[0]);
    // The filter is cleared after showOn, because the new rows need not be among the rows the list
    // first reads.
    SetDocumentFilter(QString());
    ASSERT_TRUE(q().locate("id", ids[0]));
    preview->show();
    EXPECT_EQ(preview->Image1->image().size(), QSize(40, 30));
    EXPECT_EQ(preview->windowTitle(), "Bilde bilde.png");
    // Each move to another picture row loads that row's picture, at the size it was written.
    for (size_t i = 1; i < ids.size(); ++i) {
        ASSERT_TRUE(q().locate("id", ids[i]));
        EXPECT_EQ(preview->Image1->image().size(), pics[i].size) << pics[i].name;
    }
    // The load counter is captured here, so the loads done by typing and by saving can be counted.
    const int loads = preview->loads();
    // Typing a new file name reads nothing until the row is saved.
    data->show();
    data->NameEdit->setFocus();
    data->NameEdit->selectAll();
    QTest::keyClicks(data->NameEdit, "bilde.png");
    // Keystrokes in the name field change the edited value but load nothing.
    EXPECT_EQ(preview->loads(), loads);
    ASSERT_TRUE(q().post());
    // Saving the row loads the new name's picture exactly once.
    EXPECT_EQ(preview->loads(), loads + 1);
    EXPECT_EQ(preview->Image1->image().size(), QSize(40, 30));
    // A row that is not a picture keeps what was shown.
    ASSERT_TRUE(q().locate("id", 1));
    // Row 1 is not a picture, so the last picture stays on show.
    EXPECT_EQ(preview->Image1->image().size(), QSize(40, 30));
    // A corrupt picture says so.
    ASSERT_TRUE(q().locate("id", broken));
    // The file has a picture's name but is not a readable image, so the view shows no image and a
    // message.
    EXPECT_TRUE(preview->Image1->image().isNull());
    EXPECT_TRUE(preview->Image1->message().contains("Kan ikke vise bildet")) << preview->Image1->message().toStdString();
    // The options change the drawing, not the picture.
    preview->Strekkbilde1->trigger();
    // The stretch option is on before the trigger, and the trigger turns it off without reloading
    // the picture.
    EXPECT_FALSE(preview->Image1->stretch);
}

TEST_F(ArchiveTest, AMissingPictureIsFetchedWithoutHoldingUpTheWindow)
{
    DocServer server;
    ASSERT_TRUE(server.ok());
    {
        WebFolderSettings s = WebFolderSettings::Read();
        s.docUrl = server.base();
        // useImages lets the preview fetch a picture from the web address when the local copy is
        // missing.
        s.useImages = true;
        s.Write();
    }
    QImage img(QSize(33, 22), QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray png;
    {
        // The PNG is encoded in memory, so the server serves these exact bytes, which are compared
        // with the saved copy.
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
    }
    server.put("web bilder/rød.png", png);
    const qint64 id = addDocument("subject='Fra nett', document_type=3, document_path='web bilder', document_name='rød.png'");
    auto* preview = Windows().get<TImagePreViewForm>();
    showOn(1);
    preview->show();
    ASSERT_TRUE(q().locate("id", id));
    // The window goes on at once; the picture comes when it is fetched.
    EXPECT_EQ(preview->fetchesRunning(), 1);
    // Waits up to ten seconds for the fetched picture to appear at its encoded size.
    QTRY_COMPARE_WITH_TIMEOUT(preview->Image1->image().size(), QSize(33, 22), 10000);
    EXPECT_EQ(preview->fetchesRunning(), 0);
    // The fetched bytes are also saved into the local docs folder under the same relative path.
    EXPECT_EQ(readBytes(docs + "web bilder/rød.png"), png);
    // A picture the server does not have: a message, no file.
    const qint64 gone = addDocument("subject='Borte', document_type=3, document_path='web bilder', document_name='borte.png'");
    // The filter is cleared so the newly added row can be located.
    SetDocumentFilter(QString());
    ASSERT_TRUE(q().locate("id", gone));
    QTRY_VERIFY_WITH_TIMEOUT(preview->Image1->message().contains("Kan ikke hente bildet"), 10000);
    // A failed fetch leaves no file behind, only the message.
    EXPECT_FALSE(QFileInfo::exists(docs + "web bilder/borte.png"));
}

TEST_F(ArchiveTest, TheDataToolFollowsTheActiveWindowAndItsNavigatorWorksOnIt)
{
    EXPECT_EQ(tool->windowTitle(), "Dra og Slipp Verktøy");
    EXPECT_EQ(tool->boundDataset(), nullptr);
    // Table 111 binds the tool to the asset table and sets its title.
    tool->SetTable(111);
    EXPECT_EQ(tool->windowTitle(), "Utstyr");
    EXPECT_EQ(tool->boundDataset(), &dm->AssetTable);
    // An unknown table number changes nothing: the title and SelectedID stay from table 111.
    tool->SetTable(999);
    EXPECT_EQ(tool->windowTitle(), "Utstyr");
    EXPECT_EQ(tool->SelectedID, 111);
    showActive(*list);
    // Making the list the active window switches the tool to table 103 and to the document query.
    EXPECT_EQ(tool->SelectedID, 103);
    EXPECT_EQ(tool->windowTitle(), "Dokumenter");
    EXPECT_EQ(tool->boundDataset(), &q());

    // The navigator: steps, and insert opens the record window.
    list->Alle1->trigger();
    q().first();
    tool->NavNext->click();
    EXPECT_EQ(q().recNo(), 1);
    tool->NavLast->click();
    EXPECT_EQ(q().recNo(), q().recordCount() - 1);
    // Insert on the navigator opens the record window, so the typed subject goes into the new row.
    tool->NavInsert->click();
    EXPECT_EQ(q().state(), Dataset::Insert);
    EXPECT_TRUE(data->isVisible());
    QTest::keyClicks(data->SubjectEdit, "Fra verktøyet");
    // Post saves the new row through the bound dataset, so exactly one row has the typed subject.
    tool->NavPost->click();
    EXPECT_EQ(q().state(), Dataset::Browse);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM document WHERE subject='Fra verktøyet'"), "1");
    // The tool's icons carry their hints and drag data.
    EXPECT_EQ(tool->WhereImage->toolTip(), "Dra til et felt for å filtrere");
    EXPECT_EQ(tool->OrderImage->toolTip(), "Dra til et felt for å sortere på dette feltet");
    EXPECT_EQ(tool->LockImage->toolTip(), "Dra til et felt for å låse");
    EXPECT_EQ(tool->AllImage->toolTip(), "Dra til et felt for å slette sortering");
    tool->SortEdit->setText("abc");
    // The sort box's text is copied onto the sort icon as it changes.
    EXPECT_EQ(tool->SortImage->text(), "abc");
    tool->ClearButton->click();
    EXPECT_TRUE(tool->SortEdit->text().isEmpty());
}

TEST_F(ArchiveTest, TheCompanyListSortsAndFiltersByTheColumnUnderTheDrop)
{
    // The registry is reset, so only the company list is created for this test.
    Windows().reset();
    Windows().add<TCompanyListForm>();
    Windows().createAll();
    auto* companies = Windows().get<TCompanyListForm>();
    companies->show();
    DropTarget* t = DropTargetOf(companies->Grid);
    ASSERT_TRUE(t);
    const int cityColumn = 7;
    // Five pixels past the column's left edge lands the drop inside the column that cityColumn
    // names.
    const int x = companies->Grid->columnViewportPosition(cityColumn) + 5;
    ASSERT_TRUE(dm->CompanyTable.locate("city", "DRAMMEN"));
    // A Where drop filters on the current row's value in the dropped column.
    EXPECT_EQ(t->drop(DropKind::Where, QPoint(x, 5)).describe(), "filter:city='DRAMMEN'");
    EXPECT_EQ(dm->CompanyTable.filter(), "city='DRAMMEN'");
    for (const QString& c : column(dm->CompanyTable, "city")) EXPECT_EQ(c, "DRAMMEN");
    // The list is sorted by name already: the icon turns the order, and back.
    t->drop(DropKind::Order, QPoint(companies->Grid->columnViewportPosition(0) + 5, 5));
    EXPECT_EQ(dm->CompanyTable.order(), "companyname DESC");
    t->drop(DropKind::Order, QPoint(companies->Grid->columnViewportPosition(0) + 5, 5));
    EXPECT_EQ(dm->CompanyTable.order(), "companyname");
    t->drop(DropKind::Order, QPoint(companies->Grid->columnViewportPosition(1) + 5, 5));
    EXPECT_EQ(dm->CompanyTable.order(), "phone");
    t->drop(DropKind::All, QPoint(5, 5));
    EXPECT_EQ(dm->CompanyTable.filter(), "");
    // The company grid refuses the Lock drop.
    EXPECT_FALSE(t->drop(DropKind::Lock, QPoint(5, 5)).accepted);
    t->drop(DropKind::Search, QPoint(5, 5), "Bakeri");
    EXPECT_EQ(dm->CompanyTable.recordCount(), 1);
}

TEST_F(ArchiveTest, TheWebFolderWindowsReadAndWriteTheSettings)
{
    {
        // The block bounds the section object's lifetime, so only the server name goes into that
        // section.
        MainIniSection sql("KVARNEL_SQL");
        SetRegStr("Servername", "db.example.no:3307");
    }
    {
        WebFolderSettings s = WebFolderSettings::Read();
        s.docUrl.clear();
        s.docLocal.clear();
        s.web[0] = "http://a.example/x/";
        s.local[0] = "/mnt/x/";
        s.web[1] = "http://b.example/y/";
        s.local[1] = "/mnt/y/";
        s.Write();
    }
    auto* form = Windows().get<TWebfolderForm>();
    form->show();
    // The default document address is built from the server name's host, without its port, with a
    // trailing slash.
    EXPECT_EQ(form->DocumentURL->text(), "http://db.example.no/");
    EXPECT_EQ(form->docfolder->text(), TrelvoPath("data/docs"));
    EXPECT_FALSE(form->UseURL->isChecked());
    // The address field stays disabled until the use-URL box is checked.
    EXPECT_FALSE(form->DocumentURL->isEnabled());
    form->UseURL->setChecked(true);
    EXPECT_TRUE(form->DocumentURL->isEnabled());
    form->DocumentURL->setText("https://web.example/dok");
    form->docfolder->setText(root() + "/lokale");
    form->URLImages->setChecked(true);
    // Closing the form writes the settings, adding a trailing slash to both the address and the
    // folder.
    form->close();
    WebFolderSettings s = WebFolderSettings::Read();
    EXPECT_TRUE(s.active);
    EXPECT_TRUE(s.useImages);
    EXPECT_EQ(s.docUrl, "https://web.example/dok/");
    EXPECT_EQ(s.docLocal, root() + "/lokale/");

    auto* adv = Windows().get<TWebfolderAdvForm>();
    adv->show();
    EXPECT_EQ(adv->Grid->item(0, 0)->text(), "http://a.example/x/");
    EXPECT_EQ(adv->Grid->item(1, 1)->text(), "/mnt/y/");
    // Clearing the web cell removes the whole pair, so both halves of row 1 come back empty.
    adv->Grid->item(1, 0)->setText("");                     // removes the pair
    adv->Grid->item(2, 0)->setText("http://c.example/z");   // gets its "/"
    adv->Grid->item(2, 1)->setText("/mnt/z");
    adv->Transelate->setChecked(true);
    adv->PullCombo->setEditText("https://web.example/pull.php");
    // Closing the advanced form writes the pairs, the translate option and the pull address.
    adv->close();
    s = WebFolderSettings::Read();
    EXPECT_EQ(s.web[0], "http://a.example/x/");
    EXPECT_TRUE(s.web[1].isEmpty());
    EXPECT_TRUE(s.local[1].isEmpty());
    EXPECT_EQ(s.web[2], "http://c.example/z/");
    EXPECT_EQ(s.local[2], "/mnt/z/");
    EXPECT_TRUE(s.translate);
    EXPECT_EQ(s.pull, "https://web.example/pull.php");
}

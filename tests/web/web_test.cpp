// The news and banner windows on a real database.
#include "documents/qstring_print.h"
#include "ui/uitest.h"

#include "core/session.h"
#include "documents/datatoolform.h"
#include "net/webdocument.h"
#include "web/bannerforms.h"
#include "web/newsforms.h"
#include "web/webwindows.h"

#include <QAction>
#include <QSlider>
#include <QTest>
#include <QToolButton>

// Before each test this fixture makes a document folder with a "bilder" subfolder under root() and
// points the web folder settings at it with a matching web address. It also logs in as user 3,
// registers and creates every window, and keeps pointers to the two news forms and the two banner
// forms.
class WebTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // docs ends in a slash, so paths are built as docs + "bilder/..." and the chooser's folder
        // argument can be compared with it directly.
        docs = root() + "/docs/";
        QDir().mkpath(docs + "bilder");
        WebFolderSettings s;
        s.docLocal = docs;
        s.docUrl = "http://web.example/docs/";
        s.Write();
        // Login 3 becomes the author of a new news record, which the insert test checks.
        CurrentSession().MyLoginID = 3;
        RegisterWebWindows();
        Windows().add<TDataToolForm>();
        // createAll has to follow every add, the data tool included, so the get calls below find
        // windows that already exist.
        Windows().createAll();
        newsList = Windows().get<TNewsListForm>();
        newsData = Windows().get<TNewsDataForm>();
        bannerList = Windows().get<TBannerListForm>();
        bannerData = Windows().get<TBannerDataForm>();
    }
    void TearDown() override
    {
        // The picture choosers are static and the tests swap in lambdas that capture locals by
        // reference, so these are replaced with ones that return an empty string before those
        // locals go out of scope.
        TNewsDataForm::ChoosePicture = [](const QString&, const QString&) { return QString(); };
        TBannerDataForm::ChoosePicture = [](const QString&, const QString&) { return QString(); };
        UiTest::TearDown();
    }
    Dataset& news() { return dm->NewsTable; }
    Dataset& banners() { return dm->BannerTable; }
    // Sorting makes the comparisons independent of the list's current order. It is a string sort,
    // so "10" would come before "2".
    QStringList ids(Dataset& ds)
    {
        QStringList out = column(ds, "id");
        out.sort();
        return out;
    }
    QString docs;
    TNewsListForm* newsList = nullptr;
    TNewsDataForm* newsData = nullptr;
    TBannerListForm* bannerList = nullptr;
    TBannerDataForm* bannerData = nullptr;
};

TEST_F(WebTest, TheNewsListOpensWithActiveNewsAndFiltersOnExactValues)
{
    // Row 5 is meant to appear only under the active and all filters and under neither published
    // nor unpublished. This shows that each filter matches exact codes.
    ASSERT_TRUE(db->admin().exec("INSERT INTO news SET id=5, header='Halvpublisert', rwx_all=4, status=1"));
    newsList->show();
    EXPECT_EQ(ids(news()), QStringList({"1", "2", "3", "5"}));
    struct Case {
        QAction* item;
        QStringList rows;
    };
    // The cases run in order on the same dataset. Alle1 after Aktive1 brings back more rows, so
    // each filter replaces the one before instead of narrowing it.
    const Case cases[] = {
        {newsList->Publiserte1, {"1", "2", "4"}},
        {newsList->Ikkepubliserte1, {"3"}},
        {newsList->Historie1, {"4"}},
        {newsList->Aktive1, {"1", "2", "3", "5"}},
        {newsList->Alle1, {"1", "2", "3", "4", "5"}},
    };
    for (const Case& c : cases) {
        c.item->trigger();
        EXPECT_EQ(ids(news()), c.rows) << c.item->text().toStdString();
    }
    // A title click on "Forfatter" sorts by the author behind the initials.
    newsList->Grid->TitleClick(1);
    EXPECT_EQ(news().order(), "author");
}

TEST_F(WebTest, TheNewsSearchLooksInTheHeadline)
{
    newsList->show();
    // The queued answer is taken by the input prompt that Sketter1 opens.
    dialogs().inputAnswers.push_back("medarbeider");
    newsList->Sketter1->trigger();
    ASSERT_TRUE(news().isOpen());
    EXPECT_EQ(ids(news()), QStringList({"2"}));
    EXPECT_TRUE(news().filter().startsWith("header like '%medarbeider%'"));
    // A quote and a backslash in the search text must still give a usable filter: the dataset
    // stays open and simply has no rows.
    dialogs().inputAnswers.push_back("O'Hara \\");
    newsList->Sketter1->trigger();
    EXPECT_TRUE(news().isOpen());
    EXPECT_EQ(news().recordCount(), 0);
}

TEST_F(WebTest, TheRecordWindowStoresPublishedAndHistoryAsTheirCodes)
{
    newsList->show();
    newsList->Ny1->trigger();
    // Ny1 puts the dataset in Insert and shows the record window. The defaults are author from the
    // login (3), status 1 and today's date.
    ASSERT_EQ(news().state(), Dataset::Insert);
    EXPECT_TRUE(newsData->isVisible());
    EXPECT_EQ(news().asInt("author"), 3);
    EXPECT_EQ(news().asInt("status"), 1);
    EXPECT_EQ(news().asDateTime("newsdate").date(), QDate::currentDate());
    QTest::keyClicks(newsData->HeaderEdit, "Sommerfest");
    newsData->PublishedBox->click();
    newsData->HistoryBox->click();
    newsData->HistoryBox->click();  // ticked and unticked again: active, not 0
    newsData->Lagre1->trigger();
    ASSERT_EQ(news().state(), Dataset::Browse);
    const QString id = QString::number(news().currentId());
    EXPECT_EQ(newsData->windowTitle(), "Nyhet [" + id + "]");
    // With published ticked and history unticked, the row saves as status 1 and rwx_all 5.
    // Unticking published and ticking history then saves 10 and 0.
    EXPECT_EQ(scalar("SELECT CONCAT(status, '/', rwx_all) FROM news WHERE id=" + id), "1/5");
    newsData->HistoryBox->click();
    newsData->PublishedBox->click();
    newsData->Lagre1->trigger();
    EXPECT_EQ(scalar("SELECT CONCAT(status, '/', rwx_all) FROM news WHERE id=" + id), "10/0");
    // The extended panel widens the window to 514 pixels.
    newsData->TrackBar1->setValue(1);
    EXPECT_EQ(newsData->width(), 514);
}

TEST_F(WebTest, ClosingTheNewsWindowSavesAndAFailedSaveKeepsItOpen)
{
    newsList->show();
    ASSERT_TRUE(news().locate("id", 1));
    newsData->show();
    // End moves the caret past the existing text, so the typing appends to the header rather than
    // replacing it.
    QTest::keyClick(newsData->HeaderEdit, Qt::Key_End);
    QTest::keyClicks(newsData->HeaderEdit, " nå");
    newsData->close();
    EXPECT_FALSE(newsData->isVisible());
    EXPECT_EQ(scalar("SELECT header FROM news WHERE id=1"), "Vi installerer elbilladere nå");

    newsData->show();
    auto before = news().beforePost;
    // A beforePost that returns false makes the save fail, so closing must leave the window open
    // with the record still in Edit. The real hook is restored before cancel.
    news().beforePost = [](Dataset&) { return false; };
    QTest::keyClicks(newsData->HeaderEdit, "!");
    newsData->close();
    EXPECT_TRUE(newsData->isVisible());
    EXPECT_EQ(news().state(), Dataset::Edit);
    news().beforePost = before;
    news().cancel();
}

TEST_F(WebTest, ThePictureIsStoredByItsWebAddress)
{
    // The file name has a space and a non-ASCII letter, and the stored address keeps both as they
    // are.
    const QString picture = docs + "bilder/nyhet ø.png";
    QImage(8, 8, QImage::Format_RGB32).save(picture, "PNG");
    newsList->show();
    ASSERT_TRUE(news().locate("id", 2));
    newsData->show();
    QString folder;
    // The chooser gets the document folder as its second argument. The path it returns, under
    // docLocal, is stored as docUrl plus the relative part, which leaves the record in Edit.
    TNewsDataForm::ChoosePicture = [&](const QString&, const QString& f) {
        folder = f;
        return picture;
    };
    newsData->PictureButton->click();
    EXPECT_EQ(folder, docs);
    EXPECT_EQ(news().state(), Dataset::Edit);
    EXPECT_EQ(news().asString("picture"), "http://web.example/docs/bilder/nyhet ø.png");
    ASSERT_TRUE(news().post());
    // Outside the document folders: refused, nothing changed.
    const QString outside = root() + "/annet.png";
    QImage(8, 8, QImage::Format_RGB32).save(outside, "PNG");
    TNewsDataForm::ChoosePicture = [&](const QString&, const QString&) { return outside; };
    newsData->PictureButton->click();
    EXPECT_EQ(news().state(), Dataset::Browse);
    EXPECT_EQ(news().asString("picture"), "http://web.example/docs/bilder/nyhet ø.png");
    EXPECT_TRUE(dialogs().lastMessage().contains("utenfor dokumentmappene"));

    // The banner window has the same chooser.
    bannerList->show();
    ASSERT_TRUE(banners().locate("id", 3));
    bannerData->show();
    TBannerDataForm::ChoosePicture = [&](const QString&, const QString&) { return picture; };
    bannerData->PictureButton->click();
    EXPECT_EQ(banners().asString("picture"), "http://web.example/docs/bilder/nyhet ø.png");
    // Cancel drops the banner edit so that later steps do not save it.
    banners().cancel();
}

TEST_F(WebTest, TheBannerTextIsSavedAndPendingEditsAreSavedAtTheEnd)
{
    bannerList->show();
    ASSERT_TRUE(banners().locate("id", 2));
    bannerData->show();
    EXPECT_EQ(bannerData->windowTitle(), "Reklame [2]");
    bannerData->TrackBar1->setValue(2);
    bannerData->Memo1->setFocus();
    QTest::keyClicks(bannerData->Memo1, "Vises bare i Drammen.");
    // Typing into the memo is enough to put the banner record in Edit.
    EXPECT_EQ(banners().state(), Dataset::Edit);
    // Closing the banner window saves what was typed.
    bannerData->close();
    EXPECT_EQ(banners().state(), Dataset::Browse);
    EXPECT_EQ(scalar("SELECT object_text FROM banner WHERE id=2"), "Vises bare i Drammen.");
    // An edit still pending when the program ends is saved then.
    newsList->show();
    ASSERT_TRUE(news().locate("id", 3));
    newsData->show();
    QTest::keyClick(newsData->HeaderEdit, Qt::Key_End);
    QTest::keyClicks(newsData->HeaderEdit, " 2026");
    // Only the news edit is still pending at this point. The banner text saved earlier is
    // untouched, and both datasets end up in Browse.
    EXPECT_TRUE(SavePendingWebEdits());
    EXPECT_EQ(scalar("SELECT object_text FROM banner WHERE id=2"), "Vises bare i Drammen.");
    EXPECT_EQ(scalar("SELECT header FROM news WHERE id=3"), "Julestengt 2026");
    EXPECT_EQ(banners().state(), Dataset::Browse);
    EXPECT_EQ(news().state(), Dataset::Browse);
}

TEST_F(WebTest, TheBannerListSearchesNameAddressAndPicture)
{
    bannerList->show();
    EXPECT_EQ(bannerList->Sketter1->text(), "Filtrer etter ..");
    // One term matches banner 3 and the other matches banner 1 by its picture file name. Alle1
    // then clears the filter back to all three rows.
    dialogs().inputAnswers.push_back("drammen-maskin");
    bannerList->Sketter1->trigger();
    EXPECT_EQ(ids(banners()), QStringList({"3"}));
    dialogs().inputAnswers.push_back("elbillader.png");
    bannerList->Sketter1->trigger();
    EXPECT_EQ(ids(banners()), QStringList({"1"}));
    bannerList->Alle1->trigger();
    EXPECT_EQ(banners().recordCount(), 3);
}

TEST_F(WebTest, TheDataToolFiltersAndSortsTheLists)
{
    newsList->show();
    newsList->Alle1->trigger();
    ASSERT_TRUE(news().locate("id", 2));  // author 3
    // GridDrops takes the data tool's drops at viewport points. Five pixels past a column's start
    // lands inside the author or header column, and the current record (id 2, author 3) supplies
    // the value for a Where drop.
    DropTarget* t = newsList->GridDrops;
    const int authorX = newsList->Grid->columnViewportPosition(1) + 5;
    const int headerX = newsList->Grid->columnViewportPosition(2) + 5;
    EXPECT_EQ(t->drop(DropKind::Where, QPoint(authorX, 5)).describe(), "filter:author=3");
    EXPECT_EQ(ids(news()), QStringList({"2", "4"}));
    t->drop(DropKind::Order, QPoint(headerX, 5));
    EXPECT_EQ(news().order(), "header");
    t->drop(DropKind::All, QPoint(5, 5));
    // The All drop clears the author filter, leaving the four rows of the demo database.
    EXPECT_EQ(news().recordCount(), 4);
    t->drop(DropKind::Search, QPoint(5, 5), "Kampanje");
    EXPECT_EQ(ids(news()), QStringList({"4"}));
    EXPECT_FALSE(t->drop(DropKind::Lock, QPoint(5, 5)).accepted);

    // The lists tell the tool their table when they become active.
    auto* tool = Windows().get<TDataToolForm>();
    // The tool updates its SelectedID and title only when a list is activated, which is why
    // showActive is used instead of show.
    showActive(*bannerList);
    EXPECT_EQ(tool->SelectedID, 112);
    EXPECT_EQ(tool->windowTitle(), "Reklame");
    showActive(*newsList);
    EXPECT_EQ(tool->SelectedID, 104);
    // Its navigator's insert opens the news record window.
    tool->NavInsert->click();
    EXPECT_EQ(news().state(), Dataset::Insert);
    EXPECT_TRUE(newsData->isVisible());
    news().cancel();
}

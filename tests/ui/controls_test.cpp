// Data-aware controls, the record-information window and the generic
// table window.
#include "uitest.h"

#include "core/felles.h"
#include "core/textfil.h"
#include "ui/commonlistform.h"
#include "ui/dbcontrols.h"
#include "ui/postinfoform.h"
#include "ui/tablelookup.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QToolButton>

// Adds only a shortcut to the company dataset of dm.
class ControlsTest : public UiTest {
protected:
    Dataset& companies() { return dm->CompanyTable; }
};

TEST_F(ControlsTest, NumbersAreShownAndReadTheNorwegianWay)
{
    Dataset& acc = dm->AccountTable;
    ASSERT_TRUE(dm->TableOpen(acc));
    ASSERT_TRUE(acc.locate("account", 1230));
    TDBEdit sum(&acc, "sum");
    // The stored sum 312000 is shown with two decimals in Norwegian form, exactly as NorNum
    // renders it.
    EXPECT_EQ(sum.text(), NorNum(312000, 2));

    struct Case {
        const char* typed;
        double stored;
    };
    // Each typed text reaches the dataset as the keys arrive, with no commit. A space is a
    // thousands separator and a comma the decimal point, a dot is read as a decimal point too, and
    // a trailing comma means no decimals. Typing alone puts the row in edit state.
    for (const Case& c : {Case{"1 234,5", 1234.5}, Case{"12.25", 12.25}, Case{"-3,", -3}}) {
        sum.clear();
        QTest::keyClicks(&sum, c.typed);
        EXPECT_EQ(acc.state(), Dataset::Edit) << c.typed;
        EXPECT_DOUBLE_EQ(acc.asFloat("sum"), c.stored) << c.typed;
    }

    // A text that never reads as a number is refused when handed over.
    sum.clear();
    // After "12" the field has already stored 12. The x keeps the text pending, and it never
    // reaches the dataset.
    QTest::keyClicks(&sum, "12x");
    EXPECT_TRUE(sum.hasPending());
    EXPECT_FALSE(sum.commit());
    EXPECT_TRUE(dialogs().lastMessage().contains("12x"));
    EXPECT_EQ(sum.text(), NorNum(12, 2));  // the last value that read
    acc.cancel();
    // Cancel reverts the row, and the control follows it back to the stored value.
    EXPECT_EQ(sum.text(), NorNum(312000, 2));
}

TEST_F(ControlsTest, DateFieldsStoreTypedDatesAndRefuseOthers)
{
    Dataset& orders = dm->OrderTable;
    ASSERT_TRUE(dm->TableOpen(orders));
    ASSERT_FALSE(orders.isEmpty());
    const qint64 id = orders.currentId();
    QWidget box;
    // A second control in the same window lets focus leave the date field, which is the other way
    // a date is handed over.
    TDBDateEdit date(&orders, "orderdate", &box);
    TDBEdit other(&orders, "subject", &box);
    other.move(0, 40);
    box.show();
    box.activateWindow();
    // The window must be active, or setFocus does not move focus and leaving the field would never
    // happen.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    // Accepted forms: dotted with a four-digit year, short day with a two-digit year (26 read as
    // 2026), bare digits, and ISO.
    struct Case {
        const char* typed;
        QDate stored;
    } cases[] = {{"01.12.2026", {2026, 12, 1}}, {"2.12.26", {2026, 12, 2}}, {"03122026", {2026, 12, 3}},
                 {"2026-12-04", {2026, 12, 4}}};
    for (const Case& c : cases) {
        date.setFocus();
        date.selectAll();
        QTest::keyClicks(&date, c.typed);
        EXPECT_EQ(orders.state(), Dataset::Edit) << c.typed;
        // Return hands the text over, and the control then shows it again in dd.MM.yyyy form.
        QTest::keyClick(&date, Qt::Key_Return);
        EXPECT_EQ(orders.value("orderdate").toDate(), c.stored) << c.typed;
        EXPECT_EQ(date.text(), c.stored.toString("dd.MM.yyyy")) << c.typed;
    }
    // Leaving the field hands it over too.
    date.setFocus();
    date.selectAll();
    QTest::keyClicks(&date, "5.12.2026");
    other.setFocus();
    EXPECT_EQ(orders.value("orderdate").toDate(), QDate(2026, 12, 5));

    // Not a date: refused with a message; the text stays to be mended.
    date.setFocus();
    date.selectAll();
    QTest::keyClicks(&date, "31.02.2026");
    // 31.02.2026 is no calendar date. The commit of every control in the box fails, a message
    // captioned Feil names the text, the log gets an error line, and the dataset keeps 5.12.2026.
    EXPECT_FALSE(CommitDataControls(&box));
    ASSERT_FALSE(dialogs().messages.empty());
    EXPECT_EQ(dialogs().messages.back().caption, "Feil");
    EXPECT_TRUE(dialogs().lastMessage().contains("31.02.2026"));
    EXPECT_TRUE(LastLogLine.contains("FEIL:")) << LastLogLine.toStdString();
    EXPECT_EQ(date.text(), "31.02.2026");
    EXPECT_EQ(orders.value("orderdate").toDate(), QDate(2026, 12, 5));

    // Emptied: no date.
    date.selectAll();
    // An emptied field commits successfully and stores null, not a zero date.
    QTest::keyClick(&date, Qt::Key_Delete);
    EXPECT_TRUE(CommitDataControls(&box));
    EXPECT_TRUE(orders.value("orderdate").isNull());

    // The calendar opens on today for an empty date, in Norwegian, Monday
    // first; a day picked there is stored at once.
    date.showCalendar();
    ASSERT_NE(date.calendar(), nullptr);
    EXPECT_EQ(date.calendar()->selectedDate(), QDate::currentDate());
    EXPECT_EQ(date.calendar()->firstDayOfWeek(), Qt::Monday);
    EXPECT_EQ(date.calendar()->locale().monthName(12), "desember");
    EXPECT_TRUE(date.calendar()->locale().dayName(1, QLocale::ShortFormat).startsWith("man"));
    date.calendar()->setSelectedDate(QDate(2026, 12, 24));
    // Emitting activated acts like a click on a day: the popup closes and the day is written to
    // the dataset before any post.
    emit date.calendar()->activated(QDate(2026, 12, 24));
    EXPECT_FALSE(date.calendarPopup()->isVisible());
    EXPECT_EQ(date.text(), "24.12.2026");
    ASSERT_TRUE(orders.post());
    // The database returns the date in ISO form, which proves the post stored the picked day.
    EXPECT_EQ(scalar(QString("SELECT orderdate FROM orders WHERE id=%1").arg(id)), "2026-12-24");
    date.showCalendar();
    EXPECT_EQ(date.calendar()->selectedDate(), QDate(2026, 12, 24));
}

TEST_F(ControlsTest, TextIsLimitedToTheColumnAndFollowsTheRow)
{
    TDBEdit name(&companies(), "companyname");
    TDBEdit custno(&companies(), "custno");
    // Maximum lengths come from the columns: 80 for companyname and 8 for custno, so the twelve
    // typed digits are cut to the first eight in both the control and the dataset.
    EXPECT_EQ(name.maxLength(), 80);
    custno.clear();
    QTest::keyClicks(&custno, "123456789012");
    EXPECT_EQ(custno.text(), "12345678");
    EXPECT_EQ(companies().asString("custno"), "12345678");
    companies().cancel();

    // The control follows row moves and values set in code, not only typing.
    companies().moveTo(3);
    EXPECT_EQ(name.text(), companies().asString("companyname"));
    companies().setValue("companyname", "Endret av en regel");
    EXPECT_EQ(name.text(), "Endret av en regel");
    companies().cancel();

    // Rebinding shows the other dataset's field.
    ASSERT_TRUE(dm->TableOpen(dm->AccountTable));
    // setField rebinds the control to another dataset's field and refreshes the text at once.
    name.setField(&dm->AccountTable, "accountname");
    EXPECT_EQ(name.text(), dm->AccountTable.asString("accountname"));
}

TEST_F(ControlsTest, CheckBoxStoresItsValues)
{
    // setValues(5, 0) makes checking store 5 and unchecking store 0. The customer box keeps the
    // control's default values.
    TDBCheckBox published("Publisert", &companies(), "rwx_all");
    published.setValues(5, 0);
    TDBCheckBox customer("Kunde", &companies(), "customer");
    ASSERT_TRUE(companies().locate("companyname", "Bragernes Eiendom AS"));
    EXPECT_TRUE(customer.isChecked());
    EXPECT_FALSE(published.isChecked());

    published.click();
    EXPECT_EQ(companies().asInt("rwx_all"), 5);
    customer.click();
    EXPECT_EQ(companies().asInt("customer"), 0);
    // Both columns are posted in one row, and the database reads them back as 5/0.
    ASSERT_TRUE(companies().post());
    const QString id = QString::number(companies().currentId());
    EXPECT_EQ(scalar("SELECT CONCAT(rwx_all, '/', customer) FROM company WHERE id=" + id), "5/0");

    published.click();
    EXPECT_EQ(companies().asInt("rwx_all"), 0);
    companies().cancel();
    // Cancel restores rwx_all to the posted 5, so the box shows checked again.
    EXPECT_TRUE(published.isChecked());
}

TEST_F(ControlsTest, ComboBoxesWriteTextKeyAndValue)
{
    TDBLookupComboBox owner;
    // The list pairs user ids with initials. The box shows the initials belonging to the id that
    // mycontact holds.
    owner.setListQuery(&dm->MyConnection, "SELECT id, initials FROM users ORDER BY initials");
    owner.setField(&companies(), "mycontact");
    const QString initials = scalar("SELECT initials FROM users WHERE id=" + companies().asString("mycontact"));
    EXPECT_EQ(owner.currentText(), initials);

    const qint64 other = scalar("SELECT MAX(id) FROM users").toLongLong();
    // Choosing by key writes the id, not the shown text, and starts editing the row.
    owner.chooseKey(other);
    EXPECT_EQ(companies().asInt("mycontact"), other);
    EXPECT_EQ(companies().state(), Dataset::Edit);
    companies().cancel();

    // Fiske is not among the items, yet the typed text is stored as it stands.
    TDBComboBox branch(&companies(), "branch", {"Bygg", "Handel"}, true);
    branch.lineEdit()->clear();
    QTest::keyClicks(branch.lineEdit(), "Fiske");
    EXPECT_EQ(companies().asString("branch"), "Fiske");
    companies().cancel();

    // Item index maps to the stored value through the value list, here index i to value i.
    TDBRadioGroup group("Rolle", {"Ingen", "Kunde"}, {0, 1});
    group.setField(&companies(), "vendor");
    ASSERT_TRUE(companies().locate("companyname", "Nordisk Elektrogrossist AS"));
    EXPECT_EQ(group.itemIndex(), 1);
    group.chooseIndex(0);
    EXPECT_EQ(companies().asInt("vendor"), 0);
    companies().cancel();
}

// The register drop-down: a column (quoted, so a name the server reserves
// works too) or an expression as written; lazy shows the bound row's text
// before the list is read, and the list is in the order asked for.
TEST_F(ControlsTest, TableLookupShowsAColumnOrAnExpressionOfTheBoundRow)
{
    ASSERT_TRUE(companies().locate("companyname", "Nordisk Elektrogrossist AS"));
    const QString id = companies().asString("id");
    struct Case {
        QString text, order;
        bool lazy;
        QString shown;
    } cases[] = {
        {"companyname", "", true, "Nordisk Elektrogrossist AS"},
        {"CONCAT(companyname, ' (', city, ')')", "companyname", true,
         scalar("SELECT CONCAT(companyname, ' (', city, ')') FROM company WHERE id=" + id)},
        {"companyname", "id", false, "Nordisk Elektrogrossist AS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The caller owns the returned box, so a unique_ptr frees it after each case.
        std::unique_ptr<TDBLookupComboBox> box(
            TableLookup(&dm->MyConnection, &dm->CompanyTable, "id", "company", c.text, c.order, c.lazy));
        EXPECT_EQ(box->currentText(), c.shown);
        // A lazy list holds only the bound row until it drops down.
        if (c.lazy) EXPECT_LE(box->count(), 2);
        // Opening and closing the popup loads the full list. After that, the current text must
        // still be the bound row's.
        box->showPopup();
        box->hidePopup();
        ASSERT_GT(box->count(), 1);
        // With no order asked for, the first two items are in ascending text order, ignoring case.
        if (c.order.isEmpty())
            EXPECT_LE(box->itemText(0).compare(box->itemText(1), Qt::CaseInsensitive), 0);
        EXPECT_EQ(box->currentText(), c.shown);
    }
}

TEST_F(ControlsTest, RecordInformationShowsTheAttachedDatasetsHeader)
{
    // Windows are registered first and then built together; get returns the built instance.
    Windows().add<TPostinfoForm>();
    Windows().add<TCommonListForm>();
    Windows().createAll();
    auto* info = Windows().get<TPostinfoForm>();
    auto* table = Windows().get<TCommonListForm>();

    ASSERT_TRUE(companies().locate("id", 2));
    info->show();
    EXPECT_EQ(info->windowTitle(), "Postinformasjon");
    EXPECT_EQ(info->OwnerCombo->currentText(), scalar("SELECT initials FROM users WHERE id=1"));
    info->CheckedBox->click();
    info->TagEdit->clear();
    QTest::keyClicks(info->TagEdit, "42");
    info->Navigator->Post->click();
    EXPECT_EQ(scalar("SELECT CONCAT(checked, '/', usertag) FROM company WHERE id=2"), "1/42");
    info->hide();

    table->show();
    // The grid has a column for every field of the company dataset, and the title names that
    // table.
    EXPECT_EQ(table->windowTitle(), "Tabell 101");
    EXPECT_EQ(table->Grid->model()->columnCount(), companies().fieldCount());
    table->hide();

    ASSERT_TRUE(dm->TableOpen(dm->AccountTable));
    dm->CommonSource = &dm->AccountTable;
    table->show();
    // After CommonSource is switched to accounts, the next show retitles the window and reads the
    // account rows.
    EXPECT_EQ(table->windowTitle(), "Tabell 116");
    EXPECT_EQ(table->Grid->model()->rowCount(), dm->AccountTable.recordCount());
    info->show();
    // Showing the record information again rebinds its controls to the current common source.
    EXPECT_EQ(info->TagEdit->link().dataset(), &dm->AccountTable);
}

// The navigator leaves a long register's unread rows unread: they count as
// further rows until the user goes to them.
TEST_F(ControlsTest, NavigatorDoesNotReadTheRowsNotShownYet)
{
    Dataset ds(&dm->MyConnection, "company");
    ds.setOrder("id");
    // Only the first two rows are read at open. The dataset stays incomplete, so Next and Last
    // stay enabled while unread rows remain.
    ds.setFirstBatch(2);
    ASSERT_TRUE(ds.open());
    TDBNavigator nav;
    nav.setDataset(&ds);
    EXPECT_FALSE(ds.isComplete());
    EXPECT_FALSE(nav.Prior->isEnabled());
    EXPECT_TRUE(nav.Next->isEnabled());
    EXPECT_TRUE(nav.Last->isEnabled());
    nav.Next->click();
    EXPECT_FALSE(ds.isComplete());
    EXPECT_TRUE(nav.Prior->isEnabled());
    // Last reads the rest of the rows and lands on the last loaded one, which disables Next and
    // Last.
    nav.Last->click();
    EXPECT_TRUE(ds.isComplete());
    EXPECT_EQ(ds.recNo(), ds.loadedCount() - 1);
    EXPECT_FALSE(nav.Next->isEnabled());
    EXPECT_FALSE(nav.Last->isEnabled());
}

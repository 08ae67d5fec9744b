// The company list, the company record window and the supplier chooser.
#include "ui/uitest.h"

#include "admin/inputform.h"
#include "core/cp1252.h"
#include "crm/companydataform.h"
#include "crm/companylistform.h"
#include "crm/companyselectform.h"
#include "crm/postnummer.h"
#include "crm/postnummerform.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

// Each test starts with a reset postal register and input prompts routed to InputStr. The company
// list, record, select and postal-code windows are created, and the list and record windows are
// kept for the tests.
class CompanyTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The postal register is one shared instance, so it is reset in both SetUp and TearDown to
        // keep one test's register file out of the next.
        PostRegister::instance().reset();
        SetInputStrFunction(&InputStr);
        Windows().add<TCompanyListForm>();
        Windows().add<TCompanyDataForm>();
        Windows().add<TCompanySelectForm>();
        Windows().add<TPostnummerForm>();
        // createAll runs after every add, and the get calls come after it, so list and data refer
        // to created windows.
        Windows().createAll();
        list = Windows().get<TCompanyListForm>();
        data = Windows().get<TCompanyDataForm>();
    }
    void TearDown() override
    {
        // Prompts are routed away from InputStr before the base teardown, so nothing after this
        // fixture reaches its answers.
        SetInputStrFunction(nullptr);
        PostRegister::instance().reset();
        UiTest::TearDown();
    }
    // The list and the record window both follow this dataset's current row, so locate or moving
    // it changes what both windows show.
    Dataset& companies() { return dm->CompanyTable; }
    // A company with the given role flags, and the list re-read.
    void addCompany(const QString& name, const QString& flags)
    {
        // The name is spliced raw into the statement, so callers double any quote themselves, as
        // in "O''Brien Consulting". flags is a comma list of column=value pairs appended after the
        // name.
        ASSERT_TRUE(db->admin().exec("INSERT INTO company SET companyname='" + name + "'" +
                                     (flags.isEmpty() ? QString() : ", " + flags)));
    }
    TCompanyListForm* list = nullptr;
    TCompanyDataForm* data = nullptr;
};

// The two combined cases fix the precedence. Partner with blacklisted gives red, and partner with
// equipvendor gives blue, so the later of partner, equipvendor and blacklisted wins.
TEST_F(CompanyTest, RowsAreColouredByRoleLaterFlagsWinning)
{
    const QColor green(0, 0x80, 0), blue(0, 0, 0xFF), red(0xFF, 0, 0);
    struct Case {
        const char* name;
        const char* flags;
        QColor colour;  // invalid: the grid's own
    };
    const Case cases[] = {
        {"Farge 1 partner", "partner=1", green},
        {"Farge 2 utstyr", "equipvendor=1", blue},
        {"Farge 3 svartelistet", "blacklisted=1", red},
        {"Farge 4 partner og svartelistet", "partner=1, blacklisted=1", red},
        {"Farge 5 partner og utstyr", "partner=1, equipvendor=1", blue},
        {"Farge 6 kunde", "customer=1, vendor=1", QColor()},
    };
    for (const Case& c : cases) addCompany(c.name, c.flags);
    list->show();
    for (const Case& c : cases) {
        ASSERT_TRUE(companies().locate("companyname", c.name));
        // An invalid colour in the table means the row keeps the palette's Text colour. The
        // customer-and-vendor company is the example.
        const QColor want = c.colour.isValid() ? c.colour : list->Grid->palette().color(QPalette::Text);
        // rowColor takes the dataset's record number, so the locate above must move the shared
        // dataset to the company first.
        EXPECT_EQ(list->Grid->rowColor(companies().recNo()), want) << c.name;
    }
}

// Each role action must replace the previous filter, not add to it. After Leverandorer1 the filter
// is exactly "vendor=1", with no trace of "customer=1".
TEST_F(CompanyTest, RoleFiltersReplaceEachOtherAndKeepTheOrder)
{
    list->show();
    struct Case {
        QAction* item;
        const char* flag;
    };
    const Case cases[] = {{list->Kunder1, "customer"},          {list->Leverandorer1, "vendor"},
                          {list->Utstyrleverandorer1, "equipvendor"}, {list->Partner1, "partner"},
                          {list->Svartelistet1, "blacklisted"}};
    for (const Case& c : cases) {
        c.item->trigger();
        EXPECT_EQ(companies().filter(), QString(c.flag) + "=1");
        // The count is compared to a direct COUNT on the same flag, so the filter is known to be
        // applied and not only stored.
        EXPECT_EQ(QString::number(companies().recordCount()),
                  scalar(QString("SELECT COUNT(*) FROM company WHERE %1=1").arg(c.flag)))
            << c.flag;
        // Ordering by companyname must survive every filter change.
        EXPECT_EQ(companies().order(), "companyname");
    }
    // Alle1 drops the role filter, and the count matches the whole table again.
    list->Alle1->trigger();
    EXPECT_EQ(QString::number(companies().recordCount()), scalar("SELECT COUNT(*) FROM company"));
}

TEST_F(CompanyTest, SearchLooksInSixFieldsAndFindsQuotedNames)
{
    // The doubled quote is escaping inside addCompany's statement, so the stored name holds one
    // quote.
    addCompany("O''Brien Consulting", "city='GALWAY'");
    list->show();
    // One OR of LIKE tests across six columns, each with the term wrapped in %.
    EXPECT_EQ(list->SearchCondition("T"),
              "companyname like '%T%' OR postaladdress like '%T%' OR streetaddress like '%T%' OR "
              "city like '%T%' OR object_text like '%T%' OR postalcode like '%T%'");

    // The answer is queued before the click. Sketter1Click takes it from the prompt, and
    // LastInputStr records what the prompt returned.
    dialogs().inputAnswers.push_back("O'Brien");
    list->Sketter1Click();
    // Only the row whose name contains the quote matches, so the quote reached the query as text.
    EXPECT_EQ(column(companies(), "companyname"), QStringList{"O'Brien Consulting"});
    EXPECT_EQ(LastInputStr, "O'Brien");

    // The note and the postal code are searched too.
    dialogs().inputAnswers.push_back("Kun kontant");
    list->Sketter1Click();
    EXPECT_EQ(column(companies(), "companyname"), QStringList{"Rask Montasje Ole Rask"});
    dialogs().inputAnswers.push_back("3616");
    list->Sketter1Click();
    EXPECT_EQ(column(companies(), "companyname"), QStringList{"Kongsberg Mekaniske Verksted AS"});

    // No answer is queued, so the prompt is cancelled and the earlier "3616" search with its
    // single row stays in force.
    list->Sketter1Click();  // cancelled: the filter stays
    EXPECT_EQ(companies().recordCount(), 1);
}

// Opening from the list, stepping, saving and inserting must each leave the list grid, the shared
// dataset and the contact filter agreeing.
TEST_F(CompanyTest, ListAndRecordWindowStayInStep)
{
    list->show();
    EXPECT_EQ(list->windowTitle(), "Firmaer");
    // Column 6 of the grid model carries the postal-code header.
    EXPECT_EQ(list->Grid->gridModel()->headerData(6, Qt::Horizontal).toString(), "Postnr.");
    list->Rediger1Click();
    ASSERT_TRUE(data->isVisible());
    // The title carries the current row's id in brackets. An unsaved new row shows empty brackets,
    // as checked after Ny1Click.
    EXPECT_EQ(data->windowTitle(), "Firmadata [" + QString::number(companies().currentId()) + "]");
    EXPECT_EQ(data->width(), 422);

    // Stepping in the record window moves the list grid's current row as well, here to row 1.
    data->Nestepost1Click();
    EXPECT_EQ(list->Grid->currentIndex().row(), 1);
    EXPECT_EQ(data->CompanyNameEdit->text(), companies().asString("companyname"));
    // Stepping limits the contact list to the company's contacts.
    EXPECT_EQ(CurrentSession().Contact_WHERE, "companyid=" + QString::number(companies().currentId()));
    // The contact query's count is compared to a direct count for the same companyid, so the new
    // filter was applied, not only stored.
    EXPECT_EQ(QString::number(dm->ContactQuery.recordCount()),
              scalar("SELECT COUNT(*) FROM contact WHERE companyid=" + QString::number(companies().currentId())));

    // Saved in the record window, seen in the list.
    data->PhoneEdit->clear();
    // The field is cleared first because keyClicks appends to existing text.
    QTest::keyClicks(data->PhoneEdit, "12 34 56 78");
    data->Lagre1Click();
    // The saved phone must appear in row 1, column 1 of the list grid without reopening the list.
    EXPECT_EQ(list->Grid->model()->index(1, 1).data().toString(), "12 34 56 78");

    // A new company does not re-select the contacts.
    const QString where = CurrentSession().Contact_WHERE;
    // Ny1Click puts the dataset into Insert. Hiding and showing the record window must then leave
    // the earlier Contact_WHERE untouched, since the new row has no id to filter on.
    list->Ny1Click();
    EXPECT_EQ(companies().state(), Dataset::Insert);
    EXPECT_EQ(data->windowTitle(), "Firmadata []");
    data->hide();
    data->show();
    EXPECT_EQ(CurrentSession().Contact_WHERE, where);
    QTest::keyClicks(data->CompanyNameEdit, "Helt Nytt AS");
    data->Lagre1Click();
    // After saving, the title takes the new row's id, which is the largest id in the table.
    EXPECT_EQ(data->windowTitle(), "Firmadata [" + scalar("SELECT MAX(id) FROM company") + "]");

    // The track bar position is written under CompanyDataForm / Diverse when the window closes, so
    // the close is what stores it.
    data->TrackBar1->setValue(1);
    data->close();
    EXPECT_EQ(stored("CompanyDataForm", "Diverse"), "1");
}

// The city is filled only while the dataset is being edited and the code is exactly four
// characters and found in the register.
TEST_F(CompanyTest, PostalCodeFillsThePlaceOnlyWhileEditingAFourCharacterCode)
{
    // The register is a Cp1252 file with tab-separated fields, code and place first.
    // WriteCp1252Lines returns 0 on success.
    ASSERT_EQ(WriteCp1252Lines(PostRegisterPath(), {"6750\tSTADLANDET\t1441\tSELJE\tG", "3070\tSANDE I VESTFOLD\t0713\tSANDE\tB"}), 0);
    data->show();
    // This company's stored city is LIER, the value every non-matching case must leave alone.
    ASSERT_TRUE(companies().locate("companyname", "Lier Rørleggerservice AS"));

    struct Case {
        const char* code;
        bool editing;
        const char* city;  // after leaving the code
    };
    // Codes of three and five characters leave LIER. So does 6750 while only browsing. 1234 while
    // editing is a four-character code absent from the register, and it empties the city.
    const Case cases[] = {
        {"6750", true, "STADLANDET"},
        {"675", true, "LIER"},
        {"67500", true, "LIER"},
        {"6750", false, "LIER"},
        {"1234", true, ""},  // not in the register
    };
    for (const Case& c : cases) {
        // Each case starts by dropping the previous case's edit, so it begins from the stored row.
        companies().cancel();
        data->PostalCodeEdit->setText(c.code);  // as shown, without editing
        // Only writing through the dataset makes the case an edit. The widget text alone leaves
        // the row browsing, which is why 6750 in the fourth case changes nothing.
        if (c.editing) companies().setValue("postalcode", c.code);
        // Called directly here. Below, the same handling is reached by moving focus.
        data->i6750Exit();
        EXPECT_EQ(companies().asString("city"), c.city) << c.code << " " << c.editing;
        EXPECT_EQ(data->CityEdit->text(), c.city);
    }
    companies().cancel();

    // Leaving the field after typing does the same.
    showActive(*data);
    data->PostalCodeEdit->setFocus();
    data->PostalCodeEdit->clear();
    QTest::keyClicks(data->PostalCodeEdit, "3070");
    // Moving focus to CityEdit is what leaves the code field. The typed text has already reached
    // the dataset, so this counts as editing.
    data->CityEdit->setFocus();
    EXPECT_EQ(companies().asString("city"), "SANDE I VESTFOLD");
    companies().cancel();

    // "?" opens the postal-code window on the typed code.
    data->PostalCodeEdit->setText("6750");
    // The button reads the code from the field's text, not the dataset, and the postal window
    // shows the register's place for it.
    data->PostalCodeButtonClick();
    auto* post = Windows().get<TPostnummerForm>();
    EXPECT_TRUE(post->isVisible());
    EXPECT_EQ(post->PoststedLabel->text(), "STADLANDET");
}

// With no register file, the exit keeps the typed city and reports the missing register only once,
// however often it runs.
TEST_F(CompanyTest, WithoutARegisterTheTypedPlaceStaysAndIsReportedOnce)
{
    QFile::remove(PostRegisterPath());
    data->show();
    companies().setValue("postalcode", "6750");
    companies().setValue("city", "STRYN");
    data->i6750Exit();
    // A second exit must not raise a second message, as the count of one below proves.
    data->i6750Exit();
    EXPECT_EQ(companies().asString("city"), "STRYN");
    EXPECT_EQ(dialogs().messages.size(), 1u);
    companies().cancel();
}

// Jump actions in the popup are enabled only when their target window exists. Once an
// OrderListForm window is registered, Ordrer1 becomes available.
TEST_F(CompanyTest, JumpsWaitForTheirWindows)
{
    list->show();
    // PopupMenu1Popup recomputes which actions are enabled, which is why it is called again after
    // the order window is registered.
    list->PopupMenu1Popup();
    for (QAction* a : {list->Kontakter1, list->Dokumenter1, list->Ordrer1, list->Fakturaer1, list->FormaterFirmaer1})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();

    // A list that exists is shown already filtered on the company.
    Windows().add<TOrderListForm>([] {
        auto* w = new QWidget(nullptr, Qt::Window);
        w->setObjectName("OrderListForm");
        return w;
    });
    // createAll builds the newly added window before the popup is rebuilt, so Ordrer1 can find it.
    Windows().createAll();
    list->PopupMenu1Popup();
    ASSERT_TRUE(list->Ordrer1->isEnabled());
    ASSERT_TRUE(companies().locate("companyname", "Bragernes Eiendom AS"));
    list->Ordrer1->trigger();
    // The order table is filtered to the company's id before its window is shown; the seeded
    // Bragernes row has id 2.
    EXPECT_EQ(dm->OrderTable.filter(), "companyid=2");
    EXPECT_TRUE(Windows().find("TOrderListForm")->isVisible());

    // These two set session filters for documents and items. The items filter is keyed on
    // customerid rather than companyid.
    list->Dokumenter1Click();
    EXPECT_EQ(CurrentSession().Document_WHERE, "document.companyid=2");
    list->Varetransaksjoner1Click();
    EXPECT_EQ(CurrentSession().Items_WHERE, "customerid=2");
}

TEST_F(CompanyTest, SelectCompanyReturnsTheSupplierOrMinusOne)
{
    auto* form = Windows().get<TCompanySelectForm>();
    // The zero timer fires once SelectCompany's modal loop runs. It is queued first because the
    // call blocks until the window closes.
    QTimer::singleShot(0, form, [form] { form->close(); });
    EXPECT_EQ(SelectCompany(), -1);
    // The first call opens the mini query and leaves it open for the second.
    ASSERT_TRUE(dm->CompanyMiniQuery.isOpen());
    EXPECT_EQ(form->windowTitle(), "Velg firma");
    EXPECT_EQ(form->CompanyGrid->model()->headerData(1, Qt::Horizontal).toString(), "Antall");

    // The counts are those of the first opening.
    Dataset& q = dm->CompanyMiniQuery;
    ASSERT_TRUE(q.locate("companyname", "Nordisk Elektrogrossist AS"));
    const QString count = q.asString("COUNT(*)");
    // A new product for vendor 10 would raise that count if the query were read again. The second
    // call must still show the first count.
    ASSERT_TRUE(db->admin().exec("INSERT INTO product (productcode, vendor) VALUES ('NY-1', 10)"));
    const int row = q.recNo();
    QTimer::singleShot(0, form, [form, row] {
        // The grid is moved to the remembered row before the double-click, which picks that row
        // and closes the window with its vendor id, 10.
        form->CompanyGrid->dataset()->moveTo(row);
        form->CompanyGridDblClick();
    });
    EXPECT_EQ(SelectCompany(), 10);
    EXPECT_EQ(q.asString("COUNT(*)"), count);
}

// The web address comes from the shared database: the "www" button opens
// addresses only and never starts what the text names.
TEST_F(CompanyTest, HomepageButtonNeverStartsAProgram)
{
    // The marker appears only if the script runs, so its absence after the wait shows the button
    // did not start it.
    const QString marker = root() + "/startet";
    const QString script = root() + "/hjemmeside.sh";
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\ntouch '" + marker.toUtf8() + "'\n");
    f.close();
    // The script is made executable, so starting it really would create the marker.
    f.setPermissions(f.permissions() | QFile::ExeOwner);

    list->show();
    list->Rediger1Click();
    ASSERT_TRUE(data->isVisible());
    data->HomepageEdit->setText(script);
    data->HomepageButton->click();
    // Half a second gives any started process time to touch the marker.
    QTest::qWait(500);
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_TRUE(dialogs().lastMessage().contains("bare web- og e-postadresser")) << dialogs().lastMessage().toStdString();
}

// An organisation number that fails the register's check digit is marked
// at once and warned about when the user leaves it, but stored: a warning,
// not a refusal.
TEST_F(CompanyTest, InvalidOrgNumberIsWarnedButStored)
{
    // The window is shown active so focus changes below run the leave handling.
    showActive(*data);
    ASSERT_TRUE(companies().locate("companyname", "Lier Rørleggerservice AS"));
    // The seeded number is shown grouped by spaces and passes the check, so the label is empty.
    EXPECT_EQ(data->OrgNumberEdit->text(), "991 574 220");
    EXPECT_TRUE(data->OrgNumberWarningLabel->text().isEmpty());

    const size_t before = dialogs().messages.size();
    data->OrgNumberEdit->setFocus();
    data->OrgNumberEdit->selectAll();
    // Changing only the last digit breaks the check digit. The mark appears while typing, before
    // the field is left.
    QTest::keyClicks(data->OrgNumberEdit, "991 574 221");
    EXPECT_EQ(data->OrgNumberWarningLabel->text(), "Ugyldig");
    EXPECT_TRUE(data->OrgNumberWarningLabel->toolTip().contains("kontrollsifferet stemmer ikke"));
    // Leaving the field raises exactly one message, captioned Advarsel.
    data->BranchCombo->setFocus();
    ASSERT_EQ(dialogs().messages.size(), before + 1);
    EXPECT_EQ(dialogs().messages.back().caption, "Advarsel");
    EXPECT_TRUE(dialogs().lastMessage().contains("lagres likevel"));
    // Saving still writes the changed number, spaces included.
    data->Lagre1Click();
    EXPECT_EQ(scalar("SELECT orgnumber FROM company WHERE companyname='Lier Rørleggerservice AS'"), "991 574 221");

    // Leaving it again unchanged says nothing more; a valid number nothing at all.
    data->OrgNumberEdit->setFocus();
    // Entering and leaving without a change adds no message.
    data->BranchCombo->setFocus();
    EXPECT_EQ(dialogs().messages.size(), before + 1);
    data->OrgNumberEdit->setFocus();
    data->OrgNumberEdit->selectAll();
    // Text around the nine digits is accepted. The number passes, so no message appears and the
    // mark clears.
    QTest::keyClicks(data->OrgNumberEdit, "NO 974760673 MVA");
    data->BranchCombo->setFocus();
    EXPECT_EQ(dialogs().messages.size(), before + 1);
    EXPECT_TRUE(data->OrgNumberWarningLabel->text().isEmpty());
    // The unsaved valid number is dropped, leaving the stored invalid one.
    companies().cancel();

    // The mark follows the row shown.
    ASSERT_TRUE(db->admin().exec("UPDATE company SET orgnumber='12345' WHERE companyname='Bragernes Eiendom AS'"));
    // refresh re-reads the changed row. 12345 has five digits, so the tooltip's reason is the
    // digit count, not the check digit.
    companies().refresh();
    ASSERT_TRUE(companies().locate("companyname", "Bragernes Eiendom AS"));
    EXPECT_EQ(data->OrgNumberWarningLabel->text(), "Ugyldig");
    EXPECT_TRUE(data->OrgNumberWarningLabel->toolTip().contains("ni siffer"));
}

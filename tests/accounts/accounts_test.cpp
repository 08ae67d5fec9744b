// The bookkeeping windows (chart of accounts, posting journal) and the
// settings dialog.
#include "ui/uitest.h"

#include "accounts/accountdataform.h"
#include "accounts/accountlistform.h"
#include "accounts/accountsearch.h"
#include "accounts/entriesdataform.h"
#include "accounts/entrieslistform.h"
#include "admin/inputform.h"
#include "admin/janeiform.h"
#include "admin/widgetdialogs.h"
#include "admin/oppsettdialog.h"
#include "core/cp1252.h"
#include "data/datamodule.h"
#include "data/ordertotals.h"
#include "core/sysreg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

// Fixture for the bookkeeping windows. Every test starts with the accounts table empty and exactly
// four postings in entries. Queued dialogs().inputAnswers answer the search prompts, and the five
// forms are already built.
class AccountsTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Sketter1Click reads its search text through this hook, so each queued answer in
        // dialogs().inputAnswers is taken as the typed text; TearDown sets it back to nullptr.
        SetInputStrFunction(&InputStr);
        Windows().add<TAccountListForm>();
        Windows().add<TAccountDataForm>();
        Windows().add<TEntriesListForm>();
        Windows().add<TEntriesDataForm>();
        Windows().add<TOppsettDialog>();
        // createAll comes after every add, so it builds all five registered windows before any
        // test fetches one with get<>.
        Windows().createAll();
        // The postings are chosen for the search cases. 1500 is an account of two postings, the
        // sum of one and part of a text. 1.5 is the only fractional sum, and '1001' is the only
        // invoice number.
        ASSERT_TRUE(db->admin().execScript(
            "DELETE FROM entries;\nDELETE FROM accounts;\n"
            "INSERT INTO entries (entrydate, from_account, to_account, `sum`, entrytext, invoiceno) VALUES "
            "('2026-02-03', 3000, 1500, 100, 'Faktura Fjord', '1001'), ('2026-02-04', 1500, 1920, 1500, 'Innbetaling', ''),"
            "('2026-02-05', 2400, 4300, 1.5, 'Småvarer', ''), ('2026-02-06', 1920, 6300, 200, 'Husleie 1500 kr', '');\n"))
            << db->admin().lastError().toStdString();
    }
    void TearDown() override
    {
        // Reset before the base teardown so the prompt hook set in SetUp does not reach the next
        // fixture.
        SetInputStrFunction(nullptr);
        UiTest::TearDown();
    }
};

// A number typed in the search also matches account and sum columns; any other text is matched
// only as text. Traced: "1500" finds Faktura Fjord (to_account 1500), Innbetaling (from_account
// 1500, sum 1500) and Husleie (text). "1500 kr" is no number, so only the text match remains.
TEST_F(AccountsTest, PostingSearchUsesNumbersOnlyWhenTheTextIsANumber)
{
    auto* list = Windows().get<TEntriesListForm>();
    list->show();
    struct Case {
        const char* typed;
        QStringList texts;
    } cases[] = {
        {"1500", {"Faktura Fjord", "Innbetaling", "Husleie 1500 kr"}},  // accounts, sum and the text
        {"1500 kr", {"Husleie 1500 kr"}},                               // text only
        {"1,5", {"Småvarer"}},                                           // a sum with the decimal comma
        {"abc'", {}},                                                     // a quote is data
        {"1001", {"Faktura Fjord"}},                                     // invoice number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The answer is queued before the click because Sketter1Click takes one answer from the
        // queue as the typed text.
        dialogs().inputAnswers.push_back(QString::fromUtf8(c.typed));
        list->Sketter1Click();
        QStringList got = column(dm->EntriesTable, "entrytext");
        // Both lists are sorted, so the order the filtered table returns its rows is not part of
        // the check.
        got.sort();
        QStringList want = c.texts;
        want.sort();
        EXPECT_EQ(got, want);
    }
    // "1,5" is read with the decimal comma as 1.5. It gives a sum condition but no account
    // condition, since 1.5 is no whole number; the like pattern keeps the text as typed. "12"
    // gives all three conditions, and "1.2.3" gives none but the text.
    EXPECT_EQ(AccountSearchCondition(nullptr, "1,5", {"t"}, {"a"}, {"s"}), "t like '%1,5%' OR s=1.5");
    EXPECT_EQ(AccountSearchCondition(nullptr, "12", {"t"}, {"a"}, {"s"}), "t like '%12%' OR a=12 OR s=12");
    EXPECT_EQ(AccountSearchCondition(nullptr, "1.2.3", {"t"}, {"a"}, {"s"}), "t like '%1.2.3%'");
}

TEST_F(AccountsTest, GridCellsKeepTheSpacesOfTextsAndReadNumbersWithSeparators)
{
    auto* list = Windows().get<TEntriesListForm>();
    list->show();
    Dataset& e = dm->EntriesTable;
    ASSERT_TRUE(e.locate("entrytext", "Innbetaling"));
    QAbstractItemModel* m = list->Grid->model();
    // Columns are found by header text so the test does not depend on the grid's column order.
    int textCol = -1, sumCol = -1;
    for (int c = 0; c < m->columnCount(); ++c) {
        if (m->headerData(c, Qt::Horizontal).toString() == "Tekst") textCol = c;
        if (m->headerData(c, Qt::Horizontal).toString() == "Sum") sumCol = c;
    }
    ASSERT_GE(textCol, 0);
    // The sum is shown with two decimals and the decimal comma: 1500 becomes "1500,00".
    EXPECT_EQ(m->data(m->index(e.recNo(), sumCol), Qt::EditRole).toString(), "1500,00");
    EXPECT_EQ(m->data(m->index(e.recNo(), textCol), Qt::EditRole).toString(), "Innbetaling");
    ASSERT_TRUE(m->setData(m->index(e.recNo(), textCol), "Innbetaling fra kunde"));
    // A space as thousands separator plus the decimal comma is read back as a number: "1 600,50"
    // is stored as 1600.5.
    ASSERT_TRUE(m->setData(m->index(e.recNo(), sumCol), "1 600,50"));
    // The edits only reach the database once the row is posted.
    ASSERT_TRUE(e.post());
    EXPECT_EQ(scalar("SELECT CONCAT(entrytext, '|', `sum`) FROM entries WHERE entrytext LIKE 'Innbetaling%'"),
              "Innbetaling fra kunde|1600.5");
}

TEST_F(AccountsTest, AccountSearchFindsNumbersAndNames)
{
    auto* list = Windows().get<TAccountListForm>();
    list->show();
    ASSERT_TRUE(db->admin().exec("INSERT INTO accounts (account, accountname) VALUES (3000, 'Salgsinntekt'), "
                                 "(3100, 'Salg avgiftsfritt'), (6300, 'Leie lokaler')"));
    // A numeric search matches the account number only, so "3000" finds a single row.
    dialogs().inputAnswers.push_back("3000");
    list->Sketter1Click();
    EXPECT_EQ(column(dm->AccountTable, "account"), QStringList{"3000"});
    // A text search matches names regardless of case: "salg" finds both names beginning with
    // "Salg" but not "Leie lokaler".
    dialogs().inputAnswers.push_back("salg");
    list->Sketter1Click();
    EXPECT_EQ(column(dm->AccountTable, "accountname"), (QStringList{"Salgsinntekt", "Salg avgiftsfritt"}));
}

TEST_F(AccountsTest, PostingVatFollowsItsCodeAndBadCodesAreRefused)
{
    auto* list = Windows().get<TEntriesListForm>();
    list->show();
    Dataset& e = dm->EntriesTable;
    const int before = e.recordCount();
    // Ny1Click must leave EntriesTable in Insert so the values below go into a new row.
    list->Ny1Click();
    ASSERT_EQ(e.state(), Dataset::Insert);
    e.setValue("sum", 100.0);
    e.setValue("vatcode", 1);
    ASSERT_TRUE(e.post());
    EXPECT_EQ(e.recordCount(), before + 1);
    // The VAT sum is worked out on post from the code: sum 100 at code 1 gives 15.
    EXPECT_DOUBLE_EQ(e.asFloat("vatsum"), 15);  // code 1: 15 %
    auto* data = Windows().get<TEntriesDataForm>();
    data->show();
    // The data form shows the sum including VAT: 100 + 15 = 115, with the decimal comma.
    EXPECT_EQ(data->InclVatEdit->text(), "115,00");
    ASSERT_TRUE(e.edit());
    e.setValue("vatcode", 7);
    // An unknown VAT code makes post fail, and the message names the refused code.
    EXPECT_FALSE(e.post());
    EXPECT_TRUE(dialogs().lastMessage().contains("7"));
    // Cancel discards the refused edit so the dataset leaves edit state.
    e.cancel();
}

TEST_F(AccountsTest, BankBoxShowsTheBankPanel)
{
    ASSERT_TRUE(db->admin().exec("INSERT INTO accounts (account, accountname) VALUES (1920, 'Bank')"));
    auto* list = Windows().get<TAccountListForm>();
    list->show();
    ASSERT_TRUE(dm->AccountTable.locate("account", 1920));
    auto* data = Windows().get<TAccountDataForm>();
    data->show();
    // The caption carries the id of the account the list is positioned on.
    EXPECT_EQ(data->windowTitle(), "Konto [" + QString::number(dm->AccountTable.currentId()) + "]");
    const int h = data->height();
    EXPECT_TRUE(data->BankPanel->isHidden());
    // Checking the bank box shows the hidden bank panel and makes the window taller to fit it.
    data->BankBox->click();
    EXPECT_FALSE(data->BankPanel->isHidden());
    EXPECT_GT(data->height(), h);
    EXPECT_EQ(data->TrackBar1->value(), 0);
}

TEST_F(AccountsTest, SettingsDialogReadsAndWritesItsKeys)
{
    auto* d = Windows().get<TOppsettDialog>();
    {
        // The braces end this MainIniSection before the dialog is shown and reads the same keys.
        MainIniSection s("STANDARD");
        SetRegStr("Firma_Navn", "Fjord Elektro AS");
        SetRegStr("Skriver_Index", "57");  // a printer that is gone
        SetRegStr("Arbeid_ArbeidstidStart", "07:00");
    }
    d->show();
    EXPECT_EQ(d->windowTitle(), "Oppsett Kvarnel SQL versjon 6.00-519 30.10.2011 (init 5.36)");
    EXPECT_EQ(d->edit("Firma_Navn")->text(), "Fjord Elektro AS");
    // A stored printer index that no printer has leaves the combo unselected (-1), with the
    // default-printer box checked.
    EXPECT_EQ(d->ListPrinterCombo->currentIndex(), -1);
    EXPECT_TRUE(d->ListDefaultBox->isChecked());

    // Hent drops what was typed.
    d->edit("Firma_Navn")->setText("Noe annet");
    // Hent reloads the stored values, so the typed company name is thrown away.
    d->HentButton->click();
    EXPECT_EQ(d->edit("Firma_Navn")->text(), "Fjord Elektro AS");

    d->edit("PosteringKontoFaktura")->setText("3000");
    d->edit("PosteringKontoFordring")->setText("1500");
    // Text that cannot be read as a number is typed here to check what Bruk stores in its place.
    d->edit("Skriver_ToppMarg")->setText("abc");
    d->edit("Girojustering")->setText("x");
    d->BortePercentBox->setChecked(true);
    d->spin("Arbeid_PauseLengd1")->setValue(30);
    d->edit("Arbeid_PauseTid2")->setText("");
    d->check("KroneAvrunding")->setChecked(true);
    d->TextMemos[1]->setPlainText("Montasje\nRød kabel");
    // Bruk writes every key at once. The unreadable top margin and giro adjustment are stored as
    // 25 and -4. The emptied pause time is stored as its separator alone, and the checked boxes as
    // "JA" and "1". The unselected printer is stored as -1.
    d->BrukButton->click();
    MainIniSection s("STANDARD");
    const std::pair<const char*, const char*> stored[] = {
        {"PosteringKontoFaktura", "3000"}, {"Skriver_ToppMarg", "25"}, {"Girojustering", "-4"},
        {"Arbeid_BorteProsent", "JA"},     {"Arbeid_PauseLengd1", "30"}, {"Arbeid_PauseTid2", ":"},  // "  :  ", read back trimmed
        {"KroneAvrunding", "1"},           {"Skriver_Index", "-1"},
    };
    for (const auto& [key, value] : stored) EXPECT_EQ(GetRegStr(key), QString::fromUtf8(value)) << key;
    // The second text memo is written to FIRMA.TXV with CRLF line ends and ø as a single byte, not
    // as UTF-8.
    QFile txv(Inifilpath + "FIRMA.TXV");
    ASSERT_TRUE(txv.open(QIODevice::ReadOnly));
    EXPECT_EQ(txv.readAll(), QByteArray("Montasje\r\nR\xF8" "d kabel\r\n"));
    // A second Hent reads the stored values back into the controls, proving the 25 and the checked
    // box came from storage.
    d->HentButton->click();
    EXPECT_EQ(d->edit("Skriver_ToppMarg")->text(), "25");
    EXPECT_TRUE(d->BortePercentBox->isChecked());

    // The posting accounts the dialog stored are what an approved invoice uses.
    ASSERT_TRUE(db->admin().exec("INSERT INTO invoice (id, ordernumber, status, companyid, ordertotal, orderVAT) "
                                 "VALUES (77, '7701', 'Ikke startet', 1, 400, 100)"));
    ASSERT_TRUE(db->admin().exec("INSERT INTO items (invoiceid, itemcount, price, VATcode) VALUES (77, 1, 400, 0)"));
    dm->InvoiceTable.setFilter("id=77");
    ASSERT_TRUE(dm->TableOpen(dm->InvoiceTable));
    // The approved invoice is posted from PosteringKontoFaktura to PosteringKontoFordring, the
    // 3000 and 1500 stored by Bruk above.
    ASSERT_TRUE(PostInvoice(*dm));
    EXPECT_EQ(scalar("SELECT CONCAT(from_account, '|', to_account) FROM entries WHERE invoiceno='7701'"), "3000|1500");

    // Cancel writes nothing; closing without a working day asks once.
    d->edit("Firma_Navn")->setText("Ikke lagret");
    d->edit("Arbeid_ArbeidstidStart")->setText("");
    // Yes to the working-day question keeps the dialog open so the time can be typed.
    dialogs().yesNoAnswers.push_back(true);
    d->AvbrytButton->click();
    EXPECT_TRUE(d->isVisible());
    dialogs().yesNoAnswers.push_back(false);
    // No closes the dialog without storing anything, so the typed company name never reaches the
    // settings.
    d->AvbrytButton->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(GetRegStr("Firma_Navn"), "Fjord Elektro AS");
    // Each Avbryt click asks the question once, two clicks in all.
    EXPECT_EQ(dialogs().questions.count("Arbeidstid er ikke innlagt, legge det inn nå ?"), 2);
}

TEST_F(AccountsTest, MissingDefaultsAreWrittenAndSetValuesKept)
{
    {
        MainIniSection s("STANDARD");
        SetRegStr("PosteringKontoBank", "1922");
    }
    // Only keys with no value are written: the bank account set to 1922 stays, while the others
    // get their defaults.
    WriteMissingSettingDefaults();
    MainIniSection s("STANDARD");
    EXPECT_EQ(GetRegStr("PosteringKontoFaktura"), "3000");
    EXPECT_EQ(GetRegStr("PosteringKontoFordring"), "1500");
    EXPECT_EQ(GetRegStr("PosteringKontoBank"), "1922");
    EXPECT_EQ(GetRegStr("FakturaDager"), "14 dager");
}

// The income statement's bank account: 1921 on a new workstation; the 1920
// an earlier first start wrote is mended once, and only where the posting
// accounts are still that first start's.
TEST_F(AccountsTest, BankAccountDefaultIs1921AndTheOldFirstStartValueIsMendedOnce)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> before;
        const char* bank;
    };
    // The four posting accounts as an earlier first start wrote them; 1920 here is the bank value
    // that gets replaced.
    const std::pair<const char*, const char*> firstStart[] = {
        {"PosteringKontoFaktura", "3000"}, {"PosteringKontoFordring", "1500"}, {"PosteringKontoBank", "1920"},
        {"PosteringKontoMVA", "2740"}};
    const Case cases[] = {
        {"new workstation", {}, "1921"},
        {"an earlier first start's settings", {std::begin(firstStart), std::end(firstStart)}, "1921"},
        {"posting accounts changed since", {firstStart[0], firstStart[1], firstStart[2], {"PosteringKontoMVA", "2741"}},
         "1920"},
        {"already checked: 1920 chosen", {std::begin(firstStart), std::end(firstStart)}, "1920"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            MainIniSection s("STANDARD");
            // Every key, including the checked flag, is emptied first so each case starts from the
            // same state; an empty value counts as missing, as the new-workstation case shows.
            for (const char* k : {"PosteringKontoFaktura", "PosteringKontoFordring", "PosteringKontoBank",
                                  "PosteringKontoMVA", "PosteringKontoBankSjekket"})
                SetRegStr(k, "");
            for (const auto& [k, v] : c.before) SetRegStr(k, v);
            // Only the last case sets the checked flag beforehand, so its 1920 counts as chosen
            // and is kept.
            if (QString(c.name).startsWith("already")) SetRegStr("PosteringKontoBankSjekket", "1");
        }
        WriteMissingSettingDefaults();
        // Running a second time must give the same bank account, so the replacement happens at
        // most once.
        WriteMissingSettingDefaults();  // a second start changes nothing more
        MainIniSection s("STANDARD");
        EXPECT_EQ(GetRegStr("PosteringKontoBank"), c.bank);
    }
    // Once checked, a 1920 chosen afterwards stays.
    {
        MainIniSection s("STANDARD");
        // The checked flag left by the last case is still set, so this later 1920 is not replaced.
        SetRegStr("PosteringKontoBank", "1920");
    }
    WriteMissingSettingDefaults();
    MainIniSection s("STANDARD");
    EXPECT_EQ(GetRegStr("PosteringKontoBank"), "1920");
}

// Closing the settings dialog without a working day asks with "Ja" as the
// default: Return keeps the dialog open.
TEST_F(AccountsTest, MissingWorkingDayQuestionStartsOnJa)
{
    auto* d = Windows().get<TOppsettDialog>();
    d->show();
    d->edit("Arbeid_ArbeidstidStart")->setText("");
    // Real widget dialogs are used so the actual question window appears; the previous dialogs
    // object is put back after close returns.
    WidgetDialogs widgets;
    Dialogs* previous = SetDialogs(&widgets);
    QString asked;
    // The zero timer fires inside the modal loop that close starts. It reads the question and can
    // save a screenshot when KV_WINDOW_SHOTS is set. Then it presses Return on the focused widget,
    // so the default button decides the answer.
    QTimer::singleShot(0, [&asked] {
        auto* f = qobject_cast<TJaNeiForm*>(QApplication::activeModalWidget());
        // With no modal question window, asked stays empty and the check below fails.
        if (!f) return;
        asked = f->Label1->text();
        if (!qEnvironmentVariableIsEmpty("KV_WINDOW_SHOTS")) {
            QTest::qWait(300);
            QProcess::execute("import", {"-window", "root", qEnvironmentVariable("KV_WINDOW_SHOTS") + "/arbeidstid.png"});
        }
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f, Qt::Key_Return);
    });
    d->close();
    SetDialogs(previous);
    EXPECT_EQ(asked, "Arbeidstid er ikke innlagt, legge det inn nå ?");
    // Return chose Ja, so the dialog stays open for the working day to be typed.
    EXPECT_TRUE(d->isVisible());
    // With a working day set, close asks nothing and the dialog closes.
    d->edit("Arbeid_ArbeidstidStart")->setText("07:00");
    d->close();
    EXPECT_FALSE(d->isVisible());
}

TEST_F(AccountsTest, OwnCompanyDetailsComeFromTheUsersCompanyOnce)
{
    ASSERT_TRUE(db->admin().exec("UPDATE company SET companyname='Fjord Elektro AS', orgnumber='914 823 056', "
                                 "bankaccount='2250.11.47382' WHERE id=1"));
    // Company 1's name, organisation number and bank account are copied into the settings.
    FillOwnCompanySettings(dm->MyConnection, 1);
    {
        MainIniSection s("STANDARD");
        EXPECT_EQ(GetRegStr("Firma_Navn"), "Fjord Elektro AS");
        EXPECT_EQ(GetRegStr("Firma_OrgNr"), "914 823 056");
        EXPECT_EQ(GetRegStr("Firma_KontoNr"), "2250.11.47382");
        SetRegStr("Firma_Navn", "Eget navn");
    }
    // A second fill leaves a key that already has a value unchanged.
    FillOwnCompanySettings(dm->MyConnection, 1);  // what is set stays
    MainIniSection s("STANDARD");
    EXPECT_EQ(GetRegStr("Firma_Navn"), "Eget navn");
}

// The posting window says where a posting's VAT goes: output VAT for a sale,
// input VAT for a cost, none for a payment.
TEST_F(AccountsTest, PostingWindowShowsTheVatAccount)
{
    {
        MainIniSection s(QStringLiteral("STANDARD"));
        // The output VAT account is taken from this setting, so sales show 2701.
        SetRegStr("PosteringKontoUtgaendeMVA", "2701");
    }
    auto* list = Windows().get<TEntriesListForm>();
    list->show();
    auto* data = Windows().get<TEntriesDataForm>();
    data->show();
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"Faktura Fjord", "2701 utgående mva (salg)"},
        {"Innbetaling", "ingen (ingen salgs- eller kostnadskonto)"},
        {"Småvarer", "2710 inngående mva (kjøp og kostnader)"},
        {"Husleie 1500 kr", "2710 inngående mva (kjøp og kostnader)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Locating a posting moves the current record; the open data form follows it and updates
        // the VAT field.
        ASSERT_TRUE(dm->EntriesTable.locate("entrytext", QString::fromUtf8(c.text)));
        EXPECT_EQ(data->VatAccountEdit->text(), QString::fromUtf8(c.shown));
        EXPECT_TRUE(data->VatAccountEdit->isReadOnly());
    }
    // Choosing another account shows the new VAT account at once.
    ASSERT_TRUE(db->admin().exec("INSERT INTO accounts (account, accountname) VALUES (1920, 'Bank'), (3000, 'Salg')"));
    ASSERT_TRUE(dm->EntriesTable.locate("entrytext", "Innbetaling"));
    // Choosing sales account 3000 as the from account turns the payment into a sale, and the VAT
    // field changes before anything is posted.
    data->FromCombo->chooseKey(3000);
    EXPECT_EQ(data->VatAccountEdit->text(), "2701 utgående mva (salg)");
    // The combo change put the record in edit; cancel discards it.
    dm->EntriesTable.cancel();
}

// A new account of the standard chart gets its grouping code from its
// number; a code the list does not know is refused.
TEST_F(AccountsTest, AccountWindowSetsTheGroupingCode)
{
    auto* list = Windows().get<TAccountListForm>();
    list->show();
    list->Ny1Click();
    auto* data = Windows().get<TAccountDataForm>();
    ASSERT_TRUE(data->isVisible());
    Dataset& a = dm->AccountTable;
    data->AccountEdit->setFocus();
    // Keys are typed so the same editing path a user takes is run.
    QTest::keyClicks(data->AccountEdit, "3000");
    data->NameEdit->setFocus();
    QTest::keyClicks(data->NameEdit, "Salgsinntekt");
    data->Lagre1Click();
    // Browse after Lagre1Click means the save succeeded; otherwise the last message is printed.
    ASSERT_EQ(a.state(), Dataset::Browse) << dialogs().lastMessage().toStdString();
    // Account 3000 gets grouping code 3000 and its category from its number, with nothing chosen
    // in the combo.
    EXPECT_EQ(scalar("SELECT CONCAT(groupingcategory, '|', groupingcode) FROM accounts WHERE account=3000"),
              "salgsinntekt|3000");
    EXPECT_EQ(data->GroupingCombo->currentText(), "3000");
    EXPECT_EQ(data->GroupingText->text(), "Salgsinntekt og uttak, avgiftspliktig (salgsinntekt)");

    // Typed: another code from the list, then one it does not have.
    data->GroupingCombo->setFocus();
    data->GroupingCombo->lineEdit()->selectAll();
    // Typing a listed code updates the description at once, before saving.
    QTest::keyClicks(data->GroupingCombo->lineEdit(), "3100");
    EXPECT_EQ(data->GroupingText->text(), "Salgsinntekt og uttak, avgiftsfritt (salgsinntekt)");
    data->Lagre1Click();
    EXPECT_EQ(scalar("SELECT groupingcode FROM accounts WHERE account=3000"), "3100");
    data->GroupingCombo->setFocus();
    data->GroupingCombo->lineEdit()->selectAll();
    // A code the list does not have shows "ukjent kode"; saving is refused with a message, and the
    // stored code stays 3100.
    QTest::keyClicks(data->GroupingCombo->lineEdit(), "2700");
    EXPECT_EQ(data->GroupingText->text(), "ukjent kode");
    data->Lagre1Click();
    EXPECT_TRUE(dialogs().lastMessage().contains("«2700» finnes ikke")) << dialogs().lastMessage().toStdString();
    EXPECT_EQ(scalar("SELECT groupingcode FROM accounts WHERE account=3000"), "3100");
    // Cancel drops the refused edit still pending on the account.
    a.cancel();
}

// The VAT rates are typed on the "Regnskap" page (decimal comma) and are in
// force at once; a stored invoice keeps its VAT until it is recomputed.
TEST_F(AccountsTest, VatRatesAreSettingsThatRecomputedDocumentsUse)
{
    ASSERT_TRUE(db->admin().exec("INSERT INTO invoice (id, ordernumber, status, companyid, orderVAT) "
                                 "VALUES (88, '8801', 'Ikke startet', 1, 15)"));
    ASSERT_TRUE(db->admin().exec("INSERT INTO items (invoiceid, itemcount, price, VATcode) VALUES (88, 1, 100, 1)"));
    auto* d = Windows().get<TOppsettDialog>();
    d->show();
    // The rate edits sit on the page that this selects.
    d->PageControl1->setCurrentWidget(d->VatRateEdits[1]->parentWidget());
    const QStringList shown = {d->VatRateEdits[0]->text(), d->VatRateEdits[1]->text(), d->VatRateEdits[2]->text(),
                               d->VatRateEdits[3]->text(), d->VatRateEdits[4]->text()};
    EXPECT_EQ(shown, (QStringList{"25", "15", "12", "11,11", "0"}));

    // Not a rate: refused, nothing stored.
    QLineEdit* middle = d->VatRateEdits[1];
    middle->setFocus();
    middle->selectAll();
    // "14,5%" is not a rate, so Bruk refuses it: the message names code 1, the rate in force stays
    // 15 and MVA_Sats1 stays empty.
    QTest::keyClicks(middle, "14,5%");
    d->BrukButton->click();
    EXPECT_TRUE(dialogs().lastMessage().contains("kode 1")) << dialogs().lastMessage().toStdString();
    EXPECT_DOUBLE_EQ(VATpercent[1], 15);
    {
        MainIniSection s(QStringLiteral("STANDARD"));
        EXPECT_EQ(GetRegStr("MVA_Sats1"), "");
    }

    // Backspace removes the "%", leaving "14,5", which Bruk accepts and stores with its comma.
    QTest::keyClick(middle, Qt::Key_Backspace);
    d->BrukButton->setFocus();
    QTest::keyClick(d->BrukButton, Qt::Key_Space);
    EXPECT_DOUBLE_EQ(VATpercent[1], 14.5);
    {
        MainIniSection s(QStringLiteral("STANDARD"));
        EXPECT_EQ(GetRegStr("MVA_Sats1"), "14,5");
    }
    // The stored invoice keeps the VAT it had until it is recomputed.
    EXPECT_EQ(scalar("SELECT orderVAT FROM invoice WHERE id=88"), "15");
    dm->InvoiceTable.setFilter("id=88");
    ASSERT_TRUE(dm->TableOpen(dm->InvoiceTable));
    // Items_WHERE must point at invoice 88 before ItemsSQLSelect so the recompute sees its item.
    CurrentSession().Items_WHERE = "invoiceid=88";
    dm->ItemsSQLSelect();
    // Recomputing applies the new rate: 1 × 100 at 14.5 % gives 14.5.
    ASSERT_TRUE(InvoiceUpdate(*dm));
    EXPECT_EQ(scalar("SELECT orderVAT FROM invoice WHERE id=88"), "14.5");
    d->close();
}

// What the product windows add: the list's filters, keys, stock items,
// warehouse switch, copy items and status bar; the record window's price
// rule, published box and barcode; the technical window's picture; the
// stock status window's filter.
#include "products_fixture.h"

#include "admin/inputform.h"
#include "data/itemcopy.h"
#include "data/productrules.h"
#include "products/productdataform.h"
#include "products/productlistform.h"
#include "products/productprintforms.h"

#include "print/utskrift.h"
#include "printui/printerjob.h"

#include <QAction>
#include <QProcess>
#include <QRegularExpression>
#include <QImage>
#include <QMenu>
#include <QStatusBar>

// Fixture for the product window tests: each test registers and creates the four product windows,
// and list and data point at the list and record windows so tests can trigger their actions and
// fill their fields directly.
class ProductWindowsTest : public ProductsTest {
protected:
    void SetUp() override
    {
        ProductsTest::SetUp();
        SetInputStrFunction(nullptr);  // the scripted dialogs answer the input questions
        Windows().add<TProductListForm>();
        Windows().add<TProductDataForm>();
        Windows().add<TProductTecDataForm>();
        Windows().add<TProductStatusForm>();
        Windows().createAll();
        list = Windows().get<TProductListForm>();
        data = Windows().get<TProductDataForm>();
        // Seeded rows: 100 is a favourite in group Kabel, vendor 10, 5 in stock under a minimum of
        // 10, cost 100 with 50 percent added; 200 is group Brytere, vendor 11, no stock; 300 has
        // no group, vendor 10, 3 in stock over a minimum of 1, own production, value 50.
        addProduct("100", "Hundre", "Kabel", "user_favorite=1, vendor=10, instock=5, minstock=10, cost=100, addpercent=50, price=150");
        addProduct("200", "To hundre", "Brytere", "vendor=11, instock=0, minstock=0");
        addProduct("300", "Tre hundre", "", "vendor=10, instock=3, minstock=1, ownproduction=1, value=50");
    }
    void TearDown() override
    {
        // The session is shared between tests, so the AddingProduct flag is cleared here to keep
        // it from carrying into the next test.
        CurrentSession().AddingProduct = false;
        ProductsTest::TearDown();
    }
    TProductListForm* list = nullptr;
    TProductDataForm* data = nullptr;
};

TEST_F(ProductWindowsTest, OpensOnFavouritesAndEveryFilterReplacesTheLast)
{
    // Showing the list applies its opening filter on user_favorite=1, so only 100 is listed and
    // the status bar shows that filter text.
    list->show();
    EXPECT_EQ(codes(), QStringList{"100"});
    EXPECT_EQ(list->windowTitle(), "Vareliste (product)");
    EXPECT_EQ(list->StatusFilter->text(), "user_favorite=1");
    struct Case {
        QAction* item;
        QStringList codes;
    };
    // Expected codes per item against the seeded rows: Lagervare1 and PaLager1 give 100 and 300 (5
    // and 3 in stock), UnderMinimum1 gives only 100 (5 below 10, while 300 has 3 over 1),
    // Egenproduserte1 and Ukurante1 give 300, and Alle1 gives all three.
    const Case cases[] = {
        {list->Lagervare1, {"100", "300"}},     {list->PaLager1, {"100", "300"}},
        {list->UnderMinimum1, {"100"}},         {list->Egenproduserte1, {"300"}},
        {list->Ukurante1, {"300"}},             {list->Alle1, {"100", "200", "300"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item->text().toStdString());
        // No reset happens between cases, so each pass shows the new filter replaced the previous
        // one instead of narrowing it; the status bar must then match the dataset's filter.
        c.item->trigger();
        EXPECT_EQ(codes(), c.codes);
        EXPECT_EQ(list->StatusFilter->text(), products().filter());
    }
    // Filters that take the current row's values.
    ASSERT_TRUE(products().locate("productcode", "100"));
    // With 100 current, its vendor 10 gives 100 and 300, its group Kabel gives only 100, and under
    // minimum for vendor 10 gives only 100 because 300 has 3 over its minimum of 1.
    list->DenneLeverandor1->trigger();
    EXPECT_EQ(codes(), (QStringList{"100", "300"}));
    list->DenneVaregruppe1->trigger();
    EXPECT_EQ(codes(), QStringList{"100"});
    list->UnderMinimumLeverandor1->trigger();
    EXPECT_EQ(codes(), QStringList{"100"});
}

// "Varer under minimum" follows rows edited and added through the list's
// dataset (the server keeps understock; the dataset never writes it), and
// works on a warehouse made without that column, and back again.
TEST_F(ProductWindowsTest, UnderMinimumFollowsEditedRowsOnEveryWarehouse)
{
    list->show();
    list->Alle1->trigger();
    // Three edits through the list's dataset: 300's minimum goes from 1 to 5 (3 in stock, now
    // under), a new 400 gets a minimum of 2 with no stock set, and 100's stock goes from 5 up to
    // its minimum of 10.
    ASSERT_TRUE(products().locate("productcode", "300"));
    ASSERT_TRUE(products().edit());
    ASSERT_TRUE(products().setValue("minstock", 5));
    ASSERT_TRUE(products().post()) << products().lastError().toStdString();
    ASSERT_TRUE(products().insert());
    ASSERT_TRUE(products().setValue("productcode", "400"));
    ASSERT_TRUE(products().setValue("minstock", 2));
    ASSERT_TRUE(products().post()) << products().lastError().toStdString();
    ASSERT_TRUE(products().locate("productcode", "100"));
    ASSERT_TRUE(products().edit());
    ASSERT_TRUE(products().setValue("instock", 10));
    ASSERT_TRUE(products().post()) << products().lastError().toStdString();
    list->UnderMinimum1->trigger();
    EXPECT_EQ(codes(), (QStringList{"300", "400"}));
    ASSERT_TRUE(products().locate("productcode", "300"));
    // With 300 current the vendor is 10; 400 was posted without a vendor, so only 300 remains.
    list->UnderMinimumLeverandor1->trigger();
    EXPECT_EQ(codes(), QStringList{"300"});

    // A warehouse from before the server kept the column.
    sql("CREATE TABLE lager4 LIKE product");
    // lager4 copies product's columns and then loses understock, so the filter has to work without
    // that column.
    sql("ALTER TABLE lager4 DROP COLUMN understock");
    // 901 has 1 in stock under a minimum of 2; 902 has 2 over 1.
    sql("INSERT INTO lager4 (productcode, instock, minstock, vendor) VALUES ('901', 1, 2, 10), ('902', 2, 1, 10)");
    // The filter is set before the switch, so the switch must carry it onto lager4, where only 901
    // passes.
    list->UnderMinimum1->trigger();
    dialogs().inputAnswers = {"lager4"};
    list->SkiftLager1->trigger();
    EXPECT_EQ(codes(), QStringList{"901"});
    // Setting the filter again on lager4 itself gives the same single row.
    list->Alle1->trigger();
    list->UnderMinimum1->trigger();
    EXPECT_EQ(codes(), QStringList{"901"});
    // Back on product the under-minimum filter still holds and gives 300 and 400 from the edits
    // above.
    list->Standardlager1->trigger();
    EXPECT_EQ(codes(), (QStringList{"300", "400"}));
}

TEST_F(ProductWindowsTest, SearchTakesARangeOrAFreeTextAndAnEmptyAnswerKeepsTheFilter)
{
    list->show();
    // An answer with a dash is taken as a code range: 100 to 250 takes 100 and 200 but not 300.
    dialogs().inputAnswers = {"100 - 250"};
    list->Sketter1->trigger();
    EXPECT_EQ(codes(), (QStringList{"100", "200"}));
    // Text without a range matches the product text; only Tre hundre contains Tre.
    dialogs().inputAnswers = {"Tre"};
    list->Sketter1->trigger();
    EXPECT_EQ(codes(), QStringList{"300"});
    // No answer is queued this time, so the dialog returns nothing and the previous filter stays.
    list->Sketter1->trigger();  // cancelled
    EXPECT_EQ(codes(), QStringList{"300"});
}

TEST_F(ProductWindowsTest, KeysToggleTheFavouriteAndCountStock)
{
    // The key clicks go to the grid, so the window is shown active and the grid is given focus
    // first.
    showActive(*list);
    list->Alle1->trigger();
    ASSERT_TRUE(products().locate("productcode", "200"));
    list->Grid->setFocus();
    // Space toggles the current row's favourite in the table: 0 to 1, then back to 0.
    QTest::keyClick(list->Grid, Qt::Key_Space);
    EXPECT_EQ(scalar("SELECT user_favorite FROM product WHERE productcode='200'"), "1");
    QTest::keyClick(list->Grid, Qt::Key_Space);
    EXPECT_EQ(scalar("SELECT user_favorite FROM product WHERE productcode='200'"), "0");
    // Keypad plus twice and keypad minus once change 200's stock by 0 + 1 + 1 - 1 = 1, and the
    // current row stays on 200.
    QTest::keyClick(list->Grid, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(list->Grid, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(list->Grid, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(scalar("SELECT instock FROM product WHERE productcode='200'"), "1");
    EXPECT_EQ(products().asString("productcode"), "200");
    // The plain minus key (not the keypad's) does nothing.
    QTest::keyClick(list->Grid, Qt::Key_Minus);
    EXPECT_EQ(scalar("SELECT instock FROM product WHERE productcode='200'"), "1");
}

TEST_F(ProductWindowsTest, StockResetsAskFirstAndWarehousesAreCheckedTables)
{
    list->show();
    list->Alle1->trigger();
    // A no answer leaves the stock untouched, 5 + 0 + 3 = 8, and the exact question text is
    // checked.
    dialogs().yesNoAnswers = {false};
    list->SettTil01->trigger();
    EXPECT_EQ(scalar("SELECT SUM(instock) FROM product"), "8");
    EXPECT_EQ(dialogs().questions.last(), "Vil du sette varelageret til 0?");
    dialogs().yesNoAnswers = {true};
    list->SettTil01->trigger();
    EXPECT_EQ(scalar("SELECT SUM(instock) FROM product"), "0");

    // lager2 has product's columns and one row, 900, with 4 in stock.
    sql("CREATE TABLE lager2 LIKE product");
    sql("INSERT INTO lager2 (productcode, producttext, instock) VALUES ('900', 'I lager 2', 4)");
    // A name with no such table is refused: the list stays on product and the message names the
    // typed table.
    dialogs().inputAnswers = {"finnesikke"};
    list->SkiftLager1->trigger();
    EXPECT_EQ(products().tableName(), "product");
    EXPECT_TRUE(dialogs().lastMessage().contains("finnesikke")) << dialogs().lastMessage().toStdString();
    dialogs().inputAnswers = {"lager2"};
    list->SkiftLager1->trigger();
    // The title shows the table in brackets, and the rows come only from lager2.
    EXPECT_EQ(list->windowTitle(), "Vareliste (lager2)");
    EXPECT_EQ(codes(), QStringList{"900"});
    dialogs().yesNoAnswers = {true};
    // The reset acts on the current warehouse, so lager2's row goes to 0.
    list->SettTil01->trigger();
    EXPECT_EQ(scalar("SELECT instock FROM lager2"), "0");
    list->Standardlager1->trigger();
    EXPECT_EQ(list->windowTitle(), "Vareliste (product)");
}

TEST_F(ProductWindowsTest, CopyItemsNameTheOpenDocumentThePurchaseOrderWinning)
{
    // One row each in offer, po and orders, so the menu texts can show each number.
    sql("INSERT INTO offer (id, ordernumber) VALUES (903, '2005')");
    sql("INSERT INTO po (id, ordernumber) VALUES (904, '3007')");
    sql("INSERT INTO orders (id, ordernumber) VALUES (905, '1009')");
    list->show();
    // With no current document in the session, both copy items are hidden after the popup runs.
    list->PopupMenu1Popup();
    EXPECT_FALSE(list->HentTilOrdre1->isVisible());
    EXPECT_FALSE(list->HentAlle1->isVisible());
    CurrentSession().CurrentOrderID = 905;
    // The popup is run again after each session change so the item texts are rebuilt from the
    // current ids.
    list->PopupMenu1Popup();
    EXPECT_EQ(list->HentTilOrdre1->text(), "Hent til ordre 1009 ...");
    // With offer, purchase order and order all current, the purchase order's number 3007 names
    // both items and the copy-all item is shown.
    CurrentSession().CurrentOfferID = 903;
    CurrentSession().CurrentPOID = 904;
    list->PopupMenu1Popup();
    EXPECT_EQ(list->HentTilOrdre1->text(), "Hent til bestilling 3007 ...");
    EXPECT_TRUE(list->HentAlle1->isVisible());
    EXPECT_EQ(list->HentAlle1->text(), "Hent alle til bestilling 3007");

    // The current product onto the order with a typed quantity.
    CurrentSession().CurrentOfferID = 0;
    // Only order 905 stays current, and the items select is opened on that order before copying.
    CurrentSession().CurrentPOID = 0;
    CurrentSession().Items_WHERE = "orderid=905";
    dm->ItemsSQLSelect();
    ASSERT_TRUE(products().locate("productcode", "100"));
    // The quantity is typed with a decimal comma: 2,5 becomes 2.5, and 2.5 at 100's price of 150
    // gives the sum 375.
    dialogs().inputAnswers = {"2,5"};
    list->HentTilOrdre1->trigger();
    EXPECT_EQ(scalar("SELECT CONCAT(productcode, ':', itemcount, ':', price, ':', sum) FROM items WHERE orderid=905"),
              "100:2.5:150:375");
}

TEST_F(ProductWindowsTest, ItemTransactionsQuoteTheProductCode)
{
    // A code with a quote, plus an item with the shorter code X, checks that the quote neither
    // breaks the WHERE nor lets X match.
    addProduct("X'1", "Rart nummer", "", "user_favorite=1");
    sql("INSERT INTO items (productcode, itemcount) VALUES ('X''1', 2), ('X', 1)");
    list->show();
    ASSERT_TRUE(products().locate("productcode", "X'1"));
    list->Varetransaksjoner1Click();
    // In the stored WHERE the quote is escaped with a backslash inside single quotes.
    EXPECT_EQ(CurrentSession().Items_WHERE, "productcode='X\\'1'");
    ASSERT_TRUE(dm->ItemsQuery.isOpen());
    EXPECT_EQ(column(dm->ItemsQuery, "productcode"), QStringList{"X'1"});
}

TEST_F(ProductWindowsTest, RecordWindowComputesPricesOnSaveAndStoresPublishedAsFive)
{
    list->show();
    // Product 100 has cost 100 with 50 percent added, so the read-only price field shows 150,00
    // with a decimal comma.
    ASSERT_TRUE(products().locate("productcode", "100"));
    data->show();
    EXPECT_EQ(data->windowTitle(), "Varedata [" + QString::number(products().currentId()) + "]");
    EXPECT_TRUE(data->PriceEdit->isReadOnly());
    EXPECT_EQ(data->PriceEdit->text(), "150,00");
    showActive(*data);
    data->CostEdit->setFocus();
    data->CostEdit->selectAll();
    // Cost 200 with the same 50 percent gives 200 × 1.5 = 300 once saved.
    QTest::keyClicks(data->CostEdit, "200");
    data->CostEdit->commit();
    // Ticking the published box stores rwx_all as 5; unticking and saving again stores 0.
    data->PublishedBox->click();
    data->Lagre1->trigger();
    EXPECT_EQ(scalar("SELECT CONCAT(price, '/', rwx_all) FROM product WHERE productcode='100'"), "300/5");
    EXPECT_EQ(data->PriceEdit->text(), "300,00");
    data->PublishedBox->click();
    data->Lagre1->trigger();
    EXPECT_EQ(scalar("SELECT rwx_all FROM product WHERE productcode='100'"), "0");
}

TEST_F(ProductWindowsTest, BarcodeFollowsTheProductCode)
{
    list->show();
    list->Alle1->trigger();
    ASSERT_TRUE(products().locate("productcode", "100"));
    data->show();
    // The shown text is the code with a check digit appended: 100 shows as 1007.
    EXPECT_EQ(data->BarcodeImage->shownText(), "1007");
    // Moving to the next record follows the new code 200.
    data->Nestepost1->trigger();
    EXPECT_EQ(data->BarcodeImage->shownText(), WithCheckDigit("200"));
    // A twelve-digit code gets a thirteenth check digit: 123456789012 shows as 1234567890128.
    data->ProductCodeEdit->setText("123456789012");
    EXPECT_EQ(data->BarcodeImage->shownText(), "1234567890128");
    // Editing the field updates the barcode without saving; a code with letters shows a text
    // starting with Ingen strekkode.
    data->ProductCodeEdit->setText("BLÅ");
    EXPECT_TRUE(data->BarcodeImage->shownText().startsWith("Ingen strekkode"));
}

TEST_F(ProductWindowsTest, PictureIsReadOncePerRowAndABadFileKeepsTheWindowWorking)
{
    // Pictures are looked up under DOC_LOCAL in the STANDARD section, with DOC_URL_USEIMAGES
    // switched on.
    const QString dir = appData() + "/bilder";
    QDir().mkpath(dir);
    {
        MainIniSection s("STANDARD");
        SetRegStr("DOC_LOCAL", dir);
        SetRegBoolean("DOC_URL_USEIMAGES", true);
    }
    // A valid 40 by 30 PNG for 100, a text file named as a PNG for 200, and for 300 a name that
    // climbs out of the folder.
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(dir + "/lampe.png"));
    QFile bad(dir + "/odelagt.png");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("dette er ikke et bilde");
    bad.close();
    sql("UPDATE product SET picture='lampe.png' WHERE productcode='100'");
    sql("UPDATE product SET picture='odelagt.png' WHERE productcode='200'");
    sql("UPDATE product SET picture='../../etc/passwd' WHERE productcode='300'");
    list->show();
    list->Alle1->trigger();
    ASSERT_TRUE(products().locate("productcode", "100"));
    auto* tec = Windows().get<TProductTecDataForm>();
    tec->show();
    EXPECT_FALSE(tec->Image1->pixmap().isNull());
    // Showing the window reads 100's picture exactly once, and five repaints must not read it
    // again.
    const int reads = tec->pictureReads();
    EXPECT_EQ(reads, 1);
    for (int i = 0; i < 5; ++i) tec->repaint();
    EXPECT_EQ(tec->pictureReads(), reads);
    products().next();  // the corrupt picture: the old one stays, nothing breaks
    // The corrupt file still counts as a read, yet the pixmap from 100 is kept.
    EXPECT_EQ(tec->pictureReads(), reads + 1);
    EXPECT_FALSE(tec->Image1->pixmap().isNull());
    products().next();  // a name that leads out of the folder is not read
    EXPECT_EQ(tec->pictureReads(), reads + 1);
    // PictureFile gives an empty path for a name leading out of the folder and turns backslashes
    // into folder separators under DOC_LOCAL.
    EXPECT_TRUE(TProductTecDataForm::PictureFile("../../etc/passwd").isEmpty());
    EXPECT_EQ(TProductTecDataForm::PictureFile("a\\b.png"), dir + "/a/b.png");
}

TEST_F(ProductWindowsTest, StockStatusShowsProductsInStockWhileOpenAndPutsTheFilterBack)
{
    list->show();
    // Ukurante1 sets the list's filter to value>0 AND value<100 before the status window opens.
    list->Ukurante1->trigger();
    auto* st = Windows().get<TProductStatusForm>();
    // While open, the status window replaces the filter with instock>0: 100 and 300 have stock,
    // 200 has none.
    st->show();
    EXPECT_EQ(products().filter(), "instock>0");
    EXPECT_EQ(codes(), (QStringList{"100", "300"}));
    EXPECT_EQ(st->status().filtered, 1);  // the list's own filter
    // lAll counts all three products and lInStock the two with stock.
    EXPECT_EQ(st->lAll->text(), "3");
    EXPECT_EQ(st->lInStock->text(), "2");
    // Rejecting the window puts the list's filter back, leaving only 300 with value 50.
    st->reject();
    EXPECT_EQ(products().filter(), "value>0 AND value<100");
    EXPECT_EQ(codes(), QStringList{"300"});
}

TEST_F(ProductWindowsTest, PrintDialogsStoreTheirSettingsAndPrintOnce)
{
    {
        MainIniSection s("STANDARD");
        // PDF-mappe is pointed at a folder in the test's app data.
        SetRegStr("PDF-mappe", appData() + "/pdf/");
    }
    PrinterSetupDialog = nullptr;
    list->show();
    ASSERT_TRUE(products().locate("productcode", "100"));

    TProductLabelPrintForm label;
    label.show();
    // Never stored: the number fields are empty and the boxes unticked.
    EXPECT_TRUE(label.eBarcodeHeight->text().isEmpty());
    // A fresh install has stored nothing, so the number fields are empty and the boxes unticked.
    EXPECT_FALSE(label.cbBarcode->isChecked());
    label.cbBarcode->setChecked(true);
    label.cbProductCode->setChecked(true);
    label.eMarginLeft->setText("12");
    // UtskriftClick returns whether printing went through; the label dialog stays open afterwards.
    ASSERT_TRUE(label.UtskriftClick());
    EXPECT_TRUE(label.isVisible());  // the dialog stays open
    const QString pdf = PdfFileName("ProduktEtikett");
    ASSERT_TRUE(QFile::exists(pdf));
    // pdfinfo reports the page count, and the pattern needs Pages followed by exactly 1 and a line
    // end, so 12 pages would fail.
    QProcess info;
    info.start("pdfinfo", {pdf});
    info.waitForFinished();
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+1\\n")));
    {
        // The ticked boxes and the typed margin are stored under ProductLabel keys in STANDARD;
        // price was never ticked, so it reads false.
        MainIniSection s("STANDARD");
        EXPECT_EQ(GetRegStr("ProductLabelMarginLeft"), "12");
        EXPECT_TRUE(GetRegBoolean("ProductLabelPrintBarcode"));
        EXPECT_FALSE(GetRegBoolean("ProductLabelPrintPrice"));
    }
    label.close();
    // Showing the dialog again reloads the stored margin and box.
    label.show();
    EXPECT_EQ(label.eMarginLeft->text(), "12");
    EXPECT_TRUE(label.cbBarcode->isChecked());

    TProductPrintForm print;
    print.show();
    // The EAN box is enabled only while the barcode box is ticked.
    EXPECT_FALSE(print.cbBarCodeEAN->isEnabled());
    print.cbBarCode->setChecked(true);
    EXPECT_TRUE(print.cbBarCodeEAN->isEnabled());
    // Mode index 3 is stored as ProductPrintMode, and this dialog closes once printing succeeds,
    // unlike the label dialog.
    print.ModeCombo->setCurrentIndex(3);
    ASSERT_TRUE(print.UtskriftClick());
    EXPECT_FALSE(print.isVisible());
    EXPECT_TRUE(QFile::exists(PdfFileName("Lagerverdi")));
    MainIniSection s("STANDARD");
    EXPECT_EQ(GetRegInt("ProductPrintMode"), 3);
    EXPECT_TRUE(GetRegBoolean("ProductPrintBarCode"));
}

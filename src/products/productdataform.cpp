/*
 * Builds the product record window, its technical-data companion and a label that draws the
 * product code as a Code 128 barcode. Both windows bind their editors to the same product dataset
 * from the data module. Each reacts to that dataset's current, row and reset signals: the record
 * window repaints the barcode, and the technical window reloads its picture. The technical window
 * resolves stored picture names against the DOC_LOCAL document folder from the STANDARD settings
 * section, and stores chosen files relative to that folder when they lie inside it. LoadPicture
 * remembers the last file it read, so FormShow clears that memory before reloading.
 */
#include "products/productdataform.h"

#include "core/sysreg.h"
#include "core/textfil.h"
#include "data/datamodule.h"
#include "print/barcode.h"
#include "ui/listform.h"
#include "ui/tablelookup.h"
#include "ui/windowregistry.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

// ---- barcode image ----------------------------------------------------

TBarcodeImage::TBarcodeImage(QWidget* parent) : QLabel(parent)
{
    // The label has a fixed 240 by 80 pixel size, and redraw paints a pixmap of exactly that size,
    // which leaves a 232 by 72 barcode area inside the 4 pixel margin.
    setFixedSize(240, 80);
    setAlignment(Qt::AlignCenter);
    setStyleSheet(QStringLiteral("background: white"));
}

void TBarcodeImage::setCode(const QString& productCode)
{
    // An unchanged code is skipped only once a pixmap exists. On a new label the pixmap is null,
    // so even a first empty code is drawn.
    if (productCode == code_ && !pixmap().isNull()) return;
    code_ = productCode;
    redraw();
}

// Rebuilds the whole pixmap from code_ on each call. shown_ keeps the text that ended up on it,
// which is either the encoded string or the encoder's error.
void TBarcodeImage::redraw()
{
    const ProductBarcode b = MakeProductBarcode(code_);
    QPixmap pm(size());
    pm.fill(Qt::white);
    QPainter p(&pm);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    p.setFont(f);
    // When the encoder reports failure, its error text is drawn word-wrapped inside the same 4
    // pixel margin instead of bars.
    if (b.symbol.ok) {
        shown_ = b.fullEncoded;
        DrawCode128(p, QRectF(4, 4, width() - 8, height() - 8), b.symbol, b.fullEncoded);
    } else {
        shown_ = b.symbol.error;
        p.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, b.symbol.error);
    }
    // The painter is ended before setPixmap, so the label receives the finished drawing.
    p.end();
    setPixmap(pm);
}

// ---- record window ----------------------------------------------------

TProductDataForm::TProductDataForm(QWidget* parent) : TDataForm(parent)
{
    setObjectName(QStringLiteral("ProductDataForm"));
    setWindowTitle(QStringLiteral("Varedata"));
    captionPrefix = QStringLiteral("Varedata [");
    TDatabaseModule& dm = DataModule();
    Dataset* ds = &dm.ProductTable;

    // Panel 1: texts and prices. Kostpris and Utpris come from the price
    // basis when the product is saved, so they are shown, not typed.
    ProductCodeEdit = new TDBEdit(ds, QStringLiteral("productcode"));
    {
        QFont f = ProductCodeEdit->font();
        f.setBold(true);
        ProductCodeEdit->setFont(f);
    }
    EANEdit = new TDBEdit(ds, QStringLiteral("EAN"));
    ProductGroupEdit = new TDBEdit(ds, QStringLiteral("productgroup"));
    ProductTextEdit = new TDBEdit(ds, QStringLiteral("producttext"));
    InternalTextMemo = new TDBMemo(ds, QStringLiteral("internaltext"));
    InternalTextMemo->setFixedHeight(60);
    RealCostEdit = new TDBEdit(ds, QStringLiteral("real_cost"));
    RealCostEdit->setReadOnly(true);
    RealCostEdit->setToolTip(QStringLiteral("Regnes ut fra innpris, rabatt, frakt og direkte kostnad når varen lagres"));
    PriceEdit = new TDBEdit(ds, QStringLiteral("price"));
    PriceEdit->setReadOnly(true);
    PriceEdit->setToolTip(QStringLiteral("Regnes ut fra innpris og påslag når varen lagres"));
    // ClickFocus keeps the two computed, read-only fields out of the tab order, so tabbing moves
    // only between fields that can be typed.
    for (TDBEdit* e : {RealCostEdit, PriceEdit}) e->setFocusPolicy(Qt::ClickFocus);
    PieceEdit = new TDBEdit(ds, QStringLiteral("piece"));
    PieceEdit->setFixedWidth(70);
    SaleBox = new TDBCheckBox(QStringLiteral("På salg"), ds, QStringLiteral("sale"));
    WebBox = new TDBCheckBox(QStringLiteral("I nettbutikken"), ds, QStringLiteral("web"));
    FavoriteBox = new TDBCheckBox(QStringLiteral("Favoritt"), ds, QStringLiteral("user_favorite"));
    PublishedBox = new TDBCheckBox(QStringLiteral("Publisert"), ds, QStringLiteral("rwx_all"));
    // The published box is given the values 5 and 0 for rwx_all instead of a plain true and false.
    PublishedBox->setValues(5, 0);
    // The four check boxes share one panel row as a 2 by 2 grid with tight vertical spacing.
    auto* boxes = new QWidget;
    {
        auto* g = new QGridLayout(boxes);
        g->setContentsMargins(0, 2, 0, 2);
        g->setVerticalSpacing(2);
        g->addWidget(SaleBox, 0, 0);
        g->addWidget(WebBox, 0, 1);
        g->addWidget(FavoriteBox, 1, 0);
        g->addWidget(PublishedBox, 1, 1);
    }
    // The two entries with an empty label, the memo and the check box grid, get no caption.
    addFieldPanel({{QStringLiteral("Varenummer:"), ProductCodeEdit},
                   {QStringLiteral("EAN:"), EANEdit},
                   {QStringLiteral("Varegruppe:"), ProductGroupEdit},
                   {QStringLiteral("Varenavn:"), ProductTextEdit},
                   {QString(), InternalTextMemo},
                   {QStringLiteral("Kostpris:"), RealCostEdit},
                   {QStringLiteral("Utpris:"), PriceEdit},
                   {QStringLiteral("Enhet:"), PieceEdit},
                   {QString(), boxes}});

    // Panel 2: the price basis and the suppliers.
    CostEdit = new TDBEdit(ds, QStringLiteral("cost"));
    DiscountEdit = new TDBEdit(ds, QStringLiteral("discount"));
    DirectCostEdit = new TDBEdit(ds, QStringLiteral("direct_cost"));
    FreightEdit = new TDBEdit(ds, QStringLiteral("freight"));
    AddPercentEdit = new TDBEdit(ds, QStringLiteral("addpercent"));
    AddSumEdit = new TDBEdit(ds, QStringLiteral("addsum"));
    VatCodeEdit = new TDBEdit(ds, QStringLiteral("vatcode"));
    VatCodeEdit->setFixedWidth(50);
    LastPriceUpdateEdit = new TDBDateEdit(ds, QStringLiteral("lastpriceupdate"));
    LastPriceUpdateEdit->setReadOnly(true);
    // Every company, whatever the company list is filtered on.
    VendorCombo = TableLookup(&dm.MyConnection, ds, QStringLiteral("vendor"), QStringLiteral("company"),
                              QStringLiteral("companyname"));
    // Each supplier lookup is followed by its own product number field, vendorid for the main
    // supplier and vendorid2 for the alternative.
    VendorIdEdit = new TDBEdit(ds, QStringLiteral("vendorid"));
    VendorIdEdit->setFixedWidth(110);
    Vendor2Combo = TableLookup(&dm.MyConnection, ds, QStringLiteral("vendor2"), QStringLiteral("company"),
                               QStringLiteral("companyname"));
    VendorId2Edit = new TDBEdit(ds, QStringLiteral("vendorid2"));
    VendorId2Edit->setFixedWidth(110);
    addFieldPanel({{QStringLiteral("Innpris:"), CostEdit},
                   {QStringLiteral("Rabatt %:"), DiscountEdit},
                   {QStringLiteral("Direkte kost.:"), DirectCostEdit},
                   {QStringLiteral("Frakt:"), FreightEdit},
                   {QStringLiteral("Påslag %:"), AddPercentEdit},
                   {QStringLiteral("Påslag kr.:"), AddSumEdit},
                   {QStringLiteral("Momskode:"), VatCodeEdit},
                   {QStringLiteral("Oppdatert:"), LastPriceUpdateEdit},
                   {QStringLiteral("Hovedleverandør:"), VendorCombo},
                   {QStringLiteral("Varenummer:"), VendorIdEdit},
                   {QStringLiteral("Alternativ leverandør:"), Vendor2Combo},
                   {QStringLiteral("Varenummer:"), VendorId2Edit}});

    // Panel 3: stock, with the barcode.
    InSaleEdit = new TDBEdit(ds, QStringLiteral("insale"));
    InOrderEdit = new TDBEdit(ds, QStringLiteral("inorder"));
    InStockEdit = new TDBEdit(ds, QStringLiteral("instock"));
    MinStockEdit = new TDBEdit(ds, QStringLiteral("minstock"));
    MaxStockEdit = new TDBEdit(ds, QStringLiteral("maxstock"));
    FirstSaleEdit = new TDBDateEdit(ds, QStringLiteral("firstsale"));
    LastOrderEdit = new TDBDateEdit(ds, QStringLiteral("lastorder"));
    LastSaleEdit = new TDBDateEdit(ds, QStringLiteral("lastsale"));
    ValueEdit = new TDBEdit(ds, QStringLiteral("value"));
    OwnProductionBox = new TDBCheckBox(QStringLiteral("Egenprodusert"), ds, QStringLiteral("ownproduction"));
    LocationEdit = new TDBEdit(ds, QStringLiteral("location"));
    LocationPosEdit = new TDBEdit(ds, QStringLiteral("locationpos"));
    InternalWorkEdit = new TDBEdit(ds, QStringLiteral("internalwork"));
    BarcodeImage = new TBarcodeImage;
    BarcodeImage->setObjectName(QStringLiteral("BarcodeImage"));
    // The numeric stock fields share a minimum width of 80 so the left column lines up.
    for (QWidget* w : {InSaleEdit, InOrderEdit, InStockEdit, MinStockEdit, MaxStockEdit, ValueEdit, InternalWorkEdit})
        w->setMinimumWidth(80);
    // Two columns: the quantities on the left, dates and place on the right;
    // the barcode under them.
    auto* p3 = new QWidget;
    {
        auto* v = new QVBoxLayout(p3);
        v->setContentsMargins(0, 0, 0, 6);
        v->setSpacing(0);
        // fieldColumns takes the left and right lists separately: seven entries on the left, six
        // on the right, the last being the own-production box without a caption.
        v->addWidget(fieldColumns({{QStringLiteral("I ordre:"), InSaleEdit},
                                   {QStringLiteral("I bestilling:"), InOrderEdit},
                                   {QStringLiteral("På lager:"), InStockEdit},
                                   {QStringLiteral("Min. på lager:"), MinStockEdit},
                                   {QStringLiteral("Max. på lager:"), MaxStockEdit},
                                   {QStringLiteral("Kuranse %:"), ValueEdit},
                                   {QStringLiteral("Arbeid:"), InternalWorkEdit}},
                                  {{QStringLiteral("Først inn på lager:"), FirstSaleEdit},
                                   {QStringLiteral("Sist inn på lager:"), LastOrderEdit},
                                   {QStringLiteral("Sist ut fra lager:"), LastSaleEdit},
                                   {QStringLiteral("Lagerlokasjon:"), LocationEdit},
                                   {QStringLiteral("Lagerposisjon:"), LocationPosEdit},
                                   {QString(), OwnProductionBox}}));
        // The barcode is centred beneath the columns, and its fixed size keeps it from stretching
        // with the window.
        v->addWidget(BarcodeImage, 0, Qt::AlignHCenter);
    }
    addPanel(p3);

    setDataset(ds);
    setClientWidth(540);
    // Focus given to the window passes on to the product code edit.
    setFocusProxy(ProductCodeEdit);

    // The separator divides the base menu's entries from the three added here.
    PopupMenu1->addSeparator();
    Etikett1 = addMenuItem(QStringLiteral("Utskrift av Etikett"), [] { Windows().show<TProductLabelPrintForm>(); },
                           QKeySequence(Qt::Key_F8));
    TekniskInfo1 = addMenuItem(QStringLiteral("Teknisk informasjon"), [] { Windows().show<TProductTecDataForm>(); });
    Dokumenter1 = addMenuItem(QStringLiteral("Dokumenter"), [this] {
        if (dataset()) TListForm::ShowDocuments(QStringLiteral("document.productid"), dataset()->currentId());
    });
    // Each item is enabled just before the menu opens, and only when the window it opens is
    // registered, so the state follows windows registered after construction.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] {
        Etikett1->setEnabled(Windows().has<TProductLabelPrintForm>());
        TekniskInfo1->setEnabled(Windows().has<TProductTecDataForm>());
        Dokumenter1->setEnabled(Windows().has<TDocumentListForm>());
    });

    // The barcode follows the product code: another row, a saved or
    // typed code.
    connect(ds, &Dataset::currentChanged, this, &TProductDataForm::followCode);
    // All three dataset signals lead to followCode, which rereads productcode from the current row
    // after a move to another row, a changed row or a reset of all rows.
    connect(ds, &Dataset::rowChanged, this, &TProductDataForm::followCode);
    connect(ds, &Dataset::rowsReset, this, &TProductDataForm::followCode);
    // Typing updates the barcode straight from the edit's text before anything is saved. setCode's
    // equality check then keeps a later row signal with the same code from drawing again.
    connect(ProductCodeEdit, &QLineEdit::textChanged, this, [this](const QString& t) { BarcodeImage->setCode(t); });
}

// Falls back to an empty code when there is no dataset, it is closed or it has no rows, so the
// label never keeps the code of a row that is no longer current.
void TProductDataForm::followCode()
{
    Dataset* ds = dataset();
    BarcodeImage->setCode(ds && ds->isOpen() && !ds->isEmpty() ? ds->asString(QStringLiteral("productcode")) : QString());
}

// followCode runs after the base FormShow, so the barcode matches the row that is current when the
// window appears. Focus then goes to the product code.
void TProductDataForm::FormShow()
{
    TDataForm::FormShow();
    followCode();
    ProductCodeEdit->setFocus();
}

// ---- technical data ---------------------------------------------------

TProductTecDataForm::TProductTecDataForm(QWidget* parent) : TDataForm(parent)
{
    setObjectName(QStringLiteral("ProductTecDataForm"));
    setWindowTitle(QStringLiteral("Teknisk produktinformasjon"));
    onlyPosition = true;
    keepSlider = false;
    Dataset* ds = &DataModule().ProductTable;

    DrawingEdit = new TDBEdit(ds, QStringLiteral("drawing"));
    // The drawing button accepts any file, and the picture button further down uses an image
    // filter. Both write into their field through chooseFile.
    DrawingButton = smallButton(QStringLiteral("..."), QStringLiteral("Velg tegningsfil"),
                                [this] { chooseFile(QStringLiteral("drawing"), false); });
    FolderEdit = new TDBEdit(ds, QStringLiteral("folder"));
    FolderButton = smallButton(QStringLiteral("..."), QStringLiteral("Velg mappe"), [this] {
        Dataset* d = dataset();
        // Nothing is chosen without a current row, since the result is written into it.
        if (!d || !d->isOpen() || d->isEmpty()) return;
        QString start = d->asString(QStringLiteral("folder"));
        // An empty folder field starts the dialog at DOC_LOCAL, which is read while a STANDARD
        // section object is in scope.
        if (start.isEmpty()) {
            MainIniSection s(QStringLiteral("STANDARD"));
            start = GetRegStr(QStringLiteral("DOC_LOCAL"));
        }
        QString chosen = HentdirStr(start);
        // An empty result leaves the field unchanged.
        if (chosen.isEmpty()) return;
        if (!chosen.endsWith(QLatin1Char('/')) && !chosen.endsWith(QLatin1Char('\\'))) chosen += QLatin1Char('/');
        d->setValue(QStringLiteral("folder"), chosen);
    });
    HeightEdit = new TDBEdit(ds, QStringLiteral("height"));
    WidthEdit = new TDBEdit(ds, QStringLiteral("width"));
    DeepthEdit = new TDBEdit(ds, QStringLiteral("deepth"));
    VolumeEdit = new TDBEdit(ds, QStringLiteral("volume"));
    WeightEdit = new TDBEdit(ds, QStringLiteral("weight"));
    StandardEdit = new TDBEdit(ds, QStringLiteral("standard"));
    RequirementEdit = new TDBEdit(ds, QStringLiteral("requirement"));
    PictureEdit = new TDBEdit(ds, QStringLiteral("picture"));
    PictureButton = smallButton(QStringLiteral("..."), QStringLiteral("Velg bildefil"),
                                [this] { chooseFile(QStringLiteral("picture"), true); });
    // Image1 is not bound to the dataset. LoadPicture fills it from the file named in the picture
    // field.
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(200, 150);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFrameShape(QFrame::StyledPanel);
    NoteMemo = new TDBMemo(ds, QStringLiteral("object_text"));
    NoteMemo->setFixedHeight(70);
    addFieldPanel({{QStringLiteral("Tegningsfil:"), withButton(DrawingEdit, DrawingButton)},
                   {QStringLiteral("Mappe:"), withButton(FolderEdit, FolderButton)},
                   {QStringLiteral("Høyde:"), HeightEdit},
                   {QStringLiteral("Bredde:"), WidthEdit},
                   {QStringLiteral("Dybde:"), DeepthEdit},
                   {QStringLiteral("Volum:"), VolumeEdit},
                   {QStringLiteral("Vekt:"), WeightEdit},
                   {QStringLiteral("Standard:"), StandardEdit},
                   {QStringLiteral("Systemkrav:"), RequirementEdit},
                   {QStringLiteral("Bildefil:"), withButton(PictureEdit, PictureButton)},
                   {QString(), Image1},
                   {QString(), NoteMemo}});
    setDataset(ds);
    setClientWidth(420);

    // The picture is read when the row or its stored name changes.
    connect(ds, &Dataset::currentChanged, this, [this] { LoadPicture(); });
    connect(ds, &Dataset::rowChanged, this, [this] { LoadPicture(); });
    connect(ds, &Dataset::rowsReset, this, [this] { LoadPicture(); });
}

// Turns a stored picture name into a full path. It returns an empty string when the name is blank
// or when a relative name would resolve outside the document root.
QString TProductTecDataForm::PictureFile(const QString& stored)
{
    QString name = stored.trimmed();
    if (name.isEmpty()) return {};
    // Backslashes become slashes first, so names stored with Windows separators resolve and
    // compare the same way as names with slashes.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An absolute name is returned cleaned, without the root check below.
    if (QFileInfo(name).isAbsolute()) return QDir::cleanPath(name);
    QString base;
    {
        MainIniSection s(QStringLiteral("STANDARD"));
        base = GetRegStr(QStringLiteral("DOC_LOCAL"));
    }
    // Without DOC_LOCAL, the root falls back to TrelvoPath("doc").
    if (base.isEmpty()) base = TrelvoPath(QStringLiteral("doc"));
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString root = QDir::cleanPath(base);
    // Example with root /data/doc: img/a.png gives /data/doc/img/a.png, while ../x.png cleans to
    // /data/x.png and is rejected. The added slash in the test also rejects ../docs/a, whose
    // result /data/docs/a shares the root's letters.
    const QString full = QDir::cleanPath(root + QLatin1Char('/') + name);
    // A stored name never leads out of the document folder.
    if (!full.startsWith(root + QLatin1Char('/'))) return {};
    return full;
}

// Returns true only when a new image was read and shown. Every other path returns false, and most
// of them leave the current image untouched.
bool TProductTecDataForm::LoadPicture()
{
    // A hidden window reads no files. Because this returns before loaded_ is touched, FormShow has
    // to clear loaded_ to force a fresh read.
    if (!isVisible()) return false;
    Dataset* ds = dataset();
    if (!ds || !ds->isOpen() || ds->isEmpty()) return false;
    {
        MainIniSection s(QStringLiteral("STANDARD"));
        // With DOC_URL_USEIMAGES off, nothing is loaded and the image already shown is not
        // cleared.
        if (!GetRegBoolean(QStringLiteral("DOC_URL_USEIMAGES"))) return false;
    }
    const QString stored = ds->asString(QStringLiteral("picture"));
    if (stored.trimmed().isEmpty()) {
        // A product without a picture shows none.
        loaded_.clear();
        Image1->clear();
        return false;
    }
    const QString file = PictureFile(stored);
    // A name equal to loaded_ is not read again, so repeated row signals for the same product
    // cause no disk access.
    if (file.isEmpty() || file == loaded_) return false;
    if (!QFileInfo::exists(file)) return false;  // the image stays as it was
    // reads_ counts the reads that passed every check, including ones that then fail to decode.
    ++reads_;
    QImageReader reader(file);
    // Auto-transform applies the orientation stored in the image's metadata before the image is
    // returned.
    reader.setAutoTransform(true);
    const QImage img = reader.read();
    // After a failed read, loaded_ keeps its old value, so the same file is tried again on the
    // next signal. The reader's error goes to the log.
    if (img.isNull()) {
        LogLine(QStringLiteral("ADVARSEL: kan ikke lese bildet ") + file + QStringLiteral(": ") + reader.errorString());
        return false;
    }
    loaded_ = file;
    // The image is scaled to fit 196 by 146, which is the label less 4 pixels each way for the
    // frame, keeping its aspect. For example, 392 by 292 becomes 196 by 146.
    Image1->setPixmap(QPixmap::fromImage(img.scaled(Image1->size() - QSize(4, 4), Qt::KeepAspectRatio,
                                                    Qt::SmoothTransformation)));
    return true;
}

// Lets the user pick a file for the given field, with an image filter when picture is true, and
// writes the name into the current row.
void TProductTecDataForm::chooseFile(const QString& field, bool picture)
{
    Dataset* ds = dataset();
    // With no current row there is nothing to write into, so the dialog is not opened.
    if (!ds || !ds->isOpen() || ds->isEmpty()) return;
    QString start;
    {
        MainIniSection s(QStringLiteral("STANDARD"));
        start = GetRegStr(QStringLiteral("DOC_LOCAL"));
    }
    const QString file = picture
                             ? QFileDialog::getOpenFileName(this, QStringLiteral("Velg bilde"), start,
                                                            QStringLiteral("Bilder (*.png *.jpg *.jpeg *.gif *.bmp)"))
                             : QFileDialog::getOpenFileName(this, QStringLiteral("Velg fil"), start);
    // An empty name means the dialog was cancelled.
    if (file.isEmpty()) return;
    // Inside the document folder the name is stored relative to it.
    QString stored = file;
    if (!start.isEmpty()) {
        // Example with start D:/doc: D:/doc/img/a.png is stored as img/a.png, which PictureFile
        // later joins back onto the same root. D:/docs/x.png and files elsewhere keep their full
        // path.
        const QString root = QDir::cleanPath(start) + QLatin1Char('/');
        if (file.startsWith(root)) stored = file.mid(root.size());
    }
    ds->setValue(field, stored);
}

void TProductTecDataForm::FormShow()
{
    TDataForm::FormShow();
    // Clearing loaded_ makes LoadPicture read the file again even when the name is unchanged. This
    // picks up a file replaced on disk and any row change that was skipped while the window was
    // hidden.
    loaded_.clear();
    LoadPicture();
}

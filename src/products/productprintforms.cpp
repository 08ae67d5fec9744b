/*
 * Three Qt dialogs for printing product data: a label for the current product, a product list, and
 * a stock status summary. Each constructor builds its widgets and connects the print and preview
 * buttons. A program-initiated show loads the stored options or figures into the widgets. Print
 * and preview then gather the widget state, build PrintPreView with a print builder, set
 * PrinterTitle, and hand off to LPTPrint or ScreenPrint. The stock form also narrows the shared
 * product table's filter while it is open and puts the earlier filter back in done().
 */
#include "products/productprintforms.h"

#include "core/felles.h"
#include "core/sysreg.h"
#include "data/datamodule.h"
#include "print/utskrift.h"
#include "printui/printerjob.h"
#include "ui/windowplacement.h"
#include "ui/windowregistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Empty or unparsable text gives 0, so "  12 " yields 12 and "" yields 0; callers cannot tell an
// empty field from a typed zero.
int fieldInt(const QLineEdit* e)
{
    bool ok = false;
    const int v = e->text().trimmed().toInt(&ok);
    return ok ? v : 0;
}

// With autoDefault off, a focused button does not become the dialog's default, so Enter presses
// only a button given setDefault explicitly.
QPushButton* button(const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// ---- label ------------------------------------------------------------

TProductLabelPrintForm::TProductLabelPrintForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ProductLabelPrintForm"));
    setWindowTitle(QStringLiteral("Etikett"));
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* group = new QGroupBox(QStringLiteral("Ta med på etikett:"), this);
    auto* g = new QGridLayout(group);
    cbBarcode = new QCheckBox(QStringLiteral("Strekkode"));
    cbProductText = new QCheckBox(QStringLiteral("Varetekst"));
    cbProductCode = new QCheckBox(QStringLiteral("Varenummer"));
    cbProductGroup = new QCheckBox(QStringLiteral("Varegruppe"));
    cbPrice = new QCheckBox(QStringLiteral("Pris"));
    cbBarcodeEAN = new QCheckBox(QStringLiteral("EAN-nummer"));
    g->addWidget(cbBarcode, 0, 0);
    g->addWidget(cbBarcodeEAN, 0, 1);
    g->addWidget(cbProductCode, 1, 0);
    g->addWidget(cbProductGroup, 1, 1);
    g->addWidget(cbProductText, 2, 0);
    g->addWidget(cbPrice, 2, 1);
    top->addWidget(group, 1);
    auto* buttons = new QVBoxLayout;
    Utskrift1 = button(QStringLiteral("Utskrift"), this);
    Forhandsvis1 = button(QStringLiteral("Forhåndsvis"), this);
    // The slider has only two positions and works as an on/off switch for MarginPanel through the
    // valueChanged connection below.
    TrackBar1 = new QSlider(Qt::Vertical, this);
    TrackBar1->setRange(0, 1);
    TrackBar1->setInvertedAppearance(true);
    TrackBar1->setFixedHeight(36);
    TrackBar1->setToolTip(QStringLiteral("Vis marger"));
    buttons->addWidget(Utskrift1);
    buttons->addWidget(Forhandsvis1);
    buttons->addWidget(TrackBar1, 0, Qt::AlignHCenter);
    buttons->addStretch();
    top->addLayout(buttons);
    v->addLayout(top);

    MarginPanel = new QWidget(this);
    auto* mv = new QVBoxLayout(MarginPanel);
    mv->setContentsMargins(0, 0, 0, 0);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    mv->addWidget(line);
    auto* f = new QFormLayout;
    f->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto mm = [this] {
        auto* e = new QLineEdit(this);
        e->setFixedWidth(60);
        // Accepts up to four digits with no sign, so values range from 0 to 9999; an empty field
        // is also accepted and reads back as 0.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), e));
        return e;
    };
    eMarginLeft = mm();
    eMarginTop = mm();
    eBarcodeHeight = mm();
    ePosLeft = mm();
    ePosRight = mm();
    ePosTop = mm();
    f->addRow(QStringLiteral("Etikett Venstremarg:"), eMarginLeft);
    f->addRow(QStringLiteral("Etikett Toppmarg:"), eMarginTop);
    f->addRow(QStringLiteral("Strekkodehøyde:"), eBarcodeHeight);
    f->addRow(QStringLiteral("Tekst Venstremarg:"), ePosLeft);
    f->addRow(QStringLiteral("Tekst Høyremarg:"), ePosRight);
    f->addRow(QStringLiteral("Tekst Toppmarg:"), ePosTop);
    mv->addLayout(f);
    v->addWidget(MarginPanel);
    MarginPanel->hide();
    // A fixed-size constraint makes the dialog grow and shrink as MarginPanel is shown or hidden.
    v->setSizeConstraint(QLayout::SetFixedSize);

    connect(TrackBar1, &QSlider::valueChanged, this, [this](int p) { MarginPanel->setVisible(p > 0); });
    connect(Utskrift1, &QPushButton::clicked, this, [this] { UtskriftClick(); });
    connect(Forhandsvis1, &QPushButton::clicked, this, [this] { PreviewClick(); });
}

LabelOptions TProductLabelPrintForm::options() const
{
    LabelOptions o;
    o.MarginLeft = fieldInt(eMarginLeft);
    o.MarginTop = fieldInt(eMarginTop);
    o.BarcodeHeight = fieldInt(eBarcodeHeight);
    o.PosLeft = fieldInt(ePosLeft);
    o.PosRight = fieldInt(ePosRight);
    o.PosTop = fieldInt(ePosTop);
    o.PrintBarcode = cbBarcode->isChecked();
    o.PrintProductText = cbProductText->isChecked();
    o.PrintProductCode = cbProductCode->isChecked();
    o.PrintProductGroup = cbProductGroup->isChecked();
    o.PrintPrice = cbPrice->isChecked();
    o.PrintBarcodeEAN = cbBarcodeEAN->isChecked();
    return o;
}

void TProductLabelPrintForm::setOptions(const LabelOptions& o)
{
    // Fields never stored show empty, as they were never set.
    MainIniSection s(QStringLiteral("STANDARD"));
    auto put = [](QLineEdit* e, const char* key, int v) {
        // The field is left empty only when the stored string is empty and the value is 0. A
        // stored "0" with value 0 shows "0", and a value of 5 shows "5" whatever is stored.
        e->setText(GetRegStr(QString::fromLatin1(key)).isEmpty() && v == 0 ? QString() : QString::number(v));
    };
    put(eMarginLeft, "ProductLabelMarginLeft", o.MarginLeft);
    put(eMarginTop, "ProductLabelMarginTop", o.MarginTop);
    put(eBarcodeHeight, "ProductLabelBarcodeHeight", o.BarcodeHeight);
    put(ePosLeft, "ProductLabelPosLeft", o.PosLeft);
    put(ePosRight, "ProductLabelPosRight", o.PosRight);
    put(ePosTop, "ProductLabelPosTop", o.PosTop);
    cbBarcode->setChecked(o.PrintBarcode);
    cbProductText->setChecked(o.PrintProductText);
    cbProductCode->setChecked(o.PrintProductCode);
    cbProductGroup->setChecked(o.PrintProductGroup);
    cbPrice->setChecked(o.PrintPrice);
    cbBarcodeEAN->setChecked(o.PrintBarcodeEAN);
}

void TProductLabelPrintForm::showEvent(QShowEvent* e)
{
    // Only a show requested by the program resets the form. A spontaneous show from the window
    // system keeps the user's unsaved edits.
    if (!e->spontaneous()) {
        TrackBar1->setValue(0);
        // setValue emits valueChanged only on a change, so the panel is hidden directly in case
        // the slider was already at 0.
        MarginPanel->hide();
        setOptions(LoadLabelOptions());
    }
    QDialog::showEvent(e);
}

void TProductLabelPrintForm::prepare()
{
    const LabelOptions o = options();
    // Saving before building means the next show reloads exactly what was printed.
    SaveLabelOptions(o);
    PrinterTitle = QStringLiteral("ProduktEtikett");
    // The label is built for the product selected in the shared ProductTable.
    PrintPreView = ProductPrintLabel(LabelProductOf(DataModule().ProductTable), o);
}

bool TProductLabelPrintForm::UtskriftClick()
{
    prepare();
    // Returns LPTPrint's result and leaves the label dialog open for further labels.
    return LPTPrint();
}

void TProductLabelPrintForm::PreviewClick()
{
    prepare();
    ScreenPrint();
}

// ---- product list -----------------------------------------------------

TProductPrintForm::TProductPrintForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ProductPrintForm"));
    setWindowTitle(QStringLiteral("Utskrift vareliste"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    ModeCombo = new QComboBox(this);
    // Modes 1 to 5 sit at combo indexes 0 to 4. options() adds 1 and setOptions subtracts 1 after
    // clamping.
    for (int m = 1; m <= 5; ++m) ModeCombo->addItem(ProductListModeName(m));
    f->addRow(QStringLiteral("Utskrift av:"), ModeCombo);
    v->addLayout(f);
    cbBarCode = new QCheckBox(QStringLiteral("Ta med strekkode"), this);
    cbBarCodeEAN = new QCheckBox(QStringLiteral("Ta med EAN-nummer"), this);
    cbDoubleFeed = new QCheckBox(QStringLiteral("Dobbel linjeavstand"), this);
    cbFromStart = new QCheckBox(QStringLiteral("Skriv ut i fra start"), this);
    cbSeperatorLine = new QCheckBox(QStringLiteral("Streklinje mellom varer"), this);
    for (QCheckBox* c : {cbBarCode, cbBarCodeEAN, cbDoubleFeed, cbFromStart, cbSeperatorLine}) v->addWidget(c);
    auto* h = new QHBoxLayout;
    h->addStretch();
    Forhandsvis1 = button(QStringLiteral("Forhåndsvis"), this);
    Utskrift1 = button(QStringLiteral("&Utskrift"), this);
    // This is the only default button here, so Enter prints.
    Utskrift1->setDefault(true);
    h->addWidget(Forhandsvis1);
    h->addWidget(Utskrift1);
    v->addLayout(h);
    v->setSizeConstraint(QLayout::SetFixedSize);
    // The EAN option is usable only while barcodes are included.
    connect(cbBarCode, &QCheckBox::toggled, cbBarCodeEAN, &QWidget::setEnabled);
    connect(Utskrift1, &QPushButton::clicked, this, [this] { UtskriftClick(); });
    connect(Forhandsvis1, &QPushButton::clicked, this, [this] { PreviewClick(); });
}

ProductListOptions TProductPrintForm::options() const
{
    ProductListOptions o;
    o.Mode = ModeCombo->currentIndex() + 1;
    o.BarCode = cbBarCode->isChecked();
    o.BarCodeEAN = cbBarCodeEAN->isChecked();
    o.DoubleFeed = cbDoubleFeed->isChecked();
    o.FromStart = cbFromStart->isChecked();
    o.SeperatorLine = cbSeperatorLine->isChecked();
    return o;
}

void TProductPrintForm::setOptions(const ProductListOptions& o)
{
    // Out-of-range modes are clamped first, so mode 7 selects index 4 and mode 0 selects index 0.
    ModeCombo->setCurrentIndex(std::clamp(o.Mode, 1, 5) - 1);
    cbBarCode->setChecked(o.BarCode);
    cbBarCodeEAN->setChecked(o.BarCodeEAN);
    // toggled fires only when the check state changes, so the enabled state is set explicitly to
    // match.
    cbBarCodeEAN->setEnabled(o.BarCode);
    cbDoubleFeed->setChecked(o.DoubleFeed);
    cbFromStart->setChecked(o.FromStart);
    cbSeperatorLine->setChecked(o.SeperatorLine);
}

void TProductPrintForm::showEvent(QShowEvent* e)
{
    if (!e->spontaneous()) {
        LoadWindow(this, QStringLiteral("ProductPrintForm"), QStringLiteral("OnlyPos"));
        setOptions(LoadProductListOptions());
    }
    QDialog::showEvent(e);
}

// Placement is also saved in UtskriftClick and PreviewClick, because hide() does not send a close
// event.
void TProductPrintForm::closeEvent(QCloseEvent* e)
{
    SaveWindow(this, QStringLiteral("ProductPrintForm"));
    QDialog::closeEvent(e);
}

void TProductPrintForm::prepare()
{
    const ProductListOptions o = options();
    SaveProductListOptions(o);
    // The print job is titled with the chosen mode's display name.
    PrinterTitle = ModeCombo->currentText();
    // The wait cursor covers building the list, which walks the whole ProductTable with the chosen
    // options.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PrintPreView = ProductListPrint(DataModule().ProductTable, o);
    QApplication::restoreOverrideCursor();
}

bool TProductPrintForm::UtskriftClick()
{
    prepare();
    const bool ok = LPTPrint();
    SaveWindow(this, QStringLiteral("ProductPrintForm"));
    // The dialog is hidden after printing, not closed, so the object and its widgets remain for
    // the next show.
    hide();
    return ok;
}

void TProductPrintForm::PreviewClick()
{
    prepare();
    SaveWindow(this, QStringLiteral("ProductPrintForm"));
    // Hiding before ScreenPrint keeps this dialog from staying over the preview.
    hide();
    ScreenPrint();
}

// ---- stock status -----------------------------------------------------

TProductStatusForm::TProductStatusForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ProductStatusForm"));
    setWindowTitle(QStringLiteral("Varelagerstatus"));
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(10);
    int row = 0;
    // row is captured by reference, so each call fills the next grid row. The call returns the
    // value label for FormShow to fill, and grey rows mark the filter-selection figures.
    auto add = [&](const QString& caption, const QString& unit, bool grey) {
        auto* c = new QLabel(caption, this);
        auto* val = new QLabel(this);
        val->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        val->setMinimumWidth(110);
        val->setFrameShape(QFrame::StyledPanel);
        if (grey) {
            c->setStyleSheet(QStringLiteral("color: grey"));
            val->setStyleSheet(QStringLiteral("color: grey"));
        }
        g->addWidget(c, row, 0);
        g->addWidget(val, row, 1);
        g->addWidget(new QLabel(unit, this), row, 2);
        ++row;
        return val;
    };
    lFiltered = add(QStringLiteral("Varer i filterutvalg"), QStringLiteral("stk"), true);
    lFilteredCost = add(QStringLiteral("Kostpris filterutvalg"), QStringLiteral("Kr"), true);
    lAll = add(QStringLiteral("Varer i vareregisteret"), QStringLiteral("stk"), false);
    lFavourites = add(QStringLiteral("Favorittvarer"), QStringLiteral("stk"), false);
    lStockItems = add(QStringLiteral("Lagervare"), QStringLiteral("stk"), false);
    lInStock = add(QStringLiteral("Varer på lager"), QStringLiteral("stk"), false);
    lCostValue = add(QStringLiteral("Kostpris varelager"), QStringLiteral("Kr"), false);
    lStockValue = add(QStringLiteral("Varelagerverdi"), QStringLiteral("Kr"), false);
    lSaleValue = add(QStringLiteral("Salgsverdi varelager"), QStringLiteral("Kr"), false);
    v->addLayout(g);
    auto* h = new QHBoxLayout;
    h->addStretch();
    Forhandsvis1 = button(QStringLiteral("Forhåndsvis"), this);
    Utskrift1 = button(QStringLiteral("Utskrift"), this);
    h->addWidget(Forhandsvis1);
    h->addWidget(Utskrift1);
    v->addLayout(h);
    v->setSizeConstraint(QLayout::SetFixedSize);
    connect(Utskrift1, &QPushButton::clicked, this, [this] { UtskriftClick(); });
    connect(Forhandsvis1, &QPushButton::clicked, this, [this] { PreviewClick(); });
}

void TProductStatusForm::FormShow()
{
    TDatabaseModule& dm = DataModule();
    Dataset& p = dm.ProductTable;
    // The filter is captured only once per open cycle. A second show before done() would otherwise
    // store "instock>0" as the user's filter.
    if (!filterSaved_) {
        savedFilter_ = p.filter();
        filterSaved_ = true;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // status_ is reset so that no figure from an earlier run survives if the computation leaves a
    // field untouched.
    status_ = StockStatus();
    // The figures are computed against the user's saved filter, before the table is narrowed
    // below.
    ComputeStockStatus(dm.MyConnection, p.tableName(), savedFilter_, status_);
    // While the window is open the list shows the products in stock.
    p.setFilter(QStringLiteral("instock>0"));
    // The table is reopened so the new filter takes effect in the product list.
    dm.TableOpen(p, true, false);
    QApplication::restoreOverrideCursor();
    // Money figures go through NorNum(x, 2), while counts use plain QString::number.
    auto amount = [](double x) { return NorNum(x, 2); };
    lFiltered->setText(QString::number(status_.filtered));
    lFilteredCost->setText(amount(status_.filteredCost));
    lAll->setText(QString::number(status_.all));
    lFavourites->setText(QString::number(status_.favourites));
    lStockItems->setText(QString::number(status_.stockItems));
    lInStock->setText(QString::number(status_.inStock));
    lCostValue->setText(amount(status_.costValue));
    lStockValue->setText(amount(status_.stockValue));
    lSaleValue->setText(amount(status_.saleValue));
}

void TProductStatusForm::showEvent(QShowEvent* e)
{
    if (!e->spontaneous()) FormShow();
    QDialog::showEvent(e);
}

// Every way of closing comes through here, including accept, reject and both print buttons, so the
// filter is always handed back once.
void TProductStatusForm::done(int r)
{
    if (filterSaved_) {
        TDatabaseModule& dm = DataModule();
        dm.ProductTable.setFilter(savedFilter_);
        // The table is reopened only if it is already open, so a closed table stays closed.
        if (dm.ProductTable.isOpen()) dm.TableOpen(dm.ProductTable, true, false);
        // Clearing the flag lets the next FormShow capture the filter in force at that time.
        filterSaved_ = false;
    }
    QDialog::done(r);
}

bool TProductStatusForm::UtskriftClick()
{
    PrinterTitle = QStringLiteral("Varelagerstatus");
    // The printout uses the figures from the last FormShow, not a fresh computation.
    PrintPreView = ProductStatusPrint(status_, PrinterTitle);
    const bool ok = LPTPrint();
    done(QDialog::Accepted);
    return ok;
}

void TProductStatusForm::PreviewClick()
{
    PrinterTitle = QStringLiteral("Varelagerstatus");
    PrintPreView = ProductStatusPrint(status_, PrinterTitle);
    // done() runs before ScreenPrint, so the filter is restored and the dialog closed before the
    // preview appears.
    done(QDialog::Accepted);
    ScreenPrint();
}

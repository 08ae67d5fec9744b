/*
 * Dialogs for bulk product price work: a price update over chosen fields, a fixed-column price
 * list import and a discount list import. Each dialog collects its choices from the widgets into a
 * plain struct (PriceUpdate, PriceListLayout, DiscountListLayout). It passes that struct with the
 * database connection to a run function, then reports the result and refreshes the open product
 * table. Where a supplier is used, it is the current row of the company table, read when the
 * window is shown for the label and again when the action runs. Recalculating sale prices is a
 * separate button that runs UpdateAllProducts.
 */
#include "products/priceforms.h"

#include "core/dialogs.h"
#include "core/felles.h"
#include "core/sysreg.h"
#include "core/textfil.h"
#include "data/datamodule.h"
#include "data/ordertotals.h"
#include "ui/windowregistry.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Spin box for a field's column position or length, limited to 1 through kMaxImportLine.
QSpinBox* positionSpin(int value)
{
    auto* s = new QSpinBox;
    s->setRange(1, kMaxImportLine);
    s->setValue(value);
    s->setFixedWidth(70);
    return s;
}

// Starts in the program's import folder when no file is given yet. It returns empty when the user
// cancels, and the callers then keep the old name.
QString chooseFile(QWidget* parent, const QString& current)
{
    const QString start = current.isEmpty() ? TrelvoPath(QStringLiteral("import")) : current;
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Veg importfil"), start,
                                        QStringLiteral("Tekstfiler (*.txt *.TXT);;Alle filer (*)"));
}

// Writes one summary line, marked when it was a test run, followed by the run's note and one line
// for each skipped and each shortened input line.
void showReport(QPlainTextEdit* memo, const ImportReport& r, bool test)
{
    QStringList lines;
    lines << (test ? QStringLiteral("Test (ingenting er lagret): ") : QString()) + r.summary();
    if (!r.note.isEmpty()) lines << r.note;
    for (const QString& s : r.skippedLines) lines << QStringLiteral("Hoppet over ") + s;
    for (const QString& s : r.shortenedLines) lines << QStringLiteral("Forkortet ") + s;
    memo->setPlainText(lines.join(QLatin1Char('\n')));
}

// Re-reads the product list so it shows the changed rows; a closed table is left alone.
void refreshProducts()
{
    TDatabaseModule& dm = DataModule();
    if (dm.ProductTable.isOpen()) dm.ProductTable.refresh();
}

} // namespace

// Id of the company table's current row, or 0 when the table is closed or empty. The price update
// treats 0 as no supplier chosen.
int CurrentSupplierId()
{
    const Dataset& c = DataModule().CompanyTable;
    return c.isOpen() && !c.isEmpty() ? int(c.currentId()) : 0;
}

// Company name of that same row, or empty in the same cases.
QString CurrentSupplierName()
{
    const Dataset& c = DataModule().CompanyTable;
    return c.isOpen() && !c.isEmpty() ? c.asString(QStringLiteral("companyname")) : QString();
}

// ---- Prisoppdatering --------------------------------------------------------

TProductPriceUpdateForm::TProductPriceUpdateForm(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("ProductPriceUpdateForm"));
    setWindowTitle(QStringLiteral("Prisoppdatering"));
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(4);
    int row = 0;
    // Numbers only: digits with one comma or point.
    auto* number = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,12}([.,]\\d{0,6})?")), this);
    // Adds one row: a check box that says whether the field applies, and its edit. Typing in the
    // edit checks its box; textEdited fires only for user edits, not for setText, so the initial 0
    // leaves the box unchecked.
    auto add = [&](QCheckBox*& box, QLineEdit*& edit, const QString& caption, const QString& hint, bool isNumber) {
        box = new QCheckBox(caption);
        edit = new QLineEdit(isNumber ? QStringLiteral("0") : QString());
        edit->setFixedWidth(110);
        // The validator takes an optional minus, up to 12 whole digits, and up to 6 decimals after
        // one comma or point. So 12,5 and -3.25 pass, and 1.2.3 does not.
        if (isNumber) edit->setValidator(number);
        grid->addWidget(box, row, 0);
        grid->addWidget(edit, row, 1);
        if (!hint.isEmpty()) grid->addWidget(new QLabel(hint), row, 2);
        QCheckBox* b = box;
        connect(edit, &QLineEdit::textEdited, this, [b] { b->setChecked(true); });
        ++row;
    };
    add(CostBox, CostEdit, QStringLiteral("Juster innpris (%)"), QString(), true);
    add(DiscountBox, DiscountEdit, QStringLiteral("Sett rabatt i %"), QString(), true);
    add(DirectCostBox, DirectCostEdit, QStringLiteral("Sett direktekostnad"), QStringLiteral("Kr"), true);
    add(FreightBox, FreightEdit, QStringLiteral("Sett frakt i kroner"), QStringLiteral("Kr"), true);
    add(AddPercentBox, AddPercentEdit, QStringLiteral("Sett påslag i %"), QString(), true);
    add(AddSumBox, AddSumEdit, QStringLiteral("Sett påslag i kroner"), QStringLiteral("Kr"), true);
    // The VAT code is entered as a number and gets the same validator.
    add(VatBox, VatEdit, QStringLiteral("Sett momskode"), QString(), true);
    add(GroupBox, GroupEdit, QStringLiteral("Gjelder varegruppe"), QString(), false);
    // The vendor row has no edit. The label shows the company chosen in the company list and is
    // filled on each show.
    VendorBox = new QCheckBox(QStringLiteral("Gjelder leverandør"));
    VendorLabel = new QLabel;
    grid->addWidget(VendorBox, row, 0);
    grid->addWidget(VendorLabel, row, 1, 1, 2);
    BitBtn1 = new QPushButton(QStringLiteral("Oppdater priser"));
    RecalcButton = new QPushButton(QStringLiteral("Rekalkuler alle varer"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(RecalcButton, &QPushButton::clicked, this, &TProductPriceUpdateForm::RecalcClick);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(RecalcButton);
    auto* v = new QVBoxLayout(this);
    v->addLayout(grid);
    v->addLayout(buttons);
    // Fixed at the natural size, but at least 420 pixels wide.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
}

// Copies each flag and raw text as entered; the texts are parsed later, and only the group is
// trimmed. The vendor id is read at the time of the call, so a company chosen after the window
// opened is the one used.
PriceUpdate TProductPriceUpdateForm::update() const
{
    PriceUpdate u;
    u.raiseCost = CostBox->isChecked();
    u.costPercent = CostEdit->text();
    u.setDiscount = DiscountBox->isChecked();
    u.discount = DiscountEdit->text();
    u.setDirectCost = DirectCostBox->isChecked();
    u.directCost = DirectCostEdit->text();
    u.setFreight = FreightBox->isChecked();
    u.freight = FreightEdit->text();
    u.setAddPercent = AddPercentBox->isChecked();
    u.addPercent = AddPercentEdit->text();
    u.setAddSum = AddSumBox->isChecked();
    u.addSum = AddSumEdit->text();
    u.setVatCode = VatBox->isChecked();
    u.vatCode = VatEdit->text();
    u.forGroup = GroupBox->isChecked();
    u.group = GroupEdit->text().trimmed();
    u.forVendor = VendorBox->isChecked();
    u.vendorId = CurrentSupplierId();
    return u;
}

bool TProductPriceUpdateForm::BitBtn1Click()
{
    const PriceUpdate u = update();
    // A vendor limit needs a chosen company. A box left checked from an earlier show still counts
    // even when showEvent has disabled it, and the update then stops here.
    if (u.forVendor && u.vendorId <= 0) {
        CurrentDialogs()->ShowMessage(QStringLiteral("Velg leverandøren i firmalisten først."), QStringLiteral("Feil"));
        return false;
    }
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // RunPriceUpdate returns the number of products changed, or a negative number with error
    // filled in.
    const int n = RunPriceUpdate(DataModule().MyConnection, u, error);
    QApplication::restoreOverrideCursor();
    if (n < 0) {
        CurrentDialogs()->ShowMessage(error, QStringLiteral("Feil"));
        return false;
    }
    refreshProducts();
    // The message points the user to the recalculation button for new sale prices; this method
    // does not run it.
    CurrentDialogs()->ShowMessage(QStringLiteral("%1 varer er endret. Kjør «Rekalkuler alle varer» for nye utpriser.").arg(n),
                                  QStringLiteral("Prisoppdatering"));
    return true;
}

// Runs UpdateAllProducts on the whole data module under a wait cursor. The import form's button
// does the same.
void TProductPriceUpdateForm::RecalcClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    UpdateAllProducts(DataModule());
    QApplication::restoreOverrideCursor();
}

void TProductPriceUpdateForm::showEvent(QShowEvent* e)
{
    // The vendor box can be used only while a company is selected; its checked state is left as it
    // was.
    const QString name = CurrentSupplierName();
    VendorLabel->setText(name.isEmpty() ? QStringLiteral("(ingen valgt i firmalisten)") : name);
    VendorBox->setEnabled(!name.isEmpty());
    QWidget::showEvent(e);
}

// ---- Importer prisliste ----------------------------------------------------

TProductImportForm::TProductImportForm(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("ProductImportForm"));
    setWindowTitle(QStringLiteral("Importer prisliste"));
    FileEdit = new QLineEdit;
    auto* browse = new QToolButton;
    browse->setText(QStringLiteral("..."));
    // setText does not emit editingFinished, so the previews are refreshed by calling CheckFile
    // directly.
    connect(browse, &QToolButton::clicked, this, [this] {
        const QString f = chooseFile(this, FileEdit->text());
        if (f.isEmpty()) return;
        FileEdit->setText(f);
        CheckFile();
    });
    // Confirming the file name or leaving the field refreshes the previews.
    connect(FileEdit, &QLineEdit::editingFinished, this, &TProductImportForm::CheckFile);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Filnavn:")));
    fileRow->addWidget(FileEdit, 1);
    fileRow->addWidget(browse);

    const PriceListLayout d;
    auto* pos = new QGroupBox(QStringLiteral("Feltposisjoner:"));
    auto* pg = new QGridLayout(pos);
    pg->addWidget(new QLabel(QStringLiteral("Pos.")), 0, 1);
    pg->addWidget(new QLabel(QStringLiteral("Lengd")), 0, 2);
    pg->addWidget(new QLabel(QStringLiteral("Forhåndsvisning av første linje")), 0, 3);
    int r = 1;
    // Adds a row with position and length spins set to the layout's defaults and a read-only
    // preview; any change to a spin cuts the first line again. The connections are made after the
    // values are set, so building the form reads no file.
    auto field = [&](const QString& label, FieldPos def, QSpinBox*& p, QSpinBox*& l, QLineEdit*& preview) {
        p = positionSpin(def.pos);
        l = positionSpin(def.len);
        preview = new QLineEdit;
        preview->setReadOnly(true);
        preview->setFocusPolicy(Qt::NoFocus);
        pg->addWidget(new QLabel(label), r, 0);
        pg->addWidget(p, r, 1);
        pg->addWidget(l, r, 2);
        pg->addWidget(preview, r, 3);
        for (QSpinBox* s : {p, l}) connect(s, &QSpinBox::valueChanged, this, &TProductImportForm::CheckFile);
        ++r;
    };
    field(QStringLiteral("Varenummer:"), d.code, CodePos, CodeLen, CodePreview);
    field(QStringLiteral("Varetekst:"), d.text, TextPos, TextLen, TextPreview);
    field(QStringLiteral("Pris:"), d.price, PricePos, PriceLen, PricePreview);
    field(QStringLiteral("Enhet:"), d.unit, UnitPos, UnitLen, UnitPreview);
    field(QStringLiteral("Gruppe:"), d.group, GroupPos, GroupLen, GroupPreview);
    pg->setColumnStretch(3, 1);

    auto* options = new QGroupBox(QStringLiteral("Importvalg:"));
    auto* ov = new QVBoxLayout(options);
    OptionGroup = new QButtonGroup(this);
    // The button ids are passed on as PriceImportMode, so their order here decides which mode each
    // caption means.
    const char* captions[] = {"Oppdater priser på eksisterende", "Oppdater priser på eksisterende, og legg til nye",
                              "Importer alle på nytt"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(captions[i]));
        OptionGroup->addButton(b, i);
        ov->addWidget(b);
    }
    // Updating prices on existing products is the default choice.
    OptionGroup->button(0)->setChecked(true);

    SupplierLabel = new QLabel;
    TestButton = new QPushButton(QStringLiteral("Test"));
    ImportButton = new QPushButton(QStringLiteral("Importer"));
    RecalcButton = new QPushButton(QStringLiteral("Rekalkuler alle varer"));
    connect(TestButton, &QPushButton::clicked, this, [this] { ImportProduct(true); });
    connect(ImportButton, &QPushButton::clicked, this, [this] { ImportProduct(false); });
    connect(RecalcButton, &QPushButton::clicked, this, [] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        UpdateAllProducts(DataModule());
        QApplication::restoreOverrideCursor();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(TestButton);
    buttons->addWidget(ImportButton);
    buttons->addWidget(RecalcButton);
    buttons->addStretch(1);
    ResultMemo = new QPlainTextEdit;
    ResultMemo->setReadOnly(true);
    ResultMemo->setFixedHeight(90);

    auto* v = new QVBoxLayout(this);
    v->addLayout(fileRow);
    v->addWidget(pos);
    v->addWidget(options);
    auto* sup = new QHBoxLayout;
    sup->addWidget(new QLabel(QStringLiteral("Leverandør:")));
    sup->addWidget(SupplierLabel, 1);
    v->addLayout(sup);
    v->addLayout(buttons);
    v->addWidget(ResultMemo);
    resize(620, sizeHint().height());
}

// Each field is a column position and a length, read fresh from the spins on every call.
PriceListLayout TProductImportForm::layout() const
{
    PriceListLayout l;
    l.code = {CodePos->value(), CodeLen->value()};
    l.text = {TextPos->value(), TextLen->value()};
    l.price = {PricePos->value(), PriceLen->value()};
    l.unit = {UnitPos->value(), UnitLen->value()};
    l.group = {GroupPos->value(), GroupLen->value()};
    return l;
}

void TProductImportForm::CheckFile()
{
    // Previews are cleared first, so a failed read leaves none from an earlier file.
    for (QLineEdit* e : {CodePreview, TextPreview, PricePreview, UnitPreview, GroupPreview}) e->clear();
    QStringList lines;
    QString error;
    // With an empty name no read is tried and error stays empty, so the memo is only cleared.
    if (FileEdit->text().trimmed().isEmpty() || !ReadImportFile(FileEdit->text().trimmed(), lines, error)) {
        ResultMemo->setPlainText(error);
        return;
    }
    QString first;
    // Blank lines are skipped. When every line is blank, first stays empty and the previews show
    // what an empty line gives.
    for (const QString& l : lines)
        if (!l.trimmed().isEmpty()) {
            first = l;
            break;
        }
    // The same cut as the import makes.
    const PriceLine p = ParsePriceLine(first, layout());
    CodePreview->setText(p.code);
    TextPreview->setText(p.text);
    // The price is shown with two decimals, or as the reason it could not be read.
    PricePreview->setText(p.problem.isEmpty() ? NorNum(p.price.toDouble(), 2) : p.problem);
    UnitPreview->setText(p.unit);
    GroupPreview->setText(p.group);
    // A good read removes any earlier error text.
    ResultMemo->clear();
}

// A test run stores nothing, as its report line says, and so skips the product refresh.
bool TProductImportForm::ImportProduct(bool test)
{
    const QString file = FileEdit->text().trimmed();
    if (file.isEmpty()) return false;
    // Is 0 when no company is selected; the value is passed on as it is.
    const int supplier = CurrentSupplierId();
    ImportReport r;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The checked radio button's id picks the import mode.
    const bool ok = ImportPriceList(DataModule().MyConnection, file, layout(), PriceImportMode(OptionGroup->checkedId()),
                                    supplier, test, r);
    QApplication::restoreOverrideCursor();
    // A failure shows both in the memo and in a message box.
    if (!ok) {
        ResultMemo->setPlainText(r.error);
        CurrentDialogs()->ShowMessage(r.error, QStringLiteral("Feil"));
        return false;
    }
    showReport(ResultMemo, r, test);
    if (!test) refreshProducts();
    return true;
}

void TProductImportForm::showEvent(QShowEvent* e)
{
    const QString name = CurrentSupplierName();
    SupplierLabel->setText(name.isEmpty() ? QStringLiteral("(ingen valgt i firmalisten)") : name);
    QWidget::showEvent(e);
}

// ---- Importer rabattliste --------------------------------------------------

TProductImportDiscountForm::TProductImportDiscountForm(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("ProductImportDiscountForm"));
    setWindowTitle(QStringLiteral("Importer rabattliste"));
    FileEdit = new QLineEdit;
    auto* browse = new QToolButton;
    browse->setText(QStringLiteral("..."));
    // This form has no previews, so choosing a file only fills the edit.
    connect(browse, &QToolButton::clicked, this, [this] {
        const QString f = chooseFile(this, FileEdit->text());
        if (!f.isEmpty()) FileEdit->setText(f);
    });
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Filnavn:")));
    fileRow->addWidget(FileEdit, 1);
    fileRow->addWidget(browse);

    const DiscountListLayout d;
    auto* pos = new QGroupBox(QStringLiteral("Feltposisjoner:"));
    auto* pg = new QGridLayout(pos);
    pg->addWidget(new QLabel(QStringLiteral("Pos.")), 0, 1);
    pg->addWidget(new QLabel(QStringLiteral("Lengd")), 0, 2);
    int r = 1;
    // The same rows as in the price list form, without a preview column; the spins start at
    // DiscountListLayout's defaults.
    auto field = [&](const QString& label, FieldPos def, QSpinBox*& p, QSpinBox*& l) {
        p = positionSpin(def.pos);
        l = positionSpin(def.len);
        pg->addWidget(new QLabel(label), r, 0);
        pg->addWidget(p, r, 1);
        pg->addWidget(l, r, 2);
        ++r;
    };
    field(QStringLiteral("Varenummer:"), d.code, CodePos, CodeLen);
    field(QStringLiteral("Rabatt:"), d.discount, DiscountPos, DiscountLen);
    field(QStringLiteral("Type"), d.type, TypePos, TypeLen);
    field(QStringLiteral("Gruppe:"), d.group, GroupPos, GroupLen);
    pg->setColumnStretch(3, 1);
    ImportButton = new QPushButton(QStringLiteral("Importer rabattliste"));
    connect(ImportButton, &QPushButton::clicked, this, [this] { ImportClick(); });
    ResultMemo = new QPlainTextEdit;
    ResultMemo->setReadOnly(true);
    ResultMemo->setFixedHeight(80);
    auto* v = new QVBoxLayout(this);
    v->addLayout(fileRow);
    v->addWidget(pos);
    v->addWidget(ImportButton, 0, Qt::AlignLeft);
    v->addWidget(ResultMemo);
    resize(460, sizeHint().height());
}

DiscountListLayout TProductImportDiscountForm::layout() const
{
    DiscountListLayout l;
    l.code = {CodePos->value(), CodeLen->value()};
    l.discount = {DiscountPos->value(), DiscountLen->value()};
    l.type = {TypePos->value(), TypeLen->value()};
    l.group = {GroupPos->value(), GroupLen->value()};
    return l;
}

// Does nothing for an empty file name. Otherwise it imports with the current layout and shows the
// report, never marked as a test.
bool TProductImportDiscountForm::ImportClick()
{
    const QString file = FileEdit->text().trimmed();
    if (file.isEmpty()) return false;
    ImportReport r;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = ImportDiscountList(DataModule().MyConnection, file, layout(), r);
    // Costs and prices were recalculated with the discounts; the list shows them.
    if (ok && DataModule().ProductTable.isOpen()) DataModule().ProductTable.refresh();
    // The product refresh above runs before the cursor is restored, so the wait cursor covers it
    // too.
    QApplication::restoreOverrideCursor();
    if (!ok) {
        ResultMemo->setPlainText(r.error);
        CurrentDialogs()->ShowMessage(r.error, QStringLiteral("Feil"));
        return false;
    }
    showReport(ResultMemo, r, false);
    return true;
}

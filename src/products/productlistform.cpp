/*
 * Builds the product list window: a grid over the shared product dataset with a favourite marker
 * column, a status bar and extra filter entries. Its menus cover printing, related records, stock
 * and price tasks, and copying products into the open sales or purchase document. Menu captions
 * and visibility are recomputed each time the popup opens, from the current row and from the
 * session, whose document ids decide where products are fetched to. The dataset's table name can
 * be switched to another warehouse table and back, and the filter is rewritten for each table.
 * Grid keys, double-clicks and drops from the drag-and-drop tool reach the same handlers as the
 * menu items.
 */
#include "products/productlistform.h"

#include "core/dialogs.h"
#include "core/felles.h"
#include "core/textfil.h"
#include "crm/companyselectform.h"
#include "data/datamodule.h"
#include "data/sqlcondition.h"
#include "data/terminal.h"
#include "data/itemcopy.h"
#include "data/ordertotals.h"
#include "data/productrules.h"
#include "products/productdataform.h"
#include "sales/itemsaddform.h"
#include "ui/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// The favourite column: a white cell with an olive square for favourites.
class FavouriteDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base paint runs first, then a white fill covers its text, so the column shows only the
    // marker and no digits.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(p, option, index);
        // The fill is inset one pixel at the top, left and bottom, so the grid lines around the
        // cell stay visible.
        const QRect cell = option.rect.adjusted(1, 1, 0, -1);
        p->fillRect(cell, Qt::white);
        // A favourite is recognised either as the number 1 in the edit role or as the display text
        // "1". The square is then inset 5 pixels from the left and 4 from top and bottom, and
        // reaches the right edge.
        if (index.data(Qt::EditRole).toLongLong() == 1 || index.data().toString() == QLatin1String("1"))
            p->fillRect(cell.adjusted(5, 4, 0, -4), QColor(0x80, 0x80, 0x00));
    }
};

// Edit and Insert are the states that hold unposted changes, which are posted before the dataset
// is closed for a table switch.
bool editing(const Dataset& ds) { return ds.state() == Dataset::Edit || ds.state() == Dataset::Insert; }

// Looks up the ordernumber of the row with this id in the named table and returns it as text for
// menu captions.
QString numberOf(const char* table, int id)
{
    return DataModule().MyConnection.scalar(
        QStringLiteral("SELECT ordernumber FROM `%1` WHERE id=%2").arg(QString::fromLatin1(table)).arg(id));
}

}  // namespace

TProductListForm::TProductListForm(QWidget* parent) : TListForm(parent)
{
    setObjectName(QStringLiteral("ProductListForm"));
    setWindowTitle(QStringLiteral("Vareliste"));
    resize(1100, 520);

    TDatabaseModule& dm = DataModule();
    // Each entry gives the field, its column caption and its width. The favourite column is 14
    // wide and titled with a dot.
    setDataset(&dm.ProductTable, {{"user_favorite", ".", 14},
                                  {"productcode", "Varenummer", 100},
                                  {"producttext", "Tekst", 250},
                                  {"instock", "Lager", 80},
                                  {"price", "Utpris", 90},
                                  {"piece", "Enhet", 50},
                                  {"real_cost", "Kostpris", 100},
                                  {"productgroup", "Varegruppe", 0},
                                  {"lastsale", "Sist UT", 125},
                                  {"lastorder", "Sist INN", 125},
                                  {"firstsale", "Først INN", 125},
                                  {"EAN", "EAN", 115},
                                  {"product_companyname", "Leverandør", 250}});
    // Column 0 is user_favorite, the first entry above, so the delegate draws that column only.
    Grid->setItemDelegateForColumn(0, new FavouriteDelegate(Grid));
    Grid->setSortKeys({{"product_companyname", "vendorid"}});
    setRecordWindow<TProductDataForm>();

    StatusBar1 = new QStatusBar(this);
    StatusCount = new QLabel;
    StatusAffected = new QLabel;
    StatusOrder = new QLabel;
    StatusFilter = new QLabel;
    StatusCount->setMinimumWidth(80);
    StatusAffected->setMinimumWidth(30);
    StatusOrder->setMinimumWidth(120);
    StatusBar1->addWidget(StatusCount);
    StatusBar1->addWidget(StatusAffected);
    StatusBar1->addWidget(StatusOrder);
    // The filter label takes the stretch, so the others keep their minimum widths and a long
    // filter gets the remaining room.
    StatusBar1->addWidget(StatusFilter, 1);
    StatusBar1->setSizeGripEnabled(true);
    // The status bar is appended to the window's existing layout, below what is already there.
    layout()->addWidget(StatusBar1);

    // Filters, before "Vis alle".
    Favoritter1 = addFixedFilter(QStringLiteral("Favoritter"), QStringLiteral("user_favorite=1"));
    FavoritterLeverandor1 = new QAction(QStringLiteral("Favoritter fra denne leverandøren"), this);
    DenneVaregruppe1 = new QAction(QStringLiteral("Denne varegruppe"), this);
    DenneLeverandor1 = new QAction(QStringLiteral("Denne leverandøren"), this);
    VelgLeverandor1 = new QAction(QStringLiteral("Velg leverandør ..."), this);
    // The insertion point becomes the last separator in the filter menu, or Alle1 when there is
    // none, and the entries added here go before it.
    QAction* before = Alle1;
    for (QAction* a : Filter1->actions())
        if (a->isSeparator()) before = a;
    for (QAction* a : {FavoritterLeverandor1, DenneVaregruppe1, DenneLeverandor1, VelgLeverandor1})
        Filter1->insertAction(before, a);
    Lagervare1 = addFixedFilter(QStringLiteral("Lagervare"), QStringLiteral("minstock>0"));
    PaLager1 = addFixedFilter(QStringLiteral("På lager"), QStringLiteral("instock>0"));
    // The two "under minimum" filters read the server's indexed understock
    // on the product table, and compare the columns on another warehouse.
    UnderMinimum1 = new QAction(QStringLiteral("Varer under minimum"), this);
    // Both actions go in at the same insertion point. The plain one filters at once, while the
    // supplier one goes through filterOnRow and so needs a current row.
    UnderMinimumLeverandor1 = new QAction(QStringLiteral("Varer under minimum fra leverandør"), this);
    Filter1->insertAction(before, UnderMinimum1);
    Filter1->insertAction(before, UnderMinimumLeverandor1);
    Egenproduserte1 = addFixedFilter(QStringLiteral("Egenproduserte varer"), QStringLiteral("ownproduction=1"));
    Ukurante1 = addFixedFilter(QStringLiteral("Ukurante varer"), QStringLiteral("value>0 AND value<100"));
    // Each row-based filter takes its value from the current row when the item is triggered. The
    // product group is quoted with SqlQuote, and the vendor id is compared through SqlEquals.
    connect(FavoritterLeverandor1, &QAction::triggered, this, [this] {
        filterOnRow(SqlEquals(QStringLiteral("vendor"), dataset()->asInt("vendor")) + " AND user_favorite=1");
    });
    connect(DenneVaregruppe1, &QAction::triggered, this,
            [this] { filterOnRow("productgroup=" + SqlQuote(dataset()->asString("productgroup"))); });
    connect(DenneLeverandor1, &QAction::triggered, this,
            [this] { filterOnRow(SqlEquals(QStringLiteral("vendor"), dataset()->asInt("vendor"))); });
    connect(VelgLeverandor1, &QAction::triggered, this, [this] { VelgLeverandor1Click(); });
    connect(UnderMinimum1, &QAction::triggered, this, [this] {
        // The condition is built from the connection and the current table name, so it follows a
        // warehouse switch.
        ApplyFilter(UnderMinimumCondition(DataModule().MyConnection, dataset()->tableName()));
    });
    connect(UnderMinimumLeverandor1, &QAction::triggered, this, [this] {
        filterOnRow(UnderMinimumCondition(DataModule().MyConnection, dataset()->tableName()) +
                    " AND vendor=" + QString::number(dataset()->asInt("vendor")));
    });

    // "Utskrift"
    UtskriftMeny1 = new QMenu(QStringLiteral("Utskrift"), this);
    // The print submenu is placed just before the filter submenu in the popup menu.
    PopupMenu1->insertMenu(Filter1->menuAction(), UtskriftMeny1);
    UtskriftLister1 = addWindowItem<TProductPrintForm>(UtskriftMeny1, QStringLiteral("Utskrift av lister"),
                                                       [] { Windows().show<TProductPrintForm>(); });
    UtskriftLister1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    UtskriftEtikett1 = addWindowItem<TProductLabelPrintForm>(UtskriftMeny1, QStringLiteral("Utskrift av etikett"),
                                                             [] { Windows().show<TProductLabelPrintForm>(); });
    UtskriftEtikett1->setShortcut(QKeySequence(Qt::Key_F8));
    // Adding the two actions to the window lets Ctrl+P and F8 fire without the menu being open.
    addAction(UtskriftLister1);
    addAction(UtskriftEtikett1);

    // "Vis tilhørende"
    Dokumenter1 = addWindowItem<TDocumentListForm>(jumpMenu(), QStringLiteral("Dokumenter"), [this] { Dokumenter1Click(); });
    Varetransaksjoner1 = addWindowItem<TItemsListForm>(jumpMenu(), QStringLiteral("Varetransaksjoner"),
                                                       [this] { Varetransaksjoner1Click(); });

    // "Lager og prisjusteringer"
    Lager1 = addSubMenu(QStringLiteral("Lager og prisjusteringer"));
    Varelagerstatus1 = addWindowItem<TProductStatusForm>(Lager1, QStringLiteral("Varelagerstatus"),
                                                         [] { Windows().show<TProductStatusForm>(); });
    Prisjustering1 = addWindowItem<TProductPriceUpdateForm>(Lager1, QStringLiteral("Prisjustering"),
                                                            [] { Windows().show<TProductPriceUpdateForm>(); });
    ImporterPrisliste1 = addWindowItem<TProductImportForm>(Lager1, QStringLiteral("Importer prisliste"),
                                                           [] { Windows().show<TProductImportForm>(); });
    ImporterRabattliste1 = addWindowItem<TProductImportDiscountForm>(
        Lager1, QStringLiteral("Importer rabattliste"), [] { Windows().show<TProductImportDiscountForm>(); });
    Lager1->addSeparator();
    Rekalkuler1 = Lager1->addAction(QStringLiteral("Rekalkuler alle varer"), this, [] { UpdateAllProducts(DataModule()); });
    GenererEAN1 = Lager1->addAction(QStringLiteral("Generer EAN-nummer"), this, [this] { GenererEAN1Click(); });
    Lager1->addSeparator();
    // The three reset items pass their kind as an int, and StockReset uses it both as the enum
    // value and as the index of its question.
    TilbakeOpptelt1 = Lager1->addAction(QStringLiteral("Sett varelager tilbake til opptelt verdi"), this,
                                        [this] { StockReset(int(::StockReset::BackToCounted)); });
    SettTil01 = Lager1->addAction(QStringLiteral("Sett varelager til 0"), this,
                                  [this] { StockReset(int(::StockReset::SetToZero)); });
    SomOpptelt1 = Lager1->addAction(QStringLiteral("Sett varelager som opptelt verdi"), this,
                                    [this] { StockReset(int(::StockReset::SetAsCounted)); });
    Lager1->addSeparator();
    SkiftLager1 = Lager1->addAction(QStringLiteral("Skift til annet lager"), this, [this] { SkiftLager1Click(); });
    Standardlager1 = Lager1->addAction(QStringLiteral("Bruk standardlageret"), this, [this] { Standardlager1Click(); });
    Lager1->addSeparator();
    Trekk1 = Lager1->addAction(QStringLiteral("Trekk 1 fra lager"), this, [this] { Trekk1Click(); });
    LeggTil1 = Lager1->addAction(QStringLiteral("Legg til 1 på lager"), this, [this] { LeggTil1Click(); });

    Terminal1 = addWindowItem<TProductTerminalDialogForm>(PopupMenu1, QStringLiteral("Oppdater lager fra håndterminal"),
                                                          [] {
                                                              TerminalProgram = 0;
                                                              Windows().show<TProductTerminalDialogForm>();
                                                          });
    // F4 and the fetch shortcut further down are registered on the window as well, like the print
    // shortcuts.
    Terminal1->setShortcut(QKeySequence(Qt::Key_F4));
    addAction(Terminal1);
    HentSeparator1 = PopupMenu1->addSeparator();
    HentTilOrdre1 = PopupMenu1->addAction(QStringLiteral("Hent til ordre ..."), this, [this] { HentTilOrdre1Click(); });
    HentTilOrdre1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Less));
    addAction(HentTilOrdre1);
    HentAlle1 = PopupMenu1->addAction(QStringLiteral("Hent alle til bestilling"), this, [this] { HentAlle1Click(); });
    PopupMenu1->addSeparator();
    TekniskInfo1 = addWindowItem<TProductTecDataForm>(PopupMenu1, QStringLiteral("Teknisk informasjon"),
                                                      [] { Windows().show<TProductTecDataForm>(); });
    // The window context lets each shortcut fire wherever focus is inside this window, not only on
    // the widget holding the action.
    for (QAction* a : actions()) a->setShortcutContext(Qt::WindowShortcut);

    connect(PopupMenu1, &QMenu::aboutToShow, this, &TProductListForm::PopupMenu1Popup);
    InstallListDrops(this, &TProductListForm::GridDrop);
    // Any existing double-click connection to this window is dropped first, so a double-click runs
    // GridDoubleClick alone and only once.
    disconnect(Grid, &DataGrid::rowDoubleClicked, this, nullptr);
    connect(Grid, &DataGrid::rowDoubleClicked, this, [this] { GridDoubleClick(); });
    // The status follows the dataset: a reset, a reopen or a removed row each refresh the count.
    connect(&dm.ProductTable, &Dataset::rowsReset, this, &TProductListForm::UpdateStatusbar);
    connect(&dm.ProductTable, &Dataset::opened, this, &TProductListForm::UpdateStatusbar);
    connect(&dm.ProductTable, &Dataset::rowRemoved, this, &TProductListForm::UpdateStatusbar);
    // Called once here so the bar is filled before the first signal arrives.
    UpdateStatusbar();
}

// Refreshes the count, affected rows, order, filter and title. The title shows the current table
// name, so a warehouse switch is visible.
void TProductListForm::UpdateStatusbar()
{
    Dataset* ds = dataset();
    if (!ds) return;
    // A first batch counts as what is read so far, so the status never
    // reads the whole register just to show a number.
    const int n = ds->isOpen() ? (ds->isComplete() ? ds->recordCount() : ds->loadedCount()) : 0;
    // A result that is still loading gets a plus: 200 rows fetched of a larger result show as
    // 200+. A closed dataset shows 0 with no plus.
    StatusCount->setText(QString::number(n) + (ds->isOpen() && !ds->isComplete() ? QStringLiteral("+") : QString()));
    // A negative affected count, or no connection, leaves that field empty.
    const qint64 affected = ds->connection() ? ds->connection()->affectedRows() : -1;
    StatusAffected->setText(affected >= 0 ? QString::number(affected) : QString());
    StatusOrder->setText(ds->order());
    StatusFilter->setText(ds->filter());
    setWindowTitle(QStringLiteral("Vareliste (") + ds->tableName() + QStringLiteral(")"));
}

// Applies a condition taken from the current row. With no open dataset or no row, the filter stays
// as it was.
void TProductListForm::filterOnRow(const QString& condition)
{
    Dataset* ds = dataset();
    if (!ds || !ds->isOpen() || ds->isEmpty()) return;
    ApplyFilter(condition);
    UpdateStatusbar();
}

// An empty search text leaves the filter unchanged, and the status is refreshed either way.
void TProductListForm::Sketter1Click()
{
    Dataset* ds = dataset();
    if (!ds) return;
    QString text;
    AskInputStr(QStringLiteral("Søk etter:"), text);
    if (!text.isEmpty()) ApplyFilter(ProductSearchCondition(text));
    UpdateStatusbar();
}

// Overrides the base handler only to refresh the status after it runs.
void TProductListForm::Alle1Click()
{
    TListForm::Alle1Click();
    UpdateStatusbar();
}

// Empty when there is no current row, so the supplier captions then end with just their prefix.
QString TProductListForm::vendorName() const
{
    Dataset* ds = dataset();
    return ds && ds->isOpen() && !ds->isEmpty() ? ds->asString(QStringLiteral("product_companyname")) : QString();
}

TProductListForm::OpenDoc TProductListForm::openDocument() const
{
    OpenDoc d;
    // Each applicable step overwrites the one before: with several
    // documents open the purchase order wins, then the offer, then the order.
    const Session& s = CurrentSession();
    // Example: with an order and a purchase order both open, the caption first reads Hent til
    // ordre plus the order's number, then is replaced by Hent til bestilling plus the purchase
    // order's number.
    if (s.CurrentInvoiceID) d.caption = QStringLiteral("Hent til faktura ") + numberOf("invoice", s.CurrentInvoiceID);
    if (s.CurrentOrderID) d.caption = QStringLiteral("Hent til ordre ") + numberOf("orders", s.CurrentOrderID);
    if (s.CurrentOfferID) d.caption = QStringLiteral("Hent til tilbud ") + numberOf("offer", s.CurrentOfferID);
    if (s.CurrentPOID) d.caption = QStringLiteral("Hent til bestilling ") + numberOf("po", s.CurrentPOID);
    // any comes from the session on its own, apart from which captions were set above.
    d.any = s.anyDocumentOpen();
    return d;
}

// The base popup handler runs first, and then the product-specific items are relabelled for the
// current row and session.
void TProductListForm::PopupMenu1Popup()
{
    TListForm::PopupMenu1Popup();
    const QString group = dataset() && dataset()->isOpen() ? dataset()->asString("productgroup") : QString();
    // The product group item is hidden when the current row has no group or the dataset is closed.
    DenneVaregruppe1->setVisible(!group.isEmpty());
    DenneVaregruppe1->setText(QStringLiteral("Varegruppe ") + group);
    const QString vendor = vendorName();
    DenneLeverandor1->setText(QStringLiteral("Leverandør ") + vendor);
    FavoritterLeverandor1->setText(QStringLiteral("Favoritter fra ") + vendor);
    UnderMinimumLeverandor1->setText(QStringLiteral("Varer under minimum fra ") + vendor);
    const OpenDoc d = openDocument();
    // The fetch item shows only while a document is open, and its caption names the document
    // chosen by openDocument.
    HentTilOrdre1->setVisible(d.any);
    HentTilOrdre1->setText(d.caption + QStringLiteral(" ..."));
    const int po = CurrentSession().CurrentPOID;
    // Fetching all for ordering needs an open purchase order. The separator above both items shows
    // when either of them does.
    HentAlle1->setVisible(po != 0);
    HentAlle1->setText(QStringLiteral("Hent alle til bestilling ") + (po ? numberOf("po", po) : QString()));
    HentSeparator1->setVisible(d.any || po != 0);
    VelgLeverandor1->setEnabled(Windows().has<TCompanySelectForm>());
}

// Asks for a company through the company select window and filters on it as vendor. An id of 0 or
// less is taken as no choice.
void TProductListForm::VelgLeverandor1Click()
{
    if (!Windows().has<TCompanySelectForm>()) return;
    const int id = SelectCompany();
    if (id <= 0) return;
    ApplyFilter(SqlEquals(QStringLiteral("vendor"), id));
    UpdateStatusbar();
}

// eventFilter also calls these for keypad plus and minus.
void TProductListForm::LeggTil1Click() { ChangeStockByOne(DataModule(), 1); }
void TProductListForm::Trekk1Click() { ChangeStockByOne(DataModule(), -1); }

// Flips user_favorite: 1 becomes 0, and any other value becomes 1. The row is posted at once, so
// the change is stored without a separate save.
void TProductListForm::ToggleFavourite()
{
    Dataset* ds = dataset();
    if (!ds || !ds->isOpen() || ds->isEmpty()) return;
    ds->setValue(QStringLiteral("user_favorite"), ds->asInt("user_favorite") == 1 ? 0 : 1);
    ds->post();
}

// The question is picked with kind as an index, so the array order assumes SetAsCounted is 0,
// SetToZero 1 and BackToCounted 2. Answering no refreshes the list instead of resetting.
void TProductListForm::StockReset(int kind)
{
    static const char* const questions[] = {"Vil du sette varelageret som opptelt verdi?",
                                            "Vil du sette varelageret til 0?",
                                            "Vil du sette varelageret tilbake til opptelt verdi?"};
    const auto k = static_cast<::StockReset>(kind);
    if (CurrentDialogs()->AskYesNo(QString::fromUtf8(questions[kind]))) ResetStock(DataModule(), k);
    else if (dataset() && dataset()->isOpen()) dataset()->refresh();
    UpdateStatusbar();
}

// Switches the product dataset to a warehouse table named by the user, after IsWarehouseTable
// confirms the name. An invalid name is logged and shown, and the current table stays open.
void TProductListForm::SkiftLager1Click()
{
    QString name;
    AskInputStr(QStringLiteral("Varelager:"), name);
    name = name.trimmed();
    if (name.isEmpty()) return;
    TDatabaseModule& dm = DataModule();
    QString error;
    if (!IsWarehouseTable(dm.MyConnection, name, &error)) {
        LogLine(QStringLiteral("FEIL: ") + error);
        CurrentDialogs()->ShowMessage(error, QStringLiteral("Feil"));
        return;
    }
    Dataset& p = dm.ProductTable;
    // Unposted edits are posted before closing. If posting fails, the switch stops and the old
    // table stays open with the edit.
    if (editing(p) && !p.post()) return;
    p.close();
    p.setTableName(name);
    // The filter is rewritten for the new table, so an under-minimum condition built for the old
    // table fits the new one.
    p.setFilter(UnderMinimumConditionFor(dm.MyConnection, name, p.filter()));
    dm.TableOpen(p);
    UpdateStatusbar();
}

// Returns to the product table with the same close, rename, refilter and reopen steps as
// SkiftLager1Click.
void TProductListForm::Standardlager1Click()
{
    TDatabaseModule& dm = DataModule();
    Dataset& p = dm.ProductTable;
    if (editing(p) && !p.post()) return;
    p.close();
    p.setTableName(QStringLiteral("product"));
    p.setFilter(UnderMinimumConditionFor(dm.MyConnection, p.tableName(), p.filter()));
    dm.TableOpen(p);
    UpdateStatusbar();
}

void TProductListForm::GenererEAN1Click()
{
    // The wait cursor covers the whole generation and is restored before any message appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int skipped = 0;
    GenerateEAN(DataModule(), &skipped);
    QApplication::restoreOverrideCursor();
    // Products whose code is too long get no EAN, and only their count is reported. Nothing is
    // shown when skipped stays 0.
    if (skipped > 0)
        CurrentDialogs()->ShowMessage(
            QStringLiteral("%1 varer fikk ikke EAN-nummer: varenummeret er for langt.").arg(skipped),
            QStringLiteral("Generer EAN-nummer"));
}

// Copies the current product into the open document with a typed quantity. It needs an open
// document and an open ItemsQuery.
void TProductListForm::HentTilOrdre1Click()
{
    if (!openDocument().any) return;
    TDatabaseModule& dm = DataModule();
    if (!dm.ItemsQuery.isOpen()) {
        CurrentDialogs()->ShowMessage(QStringLiteral("Åpne dokumentet først."), QStringLiteral("Feil"));
        return;
    }
    QString text;
    AskInputStr(QStringLiteral("Antall:"), text);
    // A blank answer cancels silently. Text that TryTypedToDouble cannot parse is reported, and
    // nothing is copied.
    if (text.trimmed().isEmpty()) return;
    double q = 0;
    if (!TryTypedToDouble(text, q)) {
        CurrentDialogs()->ShowMessage(QStringLiteral("Ugyldig antall: ") + text, QStringLiteral("Feil"));
        return;
    }
    CopyProductToItems(dm, true, q);
}

void TProductListForm::HentAlle1Click()
{
    if (!CurrentSession().CurrentPOID) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The wait cursor covers the copy into the open purchase order and is restored when it
    // returns.
    CopyAllForOrdering(DataModule());
    QApplication::restoreOverrideCursor();
}

void TProductListForm::Varetransaksjoner1Click()
{
    Dataset* ds = dataset();
    if (!ds || !ds->isOpen() || ds->isEmpty()) return;
    // The where clause is set before ItemsSQLSelect, which reloads the transactions with it, so
    // the list opens on this product code.
    CurrentSession().Items_WHERE = SqlEquals(QStringLiteral("productcode"), ds->asString("productcode"));
    DataModule().ItemsSQLSelect();
    Windows().show<TItemsListForm>();
}

void TProductListForm::Dokumenter1Click()
{
    if (dataset()) ShowDocuments(QStringLiteral("document.productid"), dataset()->currentId());
}

// While a product is being picked for a document and the add window exists, a double-click adds
// the current product through that window. Otherwise it opens the record for editing.
void TProductListForm::GridDoubleClick()
{
    if (CurrentSession().AddingProduct && Windows().has<TItemsAddForm>()) {
        CurrentSession().ItemsAddMode = 0;  // the picker adds this list's current product
        Windows().showModal(WindowName<TItemsAddForm>());
    } else {
        Rediger1Click();
    }
}

void TProductListForm::FormShow()
{
    TListForm::FormShow();
    UpdateStatusbar();
}

void TProductListForm::FormClose()
{
    TListForm::FormClose();
    // Resetting AddingProduct here means a later double-click edits again instead of adding to a
    // document.
    CurrentSession().AddingProduct = false;
}

// Keys are handled only when no Shift, Ctrl or Alt is held. The keypad flag is not part of that
// test, so keypad keys still count as unmodified.
bool TProductListForm::eventFilter(QObject* o, QEvent* e)
{
    if (o == Grid && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const auto mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (mods == Qt::NoModifier) {
            const bool keypad = k->modifiers() & Qt::KeypadModifier;
            switch (k->key()) {
            case Qt::Key_Return:
            // Returning true consumes the key, so the grid does not also act on it. Enter behaves
            // like a double-click.
            case Qt::Key_Enter: GridDoubleClick(); return true;
            case Qt::Key_Space: ToggleFavourite(); return true;
            case Qt::Key_Plus:
                // Only the keypad plus and minus change stock. The main keyboard ones fall through
                // to the base filter.
                if (keypad) { LeggTil1Click(); return true; }
                break;
            case Qt::Key_Minus:
                if (keypad) { Trekk1Click(); return true; }
                break;
            default: break;
            }
        }
    }
    return TListForm::eventFilter(o, e);
}

// SetTable is called by name through the meta-object system with one int argument. Nothing is
// called when the tool window is not open, and every event still reaches the base handler.
void TProductListForm::changeEvent(QEvent* e)
{
    // The drag-and-drop tool follows the active list.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        if (QWidget* tool = Windows().find(WindowName<TDataToolForm>()))
            QMetaObject::invokeMethod(tool, "SetTable", Q_ARG(int, 110));
    TListForm::changeEvent(e);
}

// Maps a drop from the tool to an action by its kind and by the horizontal drop position x.
DropResult TProductListForm::GridDrop(const DropEvent& e)
{
    switch (e.kind) {
    case DropKind::Order:
        // Order drops sort by x: x=50 sorts by productcode, x=200 by producttext, and x=400 is
        // ignored.
        if (e.x >= 0 && e.x <= 100) return DropResult::Sort(QStringLiteral("productcode"));
        if (e.x > 100 && e.x <= 350) return DropResult::Sort(QStringLiteral("producttext"));
        return DropResult::Ignore();
    case DropKind::Where:
        // A where drop at x 575 or less is refused. Further right, it filters on the dropped
        // vendor value.
        if (e.x <= 575) return DropResult::Refuse();
        return DropResult::Filter(FieldCondition(QStringLiteral("vendor"), e.value(QStringLiteral("vendor")), true));
    case DropKind::Search:
        // A search drop matches its text against both the product text and the product code.
        return DropResult::Filter(
            SearchTerms({QStringLiteral("producttext"), QStringLiteral("productcode")}, e.text));
    case DropKind::All: return DropResult::Clear();
    case DropKind::Lock: return DropResult::Refuse();
    }
    // Any kind not handled above is refused.
    return DropResult::Refuse();
}

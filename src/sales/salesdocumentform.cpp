/*
 * Implements the base form shared by the order, offer, invoice and purchase-order windows. It
 * picks the document dataset by DocKind, builds the shared header controls and the line grid, and
 * keeps the shared ItemsQuery filtered to the shown document's lines. Which lines are selected is
 * tracked by linesOf_ together with the session's Items_WHERE and Items_AND. RefreshLines
 * reselects the lines and Recompute runs the kind's totals update. Two guards stop cascades: bulk_
 * counts operations in progress that write many lines, and refreshing_ blocks re-entry while lines
 * are reselected or the dataset is re-read. Showing a window closes the other document windows,
 * because all of them share ItemsQuery and the session ids.
 */
#include "sales/salesdocumentform.h"

#include "data/sqlcondition.h"
#include "sales/itemsaddform.h"

#include "core/dialogs.h"
#include "core/felles.h"
#include "data/datamodule.h"
#include "data/terminal.h"
#include "data/itemcopy.h"
#include "data/ordertotals.h"
#include "print/utskrift.h"
#include "ui/windowplacement.h"
#include "ui/windowregistry.h"
#include "ui/tablelookup.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

// The mail function shared by every document window starts empty; callers check it before use.
TSalesDocumentForm::MailFunction TSalesDocumentForm::SendEpost;

class TOrderDataForm;
class TOfferDataForm;
class TInvoiceDataForm;
class TPODataForm;

// Maps a kind to its registered window name, as used by Windows().find when closing the other
// document windows.
QString DocumentWindowClass(DocKind kind)
{
    switch (kind) {
    case DocKind::Order: return WindowName<TOrderDataForm>();
    case DocKind::Offer: return WindowName<TOfferDataForm>();
    case DocKind::Invoice: return WindowName<TInvoiceDataForm>();
    case DocKind::PO: return WindowName<TPODataForm>();
    }
    // Reached only for a value outside the four kinds; the caller then gets an empty name.
    return {};
}

namespace {
// Every kind has its own dataset in the data module; the form edits that dataset's current row.
Dataset* docDataset(TDatabaseModule& dm, DocKind kind)
{
    switch (kind) {
    case DocKind::Order: return &dm.OrderTable;
    case DocKind::Offer: return &dm.OfferTable;
    case DocKind::Invoice: return &dm.InvoiceTable;
    case DocKind::PO: return &dm.POTable;
    }
    return nullptr;
}
// Counts both Edit and Insert as editing, so a new unsaved row is treated like a changed one.
bool editing(const Dataset& ds) { return ds.state() == Dataset::Edit || ds.state() == Dataset::Insert; }
} // namespace

TSalesDocumentForm::TSalesDocumentForm(DocKind kind, QWidget* parent)
    : TDataForm(parent), kind_(kind), dm_(DataModule()), doc_(docDataset(dm_, kind))
{
    NumberEdit = edit("ordernumber", 90);
    DateEdit = new TDBDateEdit(doc_, "orderdate");
    DeliveryDateEdit = new TDBDateEdit(doc_, "deliverydate");
    SubjectEdit = edit("subject");
    TotalEdit = edit("ordertotal", 110, true);
    CompanyCombo = lookup("companyid", "company", "companyname", "companyname");
    CompanyCombo->setMaxVisibleItems(25);
    CompanyCombo->setMinimumWidth(220);
    UserCombo = lookup("userid", "users", "realname", "realname");
    ContactCombo = DatasetLookup(&dm_.MyConnection, &dm_.ContactQuery, QStringLiteral("contact"), QStringLiteral("realname"),
                                 doc_, QStringLiteral("external_contact"));
    ContactCombo->setMaxVisibleItems(15);
    StatusCombo = nullptr;  // the window's own list
    ConditionCombo = new TDBComboBox(doc_, "deliverycondition",
                                     {"EXW", "FCA", "FAS", "FOB", "CFR", "CIF", "DAF", "DES", "DEQ", "DDV", "DDP"}, true);
    CurrencyCombo = new TDBComboBox(doc_, "currency", {"NOK", "EUR", "USD", "SEK"}, true);
    PaymentCombo = new TDBComboBox(doc_, "payment",
                                   {"Kontant", "Omgående", "7 dager", "10 dager", "14 dager", "21 dager", "30 dager",
                                    "60 dager", "90 dager", "Fri måned og 30 dager", "Fri måned og 60 dager"},
                                   false);
    DeliveryAddressMemo = new TDBMemo(doc_, "deliveryaddress");
    DeliveryAddressMemo->setFixedHeight(64);
    connect(CompanyCombo, &QComboBox::activated, this, [this] { CompanyChosen(); });

    // The company as stored: what a choice in "Firma:" is compared with.
    auto track = [this] {
        // Updated while browsing or inserting, but not in Edit. This keeps the stored company as
        // the reference while the user edits. Example: the stored company is 12 and the user picks
        // 15; 15 differs, so address and contact are filled. Picking 15 again then matches the
        // updated value and overwrites nothing.
        if (!editing(*doc_) || doc_->state() == Dataset::Insert)
            knownCompany_ = doc_->isOpen() && !doc_->isEmpty() ? doc_->asInt("companyid") : 0;
    };
    connect(doc_, &Dataset::currentChanged, this, track);
    connect(doc_, &Dataset::rowsReset, this, track);
    connect(doc_, &Dataset::stateChanged, this, track);

    // Lines saved or deleted while this document is open: its totals.
    connect(&dm_.ItemsQuery, &Dataset::written, this, [this] {
        // Skipped during bulk operations, during a refresh, when hidden, when no document is
        // current in the session, or when ItemsQuery shows another selection. This means only
        // single line saves and deletes recompute here.
        if (bulk_ == 0 && !refreshing_ && isVisible() && currentDocId() != 0 && OwnLinesSelected()) Recompute();
    });
}

// The column in the item lines that links a line to its document, for example "poid" for a
// purchase order.
QString TSalesDocumentForm::itemKey() const
{
    switch (kind_) {
    case DocKind::Order: return QStringLiteral("orderid");
    case DocKind::Offer: return QStringLiteral("offerid");
    case DocKind::Invoice: return QStringLiteral("invoiceid");
    case DocKind::PO: return QStringLiteral("poid");
    }
    return {};
}

// Returns a reference into the session, so callers can assign the current id. Order is also the
// fallback.
int& TSalesDocumentForm::currentDocId() const
{
    switch (kind_) {
    case DocKind::Offer: return CurrentSession().CurrentOfferID;
    case DocKind::Invoice: return CurrentSession().CurrentInvoiceID;
    case DocKind::PO: return CurrentSession().CurrentPOID;
    case DocKind::Order: break;
    }
    return CurrentSession().CurrentOrderID;
}

QString TSalesDocumentForm::memoWindow() const
{
    switch (kind_) {
    case DocKind::Offer: return WindowName<TOfferMemoForm>();
    case DocKind::Invoice: return WindowName<TInvoiceMemoForm>();
    case DocKind::PO: return WindowName<TPOMemoForm>();
    case DocKind::Order: break;
    }
    return WindowName<TOrderMemoForm>();
}

qint64 TSalesDocumentForm::shownId() const
{
    // 0 means no row is shown. Callers use "<= 0" to refuse line work on an empty or unpositioned
    // dataset.
    return doc_->isOpen() && !doc_->isEmpty() && doc_->recNo() >= 0 ? doc_->currentId() : 0;
}

QString TSalesDocumentForm::number() const
{
    return doc_->isOpen() && !doc_->isEmpty() ? doc_->asString("ordernumber") : QString();
}

// The file name is built from prefix and number; with prefix "B" and number "1001" it is
// PdfFileName("B1001"). An empty number gives just the prefix.
QString TSalesDocumentForm::pdfFile(const QString& prefix) const { return PdfFileName(prefix + number()); }

bool TSalesDocumentForm::editingDoc() const { return editing(*doc_); }

bool TSalesDocumentForm::saveDoc()
{
    // The controls are committed first. A row in browse state needs no post, so true is returned.
    if (!CommitDataControls(this)) return false;
    if (editing(*doc_)) return doc_->post();
    return true;
}

TDBEdit* TSalesDocumentForm::edit(const QString& field, int width, bool readOnly)
{
    auto* e = new TDBEdit(doc_, field);
    if (width > 0) e->setFixedWidth(width);
    e->setReadOnly(readOnly);
    // Read-only fields also take no focus, so tabbing skips them.
    if (readOnly) e->setFocusPolicy(Qt::NoFocus);
    return e;
}

QWidget* TSalesDocumentForm::makeReferenceControls(References which)
{
    ProjectCombo = lookup("projectid", "project", "CONCAT(projectnumber, ' ', projectname)", "projectnumber");
    SystemCombo = lookup("systemid", "subproject", "CONCAT(systemnumber, ' ', systemname)", "systemnumber");
    // Basic gives project and system only. The other choices add asset, job, weight and volume,
    // and WithAssetAndTransport also adds transport.
    if (which != References::Basic) {
        AssetCombo = lookup("assetid", "asset", "CONCAT(assetnumber, ' ', assetname)", "assetnumber");
        JobCombo = lookup("jobid", "jobs", "CONCAT(job, ' ', subject)", "job");
    }
    PriceLockBox = new TDBCheckBox(QStringLiteral("Fast pris"), doc_, "pricelock");
    PriceLockBox->setValues(1, 0);
    LockedPriceEdit = edit("lockedprice", 110);
    // The returned row holds the fixed-price box and price; the caller places it in its own panel.
    QWidget* lock = inRow({PriceLockBox, LockedPriceEdit, new QWidget}, 2);
    PriceLockTextEdit = edit("pricelocktext");
    if (which != References::Basic) {
        WeightEdit = edit("weight", 90);
        VolumeEdit = edit("volume", 90);
    }
    DepartmentCombo = new TDBComboBox(doc_, "department", {}, true);
    if (which == References::WithAssetAndTransport) TransportCombo = new TDBComboBox(doc_, "transport", {}, true);
    return lock;
}

TDBLookupComboBox* TSalesDocumentForm::lookup(const QString& field, const QString& table, const QString& text,
                                              const QString& order)
{
    return TableLookup(&dm_.MyConnection, doc_, field, table, text, order);
}

QWidget* TSalesDocumentForm::addColumnsPanel(std::initializer_list<std::initializer_list<FieldRow>> columns)
{
    auto* p = new QWidget;
    auto* g = new QGridLayout(p);
    g->setContentsMargins(8, 6, 8, 6);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    int col = 0;
    // Each column uses two grid columns, label then control, and only the control column
    // stretches. A memo spans three rows, so the next field in that column starts three rows down.
    for (const auto& column : columns) {
        int row = 0;
        for (const FieldRow& r : column) {
            const bool memo = qobject_cast<QPlainTextEdit*>(r.control) != nullptr;
            // An empty label leaves the label cell blank, as the purchase order does for its
            // price-lock row.
            if (!r.label.isEmpty()) {
                auto* l = new QLabel(r.label);
                l->setAlignment(Qt::AlignRight | (memo ? Qt::AlignTop : Qt::AlignVCenter));
                l->setBuddy(r.control);
                g->addWidget(l, row, col);
            }
            // A memo takes three rows.
            g->addWidget(r.control, row, col + 1, memo ? 3 : 1, 1);
            row += memo ? 3 : 1;
        }
        g->setColumnStretch(col + 1, 1);
        col += 2;
    }
    // An extra stretching row below the deepest column pushes every field to the top.
    g->setRowStretch(g->rowCount(), 1);
    return addPanel(p);
}

void TSalesDocumentForm::setupItemGrid(const std::vector<GridColumn>& columns)
{
    ItemGrid = new TItemGrid(dm_);
    ItemGrid->setObjectName(kind_ == DocKind::PO ? QStringLiteral("POgrid") : QStringLiteral("ItemGrid"));
    ItemGrid->setColumns(columns);
    // A new line is allowed only after the header saves and has a positive id. The lines are
    // switched to this document if needed, and the session's current id for this kind is set to
    // it.
    ItemGrid->canAddLine = [this] {
        if (!saveDoc()) return false;
        if (shownId() <= 0) return false;
        if (!OwnLinesSelected()) SelectOwnLines(true);
        currentDocId() = int(shownId());
        return true;
    };
    ItemGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    setFooter(ItemGrid, 300);
    setClientWidth(990);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    // Actions given a key are also added to the grid with a WidgetWithChildrenShortcut context, so
    // the key acts only while the grid or its children have focus.
    auto add = [this](QMenu* m, const QString& caption, const QKeySequence& key, void (TSalesDocumentForm::*slot)()) {
        auto* a = new QAction(caption, this);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            ItemGrid->addAction(a);
        }
        m->addAction(a);
        connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
        return a;
    };
    SlettVare1 = add(PopupMenu2, "Slett vare", QKeySequence(Qt::CTRL | Qt::Key_Delete), &TSalesDocumentForm::SlettVare1Click);
    Varedata1 = add(PopupMenu2, "Varedata", QKeySequence(), &TSalesDocumentForm::Varedata1Click);
    QMenu* list = PopupMenu2->addMenu(QStringLiteral("Vareliste"));
    Vareliste1 = list->menuAction();
    Kopier1 = add(list, "Kopier", QKeySequence(), &TSalesDocumentForm::Kopier1Click);
    LimInn1 = add(list, "Lim inn", QKeySequence(), &TSalesDocumentForm::LimInn1Click);
    SlettAlle1 = add(list, "Slett", QKeySequence(), &TSalesDocumentForm::SlettAlle1Click);
    KlippUt1 = add(list, "Klipp ut", QKeySequence(), &TSalesDocumentForm::KlippUt1Click);
    OppdaterVarer1 = add(PopupMenu2, "Oppdater", QKeySequence(), &TSalesDocumentForm::OppdaterVarer1Click);
    HentVare1 = add(PopupMenu2, "Hent inn vare med varenummer", QKeySequence(Qt::Key_F11),
                    &TSalesDocumentForm::HentVare1Click);
    Vareregister1 = add(PopupMenu2, "Vareregister", QKeySequence(Qt::Key_F12), &TSalesDocumentForm::Vareregister1Click);
    LesTerminal1 = add(PopupMenu2, "Les inn fra Håndterminal", QKeySequence(), &TSalesDocumentForm::LesTerminal1Click);
    // Shown in the menu only: the grid's own keys and the window's F5 and
    // F4 do the work, so no key is claimed twice.
    Varedata1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    OppdaterVarer1->setShortcut(QKeySequence(Qt::Key_F5));
    LesTerminal1->setShortcut(QKeySequence(Qt::Key_F4));
    for (QAction* a : {Varedata1, OppdaterVarer1, LesTerminal1}) a->setShortcutContext(Qt::WidgetShortcut);
    connect(PopupMenu2, &QMenu::aboutToShow, this, &TSalesDocumentForm::PopupMenu2Popup);
    connect(ItemGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu2->popup(ItemGrid->viewport()->mapToGlobal(p)); });
    // The line menu's items follow the lines live, like the window menu.
    connect(&dm_.ItemsQuery, &Dataset::stateChanged, this, &TSalesDocumentForm::PopupMenu2Popup);
    // The window menu's Save and Cancel also follow the line's edit state; see PopupMenu1Popup.
    connect(&dm_.ItemsQuery, &Dataset::stateChanged, this, &TSalesDocumentForm::PopupMenu1Popup);
    connect(&dm_.ItemsQuery, &Dataset::currentChanged, this, &TSalesDocumentForm::PopupMenu2Popup);
    connect(&dm_.ItemsQuery, &Dataset::rowsReset, this, &TSalesDocumentForm::PopupMenu2Popup);
    PopupMenu2Popup();
}

// --- The lines -------------------------------------------------------------------

bool TSalesDocumentForm::OwnLinesSelected() const
{
    // All four must agree. Example: for purchase order 57, Items_WHERE must be exactly "poid=57",
    // Items_AND must be empty, the query text must contain " WHERE poid=57", and linesOf_ must be
    // 57.
    const qint64 id = shownId();
    if (id <= 0 || !dm_.ItemsQuery.isOpen()) return false;
    const QString cond = itemKey() + '=' + QString::number(id);
    return CurrentSession().Items_WHERE == cond && CurrentSession().Items_AND.isEmpty() && dm_.ItemsQuery.sql().contains(" WHERE " + cond) &&
           linesOf_ == id;
}

void TSalesDocumentForm::SelectOwnLines(bool force)
{
    if (!force && OwnLinesSelected()) return;
    Dataset& items = dm_.ItemsQuery;
    // A pending line edit is posted before the query is reselected; if that post fails, the edit
    // is dropped.
    if (editing(items) && !items.post()) items.cancel();
    const qint64 id = shownId();
    // Without a shown row the lines are selected with key 0 instead of the last document's id.
    CurrentSession().Items_WHERE = SqlEquals(itemKey(), id > 0 ? id : 0);
    CurrentSession().Items_AND.clear();
    // Reselecting runs under bulk_, so that no written signal during the re-query starts a
    // Recompute.
    ++bulk_;
    dm_.ItemsSQLSelect();
    --bulk_;
    // Records the document the lines now belong to; OwnLinesSelected and IdEditChange compare
    // against this value.
    linesOf_ = id;
}

void TSalesDocumentForm::RefreshLines()
{
    // refreshing_ makes a nested call return at once, for example from IdEditChange while the
    // lines are being reselected.
    if (refreshing_) return;
    refreshing_ = true;
    const qint64 id = shownId();
    // The session id follows the shown row, including 0 when none is shown.
    currentDocId() = int(id);
    SelectOwnLines(true);
    if (id > 0) Recompute();
    PopupMenu2Popup();
    refreshing_ = false;
}

bool TSalesDocumentForm::Recompute()
{
    if (shownId() <= 0) return false;
    // The lines are reselected only when they are not already this document's. Then the kind's
    // update runs under bulk_, so its own line writes do not call Recompute again.
    SelectOwnLines(false);
    ++bulk_;
    bool ok = false;
    switch (kind_) {
    case DocKind::Order: ok = OrderUpdate(dm_); break;
    case DocKind::Offer: ok = OfferUpdate(dm_); break;
    case DocKind::Invoice: ok = InvoiceUpdate(dm_); break;
    case DocKind::PO: ok = POUpdate(dm_); break;
    }
    --bulk_;
    return ok;
}

bool TSalesDocumentForm::withOwnLines(const std::function<void()>& body)
{
    // The body runs only after the header is saved and has a positive id; otherwise false is
    // returned and nothing runs.
    if (!saveDoc()) return false;
    if (shownId() <= 0) return false;
    SelectOwnLines(true);
    body();
    return true;
}

// --- Window behaviour -----------------------------------------------------------

void TSalesDocumentForm::IdEditChange()
{
    TDataForm::IdEditChange();
    // Lines are reselected only when the shown id differs from linesOf_. An inserted row, which
    // has no id yet, is skipped.
    if (isVisible() && !refreshing_ && doc_->state() != Dataset::Insert && shownId() != linesOf_) RefreshLines();
}

void TSalesDocumentForm::Nypost1Click()
{
    TDataForm::Nypost1Click();
    // A new document is saved at once, so that it has its id and number
    // before lines are added; it stays in edit state for the user.
    if (doc_->state() != Dataset::Insert) return;
    if (!doc_->post()) return;
    // Back in edit state after the post, the row now has its stored id, and RefreshLines selects
    // its (empty) set of lines.
    doc_->edit();
    RefreshLines();
}

void TSalesDocumentForm::Lagre1Click()
{
    TDataForm::Lagre1Click();
    // Lines are refreshed only when the save left edit state; a failed post leaves the row editing
    // and skips the refresh.
    if (!editingDoc()) RefreshLines();
}

void TSalesDocumentForm::Avbryt1Click()
{
    // With a line being edited, Avbryt drops the line's changes first.
    if (editing(dm_.ItemsQuery) && ItemGrid->hasFocus()) {
        // Only the line's changes are dropped; the header's edit stays as it is.
        ItemGrid->CancelLine();
        return;
    }
    TDataForm::Avbryt1Click();
}

void TSalesDocumentForm::FormShow()
{
    // The other document windows close first: their lines are saved and
    // their totals recomputed before this document's lines are selected.
    for (DocKind k : {DocKind::Order, DocKind::Offer, DocKind::Invoice, DocKind::PO}) {
        if (k == kind_) continue;
        // Closing runs the other window's FormClose, which saves and recomputes before this window
        // takes over ItemsQuery.
        if (QWidget* w = Windows().find(DocumentWindowClass(k)); w && w->isVisible()) w->close();
    }
    TDataForm::FormShow();
    const bool wasEditing = editing(*doc_);
    if (!wasEditing) {
        // The row changes the re-read goes through do not each select and
        // recompute the lines: that is done once, for the row it ends on.
        refreshing_ = true;
        // Re-reads the document dataset; refreshing_ blocks per-row line reselects during the
        // re-read.
        dm_.TableOpen(*doc_, true, false);
        refreshing_ = false;
    } else if (doc_->state() == Dataset::Insert) IdEditChange();
    // linesOf_ is reset so that OwnLinesSelected stays false until RefreshLines selects the lines
    // again.
    linesOf_ = -1;
    RefreshLines();
    PopupMenu2Popup();
}

void TSalesDocumentForm::FormClose()
{
    TDataForm::FormClose();
    // The session id is cleared first, so the written handler's "currentDocId() != 0" check fails
    // from here on. Then one explicit Recompute runs for the shown document.
    currentDocId() = 0;
    if (editing(*doc_)) doc_->post();
    if (shownId() > 0) Recompute();
    linesOf_ = -1;
}

void TSalesDocumentForm::CompanyChosen()
{
    const qint64 company = CompanyCombo->currentKey();
    // The row goes into edit if needed; if it cannot, the choice is ignored.
    if (!editing(*doc_) && !doc_->edit()) return;
    if (doc_->asInt("companyid") != company) doc_->setValue("companyid", company);
    // The contact list is narrowed to the chosen company before the early return, so it matches
    // even when the same company is picked again.
    CurrentSession().Contact_WHERE = SqlEquals(QStringLiteral("companyid"), company);
    dm_.ContactSQLSelect();
    ContactCombo->reloadList();
    if (company == knownCompany_) return;  // the same company again: nothing is overwritten
    knownCompany_ = company;
    // The company's own row, over the whole table.
    auto r = dm_.MyConnection.query(
        QStringLiteral("SELECT companyname, streetaddress, postalcode, city, defaultcontact FROM company WHERE id=%1")
            .arg(company));
    if (!r || !r->next()) return;
    if (companyFillsAddress)
        doc_->setValue("deliveryaddress", r->value(0) + "\r\n" + r->value(1) + "\r\n" + r->value(2) + " " + r->value(3));
    // The company's default contact is set even where companyFillsAddress is false, as in the
    // purchase order.
    doc_->setValue("external_contact", r->toLongLong(4));
}

QString TSalesDocumentForm::ContactEmail() const
{
    const qint64 id = doc_->asInt("external_contact");
    // Without a contact the address is empty, and no query is run.
    if (id <= 0) return {};
    return dm_.MyConnection.scalar(QStringLiteral("SELECT email FROM contact WHERE id=%1").arg(id));
}

// --- The item-line menu ---------------------------------------------------------

void TSalesDocumentForm::PopupMenu1Popup()
{
    TDataForm::PopupMenu1Popup();
    // While a line is being edited, Save and Cancel stay enabled even if the base menu disabled
    // them.
    if (isVisible() && editing(dm_.ItemsQuery)) {
        Lagre1->setEnabled(true);
        Avbryt1->setEnabled(true);
    }
}

void TSalesDocumentForm::PopupMenu2Popup()
{
    // Does nothing before setupItemGrid has created the menu, since the signals may arrive
    // earlier.
    if (!PopupMenu2) return;
    const Dataset& items = dm_.ItemsQuery;
    const bool open = isVisible() && shownId() > 0;
    // Line actions need a current line of a shown, saved document; list actions only need the
    // document.
    const bool hasLine = open && items.isOpen() && !items.isEmpty() && items.recNo() >= 0;
    SlettVare1->setEnabled(hasLine);
    Varedata1->setEnabled(hasLine && Windows().has<TProductDataForm>());
    Kopier1->setEnabled(hasLine);
    SlettAlle1->setEnabled(hasLine);
    KlippUt1->setEnabled(hasLine);
    // Paste is offered only when the temp file written by Kopier or Klipp ut exists.
    LimInn1->setEnabled(open && QFile::exists(ItemsTempFile()));
    OppdaterVarer1->setEnabled(open);
    HentVare1->setEnabled(open && Windows().has<TItemsAddForm>());
    Vareregister1->setEnabled(open && Windows().has<TProductListForm>());
    LesTerminal1->setEnabled(open && Windows().has<TProductTerminalForm>());
}

void TSalesDocumentForm::SlettVare1Click()
{
    Dataset& items = dm_.ItemsQuery;
    if (!items.isOpen() || items.isEmpty() || items.recNo() < 0) return;
    items.remove();  // asks first; the totals follow through the write
}

void TSalesDocumentForm::Varedata1Click()
{
    Dataset& items = dm_.ItemsQuery;
    if (!items.isOpen() || items.isEmpty()) return;
    ProductValues p;
    // The product is found by the line's product code; an unknown code only shows a message.
    if (!FindProduct(dm_.MyConnection, items.asString("productcode"), p)) {
        CurrentDialogs()->ShowMessage(QStringLiteral("Finner ikke varen i vareregisteret"), QStringLiteral("VAREDATA"));
        return;
    }
    if (!Windows().has<TProductDataForm>()) return;
    // The product record window shows the product dataset's current row:
    // that row is the product, whatever the list was filtered on.
    Dataset& products = dm_.ProductTable;
    // When the product row is not found in the dataset as it stands, the dataset is filtered to
    // that one id and reopened, so the product window shows that row.
    if (!products.isOpen() || !products.locate(QStringLiteral("id"), p.id)) {
        products.setFilter(SqlEquals(QStringLiteral("id"), p.id));
        dm_.TableOpen(products, true, false);
    }
    Windows().show<TProductDataForm>();
}

void TSalesDocumentForm::Kopier1Click()
{
    withOwnLines([this] { CopyItemsToFile(dm_); });
    // Refreshed so that Lim inn becomes enabled once the copy has written its file.
    PopupMenu2Popup();
}

void TSalesDocumentForm::LimInn1Click()
{
    withOwnLines([this] {
        currentDocId() = int(shownId());
        // bulk_ keeps each pasted line from triggering its own Recompute; one Recompute runs after
        // the paste.
        ++bulk_;
        // Pasted lines take today's prices from the whole product table.
        Dataset& products = dm_.ProductTable;
        const QString filter = products.filter();
        const bool wasOpen = products.isOpen();
        // An open filter is cleared, or a closed table opened, for the paste only. Afterwards the
        // old filter is restored and the table reopened, or closed again if it was closed before.
        if (!wasOpen || !filter.isEmpty()) {
            products.setFilter(QString());
            dm_.TableOpen(products, wasOpen, false);
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Controls are detached during the paste and reattached after it; the wait cursor is
        // pushed and popped around the same span.
        dm_.ItemsQuery.disableControls();
        PasteItemsFromFile(dm_);
        dm_.ItemsQuery.enableControls();
        QApplication::restoreOverrideCursor();
        if (!filter.isEmpty() || !wasOpen) {
            products.setFilter(filter);
            if (wasOpen) dm_.TableOpen(products, true, false);
            else products.close();
        }
        --bulk_;
        Recompute();
    });
}

void TSalesDocumentForm::SlettAlle1Click()
{
    withOwnLines([this] {
        ++bulk_;
        // DeleteItems starts from the first selected line; bulk_ defers the totals to the single
        // Recompute after it.
        dm_.ItemsQuery.first();
        DeleteItems(dm_);
        --bulk_;
        Recompute();
    });
}

void TSalesDocumentForm::KlippUt1Click()
{
    withOwnLines([this] {
        // The lines are deleted only when the copy to the file succeeded, so a failed cut loses
        // nothing.
        if (!CopyItemsToFile(dm_)) return;
        ++bulk_;
        dm_.ItemsQuery.first();
        DeleteItems(dm_);
        --bulk_;
        Recompute();
    });
}

void TSalesDocumentForm::OppdaterVarer1Click()
{
    if (!saveDoc()) return;
    // Forces a re-query even when the lines already look selected, then recomputes the totals.
    SelectOwnLines(true);
    Recompute();
}

void TSalesDocumentForm::HentVare1Click()
{
    if (!saveDoc() || shownId() <= 0) return;
    // The add dialog works on the session's current id, so it is set here before the modal window
    // opens.
    SelectOwnLines(false);
    currentDocId() = int(shownId());
    CurrentSession().ItemsAddMode = 1;
    Windows().showModal(WindowName<TItemsAddForm>());
}

void TSalesDocumentForm::Vareregister1Click()
{
    // The product list opens only for a saved document with an id.
    if (!saveDoc() || shownId() <= 0) return;
    Windows().show<TProductListForm>();
}

void TSalesDocumentForm::LesTerminal1Click()
{
    // The document whose window is showing; the invoice wins over both.
    auto visible = [](const QString& name) {
        QWidget* w = Windows().find(name);
        return w && w->isVisible();
    };
    // The order and purchase-order checks exclude each other; the invoice check is separate and
    // runs last, so it overrides either.
    if (visible(WindowName<TOrderDataForm>())) TerminalProgram = 1;
    else if (visible(WindowName<TPODataForm>())) TerminalProgram = 2;
    if (visible(WindowName<TInvoiceDataForm>())) TerminalProgram = 3;
    Windows().show<TProductTerminalDialogForm>();
}

// --- Memo windows ------------------------------------------------------------------

TDocMemoForm::TDocMemoForm(DocKind kind, QWidget* parent) : QWidget(parent, Qt::Window)
{
    // Binds a memo to the kind's document dataset field "object_text". Order, invoice and purchase
    // order have a placement key; the offer has none, so its window position is neither restored
    // nor saved. The purchase order restores its position only.
    TDatabaseModule& dm = DataModule();
    Dataset* ds = docDataset(dm, kind);
    switch (kind) {
    case DocKind::Order:
        setWindowTitle(QStringLiteral("Ordrenotat"));
        placementKey_ = QStringLiteral("OrderMemoForm");
        break;
    case DocKind::PO:
        setWindowTitle(QStringLiteral("Innkjøpsnotat"));
        placementKey_ = QStringLiteral("POMemoForm");
        onlyPosition_ = true;
        break;
    case DocKind::Invoice:
        setWindowTitle(QStringLiteral("Fakturanotat"));
        placementKey_ = QStringLiteral("InvoiceMemoForm");
        break;
    case DocKind::Offer: setWindowTitle(QStringLiteral("Tilbudsnotat")); break;
    }
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    Memo = new TDBMemo(ds, QStringLiteral("object_text"));
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    v->addWidget(Memo);
    resize(420, 300);
}

void TDocMemoForm::showEvent(QShowEvent* e)
{
    // Placement is loaded only for a show the program itself causes, not for spontaneous ones.
    if (!e->spontaneous() && !placementKey_.isEmpty())
        LoadWindow(this, placementKey_, onlyPosition_ ? QStringLiteral("OnlyPos") : QString());
    QWidget::showEvent(e);
}

void TDocMemoForm::closeEvent(QCloseEvent* e)
{
    // The memo's text is committed to the dataset before the window closes and its placement is
    // saved.
    Memo->commit();
    if (!placementKey_.isEmpty()) SaveWindow(this, placementKey_, QString());
    QWidget::closeEvent(e);
}

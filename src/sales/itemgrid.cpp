/*
 * The grid model and grid view for a document's item lines, both bound to the data module's
 * ItemsQuery. ItemsModel decides which cells can be edited and writes edited text into the
 * dataset, then reports a committed product code through its productCodeCommitted callback.
 * TItemGrid installs that callback in setColumns and answers it by copying the found product into
 * the line. As soon as an editor opens, the line goes into edit; with productLookup on, each
 * keystroke in the product-code editor looks the code up and fills the line, putting back the
 * earlier values when the code stops matching. Keys that leave an editor are caught by
 * eventFilter, and commitEditor uses inCommit_ and saveAfterCommit_ so that a product copied
 * during the commit is posted only after the editor has closed.
 */
#include "sales/itemgrid.h"

#include "data/datamodule.h"
#include "data/itemcopy.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
// True while the dataset holds an unposted change (Edit or Insert state); the methods below test
// it before posting or cancelling a line.
bool editing(const Dataset& ds) { return ds.state() == Dataset::Edit || ds.state() == Dataset::Insert; }
} // namespace

ItemsModel::ItemsModel(Dataset* ds, QObject* parent) : GridModel(ds, parent) {}

bool ItemsModel::readOnlyField(const QString& field)
{
    // Sums and linking document numbers are never edited in the grid, whatever table they come
    // from; the check ignores case, so "Sum" also matches.
    static const QStringList fixed = {"sum", "sumcost", "id", "ordernumber", "ponumber", "offernumber",
                                      "invoicenumber", "projectnumber"};
    return fixed.contains(field, Qt::CaseInsensitive);
}

Qt::ItemFlags ItemsModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = GridModel::flags(index);
    const int col = fieldOfColumn(index.column());
    // A column with no field keeps the base flags unchanged.
    if (col < 0) return f;
    const FieldInfo& info = dataset()->fieldInfo(col);
    // A cell is editable only when its field belongs to a table, is not a lookup field and is not
    // in the fixed list.
    if (!info.table.isEmpty() && !info.lookup && !readOnlyField(info.name)) f |= Qt::ItemIsEditable;
    return f;
}

QVariant ItemsModel::data(const QModelIndex& index, int role) const
{
    // The editor opens with the displayed text rather than the raw value, and setData compares
    // against that same text.
    if (role == Qt::EditRole) {
        const int col = fieldOfColumn(index.column());
        if (col < 0) return {};
        return dataset()->displayText(index.row(), col);
    }
    return GridModel::data(index, role);
}

bool ItemsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid()) return false;
    Dataset* ds = dataset();
    const int col = fieldOfColumn(index.column());
    if (col < 0 || !ds->isOpen()) return false;
    // setValue works on the current record, so the dataset first moves to the edited row; if it
    // cannot move, the edit is refused.
    if (index.row() != ds->recNo() && !ds->moveTo(index.row())) return false;
    const FieldInfo& info = ds->fieldInfo(col);
    QString text = value.toString();
    // An unchanged cell is no edit.
    if (text == ds->displayText(index.row(), col)) return true;
    const bool number = info.kind == FieldKind::Integer || info.kind == FieldKind::Float;
    // An emptied number cell is stored as 0: clearing "itemcount" writes "0" rather than an empty
    // value.
    if (number && text.trimmed().isEmpty()) text = QStringLiteral("0");
    if (!ds->setValue(col, text)) return false;
    // The callback runs only after the value has been accepted, with the code trimmed, so a
    // rejected value never starts a product lookup.
    if (info.name.compare(QLatin1String("productcode"), Qt::CaseInsensitive) == 0 && productCodeCommitted)
        productCodeCommitted(text.trimmed());
    return true;
}

TItemGrid::TItemGrid(TDatabaseModule& dm, QWidget* parent) : DataGrid(parent), dm_(dm)
{
    // Editing starts on any key, a double-click or the platform's edit key; single cells are
    // selected, and Tab moves from cell to cell.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setShowGrid(true);
    setTabKeyNavigation(true);
}

void TItemGrid::setColumns(const std::vector<GridColumn>& columns)
{
    setDataset(&dm_.ItemsQuery, columns);
    items_ = qobject_cast<ItemsModel*>(gridModel());
    // items_ stays null, and no callback is wired, when the created model is not an ItemsModel.
    if (items_) items_->productCodeCommitted = [this](const QString& code) { ProductCodeCommitted(code); };
}

GridModel* TItemGrid::createModel(Dataset* ds) { return new ItemsModel(ds, this); }

bool TItemGrid::ProductCodeCommitted(const QString& code)
{
    // Returns false when lookup is off, the code is empty or FindProduct finds nothing; otherwise
    // it returns the result of the copy.
    if (!productLookup || code.isEmpty()) return false;
    ProductValues p;
    if (!FindProduct(dm_.MyConnection, code, p)) return false;
    // While the grid hands an editor over, the line is saved once the
    // editor has closed: a save in the middle of the hand-over would leave
    // the editor behind on a line that moved.
    if (inCommit_) {
        saveAfterCommit_ = true;
        // The copy gets an extra false, and the save is left to commitEditor through
        // saveAfterCommit_.
        return CopyProductToItems(dm_, p, false, 1, false);
    }
    return CopyProductToItems(dm_, p, false, 1);
}

void TItemGrid::TitleClick(int column)
{
    // Clicking a header sorts only while titleSort is on.
    if (titleSort) ItemTitleClick(column);
}

void TItemGrid::ItemTitleClick(int column)
{
    Dataset& items = dm_.ItemsQuery;
    if (!gridModel() || !items.isOpen()) return;
    const int f = gridModel()->fieldOfColumn(column);
    if (f < 0) return;
    const QString field = items.fieldName(f);
    // Pending changes are posted before the requery; if the post fails, the sort is abandoned and
    // the edit stays in place.
    if (editing(items) && !items.post()) return;
    // The sort always starts with "mark": clicking "price" gives "mark,price", and clicking "mark"
    // itself gives just "mark".
    CurrentSession().Items_ORDER = field.compare(QLatin1String("mark"), Qt::CaseInsensitive) == 0 ? QStringLiteral("mark")
                                                                                 : QStringLiteral("mark,") + field;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    dm_.ItemsSQLSelect();
    QApplication::restoreOverrideCursor();
}

bool TItemGrid::PostLine()
{
    Dataset& items = dm_.ItemsQuery;
    // Nothing to post counts as success, so callers can post without checking the state first.
    if (!editing(items)) return true;
    return items.post();
}

void TItemGrid::CancelLine()
{
    Dataset& items = dm_.ItemsQuery;
    if (editing(items)) items.cancel();
}

bool TItemGrid::AddLine()
{
    Dataset& items = dm_.ItemsQuery;
    if (!items.isOpen()) return false;
    // Refused when the query is closed, when a set canAddLine callback says no, or when the
    // pending line cannot be posted.
    if (canAddLine && !canAddLine()) return false;
    if (editing(items) && !items.post()) return false;
    if (!items.insert()) return false;
    // Finds the first column bound to "productcode" so the new line starts there, falling back to
    // column 0 if no such column exists.
    const int codeColumn = [this] {
        for (int c = 0; gridModel() && c < gridModel()->columnCount(); ++c) {
            const int f = gridModel()->fieldOfColumn(c);
            if (f >= 0 && dm_.ItemsQuery.fieldName(f).compare(QLatin1String("productcode"), Qt::CaseInsensitive) == 0)
                return c;
        }
        return 0;
    }();
    const QModelIndex i = gridModel()->index(items.recNo(), codeColumn);
    if (i.isValid()) setCurrentIndex(i);
    return true;
}

namespace {
// The line fields a typed product code may overwrite. ProductCodeTyped saves and restores them by
// position, so both loops depend on this order.
const char* const shownFields[] = {"producttext", "price", "itemcount", "piece", "cost", "mark"};
} // namespace

bool TItemGrid::isProductCodeColumn(int column) const
{
    if (!gridModel()) return false;
    const int f = gridModel()->fieldOfColumn(column);
    return f >= 0 && dm_.ItemsQuery.fieldName(f).compare(QLatin1String("productcode"), Qt::CaseInsensitive) == 0;
}

bool TItemGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const bool opened = DataGrid::edit(index, trigger, event);
    QWidget* editor = opened ? indexWidget(index) : nullptr;
    if (!editor) return opened;
    // The grid sees the editor's keys before the editor's own handling.
    editor->installEventFilter(this);
    // Typing into a cell is editing the line: the window's Lagre and
    // Avbryt apply to it from the first key.
    Dataset& items = dm_.ItemsQuery;
    if (index.row() == items.recNo() && !editing(items)) items.edit();
    // Only the product-code editor with lookup on reacts to typing; textEdited fires for the
    // user's edits and not for setText. shown_ is reset so that values saved in an earlier edit
    // are not restored here.
    if (productLookup && isProductCodeColumn(index.column())) {
        shown_ = {};
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            connect(line, &QLineEdit::textEdited, this, [this](const QString& t) { ProductCodeTyped(t.trimmed()); });
    }
    return opened;
}

// Example on row 3: the first matching code saves the six fields and copies the product; later
// matches copy again without saving again, so the saved values stay the ones from before the
// lookup. When the text no longer matches, or is empty, the saved values are written back, but
// only if the grid is still on row 3 and the line is in edit.
void TItemGrid::ProductCodeTyped(const QString& code)
{
    Dataset& items = dm_.ItemsQuery;
    if (!productLookup || !items.isOpen() || items.recNo() < 0) return;
    ProductValues p;
    const bool found = !code.isEmpty() && FindProduct(dm_.MyConnection, code, p);
    if (found) {
        if (!shown_.active || shown_.row != items.recNo()) {
            shown_ = {true, items.recNo(), {}};
            for (const char* f : shownFields) shown_.values << items.value(QLatin1String(f));
        }
        CopyProductToItems(dm_, p, false, 1, false);
    } else if (shown_.active && shown_.row == items.recNo() && editing(items)) {
        int i = 0;
        for (const char* f : shownFields) items.setValue(QLatin1String(f), shown_.values.value(i++));
        shown_.active = false;
    }
}

bool TItemGrid::eventFilter(QObject* o, QEvent* e)
{
    // Only key presses in the editor that is currently open are handled here; everything else goes
    // to DataGrid.
    if (e->type() == QEvent::KeyPress && o == openEditor()) {
        auto* k = static_cast<QKeyEvent*>(e);
        switch (k->key()) {
        case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Up:
        case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Insert:
            // What the editor shows goes into the line at once, the editor
            // closes, and the key does what it does in the grid.
            commitEditor();
            setFocus();
            // The grid gets the same key event, so Enter posts the line and Down moves or adds a
            // line; returning true keeps the key away from the editor.
            keyPressEvent(k);
            return true;
        default:
            break;
        }
    }
    return DataGrid::eventFilter(o, e);
}

bool TItemGrid::commitEditor()
{
    // saveAfterCommit_ is cleared first so a flag left over from an earlier commit cannot post the
    // line, and inCommit_ makes ProductCodeCommitted, reached through setData, defer its save.
    inCommit_ = true;
    saveAfterCommit_ = false;
    DataGrid::commitPending();
    inCommit_ = false;
    // Cleared so that values saved during typing are not restored after the commit.
    shown_ = {};
    // Returns true unless a deferred post fails.
    if (!saveAfterCommit_) return true;
    saveAfterCommit_ = false;
    return PostLine();
}

bool TItemGrid::commitPending()
{
    // Commits the editor, then posts any line still in edit; the result is that of PostLine.
    commitEditor();
    return PostLine();
}

void TItemGrid::keyPressEvent(QKeyEvent* e)
{
    // The keypad modifier counts as plain, so keypad Enter behaves like Return.
    const bool plain = e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier;
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Ctrl+Enter is always consumed here, even when no ctrlEnter callback is set.
    if (enter && (e->modifiers() & Qt::ControlModifier)) {
        if (ctrlEnter) ctrlEnter();
        return;
    }
    if (enter && plain) {
        PostLine();
        return;
    }
    if (e->key() == Qt::Key_Escape && plain) {
        CancelLine();
        return;
    }
    const int rows = gridModel() ? gridModel()->rowCount() : 0;
    // An empty grid counts as being on its last line, so Down there adds the first line.
    const bool onLast = rows == 0 || currentIndex().row() == rows - 1;
    if (plain && (e->key() == Qt::Key_Insert || (e->key() == Qt::Key_Down && onLast))) {
        // Down on the last line makes a new one, unless that line is itself
        // new and still empty.
        Dataset& items = dm_.ItemsQuery;
        if (e->key() == Qt::Key_Down && items.state() == Dataset::Insert && items.asString("productcode").isEmpty())
            return;
        AddLine();
        return;
    }
    // In an empty grid, a printable key without Ctrl first creates a line, and the base handler
    // then passes the key to it; if no line can be added, the key is dropped.
    if (rows == 0 && !e->text().isEmpty() && e->text().at(0).isPrint() && !(e->modifiers() & Qt::ControlModifier)) {
        if (!AddLine()) return;
    }
    DataGrid::keyPressEvent(e);
}

/*
 * Builds the calendar list and the time registration list over the shared calendar dataset, and
 * the context menu both windows share. Each constructor binds the dataset with its columns, sets
 * the sort keys, the search fields and the record window, then builds the menu. The fixed filters
 * rebuild their conditions from the login in force each time they fire. "Hent til ordre" transfers
 * hours to the session's current order, and the "Avansert" items point the common source at the
 * calendar table before opening their windows. The registration list paints coloured marks in
 * three narrow columns, taken from each row's values.
 */
#include "calendar/calendarlistform.h"

#include "calendar/calendardataform.h"
#include "core/dialogs.h"
#include "core/session.h"
#include "data/datamodule.h"
#include "sales/orderdataform.h"
#include "ui/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>

using namespace CalendarRules;

namespace {

// True while the dataset holds a row being edited or inserted that is not yet posted.
bool editing(const Dataset& ds) { return ds.state() == Dataset::Edit || ds.state() == Dataset::Insert; }

// Pairs a shown text column with the field given as its sort key, e.g. "calendar_initials" with
// "userid". The static table is built once, on the first call.
const QHash<QString, QString>& sortKeys()
{
    static const QHash<QString, QString> keys{{QStringLiteral("calendar_initials"), QStringLiteral("userid")},
                                              {QStringLiteral("ordernumber"), QStringLiteral("orderid")},
                                              {QStringLiteral("projectnumber"), QStringLiteral("projectid")},
                                              {QStringLiteral("systemnumber"), QStringLiteral("systemid")},
                                              {QStringLiteral("assetnumber"), QStringLiteral("assetid")}};
    return keys;
}

// The "T", "S" and "." columns: a white cell with a coloured block.
class MarkDelegate : public QStyledItemDelegate {
public:
    MarkDelegate(const TCalendarRegListForm* list, QObject* parent) : QStyledItemDelegate(parent), list_(list) {}
    // The default painting runs first and is then covered in white, so the cell's own value never
    // shows. The block is inset 5 pixels at the top, bottom and left (6 on the left in the type
    // column) and reaches the right edge: a 12×20 status cell gives a 7×10 block.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(p, option, index);
        const int column = index.column();
        const bool typeColumn = column == TCalendarRegListForm::TimeTypeColumn;
        const QRect cell = option.rect.adjusted(typeColumn ? 1 : 0, 1, 0, -1);
        p->fillRect(cell, Qt::white);
        const Mark m = list_->markAt(index.row(), column);
        // An empty mark leaves the cell plain white.
        if (!m.shown) return;
        p->fillRect(option.rect.adjusted(typeColumn ? 6 : 5, 5, 0, -5), QColor::fromRgb(m.rgb));
    }

private:
    const TCalendarRegListForm* list_;
};

void setupGrid(TListForm* list)
{
    list->Grid->setSortKeys(sortKeys());
}

}  // namespace

// --- The shared menu ---------------------------------------------------------------

void CalendarListMenu::build(TListForm* list)
{
    list_ = list;
    // The fixed filters, before "Vis alle". The login may change after the
    // window is made, so the conditions naming the user are built on use.
    for (const Filter& f : CalendarRules::Filters(0)) {
        // Captions and names come from Filters(0); the condition made here serves only
        // addFixedFilter's handler, which is disconnected below.
        QAction* a = list->addFixedFilter(f.caption, f.condition);
        a->setObjectName(f.name);
        // addFixedFilter's own handler applies the condition made now; the
        // user's own filters take the login of the moment instead.
        a->disconnect(list);
        const QString name = f.name;
        // Each trigger rebuilds the filter list for the current login and applies every condition
        // whose name matches; if none matches, nothing is applied.
        QObject::connect(a, &QAction::triggered, list, [list, name] {
            for (const Filter& g : CalendarRules::Filters(CurrentSession().MyLoginID))
                if (g.name == name) list->ApplyFilter(g.condition);
        });
        // Each filter is kept together with its action.
        Filters.emplace_back(f, a);
    }
    list->Sketter1->setText(QStringLiteral("Filtrer etter .."));

    QMenu* m = list->PopupMenu1;
    N1 = m->addSeparator();
    Henttilordre1 = m->addAction(QStringLiteral("Hent til ordre"));
    Henttilordre1->setObjectName(QStringLiteral("Henttilordre1"));
    QObject::connect(Henttilordre1, &QAction::triggered, list, [list] { Henttilordre1Click(list); });
    N2 = m->addSeparator();
    Avansert1 = list->addSubMenu(QStringLiteral("Avansert"));
    Avansert1->setObjectName(QStringLiteral("Avansert1"));
    Postinformasjon1 = list->addWindowItem<TPostinfoForm>(Avansert1, QStringLiteral("Postinformasjon"),
                                                           [] { ShowCalendarPostinfo(); });
    Postinformasjon1->setObjectName(QStringLiteral("Postinformasjon1"));
    Datatabell1 = list->addWindowItem<TCommonListForm>(Avansert1, QStringLiteral("Datatabell"),
                                                        [] { ShowCalendarDataTable(); });
    Datatabell1->setObjectName(QStringLiteral("Datatabell1"));
    // The order can change while the window is open, so the item's text and visibility are
    // refreshed each time the popup opens.
    QObject::connect(m, &QMenu::aboutToShow, list, [this] { update(); });
    update();
}

void CalendarListMenu::update()
{
    // The order item and the separator above it show only when an order is current and the data
    // module exists. The order number is queried anew on every refresh.
    const bool open = CurrentSession().CurrentOrderID != 0 && HasDataModule();
    QString number;
    if (open)
        number = DataModule().MyConnection.scalar(
            QStringLiteral("SELECT ordernumber FROM orders WHERE id=%1").arg(CurrentSession().CurrentOrderID));
    // With no order the text ends in a space, but the item is hidden then.
    Henttilordre1->setText(QStringLiteral("Hent til ordre ") + number);
    Henttilordre1->setVisible(open);
    N1->setVisible(open);
}

void Henttilordre1Click(TListForm* list)
{
    // The same condition that hides the item; without it the transfer would run without a current
    // order.
    if (CurrentSession().CurrentOrderID == 0 || !HasDataModule()) return;
    TDatabaseModule& dm = DataModule();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TransferResult r = TransferHoursToOrder(dm, CurrentSession().CurrentOrderID);
    // The order window shows its new lines and totals.
    if (auto* order = Windows().get<TOrderDataForm>(); order && order->isVisible()) order->RefreshLines();
    // The wait cursor is restored before any error message, so the dialog does not open under it.
    QApplication::restoreOverrideCursor();
    if (!r.error.isEmpty()) CurrentDialogs()->ShowMessage(r.error, QStringLiteral("Feil"));
    (void)list;
}

void ShowCalendarPostinfo()
{
    // CommonSource is set to the calendar table before the window is shown.
    DataModule().CommonSource = &DataModule().CalendarTable;
    Windows().show<TPostinfoForm>();
}

void ShowCalendarDataTable()
{
    DataModule().CommonSource = &DataModule().CalendarTable;
    Windows().show<TCommonListForm>();
}

// --- The calendar list --------------------------------------------------------------

TCalendarListForm::TCalendarListForm(QWidget* parent) : TListForm(parent)
{
    setObjectName(QStringLiteral("CalendarListForm"));
    setWindowTitle(QStringLiteral("Kalender"));
    resize(820, 460);
    CalendarGrid = Grid;
    CalendarGrid->setObjectName(QStringLiteral("CalendarGrid"));
    // Each entry gives the field, the column caption and the width.
    setDataset(&DataModule().CalendarTable, {{"time_from", "Fra", 115},
                                             {"calendar_initials", "Eier", 50},
                                             {"subject", "Emne", 300},
                                             {"location", "Sted", 300}});
    setupGrid(this);
    setSearchFields({QStringLiteral("subject"), QStringLiteral("location")});
    setRecordWindow<TCalendarDataForm>();
    Menu.build(this);
}

void TCalendarListForm::OpenData()
{
    // Does nothing without a bound dataset. The time registration list passes true as the last
    // argument where this list passes false.
    if (dataset()) DataModule().TableOpen(*dataset(), true, false);
}

// --- The time registration list -------------------------------------------------------

TCalendarRegListForm::TCalendarRegListForm(QWidget* parent) : TListForm(parent)
{
    setObjectName(QStringLiteral("CalendarRegListForm"));
    setWindowTitle(QStringLiteral("Timeregistrering"));
    resize(1240, 480);
    CalGrid = Grid;
    CalGrid->setObjectName(QStringLiteral("CalGrid"));
    // The position of each column here has to match TimeTypeColumn, StatusColumn and
    // ReadOrderColumn for the delegates and markAt.
    setDataset(&DataModule().CalendarTable, {{"timetype", "T", 12},
                                             {"status", "S", 12},
                                             {"calendar_initials", "Initialer", 60},
                                             {"time_from", "Fra", 115},
                                             {"time_to", "Til", 115},
                                             {"subject", "Tekst", 250},
                                             {"hours", "Timer", 50},
                                             {"read_order", ".", 12},
                                             {"ordernumber", "Ordre", 70},
                                             {"projectnumber", "Prosjekt", 80},
                                             {"systemnumber", "System", 80},
                                             {"assetnumber", "Utstyr", 90},
                                             {"subassetid", "Utstyrdel", 70},
                                             {"job", "Jobbnr.", 60}});
    setupGrid(this);
    // One delegate for each marked column, parented to the grid.
    for (int c : {TimeTypeColumn, StatusColumn, ReadOrderColumn})
        CalGrid->setItemDelegateForColumn(c, new MarkDelegate(this, CalGrid));
    setSearchFields({QStringLiteral("subject"), QStringLiteral("location")});
    setRecordWindow<TCalendarRegDataForm>();
    Menu.build(this);
}

Mark TCalendarRegListForm::markAt(int row, int column) const
{
    const Dataset* ds = dataset();
    // A closed dataset or a row outside the loaded range gives an empty mark, so the cell is only
    // painted white.
    if (!ds || !ds->isOpen() || row < 0 || row >= ds->loadedCount()) return {};
    // Reads the named field of the given row as an integer.
    auto v = [&](const char* f) { return ds->rowValue(row, ds->fieldIndex(QLatin1String(f))).toLongLong(); };
    switch (column) {
    case TimeTypeColumn: return TimeTypeMark(int(v("timetype")), int(v("status")));
    case StatusColumn: return StatusMark(int(v("status")));
    case ReadOrderColumn: return ReadOrderMark(v("orderid"), v("projectid"), int(v("timetype")), int(v("read_order")));
    default: return {};
    }
}

void TCalendarRegListForm::Ny1Click()
{
    TListForm::Ny1Click();
    // A new row from the list starts with time group 1, the same as a new row from the record
    // window. The value is only set when the base call left the dataset inserting.
    if (Dataset* ds = dataset(); ds && ds->state() == Dataset::Insert) ds->setValue(QStringLiteral("timetype"), 1);
}

void TCalendarRegListForm::OpenData()
{
    Dataset* ds = dataset();
    if (!ds) return;
    // Pending changes are posted first. If the post fails, the reopen is skipped and the dataset
    // stays in its current state.
    if (editing(*ds) && !ds->post()) return;
    DataModule().TableOpen(*ds, true, true);
}

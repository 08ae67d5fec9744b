/*
 * The "Varetransaksjoner" list of all item lines in the data module's ItemsQuery, with their
 * document numbers. The search and the sort are kept in CurrentSession().Items_WHERE and
 * Items_ORDER, and OpenData applies them by re-running ItemsSQLSelect. A search text equal to an
 * existing product code filters on that code exactly; any other text uses the list's general
 * search condition. The constructor replaces the base list's header-click and double-click
 * handling: a header click sorts, and a double-click on an offer, order, purchase or invoice
 * number opens that document's window modally, after which the list reloads.
 */
#include "sales/itemslistform.h"

#include "data/datamodule.h"
#include "data/sqlcondition.h"
#include "sales/salesdocumentform.h"
#include "ui/windowregistry.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>

TItemsListForm::TItemsListForm(QWidget* parent) : TListForm(parent)
{
    setObjectName(QStringLiteral("ItemsListForm"));
    setWindowTitle(QStringLiteral("Varetransaksjoner"));
    resize(1030, 480);
    TDatabaseModule& dm = DataModule();
    // Dates are shown as day.month.four-digit year.
    dm.ItemsQuery.setDisplayFormat("date", "dd.MM.yyyy");
    setDataset(&dm.ItemsQuery, {{"date", "Dato", 80},
                                {"productcode", "Varenr.", 90},
                                {"producttext", "Varetekst", 190},
                                {"itemcount", "Antall", 60},
                                {"itemdelivered", "Levert", 60},
                                {"itemremain", "Rest", 60},
                                {"piece", "Enhet", 45},
                                {"offernumber", "Tilbud", 60},
                                {"ordernumber", "Ordre", 60},
                                {"ponumber", "Innkjøp", 60},
                                {"invoicenumber", "Faktura", 60},
                                {"price", "Pris", 80},
                                {"projectnumber", "Prosjektnr.", 80}});
    setSearchFields({"producttext", "productcode", "customerorder", "EAN"});
    // No fixed filters in this list: only the search and "Vis alle".
    disconnect(Grid->horizontalHeader(), &QHeaderView::sectionClicked, nullptr, nullptr);
    connect(Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TItemsListForm::ItemsTitleClick);
    // The base row double-click is removed so that the clicked column, not only the row, decides
    // what opens.
    disconnect(Grid, &DataGrid::rowDoubleClicked, nullptr, nullptr);
    connect(Grid, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { if (i.isValid()) OpenDocument(i.row(), i.column()); });
}

void TItemsListForm::OpenData()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DataModule().ItemsSQLSelect();
    QApplication::restoreOverrideCursor();
}

void TItemsListForm::Oppdater1Click() { OpenData(); }

void TItemsListForm::Ny1Click()
{
    Dataset& items = DataModule().ItemsQuery;
    // "Ny" inserts a blank line only while the query is open.
    if (items.isOpen()) items.insert();
}

QString TItemsListForm::ItemsSearch(const QString& text) const
{
    TDatabaseModule& dm = DataModule();
    // The text goes into SQL only after the connection has quoted it.
    const QString quoted = dm.MyConnection.quote(text);
    // If the text is an existing product code, the condition is "productcode=" plus the quoted
    // text; otherwise SearchCondition builds one over the search fields.
    if (!dm.MyConnection.scalar("SELECT 1 FROM product WHERE productcode=" + quoted + " LIMIT 1").isEmpty())
        return "productcode=" + quoted;
    return SearchCondition(text);
}

void TItemsListForm::Sketter1Click()
{
    QString text;
    AskInputStr(QStringLiteral("Søk etter:"), text);
    // An empty answer keeps the current search, but the list is reloaded either way.
    if (!text.isEmpty()) CurrentSession().Items_WHERE = ItemsSearch(text);
    OpenData();
}

void TItemsListForm::Alle1Click()
{
    CurrentSession().Items_WHERE.clear();
    OpenData();
}

void TItemsListForm::ItemsTitleClick(int column)
{
    Dataset& items = DataModule().ItemsQuery;
    if (!Grid->gridModel() || !items.isOpen()) return;
    const int f = Grid->gridModel()->fieldOfColumn(column);
    if (f < 0) return;
    // A document-number column sorts by the document's id instead, so "Faktura" orders by
    // invoiceid; every other column sorts by its own field.
    static const QHash<QString, QString> ids = {{"ordernumber", "orderid"},
                                                {"ponumber", "poid"},
                                                {"offernumber", "offerid"},
                                                {"invoicenumber", "invoiceid"},
                                                {"projectnumber", "projectid"}};
    const QString field = items.fieldName(f);
    CurrentSession().Items_ORDER = ids.value(field, field);
    OpenData();
}

void TItemsListForm::OpenDocument(int row, int column)
{
    TDatabaseModule& dm = DataModule();
    Dataset& items = dm.ItemsQuery;
    if (!Grid->gridModel()) return;
    const int f = Grid->gridModel()->fieldOfColumn(column);
    // A click on an empty cell or on an unmapped column does nothing; "projectnumber" has no
    // target, so a double-click there also does nothing.
    if (f < 0 || items.displayText(row, f).isEmpty()) return;
    struct Target {
        const char* column;
        const char* key;
        Dataset* ds;
        DocKind kind;
    };
    const Target targets[] = {{"ponumber", "poid", &dm.POTable, DocKind::PO},
                              {"offernumber", "offerid", &dm.OfferTable, DocKind::Offer},
                              {"ordernumber", "orderid", &dm.OrderTable, DocKind::Order},
                              {"invoicenumber", "invoiceid", &dm.InvoiceTable, DocKind::Invoice}};
    const QString field = items.fieldName(f);
    for (const Target& t : targets) {
        if (field != QLatin1String(t.column)) continue;
        const qint64 id = items.rowValue(row, items.fieldIndex(t.key)).toLongLong();
        // An id of 0 or less, or a missing one, means the line has no such document, and nothing
        // opens.
        if (id <= 0) return;
        // The list's search is saved before the document window opens and put back before the
        // reload.
        const QString keepWhere = CurrentSession().Items_WHERE;
        // The document table is narrowed to this single id and reopened before its window is
        // found.
        t.ds->setFilter(SqlEquals(QStringLiteral("id"), id));
        dm.TableOpen(*t.ds, true, false);
        QWidget* w = Windows().find(DocumentWindowClass(t.kind));
        if (!w) return;
        // Shown modally: the list waits, then shows its own lines again.
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
        while (w->isVisible()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        w->setWindowModality(Qt::NonModal);
        CurrentSession().Items_WHERE = keepWhere;
        OpenData();
        return;
    }
}

/*
 * Provides the news list window and the news record window over the data module's NewsTable. The
 * list shows five columns, searches three of them, opens TNewsDataForm as its record window and
 * offers four fixed filters on rwx_all and status. Whenever the list becomes active, pointDataTool
 * passes its table number to the data tool window. The record window lays out two panels of bound
 * controls, opens NewsTable itself when it is shown, and on closing posts a pending edit, refusing
 * to close when the post fails. Its picture button works as the banner window's does, through a
 * replaceable ChoosePicture.
 */
#include "web/newsforms.h"

#include "data/datamodule.h"
#include "ui/tablelookup.h"
#include "web/webpicture.h"
#include "ui/windowregistry.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QToolButton>
#include <QFormLayout>
#include <QMenu>

namespace {

// Does nothing when no data tool window exists; otherwise the number reaches the tool's SetTable
// by name through the meta-object.
void pointDataTool(int table)
{
    if (QWidget* tool = Windows().find<TDataToolForm>())
        QMetaObject::invokeMethod(tool, "SetTable", Q_ARG(int, table));
}

} // namespace

// --- List ------------------------------------------------------------------------

TNewsListForm::TNewsListForm(QWidget* parent) : TListForm(parent)
{
    setObjectName(QStringLiteral("NewsListForm"));
    setWindowTitle(QStringLiteral("Nyheter"));
    resize(1000, 420);
    setDataset(&DataModule().NewsTable, {{"newsdate", "Dato", 85},
                                         {"news_initials", "Forfatter", 75},
                                         {"header", "Overskrift", 350},
                                         {"category", "Kategori", 350},
                                         {"topic", "Emne", 350}});
    // The list shows the day of each item; the record window keeps the time.
    DataModule().NewsTable.setDisplayFormat(QStringLiteral("newsdate"), QStringLiteral("dd.MM.yyyy"));
    Grid->setObjectName(QStringLiteral("NewsGrid"));
    Grid->setSortKeys({{QStringLiteral("news_initials"), QStringLiteral("author")}});
    // The headline is what a search looks in first (the table has no subject).
    setSearchFields({QStringLiteral("header"), QStringLiteral("topic"), QStringLiteral("category")});
    setRecordWindow<TNewsDataForm>();
    // Each fixed filter is a condition on a field value. The values are the ones the record
    // window's check boxes use: 5 and 0 for rwx_all, 10 and 1 for status.
    Publiserte1 = addFixedFilter(QStringLiteral("Publiserte"), QStringLiteral("rwx_all=5"));
    Ikkepubliserte1 = addFixedFilter(QStringLiteral("Ikke publiserte"), QStringLiteral("rwx_all=0"));
    Historie1 = addFixedFilter(QStringLiteral("Historie"), QStringLiteral("status=10"));
    Aktive1 = addFixedFilter(QStringLiteral("Aktive"), QStringLiteral("status=1"));
    GridDrops = InstallListDrops(this);
}

void TNewsListForm::changeEvent(QEvent* e)
{
    // Only gaining activation counts, as in the banner list; the base handler always runs
    // afterwards.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) pointDataTool(104);
    TListForm::changeEvent(e);
}

// --- Record window ----------------------------------------------------------------

std::function<QString(const QString&, const QString&)> TNewsDataForm::ChoosePicture = &ChoosePictureFile;

TNewsDataForm::TNewsDataForm(QWidget* parent) : TDataForm(parent)
{
    setObjectName(QStringLiteral("NewsDataForm"));
    setWindowTitle(QStringLiteral("Nyhet"));
    captionPrefix = QStringLiteral("Nyhet [");
    TDatabaseModule& dm = DataModule();
    Dataset* ds = &dm.NewsTable;

    DateEdit = new TDBDateEdit(ds, QStringLiteral("newsdate"));
    // With lazy false, the users list is read in full up front, ordered by initials, and no
    // per-row query is set.
    AuthorCombo = TableLookup(&dm.MyConnection, ds, QStringLiteral("author"), QStringLiteral("users"),
                              QStringLiteral("initials"), QString(), false);
    HeaderEdit = new TDBEdit(ds, QStringLiteral("header"));
    TextMemo = new TDBMemo(ds, QStringLiteral("object_text"));
    TextMemo->setFixedHeight(140);
    PictureEdit = new TDBEdit(ds, QStringLiteral("picture"));
    PictureButton = smallButton(QStringLiteral("..."), QStringLiteral("Velg bilde"), [this] { PictureButtonClick(); });
    PictureButton->setObjectName(QStringLiteral("PictureButton"));
    PublishedBox = new TDBCheckBox(QStringLiteral("Publisert"), ds, QStringLiteral("rwx_all"));
    // These are the same two values the Publiserte and Ikke publiserte filters select on.
    PublishedBox->setValues(5, 0);
    HistoryBox = new TDBCheckBox(QStringLiteral("Historie"), ds, QStringLiteral("status"));
    // These match the Historie (status=10) and Aktive (status=1) filters.
    HistoryBox->setValues(10, 1);
    addFieldPanel({{QStringLiteral("Dato:"), inRow({DateEdit, PublishedBox, HistoryBox}, -1)},
                   {QStringLiteral("Forfatter:"), AuthorCombo},
                   {QStringLiteral("Overskrift:"), HeaderEdit},
                   {QStringLiteral("Tekst:"), TextMemo},
                   {QStringLiteral("Bilde:"), withButton(PictureEdit, PictureButton)}});

    TopicEdit = new TDBEdit(ds, QStringLiteral("topic"));
    StartEdit = new TDBDateEdit(ds, QStringLiteral("starttime"));
    StopEdit = new TDBDateEdit(ds, QStringLiteral("stopptime"));
    MoreTextMemo = new TDBMemo(ds, QStringLiteral("moretext"));
    MoreTextMemo->setFixedHeight(100);
    addFieldPanel({{QStringLiteral("Emne:"), TopicEdit},
                   {QStringLiteral("Fra dato:"), StartEdit},
                   {QStringLiteral("Til dato:"), StopEdit},
                   {QStringLiteral("Mer tekst:"), MoreTextMemo}});
    setDataset(ds);
    setClientWidth(514);
}

void TNewsDataForm::FormShow()
{
    // The record window works on the news also when the list was never shown.
    Dataset& news = DataModule().NewsTable;
    // The table is opened before the base FormShow runs, so a record window shown without the list
    // still finds an open dataset.
    if (!news.isOpen()) DataModule().TableOpen(news);
    TDataForm::FormShow();
}

void TNewsDataForm::PictureButtonClick()
{
    Dataset* ds = dataset();
    if (!ds || !ds->isOpen() || ds->recNo() < 0) return;
    const QString file = ChoosePicture(QStringLiteral("Velg bilde"), WebPictureFolder());
    // An empty name from a cancelled dialog leaves the picture field as it was.
    if (!file.isEmpty()) SetPicture(file);
}

bool TNewsDataForm::SetPicture(const QString& file)
{
    Dataset* ds = dataset();
    // Gives false when the window has no dataset.
    return ds && SetWebPicture(*ds, file);
}

void TNewsDataForm::closeEvent(QCloseEvent* e)
{
    // FormClose runs first, and only then is a still-pending edit posted.
    FormClose();
    Dataset* ds = dataset();
    // A post is tried only in the Edit or Insert state. When it fails, the close event is ignored
    // and the window stays open.
    if (ds && (ds->state() == Dataset::Edit || ds->state() == Dataset::Insert) && !ds->post()) {
        // The message was shown; the article stays open to be put right.
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

/*
 * Edits one asset record in a window bound to the asset table, laid out as a standard panel, an
 * extended panel and a memo panel. A slider with three positions picks what is shown: 0 shows the
 * standard panel, 1 also counts the extended panel, and 2 puts the memo panel beside the standard
 * one. LayoutPanels resizes the window to match after each slider move. The popup menu adds a TFM
 * numbering item and items that open related lists filtered on the current asset's id from
 * currentAsset. updateWindowItems enables those items from the current row and from which windows
 * are registered.
 */
#include "assets/assetdataform.h"

#include "assets/assetrules.h"
#include "assets/tfmform.h"
#include "crm/personsselectform.h"
#include "data/datamodule.h"
#include "data/sqlcondition.h"
#include "ui/listform.h"
#include "ui/tablelookup.h"
#include "ui/windowregistry.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSlider>

namespace {

// Both panels are fixed to these widths, and LayoutPanels adds them to the slider's width to get
// the window width, so the numbers must stay in step with the panels.
constexpr int kStandardWidth = 560;
constexpr int kMemoWidth = 320;

// True while the row is being edited or inserted; LagNummerFraTFMClick uses it to call edit() only
// when the row is not already in one of these states.
bool editing(const Dataset& ds) { return ds.state() == Dataset::Edit || ds.state() == Dataset::Insert; }

}  // namespace

// The panels are built before setDataset. The standard and memo panels go side by side as the
// first panel and the extended panel as the second, then the slider and popup items are set up.
TAssetDataForm::TAssetDataForm(QWidget* parent) : TDataForm(parent)
{
    setObjectName(QStringLiteral("AssetDataForm"));
    setWindowTitle(QStringLiteral("Utstyr"));
    captionPrefix = QStringLiteral("Utstyr [");
    Dataset* ds = &DataModule().AssetTable;

    StandardPanel = makeStandardPanel(ds);
    MemoPanel = makeMemoPanel(ds);
    ExtendedPanel = makeExtendedPanel(ds);

    // The first panel holds the standard panel and, to its right, the memo
    // panel that only the last slider position shows.
    auto* top = new QWidget;
    {
        auto* h = new QHBoxLayout(top);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        h->addWidget(StandardPanel, 0, Qt::AlignTop);
        h->addWidget(MemoPanel, 0, Qt::AlignTop);
        h->addStretch(1);
    }
    addPanel(top);
    addPanel(ExtendedPanel);
    setDataset(ds);
    // Three positions: 0 is the standard panel, 1 adds the extended panel's height, and 2 also
    // shows the memo panel.
    TrackBar1->setRange(0, 2);
    TrackBar1->setVisible(true);
    // After the base's own layout on every slider move.
    connect(TrackBar1, &QSlider::valueChanged, this, [this] { LayoutPanels(); });
    // Sizes the window for the starting slider position, since valueChanged only fires on later
    // moves.
    LayoutPanels();
    setFocusProxy(AssetNumberEdit);

    PopupMenu1->addSeparator();
    LagNummer1 = addMenuItem(QStringLiteral("Lag nummer fra TFM"), [this] { LagNummerFraTFMClick(); });
    PopupMenu1->addSeparator();
    Dokumenter1 = addMenuItem(QStringLiteral("Dokumenter"), [this] { Dokumenter1Click(); });
    Timeregistreringer1 = addMenuItem(QStringLiteral("Timeregistreringer"), [this] { Timeregistreringer1Click(); });
    Standardjobber1 = addMenuItem(QStringLiteral("Standardjobber"), [this] { Standardjobber1Click(); });
    Regnskapsposteringer1 =
        addMenuItem(QStringLiteral("Regnskapsposteringer"), [this] { Regnskapsposteringer1Click(); });
    // Item availability depends on the row and its state, so it is refreshed when the menu opens
    // and whenever the dataset moves or changes state.
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TAssetDataForm::updateWindowItems);
    connect(ds, &Dataset::currentChanged, this, &TAssetDataForm::updateWindowItems);
    connect(ds, &Dataset::stateChanged, this, &TAssetDataForm::updateWindowItems);
    updateWindowItems();
}

QWidget* TAssetDataForm::makeStandardPanel(Dataset* ds)
{
    AssetNumberEdit = new TDBEdit(ds, QStringLiteral("assetnumber"));
    {
        QFont f = AssetNumberEdit->font();
        f.setBold(true);
        AssetNumberEdit->setFont(f);
    }
    AssetNameEdit = new TDBEdit(ds, QStringLiteral("assetname"));
    ModelEdit = new TDBEdit(ds, QStringLiteral("model"));
    SerialEdit = new TDBEdit(ds, QStringLiteral("serial"));
    UniqueIdEdit = new TDBEdit(ds, QStringLiteral("uniqueid"));
    VendorCombo = TableLookup(&DataModule().MyConnection, ds, QStringLiteral("vendor"), QStringLiteral("company"),
                              QStringLiteral("companyname"));
    InstalledEdit = dateField(ds, QStringLiteral("installed"));
    InstalledEdit->setFixedWidth(130);
    PriceEdit = new TDBEdit(ds, QStringLiteral("price"));
    PriceEdit->setAlignment(Qt::AlignRight);
    PriceEdit->setFixedWidth(130);
    ServiceBox = new TDBCheckBox(QStringLiteral("Serviceavtale"), ds, QStringLiteral("service"));
    NextServiceEdit = dateField(ds, QStringLiteral("nextservice"));
    NextServiceEdit->setFixedWidth(130);

    QWidget* p = fieldPanel({{QStringLiteral("Utstyrnr.:"), AssetNumberEdit},
                             {QStringLiteral("Utstyrnavn:"), AssetNameEdit},
                             {QStringLiteral("Modell:"), ModelEdit},
                             {QStringLiteral("Serienummer:"), SerialEdit},
                             {QStringLiteral("ID:"), UniqueIdEdit},
                             {QStringLiteral("Leverandør:"), VendorCombo},
                             {QStringLiteral("Innkjøpt:"), InstalledEdit},
                             {QStringLiteral("Pris:"), PriceEdit},
                             {QString(), ServiceBox},
                             {QStringLiteral("Neste service:"), NextServiceEdit}});
    // LayoutPanels assumes this fixed width when it computes the window width.
    p->setFixedWidth(kStandardWidth);
    return p;
}

// A date-only editor bound to field, with a tooltip saying that a double click picks a date.
TDBDateEdit* TAssetDataForm::dateField(Dataset* ds, const QString& field)
{
    auto* d = new TDBDateEdit(ds, field);
    d->setDateOnly(true);
    d->setToolTip(QStringLiteral("Dobbeltklikk for å velge dato"));
    return d;
}

QWidget* TAssetDataForm::makeExtendedPanel(Dataset* ds)
{
    TypeCombo = TDBComboBox::positions(ds, QStringLiteral("assettype"), Assets::TypeNames());
    StatusCombo = TDBComboBox::positions(ds, QStringLiteral("status"), Assets::StatusNames());
    PriorityCombo = TDBComboBox::positions(ds, QStringLiteral("priority"), Assets::PriorityNames());
    RunHourDateEdit = dateField(ds, QStringLiteral("runhourdate"));
    RunHoursEdit = new TDBEdit(ds, QStringLiteral("runhours"));
    RunHoursEdit->setAlignment(Qt::AlignRight);
    LocationEdit = new TDBEdit(ds, QStringLiteral("location"));
    Connection* conn = &DataModule().MyConnection;
    UserCombo = TableLookup(conn, ds, QStringLiteral("assetuser"), QStringLiteral("users"), QStringLiteral("initials"),
                            QString(), false);
    PersonsEdit = new TDBEdit(ds, QStringLiteral("persons"));
    PersonsEdit->setToolTip(QStringLiteral("Dobbeltklikk for å velge personer"));
    // A double click on the persons field opens the persons chooser through ChoosePersons.
    onDoubleClick(PersonsEdit, [this] { ChoosePersons(); });
    WattEdit = new TDBEdit(ds, QStringLiteral("watt"));
    WattEdit->setAlignment(Qt::AlignRight);
    PhaseEdit = new TDBEdit(ds, QStringLiteral("phase"));
    PhaseEdit->setAlignment(Qt::AlignRight);
    PhaseEdit->setFixedWidth(50);
    VoltageEdit = new TDBEdit(ds, QStringLiteral("voltage"));
    VoltageEdit->setAlignment(Qt::AlignRight);
    VoltageEdit->setFixedWidth(70);
    CurrentCombo = new TDBComboBox(ds, QStringLiteral("current"),
                                   {QStringLiteral("AC"), QStringLiteral("DC"), QStringLiteral("AC/DC")}, true);
    ProjectCombo = TableLookup(conn, ds, QStringLiteral("projectid"), QStringLiteral("project"),
                               QStringLiteral("projectnumber"));
    SystemCombo = TableLookup(conn, ds, QStringLiteral("systemid"), QStringLiteral("subproject"),
                              QStringLiteral("systemnumber"));

    QWidget* p = fieldColumns({{QStringLiteral("Utstyrstype:"), TypeCombo},
                               {QStringLiteral("Status:"), StatusCombo},
                               {QStringLiteral("Prioritering:"), PriorityCombo},
                               {QStringLiteral("Sist avlest:"), RunHourDateEdit},
                               {QStringLiteral("Timeteller:"), RunHoursEdit},
                               {QStringLiteral("Lokasjon:"), LocationEdit},
                               {QStringLiteral("Bruker:"), UserCombo}},
                              {{QStringLiteral("Personer:"), PersonsEdit},
                               {QStringLiteral("Strømforbruk (W):"), WattEdit},
                               {QStringLiteral("Fase:"), inRow({PhaseEdit, new QLabel(QStringLiteral("Volt:")), VoltageEdit,
                                                                new QWidget},
                                                               3)},
                               {QStringLiteral("Strøm:"), CurrentCombo},
                               {QStringLiteral("Prosjekt:"), ProjectCombo},
                               {QStringLiteral("System:"), SystemCombo}});
    p->setFixedWidth(kStandardWidth);
    return p;
}

QWidget* TAssetDataForm::makeMemoPanel(Dataset* ds)
{
    NoteMemo = new TDBMemo(ds, QStringLiteral("object_text"));
    SparePartMemo = new TDBMemo(ds, QStringLiteral("sparepart"));
    auto* p = new QWidget;
    auto* v = new QVBoxLayout(p);
    v->setContentsMargins(4, 6, 8, 6);
    v->setSpacing(2);
    v->addWidget(new QLabel(QStringLiteral("Notat:")));
    v->addWidget(NoteMemo, 1);
    v->addWidget(new QLabel(QStringLiteral("Reservedelsbehov:")));
    v->addWidget(SparePartMemo, 1);
    for (TDBMemo* m : {NoteMemo, SparePartMemo}) {
        m->setMinimumHeight(40);
        // The Ignored vertical policy lets both memos share, by stretch 1 each, whatever height
        // LayoutPanels fixes on the memo panel, down to 40 pixels each.
        m->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    }
    p->setFixedWidth(kMemoWidth);
    return p;
}

// Example: a 20 px wide slider at position 2 gives a width of 20+2+560+320 = 902 and a height
// equal to the standard plus extended heights. The memo panel is fixed to the standard panel's
// height so it cannot make the first row taller, and the height never falls below 56.
void TAssetDataForm::LayoutPanels()
{
    const int pos = TrackBar1->value();
    MemoPanel->setVisible(pos == 2);
    if (pos == 2) MemoPanel->setFixedHeight(StandardPanel->sizeHint().height());
    int h = StandardPanel->sizeHint().height();
    if (pos >= 1) h += ExtendedPanel->sizeHint().height();
    const int w = TrackBar1->sizeHint().width() + 2 + kStandardWidth + (pos == 2 ? kMemoWidth : 0);
    setFixedSize(w, qMax(h, 56));
}

// Returns 0 when there is no dataset, the table is closed, there is no current row, or a new row
// is not yet saved. Callers treat any id of 0 or less as having no asset.
qint64 TAssetDataForm::currentAsset() const
{
    Dataset* ds = dataset();
    if (!ds || !ds->isOpen() || ds->recNo() < 0 || ds->state() == Dataset::Insert) return 0;
    return ds->currentId();
}

void TAssetDataForm::updateWindowItems()
{
    WindowRegistry& w = Windows();
    Dataset* ds = dataset();
    const bool row = currentAsset() > 0;
    // Needs only a current row, not a saved one, because it writes into the assetnumber field of
    // whatever row is current, a new one included.
    LagNummer1->setEnabled(w.has<TTFMform>() && ds && ds->isOpen() && ds->recNo() >= 0);
    Dokumenter1->setEnabled(row && w.has<TDocumentListForm>());
    Timeregistreringer1->setEnabled(row && w.has<TCalendarRegListForm>());
    Standardjobber1->setEnabled(row && w.has<TJobListForm>());
    Regnskapsposteringer1->setEnabled(row && w.has<TEntriesListForm>());
}

void TAssetDataForm::ChoosePersons()
{
    Dataset* ds = dataset();
    if (!ds || !ds->isOpen() || ds->recNo() < 0) return;
    // Commits the typed text to the dataset first so SelectPersons starts from what is in the
    // field.
    PersonsEdit->commit();
    SelectPersons(*ds);
}

void TAssetDataForm::LagNummerFraTFMClick()
{
    Dataset* ds = dataset();
    auto* tfm = Windows().get<TTFMform>();
    if (!ds || !tfm || !ds->isOpen() || ds->recNo() < 0) return;
    // Pending control edits are committed first; if that fails, no number is taken.
    if (!CommitDataControls(this)) return;
    if (!tfm->ExecForAsset()) return;  // "Avbryt": nothing changes
    // Puts the row into edit mode only when needed; if edit() fails, nothing is written.
    if (!editing(*ds) && !ds->edit()) return;
    // After ExecForAsset returns true, the TFM window's label holds the number that was built.
    ds->setValue(QStringLiteral("assetnumber"), tfm->TFMLabel->text());
}

void TAssetDataForm::Dokumenter1Click()
{
    const qint64 id = currentAsset();
    // Opens the document list filtered on document.assetid equal to this asset.
    if (id > 0) TListForm::ShowDocuments(QStringLiteral("document.assetid"), id);
}

void TAssetDataForm::Timeregistreringer1Click()
{
    const qint64 id = currentAsset();
    // Opens the time registration list on the calendar table, filtered by assetid.
    if (id > 0)
        TListForm::ShowFiltered(DataModule().CalendarTable, SqlEquals(QStringLiteral("assetid"), id),
                                WindowName<TCalendarRegListForm>());
}

void TAssetDataForm::Standardjobber1Click()
{
    const qint64 id = currentAsset();
    if (id <= 0) return;
    // The job filter is kept in the session. If the job list is already the active window it
    // reselects at once; otherwise the job list is shown.
    CurrentSession().Job_WHERE = SqlEquals(QStringLiteral("assetid"), id);
    QWidget* jobs = Windows().find(WindowName<TJobListForm>());
    if (jobs && jobs->isActiveWindow()) DataModule().JobSQLSelect();
    else Windows().show<TJobListForm>();
}

void TAssetDataForm::Regnskapsposteringer1Click()
{
    const qint64 id = currentAsset();
    // Opens the accounting entries list filtered by assetid.
    if (id > 0)
        TListForm::ShowFiltered(DataModule().EntriesTable, SqlEquals(QStringLiteral("assetid"), id),
                                WindowName<TEntriesListForm>());
}

void TAssetDataForm::FormShow()
{
    // Opens the asset table if it is closed, before the base show handler runs.
    if (Dataset* ds = dataset(); ds && !ds->isOpen()) DataModule().TableOpen(*ds);
    TDataForm::FormShow();
    // Re-sizes for the current slider position and refreshes the popup items now that the table is
    // open.
    LayoutPanels();
    updateWindowItems();
}

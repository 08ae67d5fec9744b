/*
 * Provides the banner list window, the banner record window and SavePendingWebEdits. Both windows
 * work on the data module's BannerTable. The list shows five columns, searches three of them and
 * opens TBannerDataForm as its record window. Whenever the list becomes active, it points the data
 * tool window at its table. The record window lays out three panels of controls bound to the
 * banner's fields; its picture button asks the replaceable ChoosePicture function for a file and
 * stores it through SetWebPicture. SavePendingWebEdits posts any news or banner edit still open,
 * after taking over what the bound controls still hold.
 */
#include "web/bannerforms.h"

#include "core/textfil.h"
#include "data/datamodule.h"
#include "web/webpicture.h"
#include "ui/windowregistry.h"
#include "ui/tablelookup.h"

#include <QEvent>
#include <QToolButton>
#include <QLabel>

// --- List ------------------------------------------------------------------------

TBannerListForm::TBannerListForm(QWidget* parent) : TListForm(parent)
{
    setObjectName(QStringLiteral("BannerListForm"));
    setWindowTitle(QStringLiteral("Reklame"));
    resize(1000, 420);
    setDataset(&DataModule().BannerTable, {{"time_from", "Fra", 85},
                                           {"time_to", "Til", 85},
                                           {"object_name", "Bildetekst", 250},
                                           {"picture", "Bildefil", 350},
                                           {"object_url", "BildeURL", 350}});
    // The list shows the days a banner runs; the record window keeps the times.
    for (const char* f : {"time_from", "time_to"})
        DataModule().BannerTable.setDisplayFormat(QLatin1String(f), QStringLiteral("dd.MM.yyyy"));
    Grid->setObjectName(QStringLiteral("BannerGrid"));
    setSearchFields({QStringLiteral("object_name"), QStringLiteral("object_url"), QStringLiteral("picture")});
    setRecordWindow<TBannerDataForm>();
    Sketter1->setText(QStringLiteral("Filtrer etter .."));
    GridDrops = InstallListDrops(this);
}

void TBannerListForm::changeEvent(QEvent* e)
{
    // ActivationChange comes both on gaining and on losing focus, so isActiveWindow limits this to
    // gaining it. The call goes through the meta-object by name, so invokeMethod returns false if
    // the tool has no such invokable method.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        if (QWidget* tool = Windows().find<TDataToolForm>())
            QMetaObject::invokeMethod(tool, "SetTable", Q_ARG(int, 112));
    // The base handler runs for every event, after the data tool has been pointed.
    TListForm::changeEvent(e);
}

// --- Record window ----------------------------------------------------------------

std::function<QString(const QString&, const QString&)> TBannerDataForm::ChoosePicture = &ChoosePictureFile;

TBannerDataForm::TBannerDataForm(QWidget* parent) : TDataForm(parent)
{
    setObjectName(QStringLiteral("BannerDataForm"));
    setWindowTitle(QStringLiteral("Reklame"));
    captionPrefix = QStringLiteral("Reklame [");
    TDatabaseModule& dm = DataModule();
    Dataset* ds = &dm.BannerTable;

    NameEdit = new TDBEdit(ds, QStringLiteral("object_name"));
    PictureEdit = new TDBEdit(ds, QStringLiteral("picture"));
    PictureButton = smallButton(QStringLiteral("..."), QStringLiteral("Velg bilde"), [this] { PictureButtonClick(); });
    PictureButton->setObjectName(QStringLiteral("PictureButton"));
    UrlEdit = new TDBEdit(ds, QStringLiteral("object_url"));
    FromEdit = new TDBDateEdit(ds, QStringLiteral("time_from"));
    ToEdit = new TDBDateEdit(ds, QStringLiteral("time_to"));
    // The default lazy lookup reads the company list only on the first drop-down, ordered by
    // companyname.
    CompanyCombo = TableLookup(&dm.MyConnection, ds, QStringLiteral("companyid"), QStringLiteral("company"),
                               QStringLiteral("companyname"));
    PositionEdit = new TDBEdit(ds, QStringLiteral("position"));
    PositionEdit->setFixedWidth(60);
    ShowOrderEdit = new TDBEdit(ds, QStringLiteral("show_order"));
    ShowOrderEdit->setFixedWidth(60);
    ShowOrderEdit->setToolTip(QStringLiteral("Rekkefølgen banneret vises i"));
    auto* orderLabel = new QLabel(QStringLiteral("Vis til:"));
    // The label is tied to ShowOrderEdit and carries the same tooltip, so hovering either one
    // shows the hint.
    orderLabel->setBuddy(ShowOrderEdit);
    orderLabel->setToolTip(ShowOrderEdit->toolTip());
    // In the last row, the position edit, the label and the show-order edit share one line.
    addFieldPanel({{QStringLiteral("Bildenavn:"), NameEdit},
                   {QStringLiteral("Bildefil:"), withButton(PictureEdit, PictureButton)},
                   {QStringLiteral("BildeURL:"), UrlEdit},
                   {QStringLiteral("Vis fra:"), FromEdit},
                   {QStringLiteral("Vis til:"), ToEdit},
                   {QStringLiteral("Firma:"), CompanyCombo},
                   {QStringLiteral("Posisjon:"), inRow({PositionEdit, orderLabel, ShowOrderEdit}, -1)}});

    BrowserEdit = new TDBEdit(ds, QStringLiteral("browserstr"));
    IpEdit = new TDBEdit(ds, QStringLiteral("ipstring"));
    addFieldPanel({{QStringLiteral("Browserstreng:"), BrowserEdit}, {QStringLiteral("IP-streng:"), IpEdit}});

    // The banner's text: bound to its field, so what is typed is saved.
    Memo1 = new TDBMemo(ds, QStringLiteral("object_text"));
    Memo1->setFixedHeight(100);
    addFieldPanel({{QString(), Memo1}});
    // The dataset is set once every bound control exists.
    setDataset(ds);
    setClientWidth(473);
}

void TBannerDataForm::PictureButtonClick()
{
    Dataset* ds = dataset();
    // No dialog opens unless the dataset is open and positioned on a record; a negative recNo
    // means there is none.
    if (!ds || !ds->isOpen() || ds->recNo() < 0) return;
    // ChoosePicture is static and defaults to ChoosePictureFile, so replacing it changes the
    // dialog for every banner window. The dialog starts in WebPictureFolder.
    const QString file = ChoosePicture(QStringLiteral("Velg bilde"), WebPictureFolder());
    // A cancelled dialog gives an empty name and leaves the record unchanged.
    if (!file.isEmpty()) SetPicture(file);
}

bool TBannerDataForm::SetPicture(const QString& file)
{
    Dataset* ds = dataset();
    // Gives false when there is no dataset; otherwise gives what SetWebPicture returns.
    return ds && SetWebPicture(*ds, file);
}

bool SavePendingWebEdits()
{
    // With no data module there can be no pending edit, so this counts as success.
    if (!HasDataModule()) return true;
    TDatabaseModule& dm = DataModule();
    bool ok = true;
    // News is handled before banners. A window that was never made is null, and then only the post
    // runs.
    const std::pair<Dataset*, QWidget*> edited[] = {{&dm.NewsTable, Windows().find<TNewsDataForm>()},
                                                    {&dm.BannerTable, Windows().find<TBannerDataForm>()}};
    for (const auto& [ds, window] : edited) {
        // A dataset in any state other than Edit or Insert has nothing to save.
        if (ds->state() != Dataset::Edit && ds->state() != Dataset::Insert) continue;
        // What is still typed in the window goes with the save.
        if (window) CommitDataControls(window);
        // A failed post is logged and noted, but the loop goes on, so the other table is still
        // saved.
        if (!ds->post()) {
            LogLine(QStringLiteral("FEIL: ulagret endring i ") + ds->tableName() +
                    QStringLiteral(" kunne ikke lagres da programmet ble avsluttet: ") + ds->lastError());
            ok = false;
        }
    }
    // True only when every pending post succeeded.
    return ok;
}

/*
 * Builds the record window on the current row of DataModule().DocumentQuery: four panels of
 * data-aware controls, each bound to a document column, and then the dataset. Each field in
 * dropControls_ gets a DropTarget. DocumentFieldDrop decides what a drop on that field means,
 * ApplyDocumentDrop carries it out, and the project label is then repainted to show the lock. The
 * "..." button gets a file from the replaceable ChooseFile, and RegisterFile puts the row into
 * edit and writes the file's name, folder and size, filling in subject, MIME and creation date
 * where they are empty. When the window becomes active, it points the data tool at table number
 * 103.
 */
#include "documents/documentdataform.h"

#include "core/dialogs.h"
#include "crm/personsselectform.h"
#include "data/datamodule.h"
#include "documents/documentarchive.h"
#include "documents/documentrules.h"
#include "net/webdocument.h"
#include "ui/windowregistry.h"
#include "ui/tablelookup.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMimeDatabase>
#include <QSlider>
#include <QToolButton>


// The default is Qt's open-file dialog with no parent. It is static, so a replacement affects
// every document window.
std::function<QString(const QString&, const QString&)> TDocumentDataForm::ChooseFile =
    [](const QString& caption, const QString& start) {
        return QFileDialog::getOpenFileName(nullptr, caption, start);
    };

TDocumentDataForm::TDocumentDataForm(QWidget* parent) : TDataForm(parent)
{
    setObjectName(QStringLiteral("DocumentDataForm"));
    setWindowTitle(QStringLiteral("Dokumentdata"));
    captionPrefix = QStringLiteral("Dokument [");
    TDatabaseModule& dm = DataModule();
    Dataset* ds = &dm.DocumentQuery;

    // Standard panel.
    SubjectEdit = new TDBEdit(ds, QStringLiteral("subject"));
    CategoryEdit = new TDBEdit(ds, QStringLiteral("category"));
    OwnerCombo = TableLookup(&dm.MyConnection, ds, QStringLiteral("user"), QStringLiteral("users"),
                             QStringLiteral("initials"), QString(), false);
    CreatedEdit = new TDBDateEdit(ds, QStringLiteral("document_created"));
    UpdatedEdit = new TDBDateEdit(ds, QStringLiteral("updated"));
    // The update time is shown only: it is read-only and takes no focus, so Tab skips it.
    UpdatedEdit->setReadOnly(true);
    UpdatedEdit->setFocusPolicy(Qt::NoFocus);
    PublishedBox = new TDBCheckBox(QStringLiteral("Publisert"), ds, QStringLiteral("rwx_all"));
    // Checked writes 5 into rwx_all and unchecked writes 0. The list's "Publiserte" filter selects
    // rwx_all>0.
    PublishedBox->setValues(5, 0);
    auto* dates = new QWidget;
    {
        auto* h = new QGridLayout(dates);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(CreatedEdit, 0, 0);
        auto* l = new QLabel(QStringLiteral("Endret:"));
        l->setBuddy(UpdatedEdit);
        h->addWidget(l, 0, 1);
        h->addWidget(UpdatedEdit, 0, 2);
        // Both date editors share the spare width, and the "Endret:" label keeps its natural size.
        h->setColumnStretch(0, 1);
        h->setColumnStretch(2, 1);
    }
    addFieldPanel({{QStringLiteral("Tekst:"), SubjectEdit},
                   {QStringLiteral("Kategori:"), CategoryEdit},
                   {QStringLiteral("Eier:"), inRow({OwnerCombo, PublishedBox}, 0)},
                   {QStringLiteral("Opprettet:"), dates}});

    // Folder and file.
    PathEdit = new TDBEdit(ds, QStringLiteral("document_path"));
    NameEdit = new TDBEdit(ds, QStringLiteral("document_name"));
    FileButton = smallButton(QStringLiteral("..."), QStringLiteral("Velg filen"), [this] { FileButtonClick(); });
    FileButton->setObjectName(QStringLiteral("FileButton"));
    addFieldPanel({{QStringLiteral("Mappe:"), PathEdit}, {QStringLiteral("Filnavn:"), withButton(NameEdit, FileButton)}});

    // Links.
    PersonsEdit = new TDBEdit(ds, QStringLiteral("persons"));
    PersonsButton = smallButton(QStringLiteral("..."), QStringLiteral("Velg personer"), [this] { PersonsButtonClick(); });
    JobCombo = TableLookup(&dm.MyConnection, ds, QStringLiteral("jobid"), QStringLiteral("jobs"),
                           QStringLiteral("subject"), QString(), false);
    CompanyCombo = TableLookup(&dm.MyConnection, ds, QStringLiteral("companyid"), QStringLiteral("company"),
                               QStringLiteral("companyname"), QString(), true);
    ContactCombo = TableLookup(&dm.MyConnection, ds, QStringLiteral("userid"), QStringLiteral("contact"),
                               QStringLiteral("realname"), QString(), true);
    ProjectCombo = TableLookup(&dm.MyConnection, ds, QStringLiteral("projectid"), QStringLiteral("project"),
                               QStringLiteral("projectname"), QString(), false);
    SystemCombo = TableLookup(&dm.MyConnection, ds, QStringLiteral("systemid"), QStringLiteral("subproject"),
                              QStringLiteral("systemname"), QString(), false);
    ProductCombo = TableLookup(&dm.MyConnection, ds, QStringLiteral("productid"), QStringLiteral("product"),
                               QStringLiteral("producttext"), QString(), true);
    AssetCombo = TableLookup(&dm.MyConnection, ds, QStringLiteral("assetid"), QStringLiteral("asset"),
                             QStringLiteral("assetname"), QString(), true);
    QFormLayout* links = nullptr;
    // addFormPanel hands back its form layout through the pointer, and the rows below are added to
    // it.
    addFormPanel(&links);
    links->addRow(QStringLiteral("Personer:"), withButton(PersonsEdit, PersonsButton));
    links->addRow(QStringLiteral("Jobb:"), JobCombo);
    links->addRow(QStringLiteral("Firma:"), CompanyCombo);
    links->addRow(QStringLiteral("Kontakt:"), ContactCombo);
    ProjectLabel = new QLabel(QStringLiteral("Prosjekt:"));
    ProjectLabel->setObjectName(QStringLiteral("ProjectLabel"));
    // The label is a member because UpdateLockLabel recolours it.
    ProjectLabel->setBuddy(ProjectCombo);
    links->addRow(ProjectLabel, ProjectCombo);
    links->addRow(QStringLiteral("System:"), SystemCombo);
    links->addRow(QStringLiteral("Produkt:"), ProductCombo);
    links->addRow(QStringLiteral("Utstyr:"), AssetCombo);

    // Type.
    QVariantList typeValues;
    // The radio buttons take their values from DocumentTypeValues, in the same order as
    // DocumentTypeCaptions. The chosen button's value is written to document_type.
    for (int v : DocumentTypeValues) typeValues << v;
    TypeGroup = new TDBRadioGroup(QStringLiteral("Dokumenttype:"), DocumentTypeCaptions, typeValues);
    TypeGroup->setField(ds, QStringLiteral("document_type"));
    DataIncludedBox = new TDBCheckBox(QStringLiteral("Data i databasen"), ds, QStringLiteral("dataincluded"));
    // 1 and 0, matching the "== 1" test that OpenCurrentDocument and DocumentRefsOf apply to
    // dataincluded.
    DataIncludedBox->setValues(1, 0);
    MimeCombo = new TDBComboBox(ds, QStringLiteral("document_mime"), DocumentMimeTypes, true);
    InfoMemo = new TDBMemo(ds, QStringLiteral("document_info"));
    InfoMemo->setFixedHeight(60);
    SizeEdit = new TDBEdit(ds, QStringLiteral("document_size"));
    RegnumberEdit = new TDBEdit(ds, QStringLiteral("regnumber"));
    RegnumberEdit->setToolTip(QStringLiteral("Registreringsnummer"));
    auto* typePanel = new QWidget;
    {
        auto* g = new QGridLayout(typePanel);
        g->setContentsMargins(8, 4, 8, 8);
        g->addWidget(TypeGroup, 0, 0, 5, 1);
        auto* form = new QFormLayout;
        form->addRow(DataIncludedBox);
        form->addRow(QStringLiteral("MIME:"), MimeCombo);
        form->addRow(QStringLiteral("Filinfo:"), InfoMemo);
        form->addRow(QStringLiteral("Størrelse:"), SizeEdit);
        form->addRow(QStringLiteral("Reg.nr.:"), RegnumberEdit);
        g->addLayout(form, 0, 1, 5, 1);
        g->setColumnStretch(1, 1);
    }
    addPanel(typePanel);

    setDataset(ds);
    setClientWidth(520);

    // The data tool's drops on the fields.
    dropControls_ = {{QStringLiteral("subject"), SubjectEdit},        {QStringLiteral("category"), CategoryEdit},
                     {QStringLiteral("user"), OwnerCombo},            {QStringLiteral("document_created"), CreatedEdit},
                     {QStringLiteral("updated"), UpdatedEdit},        {QStringLiteral("document_path"), PathEdit},
                     {QStringLiteral("document_name"), NameEdit},     {QStringLiteral("jobid"), JobCombo},
                     {QStringLiteral("companyid"), CompanyCombo},     {QStringLiteral("userid"), ContactCombo},
                     {QStringLiteral("projectid"), ProjectCombo},     {QStringLiteral("systemid"), SystemCombo},
                     {QStringLiteral("productid"), ProductCombo},     {QStringLiteral("assetid"), AssetCombo},
                     {QStringLiteral("document_size"), SizeEdit},     {QStringLiteral("regnumber"), RegnumberEdit}};
    // Persons, type, MIME, info, Published and Data i databasen take no drops. Each lambda
    // captures its own copy of the field name.
    for (auto it = dropControls_.cbegin(); it != dropControls_.cend(); ++it) {
        const QString field = it.key();
        new DropTarget(
            it.value(), [field](const DropEvent& e) { return DocumentFieldDrop(field, e); },
            [this](const DropResult& r) {
                ApplyDocumentDrop(r);
                // Runs after every applied drop, even one that failed, because a lock drop may
                // have changed ProjectLockId.
                UpdateLockLabel();
            },
            [] { return DatasetRow(&DataModule().DocumentQuery); });
    }
    // Sets the label's first colour from whatever lock the session already holds.
    UpdateLockLabel();
}

void TDocumentDataForm::FormShow()
{
    TDataForm::FormShow();
    // Refreshes the label on each show, because the lock can also be changed by drops on the list
    // window.
    UpdateLockLabel();
}

void TDocumentDataForm::UpdateLockLabel()
{
    QPalette p = ProjectLabel->palette();
    // When the lock is off, the label uses the window's own text colour, not the label's palette,
    // which may still be blue.
    p.setColor(QPalette::WindowText, CurrentSession().ProjectLockId != 0 ? QColor(Qt::blue) : palette().color(QPalette::WindowText));
    ProjectLabel->setPalette(p);
    ProjectLabel->setToolTip(CurrentSession().ProjectLockId != 0 ? QStringLiteral("Dokumentlisten er låst til prosjektet")
                                                : QString());
}

void TDocumentDataForm::FileButtonClick()
{
    Dataset* ds = dataset();
    // Does nothing without an open dataset and a current row.
    if (!ds || !ds->isOpen() || ds->recNo() < 0) return;
    // Start in the local folder of the row's web folder.
    const WebFolderSettings s = WebFolderSettings::Read();
    const QString name = ds->asString(QStringLiteral("document_name"));
    // DataBaseDocumentFolder is tried first. When it gives nothing, the row is located with the
    // placeholder name "x" if it has no file name, so a folder can still be found. If that also
    // fails, the local base is used.
    QString start = DataBaseDocumentFolder(ds->asString(QStringLiteral("document_path")));
    if (start.isEmpty()) {
        const DocumentLocation loc = LocateDocument(
            s, DocumentReference(ds->asString(QStringLiteral("document_path")), name.isEmpty() ? QStringLiteral("x") : name));
        start = loc.ok() ? QFileInfo(loc.local).absolutePath() : s.localBase();
    }
    // Backslashes become forward slashes so that QDir can read folders stored with Windows
    // separators.
    start.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!QDir(start).exists()) start = s.localBase();
    // With a known file name, the dialog opens with that file preselected in the start folder.
    if (!name.isEmpty()) start = QDir(start).filePath(name);
    const QString file = ChooseFile(QStringLiteral("Velg dokument"), start);
    // Cancelling leaves the row untouched.
    if (file.isEmpty()) return;
    RegisterFile(file);
}

bool TDocumentDataForm::RegisterFile(const QString& file)
{
    Dataset* ds = dataset();
    if (!ds || !ds->isOpen() || ds->recNo() < 0) return false;
    const QFileInfo info(file);
    if (!info.isFile()) {
        CurrentDialogs()->ShowMessage(QStringLiteral("Finner ikke filen %1.").arg(file), QStringLiteral("Feil"));
        return false;
    }
    QString error;
    // An empty address means the file could not be mapped, and the error text explains why.
    const QString address = DatabaseDocumentURLName(info.absoluteFilePath(), &error);
    if (address.isEmpty()) {
        CurrentDialogs()->ShowMessage(error, QStringLiteral("Feil"));
        return false;
    }
    // Splits at the last slash. For example, "kunder/a/tilbud.pdf" gives the name "tilbud.pdf" and
    // the folder "kunder/a". Without a slash, the whole address is the name and the folder is
    // empty.
    const int slash = address.lastIndexOf(QLatin1Char('/'));
    const QString name = address.mid(slash + 1);
    const QString folder = slash < 0 ? QString() : address.left(slash);
    // Enters edit mode only when the row is not already being edited or inserted. If edit() fails,
    // nothing has been written.
    if (ds->state() != Dataset::Edit && ds->state() != Dataset::Insert && !ds->edit()) return false;
    if (!ds->setValue(QStringLiteral("document_name"), name) || !ds->setValue(QStringLiteral("document_path"), folder))
        return false;
    // The size in bytes is always overwritten, unlike the fields below.
    ds->setValue(QStringLiteral("document_size"), info.size());
    // What the file tells, where the row has nothing yet.
    if (ds->asString(QStringLiteral("subject")).isEmpty()) ds->setValue(QStringLiteral("subject"), info.completeBaseName().left(128));
    if (ds->asString(QStringLiteral("document_mime")).isEmpty())
        ds->setValue(QStringLiteral("document_mime"), QMimeDatabase().mimeTypeForFile(info).name().left(64));
    // A creation date that is already set is kept; otherwise the file's last modification time is
    // used.
    if (ds->isNull(QStringLiteral("document_created")))
        ds->setValue(QStringLiteral("document_created"), info.lastModified());
    return true;
}

void TDocumentDataForm::PersonsButtonClick()
{
    Dataset* ds = dataset();
    if (!ds || !ds->isOpen() || ds->recNo() < 0) return;
    SelectPersons(*ds);
}

void TDocumentDataForm::changeEvent(QEvent* e)
{
    // Reacts only when this window gains activation, not when it loses it. The event still reaches
    // the base class afterwards.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        if (QWidget* tool = Windows().find<TDataToolForm>())
            QMetaObject::invokeMethod(tool, "SetTable", Q_ARG(int, 103));
    TDataForm::changeEvent(e);
}


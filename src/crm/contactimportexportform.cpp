/*
 * Exports the contacts to a vCard 3.0 file and imports them back, with an option to create
 * companies during import. Each button checks the format, asks for a file and hands it to
 * ExportVcard3 or ImportVCard3. These wrap ExportVCardFile and ImportVCardFile with a wait cursor
 * and a progress bar fed by their callbacks. An error in either result is shown in a dialog, and
 * success is reported in the result label. The window's position is restored on show and saved on
 * close.
 */
#include "crm/contactimportexportform.h"

#include "contacts/contactio.h"
#include "core/dialogs.h"
#include "core/sysreg.h"
#include "data/datamodule.h"
#include "ui/windowplacement.h"
#include "ui/windowregistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// File dialog filter: vCard files first, then all files.
const char* kFilter = "VCARD (*.vcf);;Alle filer (*)";
}

TContactImportExportForm::TContactImportExportForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("ContactImportExportForm"));
    setWindowTitle(QStringLiteral("Eksporter og Importer Kontakter"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    FormatCombo = new QComboBox(this);
    FormatCombo->addItem(QStringLiteral("VCARD 3.0"));
    f->addRow(QStringLiteral("Filformat:"), FormatCombo);
    v->addLayout(f);
    auto* h = new QHBoxLayout;
    ImporterButton = new QPushButton(QStringLiteral("Importer"), this);
    EksporterButton = new QPushButton(QStringLiteral("Eksporter"), this);
    h->addWidget(ImporterButton);
    h->addWidget(EksporterButton);
    v->addLayout(h);
    OpprettFirmaer = new QCheckBox(QStringLiteral("Opprett firmaer"), this);
    v->addWidget(OpprettFirmaer);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->hide();
    v->addWidget(ProgressBar1);
    ResultLabel = new QLabel(this);
    ResultLabel->setWordWrap(true);
    v->addWidget(ResultLabel);
    v->addStretch();
    resize(360, 190);

    connect(EksporterButton, &QPushButton::clicked, this, [this] {
        // Index 0 is the only format offered; any other index makes the button do nothing.
        if (FormatCombo->currentIndex() != 0) return;
        const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Eksporter kontakter"),
                                                          TrelvoPath(QStringLiteral("export")) + QStringLiteral("contacts.vcf"),
                                                          QString::fromLatin1(kFilter));
        if (!file.isEmpty()) ExportVcard3(file);
    });
    connect(ImporterButton, &QPushButton::clicked, this, [this] {
        if (FormatCombo->currentIndex() != 0) return;
        // A dialog object is used instead of the static call, so a default vcf suffix and
        // existing-file mode can be set.
        QFileDialog d(this, QStringLiteral("Importer kontakter"), TrelvoPath(QStringLiteral("import")),
                      QString::fromLatin1(kFilter));
        d.setDefaultSuffix(QStringLiteral("vcf"));
        d.setFileMode(QFileDialog::ExistingFile);
        if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) ImportVCard3(d.selectedFiles().first());
    });
}

bool TContactImportExportForm::ExportVcard3(const QString& file)
{
    Dataset& contacts = DataModule().ContactQuery;
    // A closed contact query is opened first; an open query is passed to ExportVCardFile as it
    // stands, with its current filter.
    if (!contacts.isOpen()) DataModule().ContactSQLSelect();
    // The maximum is kept at 1 or more, because a 0-to-0 range would turn QProgressBar into a busy
    // indicator.
    ProgressBar1->setRange(0, qMax(1, contacts.recordCount()));
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const VCardExportResult r = ExportVCardFile(contacts, file, [this](int done, int total, const QString& name) {
        ProgressBar1->setRange(0, qMax(1, total));
        ProgressBar1->setValue(done);
        setWindowTitle(name);
        // The window repaints every 50th record. User input stays queued during that time, so the
        // buttons cannot start a second run mid-way.
        if (done % 50 == 0) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    QApplication::restoreOverrideCursor();
    ProgressBar1->hide();
    if (!r.error.isEmpty()) {
        CurrentDialogs()->ShowMessage(r.error, QStringLiteral("FEIL"));
        return false;
    }
    ResultLabel->setText(QString::number(r.written) + QStringLiteral(" kontakter eksportert til ") + file);
    return true;
}

bool TContactImportExportForm::ImportVCard3(const QString& file)
{
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const VCardImportResult r =
        ImportVCardFile(DataModule(), file, OpprettFirmaer->isChecked(), [this](int done, int total, const QString&) {
            ProgressBar1->setRange(0, qMax(1, total));
            ProgressBar1->setValue(done);
            if (done % 50 == 0) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    QApplication::restoreOverrideCursor();
    ProgressBar1->hide();
    if (!r.error.isEmpty()) {
        CurrentDialogs()->ShowMessage(r.error, QStringLiteral("FEIL"));
        return false;
    }
    // The contacts are reselected so imported rows appear. The company table is reopened only when
    // companies were created.
    DataModule().ContactSQLSelect();
    if (r.companiesCreated) DataModule().TableOpen(DataModule().CompanyTable, true);
    ResultLabel->setText(VCardImportSummary(r).join('\n'));
    // The window grows to show the whole report.
    if (layout()) {
        layout()->activate();
        // Computes the height the layout needs at the current width, so the word-wrapped report is
        // not cut. The window only ever grows here, never shrinks.
        const int need = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width()) : sizeHint().height();
        if (need > height()) resize(width(), need);
    }
    return true;
}

void TContactImportExportForm::showEvent(QShowEvent* e)
{
    // Only shows requested by the program restore the position. Spontaneous shows, such as
    // un-minimizing, keep the window where it is.
    if (!e->spontaneous()) LoadWindow(this, QStringLiteral("ContactImportExportForm"), QStringLiteral("OnlyPos"));
    QWidget::showEvent(e);
}

void TContactImportExportForm::closeEvent(QCloseEvent* e)
{
    SaveWindow(this, QStringLiteral("ContactImportExportForm"));
    QWidget::closeEvent(e);
}

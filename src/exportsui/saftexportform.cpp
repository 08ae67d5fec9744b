/*
 * A window that takes a period and a target file and writes the SAF-T Financial file through
 * WriteSaftFinancial, on a database connection opened only for that export. The outcome goes both
 * to a label in the window and to a message box. The constructor builds the fields and wires the
 * buttons. showEvent fills in a default period and an offered file name. The dynamic "offered"
 * property on the file field records whether the current name came from suggestedFile or from the
 * user, so that changing the dates replaces only a name the form offered itself. AddSaftExportItem
 * puts the menu entry that opens the window.
 */
#include "exportsui/saftexportform.h"

#include "core/dialogs.h"
#include "core/felles.h"
#include "core/session.h"
#include "core/sysreg.h"
#include "data/connection.h"
#include "data/datamodule.h"
#include "exports/saft.h"
#include "ui/windowplacement.h"
#include "ui/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

// A replaceable static function object that asks for the target file. The default shows a save
// dialog limited to *.xml. An empty result means cancelled, and BrowseClick then leaves the field
// unchanged.
std::function<QString(QWidget*, const QString&)> TSaftExportForm::ChooseFile = [](QWidget* parent,
                                                                                  const QString& suggested) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("SAF-T regnskapsfil"), suggested,
                                        QStringLiteral("SAF-T-fil (*.xml)"));
};

TSaftExportForm::TSaftExportForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SaftExportForm"));
    setWindowTitle(QStringLiteral("SAF-T regnskapsfil"));
    auto* v = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("Kontoplan, kunder, leverandører og posteringene i perioden som "
                                            "SAF-T Financial (versjon 1.30) for Skatteetaten eller regnskapsføreren."));
    intro->setWordWrap(true);
    v->addWidget(intro);
    auto* g = new QGridLayout;
    FromEdit = new QLineEdit;
    ToEdit = new QLineEdit;
    for (QLineEdit* e : {FromEdit, ToEdit}) {
        // With this mask an empty field's text() is "..", the separators only; showEvent tests for
        // exactly that.
        e->setInputMask(QStringLiteral("00.00.0000"));
        e->setFixedWidth(90);
    }
    FileEdit = new QLineEdit;
    BrowseButton = new QPushButton(QStringLiteral("..."));
    BrowseButton->setFixedWidth(32);
    BrowseButton->setToolTip(QStringLiteral("Velg filen"));
    g->addWidget(new QLabel(QStringLiteral("Fra dato:")), 0, 0, Qt::AlignRight);
    g->addWidget(FromEdit, 0, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral("Til dato:")), 1, 0, Qt::AlignRight);
    g->addWidget(ToEdit, 1, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral("Fil:")), 2, 0, Qt::AlignRight);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(FileEdit, 1);
    fileRow->addWidget(BrowseButton);
    g->addLayout(fileRow, 2, 1);
    g->setColumnStretch(1, 1);
    v->addLayout(g);
    ResultLabel = new QLabel;
    ResultLabel->setWordWrap(true);
    ResultLabel->setObjectName(QStringLiteral("ResultLabel"));
    v->addWidget(ResultLabel);
    v->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ExportButton = new QPushButton(QStringLiteral("&Eksporter"));
    CloseButton = new QPushButton(QStringLiteral("&Lukk"));
    buttons->addWidget(ExportButton);
    buttons->addWidget(CloseButton);
    v->addLayout(buttons);
    connect(ExportButton, &QPushButton::clicked, this, [this] { ExportClick(); });
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    connect(BrowseButton, &QPushButton::clicked, this, &TSaftExportForm::BrowseClick);
    // A changed period changes the file name offered, unless one was chosen.
    for (QLineEdit* e : {FromEdit, ToEdit})
        connect(e, &QLineEdit::textEdited, this, [this] {
            // setText does not emit textEdited, so refilling the field here does not clear the
            // flag. Setting the flag again keeps the offered name following later date edits.
            if (FileEdit->property("offered").toBool()) {
                FileEdit->setText(suggestedFile());
                FileEdit->setProperty("offered", true);
            }
        });
    // Any typing in the file field makes the name the user's, so later date edits leave it alone.
    connect(FileEdit, &QLineEdit::textEdited, this, [this] { FileEdit->setProperty("offered", false); });
    resize(540, 220);
}

// Builds the name in the folder stored under "EHF-mappe" in the STANDARD section, or in
// TrelvoPath("ehf") when that is blank. For example, 01.01 to 31.12 of year Y gives
// SAF-T_Y0101-Y1231.xml. If either date does not parse, the name is SAF-T_periode.xml.
QString TSaftExportForm::suggestedFile() const
{
    QString folder;
    {
        // The inner block limits the section object's lifetime to this one read.
        MainIniSection s(QStringLiteral("STANDARD"));
        folder = GetRegStr(QStringLiteral("EHF-mappe")).trimmed();
    }
    if (folder.isEmpty()) folder = TrelvoPath(QStringLiteral("ehf"));
    // The format matches the input mask; a partly filled field does not parse and gives an invalid
    // date.
    const QDate from = QDate::fromString(FromEdit->text(), QStringLiteral("dd.MM.yyyy"));
    const QDate to = QDate::fromString(ToEdit->text(), QStringLiteral("dd.MM.yyyy"));
    const QString period = from.isValid() && to.isValid()
                               ? from.toString(QStringLiteral("yyyyMMdd")) + '-' + to.toString(QStringLiteral("yyyyMMdd"))
                               : QStringLiteral("periode");
    return QDir(folder).filePath(QStringLiteral("SAF-T_") + period + QStringLiteral(".xml"));
}

void TSaftExportForm::showEvent(QShowEvent* e)
{
    LoadWindow(this, QStringLiteral("SaftExportForm"), QStringLiteral("OnlyPos"));
    if (FromEdit->text() == QLatin1String("..")) {
        // The year the accounts were last closed for: the one before this.
        const int year = QDate::currentDate().year() - 1;
        FromEdit->setText(DateStr(QDate(year, 1, 1)));
        ToEdit->setText(DateStr(QDate(year, 12, 31)));
    }
    // On every show, an empty name or one still marked as offered is rebuilt from the current
    // dates, while a chosen name stays.
    if (FileEdit->text().isEmpty() || FileEdit->property("offered").toBool()) {
        FileEdit->setText(suggestedFile());
        FileEdit->setProperty("offered", true);
    }
    // Clears the previous run's outcome.
    ResultLabel->clear();
    QWidget::showEvent(e);
}

void TSaftExportForm::closeEvent(QCloseEvent* e)
{
    SaveWindow(this, QStringLiteral("SaftExportForm"));
    QWidget::closeEvent(e);
}

void TSaftExportForm::BrowseClick()
{
    // The dialog starts from the current name, or from the suggested one when the field is empty.
    const QString f = ChooseFile(this, FileEdit->text().isEmpty() ? suggestedFile() : FileEdit->text());
    if (f.isEmpty()) return;
    FileEdit->setText(f);
    FileEdit->setProperty("offered", false);
}

// Checks the from date, the to date, the file name and the open shared connection, in that order.
// The first failure goes through refuse, which shows it in the label and a message box and returns
// false. Returns true only when the file was written.
bool TSaftExportForm::ExportClick()
{
    auto refuse = [this](const QString& why) {
        ResultLabel->setText(why);
        CurrentDialogs()->ShowMessage(why, QStringLiteral("Feil"));
        return false;
    };
    SaftOptions o;
    o.from = QDate::fromString(FromEdit->text(), QStringLiteral("dd.MM.yyyy"));
    o.to = QDate::fromString(ToEdit->text(), QStringLiteral("dd.MM.yyyy"));
    if (!o.from.isValid()) return refuse(QStringLiteral("Fra dato «%1» er ikke en gyldig dato.").arg(FromEdit->text()));
    if (!o.to.isValid()) return refuse(QStringLiteral("Til dato «%1» er ikke en gyldig dato.").arg(ToEdit->text()));
    const QString file = FileEdit->text().trimmed();
    if (file.isEmpty()) return refuse(QStringLiteral("Velg filen SAF-T-filen skal skrives til."));
    if (!HasDataModule() || !DataModule().MyConnection.isOpen())
        return refuse(QStringLiteral("Ingen databasetilkobling."));
    o.contactName = CurrentSession().MyLoginRealName;
    // Creates the file's folder beforehand; the export then writes into that path.
    QDir().mkpath(QFileInfo(file).absolutePath());

    // A connection of its own: the export streams for a while and must not
    // hold the shared one.
    Connection c;
    // Copies the shared connection's parameters and zeroes the timeouts on the copy only, so the
    // shared connection's settings stay as they were.
    ConnectParams p = DataModule().MyConnection.params();
    p.readTimeout = 0;
    p.writeTimeout = 0;
    if (!c.open(p)) return refuse(DbFailure(QStringLiteral("Kan ikke koble til databasen"), c));
    // The cursor is restored before the result is checked, so it comes back on failure as well as
    // on success.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const SaftResult r = WriteSaftFinancial(c, file, o);
    QApplication::restoreOverrideCursor();
    if (!r.ok) return refuse(r.error);
    // Reports the counts from SaftResult, plus an extra sentence only when undated postings were
    // left out.
    const QString done = QStringLiteral("SAF-T-filen er skrevet til %1: %2 posteringer, %3 kontoer, %4 kunder og %5 "
                                        "leverandører.")
                             .arg(QDir::toNativeSeparators(file))
                             .arg(r.transactions)
                             .arg(r.accounts)
                             .arg(r.customers)
                             .arg(r.suppliers) +
                         (r.skippedUndated > 0
                              ? QStringLiteral(" %1 posteringer uten dato er ikke tatt med.").arg(r.skippedUndated)
                              : QString());
    ResultLabel->setText(done);
    CurrentDialogs()->ShowMessage(done, QStringLiteral("SAF-T regnskapsfil"));
    return true;
}

// Adds the menu entry that shows the window through the window registry. Each time the menu is
// about to open, the entry's enabled state is recomputed from Windows().has<TSaftExportForm>().
// The action is the context object of both connections, so they end when the action is destroyed.
QAction* AddSaftExportItem(QMenu* menu)
{
    QAction* a = menu->addAction(QStringLiteral("SAF-T regnskapsfil ..."));
    QObject::connect(a, &QAction::triggered, a, [] { Windows().show<TSaftExportForm>(); });
    QObject::connect(menu, &QMenu::aboutToShow, a, [a] { a->setEnabled(Windows().has<TSaftExportForm>()); });
    return a;
}

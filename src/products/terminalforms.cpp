/*
 * Provides two dialog windows for a handheld terminal's data file. The setup window fills its
 * controls from LoadTerminalSetup each time it is shown and writes them back through
 * SaveTerminalSetup each time it closes. The reading window loads the setup again for every show,
 * save and read, so changes saved in the setup window take effect at once. That window shows the
 * file, offers three ways of applying counts, and reads the file either into stock or into the
 * session's current order, purchase order or invoice, as TerminalProgram selects. It then shows
 * the messages and switches between a compact and an expanded size.
 */
#include "products/terminalforms.h"

#include "core/cp1252.h"
#include "core/dialogs.h"
#include "data/datamodule.h"
#include "data/ordertotals.h"
#include "data/terminal.h"
#include "ui/windowplacement.h"
#include "ui/windowregistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Each caption is paired with the separator character it stands for. The character, not the
// caption, is what gets saved and matched.
const std::pair<const char*, const char*> kSeparators[] = {{"Komma", ","}, {"Semikolon", ";"}, {"Tab", "\t"},
                                                           {"Blank", " "}};

} // namespace

// ---- Oppsett Håndterminal ----------------------------------------------------

TProductTerminalForm::TProductTerminalForm(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("ProductTerminalForm"));
    setWindowTitle(QStringLiteral("Oppsett Håndterminal"));
    TerminalCombo = new QComboBox;
    TerminalCombo->addItem(QStringLiteral("Unitech HT630"));
    SeparatorCombo = new QComboBox;
    // The separator character becomes the item data. FormShow finds the item by that data and
    // FormClose saves it.
    for (const auto& [caption, sep] : kSeparators) SeparatorCombo->addItem(QString::fromUtf8(caption), QString::fromLatin1(sep));
    LineFeedCombo = new QComboBox;
    LineFeedCombo->addItems({QStringLiteral("CRLF"), QStringLiteral("CR"), QStringLiteral("LF")});
    FolderEdit = new QLineEdit;
    auto* browse = new QToolButton;
    browse->setText(QStringLiteral("..."));
    connect(browse, &QToolButton::clicked, this, [this] {
        // The dialog opens on the folder currently typed. A cancelled dialog returns an empty
        // string, which leaves the field unchanged.
        const QString d = QFileDialog::getExistingDirectory(this, QStringLiteral("Valg mappe"), FolderEdit->text());
        // A chosen folder is stored with a trailing slash.
        if (!d.isEmpty()) FolderEdit->setText(d + QLatin1Char('/'));
    });
    auto* folderRow = new QWidget;
    auto* fh = new QHBoxLayout(folderRow);
    fh->setContentsMargins(0, 0, 0, 0);
    fh->addWidget(FolderEdit, 1);
    fh->addWidget(browse);
    FileEdit = new QLineEdit;
    DeleteBox = new QCheckBox(QStringLiteral("Slett fil etter innlasting"));
    ArchiveBox = new QCheckBox(QStringLiteral("Lag arkivkopi"));
    auto* f = new QFormLayout(this);
    f->addRow(QStringLiteral("Terminal:"), TerminalCombo);
    f->addRow(QStringLiteral("Feltseperator:"), SeparatorCombo);
    f->addRow(QStringLiteral("Linjeskift:"), LineFeedCombo);
    f->addRow(QStringLiteral("Mappe:"), folderRow);
    f->addRow(QStringLiteral("Filnavn:"), FileEdit);
    f->addRow(QString(), DeleteBox);
    f->addRow(QString(), ArchiveBox);
    // The width is at least 420 pixels even when the layout asks for less. The height is the
    // layout's hint, so the window cannot be resized.
    setFixedSize(qMax(420, sizeHint().width()), sizeHint().height());
}

void TProductTerminalForm::FormShow()
{
    const TerminalSetup s = LoadTerminalSetup();
    // A saved separator that is not in the list gives -1, which falls back to the first entry, the
    // comma.
    const int sep = SeparatorCombo->findData(s.separator);
    SeparatorCombo->setCurrentIndex(sep < 0 ? 0 : sep);
    // Line feeds are matched by their caption text. An unknown value falls back to CRLF.
    const int lf = LineFeedCombo->findText(s.lineFeed);
    LineFeedCombo->setCurrentIndex(lf < 0 ? 0 : lf);
    FolderEdit->setText(s.folder);
    FileEdit->setText(s.fileName);
    DeleteBox->setChecked(s.deleteOnDone);
    ArchiveBox->setChecked(s.saveCopy);
}

void TProductTerminalForm::FormClose()
{
    TerminalSetup s;
    s.separator = SeparatorCombo->currentData().toString();
    s.lineFeed = LineFeedCombo->currentText();
    s.folder = FolderEdit->text().trimmed();
    // Both fields are trimmed. A blank file name is saved as FORM.DAT, so the setup always names a
    // file.
    s.fileName = FileEdit->text().trimmed().isEmpty() ? QStringLiteral("FORM.DAT") : FileEdit->text().trimmed();
    s.deleteOnDone = DeleteBox->isChecked();
    s.saveCopy = ArchiveBox->isChecked();
    SaveTerminalSetup(s);
}

void TProductTerminalForm::showEvent(QShowEvent* e)
{
    // Only the stored position is restored, with the OnlyPos option, because the form fixes its
    // own size.
    LoadWindow(this, QStringLiteral("ProductTerminalForm"), QStringLiteral("OnlyPos"));
    FormShow();
    QWidget::showEvent(e);
}

void TProductTerminalForm::closeEvent(QCloseEvent* e)
{
    // The setup is saved before the window placement on every close, and the close is never
    // refused.
    FormClose();
    SaveWindow(this, QStringLiteral("ProductTerminalForm"));
    QWidget::closeEvent(e);
}

// ---- Håndterminal ------------------------------------------------------------

TProductTerminalDialogForm::TProductTerminalDialogForm(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("ProductTerminalDialogForm"));
    setWindowTitle(QStringLiteral("Håndterminal"));
    // The mode list is filled in FormShow, because its captions depend on TerminalProgram.
    ModeCombo = new QComboBox;
    LesInnButton = new QPushButton(QStringLiteral("Les inn"));
    connect(LesInnButton, &QPushButton::clicked, this, [this] { LesInnClick(); });
    SizeSlider = new QSlider(Qt::Horizontal);
    // The slider has two positions. 0 is compact, and 1 is expanded with the file and error texts.
    SizeSlider->setRange(0, 1);
    SizeSlider->setFixedWidth(50);
    // setSize writes back to the slider only when the value differs, so this connection cannot
    // loop.
    connect(SizeSlider, &QSlider::valueChanged, this, &TProductTerminalDialogForm::setSize);

    FileMemo = new QPlainTextEdit;
    ErrorMemo = new QPlainTextEdit;
    ErrorMemo->setReadOnly(true);
    RerunButton = new QPushButton(QStringLiteral("Kjør feillisten på nytt"));
    connect(RerunButton, &QPushButton::clicked, this, [this] { RerunClick(); });
    auto* save = new QAction(QStringLiteral("Lagre filen"), FileMemo);
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // The Ctrl+S shortcut works only while the file text has focus. The action also shows in its
    // context menu.
    save->setShortcutContext(Qt::WidgetShortcut);
    connect(save, &QAction::triggered, this, [this] {
        const TerminalSetup s = LoadTerminalSetup();
        // The edited text is split on newlines and written in cp1252 to the setup's source path.
        // Any nonzero result is reported as a failed save.
        if (WriteCp1252Lines(s.sourcePath(), FileMemo->toPlainText().split(QLatin1Char('\n'))) != 0)
            CurrentDialogs()->ShowMessage(QStringLiteral("Kan ikke lagre filen %1.").arg(s.sourcePath()),
                                          QStringLiteral("Feil"));
    });
    FileMemo->addAction(save);
    FileMemo->setContextMenuPolicy(Qt::ActionsContextMenu);

    memos_ = new QWidget;
    auto* mv = new QVBoxLayout(memos_);
    mv->setContentsMargins(0, 0, 0, 0);
    mv->addWidget(new QLabel(QStringLiteral("Innhold i fil:")));
    mv->addWidget(FileMemo, 1);
    mv->addWidget(new QLabel(QStringLiteral("Feilmeldinger:")));
    mv->addWidget(ErrorMemo, 1);
    mv->addWidget(RerunButton, 0, Qt::AlignLeft);

    auto* top = new QVBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Data fra håndterminal:")));
    top->addWidget(ModeCombo);
    auto* row = new QHBoxLayout;
    row->addWidget(LesInnButton);
    row->addStretch(1);
    row->addWidget(SizeSlider);
    top->addLayout(row);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(memos_, 1);
    // The window starts compact.
    setSize(0);
}

void TProductTerminalDialogForm::setSize(int position)
{
    memos_->setVisible(position == 1);
    // Position 1 gives 562 by 442 with the texts shown. Any other value gives 272 by 124 with the
    // texts hidden.
    setFixedSize(position == 1 ? QSize(562, 442) : QSize(272, 124));
    // This keeps the slider in step when setSize is called directly. The valueChanged signal this
    // causes calls setSize again with the same value, and that call stops here.
    if (SizeSlider->value() != position) SizeSlider->setValue(position);
}

void TProductTerminalDialogForm::FormShow()
{
    // The row is chosen by TerminalProgram: stock, order, purchase order, invoice. The columns are
    // the modes: use the count as the value, subtract it, or add it. The combo index is passed on
    // as the mode.
    static const char* captions[4][3] = {
        {"Bruk antall som lagerverdi", "Trekk antall i fra lager", "Legg til antall på lager"},
        {"Bruk som ordreantall", "Trekk antall i fra ordre (retur)", "Legg til antall i ordre"},
        {"Bruk som antall i bestilling", "Trekk antall i fra bestilling", "Legg til antall i bestilling"},
        {"Bruk som antall i faktura", "Trekk antall i fra faktura", "Legg til antall i faktura"}};
    // Values outside 0 to 3 are clamped. For example, 7 shows the invoice captions.
    const int p = qBound(0, TerminalProgram, 3);
    ModeCombo->clear();
    for (const char* c : captions[p]) ModeCombo->addItem(QString::fromUtf8(c));
    // The default mode is the third one, adding the counts.
    ModeCombo->setCurrentIndex(2);
    const TerminalSetup s = LoadTerminalSetup();
    QStringList lines;
    // A file that cannot be read shows as empty text.
    FileMemo->setPlainText(ReadCp1252Lines(s.sourcePath(), lines) == 0 ? lines.join(QLatin1Char('\n')) : QString());
    ErrorMemo->clear();
    setSize(0);
}

void TProductTerminalDialogForm::showResult(const TerminalResult& r)
{
    ErrorMemo->setPlainText(r.messages.join(QLatin1Char('\n')));
    // The window expands for a missing file, any error line or an error text. Messages alone do
    // not expand it.
    if (r.missingFile || !r.errorLines.isEmpty() || !r.error.isEmpty()) setSize(1);
}

bool TProductTerminalDialogForm::LesInnClick()
{
    TDatabaseModule& dm = DataModule();
    const TerminalSetup s = LoadTerminalSetup();
    // The mode is the combo index, 0 to 2, matching the caption columns.
    const int mode = ModeCombo->currentIndex();
    TerminalResult r;
    bool ok = false;
    // No return lies between here and the restore below, so the wait cursor is always reset.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (TerminalProgram == 0) {
        ok = ReadTerminalToStock(dm.MyConnection, s, mode, r);
        // The product table is refreshed only after a successful read, and only if it is open.
        if (ok && dm.ProductTable.isOpen()) dm.ProductTable.refresh();
    } else {
        // The document whose window is open, never whatever row a dataset
        // last pointed at.
        const Session& session = CurrentSession();
        // Slot 0 is never used, because p is at least 1. For example, TerminalProgram 2 reads into
        // CurrentPOID and then runs POUpdate.
        const int ids[] = {0, session.CurrentOrderID, session.CurrentPOID, session.CurrentInvoiceID};
        // Values above 3 are treated as an invoice. Negative values are treated as an order.
        const int p = qBound(1, TerminalProgram, 3);
        ok = ReadTerminalToItems(dm, s, p, mode, ids[p], r);
        if (ok) {
            // The matching update routine runs only after a successful read.
            if (p == 1) OrderUpdate(dm);
            else if (p == 2) POUpdate(dm);
            else InvoiceUpdate(dm);
        }
    }
    QApplication::restoreOverrideCursor();
    showResult(r);
    QStringList lines;
    // The file is read again after the import, so the text shows what is now on disk, or nothing
    // if it can no longer be read.
    FileMemo->setPlainText(ReadCp1252Lines(s.sourcePath(), lines) == 0 ? lines.join(QLatin1Char('\n')) : QString());
    // A clean success replaces the empty message list with a count. For example, 12 applied lines
    // give "12 linjer lest inn.".
    if (ok && r.messages.isEmpty())
        ErrorMemo->setPlainText(QStringLiteral("%1 linjer lest inn.").arg(r.applied));
    return ok;
}

bool TProductTerminalDialogForm::RerunClick()
{
    QString why;
    // If ErrorFileToTerminalFile fails, its reason is shown, the window expands, and nothing is
    // read. Otherwise the same read as "Les inn" runs.
    if (!ErrorFileToTerminalFile(LoadTerminalSetup(), why)) {
        ErrorMemo->setPlainText(why);
        setSize(1);
        return false;
    }
    return LesInnClick();
}

void TProductTerminalDialogForm::showEvent(QShowEvent* e)
{
    LoadWindow(this, QStringLiteral("ProductTerminalDialogForm"), QStringLiteral("OnlyPos"));
    FormShow();
    QWidget::showEvent(e);
}

void TProductTerminalDialogForm::closeEvent(QCloseEvent* e)
{
    // Unlike the setup window, closing this one saves only its placement.
    SaveWindow(this, QStringLiteral("ProductTerminalDialogForm"));
    QWidget::closeEvent(e);
}

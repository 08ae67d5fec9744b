/*
 * Builds the main window as a column of module panels. Each panel is a row of equal-size buttons
 * that open registered windows, and the window also has a menu bar and a status line showing the
 * login. Buttons and menu actions that open a window are recorded as openers, so
 * UpdateAvailability can enable each one only when the window registry has its window. Whether
 * each panel is hidden is stored in the user's settings under the panel's hide key. AdjustForm
 * recomputes the fixed window size whenever panels or fonts change. The first show loads the
 * placement and hidden panels and may start the login; closing saves the placement once.
 */
#include "app/mainform.h"

#include "admin/inputform.h"
#include "admin/mappeoppsettform.h"
#include "admin/sqlform.h"
#include "app/connectform.h"
#include "core/dialogs.h"
#include "core/session.h"
#include "core/platform.h"
#include "core/sysreg.h"
#include "core/textfil.h"
#include "data/datamodule.h"
#include "ui/windowplacement.h"
#include "ui/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Designed sizes. fitButtons may grow them for a larger font, but never goes below them.
constexpr int kPanelHeight = 62;
constexpr int kButtonWidth = 132;
constexpr int kButtonHeight = 48;

// Returns the theme icon by name, or the style's standard pixmap when the theme has none.
QIcon icon(const QString& themeName, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(themeName, QApplication::style()->standardIcon(fallback));
}
} // namespace

// Each panel must exist before its buttons, because addButton inserts into the panel's layout.
// fitButtons runs once every button exists and before the panels are added to the central layout.
TMainform::TMainform(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Mainform"));
    setWindowTitle(QStringLiteral("Kvarnel"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowIcon(icon(QStringLiteral("office-database"), QStyle::SP_ComputerIcon));

    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    StdPanel = makePanel("StdPanel", QStringLiteral("HideStdPanel"));
    addButton(StdPanel, QStringLiteral("Fir&maer"), QStringLiteral("go-home"), WindowName<TCompanyListForm>());
    addButton(StdPanel, QStringLiteral("&Kontakter"), QStringLiteral("x-office-address-book"),
              WindowName<TContactListForm>());
    CalendarButton = addButton(StdPanel, QStringLiteral("K&alender"), QStringLiteral("x-office-calendar"),
                               WindowName<TCalendarListForm>());
    CalendarButton->setToolTip(QStringLiteral("Høyreklikk for å vise en kalender"));
    CalendarButton->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right-click opens the calendar select window and calls its ShowToday method, if it has
    // one.
    connect(CalendarButton, &QWidget::customContextMenuRequested, this,
            [this] { openWindow(WindowName<TCalendarSelectForm>(), "ShowToday"); });

    SalePanel = makePanel("SalePanel", QStringLiteral("HideSalePanel"));
    addButton(SalePanel, QStringLiteral("&Ordre"), QStringLiteral("document-properties"),
              WindowName<TOrderListForm>());
    addButton(SalePanel, QStringLiteral("&Tilbud"), QStringLiteral("document-new"), WindowName<TOfferListForm>());
    addButton(SalePanel, QStringLiteral("&Nyheter"), QStringLiteral("internet-news-reader"),
              WindowName<TNewsListForm>());
    addButton(SalePanel, QStringLiteral("&Reklame"), QStringLiteral("image-x-generic"),
              WindowName<TBannerListForm>());

    POPanel = makePanel("POPanel", QStringLiteral("HidePOPanel"));
    addButton(POPanel, QStringLiteral("&Innkjøp"), QStringLiteral("mail-send-receive"), WindowName<TPOListForm>());
    addButton(POPanel, QStringLiteral("&Varer"), QStringLiteral("package-x-generic"),
              WindowName<TProductListForm>());
    addButton(POPanel, QStringLiteral("Varetransaksjoner"), QStringLiteral("view-list-details"),
              WindowName<TItemsListForm>());

    ProjectPanel = makePanel("ProjectPanel", QStringLiteral("HideProjectPanel"));
    addButton(ProjectPanel, QStringLiteral("&Prosjekt"), QStringLiteral("folder"),
              WindowName<TProjectListForm>());
    addButton(ProjectPanel, QStringLiteral("&Systemer"), QStringLiteral("view-list-tree"),
              WindowName<TSubProjectListForm>());
    addButton(ProjectPanel, QStringLiteral("&Dokumenter"), QStringLiteral("x-office-document"),
              WindowName<TDocumentListForm>());
    addButton(ProjectPanel, QStringLiteral("Timeregistrering"), QStringLiteral("appointment-new"),
              WindowName<TCalendarRegListForm>());

    AssetPanel = makePanel("AssetPanel", QStringLiteral("HideAssetPanel"));
    addButton(AssetPanel, QStringLiteral("&Utstyr"), QStringLiteral("applications-engineering"),
              WindowName<TAssetListForm>());
    addButton(AssetPanel, QStringLiteral("&Jobber"), QStringLiteral("system-run"), WindowName<TJobListForm>());
    addButton(AssetPanel, QStringLiteral("Personal"), QStringLiteral("system-users"),
              WindowName<TUserListForm>());
    // The TFM code builder as a free tool beside the asset register.
    addButton(AssetPanel, QStringLiteral("TFM-koder"), QStringLiteral("accessories-text-editor"),
              WindowName<TTFMform>());

    AccountPanel = makePanel("AccountPanel", QStringLiteral("HideAccountPanel"));
    addButton(AccountPanel, QStringLiteral("&Faktura"), QStringLiteral("x-office-spreadsheet"),
              WindowName<TInvoiceListForm>());
    addButton(AccountPanel, QStringLiteral("Kontoplan"), QStringLiteral("accessories-dictionary"),
              WindowName<TAccountListForm>());
    addButton(AccountPanel, QStringLiteral("Posteringer"), QStringLiteral("format-justify-fill"),
              WindowName<TEntriesListForm>());

    ToolPanel = makePanel("ToolPanel", QStringLiteral("HideToolPanel"));
    // Buttons made with an empty window name are not openers, so UpdateAvailability never disables
    // them; they get their own handlers.
    QPushButton* files =
        addButton(ToolPanel, QStringLiteral("Filer"), QStringLiteral("folder-open"), QString());
    // OpenFolder creates the folder first if it does not exist.
    connect(files, &QPushButton::clicked, this, [this] { OpenFolder(TrelvoPath(QStringLiteral("data\\docs"))); });
    QPushButton* pdf = addButton(ToolPanel, QStringLiteral("PDF-mappe"), QStringLiteral("folder-documents"), QString());
    connect(pdf, &QPushButton::clicked, this, [this] { OpenPdfFolder(); });
    addButton(ToolPanel, QStringLiteral("Kalkulator"), QStringLiteral("accessories-calculator"),
              WindowName<TKalkulatorForm>());

    fitButtons();
    // Panels are stacked in the order they were made, which is the order of modules_.
    for (const Module& m : modules_)
        v->addWidget(m.panel);
    // The stretch keeps the panels at the top when the window is taller than they are.
    v->addStretch(1);
    setCentralWidget(central);

    StatusPanel = new QLabel(this);
    StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
    StatusPanel->setContentsMargins(4, 0, 4, 0);
    statusBar()->addWidget(StatusPanel, 1);
    statusBar()->setSizeGripEnabled(false);

    // UpdateAvailability and AdjustForm run here once and again in FormShow.
    buildMenu();
    UpdateAvailability();
    AdjustForm();
}

// Creates one module panel: a coloured stripe, a stretch that buttons are inserted before, and a
// hide button at the right. The panel is recorded in modules_ together with its settings key.
QFrame* TMainform::makePanel(const char* name, const QString& hideKey)
{
    // Each module has its own colour on its left edge.
    static const QColor colours[] = {QColor(0x2E, 0x6D, 0xB4), QColor(0x3C, 0x9A, 0x5F), QColor(0xC8, 0x7F, 0x1E),
                                     QColor(0x7A, 0x4F, 0xA8), QColor(0x8A, 0x6A, 0x4A), QColor(0xB0, 0x3A, 0x3A),
                                     QColor(0x5A, 0x6A, 0x7A)};
    // modules_.size() is the new panel's index because it is pushed last. The colours repeat after
    // seven, so an eighth panel would reuse the first colour.
    const QColor colour = colours[modules_.size() % 7];
    auto* panel = new QFrame(this);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setFixedHeight(kPanelHeight);
    auto* h = new QHBoxLayout(panel);
    h->setContentsMargins(0, 6, 2, 6);
    h->setSpacing(6);
    auto* stripe = new QFrame(panel);
    stripe->setFixedWidth(6);
    stripe->setAutoFillBackground(true);
    QPalette pal = stripe->palette();
    pal.setColor(QPalette::Window, colour);
    stripe->setPalette(pal);
    h->addWidget(stripe);
    h->addStretch(1);  // buttons go before this stretch
    auto* hide = new QToolButton(panel);
    hide->setObjectName(QLatin1String(name) + QStringLiteral("Hide"));
    hide->setAutoRaise(true);
    hide->setArrowType(Qt::UpArrow);
    hide->setFixedSize(14, kButtonHeight);
    hide->setToolTip(QStringLiteral("Skjul"));
    hide->setFocusPolicy(Qt::NoFocus);
    h->addWidget(hide);
    // The lambda captures its own panel, so HidePanel knows which one to hide and record.
    connect(hide, &QToolButton::clicked, this, [this, panel] { HidePanel(panel); });
    modules_.push_back({panel, hideKey, hide});
    return panel;
}

void TMainform::fitButtons()
{
    // Every button as wide and tall as the largest text needs in the font
    // in use, at least the designed size; the panels follow.
    QSize size(kButtonWidth, kButtonHeight);
    for (QPushButton* b : buttons_)
        size = size.expandedTo(b->sizeHint());
    for (QPushButton* b : buttons_)
        b->setFixedSize(size);
    // 14 pixels above the button height cover the 6-pixel top and bottom margins plus two more.
    // For example, buttons 52 high give panels 66 high, and anything up to 48 keeps 62.
    const int panelHeight = std::max(kPanelHeight, size.height() + 14);
    for (const Module& m : modules_) {
        m.panel->setFixedHeight(panelHeight);
        // Hide buttons follow the new button height, keeping every row even.
        m.hideButton->setFixedSize(14, size.height());
    }
}

// Adds a button with the designed size, a themed icon when there is one, and a font 10% larger. A
// nonempty window name makes the button an opener; the contact list is opened with its ShowAll
// method.
QPushButton* TMainform::addButton(QFrame* panel, const QString& caption, const QString& iconName,
                                  const QString& window)
{
    auto* b = new QPushButton(caption, panel);
    b->setFixedSize(kButtonWidth, kButtonHeight);
    // A themed icon where the desktop has one; plain text otherwise.
    if (QIcon::hasThemeIcon(iconName)) {
        b->setIcon(QIcon::fromTheme(iconName));
        b->setIconSize(QSize(22, 22));
    }
    QFont f = b->font();
    f.setPointSizeF(f.pointSizeF() * 1.1);
    b->setFont(f);
    b->setAutoDefault(false);
    auto* h = static_cast<QHBoxLayout*>(panel->layout());
    // count()-2 places the button just before the stretch and hide button that makePanel puts
    // last, so buttons line up from the left in the order added. This holds only for panels built
    // by makePanel.
    h->insertWidget(h->count() - 2, b);
    buttons_.push_back(b);
    if (!window.isEmpty()) {
        openers_.push_back({window, b, nullptr});
        if (window == WindowName<TContactListForm>())
            connect(b, &QPushButton::clicked, this, [this, window] { openWindow(window, "ShowAll"); });
        else
            connect(b, &QPushButton::clicked, this, [this, window] { openWindow(window); });
    }
    return b;
}

// Adds a menu action and records it for action(). With a window name the action becomes an opener,
// which opens its window through the registry modally when modal is true and through openWindow
// otherwise.
QAction* TMainform::addAction(QMenu* menu, const QString& caption, const QString& window, bool modal)
{
    QAction* a = menu->addAction(caption);
    actions_.push_back(a);
    if (!window.isEmpty()) {
        openers_.push_back({window, nullptr, a});
        connect(a, &QAction::triggered, this, [this, window, modal] {
            if (modal)
                Windows().showModal(window);
            else
                openWindow(window);
        });
    }
    return a;
}

// Actions created with no window get their own handlers. Mapper and Epost are pushed as openers by
// hand, so they follow their window's availability while keeping their custom handlers.
void TMainform::buildMenu()
{
    QMenu* database = menuBar()->addMenu(QStringLiteral("Database"));
    QAction* connectDb = addAction(database, QStringLiteral("Koble til database"), QString());
    connect(connectDb, &QAction::triggered, this, &TMainform::DatabaseConnectExecute);
    QMenu* tools = database->addMenu(QStringLiteral("Verktøy"));
    QAction* sql = addAction(tools, QStringLiteral("SQL"), QString());
    connect(sql, &QAction::triggered, this, &TMainform::SQL1Click);

    QMenu* view = menuBar()->addMenu(QStringLiteral("Vis"));
    addAction(view, QStringLiteral("Aktiviteter"), WindowName<TActivityForm>());
    addAction(view, QStringLiteral("Verktøy"), WindowName<TDataToolForm>());
    addAction(view, QStringLiteral("SQL-vindu"), WindowName<TSQLForm>());
    view->addSeparator();
    QAction* all = addAction(view, QStringLiteral("Alle moduler"), QString());
    // Ctrl+A shows every hidden panel whenever the main window is active.
    all->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    all->setShortcutContext(Qt::WindowShortcut);
    connect(all, &QAction::triggered, this, &TMainform::AlleModulerClick);

    QMenu* setup = menuBar()->addMenu(QStringLiteral("Oppsett"));
    addAction(setup, QStringLiteral("Tabelloppsett"), WindowName<TTableSetupForm>(), true);
    addAction(setup, QStringLiteral("Grupper"), WindowName<TGroupForm>());
    QAction* folders = addAction(setup, QStringLiteral("Mapper"), QString());
    openers_.push_back({WindowName<TMappeOppsettForm>(), nullptr, folders});
    connect(folders, &QAction::triggered, this, [] {
        // Nothing happens if the registry gives no form; otherwise VisMappeOppsett(false) runs
        // before the form is shown.
        if (auto* f = Windows().get<TMappeOppsettForm>()) {
            f->VisMappeOppsett(false);
            Windows().show<TMappeOppsettForm>();
        }
    });
    QAction* mail = addAction(setup, QStringLiteral("Epost"), QString());
    openers_.push_back({WindowName<TfmSetup>(), nullptr, mail});
    connect(mail, &QAction::triggered, this, [this] { openWindow(WindowName<TfmSetup>(), "ShowSendOnly"); });
    addAction(setup, QStringLiteral("WEB-mappe"), WindowName<TWebfolderForm>());
    QMenu* advanced = setup->addMenu(QStringLiteral("Avansert"));
    addAction(advanced, QStringLiteral("Oppstart"), WindowName<TOppstartForm>(), true);
    setup->addSeparator();
    addAction(setup, QStringLiteral("Kvarnel Oppsett"), WindowName<TOppsettDialog>());
    addAction(setup, QStringLiteral("Håndterminal"), WindowName<TProductTerminalForm>());

    QMenu* help = menuBar()->addMenu(QStringLiteral("Hjelp"));
    addAction(help, QStringLiteral("Systeminformasjon"), WindowName<TSysInfoForm>());
}

// A linear search by exact caption, including the & marker (for example "Fir&maer"). It returns
// the first match or null.
QPushButton* TMainform::button(const QString& caption) const
{
    for (QPushButton* b : buttons_)
        if (b->text() == caption)
            return b;
    return nullptr;
}

QAction* TMainform::action(const QString& caption) const
{
    for (QAction* a : actions_)
        if (a->text() == caption)
            return a;
    return nullptr;
}

// Each opener's button or action is enabled exactly when the registry has its window. The SQL
// action, found by caption, instead follows whether a data module exists.
void TMainform::UpdateAvailability()
{
    for (const Opener& o : openers_) {
        const bool there = Windows().has(o.window);
        if (o.button)
            o.button->setEnabled(there);
        if (o.action)
            o.action->setEnabled(there);
    }
    if (QAction* sql = action(QStringLiteral("SQL")))
        sql->setEnabled(HasDataModule());
}

// Does nothing when the registry cannot find the window. Otherwise it shows the window, and when
// method names a no-argument method of the window's meta-object, it calls it. An unknown method
// name is skipped without a word.
void TMainform::openWindow(const QString& window, const char* method)
{
    QWidget* w = Windows().find(window);
    if (!w)
        return;
    Windows().show(window);
    if (method && w->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(
                      (QByteArray(method) + "()").constData())) >= 0)
        QMetaObject::invokeMethod(w, method);
}

// An empty name returns false without a message. Otherwise the folder and any missing parents are
// created before the desktop is asked to open it.
bool TMainform::OpenFolder(const QString& folder)
{
    if (folder.isEmpty()) return false;
    QDir().mkpath(folder);
    if (StartProg(folder)) return true;
    // Said at every click, so a button never seems dead; the log has the
    // reason (no xdg-open, or it could not be started).
    CurrentDialogs()->ShowMessage(QStringLiteral("Kan ikke åpne mappen ") + folder +
                                      QStringLiteral(": skrivebordet har ikke noe program som åpner mapper "
                                                     "(xdg-open). ") + DesktopOpenerAdvice(),
                                  QStringLiteral("Feil"));
    return false;
}

// The folder is read from the STANDARD section at every click, so a changed setting takes effect
// at once.
bool TMainform::OpenPdfFolder()
{
    QString folder;
    {
        MainIniSection s(QStringLiteral("STANDARD"));
        folder = GetRegStr(QStringLiteral("PDF-mappe")).trimmed();
    }
    if (folder.isEmpty()) {
        LogLine(QStringLiteral("FEIL: PDF-mappe er ikke satt"));
        CurrentDialogs()->ShowMessage(QStringLiteral("PDF-mappen er ikke valgt. Velg den i \"Oppsett\" → \"Mapper\" "
                                                     "(\"PDF-mappe:\")."),
                                      QStringLiteral("Feil"));
        return false;
    }
    // A folder written with backslashes (as the setting was on Windows)
    // gets this desktop's separators.
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return OpenFolder(folder);
}

// Status bar height plus the heights of panels that are not hidden. isHidden is used because,
// unlike isVisible, it gives the right answer before the window is shown.
int TMainform::ClientHeight() const
{
    int h = statusBar()->sizeHint().height();
    for (const Module& m : modules_)
        if (!m.panel->isHidden())
            h += m.panel->height();
    return h;
}

// The width is the widest of the menu bar and every panel's minimum, hidden panels included, so
// the window keeps one width as panels come and go. The height is the menu bar plus ClientHeight.
void TMainform::AdjustForm()
{
    int width = menuBar()->sizeHint().width();
    for (const Module& m : modules_)
        width = std::max(width, m.panel->minimumSizeHint().width());
    setFixedSize(width, menuBar()->sizeHint().height() + ClientHeight());
}

// Reads one boolean per panel from the user's settings; a panel whose key is true is hidden.
void TMainform::readHiddenPanels()
{
    UserIniSection s;
    for (const Module& m : modules_)
        m.panel->setVisible(!GetRegBoolean(m.hideKey));
}

void TMainform::HidePanel(QFrame* panel)
{
    panel->hide();
    for (const Module& m : modules_)
        if (m.panel == panel) {
            UserIniSection s;
            SetRegBoolean(m.hideKey, true);
        }
    AdjustForm();
}

void TMainform::AlleModulerClick()
{
    {
        // Shows every panel and clears every hide key in one pass over the user's section.
        UserIniSection s;
        for (const Module& m : modules_) {
            m.panel->show();
            SetRegBoolean(m.hideKey, false);
        }
    }
    AdjustForm();
}

// Asks for one statement and runs it through the data module; a blank answer does nothing. On
// failure the error text goes to the SQL window, if the registry gives one, and also to a message
// box.
void TMainform::SQL1Click()
{
    if (!HasDataModule())
        return;
    QString statement;
    InputStr(QStringLiteral("Utfør SQL:"), QString(), statement);
    if (statement.trimmed().isEmpty())
        return;
    TDatabaseModule& dm = DataModule();
    if (dm.SQLExecute(statement))
        return;
    // The server's own words tell the user what was wrong.
    const QString error = dm.MyConnection.isOpen() ? dm.MyConnection.lastError()
                                                   : QStringLiteral("Ikke koblet til databasen.");
    if (auto* sqlForm = Windows().get<TSQLForm>())
        sqlForm->ShowSqlError(statement, error);
    CurrentDialogs()->ShowMessage(QStringLiteral("Kan ikke utføre SQL-setningen:\n") + statement +
                                      QStringLiteral("\n\n") + error,
                                  QStringLiteral("Feil"));
}

// Runs once, from the first showEvent. The placement and hidden panels are loaded before
// AdjustForm so that the fixed size fits them, and a requested login is deferred so the main
// window appears first.
void TMainform::FormShow()
{
    if (QWidget* info = Windows().find<TSysInfoForm>())
        info->setProperty("ProgramLabelName", QStringLiteral("Kvarnel SQL"));
    LoadWindow(this, QStringLiteral("MainForm6"), QStringLiteral("OnlyPos"));
    readHiddenPanels();
    AdjustForm();
    UpdateAvailability();
    if (runLoginOnShow)
        QTimer::singleShot(0, this, &TMainform::DatabaseConnectExecute);
}

void TMainform::changeEvent(QEvent* e)
{
    // Nothing happens while no buttons exist yet. After that, a font change refits the buttons and
    // resizes the window.
    if (e->type() == QEvent::FontChange && !buttons_.empty()) {
        fitButtons();
        AdjustForm();
    }
    QMainWindow::changeEvent(e);
}

void TMainform::showEvent(QShowEvent* e)
{
    // shown_ limits FormShow to the first show, so a later show does not rerun it.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    QMainWindow::showEvent(e);
}

void TMainform::DatabaseConnectExecute()
{
    // Runs the login modally when the registry gives a login form. Placement is reloaded only
    // after a successful login, and the status line is refreshed in every case.
    if (auto* login = Windows().get<TDatabaseConnectForm>())
        login->exec();
    // The placement is kept per login user; before the login only the
    // workstation user's file could be read.
    if (CurrentSession().MyLoginStatus == 1) LoadWindow(this, QStringLiteral("MainForm6"), QStringLiteral("OnlyPos"));
    ShowLoginStatus();
}

QString TMainform::statusText() const
{
    return StatusPanel->text();
}

void TMainform::ShowLoginStatus()
{
    // Whether the line to a named server is encrypted, and how.
    QString line;
    // The encryption note is added only for a named server with an open connection; the private
    // server gets none. An example line is "u@db1   Name   Kryptert forbindelse (cipher)".
    if (!CurrentSession().MyLoginServer.isEmpty() && HasDataModule() && DataModule().MyConnection.isOpen()) {
        const QString cipher = DataModule().MyConnection.tlsCipher();
        line = cipher.isEmpty() ? QStringLiteral("   Ukryptert forbindelse")
                                : QStringLiteral("   Kryptert forbindelse (%1)").arg(cipher);
    }
    const Session& s = CurrentSession();
    StatusPanel->setText(s.MyLoginUsername + QLatin1Char('@') + s.MyLoginServer + QStringLiteral("   ") + s.MyLoginRealName + line);
}

void TMainform::FormClose()
{
    // closedDone_ makes the saving happen only once, even when several close events arrive.
    if (closedDone_)
        return;
    closedDone_ = true;
    SaveWindow(this, QStringLiteral("MainForm6"));
    if (HasDataModule())
        DataModule().UpDateIniFiles();
}

void TMainform::closeEvent(QCloseEvent* e)
{
    FormClose();
    QMainWindow::closeEvent(e);
    // closed is emitted only after the placement and settings have been saved.
    emit closed();
}

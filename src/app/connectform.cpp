/*
 * Runs the login dialog, whose panels are placed by hand. It fills the fields from the KVARNEL_SQL
 * settings section. On "Logg på" it turns the typed server into connection parameters and opens
 * the data module's connection. Settings that proved to work are then stored, and the login
 * datasets are opened while a progress bar advances. A file-level resolver function chooses
 * between host and socket; by default an empty server name starts a private server, which a
 * function-local static keeps until ReleasePrivateServer. layoutPanels switches the dialog between
 * a field mode and a progress mode, and progress_ stops a second login from starting while one
 * runs.
 */
#include "app/connectform.h"

#include "admin/oppsettdialog.h"

#include "core/dialogs.h"
#include "core/felles.h"
#include "core/session.h"
#include "core/sysreg.h"
#include "core/textfil.h"
#include "data/datamodule.h"
#include "data/logindatasets.h"
#include "data/privateserver.h"
#include "data/sqlcondition.h"
#include "ui/windowregistry.h"
#include "ui/windowtypes.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

// Panel heights in pixels, stacked at full width by layoutPanels. The field mode without the
// server panel is 78+108+46 = 232 high, and 368 with it; the progress mode is 78+64 = 142.
constexpr int kWidth = 380;
constexpr int kTitleHeight = 78;
constexpr int kUserHeight = 108;
constexpr int kButtonHeight = 46;
constexpr int kServerHeight = 136;
constexpr int kProgressHeight = 64;

// Empty until SetServerResolver stores a function; while it is empty, ConnectButtonClick calls
// DefaultServerResolver instead.
ServerResolver g_resolver;

// Holds the private server and its client for the run. The client is constructed from the server,
// which is why ReleasePrivateServer resets the client first.
struct PrivateServerHold {
    std::unique_ptr<PrivateServer> server;
    std::unique_ptr<PrivateServerClient> client;
};
// A function-local static, so the hold is built on first use and destroyed at program exit.
PrivateServerHold& privateHold()
{
    static PrivateServerHold hold;
    return hold;
}

// The wait cursor for as long as it lives.
struct WaitCursor {
    // Tracks whether a restoreOverrideCursor call is still owed. Calling release and then the
    // destructor restores only once, so the application's override-cursor stack stays balanced.
    bool on = false;
    WaitCursor()
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        on = true;
    }
    void release()
    {
        if (on)
            QApplication::restoreOverrideCursor();
        on = false;
    }
    ~WaitCursor() { release(); }
};

// Makes an empty frame owned by parent and carrying the given object name; its geometry is set
// later by layoutPanels.
QFrame* panel(QWidget* parent, const char* name)
{
    auto* p = new QFrame(parent);
    p->setObjectName(QLatin1String(name));
    return p;
}

} // namespace

// An empty or all-blank name selects the private server: it is created once and started on every
// call, and its client is created once start has succeeded. The connection then goes through the
// server's socket with no host. Any other name must pass ParseServerList and is handed on whole as
// the host.
bool DefaultServerResolver(const QString& server, ConnectParams& params, QString& error)
{
    const QString name = server.trimmed();
    if (name.isEmpty()) {
        PrivateServerHold& hold = privateHold();
        if (!hold.server)
            hold.server = std::make_unique<PrivateServer>();
        // start is called at every login, not only when the server is first created; on failure
        // the server's own error text goes back to the caller.
        if (!hold.server->start()) {
            error = hold.server->error();
            return false;
        }
        if (!hold.client)
            hold.client = std::make_unique<PrivateServerClient>(*hold.server);
        params.host.clear();
        params.socket = hold.server->socketPath();
        return true;
    }
    // "host", "host:port", or a list of servers of a cluster ("db1,db2:3307"):
    // the connection parses the list and moves on to the next server when
    // one does not answer.
    if (ParseServerList(name).empty()) {
        error = QStringLiteral("Ugyldig servernavn: ") + name;
        return false;
    }
    // The whole trimmed text, including any ports or server list, goes into host with port 0 and
    // no socket; the connection does the parsing of the list.
    params.host = name;
    params.port = 0;
    params.socket.clear();
    return true;
}

// An empty function moved in here makes ConnectButtonClick fall back to DefaultServerResolver.
void SetServerResolver(ServerResolver resolver)
{
    g_resolver = std::move(resolver);
}

void ReleasePrivateServer()
{
    // Client before server, because the client was built on the server. After this, the next
    // empty-name login creates both anew.
    PrivateServerHold& hold = privateHold();
    hold.client.reset();
    hold.server.reset();
}

// Every panel is built once as a direct child of the dialog, with no layout on the dialog itself;
// layoutPanels gives each panel an absolute position and sets the fixed dialog size.
TDatabaseConnectForm::TDatabaseConnectForm(TDatabaseModule& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("DatabaseConnectForm"));
    setWindowTitle(QStringLiteral("Kvarnel pålogging"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    // Title.
    TitlePanel = panel(this, "TitlePanel");
    TitlePanel->setAutoFillBackground(true);
    {
        QPalette pal = TitlePanel->palette();
        pal.setColor(QPalette::Window, QColor(0x1F, 0x3A, 0x5F));
        pal.setColor(QPalette::WindowText, Qt::white);
        TitlePanel->setPalette(pal);
    }
    TitleLabel = new QLabel(QStringLiteral("Kvarnel 6"), TitlePanel);
    QFont big = TitleLabel->font();
    big.setPointSizeF(big.pointSizeF() * 2.0);
    big.setBold(true);
    TitleLabel->setFont(big);
    VersionLabel = new QLabel(TitlePanel);
    {
        auto* v = new QVBoxLayout(TitlePanel);
        v->setContentsMargins(16, 8, 16, 8);
        v->addWidget(TitleLabel);
        v->addWidget(VersionLabel);
    }

    // User.
    UserPanel = panel(this, "UserPanel");
    UserEdit = new QLineEdit(UserPanel);
    UserEdit->setObjectName(QStringLiteral("UserEdit"));
    PasswordEdit = new QLineEdit(UserPanel);
    PasswordEdit->setObjectName(QStringLiteral("PasswordEdit"));
    PasswordEdit->setEchoMode(QLineEdit::Password);
    SaveLogon = new QCheckBox(QStringLiteral("Husk pålogging"), UserPanel);
    SaveLogon->setObjectName(QStringLiteral("SaveLogon"));
    SaveLogon->setChecked(true);
    {
        auto* f = new QFormLayout(UserPanel);
        f->setContentsMargins(16, 12, 16, 4);
        f->addRow(QStringLiteral("Brukernavn:"), UserEdit);
        f->addRow(QStringLiteral("Passord:"), PasswordEdit);
        f->addRow(QString(), SaveLogon);
    }

    // Buttons.
    ButtonPanel = panel(this, "ButtonPanel");
    ConnectButton = new QPushButton(QStringLiteral("Logg på"), ButtonPanel);
    ConnectButton->setObjectName(QStringLiteral("ConnectButton"));
    BitBtn1 = new QPushButton(QStringLiteral("&Avbryt"), ButtonPanel);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    OptionButton = new QPushButton(QStringLiteral("Alternativer >>"), ButtonPanel);
    OptionButton->setObjectName(QStringLiteral("OptionButton"));
    for (QPushButton* b : {ConnectButton, BitBtn1, OptionButton}) {
        // Enter is handled by the fields themselves.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    {
        auto* h = new QHBoxLayout(ButtonPanel);
        h->setContentsMargins(16, 6, 16, 8);
        h->addWidget(ConnectButton);
        h->addWidget(BitBtn1);
        h->addStretch();
        h->addWidget(OptionButton);
    }

    // Server.
    ServerPanel = panel(this, "ServerPanel");
    ServerPanel->setFrameShape(QFrame::StyledPanel);
    ServerEdit = new QLineEdit(ServerPanel);
    ServerEdit->setObjectName(QStringLiteral("ServerEdit"));
    ServerEdit->setPlaceholderText(QStringLiteral("(lokal database)"));
    DatabaseEdit = new QLineEdit(ServerPanel);
    DatabaseEdit->setObjectName(QStringLiteral("DatabaseEdit"));
    // Shows the database that ConnectButtonClick substitutes when this field is left blank.
    DatabaseEdit->setPlaceholderText(PrivateServer::DefaultDatabase());
    DatabaseEdit->setToolTip(QStringLiteral("Dobbeltklikk for tabelloppsett"));
    // The dialog filters this field's events, so that eventFilter can turn a double-click into
    // opening the table setup.
    DatabaseEdit->installEventFilter(this);
    SslCaEdit = new QLineEdit(ServerPanel);
    SslCaEdit->setObjectName(QStringLiteral("SslCaEdit"));
    SslCaEdit->setPlaceholderText(QStringLiteral("(maskinens sertifikater)"));
    SslCaEdit->setToolTip(QStringLiteral("Filen med sertifikatet til utstederen (CA) som har utstedt serverens "
                                         "sertifikat. Forbindelsen til en navngitt server er alltid kryptert."));
    UnencryptedBox = new QCheckBox(QStringLiteral("Tillat ukryptert forbindelse til serveren"), ServerPanel);
    UnencryptedBox->setObjectName(QStringLiteral("UnencryptedBox"));
    UnencryptedBox->setToolTip(QStringLiteral("Bare for en eldre server på et lokalt nett du stoler på: "
                                              "passord og data går da lesbart over nettet."));
    {
        auto* f = new QFormLayout(ServerPanel);
        f->setContentsMargins(16, 8, 16, 8);
        f->addRow(QStringLiteral("Servernavn:"), ServerEdit);
        f->addRow(QStringLiteral("Database:"), DatabaseEdit);
        f->addRow(QStringLiteral("CA-fil:"), SslCaEdit);
        f->addRow(QString(), UnencryptedBox);
    }

    // Progress.
    ProgressPanel = panel(this, "ProgressPanel");
    ProgressBar1 = new QProgressBar(ProgressPanel);
    // kSteps is 21. Value 1 marks the connection, and the login-dataset hook then sets step+1 for
    // each table.
    ProgressBar1->setRange(0, kSteps);
    ProgressBar1->setTextVisible(false);
    ProgressLabel = new QLabel(ProgressPanel);
    ProgressLabel->setAlignment(Qt::AlignCenter);
    {
        auto* v = new QVBoxLayout(ProgressPanel);
        v->setContentsMargins(16, 10, 16, 10);
        v->addWidget(ProgressBar1);
        v->addWidget(ProgressLabel);
    }

    connect(ConnectButton, &QPushButton::clicked, this, [this] { ConnectButtonClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, &TDatabaseConnectForm::BitBtn1Click);
    connect(OptionButton, &QPushButton::clicked, this, &TDatabaseConnectForm::OptionButtonClick);
    // Enter in any of these four fields starts the login. Because no button is default or
    // auto-default, Enter never also clicks a button.
    for (QLineEdit* e : {UserEdit, PasswordEdit, ServerEdit, DatabaseEdit})
        connect(e, &QLineEdit::returnPressed, this, [this] { ConnectButtonClick(); });

    // Starts in the field mode, with the server panel pushed below the dialog's visible height.
    layoutPanels(false, false);
}

// Shows either the progress panel or the three field panels, all under the title. Each panel gets
// an absolute y, and the dialog's fixed size is the sum of the heights. withServer decides only
// whether the server panel's height is counted: the panel is always placed, but it is cut off when
// its height is not counted. For example, progress false with withServer true gives y =
// 78+108+46+136 = 368.
void TDatabaseConnectForm::layoutPanels(bool progress, bool withServer)
{
    // Storing the mode here keeps the guard read by ConnectButtonClick and by the auto-logon timer
    // in step with every layout change.
    progress_ = progress;
    UserPanel->setVisible(!progress);
    ButtonPanel->setVisible(!progress);
    ServerPanel->setVisible(!progress);
    ProgressPanel->setVisible(progress);
    int y = 0;
    TitlePanel->setGeometry(0, y, kWidth, kTitleHeight);
    y += kTitleHeight;
    if (progress) {
        ProgressPanel->setGeometry(0, y, kWidth, kProgressHeight);
        y += kProgressHeight;
        setFixedSize(kWidth, y);
        return;
    }
    UserPanel->setGeometry(0, y, kWidth, kUserHeight);
    y += kUserHeight;
    ButtonPanel->setGeometry(0, y, kWidth, kButtonHeight);
    y += kButtonHeight;
    // The server panel lies below the visible area until "Alternativer >>".
    ServerPanel->setGeometry(0, y, kWidth, kServerHeight);
    if (withServer)
        y += kServerHeight;
    ProgressPanel->setGeometry(0, y, kWidth, kProgressHeight);
    setFixedSize(kWidth, y);
}

bool TDatabaseConnectForm::inProgressMode() const
{
    return progress_;
}

void TDatabaseConnectForm::FormShow()
{
    layoutPanels(false, false);
    OptionButton->setEnabled(true);
    {
        MainIniSection s(QStringLiteral("KVARNEL_SQL"));
        UserEdit->setText(GetRegStr(QStringLiteral("Username")));
        PasswordEdit->setText(EnkelDeKryptStr(GetRegStr(QStringLiteral("Password"))));
        DatabaseEdit->setText(GetRegStr(QStringLiteral("Database")));
        ServerEdit->setText(GetRegStr(QStringLiteral("Servername")));
        SslCaEdit->setText(GetRegStr(QStringLiteral("SSLCA")));
        // UkryptertTillatt is a comma-separated list of server names. The box is ticked when the
        // trimmed server name is in the list, ignoring case: a stored "db1,DB2" ticks it for
        // "db2". An empty server name never matches, because empty parts are skipped.
        UnencryptedBox->setChecked(GetRegStr(QStringLiteral("UkryptertTillatt"))
                                       .split(QLatin1Char(','), Qt::SkipEmptyParts)
                                       .contains(ServerEdit->text().trimmed(), Qt::CaseInsensitive));
    }
    VersionLabel->setText(QStringLiteral("Kvarnel versjon 6.00-519  30.10.2011"));
    ProgressLabel->clear();
    ProgressBar1->setValue(0);
    if (UserEdit->text().isEmpty())
        UserEdit->setFocus();
    else
        PasswordEdit->setFocus();
}

// FormShow sets the field layout's fixed size first, so the centring below uses the final width
// and height.
void TDatabaseConnectForm::showEvent(QShowEvent* e)
{
    FormShow();
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    QDialog::showEvent(e);
    // "Automatisk pålogging": the first login of the run starts by itself
    // when a user name is remembered.
    if (!autoLogonTried_) {
        // Set before the check, so auto logon is tried at most once per dialog object, even when
        // the dialog is shown again after a failed or cancelled login.
        autoLogonTried_ = true;
        bool autologon;
        {
            MainIniSection s(QStringLiteral("STANDARD"));
            autologon = GetRegBoolean(QStringLiteral("autologon"));
        }
        if (autologon && !UserEdit->text().isEmpty())
            QTimer::singleShot(0, this, [this] {
                if (isVisible() && !progress_)
                    ConnectButtonClick();
            });
    }
}

void TDatabaseConnectForm::OptionButtonClick()
{
    // Grows the dialog to show the server panel. The button is disabled because only FormShow
    // collapses the panel again.
    layoutPanels(false, true);
    ServerEdit->setFocus();
    OptionButton->setEnabled(false);
}

void TDatabaseConnectForm::BitBtn1Click()
{
    // reject ends the dialog's exec with a rejected result; the signal then asks for the program
    // to end.
    reject();
    emit programEndRequested();
}

void TDatabaseConnectForm::DatabaseEditDblClick()
{
    QWidget* setup = Windows().find(WindowName<TTableSetupForm>());
    // Nothing happens when the window registry holds no table setup window.
    if (!setup) return;
    // The login runs modally, which blocks every window but its own: the
    // set-up becomes a window of the login's, so it can be used beside it.
    if (setup->parentWidget() != this) {
        const bool wasVisible = setup->isVisible();
        // setParent drops the window flags it is not given and hides the widget. Qt::Window is
        // therefore passed to keep the setup a top-level window, and the setup is shown again if
        // it was visible before.
        setup->setParent(this, setup->windowFlags() | Qt::Window);
        if (wasVisible) setup->show();
    }
    Windows().show<TTableSetupForm>();
}

bool TDatabaseConnectForm::eventFilter(QObject* o, QEvent* e)
{
    // Returning true consumes the double-click, so the line edit does not also act on it; all
    // other events go on unchanged.
    if (o == DatabaseEdit && e->type() == QEvent::MouseButtonDblClick) {
        DatabaseEditDblClick();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TDatabaseConnectForm::stepLabel(const QString& text)
{
    // repaint paints at once. The login runs without returning to the event loop, so a queued
    // update would only appear after the login ends.
    ProgressLabel->setText(text);
    ProgressPanel->repaint();
}

// Fills the session's login fields. When UserTable is open, they come from its current row, which
// ConnectButtonClick has filtered to the typed user. Otherwise they come from a one-row query on
// the users table. With no matching row the fields become zero and empty, while the company is
// kept unless the row gives a nonzero companyid.
void TDatabaseConnectForm::readIdentity(const QString& typedUser)
{
    int id = 0, group = 0, company = 0;
    QString initials, username, realname, department;
    Dataset& users = dm_.UserTable;
    if (users.isOpen()) {
        if (!users.isEmpty()) {
            id = int(users.asInt(QStringLiteral("id")));
            group = int(users.asInt(QStringLiteral("defaultgroup")));
            initials = users.asString(QStringLiteral("initials"));
            username = users.asString(QStringLiteral("username"));
            realname = users.asString(QStringLiteral("realname"));
            department = users.asString(QStringLiteral("department"));
            company = int(users.asInt(QStringLiteral("companyid")));
        }
    } else {
        // The users table is not to be opened ("NO_users") or could not be:
        // the identity is still read, straight from the server.
        Connection& c = dm_.MyConnection;
        // The typed name goes through the connection's quote before it is placed in the statement
        // text.
        auto r = c.query(QStringLiteral("SELECT id, defaultgroup, initials, username, realname, department, "
                                         "companyid FROM `users` WHERE username=") +
                         c.quote(typedUser) + QStringLiteral(" LIMIT 1"));
        if (r && r->next()) {
            id = int(r->toLongLong(0));
            group = int(r->toLongLong(1));
            initials = r->value(2);
            username = r->value(3);
            realname = r->value(4);
            department = r->value(5);
            company = int(r->toLongLong(6));
        }
    }
    CurrentSession().MyLoginID = id;
    CurrentSession().MyLoginGroup = group;
    CurrentSession().MyLoginInitials = initials;
    CurrentSession().MyLoginUsername = username;
    CurrentSession().MyLoginRealName = realname;
    CurrentSession().MyLoginDepartment = department;
    if (company != 0)
        CurrentSession().MyLoginCompany = company;
}

// MyLoginStatus goes to 0 at the start, -1 on failure and 1 on success. On failure the dialog
// returns to the field mode with the server panel shown and stays open. On success the settings
// are stored, the datasets are opened and the dialog is accepted.
bool TDatabaseConnectForm::ConnectButtonClick()
{
    if (progress_)
        return false;  // a login is already running
    CurrentSession().MyLoginStatus = 0;
    layoutPanels(true, false);
    ProgressBar1->setRange(0, kSteps);
    ProgressBar1->setValue(0);

    const QString user = UserEdit->text();
    const QString password = PasswordEdit->text();
    const QString server = ServerEdit->text().trimmed();
    // A blank field means the private server's default database; the field itself stays blank and
    // is also saved blank.
    const QString database =
        DatabaseEdit->text().trimmed().isEmpty() ? PrivateServer::DefaultDatabase() : DatabaseEdit->text().trimmed();

    stepLabel(QStringLiteral("kobler til ") + user + QLatin1Char('@') + server + QLatin1Char(':') + database);
    ProgressBar1->setValue(1);
    // Paints the progress mode now, before the connect blocks the event loop.
    repaint();
    WaitCursor wait;

    // Every dataset belongs to the connection that is about to be replaced.
    for (Dataset* d : dm_.datasets())
        d->close();

    ConnectParams params;
    QString error;
    // When no resolver has been set, a temporary ServerResolver wrapping DefaultServerResolver is
    // built and called.
    bool ok = (g_resolver ? g_resolver : ServerResolver(DefaultServerResolver))(server, params, error);
    bool refused = false;  // the server answered, but not to these credentials
    if (ok) {
        params.user = user;
        params.password = password;
        params.database = database;
        params.sslCa = SslCaEdit->text().trimmed();
        params.allowUnencrypted = UnencryptedBox->isChecked();
        ok = dm_.MyConnection.open(params);
        if (!ok) {
            error = dm_.MyConnection.lastError();
            // 1045: access denied for this user and password; 1698: the
            // same for an account without a password.
            refused = dm_.MyConnection.lastErrno() == 1045 || dm_.MyConnection.lastErrno() == 1698;
        }
    } else {
        // When the resolver fails, the connection is still closed, so the previous login's
        // connection does not stay open.
        dm_.MyConnection.close();
    }
    if (!ok) {
        // Restores the normal cursor before the message box appears.
        wait.release();
        CurrentSession().MyLoginStatus = -1;
        const QString shown = server.isEmpty() ? QStringLiteral("den lokale databaseserveren") : server;
        LogLine(QStringLiteral("DB: Kan ikke koble til ") + shown);
        if (!error.isEmpty())
            LogLine(QStringLiteral("DB: ") + error);
        const unsigned err = dm_.MyConnection.lastErrno();
        // TlsFailureText is tried first. When it returns empty, the text is chosen by refused,
        // then by the error number, and otherwise is the plain message.
        QString text = TlsFailureText(shown, err, error);
        if (text.isEmpty())
            text = refused     ? QStringLiteral("Kan ikke koble til ") + shown + QStringLiteral(": feil brukernavn eller passord.")
                   : err == 4151 ? QStringLiteral("Kan ikke koble til ") + shown + QStringLiteral(": kontoen ") + user +
                                     QStringLiteral(" er sperret. Be administratoren åpne den.")
                                 : QStringLiteral("Kan ikke koble til ") + shown;
        CurrentDialogs()->ShowMessage(text, QStringLiteral("FEIL"));
        // Back to the fields, so that the user can correct them and try
        // again, or leave with "&Avbryt" or the close box.
        layoutPanels(false, true);
        // The server panel is already shown, so the options button has nothing left to open.
        OptionButton->setEnabled(false);
        PasswordEdit->setFocus();
        PasswordEdit->selectAll();
        return false;
    }
    CurrentSession().MyLoginStatus = 1;
    // The trimmed name, which is empty for the private server; the main window's ShowLoginStatus
    // reads it.
    CurrentSession().MyLoginServer = server;
    CurrentSession().MyLoginPassword = password;

    // The server's TLS settings, once they have proved to work.
    {
        MainIniSection s(QStringLiteral("KVARNEL_SQL"));
        SetRegStr(QStringLiteral("SSLCA"), SslCaEdit->text().trimmed());
        QStringList allowed = GetRegStr(QStringLiteral("UkryptertTillatt")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        // The server is removed first and added back only when the box is ticked, so each name
        // appears at most once and an unticked box removes it. For example, stored "a,b" with
        // server "b" and the box unticked gives "a".
        allowed.removeAll(server);
        if (UnencryptedBox->isChecked() && !server.isEmpty()) allowed << server;
        SetRegStr(QStringLiteral("UkryptertTillatt"), allowed.join(QLatin1Char(',')));
        // A named server's line is logged as encrypted or not, according to whether tlsCipher is
        // empty; nothing is logged for the private server.
        if (!server.isEmpty())
            LogLine(dm_.MyConnection.tlsCipher().isEmpty()
                        ? QStringLiteral("DB: forbindelsen til %1 er ikke kryptert").arg(server)
                        : QStringLiteral("DB: forbindelsen til %1 er kryptert (%2)").arg(server, dm_.MyConnection.tlsCipher()));
    }
    // Credentials are remembered only once they have proved to work.
    if (SaveLogon->isChecked()) {
        MainIniSection s(QStringLiteral("KVARNEL_SQL"));
        SetRegStr(QStringLiteral("Username"), user);
        SetRegStr(QStringLiteral("Password"), EnkelKryptStr(password));
        SetRegStr(QStringLiteral("Database"), DatabaseEdit->text().trimmed());
        SetRegStr(QStringLiteral("Servername"), server);
        FlushSettings();
    }

    // Users: the login identity, then the members of the user's group.
    dm_.UserTable.setFilter(QStringLiteral("username=") + dm_.MyConnection.quote(user));
    LoginHooks hooks;
    // OpenLoginDatasets calls this for each dataset. The value is step+1 because the first value
    // of the bar marks the connection; the label changes only when opens is true.
    hooks.step = [this](int step, const QString& label, bool opens) {
        ProgressBar1->setValue(step + 1);
        if (opens) stepLabel(label);
    };
    // user is captured by reference, which relies on OpenLoginDatasets running its hooks before
    // this function returns. After the identity is read, the filter switches to the user's default
    // group, and an open table is reopened so that it holds the group's members.
    hooks.afterUsers = [this, &user] {
        readIdentity(user);
        dm_.UserTable.setFilter(SqlEquals(QStringLiteral("defaultgroup"), CurrentSession().MyLoginGroup));
        if (dm_.UserTable.isOpen()) {
            dm_.UserTable.close();
            dm_.UserTable.open();
        }
    };
    OpenLoginDatasets(dm_, hooks);
    // Uses the company that readIdentity may just have set.
    FillOwnCompanySettings(dm_.MyConnection, CurrentSession().MyLoginCompany);

    repaint();
    wait.release();
    // Returns to the field layout before accept, so the dialog has its normal size the next time
    // it is shown.
    layoutPanels(false, false);
    accept();
    return true;
}

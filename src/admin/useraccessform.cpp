/*
 * Shows and edits the login-related columns of the current row of the shared users dataset, and
 * manages the database server's account named by that row's user name. readAccount asks the server
 * whether this connection may manage accounts and what state the account is in, and keeps the
 * answer in accountName_, canManage_, exists_ and locked_. updateItems turns that state, together
 * with the dataset's edit state, into the enabled state of the buttons and menu actions. Each
 * account action checks the same state again, and create, lock, unlock and remove then re-read the
 * account so the label and buttons follow the server. FormShow runs on show and on every change of
 * current row, and password entry goes through a replaceable prompt that all windows share.
 */
#include "admin/useraccessform.h"

#include "core/dialogs.h"
#include "core/textfil.h"
#include "data/datamodule.h"
#include "data/dbaccounts.h"
#include "ui/dbcontrols.h"
#include "ui/windowplacement.h"
#include "ui/windowregistry.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

namespace {

// The password dialog: two fields that show dots, OK only when both hold
// the same text.
bool askPassword(QWidget* parent, const QString& name, QString& password)
{
    // The dialog lives on the stack, and every widget below is parented to it, so they are
    // destroyed together when the function returns.
    QDialog d(parent);
    d.setWindowTitle(QStringLiteral("Passord for %1").arg(name));
    auto* first = new QLineEdit(&d);
    auto* second = new QLineEdit(&d);
    for (QLineEdit* e : {first, second}) e->setEchoMode(QLineEdit::Password);
    auto* note = new QLabel(&d);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Avbryt"));
    auto* f = new QFormLayout(&d);
    f->addRow(QStringLiteral("Nytt passord:"), first);
    f->addRow(QStringLiteral("Gjenta passordet:"), second);
    f->addRow(note);
    f->addRow(buttons);
    // Runs on every change to either field and once before exec, so OK starts disabled. The note
    // appears only once the second field has text. For example, first "abc" with second "" gives
    // OK off and no note; with second "ab" the note shows; with "abc" OK turns on.
    auto check = [&] {
        const bool same = first->text() == second->text();
        buttons->button(QDialogButtonBox::Ok)->setEnabled(!first->text().isEmpty() && same);
        note->setText(!second->text().isEmpty() && !same ? QStringLiteral("Passordene er ikke like.") : QString());
    };
    QObject::connect(first, &QLineEdit::textChanged, &d, check);
    QObject::connect(second, &QLineEdit::textChanged, &d, check);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    check();
    // The width is fixed at 360 and the height comes from the form layout.
    d.resize(360, d.sizeHint().height());
    // On cancel or close the password argument is left untouched and false is returned.
    if (d.exec() != QDialog::Accepted) return false;
    password = first->text();
    return true;
}

// A function-local static that holds the built-in dialog until it is replaced, and is shared by
// every TUserAccessForm; SetPasswordPrompt writes through the returned reference.
TUserAccessForm::PasswordPrompt& passwordPrompt()
{
    static TUserAccessForm::PasswordPrompt prompt = askPassword;
    return prompt;
}

// The name of the database the module's connection is set to use; rights checks and new accounts
// are scoped to it.
QString companyDatabase() { return DataModule().MyConnection.params().database; }

void showError(const QString& text) { CurrentDialogs()->ShowMessage(text, QStringLiteral("Feil")); }

} // namespace

void TUserAccessForm::SetPasswordPrompt(PasswordPrompt prompt)
{
    // Passing an empty function puts the built-in dialog back, so the stored prompt is never empty
    // when it is called.
    passwordPrompt() = prompt ? std::move(prompt) : PasswordPrompt(askPassword);
}

TUserAccessForm::TUserAccessForm(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("UserAccessForm"));
    setWindowTitle(QStringLiteral("Brukertilgang"));
    TDatabaseModule& dm = DataModule();
    // Every data-bound control below is tied to this dataset and shows its current row.
    Dataset* ds = &dm.UserTable;

    UserNameEdit = new TDBEdit(ds, QStringLiteral("username"));
    IdEdit = new TDBEdit(ds, QStringLiteral("id"));
    IdEdit->setReadOnly(true);
    IdEdit->setFixedWidth(80);
    ActiveBox = new TDBCheckBox(QStringLiteral("Aktiv"), ds, QStringLiteral("activ"));
    ActiveBox->setValues(1, 0);
    DoorKeyEdit = new TDBEdit(ds, QStringLiteral("doorkey"));
    // The database account: its state, the hosts a new one may log in
    // from, and what can be done with it.
    AccountLabel = new QLabel;
    AccountLabel->setObjectName(QStringLiteral("AccountLabel"));
    HostsEdit = new QLineEdit;
    HostsEdit->setObjectName(QStringLiteral("HostsEdit"));
    HostsEdit->setPlaceholderText(QStringLiteral("alle maskiner"));
    HostsEdit->setToolTip(QStringLiteral("Maskinene en ny konto kan logge på fra, skilt med komma "
                                         "(for eksempel 192.168.1.% eller kontor.example.no). Tomt: alle."));
    CreateButton = new QPushButton(QStringLiteral("Opprett konto …"));
    PasswordButton = new QPushButton(QStringLiteral("Nytt passord …"));
    LockButton = new QPushButton(QStringLiteral("Sperr"));
    UnlockButton = new QPushButton(QStringLiteral("Åpne"));
    RemoveButton = new QPushButton(QStringLiteral("Slett konto"));
    RightsLabel = new QLabel;
    RightsLabel->setObjectName(QStringLiteral("RightsLabel"));
    RightsLabel->setWordWrap(true);
    {
        QPalette pal = RightsLabel->palette();
        pal.setColor(QPalette::WindowText, QColor(0x80, 0x30, 0x20));
        RightsLabel->setPalette(pal);
    }
    connect(CreateButton, &QPushButton::clicked, this, &TUserAccessForm::CreateAccountClick);
    connect(PasswordButton, &QPushButton::clicked, this, &TUserAccessForm::PasswordClick);
    connect(LockButton, &QPushButton::clicked, this, [this] { LockClick(true); });
    connect(UnlockButton, &QPushButton::clicked, this, [this] { LockClick(false); });
    connect(RemoveButton, &QPushButton::clicked, this, &TUserAccessForm::RemoveAccountClick);
    GroupCombo = new TDBLookupComboBox;
    GroupCombo->setListSource(&dm.GroupTable, QStringLiteral("group_id"), QStringLiteral("group_name"));
    GroupCombo->setField(ds, QStringLiteral("usergroup"));
    GroupAccessBox = new TDBCheckBox(QStringLiteral("Gruppetilgang"), ds, QStringLiteral("defaultgroup"));
    // The list window's "Aktive ansatte" filter selects defaultgroup=100, the first value given
    // here.
    GroupAccessBox->setValues(100, 149);
    ParameterMemo = new TDBMemo(ds, QStringLiteral("parameter"));
    ParameterMemo->setFixedHeight(60);
    UpdatedEdit = new TDBEdit(ds, QStringLiteral("updated"));
    UpdatedEdit->setReadOnly(true);
    LastIpEdit = new TDBEdit(ds, QStringLiteral("lastip"));
    LastIpEdit->setReadOnly(true);
    LogonCountEdit = new TDBEdit(ds, QStringLiteral("logoncount"));
    LogonCountEdit->setReadOnly(true);
    IniFileMemo = new TDBMemo(ds, QStringLiteral("inifile"));
    IniFileMemo->setFixedHeight(110);
    CompanyIdEdit = new TDBEdit(ds, QStringLiteral("companyid"));
    CompanyIdEdit->setFixedWidth(80);

    auto* form = new QFormLayout(this);
    form->setContentsMargins(10, 10, 10, 10);
    form->setVerticalSpacing(4);
    // Packs widgets side by side with a trailing stretch, so they keep their natural width and
    // stay left-aligned in the form row.
    auto row = [](std::initializer_list<QWidget*> ws) {
        auto* w = new QWidget;
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        for (QWidget* x : ws) h->addWidget(x);
        h->addStretch(1);
        return w;
    };
    form->addRow(QStringLiteral("Brukernavn:"), UserNameEdit);
    form->addRow(QStringLiteral("ID:"), row({IdEdit, ActiveBox}));
    form->addRow(QStringLiteral("Nøkkelnr:"), DoorKeyEdit);
    form->addRow(QStringLiteral("Databasekonto:"), AccountLabel);
    form->addRow(QStringLiteral("Maskiner:"), HostsEdit);
    form->addRow(QString(), row({CreateButton, PasswordButton}));
    form->addRow(QString(), row({LockButton, UnlockButton, RemoveButton}));
    form->addRow(QString(), RightsLabel);
    form->addRow(QStringLiteral("Gruppe:"), row({GroupCombo, GroupAccessBox}));
    form->addRow(QStringLiteral("Tabelltilgang:"), ParameterMemo);
    form->addRow(QStringLiteral("Sist oppdatert:"), UpdatedEdit);
    form->addRow(QStringLiteral("Siste IP-adresse:"), row({LastIpEdit, new QLabel(QStringLiteral("Pålogginger:")),
                                                          LogonCountEdit}));
    form->addRow(QStringLiteral("INIFIL:"), IniFileMemo);
    form->addRow(QStringLiteral("FirmaID:"), CompanyIdEdit);
    LogonCountEdit->setFixedWidth(60);
    // Only the width is fixed; readAccount calls adjustSize, so the height follows the label
    // texts.
    setFixedWidth(560);

    PopupMenu1 = new QMenu(this);
    Lagre1 = PopupMenu1->addAction(QStringLiteral("Lagre"), this, &TUserAccessForm::Lagre1Click);
    Lagre1->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    Avbryt1 = PopupMenu1->addAction(QStringLiteral("Avbryt"), this, &TUserAccessForm::Avbryt1Click);
    Avbryt1->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    PopupMenu1->addSeparator();
    CreateAccount1 = PopupMenu1->addAction(QStringLiteral("Opprett databasekonto …"), this, &TUserAccessForm::CreateAccountClick);
    Password1 = PopupMenu1->addAction(QStringLiteral("Nytt passord …"), this, &TUserAccessForm::PasswordClick);
    Lock1 = PopupMenu1->addAction(QStringLiteral("Sperr kontoen"), this, [this] { LockClick(true); });
    Unlock1 = PopupMenu1->addAction(QStringLiteral("Åpne kontoen"), this, [this] { LockClick(false); });
    RemoveAccount1 = PopupMenu1->addAction(QStringLiteral("Slett databasekontoen"), this, &TUserAccessForm::RemoveAccountClick);
    // Added to the window as well as the menu, so Ctrl+S and Ctrl+Z work anywhere in the window
    // without opening the menu.
    for (QAction* a : {Lagre1, Avbryt1}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    // A state change only re-enables controls, while a new current row needs FormShow so the
    // account of the new user is read.
    connect(ds, &Dataset::stateChanged, this, [this] { updateItems(); });
    connect(ds, &Dataset::currentChanged, this, [this] { FormShow(); });
    // canManage_ starts false, so every account control stays disabled until the first
    // readAccount.
    updateItems();
}

void TUserAccessForm::updateItems()
{
    const Dataset& ds = DataModule().UserTable;
    const bool editing = ds.state() == Dataset::Edit || ds.state() == Dataset::Insert;
    Lagre1->setEnabled(editing);
    Avbryt1->setEnabled(editing);
    // Account work on the saved user name only.
    const bool ready = canManage_ && !editing && !accountName_.isEmpty();
    // Pairs each button with its menu action. For example, an account that exists and is locked
    // enables Password, Unlock and Remove, and disables Create and Lock.
    for (auto [b, a, on] : {std::tuple{CreateButton, CreateAccount1, ready && !exists_},
                            std::tuple{PasswordButton, Password1, ready && exists_},
                            std::tuple{LockButton, Lock1, ready && exists_ && !locked_},
                            std::tuple{UnlockButton, Unlock1, ready && exists_ && locked_},
                            std::tuple{RemoveButton, RemoveAccount1, ready && exists_}}) {
        b->setEnabled(on);
        a->setEnabled(on);
    }
    // The host list is read only when an account is created, so it is editable only while none
    // exists.
    HostsEdit->setEnabled(ready && !exists_);
}

// What the server says about the account of the shown user, and whether
// this login may change it.
void TUserAccessForm::readAccount()
{
    TDatabaseModule& dm = DataModule();
    const Dataset& ds = dm.UserTable;
    // Empty when the dataset is closed or has no rows; the name is trimmed before it is compared
    // or sent to the server.
    accountName_ = ds.isOpen() && !ds.isEmpty() ? ds.asString(QStringLiteral("username")).trimmed() : QString();
    // Cleared before the checks, so an early branch leaves no state from the previous row behind.
    exists_ = locked_ = false;
    QString why;
    // With a closed connection the rights check is skipped and why stays empty, so no reason is
    // shown.
    canManage_ = dm.MyConnection.isOpen() && CanManageAccounts(dm.MyConnection, companyDatabase(), &why);
    if (accountName_.isEmpty()) {
        AccountLabel->setText(QStringLiteral("Ingen (brukeren har ikke brukernavn)"));
    } else if (!canManage_) {
        AccountLabel->setText(QStringLiteral("Ukjent"));
    } else if (!CheckAccountName(accountName_).isEmpty()) {
        AccountLabel->setText(QStringLiteral("Ingen (brukernavnet kan ikke være en konto)"));
        why = CheckAccountName(accountName_);
        canManage_ = false;
    } else {
        const AccountInfo a = ReadAccount(dm.MyConnection, accountName_, companyDatabase());
        exists_ = a.exists;
        locked_ = a.locked;
        // A host list of exactly "%" reads as all machines; any other list is joined with commas,
        // for example "192.168.1.%, kontor.example.no".
        const QString from = a.hosts == QStringList{QStringLiteral("%")} ? QStringLiteral("alle maskiner")
                                                                         : a.hosts.join(QStringLiteral(", "));
        // Checked in order: missing, locked, without rights on the database, able to log in.
        if (!a.exists) AccountLabel->setText(QStringLiteral("Ingen – brukeren kan ikke logge på"));
        else if (a.locked) AccountLabel->setText(QStringLiteral("Sperret (fra %1)").arg(from));
        else if (!a.rightsOnDatabase) AccountLabel->setText(QStringLiteral("Finnes (fra %1), men uten rettigheter i databasen").arg(from));
        else AccountLabel->setText(QStringLiteral("Kan logge på (fra %1)").arg(from));
    }
    RightsLabel->setText(canManage_ ? QString() : why);
    // The reason is shown only when managing is off and there is a reason to show.
    RightsLabel->setVisible(!canManage_ && !why.isEmpty());
    updateItems();
    adjustSize();
}

void TUserAccessForm::Lagre1Click()
{
    Dataset& ds = DataModule().UserTable;
    if (ds.state() != Dataset::Edit && ds.state() != Dataset::Insert) return;
    // Returns without saving when the controls could not be committed, leaving the row in edit
    // mode.
    if (!CommitDataControls(this)) return;
    // A new user name takes its account along: the account is renamed
    // first, and the row is saved only when that worked.
    const QString to = ds.asString(QStringLiteral("username")).trimmed();
    // The account is renamed only when one exists, this login may manage it, the old name is known
    // and the trimmed new name differs.
    if (exists_ && canManage_ && !accountName_.isEmpty() && to != accountName_) {
        QString error;
        // If the rename fails the row is not posted, so it stays in edit mode with the new name
        // unsaved.
        if (!RenameAccount(DataModule().MyConnection, accountName_, to, &error)) {
            showError(error + QStringLiteral(" Brukernavnet er ikke endret."));
            return;
        }
        // If saving fails after the rename, the account is renamed back; that second call takes no
        // error text.
        if (!ds.post()) {
            // Back to the old name, so row and account agree.
            RenameAccount(DataModule().MyConnection, to, accountName_, nullptr);
            return;
        }
        // The name has changed, so accountName_ and the label must be read again.
        readAccount();
        return;
    }
    if (ds.post()) readAccount();
}

void TUserAccessForm::CreateAccountClick()
{
    // These guards repeat the enabling rules of updateItems, so a call through a stale action does
    // nothing.
    if (!canManage_ || exists_ || accountName_.isEmpty()) return;
    QStringList hosts;
    QString error;
    // The host text is checked before the password is asked for, so a bad list is reported without
    // typing a password.
    if (!ParseAccountHosts(HostsEdit->text(), hosts, &error)) {
        showError(error);
        return;
    }
    QString password;
    if (!passwordPrompt()(this, accountName_, password)) return;
    // Whether or not creation succeeded, the host field is cleared and the account re-read.
    if (!CreateAccount(DataModule().MyConnection, accountName_, hosts, password, companyDatabase(), &error))
        showError(error);
    HostsEdit->clear();
    readAccount();
}

void TUserAccessForm::PasswordClick()
{
    // A new password does not change what the label shows, so the account is not re-read; success
    // is confirmed in a message instead.
    if (!canManage_ || !exists_) return;
    QString password;
    if (!passwordPrompt()(this, accountName_, password)) return;
    QString error;
    if (!SetAccountPassword(DataModule().MyConnection, accountName_, password, &error)) showError(error);
    else CurrentDialogs()->ShowMessage(QStringLiteral("Passordet til %1 er endret.").arg(accountName_), QStringLiteral("Brukertilgang"));
}

void TUserAccessForm::LockClick(bool lock)
{
    if (!canManage_ || !exists_) return;
    QString error;
    // The label and buttons are refreshed from the server even when locking or unlocking failed.
    if (!LockAccount(DataModule().MyConnection, accountName_, lock, &error)) showError(error);
    readAccount();
}

void TUserAccessForm::RemoveAccountClick()
{
    if (!canManage_ || !exists_) return;
    // Only the server account is removed; the user row in the dataset is kept.
    if (!CurrentDialogs()->AskYesNo(QStringLiteral("Slette databasekontoen %1? Brukeren kan da ikke logge på; "
                                                   "raden i personallisten blir stående.")
                                        .arg(accountName_)))
        return;
    QString error;
    if (!RemoveAccount(DataModule().MyConnection, accountName_, &error)) showError(error);
    readAccount();
}

void TUserAccessForm::Avbryt1Click()
{
    Dataset& ds = DataModule().UserTable;
    // Cancelling changes the dataset state, and the stateChanged connection then refreshes the
    // controls.
    if (ds.state() == Dataset::Edit || ds.state() == Dataset::Insert) ds.cancel();
}

void TUserAccessForm::FormShow()
{
    TDatabaseModule& dm = DataModule();
    const Dataset& ds = dm.UserTable;
    // The group table is opened on demand so the group lookup combo has rows to list.
    if (!dm.GroupTable.isOpen()) dm.TableOpen(dm.GroupTable);
    if (ds.isOpen() && !ds.isEmpty())
        setWindowTitle(ds.asString(QStringLiteral("realname")) + QStringLiteral(" [") + QString::number(ds.currentId()) +
                       QStringLiteral("]"));
    else
        setWindowTitle(QStringLiteral("Brukertilgang"));
    // Reloaded after the group table is sure to be open.
    GroupCombo->reloadList();
    readAccount();
}

void TUserAccessForm::showEvent(QShowEvent* e)
{
    // The stored window placement is applied before the contents are read for the current row.
    LoadWindow(this, QStringLiteral("UserAccessForm"), QStringLiteral("OnlyPos"));
    FormShow();
    QWidget::showEvent(e);
}

void TUserAccessForm::closeEvent(QCloseEvent* e)
{
    // Saves the window placement under the same name it is loaded from.
    SaveWindow(this, QStringLiteral("UserAccessForm"));
    QWidget::closeEvent(e);
}

void TUserAccessForm::contextMenuEvent(QContextMenuEvent* e)
{
    // Refreshed first, so the menu's enabled items match the current edit state.
    updateItems();
    PopupMenu1->exec(e->globalPos());
}

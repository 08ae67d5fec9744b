#pragma once
// The user-access window (TUserAccessForm, caption "<name> [id]"): the
// login-related fields of the current user of the shared users dataset: user
// name, activity, door key, the employee's database account, group and
// group access, table access, the last login's address and count, the copy
// of the user's settings file and the company. Lagre (Ctrl+S) and Avbryt
// (Ctrl+Z) while the row is being edited.
//
// The login is the server's own account under the user name: an
// administrator who holds the rights for it (CREATE USER and GRANT OPTION
// on the company database) makes it, sets its password (typed twice, sent
// only to the server), locks and unlocks it, renames it with the user name
// and removes it. Nobody else can; the window says why.
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QMenu;
class TDBCheckBox;
class TDBEdit;
class TDBLookupComboBox;
class TDBMemo;

class TUserAccessForm : public QWidget {
    Q_OBJECT
public:
    explicit TUserAccessForm(QWidget* parent = nullptr);

    TDBEdit *UserNameEdit, *IdEdit, *DoorKeyEdit, *UpdatedEdit, *LastIpEdit, *LogonCountEdit, *CompanyIdEdit;
    TDBCheckBox *ActiveBox, *GroupAccessBox;
    QLabel *AccountLabel, *RightsLabel;
    QLineEdit* HostsEdit;
    QPushButton *CreateButton, *PasswordButton, *LockButton, *UnlockButton, *RemoveButton;
    QAction *CreateAccount1, *Password1, *Lock1, *Unlock1, *RemoveAccount1;
    TDBLookupComboBox* GroupCombo;
    TDBMemo *ParameterMemo, *IniFileMemo;
    QMenu* PopupMenu1;
    QAction *Lagre1, *Avbryt1;

    void Lagre1Click();
    void Avbryt1Click();
    void FormShow();
    // The database account of the current user.
    void CreateAccountClick();
    void PasswordClick();
    void LockClick(bool lock);
    void RemoveAccountClick();

    // Asks for a new password, typed twice and never shown; tests replace
    // it. False when the user gave up.
    using PasswordPrompt = std::function<bool(QWidget* parent, const QString& name, QString& password)>;
    static void SetPasswordPrompt(PasswordPrompt prompt);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void updateItems();
    void readAccount();
    QString accountName_;     // the user name the shown account belongs to
    bool canManage_ = false;
    bool exists_ = false, locked_ = false;
};

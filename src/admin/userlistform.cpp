/*
 * Lists the rows of the shared users dataset in a grid with eight columns, searchable on name,
 * department, title and user name. Opening a row shows it in TUserDataForm. Two fixed filters
 * narrow the list to active employees and published persons, and menu items lead to the documents
 * and the access window of the current row.
 */
#include "admin/userlistform.h"

#include "admin/useraccessform.h"
#include "admin/userdataform.h"
#include "data/datamodule.h"

#include <QAction>
#include <QMenu>

TUserListForm::TUserListForm(QWidget* parent) : TListForm(parent)
{
    setObjectName(QStringLiteral("UserListForm"));
    setWindowTitle(QStringLiteral("Personal"));
    resize(980, 400);

    TDatabaseModule& dm = DataModule();
    // No password column: the list never shows one.
    setDataset(&dm.UserTable, {{"initials", "Initialer", 60},
                               {"realname", "Navn", 180},
                               {"homephone", "Telefon", 90},
                               {"mobilephone", "Mobiltelefon", 90},
                               {"email", "Epost", 210},
                               {"title", "Tittel", 130},
                               {"department", "Avdeling", 110},
                               {"username", "Brukernavn", 90}});
    setSearchFields({"realname", "department", "title", "username"});
    setRecordWindow<TUserDataForm>();

    // defaultgroup=100 is the value the access window's "Gruppetilgang" box stores when it is
    // checked.
    AktiveAnsatte1 = addFixedFilter(QStringLiteral("Aktive ansatte"), QStringLiteral("defaultgroup=100"));
    Publiserte1 = addFixedFilter(QStringLiteral("Publiserte"), QStringLiteral("rwx_all>0"));

    Dokumenter1 =
        addWindowItem<TDocumentListForm>(jumpMenu(), QStringLiteral("Dokumenter"), [this] { Dokumenter1Click(); });
    Brukertilgang1 = addWindowItem<TUserAccessForm>(PopupMenu1, QStringLiteral("Brukertilgang"),
                                                    [] { Windows().show<TUserAccessForm>(); });
}

void TUserListForm::Dokumenter1Click()
{
    // Uses id 0 when the form has no dataset.
    ShowDocuments(QStringLiteral("document.user"), dataset() ? dataset()->currentId() : 0);
}

/*
 * Contact list over DataModule().ContactQuery, whose rows are set by
 * CurrentSession().Contact_WHERE and Contact_ORDER and reloaded by ContactSQLSelect. Filters,
 * search and column clicks each rewrite one of these session fields and reselect. The same query
 * also backs the contact record window and the company window's contact combo. The popup adds an
 * action that links the current contact to the company selected in DataModule().CompanyTable.
 */
#include "crm/contactlistform.h"

#include "crm/contactdataform.h"
#include "data/datamodule.h"
#include "ui/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>

TContactListForm::TContactListForm(QWidget* parent) : TListForm(parent)
{
    setObjectName(QStringLiteral("ContactListForm"));
    setWindowTitle(QStringLiteral("Kontaktliste"));
    resize(1100, 480);
    TDatabaseModule& dm = DataModule();
    setDataset(&dm.ContactQuery, {{"realname", "Navn", 200},
                                  {"mobilephone", "Mobiltelefon", 110},
                                  {"internalphone", "Direktetelefon", 115},
                                  {"homephone", "Hjemmetelefon", 115},
                                  {"email", "Epost", 250},
                                  {"companyname", "Firma", 300}});
    setSearchFields({"realname", "department", "contact.homepage", "contact.city", "contact.object_text", "contact.email"});
    setRecordWindow<TContactDataForm>();

    TilknyttetFirma1 = new QAction(QStringLiteral("Tilknyttet et firma"), this);
    IkkeTilknyttet1 = new QAction(QStringLiteral("Ikke tilknyttet et firma"), this);
    // Both company filters go just above Alle1 in the filter menu.
    Filter1->insertAction(Alle1, TilknyttetFirma1);
    Filter1->insertAction(Alle1, IkkeTilknyttet1);
    // Contacts with companyid 0 fall under the second filter and all others under the first, so
    // the two filters split the list.
    connect(TilknyttetFirma1, &QAction::triggered, this, [this] { SelectWhere(QStringLiteral("contact.companyid<>0")); });
    connect(IkkeTilknyttet1, &QAction::triggered, this, [this] { SelectWhere(QStringLiteral("contact.companyid=0")); });

    Dokumenter1 = addWindowItem<TDocumentListForm>(jumpMenu(), QStringLiteral("Dokumenter"), [this] {
        ShowDocuments(QStringLiteral("document.userid"), DataModule().ContactQuery.currentId());
    });
    Avansert1 = addSubMenu(QStringLiteral("Avansert"));
    EksporterImporter1 = addWindowItem<TContactImportExportForm>(Avansert1, QStringLiteral("Eksporter / Importer"),
                                                                 [] { Windows().show<TContactImportExportForm>(); });
    FormaterKontakter1 = addWindowItem<TContactFormatForm>(Avansert1, QStringLiteral("Formatér kontakter"),
                                                           [] { Windows().show<TContactFormatForm>(); });
    Tilknytt1 = PopupMenu1->addAction(QStringLiteral("Tilknytt til firma"), this, [this] { Tilknytt1Click(); });
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { UpdateTilknyttCaption(); });

    // A click on a column title orders the query by that column.
    Grid->horizontalHeader()->setSectionsClickable(true);
    Grid->setSortingEnabled(false);
    connect(Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // Indexes follow the grid columns; for example, a click on the fifth column (section 4)
        // orders by contact.email. A section outside the list is ignored.
        static const QStringList fields = {"realname", "mobilephone", "internalphone", "homephone", "contact.email", "companyname"};
        if (section < 0 || section >= fields.size()) return;
        CurrentSession().Contact_ORDER = fields[section];
        QApplication::setOverrideCursor(Qt::WaitCursor);
        DataModule().ContactSQLSelect();
        QApplication::restoreOverrideCursor();
    });
}

void TContactListForm::UpdateTilknyttCaption()
{
    Dataset& companies = DataModule().CompanyTable;
    const bool any = companies.isOpen() && !companies.isEmpty();
    // The caption names the company selected in the company table, or ends blank when that table
    // is closed or empty.
    Tilknytt1->setText(QStringLiteral("Tilknytt til ") + (any ? companies.asString(QStringLiteral("companyname")) : QString()));
    // Enabled only when both the company and the contact datasets are open and not empty.
    Tilknytt1->setEnabled(any && DataModule().ContactQuery.isOpen() && !DataModule().ContactQuery.isEmpty());
}

void TContactListForm::SelectWhere(const QString& condition)
{
    CurrentSession().Contact_WHERE = condition;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DataModule().ContactSQLSelect();
    QApplication::restoreOverrideCursor();
}

void TContactListForm::OpenData() { DataModule().ContactSQLSelect(); }

// An empty condition removes the filter.
void TContactListForm::Alle1Click() { SelectWhere(QString()); }

void TContactListForm::Sketter1Click()
{
    QString text;
    AskInputStr(QStringLiteral("Søk etter:"), text);
    // An empty answer leaves the list as it is.
    if (text.isEmpty()) return;
    SelectWhere(SearchCondition(text));
}

void TContactListForm::Tilknytt1Click()
{
    TDatabaseModule& dm = DataModule();
    Dataset& companies = dm.CompanyTable;
    Dataset& contacts = dm.ContactQuery;
    if (!companies.isOpen() || companies.isEmpty() || !contacts.isOpen() || contacts.isEmpty()) return;
    // A browsing record is put into edit first, and a refused edit ends the call. A record already
    // in edit or insert state is used as it stands.
    if (contacts.state() == Dataset::Browse && !contacts.edit()) return;
    contacts.setValue(QStringLiteral("companyid"), companies.currentId());
    // If saving fails, the reselect is skipped.
    if (!contacts.post()) return;
    // The id is kept because ContactSQLSelect reloads the query; locate then returns the cursor to
    // the same contact.
    const qint64 id = contacts.currentId();
    dm.ContactSQLSelect();
    contacts.locate(QStringLiteral("id"), id);
}

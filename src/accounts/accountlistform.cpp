/*
 * Shows the chart-of-accounts list over the same account table as the account window, which opens
 * as its record window. The grid has five columns and cannot be edited, and search covers the name
 * and note columns. The "Rapporter" menu prints or previews the income statement, and it also
 * holds the SAF-T export item.
 */
#include "accounts/accountlistform.h"

#include "exportsui/saftexportform.h"

#include "accounts/accountdataform.h"
#include "accounts/accountsearch.h"
#include "core/dialogs.h"
#include "data/datamodule.h"
#include "print/accountprint.h"
#include "printui/printerjob.h"

#include <QAction>
#include <QMenu>

TAccountListForm::TAccountListForm(QWidget* parent) : TListForm(parent)
{
    setObjectName(QStringLiteral("AccountListForm"));
    setWindowTitle(QStringLiteral("Kontoplan"));
    resize(640, 460);
    TDatabaseModule& dm = DataModule();
    setDataset(&dm.AccountTable, {{"account", "Kontonr.", 70},
                                  {"accountname", "Kontonavn", 240},
                                  {"sum", "Sum", 100},
                                  {"budget", "Budsjett", 100},
                                  {"lastyearsum", "Forrige år", 100}});
    // Cells cannot be edited in the grid itself.
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSearchFields({"accountname", "object_text"});
    setRecordWindow<TAccountDataForm>();

    Rapporter1 = addSubMenu(QStringLiteral("Rapporter"));
    Resultatregnskap1 = Rapporter1->addAction(QStringLiteral("Resultatregnskap"), this,
                                              [this] { Resultatregnskap1Click(false); });
    ResultatregnskapVis1 = Rapporter1->addAction(QStringLiteral("Resultatregnskap på skjerm"), this,
                                                 [this] { Resultatregnskap1Click(true); });
    AddSaftExportItem(Rapporter1);
}

void TAccountListForm::Sketter1Click()
{
    Dataset* ds = dataset();
    if (!ds) return;
    QString text;
    // An empty answer leaves the current filter as it is.
    AskInputStr(QStringLiteral("Søk etter:"), text);
    if (text.isEmpty()) return;
    // Name and note are passed as the searched text columns and account as a separate column list,
    // and the condition is built on the dataset's own connection.
    ApplyFilter(AccountSearchCondition(ds->connection(), text, {"accountname", "object_text"}, {"account"}, {}));
}

bool TAccountListForm::Resultatregnskap1Click(bool preview)
{
    // Read straight from the table: the list keeps its own filter and row.
    IncomeStatement st;
    // On a read failure the error is shown and false is returned before PrintPreView is replaced,
    // so any earlier report stays in place.
    if (!ReadIncomeStatement(DataModule().MyConnection, st)) {
        ShowDbFailure(QStringLiteral("Kan ikke lese kontoplanen"), DataModule().MyConnection);
        return false;
    }
    PrintPreView = PrintAccountResult(st);
    if (preview) {
        PreviewTitle = QStringLiteral("Resultatregnskap");
        // When no preview window has been hooked up, the report is still built and true is still
        // returned, but nothing is shown.
        if (ShowPreviewWindow) ShowPreviewWindow();
        return true;
    }
    // The result is whatever LPTPrint returns.
    return LPTPrint(QStringLiteral("Resultatregnskap"));
}

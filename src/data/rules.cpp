/*
 * Installs the module's record rules by setting handlers on its datasets. Every dataset first gets
 * the new-row defaults and a delete question; the invoice table gets its own question, and
 * CompanyMiniQuery gets none. Save rules follow table by table. Last, each of the four document
 * tables gets a numbering object whose hooks replace that table's generic new-row handler.
 */
#include "data/rules.h"

#include "data/datamodule.h"
#include "data/docnumbers.h"
#include "data/recorddefaults.h"
#include "data/timerules.h"

void InstallRecordRules(TDatabaseModule& dm)
{
    // The lambdas keep this pointer, so the module must outlive every handler set here.
    TDatabaseModule* m = &dm;

    for (Dataset* ds : dm.datasets()) {
        ds->onNewRecord = [m](Dataset& d) { ApplyNewRecordDefaults(*m, d); };
        if (ds == &dm.InvoiceTable)
            ds->beforeDelete = ConfirmInvoiceDelete;
        else if (ds != &dm.CompanyMiniQuery)
            ds->beforeDelete = ConfirmRowDelete;
    }

    dm.ItemsQuery.beforePost = ItemsBeforePost;
    dm.ProductTable.beforePost = ProductBeforePost;
    dm.EntriesTable.beforePost = EntriesBeforePost;
    dm.AccountTable.beforePost = AccountsBeforePost;
    dm.EntriesTable.afterPost = EntriesAfterPost;
    dm.CalendarTable.beforePost = CalendarTableBeforePost;
    dm.ProjectTable.beforePost = ProjectBeforePost;

    // Document numbers; the numbering objects live as long as the module.
    const std::pair<Dataset*, int*> documents[] = {{&dm.OrderTable, &CurrentSession().LastOrderNumber},
                                                   {&dm.OfferTable, &CurrentSession().LastOfferNumber},
                                                   {&dm.InvoiceTable, &CurrentSession().LastInvoiceNumber},
                                                   {&dm.POTable, &CurrentSession().LastPONumber}};
    for (const auto& [ds, last] : documents) {
        auto* numbering = new DocumentNumbering(*ds, *last, &dm);
        ds->beforeInsert = [numbering](Dataset& d) { return numbering->beforeInsert(d); };
        // Replaces the handler set in the first loop, so this loop must run after it. The defaults
        // run before the numbering step.
        ds->onNewRecord = [m, numbering](Dataset& d) {
            ApplyNewRecordDefaults(*m, d);
            numbering->newRecord(d);
        };
        ds->beforePost = [numbering](Dataset& d) { return numbering->beforePost(d); };
    }
}

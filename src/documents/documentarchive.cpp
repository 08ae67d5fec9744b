/*
 * Reads, filters, sorts and opens the rows of the shared document query in DataModule(). Each
 * change of condition, order or lock first saves a pending edit through PostPendingEdit and stops
 * if that fails. It then writes the session's Document_WHERE, Document_ORDER or ProjectLockId and
 * re-runs the select through RunDocumentSelect, which moves back to the row that was current
 * before. Opening a document follows PlanDocumentOpen: an address goes straight to the desktop,
 * while a local file is downloaded first when it is missing and a fetch address exists, then must
 * pass LocalDocumentMayOpen. Each refusal is logged with a "FEIL: " prefix and shown in a dialog.
 */
#include "documents/documentarchive.h"

#include "core/dialogs.h"
#include "core/platform.h"
#include "core/textfil.h"
#include "data/datamodule.h"
#include "documents/documentrules.h"
#include "ui/windowregistry.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>

namespace {

// Opener installed by SetDocumentOpener; while it is empty, xdg-open is started instead.
DocumentOpener g_opener;

bool openWithDesktop(const QUrl& target)
{
    // An installed opener replaces xdg-open completely, and its answer is returned unchanged.
    if (g_opener) return g_opener(target);
    // xdg-open gets the address or file as one argument; nothing is run
    // through a shell.
    const QString arg = target.isLocalFile() ? target.toLocalFile() : target.toString(QUrl::FullyEncoded);
    // startDetached only reports whether xdg-open could be started; the exit status of xdg-open is
    // never checked.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {arg});
}

void refuse(const QString& text)
{
    LogLine(QStringLiteral("FEIL: ") + text);
    CurrentDialogs()->ShowMessage(text, QStringLiteral("Feil"));
}

bool handOver(const QUrl& target, const QString& shown)
{
    if (openWithDesktop(target)) {
        LogLine(QStringLiteral("Åpner dokumentet ") + shown);
        return true;
    }
    // The advice from DesktopOpenerAdvice is appended to the same message that is logged and
    // shown.
    refuse(QStringLiteral("Kan ikke åpne %1: skrivebordet har ikke noe program som åpner det (xdg-open). ").arg(shown) +
           DesktopOpenerAdvice());
    return false;
}

} // namespace

void SetDocumentOpener(DocumentOpener opener) { g_opener = std::move(opener); }

bool RunDocumentSelect()
{
    TDatabaseModule& dm = DataModule();
    Dataset& q = dm.DocumentQuery;
    if (!PostPendingEdit(&q)) return false;
    // Remembers the current row's id so the row can be found again after the select. It is 0 when
    // the query is closed or has no current row, and then no row is looked up.
    const qint64 id = q.isOpen() && q.recNo() >= 0 ? q.currentId() : 0;
    // The wait cursor is restored before any error dialog, so the dialog is not shown under a busy
    // cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = dm.DocumentSQLSelect();
    QApplication::restoreOverrideCursor();
    if (!ok) {
        const QString error = q.lastError();
        LogLine(QStringLiteral("FEIL: kan ikke lese dokumentene: ") + error);
        CurrentDialogs()->ShowMessage(QStringLiteral("Kan ikke lese dokumentene.\n") + error, QStringLiteral("Feil"));
        return false;
    }
    // Uses the id saved before the select, because the select itself moves the current row.
    if (id > 0) q.locate(QStringLiteral("id"), id);
    return true;
}

bool SetDocumentFilter(const QString& condition)
{
    if (!PostPendingEdit(&DataModule().DocumentQuery)) return false;
    CurrentSession().Document_WHERE = condition;
    // The new condition replaces the old one entirely. The current order is run through
    // OrderWithoutLimit before the select.
    CurrentSession().Document_ORDER = OrderWithoutLimit(CurrentSession().Document_ORDER);
    return RunDocumentSelect();
}

bool ShowLatestDocuments()
{
    if (!PostPendingEdit(&DataModule().DocumentQuery)) return false;
    CurrentSession().Document_WHERE.clear();
    // The LIMIT lives in the order string, and the condition is cleared, so this lists the ten
    // most recently updated of all documents.
    CurrentSession().Document_ORDER = QStringLiteral("updated DESC LIMIT 10");
    return RunDocumentSelect();
}

bool SortDocuments(const QString& field)
{
    // An empty field name fails before any pending edit is saved.
    if (field.isEmpty() || !PostPendingEdit(&DataModule().DocumentQuery)) return false;
    CurrentSession().Document_ORDER = field;
    return RunDocumentSelect();
}

bool ApplyDocumentDrop(const DropResult& r)
{
    if (!r.accepted) return false;
    // An accepted drop that changes nothing succeeds without saving or selecting. A drop that only
    // asks for a reread still goes on to the select.
    if (!r.lock && !r.setFilter && r.sort.isEmpty() && !r.reread) return true;
    // The edit is saved before anything changes, so a refused save leaves
    // the condition, the order and the lock as they were.
    if (!PostPendingEdit(&DataModule().DocumentQuery)) return false;
    // Works as a toggle. Any lock that is set is cleared, and otherwise lockValue becomes the
    // lock. For example, lock 7 becomes 0, and lock 0 with a lockValue of 12 becomes 12.
    if (r.lock) CurrentSession().ProjectLockId = CurrentSession().ProjectLockId != 0 ? 0 : int(r.lockValue);
    if (r.setFilter) {
        CurrentSession().Document_WHERE = r.filter;
        CurrentSession().Document_ORDER = OrderWithoutLimit(CurrentSession().Document_ORDER);
    }
    if (!r.sort.isEmpty()) CurrentSession().Document_ORDER = ToggledOrder(CurrentSession().Document_ORDER, r.sort);
    return RunDocumentSelect();
}

bool OpenCurrentDocument()
{
    Dataset& q = DataModule().DocumentQuery;
    // With no current row there is nothing to open, so it fails without a message.
    if (!q.isOpen() || q.recNo() < 0) return false;
    DocumentRow row;
    row.id = q.currentId();
    row.path = q.asString(QStringLiteral("document_path"));
    row.name = q.asString(QStringLiteral("document_name"));
    row.type = int(q.asInt(QStringLiteral("document_type")));
    row.dataIncluded = q.asInt(QStringLiteral("dataincluded")) == 1;
    const WebFolderSettings s = WebFolderSettings::Read();
    const OpenPlan plan = PlanDocumentOpen(s, row);
    switch (plan.kind) {
    case OpenPlan::Refused: refuse(plan.error); return false;
    // The desktop gets the encoded address, while the log and any message show plan.target as it
    // was written.
    case OpenPlan::Address: return handOver(QUrl(EncodedAddress(plan.target)), plan.target);
    case OpenPlan::LocalFile: break;
    }
    if (!QFileInfo::exists(plan.target)) {
        if (plan.fetchFrom.isEmpty()) {
            // The hint to turn on the web folder is added only when a URL base is configured but
            // the web folder is not active.
            refuse(QStringLiteral("Finner ikke filen %1.").arg(plan.target) +
                   (s.urlBase().isEmpty() || s.active
                        ? QString()
                        : QStringLiteral("\nSlå på «Aktiver WEB-mappe» (Oppsett → WEB-mappe) for å hente den fra %1.")
                              .arg(s.urlBase())));
            return false;
        }
        QString error;
        if (!DownloadDocument(plan.fetchFrom, plan.target, &error)) {
            refuse(QStringLiteral("Kan ikke hente dokumentet fra %1.\n%2").arg(plan.fetchFrom, error));
            return false;
        }
    }
    QString why;
    // The check also covers a file that was just downloaded.
    if (!LocalDocumentMayOpen(s, plan.target, &why)) {
        refuse(why);
        return false;
    }
    // The desktop gets the canonical path, with links and ".." resolved. The file is known to
    // exist at this point.
    return handOver(QUrl::fromLocalFile(QFileInfo(plan.target).canonicalFilePath()), plan.target);
}

// Returns one entry per row of the whole dataset, not only the current row. The result is empty
// when the dataset is closed or lacks the path or name column. A missing dataincluded column
// counts as "not included".
std::vector<DocumentRef> DocumentRefsOf(Dataset& ds)
{
    std::vector<DocumentRef> out;
    if (!ds.isOpen()) return out;
    const int path = ds.fieldIndex(QStringLiteral("document_path"));
    const int name = ds.fieldIndex(QStringLiteral("document_name"));
    const int inc = ds.fieldIndex(QStringLiteral("dataincluded"));
    if (path < 0 || name < 0) return out;
    const int n = ds.recordCount();
    out.reserve(size_t(n));
    for (int r = 0; r < n; ++r) {
        DocumentRef d;
        d.path = ds.rowValue(r, path).toString();
        d.name = ds.rowValue(r, name).toString();
        d.dataIncluded = inc >= 0 && ds.rowValue(r, inc).toLongLong() == 1;
        out.push_back(d);
    }
    return out;
}

LocalUpdateResult UpdateLocalDocumentsOfList()
{
    Dataset& q = DataModule().DocumentQuery;
    QWidget* activity = Windows().find<TActivityForm>();
    // The activity window is shown while the update runs and hidden again afterwards only if it
    // was hidden before.
    const bool wasVisible = activity && activity->isVisible();
    if (activity) Windows().show<TActivityForm>();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const LocalUpdateResult r = UpdateLocalDocuments(DocumentRefsOf(q), false);
    QApplication::restoreOverrideCursor();
    if (activity && !wasVisible) activity->hide();
    QString text = QStringLiteral("Lokale dokumenter: %1 hentet").arg(r.fetched);
    if (r.failed) text += QStringLiteral(", %1 kunne ikke hentes (se loggen)").arg(r.failed);
    if (r.unmapped)
        text += QStringLiteral(", %1 har ingen WEB-mappe å hentes fra").arg(r.unmapped);
    // The documents already present are what remains of the checked count. For example, 10
    // checked, 3 fetched, 1 failed and 2 unmapped gives 4.
    text += QStringLiteral(", %1 fantes fra før.").arg(r.checked - r.fetched - r.failed - r.unmapped);
    // Only a run that had failures is logged as a warning.
    LogLine((r.failed ? QStringLiteral("ADVARSEL: ") : QString()) + text);
    CurrentDialogs()->ShowMessage(text, QStringLiteral("Dokumenter"));
    return r;
}

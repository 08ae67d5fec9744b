/*
 * Registers the document windows with the shared window registry and wires three process-wide
 * hooks. The first is the downloader that fetches documents. The second saves a document still
 * being edited when the program quits. The third echoes document activity lines into the activity
 * window's text box. The quit handler is connected at most once, however often this runs.
 */
#include "documents/documentwindows.h"

#include "documents/datatoolform.h"
#include "documents/documentdataform.h"
#include "documents/documentlistform.h"
#include "documents/previewforms.h"
#include "documents/webfolderform.h"
#include "net/webdocument.h"
#include "netui/httpdownloadform.h"
#include "ui/windowregistry.h"

#include "core/textfil.h"
#include "data/datamodule.h"
#include "ui/dbcontrols.h"

#include <QCoreApplication>
#include <QPlainTextEdit>

#include <memory>

void RegisterDocumentWindows()
{
    WindowRegistry& w = Windows();
    w.add<TDocumentListForm>();
    w.add<TDocumentDataForm>();
    w.add<TMemoForm>();
    w.add<TImagePreViewForm>();
    w.add<TWebfolderForm>();
    w.add<TWebfolderAdvForm>();
    w.add<TDataToolForm>();

    // A document is fetched with the progress window; a failure is told
    // once, by whoever asked for the document.
    SetDocumentDownloader([](const QString& url, const QString& file, QString* error) {
        THttpDownloadForm* f = Windows().get<THttpDownloadForm>();
        // When no download window is registered, a private one is made for this call and destroyed
        // when the lambda returns.
        std::unique_ptr<THttpDownloadForm> own;
        if (!f) {
            own = std::make_unique<THttpDownloadForm>();
            f = own.get();
        }
        const bool show = f->ShowErrors;
        // The window's own error display is switched off during the download and restored
        // afterwards, so only the caller reports the failure.
        f->ShowErrors = false;
        const bool ok = f->Download(file, url);
        f->ShowErrors = show;
        if (!ok && error) *error = f->LastResult.error;
        return ok;
    });
    // A document still being edited when the program ends is saved.
    static bool connected = false;
    // Nothing is connected if no application object exists yet, and a later call can still
    // connect.
    if (auto* app = QCoreApplication::instance(); app && !connected) {
        connected = true;
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] {
            if (!HasDataModule()) return;
            Dataset& q = DataModule().DocumentQuery;
            if (q.state() != Dataset::Edit && q.state() != Dataset::Insert) return;
            // Pending contents of the open editors are written into the query before post. Without
            // this step, the last typed text would not be saved.
            if (QWidget* w = Windows().find<TDocumentDataForm>()) CommitDataControls(w);
            if (QWidget* w = Windows().find<TMemoForm>()) CommitDataControls(w);
            if (!q.post())
                LogLine(QStringLiteral("FEIL: ulagret endring i et dokument kunne ikke lagres da programmet ble avsluttet: ") +
                        q.lastError());
        });
    }
    SetDocumentActivitySink([](const QString& line) {
        // Lines are dropped silently when the activity window or its text box is not found.
        if (QWidget* a = Windows().find<TActivityForm>())
            if (auto* memo = a->findChild<QPlainTextEdit*>()) memo->appendPlainText(line);
    });
}

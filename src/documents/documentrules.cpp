/*
 * Holds the document archive's rules that need no window: the type and MIME choices, what each
 * data-tool drop does on the grid or on a field, how a row is to be opened, and whether a local
 * file may be opened. DocumentGridDrop and DocumentFieldDrop turn a DropEvent into a DropResult
 * (sort, filter, clear, reread, refuse or lock), which the caller then applies to the query.
 * PlanDocumentOpen only decides where a document is: a web address, or a local file with an
 * optional download source. LocalDocumentMayOpen is a separate check on a local path.
 */
#include "documents/documentrules.h"
#include "data/sqlcondition.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

// DocumentTypeValues and DocumentTypeCaptions are parallel lists: the caption at index i names the
// type at index i. The two must change together.
const QList<int> DocumentTypeValues = {DocText, DocMime, DocPicture, DocDocument, DocProgram, DocLink};
const QStringList DocumentTypeCaptions = {QStringLiteral("Tekstfil"), QStringLiteral("MIME dokument"),
                                          QStringLiteral("Bilde"),    QStringLiteral("Dokument"),
                                          QStringLiteral("Programfil"), QStringLiteral("Lenke")};
const QStringList DocumentMimeTypes = {
    QStringLiteral("application/exe"), QStringLiteral("application/xml"), QStringLiteral("application/zip"),
    QStringLiteral("audio/mp3"),       QStringLiteral("audio/wav"),       QStringLiteral("image/gif"),
    QStringLiteral("image/jpg"),       QStringLiteral("image/png"),       QStringLiteral("image/svg+xml"),
    QStringLiteral("text/css"),        QStringLiteral("text/html"),       QStringLiteral("text/javascript"),
    QStringLiteral("text/plain")};

// Each of these sixteen fields has its own branch in DocumentFieldDrop. A field added here without
// such a branch is refused by that function's last return.
const QStringList DocumentDropFields = {
    QStringLiteral("subject"),   QStringLiteral("category"),  QStringLiteral("user"),
    QStringLiteral("document_created"), QStringLiteral("updated"), QStringLiteral("document_path"),
    QStringLiteral("document_name"), QStringLiteral("jobid"), QStringLiteral("companyid"),
    QStringLiteral("userid"),    QStringLiteral("projectid"), QStringLiteral("systemid"),
    QStringLiteral("productid"), QStringLiteral("assetid"),   QStringLiteral("document_size"),
    QStringLiteral("regnumber")};

// A free-text search over category, subject and document name, each qualified with the table name.
// The grid's Search drop searches the same three columns, in another order.
QString DocumentSearchCondition(const QString& text)
{
    return SearchTerms({QStringLiteral("document.category"), QStringLiteral("document.subject"),
                        QStringLiteral("document.document_name")},
                       text);
}

// Any order containing LIMIT, in any case, is replaced by the plain newest-first order, so a row
// cap does not carry over. For example, "updated DESC LIMIT 10" becomes "updated DESC". Every
// other order is returned unchanged.
QString OrderWithoutLimit(const QString& order)
{
    if (order.contains(QLatin1String("LIMIT"), Qt::CaseInsensitive)) return QStringLiteral("updated DESC");
    return order;
}

DropResult DocumentGridDrop(const DropEvent& e)
{
    switch (e.kind) {
    case DropKind::Order:
        // The drop's x position picks the sort column. For example, x = 300 sorts by subject and x
        // = 301 sorts by document name.
        return DropResult::Sort(e.x <= 300 ? QStringLiteral("subject") : QStringLiteral("document_name"));
    case DropKind::Search:
        // An empty search text clears the filter instead of searching for nothing.
        if (e.text.isEmpty()) return DropResult::Clear();
        return DropResult::Filter(SearchTerms({QStringLiteral("document.document_name"),
                                               QStringLiteral("document.subject"), QStringLiteral("document.category")},
                                              e.text));
    case DropKind::All: return DropResult::Clear();
    case DropKind::Where:
    // Where and Lock need a field's value, so a drop on the bare grid refuses them.
    case DropKind::Lock: return DropResult::Refuse();
    }
    // Reached only by a kind outside the values the switch lists.
    return DropResult::Refuse();
}

DropResult DocumentFieldDrop(const QString& field, const DropEvent& e)
{
    // Search drops are refused on every field, so every branch below handles only Order, Where,
    // All and Lock.
    if (e.kind == DropKind::Search) return DropResult::Refuse();
    static const QStringList orderOnly = {QStringLiteral("subject"),      QStringLiteral("document_name"),
                                          QStringLiteral("document_created"), QStringLiteral("updated"),
                                          QStringLiteral("document_size"), QStringLiteral("regnumber")};
    static const QStringList links = {QStringLiteral("companyid"), QStringLiteral("userid"),
                                      QStringLiteral("productid"), QStringLiteral("assetid"),
                                      QStringLiteral("systemid"),  QStringLiteral("jobid")};
    // Plain value columns can only sort. They are never filtered on.
    if (orderOnly.contains(field))
        return e.kind == DropKind::Order ? DropResult::Sort(field) : DropResult::Refuse();
    if (field == QLatin1String("category")) {
        if (e.kind != DropKind::Where) return DropResult::Refuse();
        // Category filters on the dropped row's category as text.
        return DropResult::Filter(FieldCondition(QStringLiteral("document.category"),
                                                 e.value(QStringLiteral("category")).toString()));
    }
    // These two fields sort on the qualified column or filter on the dropped value. User passes
    // the raw value with the extra flag, and the path passes the value as text. All and Lock drops
    // reread the list instead of being refused.
    if (field == QLatin1String("user") || field == QLatin1String("document_path")) {
        const QString qualified = QStringLiteral("document.") + field;
        if (e.kind == DropKind::Order) return DropResult::Sort(qualified);
        if (e.kind == DropKind::Where)
            return DropResult::Filter(field == QLatin1String("user")
                                          ? FieldCondition(qualified, e.value(field), true)
                                          : FieldCondition(qualified, e.value(field).toString()));
        return DropResult::Reread();
    }
    // Link id fields filter only on Where, passing the raw value with the same flag as the user
    // field.
    if (links.contains(field)) {
        if (e.kind != DropKind::Where) return DropResult::Refuse();
        return DropResult::Filter(FieldCondition(QStringLiteral("document.") + field, e.value(field), true));
    }
    // Project is the only field that accepts Lock. It filters on the id that LinkValue reads and,
    // for Lock, also marks the result as a lock carrying that id.
    if (field == QLatin1String("projectid")) {
        if (e.kind != DropKind::Where && e.kind != DropKind::Lock) return DropResult::Refuse();
        const qint64 project = LinkValue(e.value(field));
        DropResult r = DropResult::Filter(SqlEquals(QStringLiteral("document.projectid"), project));
        if (e.kind == DropKind::Lock) {
            r.lock = true;
            r.lockValue = project;
        }
        return r;
    }
    return DropResult::Refuse();
}

// --- Opening ---------------------------------------------------------------------

OpenPlan PlanDocumentOpen(const WebFolderSettings& s, const DocumentRow& row)
{
    // Every path sets either error, or kind and target, and then returns at once.
    OpenPlan p;
    if (row.dataIncluded) {
        const QString pull = s.pull.trimmed();
        // A document stored in the database is fetched through the pull page, with the row id
        // appended. For example, pull page P and id 42 give P?id=42.
        const QString address = pull + QStringLiteral("?id=") + QString::number(row.id);
        // An empty pull setting is refused before the address check. As the message says, any
        // address that EncodedAddress returns empty for is treated as not being an http or https
        // address.
        if (pull.isEmpty() || EncodedAddress(address).isEmpty()) {
            p.error = QStringLiteral("Dokumentet ligger i databasen, men adressen til siden som henter det ut "
                                     "(«URL til generering av filer i database») er ikke en http- eller https-adresse. "
                                     "Se Oppsett → WEB-mappe → Avansert.");
            return p;
        }
        p.kind = OpenPlan::Address;
        p.target = address;
        return p;
    }
    if (row.type == DocLink) {
        const QString address = row.path.trimmed();
        if (EncodedAddress(address).isEmpty()) {
            // Only the first 200 characters of the rejected path go into the message.
            p.error = QStringLiteral("Lenken «%1» åpnes ikke: bare http- og https-adresser kan åpnes herfra.")
                          .arg(address.left(200));
            return p;
        }
        p.kind = OpenPlan::Address;
        p.target = address;
        return p;
    }
    // Every other row is a file, found from its path and name through the web folder settings.
    const DocumentLocation loc = LocateDocument(s, DocumentReference(row.path, row.name));
    if (!loc.ok()) {
        p.error = loc.error;
        return p;
    }
    p.kind = OpenPlan::LocalFile;
    p.target = loc.local;
    // fetchFrom is filled only when the location allows a download; otherwise it keeps OpenPlan's
    // default.
    if (loc.mayDownload) p.fetchFrom = loc.url;
    return p;
}

namespace {

bool isLauncher(const QFileInfo& f)
{
    static const QStringList launchers = {
        QStringLiteral("desktop"), QStringLiteral("sh"),  QStringLiteral("bash"), QStringLiteral("exe"),
        QStringLiteral("bat"),     QStringLiteral("cmd"), QStringLiteral("com"),  QStringLiteral("msi"),
        QStringLiteral("jar"),     QStringLiteral("run"), QStringLiteral("appimage"), QStringLiteral("scr"),
        QStringLiteral("pif"),     QStringLiteral("vbs"), QStringLiteral("ps1"),  QStringLiteral("py"),
        QStringLiteral("pl")};
    // The suffix is compared in lower case, so "RUN.SH" matches. A name with no suffix never
    // matches.
    return launchers.contains(f.suffix().toLower());
}

} // namespace

// Returns true only for an existing file that is not a folder, whose real path lies below a
// document root, and that is neither executable nor named like a launcher. Otherwise it returns
// false, and the reason is written to error when error is not null.
bool LocalDocumentMayOpen(const WebFolderSettings& s, const QString& file, QString* error)
{
    auto refuse = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    const QFileInfo info(file);
    if (!info.exists()) return refuse(QStringLiteral("Finner ikke filen %1.").arg(file));
    // canonicalFilePath resolves links and dot segments, so a link inside a root that points
    // outside is judged by where it points.
    const QString real = info.canonicalFilePath();
    if (info.isDir()) return refuse(QStringLiteral("%1 er en mappe, ikke en fil.").arg(file));
    // The roots are the local base plus each of the nine pairs whose web and local halves are both
    // filled. Backslashes in those pairs become slashes.
    QStringList roots{s.localBase()};
    for (int i = 0; i < 9; ++i)
        if (!s.web[size_t(i)].trimmed().isEmpty() && !s.local[size_t(i)].trimmed().isEmpty())
            roots << QString(s.local[size_t(i)]).replace(QLatin1Char('\\'), QLatin1Char('/'));
    bool inside = false;
    for (const QString& r : roots) {
        const QString root = QFileInfo(r).canonicalFilePath();
        // The added slash keeps a sibling with a longer name from matching: root /a/docs does not
        // contain /a/docs2/x. A root that does not exist canonicalizes to empty and is skipped.
        if (!root.isEmpty() && real.startsWith(root + QLatin1Char('/'))) inside = true;
    }
    if (!inside) return refuse(QStringLiteral("Filen %1 ligger utenfor dokumentmappene og åpnes ikke.").arg(file));
    const QFileInfo realInfo(real);
    // Both the resolved target and the name as given are checked. A document-named link to a
    // script is caught, and so is a launcher-named link to anything.
    if (realInfo.isExecutable() || isLauncher(realInfo) || isLauncher(info))
        return refuse(QStringLiteral("%1 er et program. Programfiler åpnes ikke fra dokumentarkivet.").arg(file));
    return true;
}

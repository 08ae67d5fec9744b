#pragma once
// The working state of one logged-in workstation: who is logged in, which
// documents the windows have open, and the select state of the four built
// queries (contacts, documents, item lines, jobs). Everything that used to
// live in loose variables shared by every module is a member here, under the
// same name, and code reaches it explicitly through CurrentSession() (or the
// data module's session()).
//
// A fresh Session holds the start values, so a test that needs a clean slate
// makes one with ScopedSession instead of resetting values by hand.
//
// The conditions (X_WHERE, X_AND) are SQL text; build them with the helpers
// in data/sqlcondition.h, which quote and escape every value.

#include <QDate>
#include <QString>

class Session {
public:
    // ---- login identity, written by the database login ----
    int MyLoginID = 0;            // users.id of the logged-in user, 0 when none
    int MyLoginGroup = 0;         // users.defaultgroup
    QString MyLoginInitials;      // users.initials
    // users.username; before the login the name used for the per-user
    // settings file (see GetBrukerNavn).
    QString MyLoginUsername;
    QString MyLoginRealName;      // users.realname
    QString MyLoginDepartment;    // users.department
    int MyLoginCompany = 0;       // users.companyid when not 0; otherwise kept
    QString MyLoginServer;        // server name typed at login
    QString MyLoginPassword;      // typed password, memory only
    int MyLoginStatus = 0;        // 0 not connected, 1 connected, -1 failed

    // ---- select state of the built queries ----
    // Column list, joined table, join condition, order and two conditions;
    // an and-condition without a where-condition becomes the WHERE.
    QString Contact_SELECTFIELD = QStringLiteral("contact.*, companyname");
    QString Contact_JOINTABLE = QStringLiteral("company");
    QString Contact_JOINFIELD = QStringLiteral("contact.companyid=company.id");
    QString Contact_ORDER = QStringLiteral("realname");
    QString Contact_WHERE, Contact_AND;

    QString Document_SELECTFIELD = QStringLiteral(
        "document.created,document.document_created,document.updated,document.subject,document.category,"
        "document.userid,document.companyid,document.document_name,document.document_path,document.user,"
        "document.usergroup,document.id,document.systemid,document.jobid,document.productid,document.assetid,"
        "document.projectid,document.persons,document.document_size,document.document_type,document.regnumber,"
        "document.object_text,document.document_info,document.dataincluded,document.document_mime,"
        "document.document_info, document.rwx_all, initials");
    QString Document_JOINTABLE = QStringLiteral("users");
    QString Document_JOINFIELD = QStringLiteral("document.user=users.id");
    QString Document_ORDER = QStringLiteral("updated DESC LIMIT 10");
    QString Document_WHERE, Document_AND;

    QString Items_SELECTFIELD = QStringLiteral("*");
    QString Items_JOINTABLE, Items_JOINFIELD;
    QString Items_ORDER = QStringLiteral("date,mark");
    QString Items_WHERE, Items_AND;

    QString Job_SELECTFIELD = QStringLiteral("*");
    QString Job_JOINTABLE, Job_JOINFIELD;
    QString Job_ORDER = QStringLiteral("job");
    QString Job_WHERE, Job_AND;

    // ---- the documents the windows work on ----
    int CurrentVATcode = 0;  // VAT code new item lines get
    int CurrentOrderID = 0, CurrentPOID = 0, CurrentOfferID = 0, CurrentInvoiceID = 0;
    int CurrentProjectID = 0, CurrentSubProjectID = 0, CurrentAssetID = 0;
    int ProjectLockId = 0;  // project new rows are tied to; 0 when none
    int LastOrderNumber = 0, LastPONumber = 0, LastOfferNumber = 0, LastInvoiceNumber = 0;
    QString LastMark;       // the mark the last item line got
    QDate EntriesDate;      // date new postings get; today when not set
    bool ConfirmDelete = true;
    // Adding mode of the product list: set by the document window's
    // "Vareregister" before it shows the list, cleared when the list closes.
    // While set, Enter or a double-click on a product adds it to the document.
    bool AddingProduct = false;
    // What the item picker adds: 0 the product list's current product,
    // 1 typed product numbers.
    int ItemsAddMode = 0;

    // Whether an order, offer, invoice or purchase-order window has a
    // document open for new lines.
    bool anyDocumentOpen() const
    {
        return CurrentOrderID != 0 || CurrentOfferID != 0 || CurrentInvoiceID != 0 || CurrentPOID != 0;
    }
};

// The workstation's session. There is one per process; ScopedSession puts
// another in its place for as long as it lives.
Session& CurrentSession();

class ScopedSession {
public:
    ScopedSession();
    ~ScopedSession();
    ScopedSession(const ScopedSession&) = delete;
    ScopedSession& operator=(const ScopedSession&) = delete;
    Session& operator*() { return session_; }
    Session* operator->() { return &session_; }

private:
    Session session_;
    Session* previous_;
};

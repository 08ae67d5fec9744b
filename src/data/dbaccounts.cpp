/*
 * Manages the server's database accounts through an administrator's connection. It checks that
 * connection's own rights from SHOW GRANTS, validates names and host lists, reads an account's
 * state, and creates, re-passwords, locks, renames or drops the account. Every change first asks
 * hostsOf for the hosts the account exists on, then sends either one statement per host or one
 * combined statement. Errors go through failed, which logs the server's text and puts a shorter
 * Norwegian message in *error. CreateAccount drops whatever accounts it made before a refusal.
 */
#include "data/dbaccounts.h"

#include "core/textfil.h"
#include "data/connection.h"

#include <QRegularExpression>

#include <functional>

// Pasted verbatim into CreateAccount's GRANT on database.*, so it must be a valid comma-separated
// privilege list.
const char* const kEmployeeRights =
    "SELECT, INSERT, UPDATE, DELETE, CREATE TEMPORARY TABLES, LOCK TABLES, EXECUTE";

namespace {

// `name`.* as a grant names it, for comparing: without backquotes and the
// backslashes before _ and %.
QString plainTarget(QString target)
{
    // For example, `my\_co`.* becomes my_co.*, which can then equal database + ".*".
    target.remove(QLatin1Char('`'));
    target.remove(QLatin1Char('\\'));
    return target;
}

QString account(Connection& c, const QString& name, const QString& host)
{
    // Name and host are quoted separately, as the server's name@host account syntax requires.
    return c.quote(name) + QLatin1Char('@') + c.quote(host);
}

QString databaseName(const QString& database)
{
    // Each backquote inside the name is doubled, so a`b becomes `a``b` and cannot end the
    // identifier early.
    return QLatin1Char('`') + QString(database).replace(QLatin1Char('`'), QStringLiteral("``")) + QLatin1Char('`');
}

// Always returns false, so callers can write return failed(...) directly.
bool failed(Connection& c, const QString& what, QString* error)
{
    QString text;
    switch (c.lastErrno()) {
    case 1396:  // the account exists (CREATE) or does not (ALTER, RENAME, DROP)
        text = what + QStringLiteral(": kontoen finnes fra før, eller finnes ikke.");
        break;
    case 1044:
    case 1045:
    case 1227:  // access denied, also "you need (at least one of) the … privilege(s)"
        text = what + QStringLiteral(": du mangler rettigheten til å opprette og endre brukere på databaseserveren.");
        break;
    default:
        text = what + QStringLiteral(" (databasefeil %1).").arg(c.lastErrno());
        break;
    }
    // The log keeps the server's own error text, while *error gets the shorter explanation chosen
    // above.
    LogLine(QStringLiteral("FEIL: ") + what + QStringLiteral(": ") + c.lastError());
    if (error) *error = text;
    return false;
}

// The hosts the account exists for, from the server's account table; an
// administrator who may not read it gets "%" when that account answers.
QStringList hostsOf(Connection& c, const QString& name)
{
    // An empty list is what every caller treats as "the account does not exist".
    QStringList hosts;
    if (auto r = c.query(QStringLiteral("SELECT Host FROM mysql.user WHERE User=") + c.quote(name) +
                         QStringLiteral(" ORDER BY Host"))) {
        while (r->next()) hosts << r->value(0);
        return hosts;
    }
    // Used when mysql.user cannot be read: only name@% can be probed this way, so an account on
    // other hosts alone looks absent.
    if (c.query(QStringLiteral("SHOW GRANTS FOR ") + account(c, name, QStringLiteral("%")))) hosts << QStringLiteral("%");
    return hosts;
}

} // namespace

bool CanManageAccounts(Connection& c, const QString& database, QString* why)
{
    // Captures the rights list and the target; a line with no " ON " (such as a role grant) does
    // not match and is skipped.
    static const QRegularExpression grantRe(QStringLiteral("^GRANT (.+) ON (\\S+) TO "));
    bool createUser = false, grantOption = false;
    auto r = c.query(QStringLiteral("SHOW GRANTS"));
    if (!r) {
        if (why) *why = QStringLiteral("Kan ikke lese rettighetene dine fra databaseserveren.");
        return false;
    }
    while (r->next()) {
        const QString line = r->value(0);
        const QRegularExpressionMatch m = grantRe.match(line);
        if (!m.hasMatch()) continue;
        const QString target = plainTarget(m.captured(2));
        // For example, "SELECT, CREATE USER" gives the two rights SELECT and CREATE USER.
        const QStringList rights = m.captured(1).split(QStringLiteral(", "));
        const bool everything = target == QLatin1String("*.*");
        const bool company = everything || target == database + QStringLiteral(".*");
        // CREATE USER counts only when granted on *.*, because it is a global right.
        if (everything && (rights.contains(QStringLiteral("ALL PRIVILEGES")) || rights.contains(QStringLiteral("CREATE USER"))))
            createUser = true;
        // GRANT OPTION may appear at the line's end, before further clauses, or as a listed right,
        // and only counts on *.* or this database.
        if (company && (line.endsWith(QLatin1String(" WITH GRANT OPTION")) || line.contains(QLatin1String(" WITH GRANT OPTION ")) ||
                        rights.contains(QStringLiteral("GRANT OPTION"))))
            grantOption = true;
    }
    // Both rights may come from different grant lines; each flag is set independently while the
    // loop runs.
    if (createUser && grantOption) return true;
    if (why)
        *why = QStringLiteral("Du kan ikke opprette eller endre brukerkontoer: det krever rettigheten CREATE USER og "
                              "retten til å gi videre rettigheter (GRANT OPTION) på databasen %1. "
                              "Be databaseadministratoren om dem, eller bruk kvarnel-admin som administrator.")
                   .arg(database);
    return false;
}

QString CheckAccountName(const QString& name)
{
    // Only ASCII letters pass: "ola.nordmann" is accepted, a name with "ø" is not.
    static const QRegularExpression ok(QStringLiteral("^[A-Za-z0-9._@-]{1,80}$"));
    if (ok.match(name).hasMatch()) return {};
    return QStringLiteral("Brukernavnet «%1» kan ikke brukes: det må ha 1 til 80 tegn, bare bokstavene a-z, "
                          "sifre og . _ - @.")
        .arg(name.left(80));
}

bool ParseAccountHosts(const QString& text, QStringList& hosts, QString* why)
{
    // Allows the server's % and _ wildcards, colons for IPv6 addresses and / for netmasks.
    static const QRegularExpression ok(QStringLiteral("^[A-Za-z0-9.%_:/-]{1,255}$"));
    hosts.clear();
    // For example, "a, b  c" splits into a, b and c; empty pieces from repeated separators are
    // dropped.
    for (const QString& h : text.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts)) {
        if (!ok.match(h).hasMatch()) {
            if (why) *why = QStringLiteral("«%1» er ikke et vertsnavn eller en adresse.").arg(h.left(60));
            return false;
        }
        // Duplicates are dropped, keeping the first occurrence's order.
        if (!hosts.contains(h)) hosts << h;
    }
    // Text that is empty or holds only separators means any host.
    if (hosts.isEmpty()) hosts << QStringLiteral("%");
    return true;
}

AccountInfo ReadAccount(Connection& c, const QString& name, const QString& database)
{
    AccountInfo info;
    info.hosts = hostsOf(c, name);
    info.exists = !info.hosts.isEmpty();
    if (!info.exists) return info;
    // Starts true and is cleared by any host that is not locked or cannot be read, so it ends true
    // only when every host is locked.
    info.locked = true;
    for (const QString& h : info.hosts) {
        auto r = c.query(QStringLiteral("SHOW CREATE USER ") + account(c, name, h));
        if (!r || !r->next() || !r->value(0).contains(QLatin1String("ACCOUNT LOCK"))) info.locked = false;
        if (auto g = c.query(QStringLiteral("SHOW GRANTS FOR ") + account(c, name, h))) {
            while (g->next()) {
                const QString line = g->value(0);
                // Takes the word after the first " ON ": "GRANT SELECT ON `co`.* TO …" gives co.*.
                const QString target = plainTarget(line.section(QStringLiteral(" ON "), 1).section(QLatin1Char(' '), 0, 0));
                // A substring test over the whole grant line, so any right whose name contains
                // SELECT also counts.
                if ((target == database + QStringLiteral(".*") || target == QLatin1String("*.*")) &&
                    (line.contains(QLatin1String("SELECT")) || line.contains(QLatin1String("ALL PRIVILEGES"))))
                    info.rightsOnDatabase = true;
            }
        }
    }
    return info;
}

bool CreateAccount(Connection& c, const QString& name, const QStringList& hosts, const QString& password,
                   const QString& database, QString* error)
{
    // Invalid names are rejected before anything is sent to the server.
    if (const QString bad = CheckAccountName(name); !bad.isEmpty()) {
        if (error) *error = bad;
        return false;
    }
    if (password.isEmpty()) {
        if (error) *error = QStringLiteral("Kontoen må ha et passord.");
        return false;
    }
    // Account statements commit on their own: what was made before a
    // refusal is taken away again.
    QStringList made;
    for (const QString& h : hosts) {
        const QString who = account(c, name, h);
        if (!c.exec(QStringLiteral("CREATE USER ") + who + QStringLiteral(" IDENTIFIED BY ") + c.quote(password))) {
            failed(c, QStringLiteral("Kan ikke opprette kontoen %1@%2").arg(name, h), error);
            // Also drops the account for this host when its GRANT fails, because it was added to
            // made before the GRANT.
            for (const QString& m : made) c.exec(QStringLiteral("DROP USER ") + m);
            return false;
        }
        made << who;
        // With an empty host list the loop does nothing and the function reports success without
        // making any account.
        if (!c.exec(QStringLiteral("GRANT %1 ON %2.* TO ").arg(QLatin1String(kEmployeeRights), databaseName(database)) +
                    who)) {
            failed(c, QStringLiteral("Kan ikke gi kontoen %1@%2 rettigheter").arg(name, h), error);
            for (const QString& m : made) c.exec(QStringLiteral("DROP USER ") + m);
            return false;
        }
    }
    LogLine(QStringLiteral("BRUKER: kontoen %1 er opprettet (fra %2) med rettigheter på databasen %3")
                .arg(name, hosts.join(QStringLiteral(", ")), database));
    return true;
}

namespace {

// The same statement for every host of the account.
bool forEveryHost(Connection& c, const QString& name, const QString& what, QString* error,
                  const std::function<QString(const QString& who)>& statement)
{
    // Stops at the first host that fails; hosts handled earlier keep the change.
    const QStringList hosts = hostsOf(c, name);
    if (hosts.isEmpty()) {
        if (error) *error = QStringLiteral("%1: databasekontoen %2 finnes ikke.").arg(what, name);
        return false;
    }
    for (const QString& h : hosts)
        if (!c.exec(statement(account(c, name, h)))) return failed(c, what, error);
    return true;
}

} // namespace

bool SetAccountPassword(Connection& c, const QString& name, const QString& password, QString* error)
{
    if (password.isEmpty()) {
        if (error) *error = QStringLiteral("Passordet kan ikke være tomt.");
        return false;
    }
    // The password goes into the statement text through c.quote on every host.
    if (!forEveryHost(c, name, QStringLiteral("Kan ikke endre passordet til %1").arg(name), error, [&](const QString& who) {
            return QStringLiteral("ALTER USER ") + who + QStringLiteral(" IDENTIFIED BY ") + c.quote(password);
        }))
        return false;
    LogLine(QStringLiteral("BRUKER: passordet til %1 er endret").arg(name));
    return true;
}

bool LockAccount(Connection& c, const QString& name, bool lock, QString* error)
{
    // Built once so a failure on any host reports the same text.
    const QString what = (lock ? QStringLiteral("Kan ikke sperre %1") : QStringLiteral("Kan ikke åpne %1")).arg(name);
    if (!forEveryHost(c, name, what, error, [&](const QString& who) {
            return QStringLiteral("ALTER USER ") + who + (lock ? QStringLiteral(" ACCOUNT LOCK") : QStringLiteral(" ACCOUNT UNLOCK"));
        }))
        return false;
    LogLine(QStringLiteral("BRUKER: kontoen %1 er %2").arg(name, lock ? QStringLiteral("sperret") : QStringLiteral("åpnet")));
    return true;
}

bool RenameAccount(Connection& c, const QString& from, const QString& to, QString* error)
{
    if (const QString bad = CheckAccountName(to); !bad.isEmpty()) {
        if (error) *error = bad;
        return false;
    }
    const QStringList hosts = hostsOf(c, from);
    if (hosts.isEmpty()) {
        if (error) *error = QStringLiteral("Databasekontoen %1 finnes ikke.").arg(from);
        return false;
    }
    QStringList parts;
    // For example, hosts % and localhost give two name pairs, and each renamed account keeps its
    // own host.
    for (const QString& h : hosts) parts << account(c, from, h) + QStringLiteral(" TO ") + account(c, to, h);
    // One statement: every host's account is renamed, or none.
    if (!c.exec(QStringLiteral("RENAME USER ") + parts.join(QStringLiteral(", "))))
        return failed(c, QStringLiteral("Kan ikke gi %1 det nye navnet %2").arg(from, to), error);
    LogLine(QStringLiteral("BRUKER: kontoen %1 heter nå %2").arg(from, to));
    return true;
}

bool RemoveAccount(Connection& c, const QString& name, QString* error)
{
    // Unlike forEveryHost's message, this one has no action prefix.
    const QStringList hosts = hostsOf(c, name);
    if (hosts.isEmpty()) {
        if (error) *error = QStringLiteral("Databasekontoen %1 finnes ikke.").arg(name);
        return false;
    }
    QStringList parts;
    for (const QString& h : hosts) parts << account(c, name, h);
    // A single DROP USER lists every host's account.
    if (!c.exec(QStringLiteral("DROP USER ") + parts.join(QStringLiteral(", "))))
        return failed(c, QStringLiteral("Kan ikke slette kontoen %1").arg(name), error);
    LogLine(QStringLiteral("BRUKER: kontoen %1 er slettet").arg(name));
    return true;
}

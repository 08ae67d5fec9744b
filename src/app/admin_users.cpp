// kvarnel-admin's user command: employees' logins as database accounts of
// the server, with their rows in the users table, and a check of the
// connection itself (encrypted or not).
#include "admin_options.h"
#include "admin_users.h"

#include "core/textfil.h"
#include "data/connection.h"
#include "data/dbaccounts.h"
#include "data/privateserver.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

// One static stream on stdout shared by this file's writers.
QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

int fail(const QString& message)
{
    QTextStream(stderr) << message << "\n";
    return 1;
}

// Unlike the script commands, these lines are not flushed one by one.
void printJson(const QJsonObject& o) { out() << QJsonDocument(o).toJson(QJsonDocument::Compact) << "\n"; }

// The --database option, or the private server's default database when it is absent.
QString database() { return AdminOption(QStringLiteral("database"), PrivateServer::DefaultDatabase()); }

// The new password: from $KVARNEL_NEW_PASSWORD, else typed twice at a
// prompt without echo. Never from the command line, where every user of
// the machine could read it.
bool newPassword(const QString& name, QString& password, QString& why)
{
    // The variable wins even when it is set to an empty string, and that then fails the empty
    // check below.
    if (qEnvironmentVariableIsSet("KVARNEL_NEW_PASSWORD")) {
        password = qEnvironmentVariable("KVARNEL_NEW_PASSWORD");
    } else {
        password = PromptPassword(QStringLiteral("Nytt passord for %1: ").arg(name));
        // The second prompt must match the first exactly, or nothing is changed.
        if (PromptPassword(QStringLiteral("Gjenta passordet: ")) != password) {
            why = QStringLiteral("Passordene er ikke like; ingenting er endret.");
            return false;
        }
    }
    if (password.isEmpty()) {
        why = QStringLiteral("Passordet kan ikke være tomt; ingenting er endret.");
        return false;
    }
    return true;
}

} // namespace

int AdminUserCommand(const QStringList& args)
{
    const QStringList w = AdminWords();
    const QString usage = QStringLiteral(
        "Bruk: kvarnel-admin user add NAVN [--realname NAVN] [--group GRUPPE] [--hosts VERTER]\n"
        "       kvarnel-admin user password|lock|unlock|remove NAVN\n"
        "       kvarnel-admin user list\n"
        "Det nye passordet leses fra KVARNEL_NEW_PASSWORD eller spørres etter uten ekko.");
    const QString sub = w.value(1);
    const QStringList withName{"add", "password", "lock", "unlock", "remove"};
    // Accepts only "user SUB NAME" for the five subcommands that take a name, or "user list"
    // alone. "user add" with no name, or with an extra word, gets the usage text.
    if (!(withName.contains(sub) && w.size() == 3) && !(sub == QLatin1String("list") && w.size() == 2)) return fail(usage);
    const QString name = w.value(2);
    if (withName.contains(sub))
        if (const QString bad = CheckAccountName(name); !bad.isEmpty()) return fail(bad);
    InitTextfil();
    Connection c;
    if (const QString e = ConnectFromOptions(args, c, database()); !e.isEmpty()) return fail(e);

    if (sub == QLatin1String("list")) {
        auto r = c.query(QStringLiteral("SELECT id, username, realname FROM users ORDER BY username, id"));
        if (!r) return fail(DbFailure(QStringLiteral("Kan ikke lese brukerne"), c));
        QString why;
        // The list works without rights to manage accounts. The rows are still printed without
        // account fields, and the reason goes to standard error after all of them.
        const bool canRead = CanManageAccounts(c, database(), &why);
        while (r->next()) {
            const QString user = r->value(1);
            QJsonObject o{{"id", r->toLongLong(0)}, {"username", user}, {"realname", r->value(2)}};
            // User names that fail CheckAccountName get no account fields.
            if (canRead && CheckAccountName(user).isEmpty()) {
                const AccountInfo a = ReadAccount(c, user, database());
                o.insert("account", a.exists ? QJsonValue(QJsonArray::fromStringList(a.hosts)) : QJsonValue());
                o.insert("locked", a.locked);
                // can_log_in needs the account to exist, to be unlocked and to have rights on the
                // database.
                o.insert("can_log_in", a.exists && !a.locked && a.rightsOnDatabase);
            }
            printJson(o);
        }
        if (!canRead) QTextStream(stderr) << why << "\n";
        return 0;
    }

    QString why;
    if (!CanManageAccounts(c, database(), &why)) return fail(why);
    QString error;
    if (sub == QLatin1String("add")) {
        QStringList hosts;
        if (!ParseAccountHosts(AdminOption(QStringLiteral("hosts")), hosts, &why)) return fail(why);
        bool groupOk = true;
        // The group defaults to 0; non-numeric or negative values are refused.
        const int group = AdminOption(QStringLiteral("group"), QStringLiteral("0")).toInt(&groupOk);
        if (!groupOk || group < 0) return fail(QStringLiteral("--group «%1» er ikke et gruppenummer").arg(AdminOption("group")));
        // An existing account is refused before any password is asked for.
        if (ReadAccount(c, name, database()).exists)
            return fail(QStringLiteral("%1 har allerede en konto; ingenting er endret.").arg(name));
        QString password;
        if (!newPassword(name, password, why)) return fail(why);
        if (!CreateAccount(c, name, hosts, password, database(), &error)) return fail(error);
        // The employee's row: the one of that user name, or a new one in the
        // active employees' group.
        qint64 id = c.scalar(QStringLiteral("SELECT id FROM users WHERE username=") + c.quote(name) +
                             QStringLiteral(" ORDER BY id LIMIT 1"))
                        .toLongLong();
        // A missing row reads as 0. The new row gets defaultgroup 100, activ 1 and the creation
        // date as dd.MM.yyyy text.
        if (id == 0) {
            const QString realname = AdminOption(QStringLiteral("realname"), name);
            if (!c.exec(QStringLiteral("INSERT INTO users (username, realname, usergroup, defaultgroup, activ, created) "
                                       "VALUES (?, ?, ?, 100, 1, ?)"),
                        {name, realname, group, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))})) {
                const QString text = DbFailure(QStringLiteral("Kan ikke lagre brukeren %1").arg(name), c);
                // If the row cannot be written, the account just created is removed again, and any
                // error from that removal is ignored.
                RemoveAccount(c, name, nullptr);
                return fail(text + QStringLiteral(" Kontoen er tatt bort igjen."));
            }
            // LAST_INSERT_ID is read on the same connection that did the insert.
            id = c.scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
        }
        printJson({{"username", name}, {"id", id}, {"hosts", QJsonArray::fromStringList(hosts)}});
        return 0;
    }
    if (sub == QLatin1String("password")) {
        QString password;
        if (!newPassword(name, password, why)) return fail(why);
        if (!SetAccountPassword(c, name, password, &error)) return fail(error);
        out() << "Passordet til " << name << " er endret\n";
        return 0;
    }
    if (sub == QLatin1String("lock") || sub == QLatin1String("unlock")) {
        const bool lock = sub == QLatin1String("lock");
        if (!LockAccount(c, name, lock, &error)) return fail(error);
        out() << name << (lock ? " er sperret\n" : " kan logge på igjen\n");
        return 0;
    }
    // remove: the account goes; the users row stays with its history.
    if (!RemoveAccount(c, name, &error)) return fail(error);
    // The result of this update is not checked; the message reports the account removal only.
    c.exec(QStringLiteral("UPDATE users SET activ=0 WHERE username=") + c.quote(name));
    out() << "Kontoen " << name << " er slettet; raden i brukerlisten står\n";
    return 0;
}

int AdminConnectionCommand(const QStringList& args)
{
    // Accepts exactly "connection test" and nothing more.
    if (AdminWords().value(1) != QLatin1String("test") || AdminWords().size() != 2)
        return fail(QStringLiteral("Bruk: kvarnel-admin connection test [--host H] [--ssl-ca FIL] [--allow-unencrypted]"));
    InitTextfil();
    Connection c;
    // Here the database option has no default, unlike database() above.
    if (const QString e = ConnectFromOptions(args, c, AdminOption(QStringLiteral("database"))); !e.isEmpty()) return fail(e);
    // The TLS cipher shows whether the connection is encrypted.
    printJson({{"server", c.currentServer()},
               {"user", c.scalar(QStringLiteral("SELECT CURRENT_USER()"))},
               {"tls", c.tlsCipher()}});
    return 0;
}

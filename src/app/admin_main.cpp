// kvarnel-admin: the administrator's command-line companion. It creates and
// upgrades databases, runs the private server and does headless jobs, using
// the same libraries as the desktop program.
#include "core/localzone.h"
#include "core/textfil.h"
#include "admin_accounts.h"
#include "admin_exports.h"
#include "admin_options.h"
#include "admin_prices.h"
#include "core/version.h"
#include "admin_print.h"
#include "admin_products.h"
#include "admin_projects.h"
#include "admin_script.h"
#include "admin_users.h"
#include "data/connection.h"
#include "data/ledger.h"
#include "data/privateserver.h"

#include <QFile>
#include <QRegularExpression>
#include <QGuiApplication>
#include <QStringDecoder>

#include <memory>
#include <QElapsedTimer>
#include <QTextStream>

#include <cstdio>

namespace {

// One stream on standard output, made on first use and shared by every caller in this file, so its
// text keeps its order; main flushes it before it returns.
QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}
// The same for standard error: usage text and every "FEIL:" message in this file go here, and main
// flushes it before it returns.
QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

// Writes the whole command summary to the given stream and flushes it at once. main sends it to
// standard output for --help, and usage() sends it to standard error for wrong use.
void printUsage(QTextStream& to)
{
    to << "Bruk:\n"
             "  kvarnel-admin server start|stop|status [--remove]\n"
             "  kvarnel-admin create-database [--host H] [--port P] [--socket S] [--user U]\n"
             "                                [--password P] [--database D] [--demo]\n"
             "  kvarnel-admin demo-data --size small|large [--database D] [--replace]\n"
             "                                [--host H] [--port P] [--socket S] [--user U] [--password P]\n"
             "  kvarnel-admin row insert TABLE kolonne=verdi …      (ny rad gjennom reglene)\n"
             "  kvarnel-admin row update TABLE ID kolonne=verdi …\n"
             "  kvarnel-admin row get TABLE ID\n"
             "  kvarnel-admin row delete TABLE ID [--yes]\n"
             "  kvarnel-admin document update order|offer|invoice|po NUMMER\n"
             "  kvarnel-admin document deliver NUMMER | deliver-line LINJE-ID ANTALL\n"
             "  kvarnel-admin document po-status NUMMER STATUS | post-invoice NUMMER [--rate KURS]\n"
             "  kvarnel-admin document items-copy|items-paste order|offer|invoice|po NUMMER\n"
             "  kvarnel-admin document hours-to-order ORDRENUMMER\n"
             "  kvarnel-admin print order|offer|invoice|po|delivery|picking NUMMER --pdf FIL [--heading T]\n"
             "                     [--no-prices] [--cost] [--no-zero]\n"
             "  kvarnel-admin print orderlist|invoicelist --pdf FIL\n"
             "  kvarnel-admin vcard export [--contact ID | --company ID | --all] FIL\n"
             "  kvarnel-admin vcard import FIL [--create-companies]\n"
             "  kvarnel-admin format phones|names companies|contacts [--dry-run] [--add47 | --rm47]\n"
             "                     [--update-city] [--upper-city]\n"
             "  kvarnel-admin mail send --to ADRESSE --subject TEKST [--body TEKST] [--attach FIL]\n"
             "  kvarnel-admin download URL FIL\n"
             "  kvarnel-admin postal download [URL]\n"
             "  kvarnel-admin print labels|productlist|stockstatus --pdf FIL [--filter TEKST] [--group GRUPPE]\n"
             "                     [--warehouse TABELL] [--fields …] [--mode …] [--barcode] [--ean] [--double] [--separator]\n"
             "  kvarnel-admin product generate-ean [--filter TEKST] [--group GRUPPE] [--warehouse TABELL]\n"
             "  kvarnel-admin print income-statement --pdf FIL\n"
             "  kvarnel-admin settings get NØKKEL | set NØKKEL VERDI [--section SEKSJON]\n"
             "  kvarnel-admin prices update [--raise-cost P] [--discount V] [--direct-cost V] [--freight V]\n"
             "                     [--add-percent V] [--add-sum V] [--vat-code V] [--group G] [--supplier ID]\n"
             "  kvarnel-admin prices recalculate\n"
             "  kvarnel-admin import pricelist FIL --supplier ID --option 0|1|2 [--layout P:L,…] [--test]\n"
             "  kvarnel-admin import discounts FIL [--layout P:L,…]\n"
             "  kvarnel-admin job to-calendar JOBB-ID [--date dd.MM.yyyy]\n"
             "  kvarnel-admin terminal read FIL --mode 0|1|2 [--document order|po|invoice NUMMER]\n"
             "  kvarnel-admin export ehf FAKTURANUMMER FIL\n"
             "  kvarnel-admin export saft --from dd.MM.yyyy --to dd.MM.yyyy FIL\n"
             "  kvarnel-admin upgrade [--database D]                (databasen til nyeste versjon)\n"
             "  kvarnel-admin documents update-local [--force]   (lokale kopier av web-dokumentene)\n"
             "  kvarnel-admin user add NAVN [--realname NAVN] [--group GRUPPE] [--hosts VERTER]\n"
             "  kvarnel-admin user password|lock|unlock|remove NAVN | user list\n"
             "                     (nytt passord fra KVARNEL_NEW_PASSWORD eller spørsmål uten ekko)\n"
             "  kvarnel-admin connection test                    (hvor forbindelsen går, og om den er kryptert)\n"
             "Felles valg for row, document, job, print, product, vcard og format: [--host H] [--port P] [--socket S] [--user U] [--password P]\n"
             "  [--database D] [--login BRUKERNAVN] [--ssl-ca CA-FIL] [--allow-unencrypted]\n"
             "Forbindelsen til en navngitt server er kryptert (TLS) med sertifikatet bekreftet mot maskinens\n"
             "sertifiserte utstedere eller CA-filen; --allow-unencrypted tillater en server uten TLS.\n"
             "Uten --host og --socket brukes den private databaseserveren.\n"
             "Uten --password hentes passordet fra KVARNEL_PASSWORD; med --password - spørres det etter det.\n"
             "  kvarnel-admin --help | --version\n";
    to.flush();
}

// Prints the summary to standard error and returns 2, the exit code for wrong use, which stays
// apart from 1 for a command that failed. Callers return its value directly.
int usage()
{
    printUsage(err());
    return 2;
}

// Value of "--name value", or def.
QString option(const QStringList&, const QString& name, const QString& def = QString())
{
    // The list argument is ignored. The two leading dashes are cut off, so "--size" asks the
    // parsed command line for "size", and def comes back when that option was not given. This only
    // works after ParseAdminCommandLine has run in main.
    return AdminOption(name.mid(2), def);
}

// args[0] is the program and args[1] is "server", so the verb is args[2], and fewer than three
// words is wrong use. Exit codes: 0 on success, 1 with the server's error text, 3 for a stopped
// server under "status", and 2 for any other verb.
int serverCommand(const QStringList& args)
{
    if (args.size() < 3) return usage();
    PrivateServer server;
    const QString verb = args[2];
    if (verb == "start") {
        if (!server.start()) {
            err() << "FEIL: " << server.error() << "\n";
            return 1;
        }
        // Started by hand, it runs until stopped by hand.
        QFile keep(server.keepFile());
        // Opening the file for writing is enough to create it. It is closed at once and left
        // empty.
        if (keep.open(QIODevice::WriteOnly)) keep.close();
        out() << "Databaseserveren kjører (socket " << server.socketPath() << ")"
              << (server.createdNow() ? ", nyopprettet med demodata" : "") << "\n";
        return 0;
    }
    if (verb == "stop") {
        // --remove calls remove() instead of stop(). Both report a failure through server.error().
        const bool ok = AdminFlag("remove") ? server.remove() : server.stop();
        if (!ok) {
            err() << "FEIL: " << server.error() << "\n";
            return 1;
        }
        out() << "Databaseserveren er stoppet\n";
        return 0;
    }
    if (verb == "status") {
        if (server.isRunning()) {
            out() << "kjører (pid " << server.runningPid() << ", socket " << server.socketPath() << ")\n";
            return 0;
        }
        out() << "stoppet\n";
        // A stopped server gives 3, so a script can tell "stopped" apart from a failed command (1)
        // and wrong use (2).
        return 3;
    }
    return usage();
}

// Fills a database with the small demo company or the ten-year company.
int demoData(const QStringList& args)
{
    // The size defaults to "small", and any value other than small or large is wrong use.
    const QString size = option(args, "--size", "small");
    if (size != "small" && size != "large") return usage();
    // The default name depends on the size: "kvarnel_large" for large, the private server's
    // default database otherwise. Backticks are removed because the name is pasted between
    // backticks in the DROP statement below; for example "a`b" becomes "ab".
    const QString db = option(args, "--database", size == "large" ? "kvarnel_large" : PrivateServer::DefaultDatabase())
                           .remove('`');
    Connection c;
    if (const QString e = ConnectFromOptions(args, c); !e.isEmpty()) {
        err() << "FEIL: " << e << "\n";
        return 1;
    }
    // With --replace the database is dropped before it is created again. Without it, a database
    // that already holds companies is refused by the count below.
    if (AdminFlag("replace") && !c.exec("DROP DATABASE IF EXISTS `" + db + "`")) {
        err() << "FEIL: " << DbFailure(QStringLiteral("Kan ikke lage databasen"), c) << "\n";
        return 1;
    }
    if (!CreateDatabaseWithSchema(c, db)) {
        err() << "FEIL: " << DbFailure(QStringLiteral("Kan ikke lage databasen"), c) << "\n";
        return 1;
    }
    // The count comes back as text, with "0" as the default. Anything other than "0" means
    // companies are already there, and the demo data is not mixed in with them.
    if (c.scalar("SELECT COUNT(*) FROM company", "0") != "0") {
        err() << "FEIL: Databasen " << db << " har allerede data. Bruk --replace for å lage den på nytt.\n";
        return 1;
    }
    // The timer starts after the checks, so the seconds printed at the end cover only the loading
    // and, for the large company, the reconnect.
    QElapsedTimer t;
    t.start();
    // Making the large company takes minutes of single statements.
    if (size == "large") {
        ConnectParams p = c.params();
        // The timeout is changed on a copy of the current parameters, together with the target
        // database, and the connection is reopened with them. If the reopen fails, the command
        // stops before any data is loaded.
        p.readTimeout = 0;
        p.database = db;
        if (!c.open(p)) {
            err() << "FEIL: " << DbFailure(QStringLiteral("Kan ikke koble til databasen igjen"), c) << "\n";
            return 1;
        }
    }
    // The grouping codes are filled only when the script succeeded, because || stops at the first
    // failure. Either failure gives the same message.
    if (!c.execScript(size == "large" ? LargeDemoDataScript() : DemoDataScript()) || !FillDefaultGroupingCodes(c)) {
        err() << "FEIL: " << DbFailure(QStringLiteral("Kan ikke laste inn demodata"), c) << "\n";
        return 1;
    }
    // Milliseconds divided by 1000.0 give seconds with a fraction; for example 83500 ms prints as
    // 83.5 s.
    out() << "Demodata (" << size << ") lastet inn i " << db << " på " << t.elapsed() / 1000.0 << " s\n";
    return 0;
}

// There are two paths. Without --host and --socket, the private server is started and the database
// is provisioned on it. Otherwise the command connects to the named server and creates the schema
// there.
int createDatabase(const QStringList& args)
{
    const QString host = option(args, "--host");
    const QString socket = option(args, "--socket");
    const QString database = option(args, "--database", PrivateServer::DefaultDatabase());
    const bool demo = AdminFlag("demo");
    if (host.isEmpty() && socket.isEmpty()) {
        PrivateServer server;
        // The server is held for this program before it is started. The LeaveServerForThisProgram
        // call at the end of main lets a server started here stop again once no program uses it.
        HoldServerForThisProgram(server);
        // provision runs only if start succeeded. demo decides whether demo data goes in.
        if (!server.start() || !server.provision(database, demo)) {
            err() << "FEIL: " << server.error() << "\n";
            return 1;
        }
        out() << "Databasen " << database << " er klar\n";
        return 0;
    }
    Connection c;
    if (const QString e = ConnectFromOptions(args, c); !e.isEmpty()) {
        err() << "FEIL: " << e << "\n";
        return 1;
    }
    // Backticks are removed as in demoData. The private-server path above prints the name as
    // given.
    const QString db = QString(database).remove('`');
    // The steps run in order: the schema, then, only with --demo, the demo script, then the
    // grouping codes. The first failure ends the chain.
    if (!CreateDatabaseWithSchema(c, db) || (demo && (!c.execScript(DemoDataScript()) || !FillDefaultGroupingCodes(c)))) {
        err() << "FEIL: " << DbFailure(QStringLiteral("Kan ikke lage databasen"), c) << "\n";
        return 1;
    }
    out() << "Databasen " << db << " er klar\n";
    return 0;
}

} // namespace

// The order of steps is: choose the kind of application, decode every argument strictly, answer
// --help or --version, parse the options, log the command words, dispatch on args[1], release the
// private server, flush and return the command's exit code.
int main(int argc, char** argv)
{
    ReadLocalTimeZoneOnce();
    // Printing to PDF paints with QtGui (on the offscreen platform, which
    // needs no display); every other command makes do with QtCore.
    const bool printing = argc > 1 && (qstrcmp(argv[1], "print") == 0 || qstrcmp(argv[1], "export") == 0);
    // offscreen is set only when QT_QPA_PLATFORM is empty, so a platform the user chose still
    // wins. "export" counts as printing here as well.
    if (printing && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object exists before any command runs. unique_ptr deletes it when main
    // returns.
    std::unique_ptr<QCoreApplication> app(printing ? new QGuiApplication(argc, argv) : new QCoreApplication(argc, argv));
    // The words exactly as given: text that is not valid UTF-8 is refused,
    // not changed, and a leading byte-order mark is kept.
    QStringList args;
    for (int i = 0; i < argc; ++i) {
        // A fresh, stateless decoder for each word, so an error or an unfinished sequence in one
        // word cannot carry into the next.
        QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        QString word = decode(QByteArrayView(argv[i]));
        if (decode.hasError()) {
            // A bad word shaped like "name=value" (an '=' after at least one character, and no
            // leading "--") is reported by the part before '=', so "kunde=…" names "kunde". Any
            // other bad word gets the general message.
            const qsizetype eq = word.indexOf('=');
            err() << (eq > 0 && !word.startsWith("--") ? "Ugyldig verdi for " + word.left(eq) + ": teksten er ikke gyldig UTF-8"
                                                       : QStringLiteral("Ugyldig tekst i kommandolinjen: ikke gyldig UTF-8"))
                  << "\n";
            // Flushed here because this return skips the flushes at the end of main.
            err().flush();
            return 1;
        }
        args << word;
    }
    // --help, -h and --version are answered only when they are the sole argument, and before
    // option parsing. The parser does not register them, so "--help" next to other words is
    // reported as an unknown option.
    if (args.size() == 2 && (args[1] == "--help" || args[1] == "-h")) {
        printUsage(out());
        return 0;
    }
    if (args.size() == 2 && args[1] == "--version") {
        out() << "kvarnel-admin " << KV_VERSION << "\n";
        out().flush();
        return 0;
    }
    // A parse failure prints its reason followed by the usage, and exits with 2. Every command
    // reads its options through AdminOption, AdminFlag and AdminWords, which all depend on this
    // parse.
    if (QString error; !ParseAdminCommandLine(args, &error)) {
        err() << "FEIL: " << error << "\n";
        return usage();
    }
    // Every command logs where the program logs (its own file in the
    // program's log folder), each line at once: the warnings a command
    // promises can be read afterwards, also when it is stopped half-way.
    // Only the command words are logged; options may carry passwords.
    LogToFile = true;
    LogDirect = true;
    SetLogFileName();
    static const QRegularExpression word(QStringLiteral("^[a-z-]+$"));
    QStringList command = args.mid(1, 1);
    if (args.size() > 2 && word.match(args[2]).hasMatch()) command << args[2];
    LogLine(QStringLiteral("KVARNEL-ADMIN: ") + command.join(QLatin1Char(' ')));
    // Every branch below sets rc, so 2 stays only if no branch runs.
    int rc = 2;
    if (args.size() < 2) rc = usage();
    else if (args[1] == "server") rc = serverCommand(args);
    else if (args[1] == "create-database") rc = createDatabase(args);
    else if (args[1] == "demo-data") rc = demoData(args);
    else if (args[1] == "row") rc = AdminRowCommand(args);
    else if (args[1] == "print" && AdminWords().value(1) == "income-statement") rc = AdminIncomeStatement(args);
    else if (args[1] == "print") rc = AdminPrint(args);
    else if (args[1] == "settings") rc = AdminSettingsCommand(args);
    else if (args[1] == "prices") rc = AdminPricesCommand(args);
    else if (args[1] == "import") rc = AdminImportCommand(args);
    else if (args[1] == "terminal") rc = AdminTerminalCommand(args);
    else if (args[1] == "document") rc = AdminDocumentCommand(args);
    else if (args[1] == "vcard") rc = AdminVcardCommand(args);
    else if (args[1] == "format") rc = AdminFormatCommand(args);
    else if (args[1] == "mail") rc = AdminMailCommand(args);
    else if (args[1] == "download") rc = AdminDownloadCommand(args);
    else if (args[1] == "postal") rc = AdminPostalCommand(args);
    else if (args[1] == "product") rc = AdminProductCommand(args);
    else if (args[1] == "export") rc = AdminExportCommand(args);
    else if (args[1] == "upgrade") rc = AdminUpgradeCommand(args);
    else if (args[1] == "documents") rc = AdminDocumentsCommand(args);
    else if (args[1] == "job") rc = AdminJobCommand(args);
    else if (args[1] == "user") rc = AdminUserCommand(args);
    else if (args[1] == "connection") rc = AdminConnectionCommand(args);
    else rc = usage();
    // A private server this command started stops when no program uses it.
    LeaveServerForThisProgram();
    // These flushes cover only this file's two streams.
    out().flush();
    err().flush();
    return rc;
}

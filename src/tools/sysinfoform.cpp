/*
 * Builds a tabbed dialog of facts about the running program, its files and folders, the machine,
 * the database client and the print engine, and keeps the settings files in step with outside
 * edits. Each value label is made by row() and stored in rows_ by name with its click action, so
 * value() and Click() can find it later. Build() deletes and recreates every tab each time the
 * dialog is shown. Clickable path rows go through the open callback. Opening a settings file first
 * flushes the program's settings, then adds the file to a shared watcher whose change signal
 * reloads it through ReloadSettingsFile.
 */
#include "tools/sysinfoform.h"

#include "core/dialogs.h"
#include "core/felles.h"
#include "core/platform.h"
#include "core/platformlookup.h"
#include "core/sysreg.h"
#include "core/textfil.h"
#include "core/xmldata.h"
#include "print/utskrift.h"
#include "printui/printerjob.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileSystemWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <mysql.h>

namespace {
// Fixed strings shown on the Program, product and report tabs; Build reads each of them as
// Latin-1.
const char* const kInitVersion = "5.36";
const char* const kBuildNr = "519";
const char* const kBuildDate = "30.10.2011";
const char* const kProductVersion = "Kvarnel SQL 6.00";
const char* const kProductPage = "https://www.trelvo.no/";
const char* const kReportVersion = "Kvarnel utskrift 6.00";
const char* const kReportDate = "11.10.2011";

// Creates one watcher, owned by the application object, on first use. The static initializer runs
// only once, so the change connection is also made once, however often this is called.
QFileSystemWatcher* watcher()
{
    static QFileSystemWatcher* w = [] {
        auto* fw = new QFileSystemWatcher(qApp);
        QObject::connect(fw, &QFileSystemWatcher::fileChanged, fw, [fw](const QString& path) {
            // The result is not used here; ReloadSettingsFile writes its own log line for the two
            // settings files it knows.
            ReloadSettingsFile(path);
            // Editors that save by replacing the file end the watch; renew it.
            if (QFile::exists(path) && !fw->files().contains(path))
                fw->addPath(path);
        });
        return fw;
    }();
    return w;
}
} // namespace

// Reloads only when path equals the main or the user settings file name as a plain string
// comparison. Any other string returns false without loading or logging.
bool ReloadSettingsFile(const QString& path)
{
    bool done = false;
    if (path == InifilNavn) {
        // The guard object lives only until the end of this branch, so it surrounds exactly the
        // load call.
        MainIniSection s(QStringLiteral("STANDARD"));
        done = CurrentIni().load();
    } else if (path == UserIniFileName()) {
        UserIniScope u;
        done = CurrentIni().load();
    } else {
        return false;
    }
    LogLine((done ? QStringLiteral("HINT: innstillingsfilen er endret utenfor programmet og lest inn på nytt: ")
                  : QStringLiteral("ADVARSEL: kan ikke lese innstillingsfilen på nytt: ")) +
            path);
    return done;
}

// The check keeps a path from being added a second time when the same settings file is opened
// again.
void WatchSettingsFile(const QString& path)
{
    if (!watcher()->files().contains(path))
        watcher()->addPath(path);
}

// Takes the numbers after the MemTotal: and MemAvailable: keys; a later line with the same key
// overwrites an earlier one. Returns false and leaves both outputs untouched when either key is
// missing, total is not positive, or available exceeds total.
bool ReadMemoryInfo(const QString& text, qint64& totalKb, int& loadPercent)
{
    qint64 total = -1, available = -1;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // simplified() collapses runs of spaces, so "MemTotal:    8000000 kB" splits into
        // MemTotal:, 8000000 and kB.
        const QStringList parts = line.simplified().split(QLatin1Char(' '));
        if (parts.size() < 2)
            continue;
        bool ok = false;
        const qint64 v = parts[1].toLongLong(&ok);
        if (!ok)
            continue;
        if (parts[0] == QLatin1String("MemTotal:"))
            total = v;
        else if (parts[0] == QLatin1String("MemAvailable:"))
            available = v;
    }
    if (total <= 0 || available < 0 || available > total)
        return false;
    totalKb = total;
    // Load is the used share, truncated: total 8000000 and available 2000000 give 6000000 * 100 /
    // 8000000 = 75.
    loadPercent = int((total - available) * 100 / total);
    return true;
}

// Only builds the frame: an empty tab widget above a picture, an enlarged bold program label and a
// close button. The tabs are filled by Build when the dialog is shown.
TSysInfoForm::TSysInfoForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SysInfoForm"));
    setWindowTitle(QStringLiteral("Trelvo systeminformasjon"));
    // Every clickable file and folder row calls open; it starts out as StartProg.
    open = [](const QString& file) { return StartProg(file); };
    auto* v = new QVBoxLayout(this);
    Pages = new QTabWidget;
    v->addWidget(Pages, 1);
    auto* bottom = new QHBoxLayout;
    Picture = new QLabel;
    Picture->setPixmap(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    Picture->setToolTip(QStringLiteral("Dobbelklikk for å lage et ikon på skrivebordet"));
    // Double clicks on the picture and on the program label are handled in eventFilter.
    Picture->installEventFilter(this);
    ProgramLabel = new QLabel;
    QFont f = ProgramLabel->font();
    f.setBold(true);
    // A 10 point font becomes 13 points.
    f.setPointSizeF(f.pointSizeF() * 1.3);
    ProgramLabel->setFont(f);
    ProgramLabel->installEventFilter(this);
    auto* close = new QPushButton(QStringLiteral("Lukk"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(Picture);
    bottom->addWidget(ProgramLabel, 1);
    bottom->addWidget(close);
    v->addLayout(bottom);
    // Not modal: the print preview it opens must take clicks while it is up.
    resize(600, 420);
}

// Makes a selectable, word-wrapped value label and stores it with click under name, replacing any
// earlier entry of that name. With a click action the escaped text becomes a link whose target is
// ignored: activating it just calls click. The unescaped text is kept in the "plain" property.
QLabel* TSysInfoForm::row(const QString& name, const QString& text, std::function<void()> click)
{
    auto* l = new QLabel;
    l->setObjectName(name);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    l->setWordWrap(true);
    if (click) {
        l->setText(QStringLiteral("<a href=\"x\">") + text.toHtmlEscaped() + QStringLiteral("</a>"));
        l->setToolTip(QStringLiteral("Klikk for å åpne"));
        connect(l, &QLabel::linkActivated, this, [click] { click(); });
    } else {
        l->setText(text.toHtmlEscaped());
    }
    l->setProperty("plain", text);
    rows_[name] = {l, click};
    return l;
}

// Puts the pairs in a two-column grid, one row each, and adds the grid as a new tab. The stretch
// on the row after the last pair pushes the rows to the top; Build moves that stretch when it
// appends below the Program rows.
QWidget* TSysInfoForm::page(const QString& caption, const std::vector<std::pair<QString, QLabel*>>& rows)
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    int r = 0;
    for (const auto& [label, value] : rows) {
        g->addWidget(new QLabel(label), r, 0, Qt::AlignTop);
        g->addWidget(value, r++, 1);
    }
    g->setColumnStretch(1, 1);
    g->setRowStretch(r, 1);
    Pages->addTab(w, caption);
    return w;
}

// Returns null for an unknown name. Labels are valid only until the next Build, which deletes
// them.
QLabel* TSysInfoForm::value(const QString& name) const
{
    const auto it = rows_.find(name);
    return it == rows_.end() ? nullptr : it->second.first;
}

// Runs the row's click action as if its link were activated. A missing row, or a row without an
// action, does nothing.
void TSysInfoForm::Click(const QString& name)
{
    const auto it = rows_.find(name);
    if (it != rows_.end() && it->second.second)
        it->second.second();
}

void TSysInfoForm::openSettingsFile(const QString& path)
{
    // What the program holds goes to the file first, and what the editor
    // saves comes back into the program, so neither overwrites the other.
    if (!FlushSettings()) {
        // When flushing fails, the file is neither watched nor opened.
        CurrentDialogs()->ShowMessage(QStringLiteral("Kan ikke skrive innstillingene til ") + path +
                                          QStringLiteral(".\nEndringer i filen kan bli overskrevet når programmet avsluttes."),
                                      QStringLiteral("Feil"));
        return;
    }
    // Watching starts before the file is handed to open, so the editor's first save already
    // triggers a reload.
    WatchSettingsFile(path);
    open(path);
}

// The old pages are deleted and rows_ is emptied before anything is built, so no name from an
// earlier build is left pointing at a freed label.
void TSysInfoForm::Build()
{
    while (Pages->count()) {
        QWidget* w = Pages->widget(0);
        Pages->removeTab(0);
        // removeTab does not delete the page, so it is deleted here. Index 0 is taken each time
        // because the count shrinks after every removal.
        delete w;
    }
    rows_.clear();

    // Program.
    {
        // Drops the first argument, which is the program itself.
        const QStringList params = QCoreApplication::arguments().mid(1);
        auto* p = page(QStringLiteral("Program"),
                       {{QStringLiteral("Programnavn"), row(QStringLiteral("Programnavn"), ProgramFilePath())},
                        {QStringLiteral("Init versjon"), row(QStringLiteral("Initversjon"), QLatin1String(kInitVersion))},
                        {QStringLiteral("Build nr."), row(QStringLiteral("Buildnr"), QLatin1String(kBuildNr))},
                        {QStringLiteral("Build dato"), row(QStringLiteral("Builddato"), QLatin1String(kBuildDate))},
                        {QStringLiteral("XML versjon"),
                         row(QStringLiteral("XMLversjon"), XMLVersionName + QLatin1Char(' ') + XMLVersion)}});
        // With five rows, page() put a stretch on row 5, which makes rowCount 6. That stretch is
        // cleared, the parameters go on row 6, and the stretch moves to row 7.
        auto* g = static_cast<QGridLayout*>(p->layout());
        const int r = g->rowCount();
        g->setRowStretch(r - 1, 0);
        if (params.isEmpty()) {
            // Without parameters, one label spans both columns.
            g->addWidget(row(QStringLiteral("Parametere"), QStringLiteral("Ingen parametere til programmet")), r, 0, 1, 2);
        } else {
            g->addWidget(new QLabel(QStringLiteral("Parameter:")), r, 0, Qt::AlignTop);
            auto* memo = new QPlainTextEdit(params.join(QLatin1Char('\n')));
            memo->setObjectName(QStringLiteral("ParameterMemo"));
            memo->setReadOnly(true);
            g->addWidget(memo, r, 1);
        }
        g->setRowStretch(r + 1, 1);
    }
    // Files and folders.
    {
        // Each path is copied into a local so every click lambda captures its own value.
        const QString mainIni = InifilNavn;
        const QString userIni = UserIniFileName();
        const QString data = TrelvoPath(QStringLiteral("data"));
        const QString base = TrelvoPath();
        page(QStringLiteral("Filer og mapper"),
             {{QStringLiteral("Inifil"), row(QStringLiteral("Inifil"), mainIni, [this, mainIni] { openSettingsFile(mainIni); })},
              {QStringLiteral("Inifil"), row(QStringLiteral("BrukerInifil"), userIni, [this, userIni] { openSettingsFile(userIni); })},
              {QStringLiteral("Loggfil:"), row(QStringLiteral("Loggfil"), LogFileName, [this] {
                   SaveLogFile();
                   open(LogFileName);
               })},
              {QStringLiteral("Datamappe:"), row(QStringLiteral("Datamappe"), data, [this, data] { open(data); })},
              {QStringLiteral("Programmappe:"), row(QStringLiteral("Programmappe"), base, [this, base] { open(base); })}});
    }
    // This machine.
    {
        qint64 total = 0;
        int load = 0;
        QFile f(QStringLiteral("/proc/meminfo"));
        // The && stops at a file that cannot be opened, as on a system without /proc; mem stays
        // false and both memory rows show "ukjent".
        const bool mem = f.open(QIODevice::ReadOnly) && ReadMemoryInfo(QString::fromLatin1(f.readAll()), total, load);
        const QString etc = WindowsEtcDir();
        const QString hosts = etc + QStringLiteral("/hosts");
        const QString resolv = etc + QStringLiteral("/resolv.conf");
        const QString app = AppDataFolder();
        const QString tmp = WindowsTempDir();
        page(QStringLiteral("System"),
             {{QStringLiteral("Minne tilgjengelig for systemet"),
               row(QStringLiteral("Minne"), mem ? NorNum(double(total), 0) + QStringLiteral(" KB") : QStringLiteral("ukjent"))},
              {QStringLiteral("Minne i bruk"),
               row(QStringLiteral("MinneIBruk"), mem ? QString::number(load) + QStringLiteral(" %") : QStringLiteral("ukjent"))},
              {QStringLiteral("Operativsystem"), row(QStringLiteral("Operativsystem"), WindowsVersjon())},
              {QStringLiteral("Maskin"), row(QStringLiteral("Maskin"), GetComputername() + QStringLiteral("  ") + GetIPAddress())},
              {QStringLiteral("Systemområde"), row(QStringLiteral("Systemomrade"), etc, [this, etc] { open(etc); })},
              {QStringLiteral("Hosts:"), row(QStringLiteral("Hosts"), hosts, [this, hosts] { open(hosts); })},
              {QStringLiteral("Navneoppslag:"), row(QStringLiteral("Resolv"), resolv, [this, resolv] { open(resolv); })},
              {QStringLiteral("Programdata"), row(QStringLiteral("Programdata"), app, [this, app] { open(app); })},
              {QStringLiteral("Midlertidige filer:"), row(QStringLiteral("Temp"), tmp, [this, tmp] { open(tmp); })}});
    }
    // The product.
    {
        // The client version comes from mysql_get_client_info at run time, not from a constant.
        const QString db = QStringLiteral("MySQL 5 / MariaDB, MariaDB Connector/C ") +
                           QString::fromLatin1(mysql_get_client_info());
        page(QStringLiteral("Kvarnel"),
             {{QStringLiteral("Versjon"), row(QStringLiteral("Versjon"), QLatin1String(kProductVersion),
                                              [] { OpenDatabaseValue(QLatin1String(kProductPage)); })},
              {QStringLiteral("Databaseversjon "), row(QStringLiteral("Databaseversjon"), db)}});
    }
    // The print engine.
    {
        // Each test action sets PrintPreView and PrinterTitle again before printing, so every run
        // starts from the same two values.
        auto preview = [] {
            PrintPreView = nopaint;
            PrinterTitle = QStringLiteral("Utskriftstest");
            ScreenPrint();
        };
        auto print = [] {
            PrintPreView = nopaint;
            PrinterTitle = QStringLiteral("Utskriftstest");
            LPTPrint();
        };
        // Rows with an empty caption leave the left grid cell blank. The generator row and the
        // preview row share the same preview action.
        page(QStringLiteral("Rapport"),
             {{QStringLiteral("Rapportgenerator"),
               row(QStringLiteral("Rapportgenerator"),
                   QLatin1String(kReportVersion) + QStringLiteral("  ") + QLatin1String(kReportDate), preview)},
              {QString(), row(QStringLiteral("Utskrift"), QStringLiteral("Utskrift"), print)},
              {QString(), row(QStringLiteral("Forhandsvisning"), QStringLiteral("forhåndsvisning"), preview)}});
    }
    // Desktop lock-down: nothing on Linux corresponds to hiding the task bar
    // or the start button, so the boxes only say so in the log.
    {
        // The page is recreated and disabled on each Build, and Build runs on every show, so it is
        // locked again each time the dialog reopens. Only EnableSpecial, reached by
        // double-clicking the program label, turns it on.
        SpecialPage = new QWidget;
        auto* v = new QVBoxLayout(SpecialPage);
        for (const char* caption : {"Ikke tillat systemtaster", "Skjul oppgavelinje", "Sperr oppgavelinje",
                                    "Sperr startknappen", "Skjul skrivebord", "Skjul systemstatusfelt"}) {
            auto* c = new QCheckBox(QString::fromUtf8(caption));
            // caption points at a string literal, so the captured pointer stays valid for the
            // whole run.
            connect(c, &QCheckBox::toggled, this, [caption](bool on) {
                LogLine(QStringLiteral("HINT: \"") + QString::fromUtf8(caption) + QStringLiteral("\" ") +
                        (on ? QStringLiteral("valgt") : QStringLiteral("valgt bort")) +
                        QStringLiteral(": Linux har ikke noe tilsvarende, ingenting er endret."));
            });
            v->addWidget(c);
        }
        v->addStretch(1);
        SpecialPage->setEnabled(false);
        Pages->addTab(SpecialPage, QStringLiteral("Spesial"));
    }
    ProgramLabel->setText(ProgramLabelName);
}

void TSysInfoForm::EnableSpecial()
{
    // Does nothing while SpecialPage is null.
    if (SpecialPage)
        SpecialPage->setEnabled(true);
}

void TSysInfoForm::showEvent(QShowEvent* e)
{
    // Rebuilding on each show refreshes values such as memory use and parameters, and locks the
    // special page again.
    Build();
    QDialog::showEvent(e);
}

// Swallows double clicks on the two labels it was installed on. On the program label this unlocks
// the special page; on the picture it makes a desktop icon and reports the path only when
// LagSkrivebordIkon returns a non-empty one. All other events pass on unchanged.
bool TSysInfoForm::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (o == ProgramLabel) {
            EnableSpecial();
            return true;
        }
        if (o == Picture) {
            const QString file = LagSkrivebordIkon();
            if (!file.isEmpty())
                CurrentDialogs()->ShowMessage(QStringLiteral("Ikon laget på skrivebordet:\n") + file,
                                              QStringLiteral("Kvarnel"));
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

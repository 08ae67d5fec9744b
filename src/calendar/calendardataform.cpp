/*
 * Provides a modal date chooser and two record windows over the shared calendar dataset: one for
 * calendar entries, with date pickers and clock fields, and one for time registrations, with a
 * typed date and typed clock times. In neither window are the dates and times bound to the dataset
 * directly. Dataset signals refill the unbound controls through ShowRow or Mirror, typing puts the
 * row into edit, and the values are written back by StoreFrom and StoreTo or by StoreTypedTimes
 * before a save or close. A loading_ flag is raised around each programmatic fill or write, so the
 * controls' own change signals do not echo back into the dataset.
 */
#include "calendar/calendardataform.h"

#include "calendar/calendarrules.h"
#include "core/dialogs.h"
#include "core/felles.h"
#include "crm/personsselectform.h"
#include "data/datamodule.h"
#include "ui/windowplacement.h"
#include "ui/tablelookup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace CalendarRules;

namespace {

// A null dataset counts as not editing.
bool editing(const Dataset* ds) { return ds && (ds->state() == Dataset::Edit || ds->state() == Dataset::Insert); }
// A new row being inserted counts as a row even when recNo is negative.
bool hasRow(const Dataset* ds) { return ds && ds->isOpen() && (ds->recNo() >= 0 || ds->state() == Dataset::Insert); }

// The default year handed to ParseDateText. A DetteAar that is not a positive number falls back to
// the current year.
int thisYear()
{
    bool ok = false;
    const int y = DetteAar.toInt(&ok);
    return ok && y > 0 ? y : QDate::currentDate().year();
}

// Midnight counts as no time. A start stored at 00:00 therefore shows an empty clock field, while
// 09:30 shows "09:30".
QString clockText(const QDateTime& t)
{
    if (!t.isValid() || t.time() == QTime(0, 0)) return QString();
    return t.time().toString(QStringLiteral("HH:mm"));
}

void complain(const QString& text) { CurrentDialogs()->ShowMessage(text, QStringLiteral("Feil")); }

// The project-part list offers only the parts of the row's project and
// follows it as the row moves or another project is chosen; choosing
// another project clears a part that belongs to a different one.
void partsOfProject(QObject* owner, Dataset* ds, TDBLookupComboBox* project, TDBLookupComboBox* parts,
                    const QString& text)
{
    // Holds the project whose parts are currently listed. It starts at -1 so the first follow
    // always builds the query, and later calls rebuild it only when the project actually changes.
    Connection* conn = &DataModule().MyConnection;
    auto shown = std::make_shared<qint64>(-1);
    auto follow = [=] {
        // Without a row the project is 0, so the list is built for project 0.
        const qint64 p = hasRow(ds) ? ds->asInt(QStringLiteral("projectid")) : 0;
        if (p == *shown) return;
        *shown = p;
        parts->setListQuery(conn, QStringLiteral("SELECT id, `%1` FROM subproject WHERE project=%2 ORDER BY `%1`")
                                      .arg(text)
                                      .arg(p));
    };
    // The owner is the connection context, so these connections end when the window is destroyed.
    QObject::connect(ds, &Dataset::currentChanged, owner, follow);
    QObject::connect(ds, &Dataset::rowsReset, owner, follow);
    QObject::connect(ds, &Dataset::opened, owner, follow);
    QObject::connect(ds, &Dataset::stateChanged, owner, follow);
    QObject::connect(ds, &Dataset::rowChanged, owner, follow);
    // The dataset may not report a new lookup choice through the signals above, so the list is
    // refreshed here before the stored part is checked.
    QObject::connect(project, &QComboBox::activated, owner, [=] {
        follow();
        if (!hasRow(ds)) return;
        const qint64 part = ds->asInt(QStringLiteral("systemid"));
        // A row without a part has nothing to clear.
        if (part == 0) return;
        // A part id with no matching subproject reads as project 0, so it is cleared unless the
        // row's project is also 0.
        const qint64 owning = conn->scalar(QStringLiteral("SELECT project FROM subproject WHERE id=%1").arg(part)).toLongLong();
        if (owning != ds->asInt(QStringLiteral("projectid"))) {
            // Enters edit first so the clearing is a pending change that the user can save or
            // cancel.
            if (!editing(ds)) ds->edit();
            ds->setValue(QStringLiteral("systemid"), 0);
        }
    });
    // Fills the list for the row that is current when the window is built.
    follow();
}

QLineEdit* clockEdit()
{
    auto* e = new QLineEdit;
    // Five characters, enough for "HH:mm".
    e->setMaxLength(5);
    e->setFixedWidth(60);
    return e;
}

}  // namespace

// --- The date chooser --------------------------------------------------------------

TCalendarSelectForm::TCalendarSelectForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CalendarSelectForm"));
    setWindowTitle(QStringLiteral("Kalender"));
    Calendar = new QCalendarWidget(this);
    Calendar->setObjectName(QStringLiteral("Calendar"));
    Calendar->setLocale(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    Calendar->setFirstDayOfWeek(Qt::Monday);
    Calendar->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    Calendar->setGridVisible(true);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    v->addWidget(Calendar);
    // The activated signal, from a double click or Enter, is the only way to accept with a new
    // date. Closing the dialog otherwise leaves Result as it was.
    connect(Calendar, &QCalendarWidget::activated, this, [this](QDate day) {
        Result = QDateTime(day, QTime(0, 0));
        accept();
    });
    // Sets Result to today. SelectDate then overrides it, so this only decides the start state of
    // a bare instance.
    ShowToday();
}

// Runs modally over the active window on a fresh instance each time. An invalid or null input date
// starts on today. When the dialog is closed without choosing, the start date at midnight comes
// back, so a caller can detect no change by comparing dates.
QDateTime TCalendarSelectForm::SelectDate(const QDateTime& date)
{
    TCalendarSelectForm f(QApplication::activeWindow());
    const QDate d = date.isValid() && !date.isNull() ? date.date() : QDate::currentDate();
    f.Result = QDateTime(d, QTime(0, 0));
    f.Calendar->setSelectedDate(d);
    f.exec();
    return f.Result;
}

void TCalendarSelectForm::ShowToday()
{
    Result = QDateTime(QDate::currentDate(), QTime(0, 0));
    Calendar->setSelectedDate(QDate::currentDate());
    Calendar->showToday();
}

void TCalendarSelectForm::showEvent(QShowEvent* e)
{
    // Spontaneous show events come from the window system, for example after a restore. Only a
    // show made by the program places the window.
    if (!e->spontaneous()) {
        // Without a stored position: over the middle of the window it was
        // opened from (or of the screen).
        if (!placed_) {
            // Placement happens once per instance. SelectDate builds a new instance each time, so
            // each call centres again.
            placed_ = true;
            adjustSize();
            QRect over;
            if (QWidget* a = QApplication::activeWindow(); a && a != this) over = a->frameGeometry();
            else if (QScreen* sc = screen()) over = sc->availableGeometry();
            if (over.isValid()) move(over.center() - rect().center());
        }
        // Runs after the centring, so any position LoadWindow restores takes precedence over the
        // centred one.
        LoadWindow(this, QStringLiteral("CalendarSelectForm"), QStringLiteral("OnlyPos"));
    }
    QDialog::showEvent(e);
}

void TCalendarSelectForm::closeEvent(QCloseEvent* e)
{
    SaveWindow(this, QStringLiteral("CalendarSelectForm"));
    QDialog::closeEvent(e);
}

void TCalendarSelectForm::done(int r)
{
    // An accept from the calendar goes through done without closeEvent, so the position is saved
    // here as well.
    SaveWindow(this, QStringLiteral("CalendarSelectForm"));
    QDialog::done(r);
}

// --- The calendar entry window --------------------------------------------------------

const int TCalendarDataForm::EventCodes[12] = {0, 1, 2, 3, 1028, 5, 1024, 16, 32, 20, 24, 2048};

// Position i pairs with EventCodes[i]. For example, "Møte" at position 2 stores 2, and
// "Prosjektoppføring" at position 4 stores 1028.
QStringList TCalendarDataForm::EventCaptions()
{
    return {QStringLiteral("Kalender"),    QStringLiteral("Avtale"),          QStringLiteral("Møte"),
            QStringLiteral("Ekstern hendelse"), QStringLiteral("Prosjektoppføring"), QStringLiteral("Utstyroppføring"),
            QStringLiteral("Oppgave"),     QStringLiteral("Avspasering"),     QStringLiteral("Helligdag"),
            QStringLiteral("Ferie"),       QStringLiteral("Fravær"),          QStringLiteral("Arrangement")};
}

// A linear search over the twelve codes. It returns -1 for a code not in the table, and showType
// then leaves the combo's selection as it was.
int TCalendarDataForm::EventPosition(int code)
{
    for (int i = 0; i < 12; ++i)
        if (EventCodes[i] == code) return i;
    return -1;
}

TCalendarDataForm::TCalendarDataForm(QWidget* parent) : TDataForm(parent)
{
    setObjectName(QStringLiteral("CalendarDataForm"));
    setWindowTitle(QStringLiteral("Kalenderdata"));
    captionPrefix = QStringLiteral("Kalenderdata [");
    onlyPosition = true;
    Dataset* ds = &DataModule().CalendarTable;

    UserCombo = TableLookup(&DataModule().MyConnection, ds, QStringLiteral("userid"), QStringLiteral("users"),
                            QStringLiteral("initials"));
    // Each call builds a separate picker, so the start and end pickers are independent.
    auto picker = [] {
        auto* p = new QDateEdit;
        p->setCalendarPopup(true);
        p->setFixedWidth(130);
        p->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        p->setLocale(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        SetupNorwegianCalendar(p->calendarWidget());
        return p;
    };
    DateTimeFrom = picker();
    DateTimeTo = picker();
    MaskTimeFrom = clockEdit();
    MaskTimeTo = clockEdit();
    MaskTimeFrom->setProperty("clockField", QStringLiteral("time_from"));
    MaskTimeTo->setProperty("clockField", QStringLiteral("time_to"));
    SubjectEdit = new TDBEdit(ds, QStringLiteral("subject"));
    LocationEdit = new TDBEdit(ds, QStringLiteral("location"));
    EventCombo = new QComboBox;
    EventCombo->addItems(EventCaptions());
    ProjectCombo = TableLookup(&DataModule().MyConnection, ds, QStringLiteral("projectid"), QStringLiteral("project"),
                               QStringLiteral("projectname"));
    SystemCombo = TableLookup(&DataModule().MyConnection, ds, QStringLiteral("systemid"), QStringLiteral("subproject"),
                              QStringLiteral("systemname"));
    // The part list offers only parts of the row's project, using the part's name as its text.
    partsOfProject(this, ds, ProjectCombo, SystemCombo, QStringLiteral("systemname"));
    ProjectPanel = inRow({ProjectCombo, SystemCombo});
    ContactCombo = TableLookup(&DataModule().MyConnection, ds, QStringLiteral("external_contact"),
                               QStringLiteral("contact"), QStringLiteral("realname"));
    CompanyCombo = TableLookup(&DataModule().MyConnection, ds, QStringLiteral("external_company"),
                               QStringLiteral("company"), QStringLiteral("companyname"));
    ContactPanel = inRow({ContactCombo, CompanyCombo});
    AlldayBox = new TDBCheckBox(QStringLiteral("Full dag"), ds, QStringLiteral("allday"));
    OutdoorBox = new TDBCheckBox(QStringLiteral("Ute"), ds, QStringLiteral("outdoor"));
    DoneBox = new TDBCheckBox(QStringLiteral("Ferdig"), ds, QStringLiteral("status"));
    // The status field takes 20 or 0 through this box, and the published field below takes 5 or 0.
    DoneBox->setValues(20, 0);
    PublishedBox = new TDBCheckBox(QStringLiteral("Publisert"), ds, QStringLiteral("rwx_all"));
    PublishedBox->setValues(5, 0);
    PersonsMemo = new TDBMemo(ds, QStringLiteral("persons"));
    PersonsMemo->setFixedHeight(44);
    PersonsButton = smallButton(QStringLiteral("..."), QStringLiteral("Velg personer"), [this] { PersonsButtonClick(); });

    // Sets form_, which showType later uses to show or hide the project and contact rows.
    StdPanel = addFormPanel(&form_);
    form_->addRow(QStringLiteral("Ansatt:"), UserCombo);
    form_->addRow(QStringLiteral("Fra:"), inRow({DateTimeFrom, MaskTimeFrom, new QWidget}, 2));
    form_->addRow(QStringLiteral("Til:"), inRow({DateTimeTo, MaskTimeTo, new QWidget}, 2));
    form_->addRow(QStringLiteral("Tekst:"), SubjectEdit);
    form_->addRow(QStringLiteral("Sted:"), LocationEdit);
    form_->addRow(QStringLiteral("Oppføringstype:"), EventCombo);
    form_->addRow(QStringLiteral("Prosjekt:"), ProjectPanel);
    form_->addRow(QStringLiteral("Kontakt:"), ContactPanel);
    form_->addRow(QString(), inRow({AlldayBox, OutdoorBox, DoneBox, PublishedBox}));
    form_->addRow(QStringLiteral("Personer:"), withButton(PersonsMemo, PersonsButton));

    MemoPanel = new QWidget;
    {
        auto* v = new QVBoxLayout(MemoPanel);
        v->setContentsMargins(8, 4, 8, 8);
        ObjectMemo = new TDBMemo(ds, QStringLiteral("object_text"));
        ObjectMemo->setMinimumHeight(160);
        v->addWidget(ObjectMemo);
    }
    addPanel(MemoPanel);
    setClientWidth(520);
    setDataset(ds);

    // Typing a time is an edit of the row; leaving the edit stores it.
    for (QLineEdit* e : {MaskTimeFrom, MaskTimeTo})
        connect(e, &QLineEdit::textEdited, this, [this] {
            if (!loading_ && hasRow(dataset()) && !editing(dataset())) dataset()->edit();
        });
    connect(MaskTimeFrom, &QLineEdit::editingFinished, this, [this] {
        // isModified is cleared after every fill and store, so merely leaving an untouched clock
        // field stores nothing.
        if (!loading_ && MaskTimeFrom->isModified()) StoreFrom();
    });
    connect(MaskTimeTo, &QLineEdit::editingFinished, this, [this] {
        if (!loading_ && MaskTimeTo->isModified()) StoreTo();
    });
    // dateChanged also fires on setDate from ShowRow and StoreFrom, which is why loading_ must be
    // checked here.
    connect(DateTimeFrom, &QDateEdit::dateChanged, this, [this] {
        if (!loading_) StoreFrom();
    });
    connect(DateTimeTo, &QDateEdit::dateChanged, this, [this] {
        if (!loading_) StoreTo();
    });
    connect(EventCombo, &QComboBox::activated, this, [this](int pos) {
        Dataset* d = dataset();
        if (loading_ || !hasRow(d)) return;
        // A position outside the table stores 0.
        d->setValue(QStringLiteral("event_type"), pos >= 0 && pos < 12 ? EventCodes[pos] : 0);
        showType();
    });
    connect(AlldayBox, &QCheckBox::toggled, this, [this](bool on) {
        MaskTimeFrom->setVisible(!on);
        MaskTimeTo->setVisible(!on);
    });
    // The controls follow the row: another row, a re-read, a saved or
    // cancelled edit, or a value written by a rule.
    auto follow = [this] {
        // A hidden window is not refilled. FormShow calls ShowRow when the window appears, which
        // catches it up.
        if (!loading_ && isVisible()) ShowRow();
    };
    connect(ds, &Dataset::currentChanged, this, follow);
    connect(ds, &Dataset::rowsReset, this, follow);
    connect(ds, &Dataset::opened, this, follow);
    connect(ds, &Dataset::stateChanged, this, [this, follow](int s) {
        // Entering Edit is skipped on purpose. Otherwise the first keystroke, which starts the
        // edit, would refill the controls and overwrite the text being typed.
        if (s == Dataset::Browse || s == Dataset::Insert) follow();
    });
    connect(ds, &Dataset::rowChanged, this, [this, follow](int row) {
        // Changes to other rows do not concern this window.
        if (dataset() && row == dataset()->recNo()) follow();
    });
}

void TCalendarDataForm::FormShow()
{
    // Makes the clocks visible before the base show, and ShowRow then hides them again for an
    // all-day row.
    MaskTimeFrom->setVisible(true);
    MaskTimeTo->setVisible(true);
    TDataForm::FormShow();
    ShowRow();
}

void TCalendarDataForm::ShowRow()
{
    Dataset* ds = dataset();
    if (!hasRow(ds)) return;
    // Raised so the setDate and setText calls below do not write back through the change handlers.
    loading_ = true;
    const QDateTime from = ds->asDateTime(QStringLiteral("time_from"));
    QDateTime to = ds->asDateTime(QStringLiteral("time_to"));
    // An end before the start is moved to the start's day, keeping its
    // clock time; still before the start, it is moved up to the start.
    if (from.isValid() && to.isValid() && from > to) {
        // For example, a start on Tuesday at 10:00 and an end on Monday at 14:00 give Tuesday at
        // 14:00, which is kept. An end on Monday at 09:00 gives Tuesday at 09:00, which is still
        // early, so it becomes 10:00.
        QDateTime moved(from.date(), to.time());
        if (moved < from) moved = from;
        // The shown end follows the correction only if the dataset accepted it.
        if (ds->setValue(QStringLiteral("time_to"), moved)) to = moved;
    }
    DateTimeFrom->setDate(from.isValid() ? from.date() : QDate::currentDate());
    MaskTimeFrom->setText(from.isValid() ? from.time().toString(QStringLiteral("HH:mm")) : QString());
    MaskTimeFrom->setModified(false);
    // Without a stored end, the end picker takes the start's date.
    DateTimeTo->setDate(to.isValid() ? to.date() : DateTimeFrom->date());
    MaskTimeTo->setText(to.isValid() ? to.time().toString(QStringLiteral("HH:mm")) : QString());
    MaskTimeTo->setModified(false);
    const bool allday = ds->asInt(QStringLiteral("allday")) == 1;
    MaskTimeFrom->setVisible(!allday);
    MaskTimeTo->setVisible(!allday);
    showType();
    loading_ = false;
}

void TCalendarDataForm::showType()
{
    Dataset* ds = dataset();
    if (!hasRow(ds)) return;
    const int code = int(ds->asInt(QStringLiteral("event_type")));
    // Restores the previous flag rather than clearing it, because this runs both inside ShowRow,
    // where loading_ is already raised, and from the combo handler.
    const bool was = loading_;
    loading_ = true;
    if (const int pos = EventPosition(code); pos >= 0) EventCombo->setCurrentIndex(pos);
    loading_ = was;
    // Only a project entry (1028) shows the project row, and only a meeting (2) shows the contact
    // row.
    form_->setRowVisible(ProjectPanel, code == 1028);
    form_->setRowVisible(ContactPanel, code == 2);
    // Grows the window to fit rows that have just been shown, but never shrinks it.
    if (isVisible()) resize(width(), sizeHint().height() > height() ? sizeHint().height() : height());
}

bool TCalendarDataForm::storeTime(QDateEdit* picker, QLineEdit* clock, const char* field)
{
    Dataset* ds = dataset();
    if (!hasRow(ds)) return false;
    QTime t(0, 0);
    // An all-day row stores midnight and ignores the clock text, even when that text is invalid.
    if (ds->asInt(QStringLiteral("allday")) != 1) {
        QString c;
        // An invalid clock text shows a message and returns false without changing the row.
        if (!NormaliseClock(clock->text(), c)) {
            complain(QStringLiteral("«%1» er ikke et gyldig klokkeslett").arg(clock->text()));
            return false;
        }
        const bool was = loading_;
        loading_ = true;
        // Writes back the normalised text, then clears the modified flag so the next
        // editingFinished does not store it again.
        clock->setText(c);
        clock->setModified(false);
        loading_ = was;
        t = QTime::fromString(c, QStringLiteral("HH:mm"));
    }
    const QDateTime v(picker->date(), t);
    // An unchanged value returns success without a write, so no rowChanged signal is raised.
    if (ds->asDateTime(QLatin1String(field)) == v) return true;
    const bool was = loading_;
    // setValue can emit rowChanged. The raised flag keeps the follow handler from refilling the
    // controls while they are being stored.
    loading_ = true;
    const bool ok = ds->setValue(QLatin1String(field), v);
    loading_ = was;
    return ok;
}

bool TCalendarDataForm::StoreFrom()
{
    Dataset* ds = dataset();
    if (!hasRow(ds)) return false;
    // An end time typed but not yet stored is stored first, so that moving
    // the start cannot overwrite it.
    if (MaskTimeTo->isModified() && !StoreTo()) return false;
    const QDateTime oldFrom = ds->asDateTime(QStringLiteral("time_from"));
    const QDateTime oldTo = ds->asDateTime(QStringLiteral("time_to"));
    if (!storeTime(DateTimeFrom, MaskTimeFrom, "time_from")) return false;
    const QDateTime from = ds->asDateTime(QStringLiteral("time_from"));
    // With no start, or with no previous end, there is no end to carry along.
    if (!from.isValid() || !oldTo.isValid()) return true;
    // A start moved to another day takes the end along, so the entry keeps
    // its length; an end that would still lie before the start moves to
    // the start's day with its own clock time, or up to the start.
    QDateTime to = oldTo;
    // For example, a start on Monday at 10:00 with an end on Monday at 12:00, moved to Wednesday
    // at 10:00, is two days later, so the end becomes Wednesday at 12:00. An end that already lay
    // before its start is not shifted.
    if (oldFrom.isValid() && oldTo >= oldFrom) to = oldTo.addDays(oldFrom.date().daysTo(from.date()));
    // For example, a start moved later on the same day, from 10:00 to 13:00, with the end still at
    // 12:00. The end stays 12:00 on the start's day, which is still early, so it becomes 13:00.
    if (to < from) {
        to = QDateTime(from.date(), to.time());
        if (to < from) to = from;
    }
    // When the end needs no change, nothing is written.
    if (to == oldTo) return true;
    const bool was = loading_;
    loading_ = true;
    const bool ok = ds->setValue(QStringLiteral("time_to"), to);
    // Updates the end controls while loading_ is raised, so the end picker's dateChanged does not
    // call StoreTo with the new value.
    DateTimeTo->setDate(to.date());
    MaskTimeTo->setText(to.time().toString(QStringLiteral("HH:mm")));
    MaskTimeTo->setModified(false);
    loading_ = was;
    return ok;
}

// Writes only the end as shown, with no adjustment against the start.
bool TCalendarDataForm::StoreTo() { return storeTime(DateTimeTo, MaskTimeTo, "time_to"); }

bool TCalendarDataForm::SaveOnClose()
{
    // The start and end as shown, as on saving.
    Dataset* ds = dataset();
    // Stores the start and end only while the row is being edited. Any failure returns false
    // without calling the base's close handling.
    if (hasRow(ds) && editing(ds) && (!StoreFrom() || !StoreTo())) return false;
    return TDataForm::SaveOnClose();
}

void TCalendarDataForm::Lagre1Click()
{
    Dataset* ds = dataset();
    // Commits the bound controls first, so text still in them reaches the dataset before the times
    // are stored.
    if (!ds || !CommitDataControls(this)) return;
    // The start and end as shown: each from its own picker, so an entry
    // over several days keeps its end date.
    if (editing(ds) && (!StoreFrom() || !StoreTo())) return;
    // Posts only while still editing. A row that was only browsed is left untouched.
    if (editing(ds)) ds->post();
}

void TCalendarDataForm::Nypost1Click()
{
    Dataset* ds = dataset();
    if (!ds || !ds->isOpen() || !CommitDataControls(this)) return;
    // A pending edit must post before a new row can be inserted. If that post fails, the new row
    // is not started.
    if (editing(ds) && !ds->post()) return;
    if (!ds->insert()) return;
    // New entries start with timetype 1, which the time registration window's groups show as
    // "Timearbeid".
    ds->setValue(QStringLiteral("timetype"), 1);
    // Fills the unbound date and clock controls for the new row.
    ShowRow();
    focusFirstField();
}

void TCalendarDataForm::PersonsButtonClick()
{
    if (hasRow(dataset())) SelectPersons(*dataset());
}

// --- The time registration window -------------------------------------------------------

TCalendarRegDataForm::DateChooser TCalendarRegDataForm::SelectDate = [](const QDateTime& d) {
    // The default chooser opens the modal dialog. Being a static, it can be replaced.
    // DateEDitDblClick also handles an empty one by keeping the typed day.
    return TCalendarSelectForm::SelectDate(d);
};

// Position i pairs with TimeGroupValues()[i]. For example, "Fravær" at position 5 stores 16.
QStringList TCalendarRegDataForm::TimeGroupCaptions()
{
    return {QStringLiteral("Kun kalender"),   QStringLiteral("Timearbeid"),    QStringLiteral("Prosjekt og anbud"),
            QStringLiteral("Prosjekt tillegg"), QStringLiteral("Garantiarbeid"), QStringLiteral("Fravær")};
}

QVariantList TCalendarRegDataForm::TimeGroupValues() { return {0, 1, 2, 3, 4, 16}; }

// The chosen position is what gets stored in timetype2, and Mirror reads it back by the same
// position.
QStringList TCalendarRegDataForm::AbsenceCaptions()
{
    return {QStringLiteral("Egenmelding"),       QStringLiteral("Sykemeldt 1-3 dager"), QStringLiteral("Sykemeldt 4-14 dager"),
            QStringLiteral("Sykemeldt  >14 dager"), QStringLiteral("Barns sykdom"),      QStringLiteral("Omsorgpermisjon"),
            QStringLiteral("Lønnet permisjon"),  QStringLiteral("Lønnet ferie"),        QStringLiteral("Ulønnet permisjon"),
            QStringLiteral("SKOFT")};
}

TCalendarRegDataForm::TCalendarRegDataForm(QWidget* parent) : TDataForm(parent)
{
    setObjectName(QStringLiteral("CalendarRegDataForm"));
    setWindowTitle(QStringLiteral("Timedata"));
    captionPrefix = QStringLiteral("Kalenderdata [");
    onlyPosition = true;
    // This window keeps a single panel, so the slider is hidden further down.
    keepSlider = false;
    Dataset* ds = &DataModule().CalendarTable;

    InitialerCombo = TableLookup(&DataModule().MyConnection, ds, QStringLiteral("userid"), QStringLiteral("users"),
                                 QStringLiteral("initials"));
    InitialerCombo->setObjectName(QStringLiteral("InitialerCombo"));
    // The initial texts here and on the clocks are shown only until Mirror fills them from a row.
    DateEDit = new QLineEdit(QStringLiteral("01.01.1980"));
    DateEDit->setObjectName(QStringLiteral("DateEDit"));
    DateEDit->setFixedWidth(100);
    DateEDit->setToolTip(QStringLiteral("Dobbeltklikk for å velge dato"));
    onDoubleClick(DateEDit, [this] { DateEDitDblClick(); });
    TimeFromEdit = clockEdit();
    TimeFromEdit->setText(QStringLiteral("08:00"));
    TimeToEdit = clockEdit();
    TimeToEdit->setText(QStringLiteral("16:00"));
    TimeFromEdit->setProperty("clockField", QStringLiteral("time_from"));
    TimeToEdit->setProperty("clockField", QStringLiteral("time_to"));
    auto hours = [ds](const char* f) {
        auto* e = new TDBEdit(ds, QLatin1String(f));
        e->setFixedWidth(60);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    HoursEdit = hours("hours");
    Hours50Edit = hours("hours_50");
    Hours100Edit = hours("hours_100");
    SubjectEdit = new TDBEdit(ds, QStringLiteral("subject"));
    DoneBox = new TDBCheckBox(QStringLiteral("Ferdig"), ds, QStringLiteral("status"));
    DoneBox->setValues(20, 0);
    ReadOrderBox = new TDBCheckBox(QStringLiteral("Anført/Fakturert"), ds, QStringLiteral("read_order"));
    ProjectCombo = TableLookup(&DataModule().MyConnection, ds, QStringLiteral("projectid"), QStringLiteral("project"),
                               QStringLiteral("projectnumber"));
    SystemCombo = TableLookup(&DataModule().MyConnection, ds, QStringLiteral("systemid"), QStringLiteral("subproject"),
                              QStringLiteral("systemnumber"));
    partsOfProject(this, ds, ProjectCombo, SystemCombo, QStringLiteral("systemnumber"));
    OrderCombo = TableLookup(&DataModule().MyConnection, ds, QStringLiteral("orderid"), QStringLiteral("orders"),
                             QStringLiteral("ordernumber"));
    AssetCombo = TableLookup(&DataModule().MyConnection, ds, QStringLiteral("assetid"), QStringLiteral("asset"),
                             QStringLiteral("assetnumber"));
    SubAssetEdit = new TDBEdit(ds, QStringLiteral("subassetid"));
    SubAssetEdit->setFixedWidth(90);
    CompanyCombo = TableLookup(&DataModule().MyConnection, ds, QStringLiteral("external_company"),
                               QStringLiteral("company"), QStringLiteral("companyname"));
    TimeGroup = new TDBRadioGroup(QStringLiteral("Timegruppe:"), TimeGroupCaptions(), TimeGroupValues());
    TimeGroup->setField(ds, QStringLiteral("timetype"));
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(AbsenceCaptions());
    ObjectMemo = new TDBMemo(ds, QStringLiteral("object_text"));
    ObjectMemo->setFixedHeight(70);

    // The time groups in two columns, so the window stays low.
    {
        // Qt will not install a second layout on a widget that already has one, so the old layout
        // is deleted first. Its buttons stay children of TimeGroup.
        delete TimeGroup->layout();
        auto* g = new QGridLayout(TimeGroup);
        g->setContentsMargins(8, 4, 8, 4);
        g->setVerticalSpacing(2);
        const QList<QRadioButton*> buttons = TimeGroup->findChildren<QRadioButton*>();
        // Six buttons in three rows and two columns, filled column by column. For example, button
        // 4 goes to row 1, column 1.
        for (int i = 0; i < buttons.size(); ++i) g->addWidget(buttons[i], i % 3, i / 3);
    }
    addFieldPanel({{QStringLiteral("Initialer:"), InitialerCombo},
                   {QStringLiteral("Dato:"), inRow({DateEDit, new QLabel(QStringLiteral("Fra:")), TimeFromEdit,
                                                    new QLabel(QStringLiteral("Til:")), TimeToEdit, new QWidget},
                                                   5)},
                   {QStringLiteral("Timer:"), inRow({HoursEdit, new QLabel(QStringLiteral("50%")), Hours50Edit,
                                                     new QLabel(QStringLiteral("100%")), Hours100Edit, new QWidget},
                                                    5)},
                   {QStringLiteral("Tekst:"), SubjectEdit},
                   {QString(), inRow({DoneBox, ReadOrderBox, new QWidget}, 2)},
                   {QStringLiteral("Prosjekt:"), ProjectCombo},
                   {QStringLiteral("System:"), SystemCombo},
                   {QStringLiteral("Ordre:"), OrderCombo},
                   {QStringLiteral("Utstyr:"), inRow({AssetCombo, new QLabel(QStringLiteral("Utstyrdel:")), SubAssetEdit}, 0)},
                   {QStringLiteral("Firma:"), CompanyCombo},
                   {QString(), TimeGroup},
                   {QStringLiteral("Type fravær:"), ComboBox1},
                   {QString(), ObjectMemo}});
    setClientWidth(500);
    setDataset(ds);
    TrackBar1->setVisible(false);

    // What is typed into the unbound edits is an edit of the row, so that
    // "Lagre" saves it.
    for (QLineEdit* e : {DateEDit, TimeFromEdit, TimeToEdit})
        connect(e, &QLineEdit::textEdited, this, [this] { typed(); });
    connect(ComboBox1, &QComboBox::activated, this, [this] { typed(); });
    // The absence type is only open for the "Fravær" group, position 5.
    auto enableAbsence = [this] { ComboBox1->setEnabled(TimeGroup->itemIndex() == 5); };
    connect(ds, &Dataset::rowChanged, this, [this, enableAbsence](int row) {
        enableAbsence();
        // Mirror(false) refills only the fields whose stored value changed, so a write to one
        // field keeps what is typed in the others.
        if (dataset() && row == dataset()->recNo()) Mirror(false);
    });
    connect(ds, &Dataset::currentChanged, this, [this, enableAbsence] {
        enableAbsence();
        Mirror(true);
    });
    connect(ds, &Dataset::rowsReset, this, [this] { Mirror(true); });
    connect(ds, &Dataset::opened, this, [this] { Mirror(true); });
    connect(ds, &Dataset::stateChanged, this, [this, enableAbsence](int s) {
        enableAbsence();
        // Browse and Insert cover a save, a cancel and a new row. Entering Edit is left out so
        // typing is not overwritten.
        if (s == Dataset::Browse || s == Dataset::Insert) Mirror(true);
    });
    // Follows the radio buttons directly, so the absence combo opens as soon as "Fravær" is
    // clicked.
    for (QObject* b : TimeGroup->findChildren<QAbstractButton*>())
        connect(static_cast<QAbstractButton*>(b), &QAbstractButton::toggled, this, enableAbsence);
    enableAbsence();
}

void TCalendarRegDataForm::typed()
{
    Dataset* ds = dataset();
    if (!loading_ && hasRow(ds) && !editing(ds)) ds->edit();
}

void TCalendarRegDataForm::Mirror(bool force)
{
    Dataset* ds = dataset();
    if (!hasRow(ds)) return;
    // A new row counts as id 0, so posting it, which gives it a real id, counts as another row.
    const qint64 id = ds->state() == Dataset::Insert ? 0 : ds->currentId();
    const QDateTime from = ds->asDateTime(QStringLiteral("time_from"));
    const QDateTime to = ds->asDateTime(QStringLiteral("time_to"));
    loading_ = true;
    // The date and start are refilled on force, on another row, or on a changed start. Otherwise
    // the typed text is kept.
    if (force || id != lastId_ || from != lastFrom_) {
        DateEDit->setText(from.isValid() ? DateStr(from.date()).left(10) : QString());
        const int dow = from.isValid() ? from.date().dayOfWeek() : 0;
        // Qt numbers the days of the week 1 to 7 from Monday, so Sunday shows in red and Saturday
        // in blue.
        DateEDit->setStyleSheet(dow == 7   ? QStringLiteral("color: #FF0000")
                                : dow == 6 ? QStringLiteral("color: #0000FF")
                                           : QString());
        TimeFromEdit->setText(clockText(from));
    }
    if (force || id != lastId_ || to != lastTo_) TimeToEdit->setText(clockText(to));
    if (force || id != lastId_) {
        const int t2 = int(ds->asInt(QStringLiteral("timetype2")));
        // An absence value outside the list shows the first entry.
        ComboBox1->setCurrentIndex(t2 >= 0 && t2 < ComboBox1->count() ? t2 : 0);
    }
    // Remembers the shown state for the comparisons on the next call.
    lastId_ = id;
    lastFrom_ = from;
    lastTo_ = to;
    loading_ = false;
}

bool TCalendarRegDataForm::StoreTypedTimes()
{
    Dataset* ds = dataset();
    if (!hasRow(ds)) return false;
    QDate day;
    // All three texts are checked before anything is written, so a bad clock time leaves the date
    // unstored as well. The focus moves to the field in fault.
    if (!ParseDateText(DateEDit->text(), thisYear(), day)) {
        complain(QStringLiteral("«%1» er ikke en gyldig dato").arg(DateEDit->text()));
        DateEDit->setFocus();
        return false;
    }
    QString from, to;
    if (!NormaliseClock(TimeFromEdit->text(), from)) {
        complain(QStringLiteral("«%1» er ikke et gyldig klokkeslett").arg(TimeFromEdit->text()));
        TimeFromEdit->setFocus();
        return false;
    }
    if (!NormaliseClock(TimeToEdit->text(), to)) {
        complain(QStringLiteral("«%1» er ikke et gyldig klokkeslett").arg(TimeToEdit->text()));
        TimeToEdit->setFocus();
        return false;
    }
    // Shows the normalised texts while loading_ is raised.
    loading_ = true;
    DateEDit->setText(DateStr(day).left(10));
    TimeFromEdit->setText(from);
    TimeToEdit->setText(to);
    loading_ = false;
    // The end keeps its own date: an entry over several days stays one,
    // and moves by as many days as the start does.
    const QDateTime oldFrom = ds->asDateTime(QStringLiteral("time_from"));
    const QDateTime oldTo = ds->asDateTime(QStringLiteral("time_to"));
    QDate endDay = day;
    // Only an entry over several days keeps its end on another day. For example, a start on Monday
    // at 22:00 and an end on Tuesday at 06:00, moved to Thursday, end on Friday. An entry within
    // one day ends on the new day.
    if (oldFrom.isValid() && oldTo.isValid() && oldTo.date() > oldFrom.date())
        endDay = oldTo.date().addDays(oldFrom.date().daysTo(day));
    const QDateTime newFrom(day, QTime::fromString(from, QStringLiteral("HH:mm")));
    const QDateTime newTo(endDay, QTime::fromString(to, QStringLiteral("HH:mm")));
    // Only changed values are written, and a failed write stops before the end is stored.
    if (newFrom != oldFrom && !ds->setValue(QStringLiteral("time_from"), newFrom)) return false;
    if (newTo != oldTo && !ds->setValue(QStringLiteral("time_to"), newTo)) return false;
    return true;
}

bool TCalendarRegDataForm::SaveOnClose()
{
    // The typed date, clock times and absence type go with the row.
    Dataset* ds = dataset();
    if (hasRow(ds) && editing(ds)) {
        // A failure returns false without calling the base's close handling, so the typed values
        // are not lost.
        if (!StoreTypedTimes()) return false;
        if (ds->asInt(QStringLiteral("timetype2")) != ComboBox1->currentIndex() &&
            !ds->setValue(QStringLiteral("timetype2"), ComboBox1->currentIndex()))
            return false;
    }
    return TDataForm::SaveOnClose();
}

void TCalendarRegDataForm::Lagre1Click()
{
    Dataset* ds = dataset();
    if (!ds || !CommitDataControls(this)) return;
    // Nothing typed means the row is not in edit, so there is nothing to store or post.
    if (!editing(ds)) return;  // nothing typed, nothing to save
    if (!StoreTypedTimes()) return;
    // The absence position is written only when it differs from the stored one, so this does not
    // raise a needless write.
    if (ds->asInt(QStringLiteral("timetype2")) != ComboBox1->currentIndex() &&
        !ds->setValue(QStringLiteral("timetype2"), ComboBox1->currentIndex()))
        return;
    ds->post();
}

void TCalendarRegDataForm::Nypost1Click()
{
    Dataset* ds = dataset();
    if (!ds || !ds->isOpen() || !CommitDataControls(this)) return;
    if (editing(ds) && !ds->post()) return;
    if (!ds->insert()) return;
    ds->setValue(QStringLiteral("timetype"), 1);
    // Forces a full refill, because the previous lastId_ may match the new row's id of 0.
    Mirror(true);
    // The focus goes to the initials only when the window is shown.
    if (isVisible()) InitialerCombo->setFocus();
}

void TCalendarRegDataForm::DateEDitDblClick()
{
    QDate day;
    // An unparsable date shows a message and does not open the chooser.
    if (!ParseDateText(DateEDit->text(), thisYear(), day)) {
        complain(QStringLiteral("«%1» er ikke en gyldig dato").arg(DateEDit->text()));
        return;
    }
    const QDateTime chosen = SelectDate ? SelectDate(QDateTime(day, QTime(0, 0))) : QDateTime(day, QTime(0, 0));
    // A cancelled chooser returns the same day, so nothing changes. A new date goes only into the
    // text field, and typed() puts the row into edit so the date is stored on save or close.
    if (!chosen.isValid() || chosen.date() == day) return;
    DateEDit->setText(DateStr(chosen.date()).left(10));
    typed();
}

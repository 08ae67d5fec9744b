/*
 * Implements the data-bound controls, each holding a FieldLink that ties it to one column of a
 * Dataset. The link listens to the dataset's row, state and reset signals and calls the control's
 * refresh, except while the link is writing. User input goes back through write, or through
 * beginEdit when the text cannot be stored yet; such text stays pending until commit runs, on
 * focus out, on Enter or from CommitDataControls. The loading_ flags keep a control's own refresh
 * from being written back as user input. The navigator steps the dataset and enables its buttons
 * by the dataset's state.
 */
#include "ui/dbcontrols.h"
#include "ui/datagrid.h"

#include <QStandardItemModel>

#include "data/connection.h"
#include "core/dialogs.h"
#include "core/felles.h"
#include "core/textfil.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// --- FieldLink ---------------------------------------------------------------

FieldLink::FieldLink(QWidget* owner, std::function<void()> refresh) : owner_(owner), refresh_(std::move(refresh)) {}

// The connections use the owner as context, and the owner's QObject base is destroyed only after
// this member. Disconnecting here keeps a signal in that gap from calling a refresh_ that belongs
// to a control already half destroyed.
FieldLink::~FieldLink()
{
    for (auto& c : conns_) QObject::disconnect(c);
}

// Dropping the old connections first means rebinding never leaves two sets of signals calling
// refresh. A null dataset just unbinds, and the final refresh_ then shows an empty control.
void FieldLink::bind(Dataset* ds, const QString& field)
{
    for (auto& c : conns_) QObject::disconnect(c);
    conns_.clear();
    ds_ = ds;
    field_ = field;
    if (ds) {
        // While this link is writing, the dataset's own signals would reload the control from the
        // value just typed and reset the cursor, so they are skipped.
        auto again = [this] {
            if (!writing_) refresh_();
        };
        conns_.push_back(QObject::connect(ds, &Dataset::currentChanged, owner_, again));
        conns_.push_back(QObject::connect(ds, &Dataset::rowsReset, owner_, again));
        conns_.push_back(QObject::connect(ds, &Dataset::stateChanged, owner_, again));
        conns_.push_back(QObject::connect(ds, &Dataset::opened, owner_, again));
        conns_.push_back(QObject::connect(ds, &Dataset::closed, owner_, again));
        // A change to another row does not concern this control, which only shows the current row.
        conns_.push_back(QObject::connect(ds, &Dataset::rowChanged, owner_, [this, again](int row) {
            if (ds_ && row == ds_->recNo()) again();
        }));
    }
    refresh_();
}

// The column is -1 when unbound or when the field name is unknown, which makes info null and
// hasRow false.
int FieldLink::column() const { return ds_ ? ds_->fieldIndex(field_) : -1; }

const FieldInfo* FieldLink::info() const
{
    const int c = column();
    return c >= 0 ? &ds_->fieldInfo(c) : nullptr;
}

// Every read and write checks this: an open dataset, a current row and a known column.
bool FieldLink::hasRow() const { return ds_ && ds_->isOpen() && ds_->recNo() >= 0 && column() >= 0; }

QVariant FieldLink::value() const { return hasRow() ? ds_->value(column()) : QVariant(); }

QString FieldLink::displayText() const { return hasRow() ? ds_->displayText(ds_->recNo(), column()) : QString(); }

// writing_ is set around setValue so the signals it raises do not refresh the control being typed
// into. It returns false and writes nothing when there is no row.
bool FieldLink::write(const QVariant& v)
{
    if (!hasRow()) return false;
    writing_ = true;
    const bool ok = ds_->setValue(column(), v);
    writing_ = false;
    return ok;
}

// Puts the row into edit without storing a value; used when typed text is kept pending.
bool FieldLink::beginEdit()
{
    if (!hasRow()) return false;
    writing_ = true;
    const bool ok = ds_->edit();
    writing_ = false;
    return ok;
}

void FieldLink::refreshNow() { refresh_(); }

// --- TDBEdit -----------------------------------------------------------------

TDBEdit::TDBEdit(QWidget* parent) : QLineEdit(parent), link_(this, [this] { refresh(); })
{
    connect(this, &QLineEdit::textEdited, this, &TDBEdit::userEdited);
}

TDBEdit::TDBEdit(Dataset* ds, const QString& field, QWidget* parent) : TDBEdit(parent) { setField(ds, field); }

void TDBEdit::setField(Dataset* ds, const QString& field) { link_.bind(ds, field); }

bool TDBEdit::numeric() const
{
    const FieldInfo* f = link_.info();
    return f && (f->kind == FieldKind::Integer || f->kind == FieldKind::Float);
}

// Reloading replaces whatever was typed, so nothing stays pending. A text column with a known
// width limits the typing; any other column gets 32767.
void TDBEdit::refresh()
{
    pending_ = false;
    const FieldInfo* f = link_.info();
    setMaxLength(f && f->kind == FieldKind::Text && f->maxChars > 0 ? f->maxChars : 32767);
    setAlignment(numeric() ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    const QString t = link_.displayText();
    // Setting the same text again would move the cursor while the user is in the field.
    if (t != text()) {
        setText(t);
        // A text longer than the field shows its start, not its end.
        if (!hasFocus()) setCursorPosition(0);
    }
}

// textEdited comes only from typing, not from setText. With no row, the typing is undone by
// showing the stored value again.
void TDBEdit::userEdited(const QString& t)
{
    if (!link_.hasRow()) {
        refresh();
        return;
    }
    // A number that parses is stored at once. Text that does not parse yet puts the row in edit
    // and waits for commit, so typing it is not refused midway.
    if (numeric()) {
        double d = 0;
        if (ParseTypedNumber(t, d)) {
            pending_ = false;
            if (!link_.write(d)) refresh();
        } else {
            pending_ = true;
            link_.beginEdit();
        }
        return;
    }
    // A refused write puts the stored value back in the field.
    if (!link_.write(t)) refresh();
}

// With nothing pending this succeeds at once. The text is handed over as it stands, and the
// dataset decides whether it fits the column.
bool TDBEdit::commit()
{
    if (!pending_) return true;
    pending_ = false;
    const bool ok = link_.write(text());  // refused with the dataset's own message
    if (!ok) refresh();
    return ok;
}

void TDBEdit::focusOutEvent(QFocusEvent* e)
{
    commit();
    // Shows the number the way the program writes it ("1234,5" -> "1 234,50").
    if (numeric()) refresh();
    QLineEdit::focusOutEvent(e);
}

// --- TDBMemo -----------------------------------------------------------------

TDBMemo::TDBMemo(QWidget* parent) : QPlainTextEdit(parent), link_(this, [this] { refresh(); })
{
    // textChanged also fires for setPlainText in refresh, and loading_ keeps that from being
    // written back.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (loading_) return;
        if (!link_.hasRow() || !link_.write(toPlainText())) refresh();
    });
}

TDBMemo::TDBMemo(Dataset* ds, const QString& field, QWidget* parent) : TDBMemo(parent) { setField(ds, field); }

void TDBMemo::setField(Dataset* ds, const QString& field) { link_.bind(ds, field); }

// Leaving an unchanged text alone keeps the cursor and the scroll position.
void TDBMemo::refresh()
{
    const QString t = link_.value().toString();
    if (t == toPlainText()) return;
    loading_ = true;
    setPlainText(t);
    loading_ = false;
}

// --- TDBDateEdit -------------------------------------------------------------

namespace {

// A small calendar sheet for the drop-down button.
QIcon calendarIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(1, 2, 13, 12);
    p.fillRect(2, 3, 12, 3, QColor(180, 40, 40));
    p.setPen(QColor(90, 90, 90));
    for (int y = 8; y <= 12; y += 2)
        for (int x = 3; x <= 12; x += 3) p.drawPoint(x, y);
    return QIcon(pm);
}

} // namespace

// Weeks start on Monday, and the left column shows ISO week numbers.
void SetupNorwegianCalendar(QCalendarWidget* c)
{
    c->setLocale(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    c->setFirstDayOfWeek(Qt::Monday);
    c->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    c->setGridVisible(false);
}

TDBDateEdit::TDBDateEdit(QWidget* parent) : QLineEdit(parent), link_(this, [this] { refresh(); })
{
    // The icon sits inside the field at its right end and opens the same calendar as Alt+Down or
    // F4.
    QAction* drop = addAction(calendarIcon(), QLineEdit::TrailingPosition);
    drop->setToolTip(QStringLiteral("Velg dato i kalenderen (Alt+Pil ned)"));
    drop->setObjectName(QStringLiteral("CalendarButton"));
    connect(drop, &QAction::triggered, this, &TDBDateEdit::showCalendar);
    // Typing only marks the text pending and puts the row in edit; the date is parsed once, in
    // commit.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (!link_.hasRow()) {
            refresh();
            return;
        }
        pending_ = true;
        link_.beginEdit();
    });
}

TDBDateEdit::TDBDateEdit(Dataset* ds, const QString& field, QWidget* parent) : TDBDateEdit(parent)
{
    setField(ds, field);
}

void TDBDateEdit::setField(Dataset* ds, const QString& field) { link_.bind(ds, field); }

void TDBDateEdit::setDateOnly(bool on)
{
    dateOnly_ = on;
    refresh();
}

bool TDBDateEdit::dateTimeColumn() const
{
    const FieldInfo* f = link_.info();
    return f && f->kind == FieldKind::DateTime;
}

QSize TDBDateEdit::minimumSizeHint() const
{
    // Room for a whole date (and time) in the format shown, beside the
    // calendar button, so a narrow column never cuts the day off.
    QSize s = QLineEdit::minimumSizeHint();
    // Each format letter becomes a 0, so "dd.MM.yyyy HH:mm" measures as "00.00.0000 00:00". The
    // width adds the text margins, both frame sides, 8 pixels of slack and the button, which is
    // the small icon size plus 8.
    const QString sample = QString(format()).replace(QRegularExpression(QStringLiteral("[dMyHm]")), QStringLiteral("0"));
    const QMargins m = textMargins();
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int button = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this) + 8;
    s.setWidth(qMax(s.width(), fontMetrics().horizontalAdvance(sample) + m.left() + m.right() + 2 * frame + 8 + button));
    return s;
}

QSize TDBDateEdit::sizeHint() const
{
    const QSize s = QLineEdit::sizeHint();
    return {qMax(s.width(), minimumSizeHint().width()), s.height()};
}

// The clock time is shown only for a date-and-time column that has not been limited to the date.
QString TDBDateEdit::format() const
{
    return dateTimeColumn() && !dateOnly_ ? QStringLiteral("dd.MM.yyyy HH:mm") : QStringLiteral("dd.MM.yyyy");
}

// A plain date is always shown without a time. A date and time uses the current format, any other
// non-null value shows the dataset's text, and null shows an empty field.
void TDBDateEdit::refresh()
{
    pending_ = false;
    const QVariant v = link_.value();
    QString t;
    if (v.typeId() == QMetaType::QDate) t = v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    else if (v.typeId() == QMetaType::QDateTime) t = v.toDateTime().toString(format());
    else if (!v.isNull()) t = link_.displayText();
    if (t != text()) setText(t);
}

// Gives an invalid date when the text does not parse; the calendar then opens on today.
QDate TDBDateEdit::date() const
{
    QDate d;
    QTime t;
    bool hasTime = false;
    return ParseTypedDateTime(text(), d, t, hasTime) ? d : QDate();
}

bool TDBDateEdit::commit()
{
    // While the error message is up, a commit reached again (for example as the focus leaves)
    // returns false without showing a second message.
    if (!pending_ || complaining_) return !pending_;
    const QString typed = text().trimmed();
    QVariant v;
    // An emptied field stores a null value, which clears the date.
    if (!typed.isEmpty()) {
        QDate d;
        QTime t;
        bool hasTime = false;
        const bool ok = dateTimeColumn() && !dateOnly_ ? ParseTypedDateTime(typed, d, t, hasTime)
                                                       : ParseTypedDate(typed, d);
        // pending_ stays set, so the typed text remains in the field and the next commit tries it
        // again.
        if (!ok) {
            complaining_ = true;
            const QString msg = QStringLiteral("«%1» er ikke en gyldig dato. Skriv datoen som dd.mm.åååå, "
                                               "for eksempel %2.")
                                    .arg(typed.left(40), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
            LogLine(QStringLiteral("FEIL: ") + msg + QStringLiteral(" (feltet ") + link_.field() + QStringLiteral(")"));
            CurrentDialogs()->ShowMessage(msg, QStringLiteral("Feil"));
            complaining_ = false;
            return false;
        }
        // A date-and-time column limited to the date goes through ParseTypedDate, so hasTime stays
        // false and the row's old time is kept. A row at 14:30 given only a new day stays at
        // 14:30.
        if (dateTimeColumn()) {
            // Only a date typed: the time of day the row had stays.
            if (!hasTime) {
                const QVariant old = link_.value();
                if (old.typeId() == QMetaType::QDateTime) t = old.toDateTime().time();
            }
            v = QDateTime(d, t);
        } else {
            v = d;
        }
    }
    // The refresh after the write shows the stored value in the program's own format, or the old
    // value again when the write was refused.
    pending_ = false;
    const bool ok = link_.write(v);
    refresh();
    return ok;
}

void TDBDateEdit::focusOutEvent(QFocusEvent* e)
{
    // The calendar taking the focus is not leaving the field.
    if (!(popup_ && popup_->isVisible())) commit();
    QLineEdit::focusOutEvent(e);
}

void TDBDateEdit::keyPressEvent(QKeyEvent* e)
{
    // Enter commits but is still passed on to the line edit. Alt+Down and F4 open the calendar and
    // are consumed.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && e->modifiers() == Qt::NoModifier) commit();
    if ((e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier)) ||
        (e->key() == Qt::Key_F4 && e->modifiers() == Qt::NoModifier)) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TDBDateEdit::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && !isReadOnly()) {
        showCalendar();
        return;
    }
    QLineEdit::mouseDoubleClickEvent(e);
}

// The popup is built once and reused. It opens below the field, or above it when it would pass the
// bottom of the screen, and is moved sideways to stay on the screen.
void TDBDateEdit::showCalendar()
{
    if (isReadOnly() || !isEnabled()) return;
    if (!popup_) {
        popup_ = new QFrame(this, Qt::Popup);
        popup_->setFrameShape(QFrame::StyledPanel);
        auto* lay = new QVBoxLayout(popup_);
        lay->setContentsMargins(1, 1, 1, 1);
        calendar_ = new QCalendarWidget(popup_);
        SetupNorwegianCalendar(calendar_);
        lay->addWidget(calendar_);
        connect(calendar_, &QCalendarWidget::clicked, this, &TDBDateEdit::pick);
        connect(calendar_, &QCalendarWidget::activated, this, &TDBDateEdit::pick);
    }
    const QDate shown = date();
    const QDate d = shown.isValid() ? shown : QDate::currentDate();
    calendar_->setSelectedDate(d);
    calendar_->setCurrentPage(d.year(), d.month());
    popup_->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* s = screen()) {
        const QRect avail = s->availableGeometry();
        if (at.y() + popup_->height() > avail.bottom()) at.setY(mapToGlobal(QPoint(0, 0)).y() - popup_->height());
        // std::max keeps the upper bound no lower than the lower one when the popup is wider than
        // the screen, which std::clamp requires.
        at.setX(std::clamp(at.x(), avail.left(), std::max(avail.left(), avail.right() - popup_->width())));
    }
    popup_->move(at);
    popup_->show();
    calendar_->setFocus();
}

// A picked day is written as typed text and committed, so it takes the same parse and time-keeping
// path as typing. A date-and-time field with no earlier time gets 00:00.
void TDBDateEdit::pick(const QDate& day)
{
    if (popup_) popup_->hide();
    if (!link_.hasRow()) return;
    QString t = day.toString(QStringLiteral("dd.MM.yyyy"));
    // A date-and-time field keeps its clock time.
    if (dateTimeColumn() && !dateOnly_) {
        const QVariant old = link_.value();
        const QTime time = old.typeId() == QMetaType::QDateTime ? old.toDateTime().time() : QTime(0, 0);
        t += QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm"));
    }
    setText(t);
    pending_ = true;
    link_.beginEdit();
    commit();
    setFocus();
}

// --- TDBCheckBox -------------------------------------------------------------

TDBCheckBox::TDBCheckBox(const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent), link_(this, [this] { refresh(); })
{
    // toggled also fires for setChecked in refresh, and loading_ keeps that from being written
    // back.
    connect(this, &QCheckBox::toggled, this, [this](bool on) {
        if (loading_) return;
        if (!link_.hasRow() || !link_.write(on ? on_ : off_)) refresh();
    });
}

TDBCheckBox::TDBCheckBox(const QString& caption, Dataset* ds, const QString& field, QWidget* parent)
    : TDBCheckBox(caption, parent)
{
    setField(ds, field);
}

void TDBCheckBox::setField(Dataset* ds, const QString& field) { link_.bind(ds, field); }

// These are the values written for checked and unchecked; refresh compares them as strings.
void TDBCheckBox::setValues(const QVariant& checkedValue, const QVariant& uncheckedValue)
{
    on_ = checkedValue;
    off_ = uncheckedValue;
    refresh();
}

void TDBCheckBox::refresh()
{
    loading_ = true;
    const QVariant v = link_.value();
    // Only the checked value shows a tick. Null, the unchecked value and any other value all show
    // the box unchecked.
    setChecked(!v.isNull() && v.toString() == on_.toString());
    loading_ = false;
}

// --- TDBComboBox -------------------------------------------------------------

TDBComboBox::TDBComboBox(QWidget* parent) : QComboBox(parent), link_(this, [this] { refresh(); })
{
    connect(this, &QComboBox::activated, this, &TDBComboBox::userChose);
}

TDBComboBox::TDBComboBox(Dataset* ds, const QString& field, const QStringList& items, bool freeText, QWidget* parent)
    : TDBComboBox(parent)
{
    setEditable(freeText);
    addItems(items);
    // In a free-text list each typed character is written at once, like a TDBEdit text field.
    if (freeText)
        connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
            if (!loading_ && (!link_.hasRow() || !link_.write(text))) refresh();
        });
    setField(ds, field);
}

// A list that stores the chosen item's position (0, 1, ...) instead of its text.
TDBComboBox* TDBComboBox::positions(Dataset* ds, const QString& field, const QStringList& items, QWidget* parent)
{
    auto* c = new TDBComboBox(parent);
    c->storesPosition_ = true;
    c->addItems(items);
    c->setField(ds, field);
    return c;
}

void TDBComboBox::setField(Dataset* ds, const QString& field) { link_.bind(ds, field); }

void TDBComboBox::userChose(int index)
{
    if (loading_ || index < 0) return;
    const QVariant v = storesPosition_ ? QVariant(index) : QVariant(itemText(index));
    // A refused value puts the list back on the stored one.
    if (!link_.hasRow() || !link_.write(v)) refresh();
}

void TDBComboBox::refresh()
{
    loading_ = true;
    const FieldInfo* f = link_.info();
    // As in TDBEdit, only a text column with a known width limits the typing; any other column
    // gets 32767.
    if (isEditable() && lineEdit())
        lineEdit()->setMaxLength(f && f->kind == FieldKind::Text && f->maxChars > 0 ? f->maxChars : 32767);
    if (storesPosition_) {
        const QVariant v = link_.value();
        bool ok = false;
        // A value that is null, not a whole number or outside the list shows no selection.
        const int i = v.isNull() ? -1 : v.toString().trimmed().toInt(&ok);
        setCurrentIndex(ok && i >= 0 && i < count() ? i : -1);
        loading_ = false;
        return;
    }
    const QString t = link_.displayText();
    if (isEditable()) {
        if (currentText() != t) setEditText(t);
    } else {
        // A stored text the list does not offer (set elsewhere, or an older
        // value) is shown as it is, as an entry that cannot be picked.
        const int foreign = findData(true, Qt::UserRole + 1);
        int i = findText(t);
        // findText can match the marked entry itself; ignoring that match sends the code below to
        // reuse it. With items "A", "B" and a stored "C", "C" is added at index 2, disabled and
        // selected; a later stored "A" removes it and selects index 0.
        if (i == foreign) i = -1;
        if (i < 0 && !t.isEmpty()) {
            if (foreign >= 0) {
                setItemText(foreign, t);
                i = foreign;
            } else {
                addItem(t);
                i = count() - 1;
                setItemData(i, true, Qt::UserRole + 1);
                if (auto* m = qobject_cast<QStandardItemModel*>(model()))
                    if (QStandardItem* item = m->item(i)) item->setEnabled(false);
            }
        } else if (foreign >= 0) {
            removeItem(foreign);
            // Removing an entry in front of the match moves the match up by one.
            if (i > foreign) --i;
        }
        setCurrentIndex(i);
    }
    loading_ = false;
}

// --- TDBLookupComboBox ---------------------------------------------------------

TDBLookupComboBox::TDBLookupComboBox(QWidget* parent) : QComboBox(parent), link_(this, [this] { refresh(); })
{
    // The stored value is the item's key, and the empty first item writes key 0.
    connect(this, &QComboBox::activated, this, [this](int i) {
        if (loading_) return;
        if (!link_.hasRow() || !link_.write(itemData(i).toLongLong())) refresh();
    });
}

void TDBLookupComboBox::setField(Dataset* ds, const QString& field) { link_.bind(ds, field); }

// With a keyText function the list is read only when it is needed, and a reset of the list dataset
// just marks it unread. Without one, each reset rereads it at once. A null keyText keeps the one
// set earlier.
void TDBLookupComboBox::setListSource(Dataset* list, const QString& keyField, const QString& textField, KeyText keyText)
{
    if (keyText) keyText_ = std::move(keyText);
    QObject::disconnect(listConn_);
    list_ = list;
    keyField_ = keyField;
    textField_ = textField;
    // The list dataset now takes the place of any query set earlier.
    conn_ = nullptr;
    if (list)
        listConn_ = connect(list, &Dataset::rowsReset, this, [this] {
            if (keyText_) listLoaded_ = false;
            else reloadList();
        });
    reloadList();
}

void TDBLookupComboBox::showPopup()
{
    if (keyText_ && !listLoaded_) fillList();
    QComboBox::showPopup();
}

void TDBLookupComboBox::setListQuery(Connection* conn, const QString& sql, KeyText keyText)
{
    if (keyText) keyText_ = std::move(keyText);
    QObject::disconnect(listConn_);
    list_ = nullptr;
    conn_ = conn;
    sql_ = sql;
    reloadList();
}

void TDBLookupComboBox::reloadList()
{
    // Until the list is read it holds only the empty entry; refresh then adds the current key's
    // text through keyText_.
    if (!keyText_) {
        fillList();
        return;
    }
    // Read when it drops down (or a key is chosen from it).
    loading_ = true;
    clear();
    addItem(QString(), qlonglong(0));
    listLoaded_ = false;
    loading_ = false;
    refresh();
}

// The empty entry with key 0 always comes first. The rows come from the list dataset, or else from
// the query, whose first column is the key and second the text.
void TDBLookupComboBox::fillList()
{
    loading_ = true;
    clear();
    addItem(QString(), qlonglong(0));
    listLoaded_ = true;
    if (list_ && list_->isOpen()) {
        const int k = list_->fieldIndex(keyField_), t = list_->fieldIndex(textField_);
        if (k >= 0 && t >= 0)
            for (int r = 0; r < list_->recordCount(); ++r)
                addItem(list_->rowValue(r, t).toString(), list_->rowValue(r, k).toLongLong());
    } else if (conn_ && conn_->isOpen()) {
        if (auto res = conn_->query(sql_))
            while (res->next()) addItem(res->value(1), res->toLongLong(0));
    }
    loading_ = false;
    refresh();
}

void TDBLookupComboBox::keyPressEvent(QKeyEvent* e)
{
    // Keys step through and search the whole list, so it is read first.
    if (keyText_ && !listLoaded_) fillList();
    QComboBox::keyPressEvent(e);
}

// With keyText_, the list is marked unread on each show. A query-based list is read again on each
// show, so it follows changes made elsewhere.
void TDBLookupComboBox::showEvent(QShowEvent* e)
{
    if (keyText_) {
        listLoaded_ = false;
        refresh();
    } else if (conn_) {
        reloadList();
    }
    QComboBox::showEvent(e);
}

// Gives 0 both when nothing is selected and when the empty entry is chosen.
qint64 TDBLookupComboBox::currentKey() const { return currentIndex() >= 0 ? currentData().toLongLong() : 0; }

// Emitting activated runs the same write as a user's choice. An unknown key changes nothing.
void TDBLookupComboBox::chooseKey(qint64 key)
{
    if (keyText_ && !listLoaded_) fillList();
    const int i = findData(qlonglong(key));
    if (i < 0) return;
    setCurrentIndex(i);
    emit activated(i);
}

// Key 0 finds the empty entry, and null selects nothing. A key not in the list gets one entry
// named by keyText_; without keyText_, a missing key also shows no selection.
void TDBLookupComboBox::refresh()
{
    loading_ = true;
    const QVariant v = link_.value();
    int i = v.isNull() ? -1 : findData(v.toLongLong());
    if (i < 0 && keyText_ && !v.isNull() && v.toLongLong() != 0) {
        // Not read yet: this one entry, from its own row.
        addItem(keyText_(v.toLongLong()), v.toLongLong());
        i = count() - 1;
    }
    setCurrentIndex(i);
    loading_ = false;
}

// --- TDBRadioGroup -------------------------------------------------------------

TDBRadioGroup::TDBRadioGroup(const QString& caption, const QStringList& items, const QVariantList& values,
                             QWidget* parent)
    : QGroupBox(caption, parent), link_(this, [this] { refresh(); }), values_(values), group_(new QButtonGroup(this))
{
    auto* v = new QVBoxLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        group_->addButton(b, i);
        v->addWidget(b);
    }
    // The button's id is its index, so it selects the value written from values_.
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) {
        if (loading_) return;
        if (!link_.hasRow() || id < 0 || id >= values_.size() || !link_.write(values_[id])) refresh();
    });
}

void TDBRadioGroup::setField(Dataset* ds, const QString& field) { link_.bind(ds, field); }

int TDBRadioGroup::itemIndex() const { return group_->checkedId(); }

// Clicking the button makes the choice go through the same write as a user's click; an unknown
// index does nothing.
void TDBRadioGroup::chooseIndex(int i)
{
    if (QAbstractButton* b = group_->button(i)) b->click();
}

// Values are compared as strings, and with duplicate values the last match wins.
void TDBRadioGroup::refresh()
{
    loading_ = true;
    const QString v = link_.value().toString();
    int hit = -1;
    for (int i = 0; i < values_.size(); ++i)
        if (link_.hasRow() && values_[i].toString() == v) hit = i;
    // An exclusive group cannot clear its checked button, so exclusivity is off while the buttons
    // are set; with no match every button ends unchecked.
    group_->setExclusive(false);
    for (QAbstractButton* b : group_->buttons()) b->setChecked(group_->id(b) == hit);
    group_->setExclusive(true);
    loading_ = false;
}

// --- TDBNavigator --------------------------------------------------------------

TDBNavigator::TDBNavigator(QWidget* parent) : QWidget(parent)
{
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    auto button = [this, h](QStyle::StandardPixmap pm, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setIcon(style()->standardIcon(pm));
        b->setToolTip(tip);
        b->setAutoRaise(false);
        h->addWidget(b);
        return b;
    };
    First = button(QStyle::SP_MediaSkipBackward, QStringLiteral("Første post"));
    Prior = button(QStyle::SP_MediaSeekBackward, QStringLiteral("Forrige post"));
    Next = button(QStyle::SP_MediaSeekForward, QStringLiteral("Neste post"));
    Last = button(QStyle::SP_MediaSkipForward, QStringLiteral("Siste post"));
    Post = button(QStyle::SP_DialogApplyButton, QStringLiteral("Lagre"));
    Cancel = button(QStyle::SP_DialogCancelButton, QStringLiteral("Avbryt"));
    h->addStretch();
    connect(First, &QToolButton::clicked, this, [this] { if (ds_) ds_->first(); });
    connect(Prior, &QToolButton::clicked, this, [this] { if (ds_) ds_->prior(); });
    connect(Next, &QToolButton::clicked, this, [this] { if (ds_) ds_->next(); });
    connect(Last, &QToolButton::clicked, this, [this] { if (ds_) ds_->last(); });
    // Text still pending in the window's controls is handed over first, and any refusal stops the
    // post.
    connect(Post, &QToolButton::clicked, this, [this] {
        if (ds_ && CommitDataControls(window())) ds_->post();
    });
    connect(Cancel, &QToolButton::clicked, this, [this] { if (ds_) ds_->cancel(); });
    updateButtons();
}

void TDBNavigator::setDataset(Dataset* ds)
{
    for (auto& c : conns_) disconnect(c);
    conns_.clear();
    ds_ = ds;
    if (ds) {
        conns_.push_back(connect(ds, &Dataset::currentChanged, this, &TDBNavigator::updateButtons));
        conns_.push_back(connect(ds, &Dataset::stateChanged, this, &TDBNavigator::updateButtons));
        conns_.push_back(connect(ds, &Dataset::rowsReset, this, &TDBNavigator::updateButtons));
    }
    updateButtons();
}

void TDBNavigator::updateButtons()
{
    const bool open = ds_ && ds_->isOpen();
    const bool editing = open && (ds_->state() == Dataset::Edit || ds_->state() == Dataset::Insert);
    // Rows not read yet (a long register's first batch) count as further
    // rows: asking for their number would read them all.
    const int row = open ? ds_->recNo() : -1, n = open ? ds_->loadedCount() : 0;
    const bool more = open && row >= 0 && (row < n - 1 || !ds_->isComplete());
    First->setEnabled(open && row > 0);
    Prior->setEnabled(open && row > 0);
    Next->setEnabled(more);
    Last->setEnabled(more);
    Post->setEnabled(editing);
    Cancel->setEnabled(editing);
}

// --- helpers -------------------------------------------------------------------

std::vector<DataControl*> DataControlsOf(QWidget* w)
{
    // Collects every descendant at any depth that is also a DataControl, found by dynamic_cast.
    std::vector<DataControl*> out;
    for (QWidget* c : w->findChildren<QWidget*>())
        if (auto* d = dynamic_cast<DataControl*>(c)) out.push_back(d);
    return out;
}

bool CommitDataControls(QWidget* w)
{
    // Every control and grid is committed even after one fails, so each shows its own refusal; the
    // result is false if any of them failed.
    bool ok = true;
    for (DataControl* c : DataControlsOf(w))
        if (!c->commit()) ok = false;
    // What a grid's cell editor shows counts as typed too.
    for (DataGrid* g : w->findChildren<DataGrid*>())
        if (!g->commitPending()) ok = false;
    return ok;
}

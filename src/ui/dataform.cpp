/*
 * Provides a base window for editing one dataset row through a stack of field panels. Panels are
 * added top to bottom, and the vertical slider picks how many of them show. TrackBar1Change then
 * sizes the window to fit them plus an optional footer, switching the panel area to a scroll bar
 * when the window would exceed the available room. A context menu and window-wide shortcuts save,
 * cancel, insert and step through rows, and their enabled state follows the dataset's state
 * signal. Edits in data controls are committed before every step, save, refresh or close, and a
 * refused commit or post leaves the row, or the window, where it is.
 */
#include "ui/dataform.h"

#include "core/dialogs.h"

#include "core/platform.h"

#include "data/datamodule.h"
#include "ui/windowplacement.h"
#include "ui/windowregistry.h"

#include <QAction>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
namespace {

// The record window's panels, scrolled when they are taller than the
// window may be; as large as the panels want otherwise.
class PanelArea : public QScrollArea {
public:
    // Widget resizing lets the panel box follow the viewport width. The horizontal bar is off
    // because TrackBar1Change sets the window width to fit.
    explicit PanelArea(QWidget* parent) : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("PanelArea"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setBackgroundRole(QPalette::Window);
    }
    QSize sizeHint() const override
    {
        // Without the scroll bar: the window adds its width when it scrolls.
        return widget() ? widget()->sizeHint() : QSize();
    }
    // A minimum height of 0 lets the window shrink below the panels' height, which is what lets
    // TrackBar1Change make the panels scroll.
    QSize minimumSizeHint() const override
    {
        return QSize(widget() ? widget()->minimumSizeHint().width() : 0, 0);
    }
};

} // namespace

// Creates a top-level window with the slider on the left, the scrolling panel column beside it, a
// hidden read-only id field and the context menu with its five actions.
TDataForm::TDataForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto* outer = new QHBoxLayout;
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    root->addLayout(outer);

    TrackBar1 = new QSlider(Qt::Vertical, this);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    // Range 0..0 until panels arrive; addPanel widens it to one step for each panel after the
    // first.
    TrackBar1->setRange(0, 0);
    TrackBar1->setPageStep(1);
    TrackBar1->setTickPosition(QSlider::TicksRight);
    TrackBar1->setInvertedAppearance(true);  // position 0 at the top
    TrackBar1->setFixedHeight(48);
    TrackBar1->setToolTip(QStringLiteral("Vis flere felt"));
    auto* left = new QVBoxLayout;
    left->setContentsMargins(2, 4, 0, 0);
    left->addWidget(TrackBar1);
    left->addStretch();
    outer->addLayout(left);

    // The panels scroll when all of them are taller than the screen.
    panelArea_ = new PanelArea(this);
    auto* panelBox = new QWidget;
    panelLayout_ = new QVBoxLayout(panelBox);
    panelLayout_->setContentsMargins(0, 0, 0, 0);
    panelLayout_->setSpacing(0);
    panelArea_->setWidget(panelBox);
    outer->addWidget(panelArea_, 1);

    // IdEdit is never shown. It is bound to the dataset's id field, and its text changes set the
    // window title through IdEditChange.
    IdEdit = new TDBEdit(this);
    IdEdit->setObjectName(QStringLiteral("IdEdit"));
    IdEdit->setReadOnly(true);
    IdEdit->hide();
    connect(IdEdit, &QLineEdit::textChanged, this, [this] { IdEditChange(); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Ctrl+Z, Page Up and Page Down are keys that text fields claim for themselves; eventFilter
    // gives them back to these actions.
    Lagre1 = makeAction(QStringLiteral("Lagre1"), QStringLiteral("Lagre"), QKeySequence(Qt::CTRL | Qt::Key_S));
    Avbryt1 = makeAction(QStringLiteral("Avbryt1"), QStringLiteral("Avbryt"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    Nypost1 = makeAction(QStringLiteral("Nypost1"), QStringLiteral("Ny post"), QKeySequence(Qt::CTRL | Qt::Key_N));
    Forrigepost1 = makeAction(QStringLiteral("Forrigepost1"), QStringLiteral("Forrige post"), QKeySequence(Qt::Key_PageUp));
    Nestepost1 = makeAction(QStringLiteral("Nestepost1"), QStringLiteral("Neste post"), QKeySequence(Qt::Key_PageDown));
    connect(Lagre1, &QAction::triggered, this, [this] { Lagre1Click(); });
    connect(Avbryt1, &QAction::triggered, this, [this] { Avbryt1Click(); });
    connect(Nypost1, &QAction::triggered, this, [this] { Nypost1Click(); });
    connect(Forrigepost1, &QAction::triggered, this, [this] { Forrigepost1Click(); });
    connect(Nestepost1, &QAction::triggered, this, [this] { Nestepost1Click(); });
    // Enabled states are set again whenever the menu opens, as well as on each state change.
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TDataForm::PopupMenu1Popup);

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(mapToGlobal(p)); });
    connect(TrackBar1, &QSlider::valueChanged, this, [this] { TrackBar1Change(); });
    // With no dataset yet, this disables Save and Cancel and enables New.
    PopupMenu1Popup();
}

// Adding the action to this widget as well as to the menu makes its shortcut work while the menu
// is closed. WindowShortcut keeps it active anywhere in this window.
QAction* TDataForm::makeAction(const QString& name, const QString& caption, const QKeySequence& key)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    if (!key.isEmpty()) a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    PopupMenu1->addAction(a);
    addAction(a);
    return a;
}

void TDataForm::setDataset(Dataset* ds)
{
    // Drops the previous dataset's connection first, so the form reacts only to the current one. A
    // null ds detaches the form.
    QObject::disconnect(stateConn_);
    ds_ = ds;
    IdEdit->setField(ds, QStringLiteral("id"));
    // The menu follows the row's state at once, so a shortcut typed while
    // the menu is closed acts on the state the row is in now.
    if (ds)
        stateConn_ = connect(ds, &Dataset::stateChanged, this, [this](int state) {
            PopupMenu1Popup();
            // Entering insert resets typedSinceInsert_, which eventFilter sets on any key or mouse
            // press. SaveOnClose uses it to skip posting a new row nobody touched.
            if (state == Dataset::Insert) typedSinceInsert_ = false;
            // A new row starts in the first field, wherever the focus was.
            if (state == Dataset::Insert && isVisible()) focusFirstField();
        });
    PopupMenu1Popup();
}

// Reparents and appends the panel. The slider range becomes 0..panelCount()-1 (three panels give
// 0..2), and the slider shows only from two panels on. TrackBar1Change then hides panels beyond
// the current position and resizes the window.
QWidget* TDataForm::addPanel(QWidget* panel)
{
    panel->setParent(this);
    // NoContextMenu passes right clicks on to the parent, so the form's own menu appears over the
    // panels too.
    panel->setContextMenuPolicy(Qt::NoContextMenu);
    panels_.push_back(panel);
    panelLayout_->addWidget(panel);
    TrackBar1->setRange(0, qMax(0, panelCount() - 1));
    TrackBar1->setVisible(panelCount() > 1);
    TrackBar1Change();
    return panel;
}

namespace {

QFormLayout* newForm(QWidget* p)
{
    auto* f = new QFormLayout(p);
    f->setContentsMargins(8, 6, 8, 6);
    f->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return f;
}

// A row with an empty label spans the whole form width.
void fillForm(QFormLayout* f, std::initializer_list<FieldRow> rows)
{
    for (const FieldRow& r : rows) {
        if (r.label.isEmpty())
            f->addRow(r.control);
        else
            f->addRow(r.label, r.control);
    }
}

// The controls of a row that take the focus, in the order they were made.
void appendFocusable(QWidget* w, QList<QWidget*>& out)
{
    // A control that takes tab focus is added whole, without its children, so a compound field
    // counts once. Otherwise the search goes into its children in creation order, skipping
    // separate windows.
    if (w->focusPolicy() & Qt::TabFocus) {
        out << w;
        return;
    }
    for (QObject* o : w->children())
        if (auto* c = qobject_cast<QWidget*>(o); c && !c->isWindow()) appendFocusable(c, out);
}

// Owned by the field it watches, so it is deleted along with it. A left-button double click runs
// action and is consumed; every other event passes.
class DoubleClickFilter : public QObject {
public:
    DoubleClickFilter(QWidget* field, std::function<void()> action) : QObject(field), action_(std::move(action)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::MouseButtonDblClick || static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton)
            return false;
        action_();
        return true;
    }

private:
    std::function<void()> action_;
};

} // namespace

// Returns the empty form layout through form, so the caller fills it after the panel is already in
// the stack.
QWidget* TDataForm::addFormPanel(QFormLayout** form)
{
    auto* p = new QWidget;
    *form = newForm(p);
    return addPanel(p);
}

// Builds a panel without adding it to the stack, so it can be nested, for example in a row or a
// column.
QWidget* TDataForm::fieldPanel(std::initializer_list<FieldRow> rows)
{
    auto* p = new QWidget;
    fillForm(newForm(p), rows);
    return p;
}

// Places two form columns side by side, with margins of 8 on the outer edges and 4 between them.
// Tab order is then chained through all left controls before the right ones.
QWidget* TDataForm::fieldColumns(std::initializer_list<FieldRow> left, std::initializer_list<FieldRow> right)
{
    auto* p = new QWidget;
    auto* h = new QHBoxLayout(p);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    QList<QWidget*> order;
    bool first = true;
    for (auto rows : {left, right}) {
        auto* column = new QWidget;
        QFormLayout* f = newForm(column);
        f->setContentsMargins(first ? 8 : 4, 4, first ? 4 : 8, 6);
        first = false;
        fillForm(f, rows);
        h->addWidget(column, 1);
        for (const FieldRow& r : rows) appendFocusable(r.control, order);
    }
    // With order a, b, c this links a to b, then b to c.
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    return p;
}

void TDataForm::onDoubleClick(QWidget* field, std::function<void()> action)
{
    field->installEventFilter(new DoubleClickFilter(field, std::move(action)));
}

// Adds a single-column panel built from rows to the stack.
QWidget* TDataForm::addFieldPanel(std::initializer_list<FieldRow> rows)
{
    QWidget* p = addPanel(fieldPanel(rows));
    TrackBar1Change();
    return p;
}

// NoFocus keeps the button out of the tab order, so Tab moves from field to field. A null onClick
// leaves it unconnected.
QToolButton* TDataForm::smallButton(const QString& text, const QString& tip, std::function<void()> onClick)
{
    auto* b = new QToolButton(this);
    b->setText(text);
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);
    if (onClick) connect(b, &QToolButton::clicked, this, [onClick = std::move(onClick)] { onClick(); });
    return b;
}

QWidget* TDataForm::withButton(QWidget* field, QToolButton* button)
{
    // The field, at index 0, stretches; the button keeps its natural size.
    return inRow({field, button}, 0);
}

// Only the control at stretchIndex gets stretch 1. An index outside the list leaves every control
// at its natural width.
QWidget* TDataForm::inRow(std::initializer_list<QWidget*> controls, int stretchIndex)
{
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    int i = 0;
    for (QWidget* c : controls) h->addWidget(c, i++ == stretchIndex ? 1 : 0);
    return w;
}

// Walks the focus chain from the first panel and focuses the first descendant that takes tab
// focus, is enabled and is not explicitly hidden. The loop stops when the chain comes back to the
// panel, so a panel without such a control leaves the focus where it is.
void TDataForm::focusFirstField()
{
    if (panels_.empty()) return;
    QWidget* first = panels_.front();
    for (QWidget* w = first->nextInFocusChain(); w && w != first; w = w->nextInFocusChain()) {
        if (!first->isAncestorOf(w)) continue;
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || w->isHidden()) continue;
        w->setFocus(Qt::OtherFocusReason);
        return;
    }
}

// A positive width fixes the window's base width; zero or less goes back to the width derived from
// the current size and the size hint.
void TDataForm::setClientWidth(int w)
{
    clientWidth_ = w;
    TrackBar1Change();
}

// The footer goes below the panel row in the root layout, at a fixed height that TrackBar1Change
// adds to the window height.
void TDataForm::setFooter(QWidget* footer, int height)
{
    footer_ = footer;
    footerHeight_ = height;
    footer->setParent(this);
    footer->setFixedHeight(height);
    static_cast<QVBoxLayout*>(layout())->addWidget(footer);
    TrackBar1Change();
}

// PopupMenu1Popup never touches items added here, so they stay enabled in every row state.
QAction* TDataForm::addMenuItem(const QString& caption, std::function<void()> action, const QKeySequence& key)
{
    auto* a = new QAction(caption, this);
    if (!key.isEmpty()) a->setShortcut(key);
    PopupMenu1->addAction(a);
    addAction(a);
    connect(a, &QAction::triggered, this, [action = std::move(action)] { action(); });
    return a;
}

// Creates the F5 refresh action only on the first call; later calls return the same action.
QAction* TDataForm::enableRefresh()
{
    if (!Oppdater1) {
        Oppdater1 = makeAction(QStringLiteral("Oppdater1"), QStringLiteral("Oppdater"), QKeySequence(Qt::Key_F5));
        connect(Oppdater1, &QAction::triggered, this, [this] { Oppdater1Click(); });
    }
    return Oppdater1;
}

void TDataForm::PopupMenu1Popup()
{
    // Editing means Edit or Insert state. Without a dataset nothing is editing, so only New is
    // enabled.
    const bool editing = ds_ && (ds_->state() == Dataset::Edit || ds_->state() == Dataset::Insert);
    Lagre1->setEnabled(editing);
    Avbryt1->setEnabled(editing);
    Nypost1->setEnabled(!editing);
}

void TDataForm::Lagre1Click()
{
    if (!ds_) return;
    // Values still held in the controls must reach the row first; if a control refuses its value,
    // nothing is posted.
    if (!CommitDataControls(this)) return;
    // A refused post shows its message and leaves the row in edit state.
    if (ds_->state() == Dataset::Edit || ds_->state() == Dataset::Insert) ds_->post();
}

void TDataForm::Avbryt1Click()
{
    if (ds_) ds_->cancel();
}

void TDataForm::Nypost1Click()
{
    if (ds_ && ds_->isOpen() && CommitDataControls(this)) ds_->insert();
}

// AfterStep runs only when the record number changed, so Page Up on the first row does nothing
// further.
void TDataForm::Forrigepost1Click()
{
    if (!ds_ || !ds_->isOpen() || !CommitDataControls(this)) return;
    const int before = ds_->recNo();
    ds_->prior();
    if (ds_->recNo() != before) AfterStep();
}

void TDataForm::Nestepost1Click()
{
    if (!ds_ || !ds_->isOpen() || !CommitDataControls(this)) return;
    const int before = ds_->recNo();
    ds_->next();
    if (ds_->recNo() != before) AfterStep();
}

void TDataForm::Oppdater1Click()
{
    // Pending control edits are committed before the dataset is reopened through DataModule.
    if (ds_ && CommitDataControls(this)) DataModule().TableOpen(*ds_, true, false);
}

// Sums the size hints of the panels up to the slider position. Position 1 with hints 120, 80 and
// 90 gives 200.
int TDataForm::panelsHeight() const
{
    int h = 0;
    for (int i = 0; i < panelCount(); ++i)
        if (i <= TrackBar1->value()) h += panels_[size_t(i)]->sizeHint().height();
    return h;
}

// Example: panels 200 and footer 30 need 230. In 700 of room the window is fixed at 230 high
// without a bar. In 180 of room it scrolls, and the height is max(180, 30 + 56) = 180, with the
// bar's width added.
void TDataForm::TrackBar1Change()
{
    const int pos = TrackBar1->value();
    for (int i = 0; i < panelCount(); ++i) panels_[size_t(i)]->setVisible(i <= pos);
    const int need = qMax(panelsHeight(), TrackBar1->isVisible() ? 56 : 0) + footerHeight_;
    // Never taller than the screen: the panels scroll instead, beside a
    // scroll bar of their own.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The bar added by the previous call is taken off the current width so it is not counted
    // twice; the size hint sets the lower limit.
    const int base = clientWidth_ > 0 ? clientWidth_ : qMax(width() - (scrolling_ ? bar : 0), sizeHint().width());
    const QSize room = AvailableClientSize(this);
    // A room height of 0 or less counts as unknown and never turns on scrolling.
    scrolling_ = room.height() > 0 && need > room.height();
    panelArea_->setVerticalScrollBarPolicy(scrolling_ ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setFixedSize(base + (scrolling_ ? bar : 0), scrolling_ ? qMax(room.height(), footerHeight_ + 56) : need);
    KeepOnScreen(this);
}

void TDataForm::IdEditChange()
{
    // The title is the prefix, the id and a closing bracket. With no prefix set, the title is left
    // alone.
    if (!captionPrefix.isEmpty()) setWindowTitle(captionPrefix + IdEdit->text() + QStringLiteral("]"));
}

void TDataForm::FormShow()
{
    // The extra string saved by FormClose holds the slider position when keepSlider is set. Text
    // that is not a number resets the slider to 0.
    const QString extra = LoadWindow(this, placementKey, onlyPosition ? QStringLiteral("OnlyPos") : QString());
    if (keepSlider) {
        bool ok = false;
        const int pos = extra.trimmed().toInt(&ok);
        TrackBar1->setValue(ok ? pos : 0);
    }
    TrackBar1Change();
    // Runs at show time, so it covers every child created by then.
    guardShortcuts();
    PopupMenu1Popup();
    if (ds_ && ds_->state() == Dataset::Insert) focusFirstField();
}

void TDataForm::FormClose()
{
    // The result is not checked here: closeEvent has already stopped the close through SaveOnClose
    // when a commit was refused.
    CommitDataControls(this);
    SaveWindow(this, placementKey, keepSlider ? QString::number(TrackBar1->value()) : QString());
}

void TDataForm::showEvent(QShowEvent* e)
{
    // Spontaneous shows, such as restoring a minimized window, come from the window system and
    // skip FormShow. Placement is loaded only on a show the program asked for.
    if (!e->spontaneous()) FormShow();
    QWidget::showEvent(e);
}

// Returns false when a control's value or the post is refused.
bool TDataForm::SaveOnClose()
{
    if (!CommitDataControls(this)) return false;
    if (!ds_ || !ds_->isOpen()) return true;
    // An edited row is saved; a new row only when something was typed
    // into it (a "Ny" closed untouched makes no empty row).
    if (ds_->state() == Dataset::Edit || (ds_->state() == Dataset::Insert && typedSinceInsert_)) return ds_->post();
    return true;
}

void TDataForm::closeEvent(QCloseEvent* e)
{
    // What was typed is stored before the window goes; a value or row that
    // is refused keeps the window open, with the refusal shown.
    if (!SaveOnClose()) {
        e->ignore();
        return;
    }
    FormClose();
    QWidget::closeEvent(e);
}

void TDataForm::guardShortcuts()
{
    // Every current descendant gets this window as its filter, so eventFilter sees keys and clicks
    // anywhere. Data controls give up their own context menus, so the form's menu shows over them.
    for (QWidget* w : findChildren<QWidget*>()) {
        w->installEventFilter(this);
        if (dynamic_cast<DataControl*>(w)) w->setContextMenuPolicy(Qt::NoContextMenu);
    }
}

bool TDataForm::eventFilter(QObject* o, QEvent* e)
{
    // Any key or mouse press in a filtered child counts as typing for SaveOnClose, even one that
    // changes nothing.
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonPress) typedSinceInsert_ = true;
    // Text fields claim keys such as Ctrl+Z and Page Down for themselves;
    // the window's menu keys go to the menu instead.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QKeySequence seq(k->keyCombination());
        for (QAction* a : actions())
            for (const QKeySequence& s : a->shortcuts())
                if (s == seq) {
                    // Ignoring the override and returning true stops the child from claiming the
                    // key, so it is delivered as a shortcut to the matching action.
                    e->ignore();
                    return true;
                }
    }
    return QWidget::eventFilter(o, e);
}

void TDataForm::OpenAddress(const QString& value)
{
    // The value in the message is cut to 100 characters, so a long field cannot swell the dialog.
    if (!OpenDatabaseValue(value))
        CurrentDialogs()->ShowMessage(
            QStringLiteral("Kan ikke åpne «%1»: bare web- og e-postadresser kan åpnes herfra.").arg(value.left(100)),
            QStringLiteral("Feil"));
}

/*
 * A desktop adding machine. Numbers typed in eInn go onto a tape of tickable lines (TallListe).
 * Each change passes the tape and the panel options to Compute, stores the outcome in results_ and
 * shows the sum, count, average, square and root, the second calculation and the mva figures. The
 * tape is written to a file on close and on Ctrl+digit, and read at the first showing and on
 * Ctrl+Shift+digit. Panel visibility and options round-trip through a free-value string saved with
 * the window placement. An event filter on the input, the value labels and the panels handles
 * Enter, the command letters, number drag and drop, double-click copying and panel colouring.
 */
#include "tools/kalkulatorform.h"

#include "core/cp1252.h"
#include "core/dialogs.h"
#include "core/felles.h"
#include "core/platformlookup.h"
#include "core/sysreg.h"
#include "core/textfil.h"
#include "ui/windowplacement.h"
#include "ui/windowregistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDrag>
#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Drags started from the value labels carry the label text under this format, and the input
// accepts only drops that carry it.
const char* const kNumberMime = "application/x-kvarnel-tall";
// The window's width; resizeEvent and FormShow force it back whenever it changes.
constexpr int kColumnWidth = 280;

// autoFillBackground makes the palette's Window colour set by colourPanel visible.
QFrame* makePanel(const char* name)
{
    auto* f = new QFrame;
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::StyledPanel);
    f->setAutoFillBackground(true);
    return f;
}

// Shows "0,00" until the first SummerListe.
QLabel* valueLabel(const char* name)
{
    auto* l = new QLabel(QStringLiteral("0,00"));
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(130);
    return l;
}

// The digit of a Ctrl(+Shift)+digit key, whatever the keyboard layout makes
// of Shift with the digit row: the key's position where the window system
// gives it, else the digit, else the shifted characters of the Norwegian
// layout. -1 for any other key.
int shortcutDigit(const QKeyEvent* k)
{
    const quint32 scan = k->nativeScanCode();
    // On X11 the digit-row scan codes run 10 to 19 for keys 1 to 9 and 0. (scan − 9) % 10 maps 10
    // to 1, 18 to 9 and 19 to 0, whatever Shift produced.
    if (QGuiApplication::platformName() == QLatin1String("xcb") && scan >= 10 && scan <= 19)
        return int((scan - 9) % 10);
    if (k->key() >= Qt::Key_0 && k->key() <= Qt::Key_9)
        return k->key() - Qt::Key_0;
    // The Shift characters of the digit row, for example Shift+7 giving "/" yields 7, and Shift+0
    // giving "=" yields 0.
    switch (k->key()) {
    case Qt::Key_Exclam: return 1;
    case Qt::Key_QuoteDbl: return 2;
    case Qt::Key_NumberSign: return 3;
    case Qt::Key_currency: return 4;
    case Qt::Key_Percent: return 5;
    case Qt::Key_Ampersand: return 6;
    case Qt::Key_Slash: return 7;
    case Qt::Key_ParenLeft: return 8;
    case Qt::Key_ParenRight: return 9;
    case Qt::Key_Equal: return 0;
    default: return -1;
    }
}

// These must match the cases of inputKeyRelease. A letter listed here but not handled there would
// be swallowed without effect, and one handled there but not listed would also be typed into the
// box.
bool isCommandLetter(int key)
{
    return key == Qt::Key_C || key == Qt::Key_K || key == Qt::Key_P || key == Qt::Key_R || key == Qt::Key_S;
}
} // namespace

TKalkulatorForm::TKalkulatorForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("KalkulatorForm"));
    setWindowTitle(QStringLiteral("Kalkulator"));
    // Beeping and colour choosing go through these members; SettInnTall, inputKeyRelease and
    // colourPanel call them instead of the dialogs directly.
    beep = [] { QApplication::beep(); };
    chooseColor = [this](const QColor& c) { return QColorDialog::getColor(c, this, QStringLiteral("Farge")); };

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);

    // Tax.
    mvaPanel = makePanel("mvaPanel");
    {
        auto* g = new QGridLayout(mvaPanel);
        g->setContentsMargins(4, 3, 4, 3);
        mvaLabel = valueLabel("mvaLabel");
        inklmvalabel = valueLabel("inklmvalabel");
        mva2label = new QLabel(QStringLiteral("inkl. mva"));
        mvacheck = new QCheckBox(QStringLiteral("mva er inkludert i sum"));
        g->addWidget(new QLabel(QStringLiteral("mva")), 0, 0);
        g->addWidget(mvaLabel, 0, 1);
        g->addWidget(mva2label, 1, 0);
        g->addWidget(inklmvalabel, 1, 1);
        g->addWidget(mvacheck, 2, 0, 1, 2);
        mvaPanel->setToolTip(QStringLiteral("Dobbelklikk for å hente et tall til utklippstavlen."));
        // mvaIncluded is an input to Compute and also flips the caption of mva2label, so toggling
        // it recomputes.
        connect(mvacheck, &QCheckBox::toggled, this, [this] { SummerListe(); });
    }
    // Count, average, square and root.
    SnittPanel = makePanel("SnittPanel");
    {
        auto* g = new QGridLayout(SnittPanel);
        g->setContentsMargins(4, 3, 4, 3);
        AntallLabel = valueLabel("AntallLabel");
        SnittLabel = valueLabel("SnittLabel");
        KvadratLabel = valueLabel("KvadratLabel");
        RotLabel = valueLabel("RotLabel");
        const std::pair<const char*, QLabel*> rows[] = {
            {"Antall", AntallLabel}, {"Snitt", SnittLabel}, {"Kvadrat", KvadratLabel}, {"Kvadratrot", RotLabel}};
        int r = 0;
        for (const auto& [caption, label] : rows) {
            g->addWidget(new QLabel(QString::fromUtf8(caption)), r, 0);
            g->addWidget(label, r++, 1);
        }
    }
    // Second calculation.
    Regnepanel = makePanel("Regnepanel");
    {
        auto* h = new QHBoxLayout(Regnepanel);
        h->setContentsMargins(4, 3, 4, 3);
        RegneCombo = new QComboBox;
        RegneCombo->addItems({QStringLiteral("%"), QStringLiteral("/"), QStringLiteral("*")});
        RegneTall = new QLineEdit(QStringLiteral("0"));
        RegneTall->setAlignment(Qt::AlignRight);
        RegneTall->setMaximumWidth(70);
        RegneSum = valueLabel("RegneSum");
        RegneSum->setMinimumWidth(100);
        h->addWidget(RegneCombo);
        h->addWidget(RegneTall);
        h->addWidget(RegneSum, 1);
        connect(RegneCombo, &QComboBox::currentIndexChanged, this, [this] { SummerListe(); });
        connect(RegneTall, &QLineEdit::textChanged, this, [this] { SummerListe(); });
    }
    // Input.
    InputPanel = makePanel("InputPanel");
    {
        auto* h = new QHBoxLayout(InputPanel);
        h->setContentsMargins(4, 3, 4, 3);
        eInn = new QLineEdit(QStringLiteral("0"));
        eInn->setObjectName(QStringLiteral("eInn"));
        eInn->setAlignment(Qt::AlignRight);
        eInn->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        // Lets eventFilter see the input's keys and drops before the line edit does.
        eInn->installEventFilter(this);
        auto* c = new QPushButton(QStringLiteral("C"));
        c->setFixedWidth(32);
        // NoFocus keeps the keyboard in eInn when the button is clicked, as with the tape buttons
        // below.
        c->setFocusPolicy(Qt::NoFocus);
        connect(c, &QPushButton::clicked, this, [this] {
            TallListe->clear();
            eInn->clear();
            eInn->setFocus();
        });
        h->addWidget(eInn, 1);
        h->addWidget(c);
    }
    // Tape.
    ListPanel = makePanel("ListPanel");
    {
        auto* v = new QVBoxLayout(ListPanel);
        v->setContentsMargins(2, 2, 2, 2);
        v->setSpacing(2);
        TallListe = new QListWidget;
        TallListe->setObjectName(QStringLiteral("TallListe"));
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPixelSize(12);
        TallListe->setFont(mono);
        TallListe->setUniformItemSizes(true);
        TallListe->setMinimumHeight(LineHeight * 4);
        v->addWidget(TallListe, 1);
        // itemChanged fires once per check-state change. Bulk changes set loading_ so they end in
        // a single SummerListe instead of one per line.
        connect(TallListe, &QListWidget::itemChanged, this, [this] {
            if (!loading_)
                SummerListe();
        });
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(1);
        auto add = [&](const QString& caption, const QString& hint, auto fn) {
            auto* b = new QPushButton(caption);
            b->setToolTip(hint);
            b->setFocusPolicy(Qt::NoFocus);
            b->setMinimumWidth(10);
            connect(b, &QPushButton::clicked, this, fn);
            buttons->addWidget(b);
        };
        add(QStringLiteral("&Alle"), QStringLiteral("Merk alle"), [this] { MerkAlle(true); });
        add(QStringLiteral("&Inverter"), QString(), [this] { InverterMerker(); });
        add(QStringLiteral("&Lagre"), QString(), [this] { LagreListe(); });
        add(QStringLiteral("&Hent"), QString(), [this] { HentListe(); });
        add(QStringLiteral("&Slett"), QStringLiteral("Slett alle som ikke er merket"), [this] { SlettUmerkede(); });
        v->addLayout(buttons);
    }
    // Sum.
    SumPanel = makePanel("SumPanel");
    {
        auto* h = new QHBoxLayout(SumPanel);
        h->setContentsMargins(4, 3, 4, 3);
        ListeSumLabel = valueLabel("ListeSumLabel");
        QFont f = ListeSumLabel->font();
        f.setBold(true);
        ListeSumLabel->setFont(f);
        h->addWidget(new QLabel(QStringLiteral("Sum:")));
        h->addWidget(ListeSumLabel, 1);
        SumPanel->setToolTip(QStringLiteral("Dobbelklikk for å hente sum til utklippstavlen."));
    }
    // The tape panel takes the spare height. The filter on every panel makes a left-click release
    // recolour it.
    for (QFrame* p : {mvaPanel, SnittPanel, Regnepanel, InputPanel, ListPanel, SumPanel}) {
        column->addWidget(p, p == ListPanel ? 1 : 0);
        p->installEventFilter(this);
    }
    // The value labels are filtered for drag start, dragging and double-click copying.
    for (QLabel* l : {mvaLabel, inklmvalabel, AntallLabel, SnittLabel, KvadratLabel, RotLabel, RegneSum, ListeSumLabel})
        l->installEventFilter(this);
    setCentralWidget(central);
    buildMenus();

    fixedWidth_ = kColumnWidth;
    setFixedWidth(fixedWidth_);
    resize(fixedWidth_, 420);

    // Saves tape and placement when the application quits without the window being closed;
    // closeEvent calls FormClose as well.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &TKalkulatorForm::FormClose);
}

TKalkulatorForm::~TKalkulatorForm() = default;

void TKalkulatorForm::FormShow()
{
    // Only the first showing loads anything; later showings return at once.
    if (loaded_)
        return;
    // The placement and the settings are the logged-in user's, so they are
    // read at the first showing, not when the window is made at start-up.
    loaded_ = true;
    const QString free = LoadWindow(this, QStringLiteral("KalkulatorForm"));
    // The stored placement may carry another width, so the fixed width is applied again.
    setFixedWidth(fixedWidth_);
    // First start: at the right-hand side of the screen, clear of the main window.
    if (pos() == QPoint(0, 0))
        if (const QScreen* s = QGuiApplication::primaryScreen()) {
            const QRect a = s->availableGeometry();
            move(a.right() - fixedWidth_ - 40, a.top() + 60);
        }
    // The options are applied before the tape is read, because HentListe ends in SummerListe,
    // which reads them.
    ApplyFreeValue(free);
    HentListe();
    normalHeight_ = height();
    eInn->selectAll();
    eInn->setFocus();
}

void TKalkulatorForm::showEvent(QShowEvent* e)
{
    FormShow();
    QMainWindow::showEvent(e);
}

void TKalkulatorForm::buildMenus()
{
    QMenu* vis = menuBar()->addMenu(QStringLiteral("Vis"));
    auto toggle = [&](QMenu* m, const QString& caption) {
        QAction* a = m->addAction(caption);
        a->setCheckable(true);
        return a;
    };
    Snitt1 = toggle(vis, QStringLiteral("Snitt"));
    Mva1 = toggle(vis, QStringLiteral("Mva"));
    AndreUtregning1 = toggle(vis, QStringLiteral("Andre utregning"));
    vis->addSeparator();
    JusterVindu1 = toggle(vis, QStringLiteral("Juster vindu etter antall"));
    AlltidOverst1 = toggle(vis, QStringLiteral("Alltid øverst"));
    const std::pair<QAction*, QFrame*> panels[] = {{Snitt1, SnittPanel}, {Mva1, mvaPanel}, {AndreUtregning1, Regnepanel}};
    for (const auto& [action, panel] : panels) {
        connect(action, &QAction::triggered, this, [this, panel = panel](bool on) {
            panel->setVisible(on);
            SummerListe();
        });
    }
    // Panels are also shown or hidden by ApplyFreeValue and SetMini without touching these
    // actions, so their ticks are synced when the menu opens. isHidden reflects an explicit hide
    // even while the window itself is not shown.
    connect(vis, &QMenu::aboutToShow, this, [this] {
        Snitt1->setChecked(!SnittPanel->isHidden());
        Mva1->setChecked(!mvaPanel->isHidden());
        AndreUtregning1->setChecked(!Regnepanel->isHidden());
    });
    // toggled, not triggered, so the setChecked calls in ApplyFreeValue also refit the height and
    // apply the stay-on-top flag.
    connect(JusterVindu1, &QAction::toggled, this, [this] { fitHeight(); });
    connect(AlltidOverst1, &QAction::toggled, this, [this](bool on) { setAlwaysOnTop(on); });

    QMenu* liste = menuBar()->addMenu(QStringLiteral("Liste"));
    connect(liste->addAction(QStringLiteral("Merk alle")), &QAction::triggered, this, [this] { MerkAlle(true); });
    connect(liste->addAction(QStringLiteral("Merk ingen")), &QAction::triggered, this, [this] { MerkAlle(false); });
    connect(liste->addAction(QStringLiteral("Inverter listemerker")), &QAction::triggered, this,
            [this] { InverterMerker(); });
    connect(liste->addAction(QStringLiteral("Merk min og max")), &QAction::triggered, this, [this] { MerkMinMax(); });
    liste->addSeparator();
    connect(liste->addAction(QStringLiteral("Slett umerkede")), &QAction::triggered, this, [this] { SlettUmerkede(); });
    connect(liste->addAction(QStringLiteral("Slett hele listen")), &QAction::triggered, this,
            [this] { SlettHeleListen(); });
    liste->addSeparator();
    MsModus1 = toggle(liste, QStringLiteral("Microsoft Kalkulator modus"));
    // On by default; a stored free value overrides it from its ninth character.
    MsModus1->setChecked(true);

    QMenu* hjelp = menuBar()->addMenu(QStringLiteral("Hjelp"));
    connect(hjelp->addAction(QStringLiteral("Systeminformasjon")), &QAction::triggered, this, [] {
        // Sets the program name on the info window only when it has none yet, then shows it
        // modally.
        if (QWidget* info = Windows().find<TSysInfoForm>()) {
            if (info->property("ProgramLabelName").toString().isEmpty())
                info->setProperty("ProgramLabelName", QStringLiteral("Kalkulator"));
            Windows().showModal<TSysInfoForm>();
        }
    });
    connect(hjelp->addAction(QStringLiteral("Oppdater direkte fra internett")), &QAction::triggered, this,
            [] { OppdaterProgramFraFTP(); });

    Mini1 = menuBar()->addAction(QStringLiteral("Mini"));
    connect(Mini1, &QAction::triggered, this, [this] { SetMini(!mini_); });
}

// Each line gives its tick and the stored point-form text (UserRole), not the comma text on
// screen.
QList<TapeLine> TKalkulatorForm::Tape() const
{
    QList<TapeLine> tape;
    for (int i = 0; i < TallListe->count(); ++i) {
        const QListWidgetItem* it = TallListe->item(i);
        tape.append({it->checkState() == Qt::Checked, it->data(Qt::UserRole).toString()});
    }
    return tape;
}

void TKalkulatorForm::addTapeLine(const QString& text, bool ticked, int row)
{
    // The screen shows the Norwegian decimal comma; the line keeps the
    // tape file's own form (a point) for saving and summing.
    auto* it = new QListWidgetItem(ScreenNumber(text));
    it->setData(Qt::UserRole, text);
    // User-checkable but not editable, so a line's number changes only through code.
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    it->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    it->setSizeHint(QSize(0, LineHeight));
    TallListe->insertItem(row, it);
}

void TKalkulatorForm::SettInnTall()
{
    double x = 0;
    // The entry is read against the current sum; an unreadable entry beeps and leaves tape and
    // input as they were.
    if (!ReadEntry(eInn->text(), results_.sum, x)) {
        beep();
        return;
    }
    // New entries go on top of the tape, ticked.
    loading_ = true;
    addTapeLine(TapeText(x), true, 0);
    // The sum is then always the number last entered.
    if (MsModus1->isChecked())
        for (int i = 1; i < TallListe->count(); ++i)
            TallListe->item(i)->setCheckState(Qt::Unchecked);
    loading_ = false;
    SummerListe();
    eInn->clear();
}

void TKalkulatorForm::SummerListe()
{
    KalkInput in;
    in.regneShown = !Regnepanel->isHidden();
    in.op = RegneCombo->currentIndex();
    // RegneCombo's index is the operation: 0 "%", 1 "/", 2 "*".
    in.regneTall = StrToDouble(RegneTall->text());
    in.mvaIncluded = mvacheck->isChecked();
    results_ = Compute(Tape(), in);
    const KalkResults& r = results_;
    // Each value is formatted by TusenFormat with two decimals, trimmed and given the screen's
    // decimal comma.
    auto show = [](QLabel* l, double v) { l->setText(ScreenNumber(TusenFormat(14, 2, v).trimmed())); };
    show(ListeSumLabel, r.sum);
    show(SnittLabel, r.average);
    AntallLabel->setText(QString::number(r.count));
    // When Compute marks the root invalid, the square and root labels are left blank instead of
    // showing a number.
    if (r.rootValid) {
        show(KvadratLabel, r.square);
        show(RotLabel, r.root);
    } else {
        KvadratLabel->clear();
        RotLabel->clear();
    }
    show(RegneSum, r.regneSum);
    show(mvaLabel, r.mva);
    show(inklmvalabel, r.inklmva);
    // With mva included in the sum, the second figure is the amount without mva, so the caption
    // switches.
    mva2label->setText(in.mvaIncluded ? QStringLiteral("eks. mva") : QStringLiteral("inkl. mva"));
    // The line count may have changed, so the window height is refitted.
    fitHeight();
}

void TKalkulatorForm::fitHeight()
{
    // Mini mode has no tape to fit; leaving it calls fitHeight again.
    if (mini_)
        return;
    if (!JusterVindu1->isChecked()) {
        TallListe->setMinimumHeight(LineHeight * 4);
        TallListe->setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    // The tape shows every line, as far as the screen allows.
    const int frame = 2 * TallListe->frameWidth();
    const int rowHeight = LineHeight;
    int rows = qMax(TallListe->count(), 1);
    const QScreen* s = screen();
    // The tape may use the screen's available height less 300, or 2000 without a screen, and
    // always at least one row. Rows beyond that are scrolled.
    const int room = s ? s->availableGeometry().height() - 300 : 2000;
    rows = qMin(rows, qMax(1, room / rowHeight));
    const int want = rows * rowHeight + frame;
    // The height the tape was last given, which the layout may not have
    // applied yet.
    const int have = TallListe->minimumHeight() == TallListe->maximumHeight() ? TallListe->maximumHeight()
                                                                                : TallListe->height();
    TallListe->setFixedHeight(want);
    resize(width(), height() + want - have);
}

void TKalkulatorForm::MerkAlle(bool ticked)
{
    loading_ = true;
    for (int i = 0; i < TallListe->count(); ++i)
        TallListe->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    loading_ = false;
    SummerListe();
}

void TKalkulatorForm::InverterMerker()
{
    loading_ = true;
    for (int i = 0; i < TallListe->count(); ++i) {
        QListWidgetItem* it = TallListe->item(i);
        it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    loading_ = false;
    SummerListe();
}

void TKalkulatorForm::MerkMinMax()
{
    int lo = -1, hi = -1;
    // lo and hi are tape rows. A negative lo means there is nothing to mark, and the tape stays
    // unchanged.
    FindMinMax(Tape(), lo, hi);
    if (lo < 0)
        return;
    loading_ = true;
    // Unticking the smallest and largest values takes them out of the sum and the average.
    TallListe->item(lo)->setCheckState(Qt::Unchecked);
    TallListe->item(hi)->setCheckState(Qt::Unchecked);
    loading_ = false;
    SummerListe();
}

void TKalkulatorForm::SlettUmerkede()
{
    // Walks backwards so removing a line does not shift the rows still to be visited. takeItem
    // hands the item over, hence the delete.
    for (int i = TallListe->count() - 1; i >= 0; --i)
        if (TallListe->item(i)->checkState() != Qt::Checked)
            delete TallListe->takeItem(i);
    SummerListe();
}

void TKalkulatorForm::SlettHeleListen()
{
    TallListe->clear();
    SummerListe();
}

QString TKalkulatorForm::TapeFileName(const QString& suffix) const
{
    // Suffix "3" gives a file name ending in "liste.kalkulator3"; the empty default is the tape
    // saved on close.
    return TrelvoPath(QStringLiteral("data")) + QStringLiteral("liste.kalkulator") + suffix;
}

void TKalkulatorForm::LagreListe(const QString& suffix)
{
    const QString name = TapeFileName(suffix);
    // A non-zero err is logged and shown; the tape on screen is kept either way.
    const int err = WriteFileAtomic(name, TapeFileBytes(Tape()));
    if (err != 0) {
        LogLine(QStringLiteral("FEIL: kan ikke lagre kalkulatorlisten ") + name + QStringLiteral(" (") +
                QString::number(err) + QLatin1Char(')'));
        CurrentDialogs()->ShowMessage(QStringLiteral("Feil under oppretting av ny fil: ") + name +
                                          QStringLiteral("  (") + QString::number(err) + QLatin1Char(')'),
                                      QStringLiteral("FEIL"));
    }
}

void TKalkulatorForm::HentListe(const QString& suffix)
{
    const QString name = TapeFileName(suffix);
    // A missing or unopenable file leaves the current tape untouched.
    if (!QFile::exists(name))
        return;
    TextFile f;
    if (opentextfile(f, name) != 0)
        return;
    QStringList lines;
    while (!eoftextfile(f)) {
        QString line;
        if (readlntextfile(f, line) != 0)
            break;  // the lines read so far stay
        lines << line;
    }
    closetextfile(f);
    loading_ = true;
    // The whole tape is replaced; lines are appended at the end so they keep the file's order.
    TallListe->clear();
    for (const TapeLine& l : TapeFromLines(lines))
        addTapeLine(l.text, l.ticked, TallListe->count());
    loading_ = false;
    SummerListe();
}

QString TKalkulatorForm::FreeValue() const
{
    auto bit = [](bool b) { return b ? QLatin1Char('1') : QLatin1Char('0'); };
    // In mini mode the panels are hidden only for the while.
    auto shown = [this](const QFrame* p) { return mini_ ? p->property("kvMiniHidden").toBool() : !p->isHidden(); };
    // Characters 0–2 are the panels, 3 the mva tick, 4 the operation index, 5–7 "000", 8 the MS
    // mode and 9 stay-on-top, then the number text. Average and second calculation shown, mva
    // panel hidden, tick off, "/", MS on, not on top and "25" give "101010001025".
    QString v;
    v += bit(shown(SnittPanel));
    v += bit(shown(mvaPanel));
    v += bit(shown(Regnepanel));
    v += bit(mvacheck->isChecked());
    v += QChar(QLatin1Char('0').unicode() + qBound(0, RegneCombo->currentIndex(), 9));
    v += QStringLiteral("000");
    v += bit(MsModus1->isChecked());
    v += bit(AlltidOverst1->isChecked());
    v += RegneTall->text();
    return v;
}

void TKalkulatorForm::ApplyFreeValue(QString value)
{
    // A short value is padded with "0": "101" becomes "1010000000", showing the average and
    // second-calculation panels with every option off and the number "0". Characters 5–7 are not
    // read.
    while (value.size() < 10)
        value += QLatin1Char('0');
    auto on = [&](int i) { return value.at(i) == QLatin1Char('1'); };
    SnittPanel->setVisible(on(0));
    mvaPanel->setVisible(on(1));
    Regnepanel->setVisible(on(2));
    mvacheck->setChecked(on(3));
    const int op = value.at(4).isDigit() ? value.at(4).digitValue() : 0;
    // An operation digit beyond the combo's items falls back to "%".
    RegneCombo->setCurrentIndex(op < RegneCombo->count() ? op : 0);
    MsModus1->setChecked(on(8));
    AlltidOverst1->setChecked(on(9));
    const QString tall = value.mid(10);
    RegneTall->setText(tall.isEmpty() ? QStringLiteral("0") : tall);
}

void TKalkulatorForm::SetMini(bool mini)
{
    if (mini == mini_)
        return;
    if (mini) {
        normalHeight_ = height();
        mini_ = true;
        // Records each panel's visibility before hiding, so leaving mini mode and FreeValue can
        // restore it. The input panel always stays.
        for (QFrame* p : {mvaPanel, SnittPanel, Regnepanel, ListPanel, SumPanel})
            p->setProperty("kvMiniHidden", !p->isHidden());
        for (QFrame* p : {mvaPanel, SnittPanel, Regnepanel, ListPanel, SumPanel})
            p->hide();
        // The layout is activated so the size hints used below reflect the hidden panels.
        centralWidget()->layout()->activate();
        setMinimumHeight(0);
        resize(width(), menuBar()->sizeHint().height() + InputPanel->sizeHint().height() + 4);
        Mini1->setText(QStringLiteral("Normal"));
    } else {
        mini_ = false;
        for (QFrame* p : {mvaPanel, SnittPanel, Regnepanel, ListPanel, SumPanel})
            p->setVisible(p->property("kvMiniHidden").toBool());
        // Restores the height recorded on entering mini mode, then fitHeight applies the tape
        // rule, since mini_ is already false.
        resize(width(), normalHeight_);
        Mini1->setText(QStringLiteral("Mini"));
        eInn->setFocus();
        fitHeight();
    }
}

void TKalkulatorForm::setAlwaysOnTop(bool on)
{
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) == on)
        return;
    const bool shown = isVisible();
    // Changing a window flag hides a visible window, so it is shown again.
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown)
        show();
}

void TKalkulatorForm::FormClose()
{
    // A calculator never shown has nothing of its own to keep, and must not
    // overwrite the tape it never read.
    if (!loaded_)
        return;
    // Read before leaving mini mode, because in mini mode FreeValue reports the panels as they
    // were before.
    const QString free = FreeValue();
    // Leaving mini mode first makes the saved placement carry the normal height, not the mini
    // height.
    if (mini_)
        SetMini(false);
    SaveWindow(this, QStringLiteral("KalkulatorForm"), free);
    LagreListe();
}

void TKalkulatorForm::closeEvent(QCloseEvent* e)
{
    FormClose();
    e->accept();
}

void TKalkulatorForm::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    if (width() != fixedWidth_)
        setFixedWidth(fixedWidth_);
}

void TKalkulatorForm::copyNumber(const QString& text)
{
    // Removes every space from the label text; the decimal comma stays as shown.
    QString t = text;
    t.remove(QLatin1Char(' '));
    QGuiApplication::clipboard()->setText(t);
}

void TKalkulatorForm::DropNumber(const QString& text)
{
    // The dropped label text gets a point instead of a comma, is shortened by ShortNumStr, and is
    // then entered as if Enter were pressed.
    eInn->setText(ShortNumStr(QString(text).replace(QLatin1Char(','), QLatin1Char('.'))));
    SettInnTall();
}

void TKalkulatorForm::colourPanel(QFrame* panel)
{
    const QColor chosen = chooseColor(panel->palette().color(QPalette::Window));
    // A cancelled dialog gives an invalid colour and changes nothing.
    if (!chosen.isValid())
        return;
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, chosen);
    panel->setPalette(p);
    // The tape list fills most of its panel, so its base colour is changed to match.
    if (panel == ListPanel) {
        QPalette lp = TallListe->palette();
        lp.setColor(QPalette::Base, chosen);
        TallListe->setPalette(lp);
    }
}

bool TKalkulatorForm::inputKeyRelease(QKeyEvent* k)
{
    const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Ctrl+digit saves the tape to that numbered file and Ctrl+Shift+digit reads it back;
    // Ctrl+Shift+3 reads the file ending "liste.kalkulator3". Ctrl with other keys is passed on.
    if (mods & Qt::ControlModifier) {
        const int d = shortcutDigit(k);
        if (d < 0)
            return false;
        if (mods & Qt::ShiftModifier)
            HentListe(QString::number(d));
        else
            LagreListe(QString::number(d));
        return true;
    }
    if (mods & Qt::AltModifier)
        return false;
    QString out;
    switch (k->key()) {
    case Qt::Key_C:
        eInn->clear();
        // Only Shift alone with C also clears the whole tape; plain C clears just the input.
        if (mods == Qt::ShiftModifier)
            SlettHeleListen();
        return true;
    case Qt::Key_K:
        // K squares and R takes the root of the input in place. Input these cannot use leaves the
        // box unchanged and beeps.
        if (SquareText(eInn->text(), out))
            eInn->setText(out);
        else
            beep();
        return true;
    case Qt::Key_P: eInn->setText(PiText()); return true;
    case Qt::Key_R:
        if (RootText(eInn->text(), out))
            eInn->setText(out);
        else
            beep();
        return true;
    case Qt::Key_S: eInn->setText(SineText(eInn->text())); return true;
    default: return false;
    }
}

bool TKalkulatorForm::eventFilter(QObject* o, QEvent* e)
{
    if (o == eInn) {
        switch (e->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            // Enter puts the number on the tape and is not passed on to the line edit.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                SettInnTall();
                return true;
            }
            // The command letters act on release and never land in the box.
            if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && isCommandLetter(k->key()))
                return true;
            if ((k->modifiers() & Qt::ControlModifier) && shortcutDigit(k) >= 0)
                return true;
            break;
        }
        case QEvent::KeyRelease: {
            auto* k = static_cast<QKeyEvent*>(e);
            if (!k->isAutoRepeat() && inputKeyRelease(k))
                return true;
            break;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* d = static_cast<QDragMoveEvent*>(e);
            if (d->mimeData()->hasFormat(QLatin1String(kNumberMime))) {
                d->acceptProposedAction();
                return true;
            }
            break;
        }
        case QEvent::Drop: {
            auto* d = static_cast<QDropEvent*>(e);
            if (d->mimeData()->hasFormat(QLatin1String(kNumberMime))) {
                DropNumber(QString::fromUtf8(d->mimeData()->data(QLatin1String(kNumberMime))));
                d->acceptProposedAction();
                return true;
            }
            break;
        }
        default: break;
        }
        return QMainWindow::eventFilter(o, e);
    }
    // Checked before the panel case because a QLabel is also a QFrame; in the other order,
    // clicking a value label would recolour it.
    if (auto* label = qobject_cast<QLabel*>(o)) {
        // Only mouse events are cast to one.
        auto m = [e] { return static_cast<QMouseEvent*>(e); };
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            // The press position is where drag distance is measured from; swallowing it keeps the
            // label from acting on the press itself.
            dragStart_ = m()->position().toPoint();
            return true;
        case QEvent::MouseButtonDblClick:
            // Only the sum and the two mva labels copy on double click; the others ignore it.
            if (label == ListeSumLabel || label == inklmvalabel || label == mvaLabel)
                copyNumber(label->text());
            return true;
        case QEvent::MouseMove:
            // Moving with the left button held at least the platform drag distance starts a copy
            // drag carrying the label's text.
            if ((m()->buttons() & Qt::LeftButton) &&
                (m()->position().toPoint() - dragStart_).manhattanLength() >= QApplication::startDragDistance()) {
                auto* mime = new QMimeData;
                mime->setData(QLatin1String(kNumberMime), label->text().toUtf8());
                auto* drag = new QDrag(label);
                drag->setMimeData(mime);
                drag->exec(Qt::CopyAction);
            }
            return true;
        default: break;
        }
        return QMainWindow::eventFilter(o, e);
    }
    // A left-click release on a filtered panel opens the colour choice for it.
    if (auto* panel = qobject_cast<QFrame*>(o); panel && e->type() == QEvent::MouseButtonRelease &&
                                              static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        colourPanel(panel);
        return true;
    }
    return QMainWindow::eventFilter(o, e);
}

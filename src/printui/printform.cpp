/*
 * Shows PrintPreView as page images in a scrolling window, with a context menu and a tool bar to
 * refresh, print, zoom and turn the page. TPrintForm owns a TPrintPagesWidget, which stacks the
 * images from RenderPreviewPages and turns left clicks into positions for HitMouseDown. Zoom and
 * orientation live in the engine's module state (ZoomSize, RotatedView). The form reads them from
 * the main settings when it is built and stores them back, and every change renders all the pages
 * again. PrintForm keeps one window for the run, and InstallPrintWindows hooks that window and the
 * printer dialog into the engine.
 */
#include "printui/printform.h"

#include "core/sysreg.h"
#include "print/utskrift.h"
#include "printui/printerjob.h"
#include "ui/windowplacement.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const int kPageGap = 12;  // pixels between two pages
const int kMaxZoom = 20;

// The window's placement in the per-user settings, kept on the screen.
void loadPlacement(QWidget* w)
{
    LoadWindow(w, QStringLiteral("UTSKRIFTFORM"));
}

void savePlacement(QWidget* w)
{
    SaveWindow(w, QStringLiteral("UTSKRIFTFORM"));
}

// Writes key in the main settings' standard section even while the per-user settings are active.
// It swaps to the main file when needed, then restores the previous section and, after that, the
// user file.
void storeMain(const QString& key, const QString& value)
{
    const bool user = UsingUserIni();
    const QString old = StdSec;
    if (user) SwapToMainIni();
    ResetStdSec();
    SetRegStr(key, value);
    SetStdSec(old);
    if (user) SwapToUserIni();
}

// Reads key in the same way storeMain writes it, so it finds what storeMain stored.
QString readMain(const QString& key)
{
    const bool user = UsingUserIni();
    const QString old = StdSec;
    if (user) SwapToMainIni();
    ResetStdSec();
    const QString v = GetRegStr(key);
    SetStdSec(old);
    if (user) SwapToUserIni();
    return v;
}

}  // namespace

// The paint box: the rendered pages, one under the other.
class TPrintPagesWidget : public QWidget {
public:
    explicit TPrintPagesWidget(QWidget* parent) : QWidget(parent)
    {
        setCursor(Qt::CrossCursor);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    QList<QImage> pages;
    QMenu* menu = nullptr;
    std::function<void()> refresh;

    // Sizes the widget to hold every page one under the other with a kPageGap border. Two pages of
    // 1050 by 1485 pixels give a widget of 1074 by 3006.
    void setPages(QList<QImage> p)
    {
        pages = std::move(p);
        int w = 0, h = 0;
        for (const QImage& img : pages) {
            w = std::max(w, img.width());
            h += img.height() + kPageGap;
        }
        setFixedSize(w + 2 * kPageGap, h + kPageGap);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xE8, 0xE8, 0xE8));
        int y = kPageGap;
        for (const QImage& img : pages) {
            const QRect r(kPageGap, y, img.width(), img.height());
            // The shadow is drawn before the page, so the page covers all of it except a 3-pixel
            // strip on the right and bottom.
            p.fillRect(r.translated(3, 3), QColor(0xA0, 0xA0, 0xA0));
            p.drawImage(r.topLeft(), img);
            p.setPen(QColor(0x80, 0x80, 0x80));
            p.drawRect(r.adjusted(0, 0, -1, -1));
            y += img.height() + kPageGap;
        }
    }
    void contextMenuEvent(QContextMenuEvent* e) override
    {
        if (menu) menu->exec(e->globalPos());
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton) return;
        // Position from the top-left margin corner of the page clicked.
        int y = int(e->position().y()) - kPageGap;
        // Subtracts each page plus its gap until y falls inside one; a click in the gap below a
        // page counts for that page. For two 1485-pixel pages, a click at y = 1600 becomes 1588,
        // then 91 pixels into the second page.
        for (const QImage& img : pages) {
            if (y < img.height() + kPageGap) break;
            y -= img.height() + kPageGap;
        }
        const int x = int(e->position().x()) - kPageGap;
        if (HitMouseDown) {
            // The position is shifted by PView so it is measured from the margin corner. The
            // handler may change what is drawn, so the pages are rendered again.
            HitMouseDown(int(e->button()), x - PView.left, y - PView.top);
            if (refresh) refresh();
        } else {
            QApplication::beep();
        }
    }
};

TPrintForm::TPrintForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("PrintForm"));
    setWindowTitle(QStringLiteral("Forhåndsvisning"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // An A4 page at the first zoom, as far as the screen allows (the
    // placement keeps it on the screen).
    resize(900, 1000);

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setWidgetResizable(false);
    scroll_->setFrameShape(QFrame::NoFrame);
    PaintBox1 = new TPrintPagesWidget(scroll_);
    scroll_->setWidget(PaintBox1);
    PaintBox1->refresh = [this] { Refresh(); };

    PopupMenu1 = new QMenu(this);
    Oppdater1 = PopupMenu1->addAction(QStringLiteral("Oppdater"), this, &TPrintForm::Oppdater1Click);
    Utskrift1 = PopupMenu1->addAction(QStringLiteral("Utskrift"), this, &TPrintForm::Utskrift1Click);
    QMenu* zoom = PopupMenu1->addMenu(QStringLiteral("Zoom"));
    Zoomin1 = zoom->addAction(QStringLiteral("Zoom in"), this, &TPrintForm::Zoomin1Click);
    Zoomut1 = zoom->addAction(QStringLiteral("Zoom ut"), this, &TPrintForm::Zoomut1Click);
    Helesiden1 = zoom->addAction(QStringLiteral("Hele siden"), this, &TPrintForm::Helesiden1Click);
    Sidebredde1 = zoom->addAction(QStringLiteral("Sidebredde"), this, &TPrintForm::Sidebredde1Click);
    Roter1 = PopupMenu1->addAction(QStringLiteral("Roter"), this, &TPrintForm::Roter1Click);
    PaintBox1->menu = PopupMenu1;
    // These actions are also added to the window so their shortcuts work without opening the menu.
    // Only the zoom actions get key sequences.
    for (QAction* a : {Oppdater1, Utskrift1, Roter1}) addAction(a);
    Zoomin1->setShortcut(QKeySequence::ZoomIn);
    Zoomut1->setShortcut(QKeySequence::ZoomOut);
    addAction(Zoomin1);
    addAction(Zoomut1);

    // The menu's commands also on a tool bar above the pages, where a
    // user finds them without a right click.
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar1->setAutoFillBackground(true);
    ToolBar1->setBackgroundRole(QPalette::Button);
    for (QAction* a : {Utskrift1, Oppdater1}) ToolBar1->addAction(a);
    ToolBar1->addSeparator();
    for (QAction* a : {Zoomin1, Zoomut1, Helesiden1, Sidebredde1, Roter1}) ToolBar1->addAction(a);

    auto* layout = new QVBoxLayout(this);  // the tool bar, then the pages filling the window
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(scroll_, 1);

    // Only a positive stored zoom is taken, capped at kMaxZoom; otherwise ZoomSize keeps its
    // current value.
    bool okZoom = false;
    const int stored = readMain(QStringLiteral("PreViewZoom")).toInt(&okZoom);
    if (okZoom && stored > 0) ZoomSize = std::min(stored, kMaxZoom);
    RotatedView = readMain(QStringLiteral("RotatedView")).toInt() != 0;
    loadPlacement(this);
}

// PrintForm deletes the window when the application quits; the zoom and the placement are stored
// here at that point.
TPrintForm::~TPrintForm()
{
    storeMain(QStringLiteral("PreViewZoom"), QString::number(ZoomSize));
    savePlacement(this);
}

const QList<QImage>& TPrintForm::pages() const { return PaintBox1->pages; }

// Replaces every page image at the current ZoomSize and RotatedView; the wait cursor covers the
// rendering.
void TPrintForm::Refresh()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PaintBox1->setPages(RenderPreviewPages(ZoomSize, RotatedView));
    QApplication::restoreOverrideCursor();
}

void TPrintForm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    Refresh();
}

void TPrintForm::Oppdater1Click() { Refresh(); }

// PrinterTitle is set from the remembered preview title because LPTPrint clears it. The pages are
// rendered again afterwards because LPTPrint sets RotatedView from the orientation chosen in the
// printer dialog.
void TPrintForm::Utskrift1Click()
{
    PrinterTitle = PreviewTitle;
    LPTPrint();
    ScreenPrint();
    Refresh();
}

void TPrintForm::Zoomin1Click()
{
    if (ZoomSize < kMaxZoom) ++ZoomSize;
    Refresh();
}

void TPrintForm::Zoomut1Click()
{
    if (ZoomSize > 1) --ZoomSize;
    Refresh();
}

// Picks the largest whole zoom at which the page height fits the screen's available height: 1040
// pixels over 297 mm gives 3. A turned page is 210 mm high. Without a screen, 1000 pixels is
// assumed.
void TPrintForm::Helesiden1Click()
{
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const int h = s ? s->availableGeometry().height() : 1000;
    ZoomSize = std::clamp(h / (RotatedView ? PaperWidth : PaperHeight), 1, kMaxZoom);
    Refresh();
}

// Does the same for the page width: 1920 pixels over 210 mm gives 9, and the result is kept within
// 1 to kMaxZoom.
void TPrintForm::Sidebredde1Click()
{
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const int w = s ? s->availableGeometry().width() : 1000;
    ZoomSize = std::clamp(w / (RotatedView ? PaperHeight : PaperWidth), 1, kMaxZoom);
    Refresh();
}

// The stored value is the setting PrintLandscapeSetting reads, so turning the page also applies to
// the next printouts.
void TPrintForm::Roter1Click()
{
    RotatedView = !RotatedView;
    Refresh();
    storeMain(QStringLiteral("RotatedView"), RotatedView ? QStringLiteral("1") : QStringLiteral("0"));
}

// Builds the single preview window on first use and deletes it when the application is about to
// quit, so its destructor stores the zoom and the placement.
TPrintForm* PrintForm()
{
    static TPrintForm* form = nullptr;
    if (!form) {
        form = new TPrintForm();
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
            delete form;
            form = nullptr;
        });
    }
    return form;
}

void InstallPrintWindows()
{
    // The printer dialog runs modal over the active window; only Accepted lets the job go ahead.
    PrinterSetupDialog = [](QPrinter& printer) {
        QPrintDialog dlg(&printer, QApplication::activeWindow());
        dlg.setWindowTitle(QStringLiteral("Skriveroppsett"));
        return dlg.exec() == QDialog::Accepted;
    };
    // Refresh is called explicitly because calling show on a window that is already visible sends
    // no show event.
    ShowPreviewWindow = [] {
        TPrintForm* f = PrintForm();
        f->show();
        f->raise();
        f->Refresh();
    };
}

/*
 * Draws printouts in millimetre coordinates through one shared QPainter, either onto a paged
 * device such as a PDF writer or onto a list of preview images. A job runner (RunPrintJob or
 * RenderPreviewPages) sets PrintCanvas and g_newPage, calls ResetView and then resetDrawingState,
 * runs the PrintPreView callback, and finally clears that state again. The callback places
 * everything relative to the cursor Xpluss/Ypluss, which pmm turns into device pixels through
 * PixPrMM. It moves down the page in steps of Yheight, which every text output refreshes from the
 * current font. Drawing helpers skip painting while no canvas exists, but most of them still
 * update the cursor and size bookkeeping.
 */
#include "print/utskrift.h"

#include "core/dialogs.h"
#include "core/norsk.h"
#include "core/sysreg.h"
#include "core/textfil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <climits>
#include <cmath>
#include <filesystem>

// ---- module state -----------------------------------------------------

PrintProc PrintPreView = nopaint;
std::function<void(int, int, int)> HitMouseDown;
// Painter of the running job. It is set only between the start and end of RunPrintJob or
// RenderPreviewPages, and a non-null value is what RenderPreviewPages reads as a job in progress.
QPainter* PrintCanvas = nullptr;
// True during a paged-device job. ResetView then derives PixPrMM from the device size, and
// resetDrawingState turns shape antialiasing off.
bool PrintOutPut = false;
bool DirectPrint = false;
bool RotatedView = false;
// Pixels per millimetre of the preview; RenderPreviewPages clamps it to at least 1.
int ZoomSize = 5;
const int PaperWidth = 210;
const int PaperHeight = 297;
double PixPrMM = 5;
// Drawable area in device pixels inside the four margins; right and bottom are the last pixels
// inside.
PixRect PView;
// Cursor origin in millimetres, added to every x and y before conversion to pixels.
int Xpluss = 0, Ypluss = 0;
// Right and bottom edges of PView in millimetres; RuteNett draws its grid up to them.
int XplussEnd = 0, YplussEnd = 0;
int XCenter = 0, YCenter = 0;
int XcenterView = 0, YCenterView = 0;
// Line step in millimetres used by Linjened, LinjeOpp and EndOfPage; each text output resets it to
// the current font's height.
int Yheight = 0;
// Widest text in millimetres since it was last zeroed; PrintPageHeader uses it to place a value
// column just after its label column.
int MaxXWidth = 0;
// When set, OkPrintNext moves the cursor one line down after each text.
bool IncYOn = false;
QString SelectedPrinter;
QString PreviewTitle;
std::function<void()> ShowPreviewWindow;

namespace {

QFont g_font;
int g_style = 0;  // FontStyleFlag bits
QColor g_fontColor = Qt::black;
// Full sheet height in pixels, used to keep text drawn below the bottom margin on the sheet.
int g_pageHeightPix = 0;          // height of the sheet in pixels
// Installed by the job runner and cleared when the job ends; NextPage does nothing page-wise while
// it is empty.
std::function<bool()> g_newPage;  // starts the next page of the running job

// The read runs while s, constructed for the STANDARD section, is alive.
QString setting(const QString& key)
{
    MainIniSection s(QStringLiteral("STANDARD"));
    return GetRegStr(key);
}
int settingInt(const QString& key)
{
    MainIniSection s(QStringLiteral("STANDARD"));
    return GetRegInt(key);
}

// A margin never set reads as the settings dialog's 25 mm; a stored 0 stays 0.
int margin(const QString& key)
{
    MainIniSection s(QStringLiteral("STANDARD"));
    return GetRegStr(key).trimmed().isEmpty() ? 25 : GetRegInt(key);
}

QString fontName(const QString& key)
{
    const QString f = setting(key).trimmed();
    // A missing or blank font setting falls back to Arial.
    return f.isEmpty() ? QStringLiteral("Arial") : f;
}

QFontMetricsF metrics()
{
    // Measuring against the painter's device makes widths match that device's resolution; without
    // a canvas the default metrics are used.
    if (PrintCanvas) return QFontMetricsF(g_font, PrintCanvas->device());
    return QFontMetricsF(g_font);
}

double textWidthPix(const QString& s) { return metrics().horizontalAdvance(s); }
double lineHeightPix() { return metrics().height(); }

void applyFont()
{
    if (PrintCanvas) PrintCanvas->setFont(g_font);
}

// Draws s with its top-left corner at pixel (px, py); a coloured brush
// gives the text a background, as behind a shaded heading band.
void drawTextPix(double px, double py, const QString& s)
{
    if (!PrintCanvas) return;
    const QFontMetricsF fm = metrics();
    // Only a solid, non-white brush paints a background. The white brush set by resetDrawingState
    // therefore leaves lines under the text visible, while the grey brush from LineBorder gives a
    // shaded band.
    const QBrush b = PrintCanvas->brush();
    if (b.style() == Qt::SolidPattern && b.color() != QColor(Qt::white))
        PrintCanvas->fillRect(QRectF(px, py, fm.horizontalAdvance(s), fm.height()), b.color());
    const QPen old = PrintCanvas->pen();
    // Text uses g_fontColor, and the old pen is restored afterwards so line colour and width set
    // for shapes survive.
    PrintCanvas->setPen(g_fontColor);
    // drawText places the baseline, so adding the ascent makes py the top of the text.
    PrintCanvas->drawText(QPointF(px, py + fm.ascent()), s);
    PrintCanvas->setPen(old);
}

void afterText(const QString& s)
{
    // Because each text resets the line step, a following Linjened moves by the height of the last
    // font used.
    Yheight = LineHeightMM();
    MaxXWidth = std::max(MaxXWidth, TextWidthMM(s));
}

// The state every job starts from, so that a printout run twice draws the
// same pages.
void resetDrawingState()
{
    g_font = QFont(fontName(QStringLiteral("Skriver_Font")));
    g_font.setPointSizeF(10);
    g_style = 0;
    g_fontColor = Qt::black;
    IncYOn = false;
    MaxXWidth = 0;
    if (PrintCanvas) {
        // Shapes are antialiased only in the preview; text is antialiased on every target.
        PrintCanvas->setRenderHint(QPainter::Antialiasing, !PrintOutPut);
        PrintCanvas->setRenderHint(QPainter::TextAntialiasing, true);
        PrintCanvas->setPen(QPen(Qt::black, 1));
        PrintCanvas->setBrush(QBrush(Qt::white, Qt::SolidPattern));
        applyFont();
    }
    // Computed after applyFont so the height comes from the canvas metrics.
    Yheight = LineHeightMM();
}

}  // namespace

QString PrintJobTitle()
{
    return PrinterTitle.isEmpty() ? QStringLiteral("utskrift") : PrinterTitle;
}

// ---- fonts ------------------------------------------------------------

void InstallFontSubstitutes()
{
    // Substitutions are registered once per process, before any job measures text.
    static bool done = false;
    if (done) return;
    done = true;
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial Black"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Helvetica"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

// ---- conversion -------------------------------------------------------

int rnd(double x)
{
    // Rounds in the current rounding mode (to nearest, ties to even by default, so 2.5 gives 2).
    // NaN, infinity or a value outside int throws PrintRangeError instead of wrapping.
    const double r = std::nearbyint(x);
    if (!std::isfinite(r) || r > double(INT_MAX) || r < double(INT_MIN))
        throw PrintRangeError("lengde utenfor tallområdet");
    return int(r);
}

// Millimetres to device pixels; at 5 px/mm, 25 mm gives 125.
int pmm(double mm) { return rnd(mm * PixPrMM); }

// ---- the page ---------------------------------------------------------

void ResetView(int pixelWidth, int pixelHeight)
{
    // On a device, the shorter side is taken as the 210 mm A4 width in either orientation. An A4
    // page at 1200 dpi is about 9921 pixels wide, which gives about 47.2 px/mm.
    if (PrintOutPut)
        PixPrMM = std::min(pixelWidth, pixelHeight) / double(PaperWidth);
    else
        PixPrMM = ZoomSize;
    g_pageHeightPix = pixelHeight;
    const int l = margin(QStringLiteral("Skriver_VenstreMarg"));
    const int t = margin(QStringLiteral("Skriver_ToppMarg"));
    const int r = margin(QStringLiteral("Skriver_HoyreMarg"));
    const int b = margin(QStringLiteral("Skriver_BunnMarg"));
    Xpluss = l;
    Ypluss = t;
    // With the preview at 5 px/mm portrait (1050 × 1485) and 25 mm margins, this gives left 125,
    // top 125, right 924 and bottom 1359.
    PView = {pmm(l), pmm(t), pixelWidth - pmm(r) - 1, pixelHeight - pmm(b) - 1};
    // Half of the right edge, not the midpoint between the left and right edges.
    XcenterView = PView.right / 2;
    YCenterView = PView.bottom / 2;
    // Half the drawable width in millimetres. For the example above, (924 − 125) / 2 = 399 in
    // integer arithmetic, which gives 79.8 mm and rounds to 80; XplussEnd becomes 924 / 5, which
    // rounds to 185.
    XCenter = rnd(((PView.right - PView.left) / 2) / PixPrMM);
    YCenter = rnd(((PView.bottom - PView.top) / 2) / PixPrMM);
    XplussEnd = rnd(PView.right / PixPrMM);
    YplussEnd = rnd(PView.bottom / PixPrMM);
}

QString PdfFolder()
{
    // Takes the folder from the setting or the default path, turns backslashes into slashes and
    // ensures a trailing slash so a name can be appended.
    QString f = setting(QStringLiteral("PDF-mappe")).trimmed();
    if (f.isEmpty()) f = TrelvoPath(QStringLiteral("export/pdf"));
    f.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!f.endsWith(QLatin1Char('/'))) f += QLatin1Char('/');
    return f;
}

QString PdfFileName(const QString& title)
{
    // Slashes, backslashes, NUL and colons become underscores, and a leading dot gets an
    // underscore in front. For example, "../a" becomes "_.._a", which stays inside the folder.
    QString name = title.isEmpty() ? QStringLiteral("utskrift") : title;
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QChar(0) || c == QLatin1Char(':'))
            c = QLatin1Char('_');
    if (name.startsWith(QLatin1Char('.'))) name.prepend(QLatin1Char('_'));
    return PdfFolder() + name + QStringLiteral(".PDF");
}

bool PrintLandscapeSetting()
{
    MainIniSection s(QStringLiteral("STANDARD"));
    return GetRegBoolean(QStringLiteral("RotatedView"));
}

bool RunPrintJob(QPagedPaintDevice& device, const QString& where, const std::function<void()>& discard)
{
    InstallFontSubstitutes();
    QPainter painter;
    if (!painter.begin(&device)) {
        LogLine(QStringLiteral("FEIL: Kan ikke opprette nytt printcanvas (") + where + QStringLiteral(")"));
        CurrentDialogs()->ShowMessage(QStringLiteral("Kan ikke opprette nytt printcanvas"), QStringLiteral("FEIL"));
        return false;
    }
    // The globals must point at this device before ResetView and resetDrawingState, which measure
    // text through PrintCanvas.
    PrintCanvas = &painter;
    PrintOutPut = true;
    // Captures the device by reference, so it is valid only inside this call; it is cleared after
    // the painter ends.
    g_newPage = [&device] { return device.newPage(); };
    // ResetView comes first because resetDrawingState divides by PixPrMM and needs the value for
    // this device.
    ResetView(painter.device()->width(), painter.device()->height());
    resetDrawingState();
    bool ok = true;
    try {
        // An exception thrown by the printout ends the job: it is logged and the result is false.
        if (PrintPreView) PrintPreView();
    } catch (const std::exception& e) {
        ok = false;
        LogLine(QStringLiteral("FEIL: utskriften ble avbrutt: ") + QString::fromLocal8Bit(e.what()));
    }
    // The discard callback runs only on failure, before the painter ends.
    if (!ok && discard) discard();
    painter.end();
    g_newPage = nullptr;
    PrintCanvas = nullptr;
    PrintOutPut = false;
    return ok;
}

bool WritePdfJob(const QString& path, const QString& title, bool landscape)
{
    if (path.isEmpty()) return false;
    const QString target = QFileInfo(path).absoluteFilePath();
    // Creates the target folder if it is missing.
    QDir().mkpath(QFileInfo(target).absolutePath());
    // The PDF is drawn into a part file beside the target and renamed over
    // it only when the whole printout was drawn.
    const QString partial = target + QStringLiteral(".part");
    bool ok = false;
    {
        QPdfWriter pdf(partial);
        pdf.setResolution(1200);
        const auto orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
        // Zero page margins make the device pixels cover the whole sheet; ResetView then applies
        // the margins from the settings.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(0, 0, 0, 0)));
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("Kvarnel"));
        // Records the orientation for the printout callback to read.
        RotatedView = landscape;
        // Leaving this block destroys the writer, which finishes the part file before it is
        // renamed.
        ok = RunPrintJob(pdf, target);
    }
    if (ok) {
        std::error_code ec;
        // The rename replaces any existing target; an error is logged and turns the result into
        // failure.
        std::filesystem::rename(QFile::encodeName(partial).toStdString(), QFile::encodeName(target).toStdString(), ec);
        if (ec) {
            ok = false;
            LogLine(QStringLiteral("FEIL: kan ikke skrive ") + target);
        }
    }
    // On any failure the part file is removed, so no half-drawn PDF remains.
    if (!ok) QFile::remove(partial);
    return ok;
}

bool PrintToPdfFile(const QString& path)
{
    const bool ok = WritePdfJob(path, PrintJobTitle(), PrintLandscapeSetting());
    // The title is cleared after each file so the next job does not inherit it.
    PrinterTitle.clear();
    return ok;
}

void ScreenPrint()
{
    // Copies the title for the preview window and hands control to the ShowPreviewWindow callback,
    // if one is set.
    PreviewTitle = PrinterTitle;
    PrintOutPut = false;
    if (ShowPreviewWindow) ShowPreviewWindow();
}

QList<QImage> RenderPreviewPages(int zoom, bool rotated)
{
    InstallFontSubstitutes();
    QList<QImage> pages;
    // Returns an empty list while another job holds the shared canvas.
    if (PrintCanvas) return pages;  // a job is running
    ZoomSize = std::max(1, zoom);
    RotatedView = rotated;
    // At zoom 5 in landscape, each page image is 1485 × 1050 pixels.
    const int w = ZoomSize * (rotated ? PaperHeight : PaperWidth);
    const int h = ZoomSize * (rotated ? PaperWidth : PaperHeight);
    auto blank = [&] {
        QImage img(w, h, QImage::Format_RGB32);
        // Dots per metre set to zoom × 1000 means zoom pixels per millimetre, so point sizes cover
        // the same millimetres as on paper.
        img.setDotsPerMeterX(ZoomSize * 1000);
        img.setDotsPerMeterY(ZoomSize * 1000);
        img.fill(Qt::white);
        return img;
    };
    QImage page = blank();
    QPainter painter(&page);
    PrintCanvas = &painter;
    PrintOutPut = false;
    // Ends the current image, stores it, starts a blank one and copies font, pen, brush and render
    // hints to it, so drawing continues in the same state.
    g_newPage = [&] {
        const QFont f = painter.font();
        const QPen p = painter.pen();
        const QBrush b = painter.brush();
        const auto hints = painter.renderHints();
        painter.end();
        pages << page;
        page = blank();
        painter.begin(&page);
        painter.setRenderHints(hints);
        painter.setFont(f);
        painter.setPen(p);
        painter.setBrush(b);
        return true;
    };
    ResetView(w, h);
    resetDrawingState();
    try {
        if (PrintPreView) PrintPreView();
    } catch (const std::exception& e) {
        LogLine(QStringLiteral("FEIL: forhåndsvisningen ble avbrutt: ") + QString::fromLocal8Bit(e.what()));
    }
    painter.end();
    // The last page is appended after the painter ends, so at least one image is returned even
    // when the printout throws.
    pages << page;
    g_newPage = nullptr;
    PrintCanvas = nullptr;
    return pages;
}

// ---- origin and line cursor -------------------------------------------

void setXPluss(int X) { Xpluss = X + rnd(PView.left / PixPrMM); }
void setYPluss(int Y) { Ypluss = Y + rnd(PView.top / PixPrMM); }
// Fractional line counts are allowed; with Yheight 4, 1.5 lines moves the cursor 6 mm.
void Linjened(double AntallLinjer) { Ypluss = rnd(Ypluss + Yheight * AntallLinjer); }
void LinjeOpp(double AntallLinjer) { Ypluss = rnd(Ypluss - Yheight * AntallLinjer); }
// True once the point LineFromBottom lines below the cursor reaches the bottom edge of the
// drawable area.
bool EndOfPage(double LineFromBottom) { return pmm(Yheight * LineFromBottom + Ypluss) >= PView.bottom; }

// Outside a job there is no page to start, and only the cursor returns to the margins.
void NextPage()
{
    if (g_newPage) g_newPage();
    setXPluss(0);
    setYPluss(0);
}

// ---- text -------------------------------------------------------------

int TextWidthMM(const QString& S) { return rnd(textWidthPix(S) / PixPrMM); }
int LineHeightMM() { return rnd(lineHeightPix() / PixPrMM); }

// x and y are offsets in millimetres from the cursor.
bool PrintXY(int x, int y, const QString& S)
{
    drawTextPix(pmm(x + Xpluss), pmm(y + Ypluss), S);
    afterText(S);
    return true;
}

// Starts 1 mm right of X.
bool WriteFromLeft(int X, const QString& S) { return PrintXY(X + 1, 0, S); }

// Ends 1 mm left of X; for example, a 30 mm text with X 100 starts at 69.
bool RightJustifyPrint(int X, const QString& S) { return PrintXY(X - TextWidthMM(S) - 1, 0, S); }

bool WriteFromRight(int X, const QString& S)
{
    // r is the offset at which the text would end flush with PView's right edge when the cursor is
    // at setXPluss(0); X is then the gap left before that edge.
    const int r = rnd((PView.right - PView.left - textWidthPix(S)) / PixPrMM);
    return PrintXY(r - X - 1, 0, S);
}

bool PrintRotated(int Rotation, int X, int Y, const QString& S)
{
    if (PrintCanvas) {
        PrintCanvas->save();
        // The cursor point becomes the pivot, so text at 900 tenths (90 degrees) runs upwards from
        // it.
        PrintCanvas->translate(pmm(X + Xpluss), pmm(Y + Ypluss));
        PrintCanvas->rotate(-Rotation / 10.0);  // tenths of a degree, counter-clockwise
        drawTextPix(0, 0, S);
        PrintCanvas->restore();
    }
    afterText(S);
    return true;
}

// The check uses the line just printed, before any advance, and tells whether it ends above the
// bottom edge.
bool OkPrintNext(const QString& S)
{
    PrintXY(1, 0, S);
    const bool fits = pmm(Ypluss + Yheight) < PView.bottom;
    if (IncYOn) Linjened(1);
    return fits;
}

// ---- fonts, pens and brushes ------------------------------------------

QColor ColorOf(unsigned bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

QFont CurrentPrintFont() { return g_font; }

// Also resets Yheight, so the next line step matches the new font.
void SetFont(const QString& name, double Size)
{
    g_font.setFamily(name.isEmpty() ? QStringLiteral("Arial") : name);
    // "Arial Black" is the heavy cut of Arial; the style stays as it was.
    if (name.compare(QLatin1String("Arial Black"), Qt::CaseInsensitive) == 0)
        g_font.setWeight(QFont::Black);
    else
        g_font.setWeight((g_style & fsBold) ? QFont::Bold : QFont::Normal);
    SetFontSize(Size);
    Yheight = LineHeightMM();
}

// Points on every target: the preview's pages carry their resolution, so
// the same points scale with the zoom.
void SetFontSize(double Size)
{
    // A size of zero or less becomes 1 point.
    g_font.setPointSizeF(Size > 0 ? Size : 1);
    applyFont();
}

void SetFontStyle(int Style)
{
    // Replaces every style bit, so PrnBold(false) also clears italic, underline and strike-out.
    g_style = Style;
    g_font.setBold(Style & fsBold);
    g_font.setItalic(Style & fsItalic);
    g_font.setUnderline(Style & fsUnderline);
    g_font.setStrikeOut(Style & fsStrikeOut);
    applyFont();
}

void PrnBold(bool Bold) { SetFontStyle(Bold ? fsBold : 0); }

// Colour printing is on unless "Skriver_BrukFarge" is -2, which prints
// every text in black.
void SetFontColor(unsigned Color)
{
    g_fontColor = settingInt(QStringLiteral("Skriver_BrukFarge")) == -2 ? QColor(Qt::black) : ColorOf(Color);
}

void SetBrushColor(unsigned Color)
{
    // This brush is both the fill of shapes and the background of text drawn by drawTextPix.
    if (PrintCanvas) PrintCanvas->setBrush(QBrush(ColorOf(Color), Qt::SolidPattern));
}

void SetPen(int W)
{
    if (!PrintCanvas) return;
    QPen p = PrintCanvas->pen();
    // The width is W times a third of px/mm, rounded. At 5 px/mm, rnd(1.67) is 2, so SetPen(2)
    // gives 4 px; at zoom 1 the factor rounds to 0 and the width is clamped to 1.
    p.setWidth(std::max(1, W * rnd(PixPrMM / 3)));
    PrintCanvas->setPen(p);
}

// ---- shapes -----------------------------------------------------------

void PrintLine(int x, int y, int LineX, int LineY)
{
    if (!PrintCanvas) return;
    // LineX and LineY are offsets from the start point, not an end point.
    PrintCanvas->drawLine(pmm(x + Xpluss), pmm(y + Ypluss), pmm(x + LineX + Xpluss), pmm(y + LineY + Ypluss));
}

void PrintRectPix(int left, int top, int right, int bottom)
{
    if (!PrintCanvas) return;
    // Takes pixels directly, with no cursor offset.
    PrintCanvas->drawRect(QRect(QPoint(left, top), QPoint(right, bottom)));
}

void PrintFrame()
{
    if (!PrintCanvas) return;
    // Sets a black, width-2 pen and no fill so the frame does not cover page content; the old
    // brush comes back, but the pen stays as set.
    SetPen(2);
    QPen p = PrintCanvas->pen();
    p.setColor(Qt::black);
    PrintCanvas->setPen(p);
    const QBrush old = PrintCanvas->brush();
    PrintCanvas->setBrush(Qt::NoBrush);
    PrintRectPix(PView.left, PView.top, PView.right, PView.bottom);
    PrintCanvas->setBrush(old);
}

void PrintEllipse(int x1, int y1, int x2, int y2)
{
    if (!PrintCanvas) return;
    PrintCanvas->drawEllipse(QRect(QPoint(pmm(x1 + Xpluss), pmm(y1 + Ypluss)), QPoint(pmm(x2 + Xpluss), pmm(y2 + Ypluss))));
}

void PrintArc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    if (!PrintCanvas) return;
    // The corners of the box are in millimetres. The start and end points only give directions
    // from the box centre.
    const QRectF box(QPointF(pmm(x1 + Xpluss), pmm(y1 + Ypluss)), QPointF(pmm(x2 + Xpluss), pmm(y2 + Ypluss)));
    const QPointF c = box.center();
    auto angle = [&](int x, int y) {
        // y is negated because pixel y grows downwards, which gives angles counter-clockwise from
        // the positive x axis as Qt expects.
        return std::atan2(-(pmm(y + Ypluss) - c.y()), pmm(x + Xpluss) - c.x()) * 180.0 / M_PI;
    };
    const double a1 = angle(x3, y3);
    double span = angle(x4, y4) - a1;
    // The span is made positive, so the arc always runs counter-clockwise from the first point to
    // the second. With the test page's points at top (90°) and bottom (−90°), the span becomes 180
    // and the left half is drawn; equal points give a full circle.
    if (span <= 0) span += 360;
    PrintCanvas->drawArc(box, int(std::lround(a1 * 16)), int(std::lround(span * 16)));
}

void PrintPattern(int x1, int y1, int x2, int y2, int pattern)
{
    if (!PrintCanvas) return;
    static const Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
                                            Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    // Any pattern outside 0–7 is drawn solid.
    const Qt::BrushStyle style = (pattern >= 0 && pattern < 8) ? styles[pattern] : Qt::SolidPattern;
    QPen p = PrintCanvas->pen();
    // The outline uses the current pen width, in white.
    p.setColor(Qt::white);
    PrintCanvas->setPen(p);
    QBrush b(Qt::black, style);
    // Hatches are spaced for the eye, whatever the resolution.
    if (style != Qt::SolidPattern && style != Qt::NoBrush) b.setTransform(QTransform::fromScale(PixPrMM / 4, PixPrMM / 4));
    PrintCanvas->setBrush(b);
    PrintCanvas->drawRect(QRect(QPoint(pmm(x1 + Xpluss), pmm(y1 + Ypluss)), QPoint(pmm(x2 + Xpluss), pmm(y2 + Ypluss))));
    // Afterwards the pen is black and the brush solid white, which is the start state from
    // resetDrawingState.
    p.setColor(Qt::black);
    PrintCanvas->setPen(p);
    PrintCanvas->setBrush(QBrush(Qt::white, Qt::SolidPattern));
}

void PrintArrow(int X, int Y, int Size, int Direction)
{
    if (!PrintCanvas) return;
    // The shaft half-width is h, the head starts at S, the tip lies at 5S/2 and the head
    // half-height is 3S/2. For S = 2 these are 1, 2, 5 and 3 mm.
    const int S = Size, h = S / 2, t = (5 * S) / 2, hh = (3 * S) / 2;
    QList<QPoint> pts;
    if (Direction == 3) {  // right
        pts = {{X, Y - h}, {X + S, Y - h}, {X + S, Y - hh}, {X + t, Y}, {X + S, Y + hh}, {X + S, Y + h}, {X, Y + h}, {X, Y - h}};
    } else if (Direction == 5) {  // down
        pts = {{X - h, Y}, {X - h, Y + S}, {X - hh, Y + S}, {X, Y + t}, {X + hh, Y + S}, {X + h, Y + S}, {X + h, Y}, {X - h, Y}};
    } else {
        // Only direction 3 (right) and direction 5 (down) draw anything.
        return;
    }
    QPolygon poly;
    for (const QPoint& p : pts) poly << QPoint(pmm(p.x() + Xpluss), pmm(p.y() + Ypluss));
    // The repeated first point closes the outline; it is drawn as a polyline, so it is not filled.
    PrintCanvas->drawPolyline(poly);
}

void RuteNett(int, int bredde, int hoyde, int, unsigned Farge)
{
    // The first and fourth parameters are not used. A step of zero or less returns early, so the
    // loops always end.
    if (!PrintCanvas || bredde <= 0 || hoyde <= 0) return;
    const QPen old = PrintCanvas->pen();
    PrintCanvas->setPen(QPen(ColorOf(Farge), 1));
    // Lines start at the cursor and step by bredde or hoyde millimetres up to XplussEnd and
    // YplussEnd.
    for (int x = Xpluss; x <= XplussEnd; x += bredde) PrintCanvas->drawLine(pmm(x), pmm(Ypluss), pmm(x), pmm(YplussEnd));
    for (int y = Ypluss; y <= YplussEnd; y += hoyde) PrintCanvas->drawLine(pmm(Xpluss), pmm(y), pmm(XplussEnd), pmm(y));
    PrintCanvas->setPen(old);
}

void SeperatorLine(int LeftMargin, int RightMargin)
{
    if (PrintCanvas) {
        QPen p(ColorOf(0x808080), std::max(1, rnd(PixPrMM / 3)), Qt::DashLine);
        PrintCanvas->setPen(p);
        // The dashed line sits halfway down the current text line, inset by the given margins from
        // PView's sides.
        const double y = pmm(Ypluss) + lineHeightPix() / 2;
        PrintCanvas->drawLine(QPointF(PView.left + pmm(LeftMargin), y), QPointF(PView.right - pmm(RightMargin), y));
        // The pen returns to black at width 1, whatever it was before.
        PrintCanvas->setPen(QPen(Qt::black, 1, Qt::SolidLine));
    }
    // The cursor advances even when there is no canvas.
    Linjened(1);
}

void LineBorder()
{
    // The line step grows by 1 mm, and the band runs from a quarter millimetre above the cursor to
    // that step below it, across the full drawable width.
    Yheight = LineHeightMM() + 1;
    if (!PrintCanvas) return;
    // The grey brush stays set, so text drawn afterwards gets a grey background from drawTextPix.
    PrintCanvas->setBrush(QBrush(ColorOf(0xC0C0C0), Qt::SolidPattern));
    PrintRectPix(PView.left, pmm(Ypluss) - rnd(PixPrMM / 4), PView.right, pmm(Ypluss) + pmm(Yheight));
}

void GrayLineBorder()
{
    SetBrushColor(0xC0C0C0);
    LineBorder();
}

// ---- headings and footer ----------------------------------------------

void PrintMiniHeader(const QString& Title, bool InfoDown)
{
    auto s = [](const char* key) { return setting(QString::fromLatin1(key)); };
    QString info = s("Firma_Navn") + QLatin1Char(' ') + s("Firma_PostNr") + QLatin1Char(' ') + s("Firma_PostSted") +
                   QStringLiteral(" Telefon: ") + s("Firma_Telefon");
    // The fax number is added only when it is set.
    if (!s("Firma_Telefax").isEmpty()) info += QStringLiteral(" Telefax: ") + s("Firma_Telefax");
    // A company in the VAT register shows it the way the law asks: "NO … MVA".
    const QString vat = settingInt(QStringLiteral("Firma_MVARegistrert")) == 1 ? VatRegistrationText(s("Firma_OrgNr")) : QString();
    // When VatRegistrationText yields nothing, the plain organisation number is used.
    info += QStringLiteral(" Org.nr: ") + (vat.isEmpty() ? s("Firma_OrgNr") : vat) + QStringLiteral("  Kontonr.:") +
            s("Firma_Kontonr");

    const QString bodyFont = fontName(QStringLiteral("Skriver_Font"));
    setXPluss(0);
    setYPluss(0);
    SetPen(1);
    SetFont(fontName(QStringLiteral("Skriver_HeaderFont")), 20);
    // On preprinted paper only the title is printed, at the right when PrnLHJH is 1. Extra
    // Skriver_Logojustering lines are then skipped below it.
    const bool preprinted = settingInt(QStringLiteral("Skriver_FortryktHeader")) == 1;
    if (preprinted) {
        if (settingInt(QStringLiteral("PrnLHJH")) == 1)
            WriteFromRight(0, Title);
        else
            WriteFromLeft(0, Title);
        Linjened(1);
        SetFont(bodyFont, 8);
    } else {
        WriteFromLeft(0, s("Firma_Navn"));
        WriteFromRight(0, Title);
        Linjened(1);
        SetFont(bodyFont, 8);
        if (InfoDown) {
            // Below the bottom margin, kept on the sheet.
            double top = PView.bottom + lineHeightPix() + 10;
            // Keeps the text at least one line height and a pixel above the sheet's lower edge.
            if (g_pageHeightPix > 0) top = std::min(top, g_pageHeightPix - lineHeightPix() - 1);
            drawTextPix(pmm(Xpluss), top, info);
            afterText(info);
        } else {
            WriteFromLeft(0, info);
        }
    }
    // The line step returns to the 8-point body font before the final advance.
    Yheight = LineHeightMM();
    Linjened(1);
    if (preprinted) Linjened(settingInt(QStringLiteral("Skriver_Logojustering")));
}

void PrintPageHeader(const QString& Title)
{
    PrintFrame();
    setXPluss(5);
    setYPluss(25);
    // The grid is inset 5 mm on the right and bottom, starting 5 mm right of and 25 mm below the
    // margin; the edges are restored right after it.
    XplussEnd -= 5;
    YplussEnd -= 5;
    RuteNett(11, 4, 4, 1, 0xFFFFB0);
    XplussEnd += 5;
    YplussEnd += 5;
    setXPluss(0);
    setYPluss(0);
    SetPen(2);
    if (PrintCanvas) {
        QPen p = PrintCanvas->pen();
        p.setColor(Qt::black);
        PrintCanvas->setPen(p);
    }
    // Rule 20 mm below the top, across the drawable width.
    PrintLine(0, 20, XplussEnd - Xpluss, 0);
    if (PrintCanvas) {
        PrintCanvas->save();
        PrintCanvas->setBrush(ColorOf(0x008000));
        // Filled box from 1 mm right of the centre to 1 mm inside the right edge, between 1 and 19
        // mm from the top; the title is written on it in white.
        PrintCanvas->drawRoundedRect(QRect(QPoint(pmm(XCenter + Xpluss + 1), PView.top + pmm(1)),
                                           QPoint(PView.right - pmm(1), PView.top + pmm(19))),
                                     pmm(5) / 2.0, pmm(5) / 2.0);
        PrintCanvas->restore();
        PrintCanvas->setBrush(Qt::NoBrush);
    }
    SetFont(QStringLiteral("Arial"), 20);
    SetFontColor(0xFFFFFF);
    PrintXY(XCenter + 4, 2, Title);
    // The white brush makes later text draw without a background.
    SetBrushColor(0xFFFFFF);
    SetFontColor(0);
    PrnBold(false);
    SetFont(fontName(QStringLiteral("Skriver_HeaderFont")), 20);
    PrintXY(4, 2, setting(QStringLiteral("Firma_Navn")));
    SetFont(QStringLiteral("Arial"), 12);
    PrintXY(4, 14, setting(QStringLiteral("Firma_PostNr")) + QLatin1Char(' ') + setting(QStringLiteral("Firma_PostSted")));
    SetFont(QStringLiteral("Arial"), 6);
    // Labels start at 60 mm and 3 mm from the top, one line apart because IncYOn is set.
    setXPluss(60);
    setYPluss(3);
    IncYOn = true;
    MaxXWidth = 0;
    for (const char* l : {"e-post:", "telefon:", "telefax:", "mobiltlf.:", "org.nr.:"}) OkPrintNext(QString::fromUtf8(l));
    // Values start 2 mm to the right of the widest label.
    setXPluss(MaxXWidth + 62);
    setYPluss(3);
    for (const char* k : {"Firma_Epost", "Firma_Telefon", "Firma_Telefax", "Firma_Mobil", "Firma_OrgNr"})
        OkPrintNext(setting(QString::fromLatin1(k)));
    setXPluss(0);
    setYPluss(0);
    SetPen(1);
}

// The second parameter is not used. The text sits 5 mm from the left edge, one line height plus 10
// pixels above the bottom edge, regardless of the cursor.
void PrintFoot(const QString& S, int)
{
    SetFont(fontName(QStringLiteral("Skriver_Font")), 8);
    SetFontColor(0);
    drawTextPix(PView.left + pmm(5), PView.bottom - lineHeightPix() - 10, S);
    afterText(S);
}

// ---- the test printout ------------------------------------------------

void nopaint()
{
    // Default printout: a test page that draws the page header and then uses most drawing helpers
    // on it.
    PrintPageHeader(QStringLiteral("Test utskrift"));
    SetPen(1);
    setXPluss(10);
    setYPluss(40);
    PrintLine(20, 0, 140, 0);
    PrintLine(20, 100, 140, 0);
    PrintArc(0, 0, 40, 100, 20, 0, 20, 100);
    PrintEllipse(140, 0, 180, 100);
    PrintEllipse(143, 5, 177, 95);
    SetFont(QStringLiteral("Arial"), 10);
    PrintArrow(113, 10, 2, 3);
    setXPluss(10);
    setYPluss(170);
    PrintLine(100, 0, 0, 30);
    SetFont(QStringLiteral("Arial Black"), 12);
    PrintXY(10, 0, QStringLiteral("TESTING"));
    SetFont(QStringLiteral("Arial"), 12);
    PrintPattern(21, 11, 29, 19, 7);
    PrintPattern(21, 26, 29, 34, 7);
    IncYOn = false;
    // With IncYOn off, only Linjened moves the cursor down, and each line's right end lands at the
    // same x.
    for (const char* t : {"Test 123", "Ny linje under", "Skal være på", "Samme vertikale linje"}) {
        WriteFromRight(100, QString::fromUtf8(t));
        Linjened(1);
    }
    SetFont(QStringLiteral("Arial"), 10);
    PrintXY(38, 24, QStringLiteral("Testing 1234"));
    PrintFoot(QStringLiteral("tegningskilde: TEST"));
    setXPluss(0);
    setYPluss(0);
    QString ruler;
    while (ruler.size() < 92) ruler += QStringLiteral("1234567890");
    SetFont(QStringLiteral("Courier New"), 10);
    PrintXY(1, 21, ruler.left(92));
    SetFont(QStringLiteral("Arial"), 22);
    PrintXY(1, 31, QStringLiteral("Dette er en test 123 ÆØÅ xxxx Dette er en test 123 ÆØÅ"));
    SetFont(QStringLiteral("Times New Roman"), 16);
    PrintXY(1, 41, QStringLiteral("Dette er en test 123 ÆØÅ xxxx Dette er en test 123 xxx ÆØÅ Dette er en test 123 ÆØÅ"));
    SetFont(QStringLiteral("Arial"), 12);
    // 36 steps of 100 tenths (10 degrees each) make a full turn around the same pivot.
    for (int i = 1; i <= 36; ++i)
        PrintRotated(100 * i, 100, 250, QStringLiteral("Rotert tekst, ") + QString::number(10 * i) + QStringLiteral(" grader"));
}

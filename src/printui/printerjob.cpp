/*
 * Prints the printout on the printer the user picks. LPTPrint sets up a full-page A4 QPrinter from
 * the job title, the landscape setting and SelectedPrinter. It shows the installed printer dialog
 * unless the setting skips it. It then passes the job either to the engine's PDF writer or to
 * RunPrintJob on a system printer. The dialog's choice is written back to SelectedPrinter and
 * RotatedView. PrinterTitle is cleared after every job that was not cancelled in the dialog.
 */
#include "printui/printerjob.h"

#include "core/sysreg.h"
#include "core/textfil.h"
#include "print/utskrift.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

std::function<bool(QPrinter&)> PrinterSetupDialog;

bool LPTPrint()
{
    const QString title = PrintJobTitle();
    bool landscape = PrintLandscapeSetting();
    {
        MainIniSection s(QStringLiteral("STANDARD"));
        // The value 1 skips the dialog. The block keeps MainIniSection in force only for this
        // read.
        DirectPrint = GetRegInt(QStringLiteral("Skriver_VisDialog")) == 1;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setDocName(title);
    printer.setCreator(QStringLiteral("Kvarnel"));
    if (SelectedPrinter.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PdfFileName(title));
    } else {
        printer.setPrinterName(SelectedPrinter);
    }
    if (!DirectPrint && PrinterSetupDialog) {
        if (!PrinterSetupDialog(printer)) {
            LogLine(QStringLiteral("Utskrift avbrutt: ") + title);
            return false;
        }
        // A native output format means a system printer was chosen. Any other format is the PDF
        // printer, which an empty SelectedPrinter stands for.
        if (printer.outputFormat() == QPrinter::NativeFormat) {
            SelectedPrinter = printer.printerName();
        } else {
            SelectedPrinter.clear();
            if (printer.outputFileName().isEmpty()) printer.setOutputFileName(PdfFileName(title));
        }
    }
    // Read back because the dialog can change the orientation. RotatedView carries it to the
    // engine's page set-up.
    landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    RotatedView = landscape;
    bool ok;
    // PDF output goes through the engine's own writer, not through this QPrinter.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        ok = WritePdfJob(printer.outputFileName(), title, landscape);
    else
        ok = RunPrintJob(printer, printer.printerName(), [&printer] { printer.abort(); });
    if (ok) LogLine(QStringLiteral("Utskrift: ") + title);
    PrinterTitle.clear();
    return ok;
}

bool LPTPrint(const QString& title)
{
    PrinterTitle = title;
    const bool ok = LPTPrint();
    PrinterTitle.clear();
    return ok;
}

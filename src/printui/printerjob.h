#pragma once
// Printing a printout (PrintPreView) on the printer the user chooses: a
// system printer through Qt's printing system, or the built-in PDF printer
// (the print engine's own PDF writer). The printer dialog is shown first
// unless the setting "Skriver_VisDialog" is 1.
#include <QString>

#include <functional>

class QPrinter;

// The printer dialog. The windows install one (QPrintDialog); without one
// every job goes straight to the chosen printer. It gets the prepared
// printer (for the PDF printer: PDF output to the job's file) and returns
// false when the user cancels.
extern std::function<bool(QPrinter&)> PrinterSetupDialog;

// Prints PrintPreView on the printer: printer dialog unless
// "Skriver_VisDialog" is 1, job title PrinterTitle ("utskrift" when empty),
// then PrinterTitle is cleared. Returns false when the user cancelled or the
// job failed; a cancelled dialog prints nothing and keeps PrinterTitle.
bool LPTPrint();
// Prints PrintPreView as the job title (empty: "utskrift"): the title
// belongs to this job alone, so a cancelled job leaves no title behind for
// the next printout.
bool LPTPrint(const QString& title);

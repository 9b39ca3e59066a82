#pragma once

class PrintDocument;
class wxPageSetupDialogData;
class wxPrintData;

// The print settings and the print operations: on a system printer, as PostScript on a printer,
// as a PostScript file, and the set-up dialogs. The application makes one instance while
// printing is available (Framework can hold it); its construction makes the settings with the
// toolkit's defaults, its destruction deletes them. The operations are static and answer false
// for a null document or without settings. The settings change only after a successful print
// or a set-up dialog.
class PrinterServer {
public:
  PrinterServer();
  virtual ~PrinterServer();
  PrinterServer(const PrinterServer&) = delete;
  PrinterServer& operator=(const PrinterServer&) = delete;

  // On a system printer, through the print dialog. A failure reports "printing-problem"
  // (false); a cancellation "printing-cancel" (true).
  static bool print(PrintDocument* document);
  // As PostScript, through the framework's PostScript printer and the print dialog.
  static bool printPS(PrintDocument* document);
  // The document as one PostScript page into its output file (a relative name is taken in the
  // user's documents folder), at 10 × "printing-ppi" dots per inch (720 without the
  // preference). False when the file could not be written.
  static bool printPSToFile(PrintDocument* document);
  // Sets the modes for a file; prints nothing.
  static bool printToFile(PrintDocument* document);
  // Checks its arguments; shows nothing.
  static bool preview(PrintDocument* document, PrintDocument* printing);
  static bool printerSetup();
  static bool pageSetup();

  // The PostScript printer without a prompt, on a copy of the settings: for printing into the
  // settings' file without any dialog (tests, scripts). Outcome as printPS.
  static bool printPSWithoutPrompt(PrintDocument* document, int copies = 1);
  // The progress maximum of the last PostScript print.
  static int getLastProgressMaximum() { return m_lastProgressMaximum; }

  static wxPrintData* getPrintData() { return m_printData; }

protected:
  static wxPageSetupDialogData* getPageSetupData() { return m_pageSetupData; }
  virtual void createPrinterObjects();
  virtual void destroyPrinterObjects();

private:
  static bool reportOutcome(bool printed);
  static bool printWithPostScriptPrinter(PrintDocument* document, bool prompt, int copies);
  static wxPrintData* m_printData;
  static wxPageSetupDialogData* m_pageSetupData;
  static int m_lastProgressMaximum;
};

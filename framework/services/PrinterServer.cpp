/*
 * Keeps one static set of print settings and runs print jobs on copies of it, writing back only
 * what should last. print and the two PostScript printer variants set the document's modes, let a
 * printer object drive it and pass the result to reportOutcome. printPSToFile uses no printer: it
 * opens a PostScript context itself and calls the document's hooks in order. A PrinterServer must
 * exist first, since its constructor creates the settings that the operations test for.
 */
#include "framework/services/PrinterServer.h"

#include "framework/foundation/Framework.h"
#include "framework/foundation/MessageFunctions.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/FLocalizationServer.h"
#include "framework/services/PostscriptPrinter.h"
#include "framework/services/PrintDocument.h"
#include "framework/views/CameraView.h"

#include <wx/cmndata.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/printdlg.h>
#include <wx/stdpaths.h>

wxPrintData* PrinterServer::m_printData = nullptr;
wxPageSetupDialogData* PrinterServer::m_pageSetupData = nullptr;
int PrinterServer::m_lastProgressMaximum = 0;

// During construction the virtual call reaches this class's createPrinterObjects, not an override
// in a derived class.
PrinterServer::PrinterServer() { createPrinterObjects(); }

PrinterServer::~PrinterServer() { destroyPrinterObjects(); }

void PrinterServer::createPrinterObjects() {
  // The settings are static, so a second call replaces those in use; pointers obtained from
  // getPrintData before it are then dangling.
  delete m_printData;
  delete m_pageSetupData;
  m_printData = new wxPrintData;
  m_pageSetupData = new wxPageSetupDialogData;
}

void PrinterServer::destroyPrinterObjects() {
  delete m_printData;
  delete m_pageSetupData;
  m_printData = nullptr;
  m_pageSetupData = nullptr;
}

bool PrinterServer::reportOutcome(bool printed) {
  if (printed) return true;
  // A failed print and a cancelled one both arrive as false; only the toolkit's shared last error
  // tells them apart, so no other print may come in between.
  if (wxPrinterBase::GetLastError() == wxPRINTER_ERROR) {
    // The text is passed as an argument, so a percent sign in a translation is not read as a
    // format.
    printError(L"%ls", FLocalizationServer::getText("printing-problem").wc_str());
    return false;
  }
  printInfo(L"%ls", FLocalizationServer::getText("printing-cancel").wc_str());
  return true;
}

bool PrinterServer::print(PrintDocument* document) {
  if (!document || !m_printData) return false;
  document->setPostScriptMode(false);
  document->setFileOutputMode(false);
  wxPrintDialogData data(*m_printData);
  wxPrinter printer(&data);
  const bool printed = printer.Print(nullptr, document, true);
  // Keeps the choices made in the dialog for the next job, but only once the job has succeeded.
  if (printed) *m_printData = printer.GetPrintDialogData().GetPrintData();
  return reportOutcome(printed);
}

bool PrinterServer::printPS(PrintDocument* document) {
  return printWithPostScriptPrinter(document, true, 0);
}

bool PrinterServer::printPSWithoutPrompt(PrintDocument* document, int copies) {
  return printWithPostScriptPrinter(document, false, copies);
}

bool PrinterServer::printWithPostScriptPrinter(PrintDocument* document, bool prompt, int copies) {
  if (!document || !m_printData) return false;
  document->setPostScriptMode(true);
  // Without a prompt the printer writes into the settings' file.
  document->setFileOutputMode(!prompt);
  wxPrintDialogData data(*m_printData);
  if (!prompt) {
    // These two overrides go into the local copy, so the shared settings keep their own copies and
    // print mode.
    data.SetNoCopies(copies);
    data.GetPrintData().SetPrintMode(wxPRINT_MODE_FILE);
  }
  PostscriptPrinter printer(&data);
  const bool printed = printer.Print(nullptr, document, prompt);
  // Recorded whatever the outcome; it is 0 when the printer stopped before counting its pages.
  m_lastProgressMaximum = printer.getProgressMaximum();
  // Without a prompt nothing is written back, or the forced file mode would stay for later jobs.
  if (printed && prompt) *m_printData = printer.GetPrintDialogData().GetPrintData();
  return reportOutcome(printed);
}

bool PrinterServer::printPSToFile(PrintDocument* document) {
  if (!document || !m_printData) return false;
  document->setPostScriptMode(true);
  document->setFileOutputMode(true);
  const Param* ppi = Preferences::find("printing-ppi");
  // A preference of 30 asks for 300 dots per inch, which the user scale below turns into 600 / 300
  // = 2. Zero or less is refused, as that scale divides by it.
  const int resolution = ppi ? 10 * ppi->getIntValue() : 720;
  if (resolution <= 0) return false;

  // A relative name lands in the user's documents, not wherever the program was started.
  wxFileName output(document->getFilenameOutput());
  if (!output.IsAbsolute()) output.MakeAbsolute(wxStandardPaths::Get().GetDocumentsDir());
  wxPrintData data(*m_printData);
  data.SetFilename(output.GetFullPath());
  data.SetPrintMode(wxPRINT_MODE_FILE);
  // Nothing must remain of an earlier output when this one cannot be written.
  if (output.FileExists() && !wxRemoveFile(output.GetFullPath())) return false;
  PostScriptDC dc(data);
  int width = 1024, height = 1024;
  // The viewport of the current camera view gives the extent of the bounding box; without one it
  // is 1024 by 1024.
  if (CameraView* camera = Framework::getCurrentCameraView()) {
    const Vector2s& viewport = camera->getViewportSize();
    width = viewport.x();
    height = viewport.y();
  }
  dc.CalcBoundingBox(0, 0);
  dc.CalcBoundingBox(width, height);
  {
    wxLogNull quiet;  // the context reports a file it cannot open itself; we answer false
    if (!dc.StartDoc(wxString())) return false;
  }
  // The toolkit's PostScript context is fixed at 600 dots per inch: the document draws at the
  // resolution asked, scaled to it.
  dc.SetUserScale(600.0 / resolution, 600.0 / resolution);
  document->onBeginDocument(1, 1);
  dc.StartPage();
  // The line settings go into the page's own output, so they must follow StartPage and precede the
  // drawing they affect.
  dc.InitLines();
  document->drawPagePS(&dc, 1, true);
  dc.EndPage();
  // Ends the document before the document's end hook and the check of the file's size, so both
  // come after the output is complete.
  dc.EndDoc();
  document->onEndDocument();
  // Success is judged by the file on disk: it must exist and not be empty.
  return output.FileExists() && output.GetSize() > 0;
}

bool PrinterServer::printToFile(PrintDocument* document) {
  if (!document || !m_printData) return false;
  document->setPostScriptMode(false);
  document->setFileOutputMode(true);
  return true;
}

bool PrinterServer::preview(PrintDocument* document, PrintDocument* printing) {
  return document && printing && m_printData;
}

bool PrinterServer::printerSetup() {
  if (!m_printData) return false;
  // The dialog works on temporary page data and only the print data is kept; margins chosen here
  // are lost, unlike in pageSetup.
  wxPageSetupDialogData data(*m_printData);
  wxPageSetupDialog dialog(nullptr, &data);
  dialog.ShowModal();
  *m_printData = dialog.GetPageSetupDialogData().GetPrintData();
  return true;
}

bool PrinterServer::pageSetup() {
  if (!m_pageSetupData || !m_printData) return false;
  // The page data holds its own copy of the print data, so it is refreshed first; otherwise the
  // dialog would open with outdated settings and write them back.
  m_pageSetupData->SetPrintData(*m_printData);
  wxPageSetupDialog dialog(nullptr, m_pageSetupData);
  dialog.ShowModal();
  *m_printData = dialog.GetPageSetupDialogData().GetPrintData();
  *m_pageSetupData = dialog.GetPageSetupDialogData();
  return true;
}

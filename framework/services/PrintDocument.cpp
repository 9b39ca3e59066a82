/*
 * Adapts the toolkit's printout call-backs to hooks that a document overrides. The defaults draw
 * nothing and report no pages, and the two mode flags, set before printing, choose the drawing
 * hook and tell it whether output goes to a file.
 */
#include "framework/services/PrintDocument.h"

#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"

#include <wx/dc.h>

PrintDocument::PrintDocument(const wxString& title) : wxPrintout(title), m_filenameOutput("output.ps") {
  if (const Param* output = Preferences::find("printing-file-output"))
    m_filenameOutput = output->getStringValue();
}

void PrintDocument::drawPage(wxDC*, int, bool) {}
void PrintDocument::drawPagePS(wxDC*, int, bool) {}
bool PrintDocument::hasPage(int) { return false; }
void PrintDocument::onPreparePrinting() {}
bool PrintDocument::onBeginDocument(int, int) { return true; }
bool PrintDocument::isPreview() { return IsPreview(); }
void PrintDocument::onEndDocument() {}

void PrintDocument::getPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage) {
  *minPage = *maxPage = *fromPage = *toPage = 0;
}

bool PrintDocument::OnBeginDocument(int from, int to) {
  // The toolkit's own step opens the device context's document; its answer is not ours.
  wxPrintout::OnBeginDocument(from, to);
  // A false answer here makes the printer give up the job.
  return onBeginDocument(from, to);
}

void PrintDocument::OnEndDocument() {
  // The document's hook runs first, while the context's document is still open.
  onEndDocument();
  wxPrintout::OnEndDocument();
}

bool PrintDocument::OnPrintPage(int page) {
  wxDC* dc = GetDC();
  if (!dc) return false;
  if (m_postScript)
    drawPagePS(dc, page, m_fileOutput);
  else
    drawPage(dc, page, m_fileOutput);
  // The next page may use the same context, so an origin or scale set while drawing must not carry
  // over.
  dc->SetDeviceOrigin(0, 0);
  dc->SetUserScale(1.0, 1.0);
  return true;
}

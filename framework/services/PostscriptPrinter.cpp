/*
 * Runs a print job page by page on the toolkit's printing classes and measures pages for the
 * preview. Print settles the page range first, obtains a device context from the dialog or
 * straight from the settings, tells the printout its measures, and only then drives the document
 * and page call-backs. Outcome and abort request live in the toolkit's static sm_lastError and
 * sm_abortIt, so they are shared by all printers. The preview computes its own page size from the
 * paper and hands real printing to a temporary PostscriptPrinter.
 */
#include "framework/services/PostscriptPrinter.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/generic/dcpsg.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/paper.h>
#include <wx/printdlg.h>
#include <wx/progdlg.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>

wxIMPLEMENT_DYNAMIC_CLASS(PostscriptPrinter, wxPrinterBase);
wxIMPLEMENT_CLASS(PostscriptPrintPreview, wxPrintPreviewBase);

void PostScriptDC::InitLines() {
  if (!IsOk()) return;
  // PsPrint belongs to the implementation object behind the context, hence the cast; with another
  // implementation nothing is written.
  auto* impl = dynamic_cast<wxPostScriptDCImpl*>(GetImpl());
  if (impl) impl->PsPrint("1 setlinecap\n1 setlinejoin\n");
}

namespace {

// Pixels per inch of the display, truncated, from its size in pixels and millimetres.
void screenPPI(int& x, int& y) {
  const wxSize pixels = wxGetDisplaySize();
  const wxSize mm = wxGetDisplaySizeMM();
  // 1920 pixels across 508 mm give 1920 * 25.4 / 508 = 96. A display that reports no size in
  // millimetres gives 0 instead of a division by zero.
  x = mm.x > 0 ? static_cast<int>(pixels.x * 25.4 / mm.x) : 0;
  y = mm.y > 0 ? static_cast<int>(pixels.y * 25.4 / mm.y) : 0;
}

}  // namespace

PostscriptPrinter::PostscriptPrinter(wxPrintDialogData* data) : wxPrinterBase(data) {}

wxDC* PostscriptPrinter::PrintDialog(wxWindow* parent) {
  wxPrintDialog dialog(parent, &m_printDialogData);
  if (dialog.ShowModal() != wxID_OK) {
    sm_lastError = wxPRINTER_CANCELLED;
    return nullptr;
  }
  // The caller owns this context and must delete it; Print puts it in a unique_ptr.
  wxDC* dc = dialog.GetPrintDC();
  // Copying the dialog's data back is what makes the chosen range and number of copies count:
  // Print reads them after this call.
  m_printDialogData = dialog.GetPrintDialogData();
  sm_lastError = dc ? wxPRINTER_NO_ERROR : wxPRINTER_ERROR;
  return dc;
}

bool PostscriptPrinter::Setup(wxWindow* parent) {
  wxPageSetupDialogData data(m_printDialogData.GetPrintData());
  wxPageSetupDialog dialog(parent, &data);
  if (dialog.ShowModal() != wxID_OK) return false;
  // Only the print data is taken back; margins entered in the dialog are dropped with it.
  m_printDialogData.SetPrintData(dialog.GetPageSetupDialogData().GetPrintData());
  return true;
}

bool PostscriptPrinter::Print(wxWindow* parent, wxPrintout* printout, bool prompt) {
  // The abort flag is static, so a request left from an earlier job would stop this one at once if
  // it were not cleared.
  sm_abortIt = false;
  sm_abortWindow = nullptr;
  m_progressMaximum = 0;
  if (!printout) {
    sm_lastError = wxPRINTER_ERROR;
    return false;
  }
  // Without a preview attached, the printout's IsPreview answers false while it prints.
  printout->SetPreview(nullptr);
  int minPage = 0, maxPage = 0, fromPage = 0, toPage = 0;
  printout->GetPageInfo(&minPage, &maxPage, &fromPage, &toPage);
  if (maxPage == 0) {
    sm_lastError = wxPRINTER_ERROR;
    return false;
  }
  m_printDialogData.SetMinPage(minPage);
  m_printDialogData.SetMaxPage(maxPage);
  // A zero means the printout has no wish, and the page already in the dialog data stays.
  if (fromPage != 0) m_printDialogData.SetFromPage(fromPage);
  if (toPage != 0) m_printDialogData.SetToPage(toPage);
  if (minPage != 0) {
    m_printDialogData.EnablePageNumbers(true);
    // With pages 1 to 5, a range of 0 to 9 becomes 1 to 5. The printout must report a minimum no
    // greater than its maximum, as std::clamp requires.
    m_printDialogData.SetFromPage(std::clamp(m_printDialogData.GetFromPage(), minPage, maxPage));
    m_printDialogData.SetToPage(std::clamp(m_printDialogData.GetToPage(), minPage, maxPage));
  } else {
    m_printDialogData.EnablePageNumbers(false);
  }

  std::unique_ptr<wxDC> dc;
  if (prompt) {
    dc.reset(PrintDialog(parent));
    // PrintDialog has already recorded whether this was a cancellation or an error.
    if (!dc) return false;
  } else {
    dc = std::make_unique<wxPostScriptDC>(m_printDialogData.GetPrintData());
  }
  if (!dc->IsOk()) {
    sm_lastError = wxPRINTER_ERROR;
    return false;
  }

  int x = 0, y = 0;
  screenPPI(x, y);
  printout->SetPPIScreen(x, y);
  // The printout only borrows the context; it must have it, and the measures below, before
  // OnPreparePrinting, where a document may lay out its pages.
  printout->SetDC(dc.get());
  int w = 0, h = 0, wmm = 0, hmm = 0;
  dc->GetSize(&w, &h);
  dc->GetSizeMM(&wmm, &hmm);
  printout->SetPageSizePixels(w, h);
  printout->SetPageSizeMM(wmm, hmm);
  printout->SetPPIPrinter(wmm > 0 ? static_cast<int>(w * 25.4 / wmm) : 0,
                          hmm > 0 ? static_cast<int>(h * 25.4 / hmm) : 0);

  wxBeginBusyCursor();
  printout->OnPreparePrinting();
  // Read only now, because the dialog may have changed the range and the copies.
  const int from = m_printDialogData.GetFromPage();
  const int to = m_printDialogData.GetToPage();
  const int copies = m_printDialogData.GetNoCopies();
  // Two copies of pages 1 to 3 give 2 * (3 - 1 + 1) = 6. The dialog below gets at least 1, even
  // when no copies are asked or the range is reversed.
  m_progressMaximum = copies * (to - from + 1);
  auto progress = std::make_unique<wxProgressDialog>(
      printout->GetTitle(), _("Printing..."), std::max(1, m_progressMaximum), parent,
      wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_AUTO_HIDE);
  printout->OnBeginPrinting();
  sm_lastError = wxPRINTER_NO_ERROR;
  bool keepGoing = true;
  int handled = 0;
  bool busy = true;
  for (int copy = 1; copy <= copies && keepGoing; ++copy) {
    if (!printout->OnBeginDocument(from, to)) {
      // The busy cursor ends before the error is shown, and the flag keeps it from being ended a
      // second time after the loop.
      wxEndBusyCursor();
      busy = false;
      wxLogError(_("Could not start printing."));
      sm_lastError = wxPRINTER_ERROR;
      break;
    }
    if (sm_abortIt) {
      sm_lastError = wxPRINTER_CANCELLED;
      break;
    }
    // HasPage can end a copy before the range does, so the progress may stop short of its maximum.
    for (int page = from; keepGoing && page <= to && printout->HasPage(page); ++page) {
      if (sm_abortIt) {
        keepGoing = false;
        sm_lastError = wxPRINTER_CANCELLED;
        break;
      }
      // The bar shows pages already handled while the text counts from one: the first page is
      // value 0, "page 1". The count runs on through all copies.
      const bool goOn = progress->Update(handled, wxString::Format(_("Printing page %d..."), handled + 1));
      ++handled;
      if (goOn) {
        dc->StartPage();
        printout->OnPrintPage(page);
        dc->EndPage();
      } else {
        // A cancelled page is not drawn; clearing keepGoing ends both loops, yet OnEndDocument
        // still closes the document that was begun.
        sm_abortIt = true;
        sm_lastError = wxPRINTER_CANCELLED;
        keepGoing = false;
      }
      // Lets pending events in between pages, so that an abort request can arrive before the next
      // page is tested.
      wxSafeYield(nullptr, true);
    }
    printout->OnEndDocument();
  }
  printout->OnEndPrinting();
  progress.reset();
  if (busy) wxEndBusyCursor();
  // The context is destroyed on return, so the printout must not keep a pointer to it.
  printout->SetDC(nullptr);
  return sm_lastError == wxPRINTER_NO_ERROR;
}

PostscriptPrintPreview::PostscriptPrintPreview(wxPrintout* preview, wxPrintout* printing,
                                               wxPrintDialogData* data)
    : wxPrintPreviewBase(preview, printing, data) {
  // Called here because a virtual call made while the base is being constructed cannot reach this
  // class's version.
  DetermineScaling();
}

PostscriptPrintPreview::PostscriptPrintPreview(wxPrintout* preview, wxPrintout* printing,
                                               wxPrintData* data)
    : wxPrintPreviewBase(preview, printing, data) {
  DetermineScaling();
}

bool PostscriptPrintPreview::Print(bool interactive) {
  if (!m_printPrintout) return false;
  PostscriptPrinter printer(&m_printDialogData);
  return printer.Print(m_previewFrame, m_printPrintout, interactive);
}

void PostscriptPrintPreview::DetermineScaling() {
  const wxPrintPaperType* paper =
      wxThePrintPaperDatabase ? wxThePrintPaperDatabase->FindPaperType(m_printDialogData.GetPrintData().GetPaperId())
                              : nullptr;
  // An unknown paper is measured as A4; if that is not found either, no measure is set.
  if (!paper && wxThePrintPaperDatabase) paper = wxThePrintPaperDatabase->FindPaperType(wxPAPER_A4);
  if (!paper) return;
  int sx = 0, sy = 0;
  screenPPI(sx, sy);
  m_previewPrintout->SetPPIScreen(sx, sy);
  // The PostScript context of wxWidgets 3.2 works at a fixed 600 dots per inch.
  const int resolution = 600;
  m_previewPrintout->SetPPIPrinter(resolution, resolution);
  const wxSize points = paper->GetSizeDeviceUnits();
  // Points are 1/72 inch, so a width of 595 points becomes 595 * 600 / 72 = 4958 pixels.
  // Multiplying first keeps the integer division from losing more than a fraction of a pixel.
  wxSize pixels(points.x * resolution / 72, points.y * resolution / 72);
  // The paper database holds tenths of a millimetre: 2100 becomes 210.
  wxSize mm(paper->GetWidth() / 10, paper->GetHeight() / 10);
  // Paper sizes are stored upright, so landscape swaps both measures together.
  if (m_printDialogData.GetPrintData().GetOrientation() == wxLANDSCAPE) {
    pixels = wxSize(pixels.y, pixels.x);
    mm = wxSize(mm.y, mm.x);
  }
  m_pageWidth = pixels.x;
  m_pageHeight = pixels.y;
  m_previewPrintout->SetPageSizePixels(pixels.x, pixels.y);
  m_previewPrintout->SetPageSizeMM(mm.x, mm.y);
}

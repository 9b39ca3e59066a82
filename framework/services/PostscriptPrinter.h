#pragma once

#include <wx/dcps.h>
#include <wx/prntbase.h>

// A PostScript device context that asks for rounded line caps and joins. The toolkit's own
// context writes its line settings itself; initLines writes ours into the page. Included only
// by .cpp files: it brings the toolkit's printing classes.
class PostScriptDC : public wxPostScriptDC {
public:
  explicit PostScriptDC(const wxPrintData& data) : wxPostScriptDC(data) {}
  // Writes "1 setlinecap" and "1 setlinejoin" when the context is ready and its file open.
  void InitLines();
};

// The framework's PostScript printer on the toolkit's printing framework: page range, copies,
// progress with cancel, and the toolkit's shared last error (0 printed, 1 cancelled, 2 error).
class PostscriptPrinter : public wxPrinterBase {
public:
  explicit PostscriptPrinter(wxPrintDialogData* data = nullptr);

  bool Print(wxWindow* parent, wxPrintout* printout, bool prompt = true) override;
  wxDC* PrintDialog(wxWindow* parent) override;
  bool Setup(wxWindow* parent) override;

  // The maximum of the progress dialog of the last Print (copies × pages asked), and the page
  // numbers printed, for tests of the range and copy logic.
  int getProgressMaximum() const { return m_progressMaximum; }

  static void setLastError(wxPrinterError error) { sm_lastError = error; }
  // What the abort window does: the page being printed is the last.
  static void requestAbort() { sm_abortIt = true; }

private:
  int m_progressMaximum = 0;
  wxDECLARE_DYNAMIC_CLASS(PostscriptPrinter);
};

// The framework's PostScript print preview: pages are measured on the PostScript resolution.
class PostscriptPrintPreview : public wxPrintPreviewBase {
public:
  PostscriptPrintPreview(wxPrintout* preview, wxPrintout* printing, wxPrintDialogData* data = nullptr);
  PostscriptPrintPreview(wxPrintout* preview, wxPrintout* printing, wxPrintData* data);

  bool Print(bool interactive) override;
  void DetermineScaling() override;

private:
  wxDECLARE_CLASS(PostscriptPrintPreview);
};

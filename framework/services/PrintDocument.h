#pragma once

#include <wx/print.h>

// A document to print: a printout whose pages a derived class draws (drawPage on a printer,
// drawPagePS in PostScript mode). The toolkit's call-backs forward to the lower-case operations.
// Included only by .cpp files: it brings the toolkit's printing classes.
class PrintDocument : public wxPrintout {
public:
  // The output file is "output.ps", or the preference "printing-file-output" where it exists.
  explicit PrintDocument(const wxString& title = "Quadrel");
  ~PrintDocument() override = default;

  void setFilenameOutput(const wxString& name) { m_filenameOutput = name; }
  const wxString& getFilenameOutput() const { return m_filenameOutput; }
  void setFileOutputMode(bool fileOutput) { m_fileOutput = fileOutput; }
  bool isFileOutput() const { return m_fileOutput; }
  void setPostScriptMode(bool postScript) { m_postScript = postScript; }
  bool isPostScript() const { return m_postScript; }

  void getPPIScreen(int* x, int* y) { GetPPIScreen(x, y); }
  void getPPIPrinter(int* x, int* y) { GetPPIPrinter(x, y); }
  void getPageSizePixels(int* w, int* h) { GetPageSizePixels(w, h); }
  void getPageSizeMM(int* w, int* h) { GetPageSizeMM(w, h); }

  virtual void drawPage(wxDC* dc, int page, bool toFile);
  virtual void drawPagePS(wxDC* dc, int page, bool toFile);
  virtual bool hasPage(int page);
  virtual void onPreparePrinting();
  virtual bool onBeginDocument(int from, int to);
  virtual bool isPreview();
  virtual void onEndDocument();
  // A document must override it: a maximum page of 0 cannot be printed.
  virtual void getPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage);

private:
  bool OnPrintPage(int page) override;
  bool HasPage(int page) override { return hasPage(page); }
  void OnPreparePrinting() override { onPreparePrinting(); }
  bool OnBeginDocument(int from, int to) override;
  void OnEndDocument() override;
  void GetPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage) override {
    getPageInfo(minPage, maxPage, fromPage, toPage);
  }

  wxString m_filenameOutput;
  bool m_fileOutput = false;
  bool m_postScript = false;
};

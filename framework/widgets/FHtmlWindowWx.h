#pragma once

#include "framework/widgets/FWindowWx.h"

#include <wx/html/htmlwin.h>

class FHtmlWindow;

// The HTML view of an FHtmlWindow (style 2: never scroll bars). A clicked link becomes one
// script command, framework launch-url with the target as one string word, run inside the
// handlers' guard; the view itself never follows it. Nothing is fetched from the network:
// only pages and images from local files and archives open.
class FHtmlWindowWx : public wxHtmlWindow, public FWindowPeer {
public:
  FHtmlWindowWx() = default;
  FHtmlWindowWx(FHtmlWindow* window, wxWindow* parent);
  ~FHtmlWindowWx() override;

  void detachFrameworkWindow() override { m_window = nullptr; }
  bool AcceptsFocus() const override;
  void OnLinkClicked(const wxHtmlLinkInfo& link) override;
  wxHtmlOpeningStatus OnOpeningURL(wxHtmlURLType type, const wxString& url, wxString* redirect) const override;

  // The command a click on a link to target runs.
  static wxString linkCommand(const wxString& target);

private:
  FHtmlWindow* m_window = nullptr;

  wxDECLARE_DYNAMIC_CLASS(FHtmlWindowWx);
};

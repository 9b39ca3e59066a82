/*
 * Connects the toolkit's HTML view to its framework window, taking over geometry, enabled state
 * and focus rule. Clicked links become script commands, and each address the view wants to open is
 * first checked by its scheme.
 */
#include "framework/widgets/FHtmlWindowWx.h"

#include "framework/foundation/CommandManager.h"
#include "framework/foundation/ScriptQuoting.h"
#include "framework/widgets/FExceptionGuard.h"
#include "framework/widgets/FHtmlWindow.h"

#include <wx/uri.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(FHtmlWindowWx, wxHtmlWindow);

FHtmlWindowWx::FHtmlWindowWx(FHtmlWindow* window, wxWindow* parent)
    : wxHtmlWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_NEVER, "FHtmlWindowWx"),
      m_window(window) {
  if (!m_window) return;
  // Negative sizes become 0, since -1 would mean a default size to the toolkit; the flag makes a
  // position of -1 count literally.
  SetSize(m_window->getXPosition(), m_window->getYPosition(), std::max(m_window->getWidth(), 0),
          std::max(m_window->getHeight(), 0), wxSIZE_ALLOW_MINUS_ONE);
  Enable(m_window->isEnabled());
}

FHtmlWindowWx::~FHtmlWindowWx() {
  if (m_window) m_window->onPeerDestroyed(this);
  m_window = nullptr;
}

bool FHtmlWindowWx::AcceptsFocus() const {
  return m_window ? m_window->isFocusable() : wxHtmlWindow::AcceptsFocus();
}

wxString FHtmlWindowWx::linkCommand(const wxString& target) {
  return scriptCommand("framework", "launch-url", {target});
}

void FHtmlWindowWx::OnLinkClicked(const wxHtmlLinkInfo& link) {
  // The base handler is not called, as it would load the target into this view.
  runGuarded([&] { CommandManager::eval(linkCommand(link.GetHref()), false); });
}

wxHtmlOpeningStatus FHtmlWindowWx::OnOpeningURL(wxHtmlURLType, const wxString& url, wxString*) const {
  // Anything with a network scheme stays out, whatever file-system handlers are installed.
  const wxString scheme = wxURI(url).GetScheme().Lower();
  // A one-letter scheme is a Windows drive: C:\page.html parses with scheme c.
  const bool local = scheme.empty() || scheme == "file" || scheme == "memory" || scheme.length() == 1;
  return local ? wxHTML_OPEN : wxHTML_BLOCK;
}

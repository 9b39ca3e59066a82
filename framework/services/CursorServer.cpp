/*
 * Sets the pointer of one window or of the whole application, and makes cursors from images. The
 * last standard type requested and the last custom name found are kept in static fields, whichever
 * window they were for. The FWindow setter finds the toolkit window and hands over to the wxWindow
 * setter, and the bitmap and file makers both end in createCursorFromImage.
 */
#include "framework/services/CursorServer.h"

#include "framework/foundation/MessageFunctions.h"
#include "framework/foundation/SignalManager.h"
#include "framework/services/ResourceEntryFile.h"
#include "framework/services/ResourceServer.h"
#include "framework/widgets/FWindow.h"

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/utils.h>
#include <wx/window.h>

int32_t CursorServer::m_lastStandartCursorType = 1;
wxString CursorServer::m_lastCustomCursorName;
bool CursorServer::m_needToInit = true;

CursorServer::CursorServer() {
  if (m_needToInit) build();
}

bool CursorServer::build() {
  m_needToInit = false;
  return true;
}

bool CursorServer::setStandardCursor(StandardCursorType type, wxWindow* window) {
  // Stored as requested, before the range check: type 999 shows the arrow, yet
  // getStandardCursorType answers 999.
  m_lastStandartCursorType = type;
  const wxStockCursor stock = type > wxCURSOR_NONE && type < wxCURSOR_MAX ? static_cast<wxStockCursor>(type) : wxCURSOR_ARROW;
  if (window) return window->SetCursor(wxCursor(stock));
  wxSetCursor(wxCursor(stock));
  return true;
}

bool CursorServer::setStandardCursor(StandardCursorType type, FWindow* window) {
  // The cast selects the wxWindow overload; a bare nullptr would fit both overloads.
  if (!window) return setStandardCursor(type, static_cast<wxWindow*>(nullptr));
  wxWindow* peer = window->getWxWindow();
  if (!peer) {
    m_lastStandartCursorType = type;
    return false;
  }
  return setStandardCursor(type, peer);
}

bool CursorServer::setCustomCursor(const wxString& name, wxWindow* window) {
  wxCursor* cursor = ResourceServer::getBitmapCursor(name);
  if (!cursor) {
    // This also makes the arrow the stored standard type, while the stored custom name stays that
    // of the last cursor found.
    setStandardCursor(CURSOR_ARROW, window);
    return false;
  }
  m_lastCustomCursorName = name;
  if (window) window->SetCursor(*cursor);
  else wxSetCursor(*cursor);
  return true;
}

void CursorServer::beginBusyCursor() {
  // The toolkit goes first, so receivers of the signal already find wxIsBusy true.
  wxBeginBusyCursor();
  SignalManager::signalBeginBusyCursor();
}

void CursorServer::endBusyCursor() {
  // An end without a begin sends no signal. After two begins, two ends pass this test and a third
  // does not.
  if (!wxIsBusy()) return;
  wxEndBusyCursor();
  SignalManager::signalEndBusyCursor();
}

wxCursor* CursorServer::createCursorFromImage(const wxString&, wxImage* image, int hotSpotX, int hotSpotY) {
  if (!image || !image->IsOk()) return nullptr;
  // The wxCursor constructor reads the hot spot from these options, so they must be set before it
  // runs.
  image->SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, hotSpotX);
  image->SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, hotSpotY);
  image->SetMaskColour(0, 0, 0);
  return new wxCursor(*image);
}

wxCursor* CursorServer::createCursorFromBitmap(const wxString& name, wxBitmap* bitmap, int hotSpotX, int hotSpotY) {
  if (!bitmap || !bitmap->IsOk()) return nullptr;
  // The conversion makes a separate image, so the mask and options do not touch the caller's
  // bitmap.
  wxImage image = bitmap->ConvertToImage();
  return createCursorFromImage(name, &image, hotSpotX, hotSpotY);
}

wxCursor* CursorServer::createCursorFromBitmapFile(const wxString& name, const wxString& file, int hotSpotX, int hotSpotY) {
  wxImage image;
  if (!loadBoundedPng(file, image)) {
    printLog(L"CursorServer::cursorFromBitmap => '%ls' not OK !", file.wc_str());
    return nullptr;
  }
  return createCursorFromImage(name, &image, hotSpotX, hotSpotY);
}

void CursorServer::destroyCursor(wxCursor*& cursor) {
  // Resetting the caller's pointer makes a second call harmless.
  delete cursor;
  cursor = nullptr;
}

int CursorServer::getStandardCursorHeight() {
  const int height = wxSystemSettings::GetMetric(wxSYS_CURSOR_Y, nullptr);
  return height > 0 ? height : 32;
}

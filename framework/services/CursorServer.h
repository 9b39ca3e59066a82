#pragma once

#include <wx/string.h>

#include <cstdint>

class FWindow;
class wxBitmap;
class wxCursor;
class wxImage;
class wxWindow;

// Sets the mouse cursor of a window or of the whole application: the toolkit's stock cursors
// (numbered as the toolkit's 2.8 series numbered them, which the 3.2 series keeps for the ones
// used here), named bitmap cursors of the resource server, cursors made from images, and the
// busy cursor. Every operation callers use is static.
class CursorServer {
public:
  // The toolkit's stock cursor numbers; those the system uses.
  using StandardCursorType = int32_t;
  enum : int32_t { CURSOR_ARROW = 1, CURSOR_SIZENS = 19, CURSOR_SIZEWE = 21, CURSOR_WAIT = 24, CURSOR_BLANK = 26 };

  CursorServer();
  virtual ~CursorServer() = default;

  static int getStandardCursorType() { return m_lastStandartCursorType; }
  // The height of the toolkit's standard pointer in pixels (32 when the toolkit does not say).
  static int getStandardCursorHeight();
  // Stores the type; with a window gives it that cursor and answers whether the window took it
  // (false without a peer); without, makes it the application's cursor and answers true. A type
  // outside the toolkit's stock cursors gives the arrow.
  static bool setStandardCursor(StandardCursorType type, FWindow* window);
  static bool setStandardCursor(StandardCursorType type, wxWindow* window);
  // The resource server's cursor of that name on the window (or the application); without one
  // the arrow is set and the answer is false.
  static bool setCustomCursor(const wxString& name, wxWindow* window);
  static wxString getCustomCursorName() { return m_lastCustomCursorName; }
  // Nests: each begin needs one end. The busy signals go out once a call.
  static void beginBusyCursor();
  // Only while the busy cursor shows.
  static void endBusyCursor();

  // New cursors, owned by the caller (destroyCursor). The name is not used. The image is
  // changed in place: its hot spot options are set and its mask is black.
  static wxCursor* createCursorFromImage(const wxString& name, wxImage* image, int hotSpotX, int hotSpotY);
  static wxCursor* createCursorFromBitmap(const wxString& name, wxBitmap* bitmap, int hotSpotX, int hotSpotY);
  // Null, with a log line, when the file does not load as a PNG image.
  static wxCursor* createCursorFromBitmapFile(const wxString& name, const wxString& file, int hotSpotX, int hotSpotY);
  // Resource cursor files are not read: always null.
  static wxCursor* createCursorFromResourceFile(const wxString&, const wxString&) { return nullptr; }
  static void destroyCursor(wxCursor*& cursor);

protected:
  static bool build();
  static void destroy() {}

private:
  static int32_t m_lastStandartCursorType;
  static wxString m_lastCustomCursorName;
  static bool m_needToInit;
};

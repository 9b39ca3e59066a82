/*
 * Asks wxWidgets for the primary display's size and client area and joins the rectangles of all
 * monitors into one. The per-screen queries only set the built flag.
 */
#include "framework/services/FScreenDeviceServer.h"

#include <wx/display.h>
#include <wx/gdicmn.h>

bool FScreenDeviceServer::m_built = false;

void FScreenDeviceServer::getSize(int& width, int& height) { wxDisplaySize(&width, &height); }

void FScreenDeviceServer::getClientSize(int& x, int& y, int& width, int& height) {
  wxClientDisplayRect(&x, &y, &width, &height);
}

void FScreenDeviceServer::hackGetTotalScreensSize(int& x, int& y, int& width, int& height) {
  wxRect desktop;
  // Monitors of 1920x1080 at (0, 0) and 1280x1024 at (-1280, 0) give x -1280, y 0, width 3200 and
  // height 1080, so the origin can be negative.
  for (unsigned i = 0; i < wxDisplay::GetCount(); ++i)
    desktop = desktop.IsEmpty() ? wxDisplay(i).GetGeometry() : desktop.Union(wxDisplay(i).GetGeometry());
  x = desktop.x;
  y = desktop.y;
  width = desktop.width;
  height = desktop.height;
}

int FScreenDeviceServer::getNumberOfScreens() {
  build();
  return 0;
}

void FScreenDeviceServer::getScreenSize(int&, int&, int) { build(); }

void FScreenDeviceServer::getScreenRect(int&, int&, int&, int&, int) { build(); }

void FScreenDeviceServer::getScreenClientRect(int&, int&, int&, int&, int) { build(); }

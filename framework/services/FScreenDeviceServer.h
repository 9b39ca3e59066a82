#pragma once

// Questions about the screen; they need the display. Per-screen information is not kept:
// callers get the primary display through getSize and getClientSize and the whole desktop
// through hackGetTotalScreensSize. All static.
class FScreenDeviceServer {
public:
  FScreenDeviceServer() = delete;

  static void build() { m_built = true; }
  static bool isBuilt() { return m_built; }

  // The primary display's size.
  static void getSize(int& width, int& height);
  // The primary display's client area, without panels and task bars.
  static void getClientSize(int& x, int& y, int& width, int& height);
  // The rectangle of the whole desktop over all monitors.
  static void hackGetTotalScreensSize(int& x, int& y, int& width, int& height);

  // Always 0; the per-screen queries leave their outputs as they were.
  static int getNumberOfScreens();
  static void getScreenSize(int& width, int& height, int screen);
  static void getScreenRect(int& x, int& y, int& width, int& height, int screen);
  static void getScreenClientRect(int& x, int& y, int& width, int& height, int screen);

private:
  static bool m_built;
};

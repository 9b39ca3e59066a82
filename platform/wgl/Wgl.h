#pragma once

#include <cstdint>
#include <string>
#include <vector>

class wxWindow;

// The window-system binding of OpenGL that the graphic driver is written against: drawables
// (the surfaces a context draws into), pixel formats, rendering contexts with display-list
// sharing, making a context current, swapping, the display mode and off-screen buffers.
//
// It stands on GLX through wxGLCanvas and wxGLContext. A window drawable is a wxGLCanvas, whose
// pixel format is fixed when the canvas is created; a memory bitmap is a framebuffer object of a
// hidden context (a 1x1 GLX pixel buffer); an off-screen buffer is a framebuffer object of the
// window's own context. Contexts are compatibility contexts (fixed-function OpenGL, display
// lists, stipple). Everything runs on the user-interface thread.
//
// No toolkit header appears here, so that the driver's own files stay free of them.

// A pixel format, as asked for and as obtained. Colour bits count red, green and blue together
// (alpha apart); accumulation bits count all four accumulation channels together.
struct WglPixelFormat {
  bool drawToBitmap = false;
  bool doubleBuffer = false;
  uint32_t colorBits = 0;
  uint32_t alphaBits = 0;
  uint32_t accumBits = 0;
  uint32_t depthBits = 0;
  uint32_t stencilBits = 0;
};

class WglDrawable;
class WglContext;

// A drawable and a context handed in together (a context made elsewhere that a driver adopts).
struct WglHandles {
  WglDrawable* drawable = nullptr;
  WglContext* context = nullptr;
};

namespace Wgl {

// The drawable of a window. A wxGLCanvas is used as it is; any other window gets a child canvas
// with the asked format that fills its client area and follows its size. Null when the window is
// null or no visual has the format. The drawable is released with releaseDrawable; a child canvas
// made here is destroyed then (or with its parent, whichever comes first).
WglDrawable* getWindowDrawable(wxWindow* window, const WglPixelFormat& format);

// A memory bitmap of the given size: what a context made on it draws lands in a framebuffer
// object of that size (red, green, blue and alpha 8 bits, depth as asked; no stencil, no
// accumulation). Null when the display has no pixel-buffer configuration.
WglDrawable* createBitmapDrawable(uint32_t width, uint32_t height, uint32_t depthBits);

// An off-screen buffer of the given size drawn by the window drawable's context: a framebuffer
// object with a colour buffer and the depth and stencil buffers the format asks for. Makes the
// context current on the window drawable. Null unless the buffer is complete at exactly that
// size.
WglDrawable* createOffscreenBuffer(WglDrawable* window, WglContext* context, uint32_t width,
                                   uint32_t height, const WglPixelFormat& format);

// Releases what the drawable holds (a child canvas made for it, a hidden buffer, a framebuffer
// object) and the drawable itself. Null is ignored.
void releaseDrawable(WglDrawable* drawable);

// The pixel format the drawable has. False for a null drawable.
bool describePixelFormat(WglDrawable* drawable, WglPixelFormat* format);

// The size of the drawable's surface in pixels.
bool getDrawableSize(WglDrawable* drawable, uint32_t* width, uint32_t* height);

// A rendering context for the drawable, sharing display lists and textures with shareWith when
// it is given. A context on a window can share only with another window context. Null on
// failure, with the reason in lastError().
WglContext* createContext(WglDrawable* drawable, WglContext* shareWith);
// Deletes the context; it must not be current.
void deleteContext(WglContext* context);

// Makes the context current on the drawable; both null make no context current.
bool makeCurrent(WglDrawable* drawable, WglContext* context);
WglContext* getCurrentContext();
WglDrawable* getCurrentDrawable();

// Presents the back buffer of a window drawable; other drawables have nothing to present.
bool swapBuffers(WglDrawable* drawable);

// Swap interval of the current window drawable, when the GLX swap-control extension exists.
bool hasSwapControl();
bool setSwapInterval(int interval);

// The text of the last failure of this layer.
const std::string& lastError();

// Changes the display mode of the main screen; all four 0 restore the normal mode.
bool changeDisplayMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                       uint32_t frequency);
// Replaces what changeDisplayMode does (a test seam for machines whose display cannot change
// mode); null restores the toolkit's own. Returns the previous one.
using DisplayModeChanger = bool (*)(uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                                    uint32_t frequency);
DisplayModeChanger setDisplayModeChanger(DisplayModeChanger changer);

// A canvas child of parent with the given format, for views that make their own drawing
// windows. Null when no visual has the format.
wxWindow* makeCanvas(wxWindow* parent, const WglPixelFormat& format);

// What the window system shows of a canvas (a wxGLCanvas), as a user sees it. The requests sent
// so far, presented frames included, are carried out first. False for another window.
// - isViewable: the canvas and all its parents are mapped.
// - windowSize: its size as the window system has it (the toolkit hands a new size on to the
//   window system later than it reports it).
// - screenPosition: where its top-left pixel lies on the screen.
// - readScreen: its pixels as the screen holds them (rows top-down; red, green, blue), whatever
//   covers it included; false unless it is viewable and lies whole on the screen.
bool isViewable(wxWindow* canvas);
bool windowSize(wxWindow* canvas, int& width, int& height);
bool screenPosition(wxWindow* canvas, int& x, int& y);
bool readScreen(wxWindow* canvas, int& width, int& height, std::vector<uint8_t>& rgb);
// Waits until the window system has carried out every request sent so far: frames presented
// are on screen, and the events they and earlier requests caused have reached the program.
void syncWithWindowSystem();

}  // namespace Wgl

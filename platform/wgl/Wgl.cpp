// GLEW must come before any other OpenGL header; the GLX entry points come from glxew.
#include <GL/glew.h>
#include <GL/glxew.h>

// GLEW resolves the GLX 1.3 functions only once a context is current, but pixel formats are
// read and hidden surfaces made before that: these come straight from libGL.
#undef glXChooseFBConfig
#undef glXCreateNewContext
#undef glXCreatePbuffer
#undef glXDestroyPbuffer
#undef glXGetFBConfigAttrib
#undef glXMakeContextCurrent
extern "C" {
// glxew.h turns these names into macros over GLEW's own function pointers, so once they are
// undefined the functions must be declared again by hand. The C linkage and the signatures have to
// match what libGL exports.
GLXFBConfig* glXChooseFBConfig(Display* dpy, int screen, const int* attribList, int* count);
GLXContext glXCreateNewContext(Display* dpy, GLXFBConfig config, int renderType,
                               GLXContext shareList, Bool direct);
GLXPbuffer glXCreatePbuffer(Display* dpy, GLXFBConfig config, const int* attribList);
void glXDestroyPbuffer(Display* dpy, GLXPbuffer pbuffer);
int glXGetFBConfigAttrib(Display* dpy, GLXFBConfig config, int attribute, int* value);
Bool glXMakeContextCurrent(Display* dpy, GLXDrawable draw, GLXDrawable read, GLXContext ctx);
}

#include <wx/display.h>
#include <wx/glcanvas.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <X11/Xutil.h>

#include <algorithm>
#include <set>

#include "platform/wgl/Wgl.h"

// One type serves all three surfaces, and kind decides which fields mean anything. A window uses
// canvas and ownsCanvas, a bitmap uses fbConfig, pbuffer and the framebuffer fields, and an
// off-screen buffer uses the framebuffer fields and window, which it does not own.
class WglDrawable {
public:
  enum class Kind { window, bitmap, offscreen };

  explicit WglDrawable(Kind k);
  ~WglDrawable();

  Kind kind;
  // For a window this is only the format that was asked for; describePixelFormat reads the real
  // one from the canvas.
  WglPixelFormat format;
  // Window: the canvas (tracked, since its parent may destroy it first).
  wxWeakRef<wxGLCanvas> canvas;
  // True only for a child canvas made by getWindowDrawable. A canvas handed in by the caller is
  // left alone on release.
  bool ownsCanvas = false;
  // Bitmap: the hidden surface its context is current on.
  GLXFBConfig fbConfig = nullptr;
  GLXPbuffer pbuffer = 0;
  // Bitmap and off-screen: the framebuffer object, made in the context that draws it.
  uint32_t width = 0;
  uint32_t height = 0;
  GLuint framebuffer = 0;
  GLuint colorBuffer = 0;
  GLuint depthBuffer = 0;
  // Framebuffer objects are not shared between contexts, so this one alone can bind or delete the
  // object. It is null whenever framebuffer is 0.
  WglContext* framebufferContext = nullptr;
  // Off-screen: the window drawable whose context draws it.
  WglDrawable* window = nullptr;
};

// A window context has wx set, and wxWidgets owns the GLX context beneath it. A hidden context has
// wx null and ownsGlx true. The rest of the code tells the two apart by these fields.
class WglContext {
public:
  wxGLContext* wx = nullptr;  // a window context
  GLXContext glx = nullptr;   // known once current; owned only for a hidden context
  bool ownsGlx = false;
};

namespace {

// Holds every live drawable, kept up to date by the constructor and destructor, so that
// deleteContext can find the framebuffer objects that belong to the context it deletes.
std::set<WglDrawable*> s_drawables;
WglDrawable* s_currentDrawable = nullptr;
WglContext* s_currentContext = nullptr;
// Success does not clear this text, so it is meaningful only right after a call that reported
// failure.
std::string s_lastError;
bool s_glewReady = false;

Display* display() { return wxGetX11Display(); }

}  // namespace

WglDrawable::WglDrawable(Kind k) : kind(k) { s_drawables.insert(this); }
WglDrawable::~WglDrawable() { s_drawables.erase(this); }

namespace {

// Always returns false, so a bool function can record the reason and leave in one statement.
// Functions that return a pointer call it and then return null themselves.
bool fail(const char* text) {
  s_lastError = text;
  return false;
}

// The FBO entry points are GLEW's; GLEW is set up once a context is first current.
void ensureGlew() {
  // The flag is set only when glewInit succeeds, so a failed attempt is repeated the next time a
  // context is made current.
  if (s_glewReady) return;
  glewExperimental = GL_TRUE;
  s_glewReady = glewInit() == GLEW_OK;
}

// Turns the summed bit counts into per-channel minimums: 24 or 32 colour bits ask for 8 a channel,
// 16 ask for 16 / 3 = 5, and 32 accumulation bits ask for 32 / 4 = 8. With no accumulation bits
// the request is left out altogether.
wxGLAttributes canvasAttributes(const WglPixelFormat& format) {
  // Colour bits of 24 or more mean 8 bits a channel; fewer are split over the three channels.
  const int channel = format.colorBits >= 24 ? 8 : int(format.colorBits / 3);
  const int accum = int(format.accumBits / 4);
  wxGLAttributes attributes;
  attributes.PlatformDefaults().RGBA();
  if (format.doubleBuffer) attributes.DoubleBuffer();
  attributes.MinRGBA(channel, channel, channel, int(format.alphaBits));
  attributes.Depth(int(format.depthBits)).Stencil(int(format.stencilBits));
  if (accum > 0) attributes.MinAcumRGBA(accum, accum, accum, accum);
  attributes.EndList();
  return attributes;
}

wxGLCanvas* newCanvas(wxWindow* parent, const WglPixelFormat& format) {
  if (!parent) return nullptr;
  const wxGLAttributes attributes = canvasAttributes(format);
  // Asking first turns an unavailable format into a null result, before any canvas has been
  // attached to the parent.
  if (!wxGLCanvas::IsDisplaySupported(attributes)) return nullptr;
  return new wxGLCanvas(parent, attributes, wxID_ANY, wxPoint(0, 0), parent->GetClientSize());
}

// Builds the object in whichever context is current and leaves it bound. On failure it may leave
// objects half made; both callers then run deleteFramebuffer while the same context is still
// current.
bool makeFramebuffer(WglDrawable* d, bool stencil) {
  ensureGlew();
  if (!GLEW_VERSION_3_0 && !GLEW_ARB_framebuffer_object)
    return fail("framebuffer objects are not supported");
  const GLsizei w = GLsizei(d->width);
  const GLsizei h = GLsizei(d->height);
  glGenFramebuffers(1, &d->framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, d->framebuffer);
  glGenRenderbuffers(1, &d->colorBuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, d->colorBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, d->colorBuffer);
  // A stencil brings a depth buffer with it, because the two share one packed 24+8 bit buffer.
  // Without a stencil, any depth request above 0 gets 24 bits: asking for 16 still allocates 24.
  if (d->format.depthBits > 0 || stencil) {
    glGenRenderbuffers(1, &d->depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, d->depthBuffer);
    if (stencil) {
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                d->depthBuffer);
    } else {
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                d->depthBuffer);
    }
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  // Relies on makeCurrent having updated s_currentContext before this function runs; a stale value
  // would tie the object to the wrong context.
  d->framebufferContext = s_currentContext;
  glDrawBuffer(GL_COLOR_ATTACHMENT0);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    return fail("the framebuffer object is not complete");
  return true;
}

// Deletes the framebuffer object; its context must be current.
void deleteFramebuffer(WglDrawable* d) {
  if (!d->framebuffer) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &d->framebuffer);
  glDeleteRenderbuffers(1, &d->colorBuffer);
  if (d->depthBuffer) glDeleteRenderbuffers(1, &d->depthBuffer);
  // Zeroing the names makes a second call return at once, and tells makeCurrent that a bitmap
  // needs a new framebuffer object.
  d->framebuffer = d->colorBuffer = d->depthBuffer = 0;
  d->framebufferContext = nullptr;
}

// Draw and read buffer selections are stored in the framebuffer object itself, so setting them at
// each bind undoes any other choice made by earlier drawing.
void bindFramebuffer(WglDrawable* d) {
  glBindFramebuffer(GL_FRAMEBUFFER, d->framebuffer);
  glDrawBuffer(GL_COLOR_ATTACHMENT0);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
}

bool makeWindowCurrent(WglDrawable* d, WglContext* c) {
  wxGLCanvas* canvas = d->canvas.get();
  if (!canvas) return fail("the window is gone");
  if (!c->wx) return fail("a hidden context cannot draw into a window");
  // This condition reaches further than drawing: releasing an off-screen buffer or deleting a
  // context also comes through here, and cannot make the context current while the window is
  // hidden.
  if (!canvas->IsShownOnScreen()) return fail("the window is not shown");
  if (!c->wx->SetCurrent(*canvas)) return fail("the context cannot be made current");
  // wxWidgets creates the GLX context itself, so its handle is picked up the first time it is
  // current. A hidden context created later needs it in order to share with this one.
  if (!c->glx) c->glx = glXGetCurrentContext();
  s_currentDrawable = d;
  s_currentContext = c;
  ensureGlew();
  // An off-screen buffer drawn by the same context may still be bound, and drawing would land
  // there instead of in the window. The pointer is tested because it is null where the driver
  // lacks framebuffer objects.
  if (s_glewReady && glBindFramebuffer) glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

}  // namespace

namespace Wgl {

WglDrawable* getWindowDrawable(wxWindow* window, const WglPixelFormat& format) {
  if (!window) {
    fail("no window");
    return nullptr;
  }
  auto d = new WglDrawable(WglDrawable::Kind::window);
  d->format = format;
  // An existing canvas already has its pixel format fixed, so the asked format is stored but has
  // no effect on it.
  if (auto canvas = dynamic_cast<wxGLCanvas*>(window)) {
    d->canvas = canvas;
    return d;
  }
  wxGLCanvas* canvas = newCanvas(window, format);
  if (!canvas) {
    delete d;
    fail("no visual has the asked pixel format");
    return nullptr;
  }
  // The child canvas fills its parent as the parent is resized.
  window->Bind(wxEVT_SIZE, [window, ref = wxWeakRef<wxGLCanvas>(canvas)](wxSizeEvent& event) {
    // The handler is never unbound and can outlive the canvas. The weak reference is empty by
    // then, and the resize does nothing.
    if (ref) ref->SetSize(window->GetClientSize());
    // Without this the window's other size handlers, such as its layout, would not see the event.
    event.Skip();
  });
  d->canvas = canvas;
  d->ownsCanvas = true;
  return d;
}

// Only the hidden surface is made here. The framebuffer object needs a current context, so it
// waits for the first makeCurrent on this drawable.
WglDrawable* createBitmapDrawable(uint32_t width, uint32_t height, uint32_t depthBits) {
  Display* dpy = display();
  if (!dpy || width == 0 || height == 0) {
    fail("no display or an empty bitmap");
    return nullptr;
  }
  const int attributes[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT,
                            GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, None};
  int count = 0;
  GLXFBConfig* configs = glXChooseFBConfig(dpy, DefaultScreen(dpy), attributes, &count);
  if (!configs || count == 0) {
    if (configs) XFree(configs);
    fail("no pixel-buffer configuration");
    return nullptr;
  }
  auto d = new WglDrawable(WglDrawable::Kind::bitmap);
  d->fbConfig = configs[0];
  XFree(configs);
  // One pixel is enough, because the surface exists only to make the context current; the image
  // goes into the framebuffer object.
  const int surface[] = {GLX_PBUFFER_WIDTH, 1, GLX_PBUFFER_HEIGHT, 1, None};
  d->pbuffer = glXCreatePbuffer(dpy, d->fbConfig, surface);
  if (!d->pbuffer) {
    delete d;
    fail("the hidden surface cannot be made");
    return nullptr;
  }
  d->width = width;
  d->height = height;
  d->format.drawToBitmap = true;
  d->format.colorBits = 24;
  d->format.alphaBits = 8;
  // A request for 32 bits is recorded as 24, the depth makeFramebuffer allocates, and 0 means no
  // depth buffer at all.
  d->format.depthBits = std::min<uint32_t>(depthBits, 24);
  return d;
}

WglDrawable* createOffscreenBuffer(WglDrawable* window, WglContext* context, uint32_t width,
                                   uint32_t height, const WglPixelFormat& format) {
  // The window must be shown, or makeCurrent refuses it. On success the context stays current on
  // the window drawable, not on the new buffer.
  if (!window || !context || width == 0 || height == 0 || !makeCurrent(window, context)) {
    fail("no context to draw off screen");
    return nullptr;
  }
  auto d = new WglDrawable(WglDrawable::Kind::offscreen);
  d->window = window;
  d->width = width;
  d->height = height;
  d->format = format;
  // The stored format is rounded to the sizes makeFramebuffer allocates: a depth of 16 becomes 24,
  // a stencil of 1 becomes 8, and accumulation is dropped.
  d->format.colorBits = 24;
  d->format.alphaBits = 8;
  d->format.depthBits = format.depthBits ? 24 : 0;
  d->format.stencilBits = format.stencilBits ? 8 : 0;
  d->format.accumBits = 0;
  const bool complete = makeFramebuffer(d, d->format.stencilBits > 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    deleteFramebuffer(d);
    delete d;
    return nullptr;
  }
  return d;
}

// An off-screen buffer reaches its context through its window drawable, so release it before that
// window drawable.
void releaseDrawable(WglDrawable* d) {
  if (!d) return;
  if (d->framebuffer) {
    // The framebuffer object belongs to its context, which must be current to delete it.
    WglDrawable* host = d->kind == WglDrawable::Kind::offscreen ? d->window : d;
    // If the drawable being released is the current one, an off-screen buffer falls back to its
    // window. A bitmap is its own host, so nothing is restored for it and the block below leaves
    // no context current.
    WglDrawable* previousDrawable = s_currentDrawable == d ? host : s_currentDrawable;
    WglContext* previousContext = s_currentContext;
    if (makeCurrent(host, d->framebufferContext)) deleteFramebuffer(d);
    if (previousContext && previousDrawable != d) makeCurrent(previousDrawable, previousContext);
  }
  if (s_currentDrawable == d) {
    if (d->kind == WglDrawable::Kind::offscreen)
      s_currentDrawable = d->window;
    else
      makeCurrent(nullptr, nullptr);
  }
  // Comes after the context has been taken off this surface by the block above.
  if (d->pbuffer) glXDestroyPbuffer(display(), d->pbuffer);
  // The weak reference is empty if the parent has already destroyed the canvas, which avoids
  // destroying it twice.
  if (d->ownsCanvas && d->canvas) d->canvas->Destroy();
  delete d;
}

bool describePixelFormat(WglDrawable* d, WglPixelFormat* format) {
  if (!d || !format) return false;
  *format = d->format;
  // Bitmaps and off-screen buffers report the format recorded at creation. For a window the fields
  // below are overwritten with what GLX gave, which may exceed the request since the request
  // states minimums.
  if (d->kind != WglDrawable::Kind::window) return true;
  wxGLCanvas* canvas = d->canvas.get();
  if (!canvas || !canvas->GetGLXFBConfig()) return false;
  const GLXFBConfig config = *canvas->GetGLXFBConfig();
  auto attribute = [&](int name) {
    // Starting from 0, and raising negative values to 0, keeps a failed query from turning into a
    // huge unsigned number.
    int value = 0;
    glXGetFBConfigAttrib(display(), config, name, &value);
    return uint32_t(std::max(value, 0));
  };
  format->doubleBuffer = attribute(GLX_DOUBLEBUFFER) != 0;
  format->colorBits = attribute(GLX_RED_SIZE) + attribute(GLX_GREEN_SIZE) + attribute(GLX_BLUE_SIZE);
  format->alphaBits = attribute(GLX_ALPHA_SIZE);
  format->depthBits = attribute(GLX_DEPTH_SIZE);
  format->stencilBits = attribute(GLX_STENCIL_SIZE);
  format->accumBits = attribute(GLX_ACCUM_RED_SIZE) + attribute(GLX_ACCUM_GREEN_SIZE) +
                      attribute(GLX_ACCUM_BLUE_SIZE) + attribute(GLX_ACCUM_ALPHA_SIZE);
  return true;
}

bool getDrawableSize(WglDrawable* d, uint32_t* width, uint32_t* height) {
  if (!d) return false;
  uint32_t w = d->width;
  uint32_t h = d->height;
  // A window's size is read afresh on each call because it can be resized; the other kinds keep
  // the size they were created with.
  if (d->kind == WglDrawable::Kind::window) {
    if (!d->canvas) return false;
    const wxSize size = d->canvas->GetClientSize();
    w = uint32_t(std::max(size.x, 0));
    h = uint32_t(std::max(size.y, 0));
  }
  if (width) *width = w;
  if (height) *height = h;
  return true;
}

WglContext* createContext(WglDrawable* d, WglContext* shareWith) {
  // An off-screen buffer is drawn by its window's context, so it gets none of its own.
  if (!d || d->kind == WglDrawable::Kind::offscreen) {
    fail("no drawable to make a context for");
    return nullptr;
  }
  auto c = new WglContext;
  if (d->kind == WglDrawable::Kind::window) {
    wxGLCanvas* canvas = d->canvas.get();
    if (!canvas) {
      delete c;
      fail("the window is gone");
      return nullptr;
    }
    wxGLContextAttrs attributes;
    attributes.PlatformDefaults().CompatibilityProfile().EndList();
    c->wx = new wxGLContext(canvas, shareWith ? shareWith->wx : nullptr, &attributes);
    if (!c->wx->IsOK()) {
      delete c->wx;
      delete c;
      fail("the OpenGL context cannot be created");
      return nullptr;
    }
    return c;
  }
  GLXContext share = shareWith ? shareWith->glx : nullptr;
  c->glx = glXCreateNewContext(display(), d->fbConfig, GLX_RGBA_TYPE, share, True);
  if (!c->glx) {
    delete c;
    fail("the hidden OpenGL context cannot be created");
    return nullptr;
  }
  // Marks the context as hidden: makeCurrent accepts only such contexts for bitmaps, and
  // deleteContext destroys the GLX handle itself.
  c->ownsGlx = true;
  return c;
}

void deleteContext(WglContext* c) {
  if (!c) return;
  // Framebuffer objects die with their context; their buffers are deleted while it is current.
  for (WglDrawable* d : s_drawables) {
    if (d->framebuffer && d->framebufferContext == c) {
      WglDrawable* host = d->kind == WglDrawable::Kind::offscreen ? d->window : d;
      // If the context cannot be made current, for instance because the window is hidden, the
      // names are merely forgotten. Either way releaseDrawable later finds no framebuffer and does
      // not reach for the deleted context.
      if (makeCurrent(host, c)) deleteFramebuffer(d);
      d->framebuffer = d->colorBuffer = d->depthBuffer = 0;
      d->framebufferContext = nullptr;
    }
  }
  // Tested after the loop, because the loop may itself have made this context current. It also
  // clears s_currentContext, which would otherwise point to freed memory.
  if (s_currentContext == c) makeCurrent(nullptr, nullptr);
  delete c->wx;
  // A window context's handle belongs to the wxGLContext deleted just above, so destroying it here
  // as well would free it twice.
  if (c->ownsGlx) glXDestroyContext(display(), c->glx);
  delete c;
}

// Two nulls release the current context, while a single null is refused and leaves the current
// state untouched. The recorded drawable and context follow only changes made through this
// function, so code that switches contexts directly would leave them out of date.
bool makeCurrent(WglDrawable* d, WglContext* c) {
  if (!d || !c) {
    if (!d && !c) {
      if (Display* dpy = display(); dpy && glXGetCurrentContext())
        glXMakeContextCurrent(dpy, None, None, nullptr);
      s_currentDrawable = nullptr;
      s_currentContext = nullptr;
      return true;
    }
    return fail("a drawable and a context are needed");
  }
  switch (d->kind) {
    case WglDrawable::Kind::window:
      return makeWindowCurrent(d, c);
    case WglDrawable::Kind::offscreen:
      // The window is made current first, since the buffer lives in its context. If the ownership
      // check then fails, the window drawable stays current.
      if (!makeWindowCurrent(d->window, c)) return false;
      if (d->framebufferContext != c) return fail("the off-screen buffer belongs to another context");
      bindFramebuffer(d);
      s_currentDrawable = d;
      return true;
    case WglDrawable::Kind::bitmap:
      if (!c->ownsGlx) return fail("a window context cannot draw into a bitmap");
      if (!glXMakeContextCurrent(display(), d->pbuffer, d->pbuffer, c->glx))
        return fail("the context cannot be made current");
      // Recorded before the framebuffer object is made, because makeFramebuffer takes its owner
      // from s_currentContext.
      s_currentDrawable = d;
      s_currentContext = c;
      if (!d->framebuffer) {
        if (!makeFramebuffer(d, false)) {
          deleteFramebuffer(d);
          return false;
        }
      } else if (d->framebufferContext != c) {
        return fail("the bitmap belongs to another context");
      }
      bindFramebuffer(d);
      return true;
  }
  return false;
}

WglContext* getCurrentContext() { return s_currentContext; }
WglDrawable* getCurrentDrawable() { return s_currentDrawable; }

bool swapBuffers(WglDrawable* d) {
  if (!d) return false;
  // Nothing to present counts as success, so callers need not check the kind of drawable.
  if (d->kind != WglDrawable::Kind::window) return true;
  return d->canvas && d->canvas->SwapBuffers();
}

bool hasSwapControl() {
  // The extension flags are filled in by glewInit, so the answer is false until a context has been
  // current once.
  return s_glewReady && (GLXEW_EXT_swap_control || GLXEW_MESA_swap_control);
}

bool setSwapInterval(int interval) {
  if (!hasSwapControl() || !s_currentDrawable ||
      s_currentDrawable->kind != WglDrawable::Kind::window)
    return false;
  if (GLXEW_EXT_swap_control) {
    glXSwapIntervalEXT(display(), glXGetCurrentDrawable(), interval);
    return true;
  }
  // The MESA call takes an unsigned interval, so a negative one is raised to 0; -1 would otherwise
  // become an enormous number. It returns 0 for success.
  return glXSwapIntervalMESA(unsigned(std::max(interval, 0))) == 0;
}

const std::string& lastError() { return s_lastError; }

namespace {

bool toolkitDisplayMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                        uint32_t frequency) {
  wxDisplay screen;
  if (width == 0 && height == 0 && bitsPerPixel == 0 && frequency == 0) {
    screen.ResetMode();
    return true;
  }
  return screen.ChangeMode(wxVideoMode(int(width), int(height), int(bitsPerPixel), int(frequency)));
}

DisplayModeChanger s_displayModeChanger = toolkitDisplayMode;

}  // namespace

bool changeDisplayMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                       uint32_t frequency) {
  return s_displayModeChanger(width, height, bitsPerPixel, frequency);
}

// The stored pointer is never null, so changeDisplayMode calls it without a test. Passing the
// returned value back in restores the earlier behaviour.
DisplayModeChanger setDisplayModeChanger(DisplayModeChanger changer) {
  DisplayModeChanger previous = s_displayModeChanger;
  s_displayModeChanger = changer ? changer : toolkitDisplayMode;
  return previous;
}

wxWindow* makeCanvas(wxWindow* parent, const WglPixelFormat& format) {
  return newCanvas(parent, format);
}

namespace {

// The canvas's X window and its attributes, after a round trip; 0 for another window.
Window canvasWindow(wxWindow* window, XWindowAttributes& attributes) {
  // The attributes are filled only when the result is not 0, so callers test the result before
  // reading them.
  auto* canvas = dynamic_cast<wxGLCanvas*>(window);
  Display* dpy = display();
  if (!canvas || !dpy) return 0;
  const auto id = Window(canvas->GetXWindow());
  XSync(dpy, False);
  if (!id || !XGetWindowAttributes(dpy, id, &attributes)) return 0;
  return id;
}

// The channel of a pixel with the given mask, scaled to 8 bits.
uint8_t channel(unsigned long pixel, unsigned long mask) {
  // An empty mask has no set bit to find, so the shift loop would never end.
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  // In a 5-6-5 pixel the red mask 0xF800 gives shift 11 and a maximum of 31, so a red value of 16
  // becomes 16 * 255 / 31 = 131 and 31 becomes 255.
  const unsigned long max = mask >> shift;
  return uint8_t(((pixel & mask) >> shift) * 255 / max);
}

}  // namespace

bool isViewable(wxWindow* canvas) {
  XWindowAttributes attributes;
  return canvasWindow(canvas, attributes) && attributes.map_state == IsViewable;
}

bool windowSize(wxWindow* canvas, int& width, int& height) {
  XWindowAttributes attributes;
  if (!canvasWindow(canvas, attributes)) return false;
  width = attributes.width;
  height = attributes.height;
  return true;
}

bool screenPosition(wxWindow* canvas, int& x, int& y) {
  XWindowAttributes attributes;
  const Window id = canvasWindow(canvas, attributes);
  Window child = 0;
  return id && XTranslateCoordinates(display(), id, attributes.root, 0, 0, &x, &y, &child);
}

bool readScreen(wxWindow* canvas, int& width, int& height, std::vector<uint8_t>& rgb) {
  XWindowAttributes attributes;
  const Window id = canvasWindow(canvas, attributes);
  if (!id || attributes.map_state != IsViewable) return false;
  Display* dpy = display();
  int x = 0, y = 0;
  Window child = 0;
  if (!XTranslateCoordinates(dpy, id, attributes.root, 0, 0, &x, &y, &child)) return false;
  // Read from the root window: what the screen shows there, and no X error for a part covered
  // or off screen (the toolkit would abort on one).
  XWindowAttributes root;
  if (!XGetWindowAttributes(dpy, attributes.root, &root)) return false;
  width = attributes.width;
  height = attributes.height;
  // The whole rectangle must lie inside the root window, or XGetImage raises an X error. On a root
  // 1920 wide, a canvas 200 wide at x = 1800 ends at 2000 and is refused.
  if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > root.width ||
      y + height > root.height)
    return false;
  XImage* image = XGetImage(dpy, attributes.root, x, y, unsigned(width), unsigned(height),
                            AllPlanes, ZPixmap);
  if (!image) return false;
  // Rows are packed without padding: 640 by 480 pixels take 921600 bytes.
  rgb.resize(size_t(width) * size_t(height) * 3);
  uint8_t* out = rgb.data();
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) {
      const unsigned long pixel = XGetPixel(image, column, row);
      *out++ = channel(pixel, image->red_mask);
      *out++ = channel(pixel, image->green_mask);
      *out++ = channel(pixel, image->blue_mask);
    }
  XDestroyImage(image);
  return true;
}

void syncWithWindowSystem() {
  // False keeps the events that arrive during the wait in the queue, so the program still handles
  // them.
  if (Display* dpy = display()) XSync(dpy, False);
}

}  // namespace Wgl

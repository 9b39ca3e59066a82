/*
 * Gives OpenGL a square off-screen surface to draw into without a window. The constructor opens
 * the X display, makes a pixel buffer and a context, makes them current and then loads GLEW, each
 * step needing the one before. It stops at the first failure with the reason in m_failure, and the
 * destructor releases whatever had been made.
 */
#include "plugins/RenderPlug/testing/OffscreenContext.h"

#include <GL/glx.h>

// A null or 0 handle was never obtained, which is what the destructor tests.
struct OffscreenContext::Impl {
  Display* display = nullptr;
  GLXPbuffer pbuffer = 0;
  GLXContext context = nullptr;
};

OffscreenContext::OffscreenContext(int size, int accumulationBits) : m_impl(new Impl) {
  m_impl->display = XOpenDisplay(nullptr);
  if (!m_impl->display) {
    m_failure = "the display cannot be opened";
    return;
  }
  const int attributes[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT,
                            GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8,
                            GLX_DEPTH_SIZE, 24, GLX_ACCUM_RED_SIZE, accumulationBits,
                            GLX_ACCUM_GREEN_SIZE, accumulationBits, GLX_ACCUM_BLUE_SIZE,
                            accumulationBits, None};
  int count = 0;
  GLXFBConfig* configs =
      glXChooseFBConfig(m_impl->display, DefaultScreen(m_impl->display), attributes, &count);
  if (!configs || count == 0) {
    m_failure = "no pixel-buffer configuration";
    return;
  }
  const int surface[] = {GLX_PBUFFER_WIDTH, size, GLX_PBUFFER_HEIGHT, size, None};
  m_impl->pbuffer = glXCreatePbuffer(m_impl->display, configs[0], surface);
  m_impl->context = glXCreateNewContext(m_impl->display, configs[0], GLX_RGBA_TYPE, nullptr, True);
  XFree(configs);
  if (!m_impl->pbuffer || !m_impl->context) {
    m_failure = !m_impl->pbuffer ? "no pixel buffer" : "no context";
    return;
  }
  if (!glXMakeContextCurrent(m_impl->display, m_impl->pbuffer, m_impl->pbuffer, m_impl->context)) {
    m_failure = "the context cannot be made current";
    return;
  }
  // Must be set before glewInit, which itself needs a current context.
  glewExperimental = GL_TRUE;
  m_ready = glewInit() == GLEW_OK;
  if (!m_ready) m_failure = "GLEW cannot be initialised";
  glViewport(0, 0, size, size);
}

OffscreenContext::~OffscreenContext() {
  if (m_impl->display) {
    // Released first, because GLX puts off destroying a context that is still current.
    glXMakeContextCurrent(m_impl->display, None, None, nullptr);
    if (m_impl->context) glXDestroyContext(m_impl->display, m_impl->context);
    if (m_impl->pbuffer) glXDestroyPbuffer(m_impl->display, m_impl->pbuffer);
    XCloseDisplay(m_impl->display);
  }
  delete m_impl;
}

bool OffscreenContext::hasBufferObjects() {
  // GLEW fills these flags in glewInit, so the answer means something only after a successful
  // construction.
  return GLEW_VERSION_1_5 || GLEW_ARB_vertex_buffer_object;
}

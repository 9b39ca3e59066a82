/*
 * Runs an OpenGL display on top of the Wgl layer: it opens or adopts a context, sets the default
 * GL state, and handles matrices, clearing, swapping and off-screen drawing. A driver takes a slot
 * in a static table when constructed, and initDisplay needs that slot. The table also lets drivers
 * that share lists and textures find an open context in their group. Most GL calls here act on
 * whichever context is current, so callers with several drivers select one with setCurrentContext
 * first. shutDown undoes the set-up in a fixed order and gives the slot back last.
 */
#include <GL/glew.h>
#include <GL/glu.h>

#include "gldriver/DriverOpenGL.h"

#include <cstring>
#include <string>

#include "kernel/KMessageServer.h"
#include "platform/wgl/Wgl.h"

// Pointers to the live drivers, which the table does not own. A null entry is a free slot.
DriverOpenGL* DriverOpenGL::s_contextTable[kMaxContexts] = {};
// The number of taken slots. Teardown compares it with 1 to find out whether this is the last
// driver.
int32_t DriverOpenGL::s_contextCount = 0;

// The occlusion buffer is static and so common to all drivers; shutDown resizes it to 0 only when
// one driver is left.
int32_t DriverOpenGL::m_maxOcclusionElements = 0;
uint32_t* DriverOpenGL::m_bufferOcclusionElements = nullptr;
bool DriverOpenGL::m_useUserFont = false;
float DriverOpenGL::m_userFontSize = 16.0f;
float DriverOpenGL::m_userFontSpace = 16.0f;
int32_t DriverOpenGL::m_baseFont = -1;
int32_t DriverOpenGL::m_textureFontHandle = -1;
void* DriverOpenGL::m_userFont = nullptr;

namespace {

const char kDescription[] = "Quadrel OpenGL graphic driver";
const char kVersion[] = "Version 0.7b";
const wchar_t kTooManyContexts[] = L"GraphicDriver : Too many GL contexts opened!";
const wchar_t kContextError[] = L"GraphicDriver : Error creating win32 OpengGL context";

bool contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// glGetString gives null on an error, such as an unknown name, and a std::string must not be built
// from null, so that case becomes an empty text.
std::string glText(GLenum name) {
  const GLubyte* text = glGetString(name);
  return text ? reinterpret_cast<const char*>(text) : "";
}

// An unknown name makes glGetIntegerv raise a GL error and leave the value alone, so the starting
// 0 is what comes back. Negative answers also become 0 rather than wrapping to a huge unsigned
// number.
uint32_t glInteger(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value > 0 ? uint32_t(value) : 0;
}

}  // namespace

DriverOpenGL::DriverOpenGL(GraphicDriver* shareWith, bool ownContext)
    : m_ownContext(ownContext), m_shareWith(shareWith), m_context(new SystemContext),
      m_savedDepthFunc(GL_LESS) {
  // This comes before the slot search because the constructor returns from inside that loop.
  for (int32_t& list : m_stippleLists) list = -1;
  // The first empty slot from 0. With every slot taken the driver holds none and cannot open a
  // display; the user is told, and the program goes on.
  for (int32_t i = 0; i < kMaxContexts; ++i) {
    if (!s_contextTable[i]) {
      s_contextTable[i] = this;
      m_slot = i;
      ++s_contextCount;
      return;
    }
  }
  KMessageServer::displayErrorDialog(L"%ls", kTooManyContexts);
}

DriverOpenGL::~DriverOpenGL() { shutDown(); }

void DriverOpenGL::releaseContextSlot() {
  // The entry must still point to this driver, so a second call, as when the destructor follows an
  // explicit shutDown, does not lower the count again.
  if (m_slot >= 0 && m_slot < kMaxContexts && s_contextTable[m_slot] == this) {
    --s_contextCount;
    s_contextTable[m_slot] = nullptr;
  }
  // The drivers that share with this one keep their group: the first of them takes this
  // driver's place, and the others share with it.
  DriverOpenGL* heir = nullptr;
  for (DriverOpenGL* other : s_contextTable) {
    if (!other || other->m_shareWith != this) continue;
    if (!heir) {
      heir = other;
      heir->m_shareWith = m_shareWith;
    } else {
      other->m_shareWith = heir;
    }
  }
}

// Follows m_shareWith to the driver at the head of the group. If C shares with B and B with A, all
// three get A, so equal roots mean the same group.
DriverOpenGL* DriverOpenGL::shareRoot() {
  DriverOpenGL* root = this;
  // A chain can be no longer than the table; the bound only guards against a loop.
  for (int32_t hops = 0; hops < kMaxContexts; ++hops) {
    // The cast gives null both at the end of the chain and for a driver of another class; either
    // ends the walk.
    auto* next = dynamic_cast<DriverOpenGL*>(root->m_shareWith);
    if (!next) break;
    root = next;
  }
  return root;
}

// Picks the context whose lists and textures a new context will share: that of the direct partner
// if it is open, otherwise that of the first open driver in the table with the same root.
WglContext* DriverOpenGL::sharedContext() {
  auto* other = dynamic_cast<DriverOpenGL*>(m_shareWith);
  if (other && other->m_context && other->m_context->context) return other->m_context->context;
  // The sharing driver has no context yet (its window is not on screen yet): any context of the
  // group will do, since all of them share one set of lists and textures. The group's contexts
  // may open in any order, the first one with nothing to share.
  DriverOpenGL* root = shareRoot();
  for (DriverOpenGL* driver : s_contextTable)
    if (driver && driver != this && driver->m_context && driver->m_context->context &&
        driver->shareRoot() == root)
      return driver->m_context->context;
  // Null tells enableOpenGL to create a context that shares with nobody.
  return nullptr;
}

bool DriverOpenGL::initDisplay(void* window, void* existingContext, uint32_t width,
                               uint32_t height, uint32_t flags, uint32_t colorBits,
                               uint32_t depthBits, uint32_t stencilBits, uint32_t accumBits,
                               uint32_t alphaBits, uint32_t frequency) {
  // Both checks come before any member is changed, so a refused call leaves the driver as it was.
  // The second one catches a driver that got no slot or was already shut down.
  if (width == 0 || height == 0 || colorBits == 0) return false;
  if (m_slot < 0 || !m_context) return false;

  m_width = width;
  m_height = height;
  m_flags = flags;
  m_colorBits = colorBits;
  m_depthBits = depthBits;
  m_stencilBits = stencilBits;
  m_accumBits = accumBits;
  m_alphaBits = alphaBits;
  m_frequency = frequency;
  // The mask records which buffers were asked for and steers clear(-1). With depth 24, stencil 8
  // and no accumulation buffer it is 0x3 | 0x4 | 0x8 = 0xF.
  m_bufferMask = 0x3;
  if (depthBits) m_bufferMask |= 0x4;
  if (stencilBits) m_bufferMask |= 0x8;
  if (accumBits) m_bufferMask |= 0x10;

  // Flag 0x20 means drawing to a memory bitmap. The window argument is then already a drawable,
  // and it stays the caller's: the release paths below skip it.
  if (flags & 0x20) {
    m_context->window = nullptr;
    m_context->drawable = static_cast<WglDrawable*>(window);
  } else {
    m_context->window = window;
    m_context->drawable = nullptr;
  }

  // An adopted context arrives as a pointer to WglHandles. Its drawable replaces the one set
  // above, and clearing m_ownContext makes disableOpenGL leave that drawable alone.
  if (existingContext) {
    const auto* handles = static_cast<const WglHandles*>(existingContext);
    m_context->drawable = handles->drawable;
    m_context->context = handles->context;
    m_ownContext = false;
    Wgl::makeCurrent(m_context->drawable, m_context->context);
  } else if (!enableOpenGL(m_context, flags, colorBits, depthBits, stencilBits, accumBits,
                           alphaBits)) {
    // Other drivers take a non-null context in this record as open and ready to share, so a failed
    // start must leave none.
    m_context->drawable = nullptr;
    m_context->context = nullptr;
    return false;
  }

  if (flags & 0x2) {
    // The display's bits per pixel are the colour bits (not the depth-buffer bits).
    if (!changeResolution(width, height, m_colorBits, frequency)) return false;
    m_fullScreen = true;
  }
  // A memory bitmap has no back buffer to draw to.
  if ((flags & 0x8) && !(flags & 0x20)) glDrawBuffer(GL_BACK);

  viewport(0, 0, width, height);
  clear(0);

  // Makes GLEW load entry points by asking for them directly, not just those named in the
  // extension string. glewInit needs a current context, which the steps above have provided.
  glewExperimental = GL_TRUE;
  const GLenum glew = glewInit();
  // A GLEW failure is logged but does not stop the start.
  if (glew != GLEW_OK)
    KMessageServer::displayLog(L"GraphicDriver : GLEW: %s",
                               reinterpret_cast<const char*>(glewGetErrorString(glew)));
  // This order matters: initExtensions reads the flags that glewInit sets, and openGLInitStates
  // reads m_info.multitexturing, which initExtensions fills in.
  const bool result = initExtensions();
  openGLInitStates();
  return result;
}

// Gets a drawable, creates a context on it and makes that current, in this order because each step
// needs the result of the one before. When creating or selecting the context fails, the earlier
// steps are undone and the record is emptied.
bool DriverOpenGL::enableOpenGL(SystemContext* record, uint32_t flags, uint32_t colorBits,
                                uint32_t depthBits, uint32_t stencilBits, uint32_t accumBits,
                                uint32_t alphaBits) {
  m_colorBits = colorBits;
  m_depthBits = depthBits;
  m_stencilBits = stencilBits;
  m_accumBits = accumBits;
  m_alphaBits = alphaBits;
  if (!record) return false;

  const bool bitmap = flags & 0x20;
  WglPixelFormat format;
  format.drawToBitmap = bitmap;
  // A bitmap is requested without a back buffer, accumulation or stencil, whatever the caller
  // asked for.
  format.doubleBuffer = !bitmap && (flags & 0x8);
  format.colorBits = colorBits;
  format.alphaBits = alphaBits;
  format.accumBits = bitmap ? 0 : accumBits;
  format.depthBits = depthBits;
  format.stencilBits = bitmap ? 0 : stencilBits;

  // A window's drawable carries its pixel format from the start (a canvas's visual is fixed
  // when it is made), so getting the drawable and setting the format are one step.
  if (!bitmap)
    record->drawable = Wgl::getWindowDrawable(static_cast<wxWindow*>(record->window), format);
  if (!record->drawable) return false;

  WglPixelFormat obtained;
  if (!Wgl::describePixelFormat(record->drawable, &obtained)) return false;
  // The sizes actually obtained replace the requested ones. initExtensions reports them, and
  // createOffscreenRendering uses them to choose its buffers.
  m_colorBits = obtained.colorBits;
  m_depthBits = obtained.depthBits;
  m_accumBits = obtained.accumBits;
  m_stencilBits = obtained.stencilBits;

  // Display lists are shared from the start: the binding gives sharing when a context is made.
  record->context = Wgl::createContext(record->drawable, sharedContext());
  if (!record->context) {
    KMessageServer::displayErrorDialog(L"%ls\n%s", kContextError, Wgl::lastError().c_str());
    // Only a window's drawable was obtained here; a bitmap's came from the caller.
    if (!bitmap) Wgl::releaseDrawable(record->drawable);
    record->drawable = nullptr;
    return false;
  }
  if (!Wgl::makeCurrent(record->drawable, record->context)) {
    KMessageServer::displayErrorDialog(L"%ls\n%s", kContextError, Wgl::lastError().c_str());
    Wgl::deleteContext(record->context);
    if (!bitmap) Wgl::releaseDrawable(record->drawable);
    record->context = nullptr;
    record->drawable = nullptr;
    return false;
  }
  return true;
}

// Closes the context and empties the record. The driver count is read here, so this must run while
// the driver still holds its slot.
void DriverOpenGL::disableOpenGL() {
  if (!m_context) return;
  setCurrentContext();
  m_shareWith = nullptr;
  const bool bitmap = m_flags & 0x20;
  if (m_ownContext) {
    if (!m_context->context) return;
    // The off-screen buffer lives in this context: it goes before the context does.
    releaseOffscreenRendering();
    // The context is detached from the thread before it is deleted, so that it is not current
    // while it goes.
    Wgl::makeCurrent(nullptr, nullptr);
    Wgl::deleteContext(m_context->context);
    if (m_context->drawable && !bitmap) Wgl::releaseDrawable(m_context->drawable);
  } else {
    // The off-screen buffer is this driver's own even in an adopted context. The context is
    // deleted only by the last driver; its drawable stays its maker's.
    releaseOffscreenRendering();
    if (s_contextCount == 1 && m_context->context) {
      Wgl::makeCurrent(nullptr, nullptr);
      Wgl::deleteContext(m_context->context);
    }
  }
  m_context->drawable = nullptr;
  m_context->context = nullptr;
}

// Can be called repeatedly: m_context is null after the first time, and the slot check ignores a
// driver that is no longer in the table.
void DriverOpenGL::shutDown() {
  if (m_context) {
    // Deleting lists and the off-screen buffer works on the current context, so this driver's own
    // has to be selected first.
    setCurrentContext();
    if (m_fullScreen) {
      changeResolution(0, 0, 0, 0);
      m_fullScreen = false;
    }
    // A count of 1 still includes this driver, because its slot is released at the very end.
    // Releasing it earlier would upset this test and the one in disableOpenGL.
    if (s_contextCount == 1 && m_bufferOcclusionElements) resizeOcclusionBufferID(0);
    // The stipple lists may live on in a context shared with other drivers.
    if (m_context->context && Wgl::getCurrentContext() == m_context->context)
      destroyStipplePattern();
    disableOpenGL();
    delete m_context;
    m_context = nullptr;
    // Normally already gone through releaseOffscreenRendering; this covers the path where
    // disableOpenGL returns early. Deleting null does nothing.
    delete m_offscreenContext;
    m_offscreenContext = nullptr;
    m_offscreenBuffer = nullptr;
    m_offscreenActive = false;
  }
  releaseContextSlot();
}

// Selects the off-screen buffer while one is active, otherwise the window or bitmap. Both use the
// same context, so the drawable must be compared as well as the context to tell whether a switch
// is needed.
void DriverOpenGL::setCurrentContext() {
  if (!m_context) return;
  if (m_offscreenActive) {
    if (Wgl::getCurrentDrawable() != m_offscreenBuffer ||
        Wgl::getCurrentContext() != m_context->context)
      Wgl::makeCurrent(m_offscreenBuffer, m_context->context);
    return;
  }
  if (!m_context->context) return;
  // Two attempts at most. A failure is not reported, which is why shutDown asks for the current
  // context again before it deletes the stipple lists.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (Wgl::getCurrentContext() == m_context->context &&
        Wgl::getCurrentDrawable() == m_context->drawable)
      return;
    if (Wgl::makeCurrent(m_context->drawable, m_context->context)) return;
  }
}

bool DriverOpenGL::changeResolution(uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                                    uint32_t frequency) {
  return Wgl::changeDisplayMode(width, height, bitsPerPixel, frequency);
}

bool DriverOpenGL::initExtensions() {
  m_renderer = glText(GL_RENDERER);
  m_vendor = glText(GL_VENDOR);
  m_glVersion = glText(GL_VERSION);
  m_extensions = glText(GL_EXTENSIONS);

  DRIVERINFO& info = m_info;
  info = DRIVERINFO();
  info.description = kDescription;
  info.version = kVersion;
  // These pointers lead into the driver's own strings. They hold until the strings are assigned
  // again or the driver is destroyed, so whoever keeps a copy of the record must not outlive that.
  info.renderer = m_renderer.c_str();
  info.vendor = m_vendor.c_str();
  info.glVersion = m_glVersion.c_str();
  info.extensions = m_extensions.c_str();
  info.hasStencil = m_stencilBits != 0;
  info.compiledCommands = 1;
  info.separateSpecular = GLEW_EXT_separate_specular_color ? 1 : 0;
  info.fastNormalRescale = contains(m_extensions, "GL_EXT_rescale_normal");
  info.multitexturing = GLEW_ARB_multitexture ? 1 : 0;
  info.cubeMap = contains(m_extensions, "GL_ARB_texture_cube_map");
  info.bufferRegion = GLEW_KTX_buffer_region ? 1 : 0;
  info.swapRegion = GLEW_WIN_swap_hint ? 1 : 0;
  info.vertexArrayRange = contains(m_extensions, "GL_NV_vertex_array_range");
  info.cullVertex = contains(m_extensions, "GL_EXT_cull_vertex");
  info.textureObjects = contains(m_extensions, "GL_EXT_texture_object");
  // The buffer sizes are those that enableOpenGL obtained; for an adopted context they are the
  // ones passed to initDisplay.
  info.colorBits = m_colorBits;
  info.depthBits = m_depthBits;
  info.stencilBits = m_stencilBits;
  info.maxElementsVertices = glInteger(GL_MAX_ELEMENTS_VERTICES);
  info.maxElementsIndices = glInteger(GL_MAX_ELEMENTS_INDICES);
  info.maxTextureSize = glInteger(GL_MAX_TEXTURE_SIZE);
  info.textureUnits = glInteger(GL_MAX_TEXTURE_UNITS_ARB);
  // Software rasterisers: the user is warned that drawing will be slow.
  info.genericImplementation = contains(m_renderer, "llvmpipe") ||
                               contains(m_renderer, "softpipe") ||
                               contains(m_renderer, "Software Rasterizer");
  return true;
}

// Puts the context into a known starting state instead of relying on GL defaults, since an adopted
// context may have been used before.
void DriverOpenGL::openGLInitStates() {
  static const GLfloat lightAmbient[] = {0.1f, 0.1f, 0.1f, 1.0f};
  static const GLfloat lightDiffuse[] = {0.6f, 0.6f, 0.6f, 1.0f};
  static const GLfloat lightPosition[] = {0.0f, 5.0f, 20.0f, 1.0f};
  static const GLfloat modelAmbient[] = {0.1f, 0.1f, 0.1f, 1.0f};

  glShadeModel(GL_SMOOTH);
  glDisable(GL_DITHER);
  glPixelZoom(1.0f, 1.0f);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glLightfv(GL_LIGHT0, GL_AMBIENT, lightAmbient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, lightDiffuse);
  // GL transforms the position by the model-view matrix in force at this call and keeps the result
  // in eye space. Later matrix changes do not move the light.
  glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
  glEnable(GL_LIGHT0);
  glHint(GL_FOG_HINT, GL_FASTEST);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_FALSE);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, modelAmbient);
  glEnable(GL_LIGHTING);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
  // Texture parameters belong to the texture object bound at this moment, not to the context, so
  // textures bound later keep their own settings.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glDisable(GL_POLYGON_SMOOTH);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glEnable(GL_LINE_SMOOTH);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_BLEND);
  glDisable(GL_BLEND);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_EDGE_FLAG_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_INDEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClearStencil(0);
  // Rows of pixels are packed without padding. An RGB row of 3 pixels takes 9 bytes; the GL
  // default alignment of 4 would expect 12 and skew the image.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_DEPTH_TEST);
  // Unit 1 is handled first so that unit 0 is left active for the code that follows.
  if (m_info.multitexturing && glActiveTexture) {
    glActiveTexture(GL_TEXTURE1);
    glDisable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_TEXTURE_2D);
  }
  // Depth is cleared to the farthest value, so that with GL_LESS anything nearer than the far
  // plane passes on a fresh buffer.
  glClearDepth(1.0);
}

// Mode -1 clears the buffers recorded in m_bufferMask, accumulation included. Any other value
// clears colour, depth and stencil regardless of the mask.
void DriverOpenGL::clear(int32_t mode) {
  if (mode != -1) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return;
  }
  GLbitfield bits = GL_COLOR_BUFFER_BIT;
  if (m_bufferMask & 0x4) bits |= GL_DEPTH_BUFFER_BIT;
  if (m_bufferMask & 0x8) bits |= GL_STENCIL_BUFFER_BIT;
  if (m_bufferMask & 0x10) bits |= GL_ACCUM_BUFFER_BIT;
  glClear(bits);
}

// The size is also stored, so getRenderingDimensions reports the latest viewport, which may differ
// from the size given to initDisplay.
void DriverOpenGL::viewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
  m_width = width;
  m_height = height;
  glViewport(GLint(x), GLint(y), GLsizei(width), GLsizei(height));
}

// Ends a frame: waits for GL to finish, swaps if asked, and restarts the per-frame counters. An
// active off-screen buffer is swapped in place of the window, and a bitmap is not swapped at all.
void DriverOpenGL::display(bool swap) {
  m_transformDepth = 0;
  glFinish();
  if (swap) {
    if (m_offscreenActive && m_offscreenContext)
      Wgl::swapBuffers(m_offscreenContext->drawable);
    else if (m_context && !(m_flags & 0x20))
      Wgl::swapBuffers(m_context->drawable);
  }
  m_processedVertices = 0;
  m_processedPrimitives = 0;
}

void DriverOpenGL::getRenderingDimensions(uint32_t* width, uint32_t* height) {
  if (width) *width = m_width;
  if (height) *height = m_height;
}

void DriverOpenGL::flushDatas() { glFlush(); }

// Unwinds the matrices still pushed, using the depth that pushTransform and popTransform keep. The
// model-view mode is selected first because glPopMatrix works on the current stack.
bool DriverOpenGL::resetGraphicDriverStatus() {
  m_nesting3D = 0;
  m_in3D = false;
  glMatrixMode(GL_MODELVIEW);
  for (; m_transformDepth > 0; --m_transformDepth) glPopMatrix();
  m_transformDepth = 0;
  glFinish();
  return true;
}

// The matrix calls below, from pushTransform to multMatrix, act on the stack chosen here.
void DriverOpenGL::setTransformMode(TRANSFORMMODE mode) {
  switch (mode) {
    case TRANSFORM_PROJECTION:
      glMatrixMode(GL_PROJECTION);
      break;
    case TRANSFORM_MODELVIEW:
      glMatrixMode(GL_MODELVIEW);
      break;
    case TRANSFORM_TEXTURE:
      glMatrixMode(GL_TEXTURE);
      break;
  }
}

int32_t DriverOpenGL::pushTransform() {
  glPushMatrix();
  return ++m_transformDepth;
}

int32_t DriverOpenGL::popTransform() {
  glPopMatrix();
  return --m_transformDepth;
}

void DriverOpenGL::setIdentity() { glLoadIdentity(); }
void DriverOpenGL::addTranslate(float* xyz) { glTranslatef(xyz[0], xyz[1], xyz[2]); }
// The angle is in degrees, as glRotatef takes it.
void DriverOpenGL::addRotate(float angle, float* axis) {
  glRotatef(angle, axis[0], axis[1], axis[2]);
}
void DriverOpenGL::addScale(float* xyz) { glScalef(xyz[0], xyz[1], xyz[2]); }
// Sixteen floats in column order, as GL expects: the translation sits in elements 12 to 14.
void DriverOpenGL::loadMatrix(float* matrix) { glLoadMatrixf(matrix); }
void DriverOpenGL::multMatrix(float* matrix) { glMultMatrixf(matrix); }

// Maps an object point to window coordinates through the current matrices and viewport, with y
// counted from the bottom. In a viewport of 800 by 600 at the origin, a point in the middle of the
// view volume gives x = 400 and y = 300. On failure all three outputs are -1.
bool DriverOpenGL::project(float* const objectPoint, float* const windowPoint) {
  GLdouble modelView[16];
  GLdouble projection[16];
  GLint view[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, view);
  GLdouble x = 0;
  GLdouble y = 0;
  GLdouble z = 0;
  if (gluProject(objectPoint[0], objectPoint[1], objectPoint[2], modelView, projection, view, &x,
                 &y, &z) == GL_TRUE) {
    windowPoint[0] = float(x);
    windowPoint[1] = float(y);
    windowPoint[2] = float(z);
    return true;
  }
  windowPoint[0] = windowPoint[1] = windowPoint[2] = -1.0f;
  return false;
}

// The inverse of project; the z of the window point is a depth, normally from 0 at the near plane
// to 1 at the far plane. It fails when the combined matrix cannot be inverted, so the result has
// to be checked before the point is used.
bool DriverOpenGL::unProject(float* const windowPoint, float* const objectPoint) {
  GLdouble modelView[16];
  GLdouble projection[16];
  GLint view[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, view);
  GLdouble x = 0;
  GLdouble y = 0;
  GLdouble z = 0;
  const bool ok = gluUnProject(windowPoint[0], windowPoint[1], windowPoint[2], modelView,
                               projection, view, &x, &y, &z) == GL_TRUE;
  objectPoint[0] = float(x);
  objectPoint[1] = float(y);
  objectPoint[2] = float(z);
  return ok;
}

bool DriverOpenGL::createOffscreenRendering(uint32_t width, uint32_t height, uint32_t flags) {
  if (!m_context || !m_context->drawable || !m_context->context) return false;
  WglPixelFormat format;
  format.doubleBuffer = flags & 0x8;
  // Only the presence of each buffer is passed on: a display with 24 depth bits asks for 1, one
  // without depth for 0.
  format.depthBits = m_depthBits ? 1 : 0;
  format.stencilBits = m_stencilBits ? 1 : 0;
  format.accumBits = m_accumBits ? 1 : 0;
  WglDrawable* buffer =
      Wgl::createOffscreenBuffer(m_context->drawable, m_context->context, width, height, format);
  if (!buffer) return false;
  if (!m_offscreenContext) m_offscreenContext = new SystemContext;
  m_offscreenContext->drawable = buffer;
  // The main context is reused, so lists, textures and GL state carry over to the off-screen
  // buffer. This record owns just the drawable.
  m_offscreenContext->context = m_context->context;
  m_offscreenBuffer = buffer;
  m_offscreenWidth = width;
  m_offscreenHeight = height;
  m_offscreenFlags = flags;
  // From now on setCurrentContext selects the buffer and display swaps it, until
  // releaseOffscreenRendering clears the flag.
  m_offscreenActive = true;
  return true;
}

// Releases the buffer and deletes its record, but not the context, which belongs to m_context. The
// window is selected again by the next setCurrentContext. Without an active buffer this just
// resets the fields.
void DriverOpenGL::releaseOffscreenRendering() {
  if (m_offscreenActive && m_offscreenContext) {
    Wgl::releaseDrawable(m_offscreenContext->drawable);
    delete m_offscreenContext;
    m_offscreenContext = nullptr;
    m_offscreenBuffer = nullptr;
  }
  m_offscreenWidth = 0;
  m_offscreenHeight = 0;
  m_offscreenFlags = 0;
  m_offscreenActive = false;
}

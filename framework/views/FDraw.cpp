/*
 * Gives each drawing its own OpenGL driver and sends small immediate primitives to it. Flat shapes
 * and images run between begin2D, which swaps both transforms for a pixel projection, and end2D,
 * which puts the old ones back. Markers take another path: drawScreenAnchored projects their
 * anchor with the current matrices and draws the vertices as offsets around it. The scratch
 * buffers are static and shared by all drawings, so each operation fills its buffer just before
 * submitting it.
 */
#include "framework/views/FDraw.h"

#include "core/EnhancedMathFunctions.h"
#include "framework/views/ViewsInternal.h"
#include "gldriver/DriverOpenGL.h"
#include "gldriver/RenderRecords.h"
#include "gldriver/Renderer.h"
#include "gldriver/TextureManager.h"

#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using ViewsInternal::kCurrentColour;
using ViewsInternal::kLightOff;
using ViewsInternal::kOrthographic;
using ViewsInternal::kPi;

namespace {


// Every FDraw that has a driver, for a later one to find the driver of the renderer it shares
// with (user-interface thread only).
std::vector<FDraw*>& liveDraws() {
  // Never destroyed: a drawing may outlive the other static objects.
  static auto* draws = new std::vector<FDraw*>;
  return *draws;
}

// The driver whose resources a new driver shares: the renderer's, or, before the renderer has
// been given one (its view's display opens once the view is on screen), the driver of the
// drawing that holds that renderer.
GraphicDriver* sharingDriver(Renderer* shareWith) {
  if (!shareWith) return nullptr;
  if (GraphicDriver* driver = shareWith->getGraphicDriver()) return driver;
  // Matches on the renderer pointer; the first live drawing that holds this renderer and has a
  // driver wins.
  for (FDraw* draw : liveDraws())
    if (draw->getRenderer() == shareWith && draw->getGraphicDriver())
      return draw->getGraphicDriver();
  return nullptr;
}

// The scratch data shared by every view (user-interface thread only).
float s_circle[33 * 3];
unsigned char s_image[FDraw::kImageSize * FDraw::kImageSize * 4];

// Four vertices of six floats, colour then position, forming two crossing diagonals. The colour
// slots are placeholders that colourVertices overwrites before each draw.
float s_cross[4 * 6] = {0, 0, 0, -0.025f, -0.025f, 0, 0, 0, 0, 0.025f,  0.025f, 0,
                        0, 0, 0, 0.025f,  -0.025f, 0, 0, 0, 0, -0.025f, 0.025f, 0};
// The fifth vertex repeats the first, which closes the line strip.
float s_square[5 * 6] = {0, 0, 0, -0.008f, -0.01f, 0, 0, 0, 0, -0.008f, 0.01f,  0, 0, 0, 0,
                         0.008f, 0.01f, 0, 0, 0, 0, 0.008f,  -0.01f, 0, 0, 0, 0, -0.008f, -0.01f,
                         0};

// The step is 2 pi / 15, so the sixteenth vertex, at 15 x 0.41887903 = 6.2832, falls back on the
// first and closes the strip. The radii differ to offset the viewport shape: at 1000 x 800 pixels,
// 0.016 x 500 and 0.02 x 400 are both 8 pixels. The static initialiser computes the positions
// once; only colours change afterwards.
float* circleMarker() {
  static float ring[16 * 6];
  static const bool built = [] {
    for (int i = 0; i < 16; ++i) {
      ring[i * 6 + 3] = 0.016f * std::cos(float(i) * 0.41887903f);
      ring[i * 6 + 4] = 0.02f * std::sin(float(i) * 0.41887903f);
      ring[i * 6 + 5] = 0.0f;
    }
    return true;
  }();
  (void)built;
  return ring;
}

// Writes the first three of each vertex's six floats and leaves the position alone, so the array
// must be interleaved as colour, position.
void colourVertices(float* vertices, int count, const Vector3f& colour) {
  for (int i = 0; i < count; ++i) {
    vertices[i * 6] = colour.x();
    vertices[i * 6 + 1] = colour.y();
    vertices[i * 6 + 2] = colour.z();
  }
}

}  // namespace

FDraw::FDraw(Renderer* renderer, Renderer* shareWith) : m_renderer(renderer) {
  if (m_renderer) m_renderer->ref();
  if (shareWith) {
    // When no driver is found to share with, this passes null and the new driver stands alone, as
    // in the other branch.
    m_graphicDriver = new DriverOpenGL(sharingDriver(shareWith), true);
  } else {
    // The custom text font comes from the TrueType server; without it the driver keeps its
    // default font.
    m_graphicDriver = new DriverOpenGL(nullptr, true);
  }
  // Registered only once the driver exists, so that later drawings can share it; the destructor
  // takes the entry out again before the driver is deleted.
  liveDraws().push_back(this);
}

FDraw::~FDraw() {
  std::vector<FDraw*>& draws = liveDraws();
  draws.erase(std::remove(draws.begin(), draws.end(), this), draws.end());
  if (m_renderer) m_renderer->unref();
  delete m_graphicDriver;
}

void FDraw::setRenderer(Renderer* renderer) {
  // The new reference is taken before the old one is dropped. In the other order, setting the
  // renderer already held could destroy it when this is its last reference.
  if (renderer) renderer->ref();
  if (m_renderer) m_renderer->unref();
  m_renderer = renderer;
}

void FDraw::setCameraView(CameraView* camera) {
  m_cameraView = camera;
  // Reaches only the renderer held now; setRenderer does not pass the camera on, so a renderer set
  // later needs this call again.
  if (m_renderer) m_renderer->setCamera(camera);
}

// Despite its name this sets the line width, which the overlay line shapes use as their pen size.
void FDraw::setDotSize(float size) {
  if (!m_graphicDriver) return;
  RenderModeRecord record;
  record.lineWidth = size;
  m_graphicDriver->setRenderState(RS_MODE, 32, &record);
}

void FDraw::drawLine3D(const Vector3f& from, const Vector3f& to, const Vector3f& colour) {
  if (!m_graphicDriver) return;
  float vertices[12] = {colour.x(), colour.y(), colour.z(), from.x(), from.y(), from.z(),
                        colour.x(), colour.y(), colour.z(), to.x(),   to.y(),   to.z()};
  m_graphicDriver->setRenderState(RS_LIGHT, kLightOff, nullptr);
  m_graphicDriver->drawPrimitive(PRIM_LINES, VERTEX_COLOR_POSITION, 2, vertices);
}

// The driver must not be null; callers check it first. Each call needs a matching end2D, or both
// transform stacks keep an extra entry. Lighting and current colour are not restored by end2D.
float FDraw::begin2D(const Vector3f& colour) {
  uint32_t width = 0;
  uint32_t height = 0;
  m_graphicDriver->getRenderingDimensions(&width, &height);
  m_graphicDriver->setRenderState(RS_LIGHT, kLightOff, nullptr);
  MaterialRecord material;
  material.currentColor[0] = colour.x();
  material.currentColor[1] = colour.y();
  material.currentColor[2] = colour.z();
  material.currentColor[3] = 1.0f;
  m_graphicDriver->setRenderState(RS_MATERIAL, kCurrentColour, &material);
  m_graphicDriver->setTransformMode(TRANSFORM_PROJECTION);
  m_graphicDriver->pushTransform();
  // The identity comes first so that the pixel projection replaces the scene's projection instead
  // of combining with it.
  m_graphicDriver->setIdentity();
  ViewRecord view = {};
  // Left, right, bottom, top, near and far: one unit is one pixel, with y growing upwards from the
  // bottom edge.
  view.words[0] = 0.0f;
  view.words[1] = float(width);
  view.words[2] = 0.0f;
  view.words[3] = float(height);
  view.words[4] = -1.0f;
  view.words[5] = 1.0f;
  m_graphicDriver->setRenderState(RS_VIEW, kOrthographic, &view);
  m_graphicDriver->setTransformMode(TRANSFORM_MODELVIEW);
  m_graphicDriver->pushTransform();
  m_graphicDriver->setIdentity();
  return float(height);
}

void FDraw::end2D() {
  m_graphicDriver->setTransformMode(TRANSFORM_PROJECTION);
  m_graphicDriver->popTransform();
  // The model-view stack is popped last, which leaves model-view as the current mode, as begin2D
  // did.
  m_graphicDriver->setTransformMode(TRANSFORM_MODELVIEW);
  m_graphicDriver->popTransform();
}

void FDraw::drawLine2D(const Vector2f& a, const Vector2f& b, const Vector3f& colour) {
  if (!m_graphicDriver) return;
  const float h = begin2D(colour);
  // Window y grows downwards and the projection's upwards: at a height of 600, y = 10 becomes 590.
  float vertices[6] = {a.x(), h - a.y(), 0.0f, b.x(), h - b.y(), 0.0f};
  m_graphicDriver->drawPrimitive(PRIM_LINES, VERTEX_POSITION, 2, vertices);
  end2D();
}

void FDraw::drawRectangle2D(const Vector2f& p1, const Vector2f& p2, const Vector2f& p3,
                            const Vector2f& p4, const Vector3f& colour) {
  if (!m_graphicDriver) return;
  const float h = begin2D(colour);
  float vertices[12] = {p1.x(), h - p1.y(), 0.0f, p2.x(), h - p2.y(), 0.0f,
                        p3.x(), h - p3.y(), 0.0f, p4.x(), h - p4.y(), 0.0f};
  m_graphicDriver->drawPrimitive(PRIM_QUADS, VERTEX_POSITION, 4, vertices);
  end2D();
}

void FDraw::drawCircle2D(const Vector2f& centre, float radius, const Vector3f& colour) {
  if (!m_graphicDriver) return;
  const float h = begin2D(colour);
  for (int k = 0; k < 32; ++k) {
    // Thirty-two steps of pi / 16, or 11.25 degrees, make the full turn.
    const float angle = float(k) * kPi / 16.0f;
    s_circle[k * 3] = centre.x() + radius * std::cos(angle);
    s_circle[k * 3 + 1] = h - (centre.y() + radius * std::sin(angle));
    s_circle[k * 3 + 2] = 0.0f;
  }
  // Copies the first point into the thirty-third slot, so the strip closes exactly, without the
  // rounding of a computed angle of 2 pi.
  std::copy(s_circle, s_circle + 3, s_circle + 32 * 3);
  m_graphicDriver->drawPrimitive(PRIM_LINESTRIP, VERTEX_POSITION, 33, s_circle);
  end2D();
}

void FDraw::drawImage(const Vector2f& topLeft, wxImage* image, bool alpha) {
  if (!m_graphicDriver || !image || !image->IsOk()) return;
  // Read before the next line overwrites it, so the caller's depth state can be put back at the
  // end.
  const uint32_t savedDepth = m_graphicDriver->getRenderSettingValue(RS_DEPTH, 1);
  m_graphicDriver->setRenderState(RS_DEPTH, 2, nullptr);

  // Only the part that fits the 64 x 64 texture is copied and drawn.
  const int width = std::min(image->GetWidth(), kImageSize);
  const int height = std::min(image->GetHeight(), kImageSize);
  // Clears what a larger earlier image left behind; texels outside the copied part stay
  // transparent black.
  std::memset(s_image, 0, sizeof s_image);
  const unsigned char* rgb = image->GetData();
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      // The source row uses the full image width, not the cut one: for a 100-pixel-wide image, row
      // 2 starts at pixel 200 although only 64 columns are copied.
      const unsigned char* source = rgb + (size_t(row) * image->GetWidth() + column) * 3;
      unsigned char* target = s_image + row * kImageSize * 4 + column * 4;
      target[0] = source[0];
      target[1] = source[1];
      target[2] = source[2];
      // Pure black acts as the transparent colour: (0, 0, 0) gets alpha 0, while even (1, 0, 0)
      // gets 255. The image's own alpha or mask is not consulted.
      target[3] = (source[0] | source[1] | source[2]) ? 255 : 0;
    }
  }
  // The share of the texture the image fills: 32 x 16 pixels give s = 0.5 and t = 0.25, so the
  // empty rest is not stretched over the quad.
  const float s = float(width) / kImageSize;
  const float t = float(height) / kImageSize;

  // White for the quad's current colour. This runs even when there is no texture manager, so end2D
  // below stays outside that condition.
  const float h = begin2D(Vector3f(1.0f, 1.0f, 1.0f));
  TextureManager* textures = m_renderer ? m_renderer->getTextureManager() : nullptr;
  if (textures) {
    const char16_t* name = alpha ? u"@Draw-image-alpha" : u"@Draw-image-noalpha";
    if (alpha) {
      m_graphicDriver->setRenderState(RS_BLEND, 2, nullptr);
      m_graphicDriver->setRenderState(RS_BLEND, 16, nullptr);
    }
    textures->addTexture(m_graphicDriver, name, s_image, kImageSize, kImageSize, true, 1);
    if (TextureCache* cache = textures->findTextureCacheByName(name)) {
      m_graphicDriver->setRenderState(RS_TEXTURE, 4096, nullptr);
      m_graphicDriver->setRenderState(RS_TEXTURE, 0x100000, nullptr);
      m_graphicDriver->setRenderState(RS_TEXTURE, 0x200000, nullptr);
      m_graphicDriver->setRenderState(RS_TEXTURE, 516, cache->getTexturePacket());
      m_graphicDriver->setRenderState(RS_TEXTURE, 0x8000, nullptr);
      const float x0 = topLeft.x();
      const float y0 = h - topLeft.y();
      const float x1 = x0 + float(width);
      const float y1 = y0 - float(height);
      // Five floats a vertex: texture s and t, then x, y, z. Image row 0 has t = 0 and belongs to
      // the upper edge y0, which keeps the picture upright.
      float quad[20] = {0, 0, x0, y0, 0, s, 0, x1, y0, 0, s, t, x1, y1, 0, 0, t, x0, y1, 0};
      m_graphicDriver->drawPrimitive(PRIM_QUADS, VERTEX_TEXTURE_POSITION, 4, quad);
    }
    if (alpha) m_graphicDriver->setRenderState(RS_BLEND, 1, nullptr);
    m_graphicDriver->setRenderState(RS_TEXTURE, 2048, nullptr);
    m_graphicDriver->drawIndexedPrimitive(PRIM_DISABLEDATA, VERTEX_TEXCOORD2, 0, nullptr, 0,
                                          nullptr, 0);
  }
  end2D();
  // An unknown setting is not a state that can be set, so the depth state then stays as this
  // method left it.
  if (savedDepth != DriverOpenGL::kUnknownSetting)
    m_graphicDriver->setRenderState(RS_DEPTH, savedDepth, nullptr);
}

void FDraw::drawPointCross(const Vector3f& position, const Vector3f& colour) {
  colourVertices(s_cross, 4, colour);
  draw2DPrimitive(PRIM_LINES, VERTEX_COLOR_POSITION, 4, s_cross, position);
}

void FDraw::drawPointSquare(const Vector3f& position, const Vector3f& colour) {
  colourVertices(s_square, 5, colour);
  draw2DPrimitive(PRIM_LINESTRIP, VERTEX_COLOR_POSITION, 5, s_square, position);
}

void FDraw::drawPointCircle(const Vector3f& position, const Vector3f& colour) {
  float* ring = circleMarker();
  colourVertices(ring, 16, colour);
  draw2DPrimitive(PRIM_LINESTRIP, VERTEX_COLOR_POSITION, 16, ring, position);
}

void FDraw::draw2DPrimitive(PRIMITIVETYPE type, VERTEXTYPE vertexType, uint32_t count,
                            void* vertices, const Vector3f& position) {
  drawScreenAnchored(m_graphicDriver, type, vertexType, count, vertices, position);
}

void FDraw::drawScreenAnchored(GraphicDriver* graphicDriver, PRIMITIVETYPE type,
                               VERTEXTYPE vertexType, uint32_t count, void* vertices,
                               const Vector3f& position) {
  if (!graphicDriver) return;
  GraphicDriver& driver = *graphicDriver;
  // Saved first and restored last, so the caller's depth and light states survive the marker.
  driver.pushRenderingState(RS_DEPTH | RS_LIGHT);
  driver.setRenderState(RS_LIGHT, kLightOff, nullptr);
  driver.setRenderState(RS_DEPTH, 256, nullptr);

  float modelView[16];
  float projection[16];
  void* data = modelView;
  // Both matrices must be read before the identities are loaded below; afterwards the scene's
  // transform could no longer place the point.
  driver.lockCoreData(CORE_MODELVIEWMATRIX, 0, &data, nullptr, nullptr);
  driver.unlockCoreData();
  data = projection;
  driver.lockCoreData(CORE_PROJECTIONMATRIX, 0, &data, nullptr, nullptr);
  driver.unlockCoreData();

  EnhancedMathFunctions* math = EnhancedMathFunctions::getCurrent();
  const float point[3] = {position.x(), position.y(), position.z()};
  float eye[3];
  float device[3];
  math->multAffineMatrixVec3f(eye, modelView, point);
  math->multMatrixVec3f(device, projection, eye);

  driver.setTransformMode(TRANSFORM_PROJECTION);
  driver.pushTransform();
  driver.setIdentity();
  driver.setTransformMode(TRANSFORM_MODELVIEW);
  driver.pushTransform();
  driver.setIdentity();
  // With both transforms at identity, this translation alone places the marker: an anchor at x =
  // 0.5 puts a vertex offset of 0.025 at 0.525, whatever the zoom.
  driver.addTranslate(device);

  driver.drawPrimitive(type, vertexType, count, vertices);

  driver.setTransformMode(TRANSFORM_PROJECTION);
  driver.popTransform();
  driver.setTransformMode(TRANSFORM_MODELVIEW);
  driver.popTransform();
  driver.popRenderingState();
}

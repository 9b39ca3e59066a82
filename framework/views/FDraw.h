#pragma once

#include "core/Vector2f.h"
#include "core/Vector3f.h"
#include "gldriver/GraphicDriver.h"

#include <cstdint>

class CameraView;
class Renderer;
class wxImage;

// A view's own graphic driver and a few immediate drawing operations on it: 3-D lines, 2-D
// overlay shapes in window pixels (origin top left, y down) and screen-space markers pinned to
// 3-D points. Markers are offsets in normalised device coordinates, so they keep their size on
// screen whatever the zoom. Without a driver every operation does nothing.
//
// Ownership: one reference on the renderer; the driver is owned and lives as long as the object
// (replacing the renderer keeps it). The camera is borrowed.
class FDraw {
public:
  FDraw() = default;
  // renderer must not be null; with shareWith the new context shares its resources with that
  // renderer's driver, or with the driver of the drawing that holds that renderer while the
  // renderer has none yet.
  FDraw(Renderer* renderer, Renderer* shareWith);
  FDraw(const FDraw&) = delete;
  FDraw& operator=(const FDraw&) = delete;
  virtual ~FDraw();

  GraphicDriver* getGraphicDriver() const { return m_graphicDriver; }
  Renderer* getRenderer() const { return m_renderer; }

  virtual void setRenderer(Renderer* renderer);
  virtual void setCameraView(CameraView* camera);
  virtual CameraView* getCameraView() const { return m_cameraView; }
  virtual void beginDrawing() {}
  virtual void endDrawing() {}
  virtual void drawLine3D(const Vector3f& from, const Vector3f& to, const Vector3f& colour);
  virtual void drawLine2D(const Vector2f& a, const Vector2f& b, const Vector3f& colour);
  virtual void drawCircle2D(const Vector2f& centre, float radius, const Vector3f& colour);
  virtual void drawRectangle2D(const Vector2f& p1, const Vector2f& p2, const Vector2f& p3,
                               const Vector2f& p4, const Vector3f& colour);
  // Images larger than 64 x 64 are cut to their top-left 64 x 64 pixels.
  virtual void drawImage(const Vector2f& topLeft, wxImage* image, bool alpha);
  virtual void setDotSize(float size);
  virtual void drawPointCross(const Vector3f& position, const Vector3f& colour);
  virtual void drawPointSquare(const Vector3f& position, const Vector3f& colour);
  virtual void drawPointCircle(const Vector3f& position, const Vector3f& colour);
  virtual void draw2DPrimitive(PRIMITIVETYPE type, VERTEXTYPE vertexType, uint32_t count,
                               void* vertices, const Vector3f& position);
  // What draw2DPrimitive does, on any driver (null draws nothing): the vertices are offsets in
  // normalised device coordinates from the screen image of position.
  static void drawScreenAnchored(GraphicDriver* driver, PRIMITIVETYPE type, VERTEXTYPE vertexType,
                                 uint32_t count, void* vertices, const Vector3f& position);

  static constexpr int kImageSize = 64;

protected:
  // Lighting off, colour set, both transforms pushed and loaded with a pixel projection; answers
  // the rendering height for the y flip.
  float begin2D(const Vector3f& colour);
  void end2D();

  Renderer* m_renderer = nullptr;
  GraphicDriver* m_graphicDriver = nullptr;
  CameraView* m_cameraView = nullptr;
};

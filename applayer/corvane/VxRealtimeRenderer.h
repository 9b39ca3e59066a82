#pragma once

#include "core/MatAff4f.h"
#include "core/Matrix4f.h"
#include "core/QsArray.h"
#include "gldriver/Renderer.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

class BoundingBox;
class KCamera;
class Param;
class VxRenderObject;
class VxRenderObjectManager;
class VxSceneGraph;

// The renderer base of the 3-D views: a BasicRenderer with the scene graph it shows, the drawing
// of render objects one by one and in lists, their ordering by distance for blending, a frame
// counter, near and far distances from a box, the camera's matrices loaded into the driver, text
// through the driver, and seven switches of what a view shows. The renderers of the viewport and
// of the UV editor derive from it and override its operations by position: the eleven virtual
// operations below follow BasicRenderer's and keep their order.
//
// The renderer holds a reference on its scene graph, so that it can leave the graph's
// render-object manager whenever it goes; the camera, the floor and the driver of the bases are
// borrowed.
class VxRealtimeRenderer : public BasicRenderer {
public:
  VxRealtimeRenderer();
  ~VxRealtimeRenderer() override;

  // -- The eleven operations added to BasicRenderer's, in their fixed order. --
  // The scene graph shown (one reference held; null: none). The renderers that install themselves
  // in a scene graph's render-object manager do it after this. Moving to another scene graph
  // takes this renderer (and the creator installed with it) out of the previous graph's manager
  // when it is still installed there; null leaves that manager as it is until the renderer
  // attaches elsewhere or is destroyed, which clears it the same way.
  virtual void setSceneGraph(VxSceneGraph* graph);
  virtual VxSceneGraph* getSceneGraph() { return m_sceneGraph; }
  // Draws one object: false (nothing drawn) for a null driver or object. An object whose
  // transform is not the identity is drawn inside a push of the model-view stack multiplied by
  // it; the matrix mode and stacks are left as they were found. Then validateCaches and draw.
  // flags are not used.
  virtual bool renderOneObject(VxRenderObject* object, GraphicDriver* driver, uint32_t flags,
                               VxRenderObjectManager* manager);
  // Snap points are not shown yet: draws nothing.
  virtual void displaySnapPoints() {}
  // Draws each non-null object of the list in list order with the renderer's driver.
  virtual void displayRenderObjectList(QsArray<VxRenderObject*>& list,
                                       VxRenderObjectManager* manager);
  // Gives each object its distance from the camera (the depth of its box centre along the view
  // direction) and orders the list far to near, so that blended objects draw back to front.
  // Objects at the same distance keep their order; nulls go last. Without a camera nothing
  // changes.
  virtual void updateObjectDistances(QsArray<VxRenderObject*>& list);
  // The frame counter: the time between start and stop is one frame's drawing.
  virtual void startFPSCounter();
  virtual void stopFPSCounter();
  virtual void resetFPS();
  // The nearest and farthest depth of the box's corners along the camera's view direction;
  // a near at or behind the eye becomes far / 10000 (0.0001 for a far at or behind the eye too).
  // False, near and far unchanged, for an empty box or without a camera.
  virtual bool computeNearFar(const BoundingBox& box, float& near, float& far);
  // View information is not shown yet: draws nothing.
  virtual void displayViewInfo() {}

  // -- Operations of the bases. --
  // Frames per second: averaged over the recent frames (up to kFPSFrames), or of the last
  // frame; 0 before a frame was counted or for frames that took no measurable time.
  float getFPS(bool averaged) override;
  // The text at window position (x, y) through the driver, as given; nothing without a driver.
  void print(float x, float y, float rotation, float scale, Color& color,
             const KString& text) override;
  // Loads the camera's projection matrix into the driver's projection stack and its viewing
  // matrix into the model-view stack (left the current mode), and keeps both with their product
  // and its inverse for the getters. Nothing without a driver or a camera.
  void updateViewingSystem() override;
  Matrix4f* getCameraMatrix() override { return &m_cameraMatrix; }
  Matrix4f* getInverseCameraMatrix() override { return &m_inverseCameraMatrix; }
  MatAff4f* getCameraViewingMatrix() override { return &m_viewingMatrix; }
  Matrix4f* getCameraProjMatrix() override { return &m_projectionMatrix; }
  // A new VxBrushAlgo, the caller's; null when it cannot be made.
  BrushAlgo* createBrushAlgo() override;

  // The boxes a frame fits the camera's near and far planes (nearFar) and its fog (fog) to. The
  // fog box is the floor's box (when there is a floor and its box is not empty) joined with the
  // scene's. The near/far box joins the floor's box with the scene's box taken with the camera
  // target T, T + V and T - V (V the view direction times a fifth of the orbit radius) and then
  // grown by its own size on every side, so that the floor, a target outside the scene and a
  // margin round the scene all lie between the planes. An empty scene leaves both at the floor's.
  void computeNearFarBoxes(BoundingBox& nearFar, BoundingBox& fog);

  // The seven switches of what a view shows (borrowed; each exists for the renderer's life).
  Param* getSecondFloorPassParam() const { return m_params[e_secondFloorPass].get(); }
  Param* getToolParamsAtCursorParam() const { return m_params[e_toolParamsAtCursor].get(); }
  Param* getHighlightNameParam() const { return m_params[e_highlightName].get(); }
  Param* getDocumentNameParam() const { return m_params[e_documentName].get(); }
  Param* getFrameRateParam() const { return m_params[e_frameRate].get(); }
  Param* getTextBesideTrihedralParam() const { return m_params[e_textBesideTrihedral].get(); }
  Param* getTrihedralShownParam() const { return m_params[e_trihedralShown].get(); }
  // True when the switch exists and is on.
  static bool isOn(const Param* param);

  // Frames counted so far (since the last reset).
  int32_t getNumFramesCounted() const { return m_framesCounted; }

  static constexpr int kFPSFrames = 16;

  // The camera's matrices into the driver, as updateViewingSystem does; shared with the renderers
  // that draw from another camera.
  static void loadCameraMatrices(GraphicDriver* driver, const KCamera& camera);
  // Depth of p along the camera's view direction, from its eye.
  static float depthFromCamera(const KCamera& camera, const Vector3f& p);
  static bool nearFarOf(const KCamera& camera, const BoundingBox& box, float& near, float& far);
  static void sortByDistance(const KCamera& camera, QsArray<VxRenderObject*>& list);

protected:
  // The camera of the view as the kernel's camera; null without one.
  const KCamera* kernelCamera() const;

  // The brackets of one frame around body: the draw-3-D signal, then the camera's edition
  // (body gets the camera, or null), closed in reverse. A std::exception leaving body is logged
  // and the driver's status reset, so the frame ends unswapped and the next one starts clean.
  void drawFrameBracketed(GraphicDriver* driver, const std::function<void(CameraView*)>& body);

private:
  enum Setting {
    e_secondFloorPass,
    e_toolParamsAtCursor,
    e_highlightName,
    e_documentName,
    e_frameRate,
    e_textBesideTrihedral,
    e_trihedralShown,
    e_numSettings
  };

  // Takes this renderer and its creator out of the graph's manager when it is installed there.
  void leave(VxSceneGraph* graph);

  VxSceneGraph* m_sceneGraph = nullptr;
  // The last scene graph set that was not null (one reference held): its manager may hold this
  // renderer.
  VxSceneGraph* m_attached = nullptr;
  std::unique_ptr<Param> m_params[e_numSettings];
  Matrix4f m_projectionMatrix;
  MatAff4f m_viewingMatrix;
  Matrix4f m_cameraMatrix;
  Matrix4f m_inverseCameraMatrix;
  // Frame counter: start of the frame being counted, durations of the recent frames (a ring).
  std::chrono::steady_clock::time_point m_frameStart;
  bool m_counting = false;
  double m_frameSeconds[kFPSFrames] = {};
  int32_t m_framesCounted = 0;
};

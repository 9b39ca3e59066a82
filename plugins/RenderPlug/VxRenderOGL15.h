#pragma once

#include "core/BoundingBox.h"
#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "kernel/KCamera.h"
#include "applayer/corvane/VxRealtimeRenderer.h"
#include "plugins/RenderPlug/VxRenderObjectCreatorImpl.h"

#include <memory>
#include <string>

class CameraView;
class FGFont;
class FView;
class KString;
class KRect2D;
class VxRenderObject;
class VxRenderObjectManager;

// The renderer of every 3-D view (one per view, made by the plug-in's factory): the application
// library's real-time renderer with the OpenGL 1.5 specifics: the drawers' factory, the driver
// binding and fixed state, two lights following the camera, fog, the floor passes, the passes
// of the render-object groups, the scene pass and the frame.
//
// The thirteen virtual operations it adds follow the eleven of VxRealtimeRenderer and keep
// their order. Display lists and buffer objects belong to the display primitives: every view's
// context shares objects with the first, so any view may release them.
class VxRenderOGL15 : public VxRealtimeRenderer {
public:
  VxRenderOGL15();
  // Takes this renderer and its creator out of its scene graph's manager when they are still
  // installed there (another view's renderer may have installed itself since).
  ~VxRenderOGL15() override;

  bool isUV() const override { return false; }

  // -- Driver binding and fixed state. --
  // Binds the driver; with the geometry library's font manager, gives the driver a new font
  // (the interface font's family and style, size 12; the renderer owns it and frees the one
  // before), runs the first binding's set-up once (fixed state, buffer-object support and the
  // cache preference, the once-per-process OpenGL check) and reads the render mode from the
  // "renderer-advanced-mode" preference.
  void setGraphicDriver(GraphicDriver* driver) override;
  void initRenderingStates() override;

  // -- Lights, fog, floor. --
  // Two positional lights at the camera's orbit radius: light 0 at (+30, -20) degrees from the
  // camera with the settings' light 1 colour, light 1 at (0, +10) with light 0's. Nothing
  // without a camera.
  void updateGlobalLight() override;
  // 0 before the scene, 1 after it (second floor pass), -1 the still parts.
  void updateFloorRendering(int pass) override;

  // -- Scene graph and objects. --
  // Installs this renderer and its creator in the graph's render-object manager.
  void setSceneGraph(VxSceneGraph* graph) override;
  // The base's drawing, after pointing an object whose primitive's lists or buffers must go at
  // this renderer, which frees them in its context.
  bool renderOneObject(VxRenderObject* object, GraphicDriver* driver, uint32_t flags,
                       VxRenderObjectManager* manager) override;
  BrushAlgo* createBrushAlgo() override;
  // Release of display lists and buffer objects, each inside the driver's 3-D bracket; nothing
  // without a driver.
  void deleteDisplayLists(QsArray<int32_t>& ids) override;
  void deleteVBO(QsArray<int32_t>& ids) override;
  void clearAllDisplayLists(VxDisplayPrimitive* primitive) override;
  void clearAllGLCaches(VxDisplayPrimitive* primitive) override;
  void clearGLCachesWithReversedNormals(VxDisplayPrimitive* primitive) override;
  void clearGLCachesWithoutReversedNormals(VxDisplayPrimitive* primitive) override;

  // -- The frame. --
  // One frame of the view: false when real-time rendering is locked or a 3-D drawing is open.
  bool drawInteractive() override;

  // -- The thirteen operations of this class, in their fixed order. --
  virtual void drawScene(VxRenderObjectManager& manager);
  // Linear fog from the box's near and far distances, when the settings ask for it and the
  // extended option 0x40000 is off; otherwise fog is disabled.
  virtual void updateFog(const BoundingBox& sceneBox);
  virtual bool setupGLStates(GraphicDriver* driver);
  // Draws the opaque triangle objects at once and appends the others (coefficient not exactly
  // 1, or a texture with alpha) to deferred (emptied first; null: a list kept empty).
  virtual void drawOpaqueObjects(VxRenderObjectManager& manager,
                                 const QsArray<VxRenderObject*>& objects,
                                 QsArray<VxRenderObject*>* deferred);
  virtual void drawBlendedObjects(VxRenderObjectManager& manager, QsArray<VxRenderObject*>* objects);
  virtual void drawSubSelectionObjects(VxRenderObjectManager& manager);
  virtual void drawSegmentObjects(VxRenderObjectManager& manager);
  virtual void drawControlSegmentObjects(VxRenderObjectManager& manager);
  virtual void drawHighlightedObjects(VxRenderObjectManager& manager);
  virtual void drawStippledObjects(VxRenderObjectManager& manager, QsArray<VxRenderObject*>& objects);
  // The running tools' feedback (in the current view), the 2-D overlays, then the document's
  // name and the frame rate in the corner (placeCornerText).
  virtual void drawViewInfoText();
  // The name of the object under the cursor (highlightedName) 32 pixels right of and below the
  // mouse in the view's window, while the setting is on and no tool runs.
  virtual void drawHighlightName();
  // The running tool's parameters of its current step beside the cursor, in the current view.
  virtual void drawToolParamsAtCursor();

  // The running tools' feedback (in the current view only), then the 2-D overlays; nothing
  // without a view.
  static void drawFeedback(FView* view);

  // The reduced object sequence of the shadow and occlusion passes.
  void drawGeometryPass(bool depthOnly, VxRenderObjectManager& manager);

  // The saved picture of the view (the base's export): drawn like a frame but without the floor,
  // the border, overlays and swap, on the background colour with alpha 0, read back from the
  // back buffer as RGBA and handed to the tool SDK's image writer. False when drawing is not
  // allowed now (rendering locked or a 3-D drawing open); true otherwise, also without a writer
  // (nothing is written). The floor is attached again whatever happens.
  bool drawToImageFile(KString& fileName) override;

  // -- Shadows from light 0. --
  // Render mode 1, drawn over the scene pass: the triangle objects' depth seen from light 0, then
  // the geometry again with soft shadows (a shadowed fragment keeps 90 % of its colour), then
  // the groups drawn over the scene. Always true; nothing is drawn without triangle objects, a
  // camera, a scene box, or with a light closer to the camera target than a quarter unit (no
  // depth range to project with). The camera is put back where it was.
  bool drawShadowPass(VxRenderObjectManager& manager);
  // The depth image from light 0, then the shadow-receiving geometry from the eye.
  void drawShadowedGeometry(VxRenderObjectManager& manager);
  // The depth of the triangle objects seen through lightView into the shadow-map texture (a
  // depthMapSize square of a framebuffer of the renderer's own; the view's lower-left square
  // where framebuffer objects are missing). The view's framebuffer, viewport and scissor come
  // back afterwards.
  void renderLightDepthMap(VxRenderObjectManager& manager, const MatAff4f& lightView,
                           const Vector3f& lightPosition);
  // The centre of the scene box at the latest shadow or occlusion pass of any renderer.
  static const Vector3f& getShadowTarget();
  float getLightNear() const { return m_lightNear; }
  float getLightFar() const { return m_lightFar; }
  float getLightFov() const { return m_lightFov; }

  // -- Ambient occlusion. --
  // Render mode 2, in place of the scene pass: 256 pictures, each lit by one directional light
  // from a jittered direction over the upper sphere with hard shadows and shifted by a random
  // sub-pixel amount, averaged in the accumulation buffer. False, nothing drawn, with fewer than
  // 8 accumulation bits per colour (the removable message "not-enough-accum-bits"); true
  // otherwise, also without triangle objects and when Escape stops it early (the partial sum
  // then stays, darker). Progress goes to the main frame's status bar.
  bool drawAmbientOcclusion(VxRenderObjectManager& manager);
  // One sample's picture (latitude step row, longitude step column) into the colour buffer.
  void drawOcclusionSample(int row, int column, VxRenderObjectManager& manager);
  // Whether the user asked to stop: looks at pending input without taking or dispatching any.
  // The default looks whether Escape is down; tests install their own (null: the default).
  using EscapeTest = bool (*)();
  static void setEscapeTest(EscapeTest test);

  // -- Image files. --
  // Asks once (the removable question "reload-image") when image files of the textures are newer
  // than their images, then reads them again on yes (answer 4) or keeps their new times; a
  // missing file records the time reported for it. A call made while one runs returns at once.
  static void checkModifiedImages();
  // The check when the main frame asks for one (it was activated again), which it then no
  // longer does until its next activation.
  static void checkImagesIfNeeded();

  // -- Accumulation passes. --
  // The projection stack loaded with the frustum moved by (pixdx, pixdy) pixels of the current
  // viewport; the model-view matrix is not touched.
  static void accFrustum(double left, double right, double bottom, double top, double near,
                         double far, double pixdx, double pixdy);
  // The same with a symmetric frustum of fovy degrees and the aspect width / height.
  static void accPerspective(double fovy, double aspect, double near, double far, double pixdx,
                             double pixdy);

  // The random numbers of one occlusion computation: 0 to kMax, the same sequence on every
  // platform for a seed, and no other user draws from it.
  class AoRandom {
  public:
    static constexpr int kMax = 32767;
    void seed(uint32_t value);
    int next();

  private:
    uint32_t m_state = 1;
  };
  // The generator of the occlusion pass (seeded at the start of each computation).
  AoRandom& getAoRandom() { return m_aoRandom; }
  // A light direction (degrees) of latitude step i and longitude step j, moved at random by up to
  // 180 / N1 degrees in latitude and 720 / N2 in longitude (two values of the pass's generator).
  void jitterAoDirection(int i, int j, float& latitude, float& longitude);

  // Where the corner texts go (window pixels, as print takes them).
  struct CornerTextInput {
    int viewWidth = 0, viewHeight = 0;
    int nameLength = 0;
    // The frame-rate line's length (0: none) and the rate it shows.
    int fpsLength = 0;
    int fps = 0;
    bool trihedralShown = false;
    bool besideTrihedral = false;
    // The trihedral's corner position (negative: from the opposite side) and pixel size.
    int trihedralX = 0, trihedralY = 0;
    float trihedralPixelSize = 0.0f;
  };
  struct CornerTextPlace {
    int x = 0;
    // The name line's y; the frame-rate line goes 15 pixels lower.
    int y = 0;
    int widthInCharacters = 0;
  };
  static CornerTextPlace placeCornerText(const CornerTextInput& in);
  // The y of a tool's parameter line index under the mouse's y (hidden lines count too), before
  // the 32-pixel offset of the text from the cursor.
  static int toolParamLineY(int mouseY, int index) { return mouseY - 20 + 12 * (index + 1); }
  // The name drawHighlightName shows with numberOfTools tools on the current manager's stack
  // and graph the current scene graph: the tail node's name of the last highlight's first item
  // (its sub-selection's path, else its own; the path still leading into the scene), while only
  // the base tool is there and the graph picks whole objects (pick-mode primitive 8). Empty
  // otherwise.
  static std::string highlightedName(int numberOfTools, const VxSceneGraph* graph);

  // The fields of the shadow and occlusion passes.
  int getAOLatitudeSteps() const { return m_aoLatitudeSteps; }
  int getAOLongitudeSteps() const { return m_aoLongitudeSteps; }
  int getDepthMapSize() const { return m_depthMapSize; }
  float getAOMinLatitude() const { return m_aoMinLatitude; }
  float getAOLatitudeRange() const { return m_aoLatitudeRange; }
  bool isFirstBindingPending() const { return m_firstBindingPending; }
  VxRenderObjectCreatorImpl* getRenderObjectCreator() { return &m_renderObjectCreator; }

  // The world position of OpenGL light 0 at the last updateGlobalLight of any renderer.
  static const Vector3f& getLight0Position();
  // Whether the OpenGL version and texture-unit check is still to run in this process.
  static bool isOpenGLCheckPending() { return s_openGLCheckPending; }
  static void setOpenGLCheckPending(bool pending) { s_openGLCheckPending = pending; }
  // The translucent objects the latest scene pass deferred.
  static const QsArray<VxRenderObject*>& getSceneDeferredList();

  // Has the scene graph's render-object manager rebuild its objects under a tree lock. argument
  // is the cell's address when the lock calls back (modified-display mode on), else anything.
  static void rebuildRenderObjects(void* argument);
  // The scene graph rebuildRenderObjects works on.
  static void setRebuildSceneGraph(VxSceneGraph* graph);

  // Part-redraw rectangles: r grown by n pixels on every side, then kept within the drawing
  // area (origin bx, by; size w x h): empty when nothing of it is left.
  static KRect2D grownWithin(const KRect2D& r, int n, int bx, int by, int w, int h);

private:
  // Where a camera stands, all that the shadow and occlusion passes change of it.
  struct CameraPose {
    float latitude = 0.0f, longitude = 0.0f;
    Vector3f target, position;
    KCamera::ViewPoint viewpoint = KCamera::ViewPoint(0);
    float orthoViewSize = 0.0f;
    BoundingBox lastBox;
    // The planes and the frustum window.
    float near = 0.0f, far = 0.0f, left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;
  };
  static CameraPose rememberPose(const CameraView& camera);
  static void restorePose(CameraView& camera, const CameraPose& pose);
  // The shadow target, the light's field of view, near and far; false when the scene box is
  // empty or the far distance is not beyond the near one.
  bool setUpLightProjection(CameraView& camera, VxSceneGraph& graph);
  // The shadow texture matrix of lightView built on the texture stack, read back into matrix and
  // handed to the texture services (which borrow it); the texture stack is left current.
  void loadShadowTextureMatrix(const MatAff4f& lightView, MatAff4f& matrix) const;
  // Shadow mapping on (soft or hard comparison) with the lighting and culling of the scene pass.
  void beginShadowMapping(bool soft);
  // What the shadow and occlusion passes draw over their picture: floor, sub-selection,
  // highlighted objects, centres (through everything), with or without the parameter objects,
  // then the lights of the frame again.
  void drawOverShadowedPicture(VxRenderObjectManager& manager, bool withParams);
  // Binds the renderer's depth-image framebuffer with the shadow-map texture as its depth; false
  // (nothing bound) without framebuffer objects or when the target is incomplete.
  bool bindDepthImageTarget();

  // A list that stays empty: the blended pass of no list, and where the deferred objects go when
  // no list is given (emptied at every use).
  static QsArray<VxRenderObject*>& emptyRenderObjectList();
  // The renderer's own check of the OpenGL implementation (version 1.4, two texture units).
  void checkOpenGL(GraphicDriver* driver);
  // Two-sided display: back faces shown, or the scene's render mode 1 or 3.
  bool isTwoSidedDisplay();
  void setSceneLighting(bool twoSided);
  // The viewing of a frame: with a scene, the near and far planes fitted to the near/far box and
  // fog the fog box (both without the floor when it is detached); then the camera's matrices and
  // the global lights.
  void setUpViewing(GraphicDriver* driver, CameraView* camera, bool withScene, BoundingBox& fog);

  VxRenderObjectCreatorImpl m_renderObjectCreator;
  int m_aoLatitudeSteps = 8;
  int m_aoLongitudeSteps = 32;
  int m_depthMapSize = 512;
  float m_aoMinLatitude = -20.0f;
  float m_aoLatitudeRange = 90.0f;
  float m_lightNear = 0.0f;
  float m_lightFar = 0.0f;
  float m_lightFov = 0.0f;
  AoRandom m_aoRandom;
  // The depth-image framebuffer in the context of m_depthTargetDriver (0: not made yet).
  unsigned int m_depthTarget = 0;
  GraphicDriver* m_depthTargetDriver = nullptr;
  bool m_depthTargetFailed = false;
  bool m_firstBindingPending = true;
  // The font handed to the driver at the latest binding.
  std::unique_ptr<FGFont> m_font;

  static bool s_openGLCheckPending;
};

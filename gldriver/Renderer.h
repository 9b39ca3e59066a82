#pragma once

#include <cstdint>

#include "core/MultiRefObject.h"
#include "core/QsArray.h"

class BoundingBox;
class BrushAlgo;
class CameraView;
class Color;
class Floor;
class FView;
class GraphicDriver;
class KString;
class MatAff4f;
class Matrix4f;
class TextureManager;
class VxDisplayPrimitive;

// The framework's rendering modes; renderers store one as an int.
enum RenderMode : int;

// The abstract renderer of a 3-D view: the settings every renderer shares (rendering-mode and
// option flags, cache mode, erase colour, global light, frustum planes, frame-rate degradation
// settings, a user render function), drawing aids through a driver, and the process-wide list
// of renderers in order of construction. Measuring the frame rate and degrading are left to the
// derived renderers. The virtual operations keep their order.
class Renderer : public MultiRefObject {
public:
  Renderer();
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  virtual bool isUV() const { return false; }
  virtual void active() { m_active = true; }
  virtual void deactive() { m_active = false; }
  virtual bool isActive() { return m_active; }
  virtual void setRenderMode(RenderMode mode) { m_renderMode = mode; }
  virtual RenderMode getRenderMode() { return m_renderMode; }
  virtual void setGraphicDriver(GraphicDriver* driver) { m_graphicDriver = driver; }
  virtual GraphicDriver* getGraphicDriver() { return m_graphicDriver; }
  virtual void initRenderingStates() = 0;
  virtual void preDraw() = 0;
  virtual bool drawInteractive() = 0;
  virtual bool drawNonInteractive() = 0;
  virtual void postDraw() = 0;
  virtual bool drawToImageFile(KString& fileName) = 0;
  virtual void setCamera(CameraView* camera) = 0;
  virtual Matrix4f* getCameraMatrix() { return nullptr; }
  virtual Matrix4f* getInverseCameraMatrix() { return nullptr; }
  virtual MatAff4f* getCameraViewingMatrix() { return nullptr; }
  virtual Matrix4f* getCameraProjMatrix() { return nullptr; }
  virtual void setFloor(Floor* floor) = 0;
  virtual Floor* getFloor() = 0;
  virtual bool doReshape(uint32_t x, uint32_t y, uint32_t width, uint32_t height) = 0;
  // Stores the colour and, with a driver, makes it the clear colour. Nothing for a null pointer.
  virtual void setEraseColor(float* rgba);
  virtual void getEraseColor(float* rgba) const;
  virtual const float* getEraseColor() const { return m_eraseColor; }
  virtual void setRendererBackdrop(void* backdrop) = 0;
  virtual void setRendererColors(void* colors) = 0;
  virtual void updateGlobalLight() = 0;
  virtual void updateViewingSystem() = 0;
  virtual void updateSceneRendering() = 0;
  virtual void updateFloorRendering(int what) = 0;
  // The smallest box holding the eight corners of in transformed by matrix.
  virtual void transformBBox(BoundingBox& out, const BoundingBox& in, const Matrix4f& matrix);
  virtual void setDefaultConfig() = 0;
  virtual void setRenderingModeFlags(uint32_t flags) { m_renderingModeFlags = flags; }
  virtual uint32_t getRenderingModeFlags() { return m_renderingModeFlags; }
  virtual void addRenderingModeFlag(uint32_t flag) { m_renderingModeFlags |= flag; }
  virtual void removeRenderingModeFlag(uint32_t flag) { m_renderingModeFlags &= ~flag; }
  // True when any of the given bits is set.
  virtual bool isRenderingModeEnabledFlag(uint32_t flag) {
    return (m_renderingModeFlags & flag) != 0;
  }
  virtual void validateOptions(void* options) = 0;
  virtual bool isExtendedOptionEnabled(uint32_t flag) { return (m_extendedOptionFlags & flag) != 0; }
  virtual void setExtendedOptionFlags(uint32_t flags) { m_extendedOptionFlags = flags; }
  virtual uint32_t getExtendedOptionFlags() { return m_extendedOptionFlags; }
  virtual void addExtendedOptionFlag(uint32_t flag) { m_extendedOptionFlags |= flag; }
  virtual void removeExtendedOptionFlag(uint32_t flag) { m_extendedOptionFlags &= ~flag; }
  virtual void setRenderActivity(uint32_t activity) = 0;
  virtual void setGlobalCacheMode(int mode) { m_globalCacheMode = mode; }
  virtual int getGlobalCacheMode() { return m_globalCacheMode; }
  virtual void setGlobalCacheModeState(bool enabled) { m_globalCacheModeState = enabled; }
  virtual bool isGlobalCacheModeEnabled() { return m_globalCacheModeState; }
  virtual bool doIdle() { return true; }
  virtual void printInformations() {}
  virtual bool isBufferRegionSupported() { return false; }
  virtual bool isMultiTexturingSupported() { return false; }
  virtual void setView(FView* view) { m_view = view; }
  virtual FView* getView() { return m_view; }
  virtual void setUserData(void* data) { m_userData = data; }
  virtual void* getUserData() { return m_userData; }
  virtual bool isHardwareCompliant() { return false; }
  virtual bool isCameraOK() = 0;
  virtual bool isFloorOK() = 0;
  virtual void* getInternalData(uint32_t) { return nullptr; }
  // Drawing aids: through the given driver, or the renderer's when it is null; nothing without
  // either.
  virtual void drawLine3D(GraphicDriver* driver, float* from, float* to, float* rgb);
  virtual void drawBox3D(GraphicDriver* driver, float* min, float* max, float* rgba);
  virtual void drawFlatBox3D(GraphicDriver* driver, float* rgba, float* min, float* max);
  // Polygon-offset fill on with factor and units 1 for a shift above 0, off otherwise.
  virtual void setZShifting(GraphicDriver* driver, float shift);
  virtual TextureManager* getTextureManager() { return nullptr; }
  virtual BrushAlgo* createBrushAlgo() { return nullptr; }
  virtual void deleteDisplayLists(QsArray<int32_t>&) {}
  virtual void deleteVBO(QsArray<int32_t>&) {}
  virtual void print(float, float, float, float, Color&, const KString&) {}
  virtual void clearAllDisplayLists(VxDisplayPrimitive*) {}
  virtual void clearAllGLCaches(VxDisplayPrimitive*) {}
  virtual void clearGLCachesWithReversedNormals(VxDisplayPrimitive*) {}
  virtual void clearGLCachesWithoutReversedNormals(VxDisplayPrimitive*) {}

  const char* getName() const { return m_name; }
  bool isGraphicDriverOK() const { return m_graphicDriver != nullptr; }
  void setUserRenderFunction(void* data, void (*function)(void*)) {
    m_userRenderData = data;
    m_userRenderFunction = function;
  }
  bool isRegularRenderEnabled() const { return m_userRenderFunction == nullptr; }
  void enableInformations() { m_informations = true; }
  void disableInformations() { m_informations = false; }
  bool isInformationsEnabled() const { return m_informations; }
  bool degradationModeCanOperate() const { return m_degradationCanOperate; }
  float getReferenceActiveFramesPerSecond() const { return m_referenceActiveFPS; }
  void setReferenceActiveFramesPerSecond(float fps) { m_referenceActiveFPS = fps; }
  void enableActiveDegradingToBBox() { m_degradeToBox = true; }
  void disableActiveDegradingToBBox() { m_degradeToBox = false; }
  bool isActiveDegradingToBBox() const { return m_degradeToBox; }
  void forceDegradation(bool force) { m_forceDegradation = force; }
  void setAnimationState(bool state) { m_animationState = state; }
  bool getAnimationState() const { return m_animationState; }
  void forceFPSForDegrade(float fps) { m_forcedFPS = fps; }
  void setBorderPainted(bool painted) { m_borderPainted = painted; }
  bool isBorderPainted() const { return m_borderPainted; }
  // Copies three, four, four and four floats and the exponent.
  void setGlobalLightParams(float* position, float* ambient, float* diffuse, float* specular,
                            float spotExponent);

  // The renderer at that place of the list, or null past its end.
  static Renderer* getRenderer(uint32_t index);
  static uint32_t getNumOfRenderers() { return uint32_t(m_renderers.size()); }

protected:
  // Seconds from the core's stopwatch.
  virtual double getCPUTime();
  virtual bool render() { return false; }

  // True when all eight corners give a plane value of 0 or less for each of the six planes.
  bool isBBoxInFrustum(float* min, float* max);
  // 0 as soon as the centre lies at -radius or less from a plane, else the radius.
  float sphereInFrustum(float* centre, float radius);

  void initDatas();
  void destroyDatas();

  GraphicDriver* getDriverOr(GraphicDriver* driver) const {
    return driver ? driver : m_graphicDriver;
  }

  FView* m_view = nullptr;
  GraphicDriver* m_graphicDriver = nullptr;
  uint32_t m_renderingModeFlags = 0;
  uint32_t m_extendedOptionFlags = 0;
  float m_referenceActiveFPS = 0.0f;
  bool m_informations = false;
  bool m_forceDegradation = false;
  bool m_degradationCanOperate = false;
  float m_forcedFPS = 0.0f;
  bool m_degradeToBox = false;
  bool m_animationState = false;
  float m_eraseColor[4] = {0, 0, 0, 1};
  void* m_userData = nullptr;
  bool m_globalLight = false;
  float m_globalLightPosition[3] = {0, 0, 0};
  float m_globalLightDirection[3] = {0, 0, 0};
  float m_globalLightSpotExponent = 0.125f;
  float m_globalLightSpecular[4] = {0.45f, 0.45f, 0.45f, 1};
  float m_globalLightDiffuse[4] = {0.6f, 0.6f, 0.6f, 1};
  float m_globalLightAmbient[4] = {0.1f, 0.1f, 0.1f, 1};
  // Planes a, b, c, d, filled by the derived renderers.
  float m_frustum[6][4] = {};
  void (*m_userRenderFunction)(void*) = nullptr;
  void* m_userRenderData = nullptr;
  int m_globalCacheMode = 0;
  bool m_globalCacheModeState = false;
  char m_name[256] = {};
  bool m_active = false;
  bool m_borderPainted = false;
  RenderMode m_renderMode = RenderMode(0);

  static QsArray<Renderer*> m_renderers;
};

// A renderer with a camera, a floor, the global light's driver slot and the buffer-region flag,
// and a default for every remaining operation. The system's working renderers derive from it.
class BasicRenderer : public Renderer {
public:
  BasicRenderer();
  // Switches the global light off through the driver when one is set.
  ~BasicRenderer() override;

  void setGraphicDriver(GraphicDriver* driver) override { Renderer::setGraphicDriver(driver); }
  GraphicDriver* getGraphicDriver() override { return Renderer::getGraphicDriver(); }
  void initRenderingStates() override {}
  // Makes the driver's context current.
  void preDraw() override;
  bool drawInteractive() override;
  bool drawNonInteractive() override;
  void postDraw() override {}
  // Writes no file: answers whether a driver is set.
  bool drawToImageFile(KString&) override { return m_graphicDriver != nullptr; }
  void setCamera(CameraView* camera) override { m_camera = camera; }
  void setFloor(Floor* floor) override { m_floor = floor; }
  Floor* getFloor() override { return m_floor; }
  bool doReshape(uint32_t, uint32_t, uint32_t, uint32_t) override { return true; }
  void setRendererBackdrop(void*) override {}
  void setRendererColors(void*) override {}
  // Inside a 3-D bracket: sets the global light up in its driver slot while it is wanted, and
  // switches it off once it is not.
  void updateGlobalLight() override;
  void updateViewingSystem() override {}
  void updateSceneRendering() override {}
  void updateFloorRendering(int) override {}
  void setDefaultConfig() override {}
  void validateOptions(void*) override {}
  void setRenderActivity(uint32_t) override {}
  void setUserData(void* data) override { Renderer::setUserData(data); }
  void* getUserData() override { return Renderer::getUserData(); }
  bool isCameraOK() override { return m_camera != nullptr; }
  bool isFloorOK() override { return m_floor != nullptr; }
  TextureManager* getTextureManager() override { return nullptr; }
  virtual float getFPS(bool) { return 0.0f; }

  int32_t getGlobalLightSlot() const { return m_globalLightSlot; }
  CameraView* getCamera() const { return m_camera; }

protected:
  virtual void forceBufferRegionUpdate() { m_bufferRegionUpdate = false; }
  bool getBufferRegionUpdateFlag() const { return m_bufferRegionUpdate; }

  bool m_bufferRegionUpdate = false;
  int32_t m_globalLightSlot = -1;
  CameraView* m_camera = nullptr;
  Floor* m_floor = nullptr;
};

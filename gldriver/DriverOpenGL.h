#pragma once

#include <cstdint>
#include <string>

#include "gldriver/GraphicDriver.h"

class WglDrawable;
class WglContext;

// The handles of one rendering surface: the window (null for a memory bitmap), its drawable and
// the OpenGL context.
struct SystemContext {
  void* window = nullptr;
  WglDrawable* drawable = nullptr;
  WglContext* context = nullptr;
};

// The OpenGL implementation of GraphicDriver: one object per OpenGL context, opened on a window
// (a wxWindow*), on a memory bitmap or adopting an existing context, optionally sharing display
// lists and textures with another driver's context. At most kMaxContexts drivers exist at once:
// each holds one slot of a process-wide table.
//
// Opening flags: 0x2 full screen, 0x8 double buffer, 0x20 draw into a memory bitmap (the window
// argument is then a WglDrawable* made by Wgl::createBitmapDrawable). An existing context is
// handed in as a WglHandles*.
class DriverOpenGL : public GraphicDriver {
public:
  static constexpr int32_t kMaxContexts = 1024;
  static constexpr int32_t kStippleLevels = 65;
  static constexpr uint32_t kUnknownSetting = 0xFFFFFFFFu;

  DriverOpenGL(GraphicDriver* shareWith, bool ownContext);
  ~DriverOpenGL() override;

  bool initDisplay(void* window, void* existingContext, uint32_t width, uint32_t height,
                   uint32_t flags, uint32_t colorBits, uint32_t depthBits, uint32_t stencilBits,
                   uint32_t accumBits, uint32_t alphaBits, uint32_t frequency) override;
  void clear(int32_t mode) override;
  void viewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height) override;
  void display(bool swap) override;
  const DRIVERINFO& getDriverInfo() override { return m_info; }
  void shutDown() override;
  void setContextEnabled(bool) override {}
  void setTransformMode(TRANSFORMMODE mode) override;
  int32_t pushTransform() override;
  void setIdentity() override;
  void addTranslate(float* xyz) override;
  void addRotate(float angle, float* axis) override;
  void addScale(float* xyz) override;
  void loadMatrix(float* matrix) override;
  void multMatrix(float* matrix) override;
  int32_t popTransform() override;
  int32_t setRenderState(RENDERSTATE type, uint32_t command, void* data) override;
  int32_t drawPrimitive(PRIMITIVETYPE primitive, VERTEXTYPE vertex, uint32_t count,
                        void* data) override;
  int32_t drawIndexedPrimitive(PRIMITIVETYPE primitive, VERTEXTYPE vertex, uint32_t count,
                               void* data, uint32_t indexCount, void* indices,
                               uint32_t groupCount) override;
  COMMANDSMODE getCommandsMode() override { return m_commandsMode; }
  int32_t renderCompiledCommands(int32_t list) override;
  int32_t deleteCompiledCommands(int32_t list) override;
  void print(float x, float y, float angle, float scale, Color& color,
             const KString& text) override;
  void print(float x, float y, float angle, float scale, float red, float green, float blue,
             float alpha, const wchar_t* format, ...) override;
  void printSize(float& width, float& height, float x, float y, float angle, float scale,
                 const KString& text) override;
  void printSize(float& width, float& height, float x, float y, float angle, float scale,
                 const wchar_t* format, ...) override;
  void setFontManager(FGFontManager* manager, FGFont* font, int size) override;
  int32_t begin3D() override;
  void end3D() override;
  void pushRenderingState(uint32_t mask) override;
  void popRenderingState() override;
  bool project(float* const objectPoint, float* const windowPoint) override;
  bool unProject(float* const windowPoint, float* const objectPoint) override;
  int32_t lockCoreData(COREDATATYPE type, uint32_t flags, void** data, uint32_t* size,
                       uint32_t* rect) override;
  void unlockCoreData() override;
  void flushDatas() override;
  int32_t copyBuffer(COREDATATYPE type, float sourceX, float sourceY, float targetX,
                     float targetY, float width, float height, bool keepProjection) override;
  int32_t drawBuffer(COREDATATYPE type, void* pixels, int x, int y, int width, int height,
                     bool bgra, int viewWidth, int viewHeight) override;
  bool isIn3DRendering() override { return m_in3D; }
  void getRenderingDimensions(uint32_t* width, uint32_t* height) override;
  void getNumberOfProcessedDatas(uint32_t* vertices, uint32_t* primitives) override;
  uint32_t getRenderSettingValue(uint32_t type, uint32_t query) override;
  bool resetGraphicDriverStatus() override;
  void setStipple(float coverage) override;

  // Chooses the pixel format and creates the context on the record's window or bitmap.
  bool enableOpenGL(SystemContext* record, uint32_t flags, uint32_t colorBits, uint32_t depthBits,
                    uint32_t stencilBits, uint32_t accumBits, uint32_t alphaBits);
  // Releases the context (when this driver owns it, or is the last driver) and the drawable.
  void disableOpenGL();

  // The context table: this driver's slot (-1 when the table was full) and the number of
  // occupied slots.
  int32_t getContextSlot() const { return m_slot; }
  static int32_t getNumberOfContexts() { return s_contextCount; }
  bool ownsContext() const { return m_ownContext; }
  const SystemContext* getSystemContext() const { return m_context; }
  uint32_t getBufferMask() const { return m_bufferMask; }
  int32_t getTransformDepth() const { return m_transformDepth; }
  int32_t getArrayLockState() const { return m_arrayLock; }
  int32_t getDataMode() const { return m_dataMode; }
  bool isOffscreenActive() const { return m_offscreenActive; }
  // The display-list name of a stipple level (-1 until the patterns are built).
  int32_t getStippleList(int level) const;
  // The 32x32 polygon-stipple bits of a level, 128 bytes, rows from the bottom.
  const uint8_t* getStipplePattern(int level) const { return m_stipplePatterns[level]; }
  int32_t getNumOfLights() const { return m_numLights; }

  // Shared by every driver: occlusion-query names.
  static int32_t m_maxOcclusionElements;
  static uint32_t* m_bufferOcclusionElements;
  // Set by the font state.
  static bool m_useUserFont;
  static float m_userFontSize;
  static float m_userFontSpace;
  static int32_t m_baseFont;
  static int32_t m_textureFontHandle;
  static void* m_userFont;

private:
  void setCurrentContext();
  bool cmpContextWithCurrent() { return true; }
  bool changeResolution(uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                        uint32_t frequency);
  bool initExtensions();
  void openGLInitStates();
  bool createOffscreenRendering(uint32_t width, uint32_t height, uint32_t flags);
  void releaseOffscreenRendering();
  void releaseContextSlot();
  // Drivers that share, directly or through others, form a group whose root shares with no one.
  DriverOpenGL* shareRoot();
  // The context a new context of this driver shares with: the sharing driver's, else any open
  // context of the group; null for none.
  WglContext* sharedContext();

  int32_t setRenderMode(uint32_t command, void* data);
  int32_t setRenderShading(uint32_t command, void* data);
  int32_t setRenderDepth(uint32_t command, void* data);
  int32_t setRenderStencil(uint32_t command, void* data);
  int32_t setRenderTexture(uint32_t command, void* data);
  int32_t setRenderBlend(uint32_t command, void* data);
  int32_t setRenderLight(uint32_t command, void* data);
  int32_t setRenderMaterial(uint32_t command, void* data);
  int32_t setRenderFog(uint32_t command, void* data);
  int32_t setRenderCulling(uint32_t command, void* data);
  int32_t setRenderView(uint32_t command, void* data);
  int32_t setRenderTexStage(uint32_t command, void* data);
  int32_t setRenderScissor(uint32_t command, void* data);
  int32_t setRenderDrawBuffer(uint32_t command, void* data);
  int32_t setRenderReadBuffer(uint32_t command, void* data);
  int32_t setRenderBufferRegion(uint32_t command, void* data);
  int32_t setRenderOcclusion(uint32_t command, void* data);
  int32_t setRenderDataMode(uint32_t command, void* data);
  int32_t setRenderDataUnpack(uint32_t command, void* data);
  int32_t setRenderSwap(uint32_t command, void* data);
  int32_t setRenderCommand(uint32_t command, void* data);
  int32_t setRenderFont(uint32_t command, void* data);

  // The array path (client arrays, interleaved arrays, element drawing) and the immediate path
  // (remembered attribute pointers fed vertex by vertex). indexed: the call came through
  // drawIndexedPrimitive.
  int32_t setOpenGLPrimitiveData(PRIMITIVETYPE primitive, VERTEXTYPE vertex, uint32_t count,
                                 void* data, uint32_t indexCount, const uint32_t* indices,
                                 uint32_t groupCount, bool indexed);
  int32_t setOpenGLRegularPrimitiveData(PRIMITIVETYPE primitive, VERTEXTYPE vertex,
                                        uint32_t count, void* data, uint32_t indexCount,
                                        const uint32_t* indices, uint32_t groupCount,
                                        bool indexed);
  // Emits the remembered attributes of each index: normal, colour, texture coordinate, edge
  // flag, position.
  void emitVertices(const uint32_t* indices, uint32_t count);

  // Switches a font manager to a font and size for the length of a block, and back to the font
  // that was current before (when there was one).
  class FontSwitch {
  public:
    FontSwitch(FGFontManager* manager, FGFont* font, int size);
    ~FontSwitch();
    FontSwitch(const FontSwitch&) = delete;
    FontSwitch& operator=(const FontSwitch&) = delete;

  private:
    FGFontManager* m_manager;
    FGFont* m_previous;
    int m_previousSize;
  };

  void createStipplePattern();
  void destroyStipplePattern();
  int32_t getFreeLight() const;
  int32_t addNewLight();
  void freeLight(int32_t slot);
  void resizeOcclusionBufferID(int32_t size);

  static DriverOpenGL* s_contextTable[kMaxContexts];
  static int32_t s_contextCount;

  // Identity.
  int32_t m_slot = -1;
  bool m_ownContext;
  GraphicDriver* m_shareWith;
  SystemContext* m_context;
  // Opening.
  uint32_t m_flags = 0;
  uint32_t m_colorBits = 0;
  uint32_t m_depthBits = 0;
  uint32_t m_stencilBits = 0;
  uint32_t m_alphaBits = 0;
  uint32_t m_accumBits = 0;
  uint32_t m_frequency = 0;
  uint32_t m_bufferMask = 0;
  bool m_fullScreen = false;
  uint32_t m_width = 0;
  uint32_t m_height = 0;
  // Transforms and view.
  int32_t m_transformDepth = 0;
  uint32_t m_viewFlags = 0;
  float m_eye[3] = {0, 0, 0};
  float m_center[3] = {0, 0, 0};
  float m_up[3] = {0, 0, 0};
  float m_aspect = 1.0f;
  float m_left = -1.0f;
  float m_right = 1.0f;
  float m_top = 1.0f;
  float m_bottom = -1.0f;
  float m_fov = 60.0f;
  float m_near = 1.0f;
  float m_far = 1000.0f;
  // 3-D brackets.
  int32_t m_nesting3D = 0;
  bool m_in3D = false;
  COMMANDSMODE m_commandsMode = COMMANDS_IMMEDIATE;
  // Statistics.
  uint32_t m_processedVertices = 0;
  uint32_t m_processedPrimitives = 0;
  // Off-screen rendering.
  bool m_offscreenActive = false;
  WglDrawable* m_offscreenBuffer = nullptr;
  SystemContext* m_offscreenContext = nullptr;
  uint32_t m_offscreenWidth = 0;
  uint32_t m_offscreenHeight = 0;
  uint32_t m_offscreenFlags = 0;
  // Information, with the texts it points at.
  DRIVERINFO m_info;
  std::string m_renderer;
  std::string m_vendor;
  std::string m_glVersion;
  std::string m_extensions;
  // Lights.
  int32_t m_numLights = 0;
  bool m_lightUsed[8] = {};
  // Depth.
  uint32_t m_savedDepthFunc;
  // Textures.
  bool m_combine = false;
  int32_t m_savedTexture2D = 0;
  // Stipple.
  bool m_stippleBuilt = false;
  uint8_t m_stipplePatterns[kStippleLevels][128] = {};
  int32_t m_stippleLists[kStippleLevels];
  // Primitives.
  bool m_immediatePath = false;
  int32_t m_arrayLock = 0;
  int32_t m_dataMode = 1;
  const void* m_edgeFlags = nullptr;
  const void* m_byteColors = nullptr;
  const void* m_floatColors = nullptr;
  const void* m_normals = nullptr;
  const void* m_texCoords = nullptr;
  const void* m_positions = nullptr;
  int32_t m_texCoordSize = 2;
  // Occlusion.
  int32_t m_queryMode = 0;
  // Text.
  FGFontManager* m_fontManager = nullptr;
  FGFont* m_font = nullptr;
  int m_fontSize = 0;
};

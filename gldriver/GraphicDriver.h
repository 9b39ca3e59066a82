/*
 * Defines the abstract interface through which drawing code reaches a rendering context, together
 * with the enumerations its arguments use and the record that describes the OpenGL implementation.
 * State goes through setRenderState, where an enumeration value names the group, a command word
 * says what to do and an untyped pointer carries the data. Drawing, transform, text and buffer
 * operations are separate calls on the same driver, so the order of state and drawing calls
 * matters. Concrete drivers supply the pure virtual operations, while the base class keeps a
 * static list of live instances.
 */
#pragma once

#include <cstdint>

#include "core/QsPtrList.h"
#include "kernel/KGLDriver.h"

// These types appear only as pointers and references here, so declarations suffice and their
// headers stay out of every includer.
class Color;
class KString;
class FGFontManager;
class FGFont;

// The enumerations of the drawing interface. Their values are fixed numbers because callers in
// other libraries pass them as such; all are 32-bit.
enum TRANSFORMMODE : int32_t {
  TRANSFORM_PROJECTION = 1,
  TRANSFORM_MODELVIEW = 2,
  TRANSFORM_TEXTURE = 3,
};

enum COMMANDSMODE : int32_t {
  COMMANDS_IMMEDIATE = 1,
  COMMANDS_COMPILING = 2,
};

// Single bits, so that state saving and the setting query can take them combined.
enum RENDERSTATE : uint32_t {
  RS_MODE = 0x1,
  RS_SHADING = 0x2,
  RS_DEPTH = 0x4,
  RS_STENCIL = 0x8,
  RS_TEXTURE = 0x10,
  RS_BLEND = 0x20,
  RS_LIGHT = 0x40,
  RS_MATERIAL = 0x80,
  RS_FOG = 0x100,
  RS_CULLING = 0x200,
  RS_VIEW = 0x400,
  RS_TEXSTAGE = 0x800,
  RS_SCISSOR = 0x1000,
  RS_DRAWBUFFER = 0x2000,
  RS_READBUFFER = 0x4000,
  RS_BUFFERREGION = 0x8000,
  RS_OCCLUSION = 0x10000,
  RS_DATAMODE = 0x20000,
  RS_DATAUNPACK = 0x40000,
  RS_SWAP = 0x80000,
  RS_COMMAND = 0x100000,
  RS_FONT = 0x200000,
};

// Each value is a bit of its own, with 256 left unused.
enum PRIMITIVETYPE : uint32_t {
  PRIM_POINTS = 1,
  PRIM_LINES = 2,
  PRIM_LINESTRIP = 4,
  PRIM_TRIANGLES = 8,
  PRIM_TRIANGLESTRIP = 16,
  PRIM_TRIANGLEFAN = 32,
  PRIM_QUADS = 64,
  PRIM_POLYGONS = 128,
  PRIM_SETDATAONLY = 512,
  PRIM_DISABLEDATA = 1024,
};

// These are consecutive numbers and must not be combined: VERTEX_TEXCOORD1 | VERTEX_EDGEFLAG is 3
// | 4 = 7, which is VERTEX_FOGCOORD.
enum VERTEXTYPE : uint32_t {
  VERTEX_POSITION = 2,
  VERTEX_TEXCOORD1 = 3,
  VERTEX_EDGEFLAG = 4,
  VERTEX_TEXCOORD2 = 5,
  VERTEX_WEIGHT = 6,
  VERTEX_FOGCOORD = 7,
  VERTEX_FLOATCOLOR = 8,
  VERTEX_BYTECOLOR = 9,
  VERTEX_NORMAL = 10,
  VERTEX_COLOR_POSITION = 11,
  VERTEX_NORMAL_POSITION = 12,
  VERTEX_COLOR_NORMAL_POSITION = 13,
  VERTEX_TEXTURE_POSITION = 14,
  VERTEX_TEXTURE_NORMAL_POSITION = 15,
  VERTEX_TEXTURE_COLOR_NORMAL_POSITION = 16,
};

// The values are single bits; 16 is unused.
enum COREDATATYPE : uint32_t {
  CORE_FRONTBUFFER = 1,
  CORE_BACKBUFFER = 2,
  CORE_DEPTHBUFFER = 4,
  CORE_STENCILBUFFER = 8,
  CORE_PROJECTIONMATRIX = 32,
  CORE_MODELVIEWMATRIX = 64,
  CORE_VIEWPORT = 128,
  CORE_READBUFFERCOLOR = 256,
  CORE_BACKBUFFER_RGBA = 512,
  CORE_RGB = 1024,
  CORE_VIEWVOLUME = 2048,
};

// What the driver found out about the OpenGL implementation when it opened its display. The text
// pointers stay valid as long as the driver lives.
struct DRIVERINFO {
  // The texts are null until a driver fills them in, so test them before reading.
  const char* description = nullptr;
  const char* version = nullptr;
  const char* renderer = nullptr;
  const char* vendor = nullptr;
  const char* glVersion = nullptr;
  const char* extensions = nullptr;
  // From here to textureObjects each flag takes one byte and starts at 0, meaning the feature is
  // absent until found.
  uint8_t hasStencil = 0;
  uint8_t compiledCommands = 0;
  uint8_t separateSpecular = 0;
  uint8_t fastNormalRescale = 0;
  uint8_t multitexturing = 0;
  uint8_t textureEnvAdd = 0;
  uint8_t cubeMap = 0;
  // Holds its place in the layout; removing it would shift the flags after it for callers that
  // were not rebuilt.
  uint8_t reserved1 = 0;
  uint8_t compiledVertexArrays = 0;
  uint8_t vertexFogArray = 0;
  uint8_t fastBufferVertex = 0;
  uint8_t vertexProgramming = 0;
  uint8_t vertexSkinning = 0;
  uint8_t textureCompression = 0;
  uint8_t s3tcCompression = 0;
  uint8_t registerCombiners = 0;
  uint8_t textureShader = 0;
  uint8_t bufferRegion = 0;
  uint8_t offscreenRendering = 0;
  uint8_t swapInterval = 0;
  uint8_t swapRegion = 0;
  uint8_t occlusionTest = 0;
  uint8_t occlusionBuffering = 0;
  uint8_t reserved2 = 0;
  uint8_t fastRangeData = 0;
  uint8_t vertexArrayRange = 0;
  uint8_t cullVertex = 0;
  // The texture code reads this flag to decide whether to query the current 2-D binding before
  // binding a name.
  uint8_t textureObjects = 0;
  // The 28 one-byte flags before this field fill seven whole 32-bit words, so no padding comes
  // between. Adding a single flag would move every count below by four bytes.
  uint32_t colorBits = 0;
  uint32_t depthBits = 0;
  uint32_t stencilBits = 0;
  uint32_t maxElementsVertices = 0;
  uint32_t maxElementsIndices = 0;
  uint32_t maxTextureSize = 0;
  uint32_t textureUnits = 0;
  uint8_t genericImplementation = 0;
};

// The one drawing interface of the system: every view, overlay, blitter and renderer draws
// through a GraphicDriver pointer. One driver stands for one OpenGL rendering context. The
// operations keep their order (callers in other libraries depend on it); integers are 32-bit.
// Every driver object that exists is listed in m_graphicDriverList.
class GraphicDriver : public KGLDriver {
public:
  GraphicDriver();
  ~GraphicDriver() override;

  // A virtual function's place in the table follows from the order of declaration, so inserting
  // one here would shift those after it for callers that were not rebuilt.
  virtual bool initDisplay(void* window, void* existingContext, uint32_t width, uint32_t height,
                           uint32_t flags, uint32_t colorBits, uint32_t depthBits,
                           uint32_t stencilBits, uint32_t accumBits, uint32_t alphaBits,
                           uint32_t frequency) = 0;
  virtual void clear(int32_t mode) = 0;
  virtual void viewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height) = 0;
  virtual void display(bool swap) = 0;
  virtual const DRIVERINFO& getDriverInfo() = 0;
  virtual void shutDown() = 0;
  virtual void setContextEnabled(bool enabled) = 0;
  virtual void setTransformMode(TRANSFORMMODE mode) = 0;
  virtual int32_t pushTransform() = 0;
  virtual void setIdentity() = 0;
  virtual void addTranslate(float* xyz) = 0;
  virtual void addRotate(float angle, float* axis) = 0;
  virtual void addScale(float* xyz) = 0;
  virtual void loadMatrix(float* matrix) = 0;
  virtual void multMatrix(float* matrix) = 0;
  virtual int32_t popTransform() = 0;
  // The compiler cannot check data against type, so the caller must pass the record that the state
  // expects. A texture state works on a TEXTUREPACKET, for example, and may write a generated name
  // into it.
  virtual int32_t setRenderState(RENDERSTATE type, uint32_t command, void* data) = 0;
  virtual int32_t drawPrimitive(PRIMITIVETYPE primitive, VERTEXTYPE vertex, uint32_t count,
                                void* data) = 0;
  virtual int32_t drawIndexedPrimitive(PRIMITIVETYPE primitive, VERTEXTYPE vertex,
                                       uint32_t count, void* data, uint32_t indexCount,
                                       void* indices, uint32_t groupCount) = 0;
  virtual COMMANDSMODE getCommandsMode() = 0;
  virtual int32_t renderCompiledCommands(int32_t list) = 0;
  virtual int32_t deleteCompiledCommands(int32_t list) = 0;
  virtual void print(float x, float y, float angle, float scale, Color& color,
                     const KString& text) = 0;
  // Arguments after the format are C variadic ones: they are not checked against it, floats arrive
  // as double, and class objects such as KString should not be passed.
  virtual void print(float x, float y, float angle, float scale, float red, float green,
                     float blue, float alpha, const wchar_t* format, ...) = 0;
  virtual void printSize(float& width, float& height, float x, float y, float angle, float scale,
                         const KString& text) = 0;
  // A wide string literal selects this overload rather than the KString one, because it needs no
  // user-defined conversion.
  virtual void printSize(float& width, float& height, float x, float y, float angle, float scale,
                         const wchar_t* format, ...) = 0;
  virtual void setFontManager(FGFontManager* manager, FGFont* font, int size) = 0;
  virtual int32_t begin3D() = 0;
  virtual void end3D() = 0;
  // The mask is a plain integer because combining two RENDERSTATE values yields an integer that
  // does not convert back implicitly. Depth and blend together are 0x4 | 0x20 = 0x24.
  virtual void pushRenderingState(uint32_t mask) = 0;
  virtual void popRenderingState() = 0;
  // The const applies to the pointers, not to the floats, so the signature protects neither array
  // from being written.
  virtual bool project(float* const objectPoint, float* const windowPoint) = 0;
  virtual bool unProject(float* const windowPoint, float* const objectPoint) = 0;
  virtual int32_t lockCoreData(COREDATATYPE type, uint32_t flags, void** data, uint32_t* size,
                               uint32_t* rect) = 0;
  // It takes no argument, so a caller cannot say which lockCoreData call it ends.
  virtual void unlockCoreData() = 0;
  virtual void flushDatas() = 0;
  virtual int32_t copyBuffer(COREDATATYPE type, float sourceX, float sourceY, float targetX,
                             float targetY, float width, float height, bool keepProjection) = 0;
  virtual int32_t drawBuffer(COREDATATYPE type, void* pixels, int x, int y, int width,
                             int height, bool bgra, int viewWidth, int viewHeight) = 0;
  virtual bool isIn3DRendering() = 0;
  virtual void getRenderingDimensions(uint32_t* width, uint32_t* height) = 0;
  virtual void getNumberOfProcessedDatas(uint32_t* vertices, uint32_t* primitives) = 0;
  virtual uint32_t getRenderSettingValue(uint32_t type, uint32_t query) = 0;
  virtual bool resetGraphicDriverStatus() = 0;
  virtual void setStipple(float coverage) = 0;

  // The registry of live drivers (nothing iterates it; it is the public record).
  static const QsPtrList<GraphicDriver>& getGraphicDriverList() { return m_graphicDriverList; }

protected:
  // An implicit copy would bypass the constructor that appends to the list, leaving a live driver
  // unlisted.
  GraphicDriver(const GraphicDriver&) = delete;
  GraphicDriver& operator=(const GraphicDriver&) = delete;

  // One list serves drivers of every derived type. The base constructor and destructor maintain
  // it, so a derived class need not register itself.
  static QsPtrList<GraphicDriver> m_graphicDriverList;
};

#pragma once

#include "core/Color.h"
#include "core/Vector3f.h"
#include "gldriver/GraphicDriver.h"

#include <cstdint>

// What the marker and measurement drawers share: the driver commands they pass, the vertex of
// the driver's colour-and-position arrays, the segment with end dots and the screen-sized mark.
namespace markdraw {

// setRenderState commands.
constexpr uint32_t kLineWidthAndPointSize = 32;  // RS_MODE, data: pointer to a float
constexpr uint32_t kDepthTestOn = 1;             // RS_DEPTH
constexpr uint32_t kDepthLess = 128;
constexpr uint32_t kDepthLessOrEqual = 256;
constexpr uint32_t kDepthAlways = 8192;
constexpr uint32_t kTexture2DOff = 2048;  // RS_TEXTURE
constexpr uint32_t kLightingOff = 2;      // RS_LIGHT
constexpr uint32_t kCurrentColor = 16;    // RS_MATERIAL, data: pointer to a Color
// lockCoreData command that copies a matrix out.
constexpr uint32_t kReadMatrix = 2;

// One vertex of VERTEX_COLOR_POSITION: colour, then position.
struct ColorVertex {
  float rgb[3];
  float xyz[3];
};
ColorVertex colorVertex(const Vector3f& rgb, const Vector3f& p);

// drawPrimitive, then the vertex and colour arrays the driver enabled for it disabled again, so
// that no array is left pointing at the caller's vertices (often on its stack) for the next
// drawer to read.
void drawVertices(GraphicDriver* driver, PRIMITIVETYPE primitive, VERTEXTYPE vertexType, uint32_t count, void* data);

// Sets the line width and point size through the driver.
void setLineWidthAndPointSize(GraphicDriver* driver, float size);

// The driver's current model-view (CORE_MODELVIEWMATRIX) or projection (CORE_PROJECTIONMATRIX)
// matrix, 16 floats in OpenGL order.
void readMatrix(GraphicDriver* driver, COREDATATYPE which, float* m);

// A segment between the two vertices and 5-pixel dots at the chosen ends, on top of the scene
// (lighting off, depth function GL_ALWAYS) with the line width in force; afterwards the line
// width and point size are 1, the depth function GL_LESS and the lighting state as before.
void drawSegmentOnTop(GraphicDriver* driver, ColorVertex ends[2], bool firstDot, bool secondDot);


}  // namespace markdraw

// Draws count vertices given in normalized device units around the screen position of p (in
// the current model coordinates), so the mark keeps its size at any distance. Depth-tested
// (GL_LEQUAL) at the depth of p; both matrices, the lighting state and the depth function
// (GL_LESS) are as before afterwards. Everything goes through the driver.
void drawScreenMark(GraphicDriver* driver, PRIMITIVETYPE primitive, VERTEXTYPE vertexType, uint32_t count,
                    void* data, const Vector3f& p);

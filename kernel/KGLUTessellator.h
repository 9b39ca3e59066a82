#pragma once

#include <cstddef>
#include <vector>

class GLUtesselator;

// What a GLU polygon tessellation reports back, one call per tessellator callback.
class KGLUTessellatorListener {
public:
  // A primitive starts: GL_TRIANGLES (4), GL_TRIANGLE_STRIP (5) or GL_TRIANGLE_FAN (6).
  virtual void onBegin(unsigned int type) = 0;
  // The next vertex of the primitive, with the data it was fed with (or made by onCombine).
  virtual void onVertex(void* data) = 0;
  virtual void onEnd() {}
  virtual void onError(unsigned int) {}
  // Edges cross or vertices coincide at coords: *outData receives the data of the vertex that
  // stands there; leaving it unset refuses the vertex (the tessellator then reports an error
  // and gives up the polygon). Absent sources are null.
  virtual void onCombine(const double coords[3], void* const data[4], const float weights[4], void** outData) = 0;

protected:
  ~KGLUTessellatorListener() = default;
};

// A listener that takes the tessellation as separate triangles of vertex data: strips and fans
// are unrolled, and each second triangle of a strip is turned back, so every triangle turns the
// way the tessellator's polygon does.
class KGLUTriangleListener : public KGLUTessellatorListener {
public:
  void onBegin(unsigned int type) final;
  void onVertex(void* data) final;
  virtual void onTriangle(void* a, void* b, void* c) = 0;

protected:
  ~KGLUTriangleListener() = default;

private:
  void* m_triangle[3] = {nullptr, nullptr, nullptr};
  int m_assembled = 0;
  unsigned int m_primitive = 0;
  bool m_stripParity = false;
};

// The GLU polygon tessellator set up the way every triangulator of the system uses it: filled
// polygons (not boundaries only) with the non-zero winding rule (or GLU's own default, the odd
// rule, for callers whose contours nest like a glyph's), no edge-flag callback (so
// strips and fans are reported as well as separate triangles) and no normal given (the
// tessellator finds the polygon's plane). The callbacks go to the listener. One object per
// triangulator; it is not reentrant.
// The vertices of a polygon are gathered until endPolygon and handed to GLU in a frame centred
// on the polygon's box and scaled to it, so a polygon far from the origin or of huge or tiny
// size tessellates as it would near the origin; the coordinates of vertices made at crossings
// are mapped back before onCombine sees them. A polygon with a NaN or infinite coordinate never
// reaches GLU (which does not survive one): endPolygon refuses it and reports nothing.
class KGLUTessellator {
public:
  enum class Winding { NonZero, Odd };

  explicit KGLUTessellator(KGLUTessellatorListener* listener, Winding winding = Winding::NonZero);
  ~KGLUTessellator();
  KGLUTessellator(const KGLUTessellator&) = delete;
  KGLUTessellator& operator=(const KGLUTessellator&) = delete;

  bool isValid() const { return m_tess != nullptr; }
  KGLUTessellatorListener* listener() const { return m_listener; }
  void beginPolygon();
  void beginContour();
  // The tessellator copies the coordinates: one buffer may serve every vertex.
  void vertex(double coords[3], void* data);
  void endContour();
  // Tessellates the polygon; false, with no callback made, when a coordinate is not finite.
  bool endPolygon();

private:
  static void beginCallback(unsigned int type, void* polygonData);
  static void vertexCallback(void* vertexData, void* polygonData);
  static void endCallback(void* polygonData);
  static void errorCallback(unsigned int error, void* polygonData);
  static void combineCallback(double coords[3], void* vertexData[4], float weights[4], void** outData,
                              void* polygonData);

  struct Vertex {
    double coords[3];
    void* data;
  };

  GLUtesselator* m_tess = nullptr;
  KGLUTessellatorListener* m_listener;
  // The polygon being gathered: its vertices, and where each contour begins.
  std::vector<Vertex> m_vertices;
  std::vector<size_t> m_contourStarts;
  // The frame of the polygon being tessellated: original = frame coordinate * scale + centre.
  double m_centre[3] = {0.0, 0.0, 0.0};
  double m_scale = 1.0;
};

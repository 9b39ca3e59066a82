/*
 * Builds small pieces of display geometry, each together with the OpenGL object that draws it, so
 * that a test gets something drawable from one declaration. The constructor fills the primitive
 * and gives its address to the drawer, and the destructor clears the caches while both members
 * still exist. The drawer and the primitive refer to members of the same struct, so an instance
 * has to stay where it was built. In drawOnce the caches are validated first, then drawn.
 */
#pragma once

#include <utility>

#include "geometry/Data/Geometry/VxDisplayLineStripPrimitive.h"
#include "geometry/Data/Geometry/VxDisplayPolygonPrimitive.h"
#include "plugins/RenderPlug/VxRenderObjectLineStripOGL.h"
#include "plugins/RenderPlug/VxRenderObjectPolyEdgesOGL.h"

// Small primitives with their drawers; the caches they made are freed with them.
// Polygons of one row of unit squares along x, square k from x = k to k + 1, with normals.
struct SquareRow {
  // Declared ahead of primitive, which is given this array's address: members are destroyed in
  // reverse order, so the array outlives it.
  QsArray<Vector3f> sourceNormals;
  VxDisplayPolygonPrimitive primitive;
  VxRenderObjectPolyEdgesOGL object;

  explicit SquareRow(int n, float y = 0.0f) : sourceNormals(2 * (n + 1), Vector3f(0, 0, 1)) {
    QsArray<int> indices, starts, counts;
    QsArray<Vector3f> vertices;
    for (int k = 0; k <= n; ++k) {
      // Column k gives point 2k below and 2k + 1 above, at x = k / n. With n = 4, column 1 is
      // points 2 and 3 at x = 0.25. n must be at least 1, as it divides.
      vertices.push_back(Vector3f(float(k) / n, y, 0));
      vertices.push_back(Vector3f(float(k) / n, y + 1.0f / n, 0));
    }
    for (int k = 0; k < n; ++k) {
      starts.push_back(indices.size());
      counts.push_back(4);
      // Counter-clockwise seen from +z, agreeing with the normals: square 0 is 0, 2, 3, 1.
      // Neighbours share the two points of their common column.
      for (int v : {2 * k, 2 * k + 2, 2 * k + 3, 2 * k + 1}) indices.push_back(v);
    }
    QsArray<Vector3f> normals(vertices.size(), Vector3f(0, 0, 1));
    QsArray<int> pointOffsets, pointList, normalOffsets, normalList;
    primitive.swapArrays(indices, starts, counts, vertices, 0, nullptr, normals,
                         sourceNormals.size(), &sourceNormals, pointOffsets, pointList, nullptr,
                         nullptr, normalOffsets, normalList, nullptr, nullptr);
    primitive.getDisplayListCache().reinit(1);
    object.setPrimitive(&primitive);
    object.setPolygonRange(0, n);
    object.setLineColor(Color(1, 1, 1, 1));
  }
  ~SquareRow() { VxRenderObjectUtilsOGL::clearAllCaches(&primitive); }
  void drawOnce() {
    object.validateCaches();
    object.draw(nullptr, nullptr);
  }
};

// One red line strip through the points.
struct Strip {
  QsArray<Vector3f> points;
  VxDisplayLineStripPrimitive primitive;
  VxRenderObjectLineStripOGL object;

  explicit Strip(QsArray<Vector3f> p) : points(std::move(p)) {
    primitive.buildArraysFromPolyline(points, false);
    object.setPrimitive(&primitive);
    object.setLineColor(Color(1, 0, 0, 1));
  }
  ~Strip() { VxRenderObjectUtilsOGL::clearAllCaches(&primitive); }
  void drawOnce() {
    object.validateCaches();
    object.draw(nullptr, nullptr);
  }
};


#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "geometry/Operation/Triangulation/VxTesselator.h"
#include "kernel/KGLUTessellator.h"

// The tessellator of glyph faces on the GLU polygon tessellator with its own defaults: the odd
// winding rule (a glyph's holes are its inner contours, whichever way they turn) and no combine
// callback, so no point is ever created: every output point is a copy of a contour point.
// Contours that cross need new points and so make GLU give up the polygon; tesselate then takes
// back whatever the call appended and answers false. A NaN or infinite coordinate never reaches
// GLU. One object is not reentrant.
class VxTesselatorGL : public VxTesselator, private KGLUTessellatorListener {
public:
  VxTesselatorGL();
  ~VxTesselatorGL() override = default;

  // Every point of a contour but its last (which repeats the first) goes to GLU; contours of
  // fewer than two points feed nothing. An empty list appends nothing and is true.
  bool tesselate(const QsArray<QsArray<Vector3f>>& contours, QsArray<Vector3f>& triangles) override;

  // The GLU callbacks, with the tessellator as the polygon data; each does nothing when self (or
  // vertex) is null. Vertices gather per primitive type (GL_TRIANGLES, GL_TRIANGLE_STRIP,
  // GL_TRIANGLE_FAN); end unrolls them into the output: strips turn every odd triangle round
  // (pi, pi+2, pi+1) so all keep one orientation, fans give (p0, pi-1, pi). An error marks the
  // running call as failed.
  static void beginCallback(unsigned int type, void* self);
  static void vertexCallback(void* vertex, void* self);
  static void endCallback(void* self);
  static void errorCallback(unsigned int error, void* self);

private:
  void onBegin(unsigned int type) override { beginCallback(type, this); }
  void onVertex(void* data) override { vertexCallback(data, this); }
  void onEnd() override { endCallback(this); }
  void onError(unsigned int error) override { errorCallback(error, this); }
  // Left unset: GLU then gives up a polygon whose edges cross and merges coincident vertices
  // on its own, as without a combine callback.
  void onCombine(const double[3], void* const[4], const float[4], void**) override {}

  QsArray<Vector3f> m_triangles;
  QsArray<Vector3f> m_fan;
  QsArray<Vector3f> m_strip;
  unsigned int m_primitiveType = 0;
  KGLUTessellator m_gluTesselator;
  QsArray<Vector3f>* m_output = nullptr;
  // The GLU error the running call received, 0 while none.
  unsigned int m_error = 0;
};

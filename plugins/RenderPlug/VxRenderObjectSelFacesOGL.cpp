/*
 * Draws selected faces in immediate mode, from quads when there are any and otherwise from a
 * triangle list per face. The draw method first settles the level of detail, the normals and the
 * depth test, then passes drawSelectionGroups a colour setter and a callback for one face. Both
 * callbacks use those settings, so they must be fixed before the groups are drawn.
 */
#include "plugins/RenderPlug/VxRenderObjectSelFacesOGL.h"

#include <GL/glew.h>

#include "kernel/KRenderServer.h"
#include "applayer/plugrite/VxRenderSettings.h"
#include "plugins/RenderPlug/VxSelPrimDrawing.h"

VxRenderObjectSelFacesOGL::~VxRenderObjectSelFacesOGL() = default;

void VxRenderObjectSelFacesOGL::draw(GraphicDriver*, VxRenderObjectManager*) {
  const QsArray<Vector3f>& positions = getPositions();
  const QsArray<int>& quads = getQuadIndices();
  const QsArray<int>& starts = getFaceTriangleStarts();
  const QsArray<int>& triangles = getTriangleIndices();
  const bool useQuads = !quads.empty();
  const int stride = getSubFacesPerFace();
  // A stride of 0 or below has no coarse faces to step over, and would divide by zero.
  if (positions.empty() || stride <= 0) return;
  if (!useQuads && (starts.size() < 2 || triangles.empty())) return;
  if (!selectionHasFlagsToDraw(*this)) return;
  const int numFaces = useQuads ? quads.size() / 4 : starts.size() - 1;
  const int numPositions = positions.size();

  const bool coarse = KRenderServer::getRequiredRenderType() == e_lowResRender && !KRenderServer::canRedrawPart() &&
                      stride > 1;
  setCoarse(coarse);
  if (coarse) KRenderServer::setCurrentRenderType(e_lowResRender);
  const bool showBackfaces = VxRenderSettings::getShowBackfaces();
  if (!showBackfaces) glDisable(GL_CULL_FACE);
  const QsArray<Vector3f>& plainNormals = getFaceNormals();
  const bool mirrored = transformIsSymetry();
  // The inverse normals are requested before they are read below, and only for a mirroring
  // transform that has normals to invert.
  if (!plainNormals.empty() && mirrored) needInverseNormals();
  const QsArray<Vector3f>& normals = mirrored && !plainNormals.empty() ? getInverseNormals() : plainNormals;
  const float coefficient = getTransparencyCoef();
  // GL_ALWAYS lets see-through selected faces show even behind nearer geometry; otherwise
  // GL_LEQUAL accepts a face lying exactly on the surface already drawn.
  glDepthFunc(VxRenderSettings::getTransparentSubSelection() && coefficient != 1.0f ? GL_ALWAYS : GL_LEQUAL);

  const auto inPositions = [&](int p) { return p >= 0 && p < numPositions; };
  const auto drawFace = [&](int i) {
    if (coarse && i % stride != 0) return;
    if (useQuads) {
      int corners[4];
      // All four corners are checked before glBegin, so a bad index drops the whole quad. In
      // coarse mode with stride 4, face 0 reads entries 0, 4, 8 and 12; with stride 16 it reads
      // 12, 28, 44 and 60.
      for (int k = 0; k < 4; ++k) {
        // The coarse face i is the quad over the outer corners of its stride sub-faces.
        const int at = coarse ? 4 * i + stride - 4 + k * stride : 4 * i + k;
        if (at < 0 || at >= quads.size() || !inPositions(quads[at])) return;
        corners[k] = quads[at];
      }
      if (i < normals.size()) glNormal3fv(normals[i].getValue());
      glBegin(GL_QUADS);
      for (int c : corners) glVertex3fv(positions[c].getValue());
      glEnd();
      return;
    }
    // The starts count triangles, not indices: with {0, 2, 5}, face 1 has triangles 2 to 4, which
    // are index entries 6 to 14, so 15 entries are needed.
    const int t0 = starts[i], t1 = starts[i + 1];
    if (t0 < 0 || t1 < t0 || 3 * t1 > triangles.size()) return;
    if (i < normals.size()) glNormal3fv(normals[i].getValue());
    glBegin(GL_TRIANGLES);
    for (int t = t0; t < t1; ++t) {
      const int* c = triangles.begin() + 3 * t;
      // A bad triangle is skipped whole, before any of its vertices is sent, so the later ones
      // keep their grouping in threes.
      if (!inPositions(c[0]) || !inPositions(c[1]) || !inPositions(c[2])) continue;
      for (int k = 0; k < 3; ++k) glVertex3fv(positions[c[k]].getValue());
    }
    glEnd();
  };
  drawSelectionGroups(
      *this, numFaces, VxSelSymmetryParts{getSymmetryDisplay() && !getSymmetryMap().empty(), getSymmetryDisplay()},
      [&](const Color& c) {
        float colour[4];
        colourToFloats(c, colour);
        // A coefficient of 1 keeps the alpha of the colour itself; another value replaces it.
        if (coefficient != 1.0f) colour[3] = coefficient;
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, colour);
      },
      [] {}, drawFace);

  if (!showBackfaces) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
  }
  setSelectedFlags(nullptr);
  setHighlightedFlags(nullptr);
}

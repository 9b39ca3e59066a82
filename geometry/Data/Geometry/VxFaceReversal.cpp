/*
 * Turns polygon loops by reversing their slots inside their own range, so the offset arrays never
 * change. The reverse functions touch the vertex slots alone. The invert functions first copy the
 * source into the result, then turn the chosen faces there along with their per-slot UV and normal
 * indices, and negate the normals those faces use. A bitmap shared by the whole call records which
 * normals have been negated.
 */
#include "geometry/Data/Geometry/VxFaceReversal.h"

#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"

#include <algorithm>

namespace {

// Slot ranges [begin, end) of every loop of face f.
template <class Visit>
void forEachLoopOf(const VxFaceSetData& fs, int f, Visit visit) {
  // Pointers become slot numbers here because the same range is applied to the UV and normal index
  // arrays as well.
  const int* base = fs.m_vertices.begin();
  for (int l = 0; l < fs.getNumLoops(f); ++l) {
    const int begin = static_cast<int>(fs.getPtrVertices(f, l) - base);
    visit(begin, begin + fs.getNumVertices(f, l));
  }
}

// Inverts face f of fs; negated marks the normals already negated by this call.
void invertFace(VxFaceSetData& fs, int f, QsBoolArray& negated) {
  const bool withUVs = fs.m_texCoords.m_hasUV && fs.m_texCoords.m_indices.size() == fs.m_vertices.size();
  const bool withIndices = !fs.m_normalIndices.empty() && fs.m_normalIndices.size() == fs.m_vertices.size();
  const int numNormals = fs.m_normals.size();
  forEachLoopOf(fs, f, [&](int begin, int end) {
    std::reverse(fs.m_vertices.begin() + begin, fs.m_vertices.begin() + end);
    if (withUVs) std::reverse(fs.m_texCoords.m_indices.begin() + begin, fs.m_texCoords.m_indices.begin() + end);
    if (numNormals == 0) return;
    for (int s = begin; s < end; ++s) {
      const int n = withIndices ? fs.m_normalIndices[s] : s;
      // A normal shared by two inverted faces would be flipped back by the second one without this
      // test. Indices outside the normals list are skipped.
      if (n < 0 || n >= numNormals || negated.get(n)) continue;
      negated.set(n);
      fs.m_normals[n] = -fs.m_normals[n];
    }
    if (withIndices) std::reverse(fs.m_normalIndices.begin() + begin, fs.m_normalIndices.begin() + end);
  });
}

template <class Chosen>
void invertChosen(const VxFaceSetData& source, VxFaceSetData& result, Chosen chosen) {
  if (&source != &result) result.copyData(source);
  // Sized after the copy, since the bits stand for the result's normals.
  QsBoolArray negated(result.m_normals.size(), false);
  for (int f = 0; f < result.getNumFaces(); ++f)
    if (chosen(f)) invertFace(result, f, negated);
}

}  // namespace

void reverseLoop(int loop, const int* loops, int* vertices) {
  std::reverse(vertices + loops[loop], vertices + loops[loop + 1]);
}

void reverseLoop(int loop, VxFaceSetData& fs) {
  // The offset array holds only its single 0 in this layout, so the range is computed: loop 2 is
  // slots 8 to 11.
  if (fs.m_allQuads) {
    std::reverse(fs.m_vertices.begin() + 4 * loop, fs.m_vertices.begin() + 4 * loop + 4);
    return;
  }
  reverseLoop(loop, fs.m_loops.begin(), fs.m_vertices.begin());
}

void reverseFace(int face, const int* faces, const int* loops, int* vertices) {
  for (int l = faces[face]; l < faces[face + 1]; ++l) reverseLoop(l, loops, vertices);
}

void reverseFace(int face, VxFaceSetData& fs) {
  forEachLoopOf(fs, face, [&](int begin, int end) {
    std::reverse(fs.m_vertices.begin() + begin, fs.m_vertices.begin() + end);
  });
}

void reverseFaces(VxFaceSetData& fs, const QsBoolArray* selection) {
  const bool all = !selection || selection->findFirst(true) < 0;
  for (int f = 0; f < fs.getNumFaces(); ++f)
    if (all || selection->get(f)) reverseFace(f, fs);
}

void invertPolyFaces(const VxFaceSetData& source, const QsBoolArray& selection, VxFaceSetData& result) {
  invertChosen(source, result, [&](int f) { return selection.get(f); });
}

void invertPolyFaces(const VxFaceSetData& source, const QsArray<bool>& selection, VxFaceSetData& result) {
  // Faces past the end of a short selection stay as they are.
  invertChosen(source, result, [&](int f) { return f < selection.size() && selection[f]; });
}

void invertPolyFaces(const VxFaceSetData& source, const QsArray<int>& faces, VxFaceSetData& result) {
  if (&source != &result) result.copyData(source);
  QsBoolArray negated(result.m_normals.size(), false);
  for (int f : faces)
    if (f >= 0 && f < result.getNumFaces()) invertFace(result, f, negated);
}

/*
 * Replaces faces that have holes by triangles inside a mesh's own index lists. After checking the
 * lists, it copies the corners of those faces into compact lists, runs the face-set form of
 * triangulate on them, and appends the created points and normals to the caller's lists. It then
 * writes the faces, loops and corner indices anew in face order and swaps them in at the end. A
 * triangle names a compact vertex, so its point, UV and normal indices are looked up in the
 * compact lists under the same position.
 */
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Data/Geometry/VxGeomModif.h"
#include "geometry/Data/Geometry/VxPolygonNormal.h"
#include "geometry/Data/Geometry/VxTrianglesData.h"
#include "geometry/Operation/Triangulation/VxGLTrianguler.h"

namespace {

// The face and loop offsets hold together and name vertices the list has.
bool offsetsFit(const QsArray<int>& faces, const QsArray<int>& loops, const QsArray<int>& vertices) {
  // Faces 0, 2, 3 with loops 0, 4, 8, 11 fit: the last face offset, 3, is the number of loops, and
  // 11 vertices are needed. With rising offsets and matching ends, the walks below stay inside the
  // lists.
  if (faces.empty() || loops.empty() || faces[0] != 0 || loops[0] != 0) return false;
  for (int f = 0; f + 1 < faces.size(); ++f)
    if (faces[f + 1] < faces[f]) return false;
  if (faces.back() != loops.size() - 1) return false;
  for (int l = 0; l + 1 < loops.size(); ++l)
    if (loops[l + 1] < loops[l]) return false;
  return loops.back() <= vertices.size();
}

}  // namespace

bool VxGLTrianguler::triangulateHoles(QsArray<Vector3f>& points, QsArray<Vector2f>& uvs, QsArray<float>& ws,
                                      QsArray<int>& faces, QsArray<int>& loops, QsArray<int>& vertices,
                                      QsArray<int>& uvIndices, QsArray<Vector3f>& normals,
                                      QsArray<int>& normalIndices, VxGeomModif* modif) {
  if (!offsetsFit(faces, loops, vertices)) return false;
  const int numFaces = faces.size() - 1;
  // Entries of the vertex list past the last loop belong to no face; they are not checked and do
  // not reach the new list.
  const int numVertices = loops.back();
  const bool withUVs = !uvs.empty() || !ws.empty();
  // A caller may pass the vertex list itself as the normal indices. It is then replaced once, as
  // the vertex list, and not built a second time.
  const bool withNormalIndices = !normals.empty() && &normalIndices != &vertices;
  if (withUVs && uvIndices.size() < numVertices) return false;
  for (int v = 0; v < numVertices; ++v)
    if (vertices[v] < 0 || vertices[v] >= points.size()) return false;

  // The faces with holes, gathered over the same points.
  QsArray<int> holed;
  QsArray<int> compactFaces{0};
  QsArray<int> compactLoops{0};
  QsArray<int> compactVertices;
  QsArray<int> compactUVs;
  QsArray<int> compactNormals;
  QsArray<int> compactFirst;  // first compact vertex of each compact face
  for (int f = 0; f < numFaces; ++f) {
    if (faces[f + 1] - faces[f] < 2) continue;
    holed.push_back(f);
    compactFirst.push_back(compactVertices.size());
    for (int l = faces[f]; l < faces[f + 1]; ++l) {
      for (int v = loops[l]; v < loops[l + 1]; ++v) {
        compactVertices.push_back(vertices[v]);
        if (withUVs) compactUVs.push_back(uvIndices[v]);
        if (withNormalIndices) compactNormals.push_back(v < normalIndices.size() ? normalIndices[v] : -1);
      }
      compactLoops.push_back(compactVertices.size());
    }
    compactFaces.push_back(compactLoops.size() - 1);
  }
  // modif is left untouched in this case.
  if (holed.empty()) return true;

  VxTrianglesData triangles;
  VxFaceSetDesc desc(&points, &compactFaces, &compactLoops, &compactVertices, nullptr);
  // UVs and W values grow in the caller's lists during this call, while new points and vertices
  // stay with the triangulator and are fetched afterwards.
  if (!triangulate(desc, triangles, !uvs.empty() ? &uvs : nullptr, !ws.empty() ? &ws : nullptr,
                   withUVs ? &compactUVs : nullptr))
    return false;

  // Created entries join the lists: points and the compact vertices naming them.
  const int oldPoints = points.size();
  const int numCompact = compactVertices.size();
  const int createdPoints = m_numPoints - oldPoints;
  // When points were created this refers to the triangulator's own copy, so growing the caller's
  // list does not move what is being read.
  const Vector3f* allPoints = getTrianglePoints();
  const int* allVertices = getTriangleVertices();
  for (int p = oldPoints; p < m_numPoints; ++p) points.push_back(allPoints[p]);
  for (int v = numCompact; v < m_numVertices; ++v) compactVertices.push_back(allVertices[v]);
  // With W values but no UVs the run adds no indices for created vertices, so they get -1 here.
  // Otherwise the list already has this length.
  if (withUVs) compactUVs.resize(m_numVertices, -1);
  // A created vertex gets a normal of its own: that of the face it was created in.
  if (!normals.empty()) {
    compactNormals.resize(m_numVertices, -1);
    for (int c = 0; c < holed.size(); ++c) {
      Vector3f normal;
      bool made = false;
      for (int t = triangles.m_faceOffsets[c]; t < triangles.m_faceOffsets[c + 1]; ++t) {
        for (int k = 0; k < 3; ++k) {
          const int v = triangles.m_triangles[t][k];
          // Given corners keep their normal index. A created vertex shared by several triangles
          // gets its normal at the first one.
          if (v < numCompact || compactNormals[v] >= 0) continue;
          if (!made) {
            // Computed at the first created vertex of the face and reused for the others, so a
            // face without created vertices costs nothing.
            getNormal(normal, compactFaces.begin() + c, compactLoops.begin(), compactVertices.begin(),
                      points.begin());
            made = true;
          }
          compactNormals[v] = normals.size();
          normals.push_back(normal);
        }
      }
    }
  }
  if (modif && createdPoints > 0) {
    QsArray<int> toNew(oldPoints), toOld(points.size(), -1);
    // Old points keep their numbers: with 8 points and 1 created, toOld is 0 to 7 followed by -1.
    for (int p = 0; p < oldPoints; ++p) toNew[p] = toOld[p] = p;
    modif->m_pointsModif.setModif(toNew, toOld);
  }

  // The lists again, in face order, each face with holes replaced by its triangles.
  QsArray<int> newFaces{0}, newLoops{0}, newVertices, newUVs, newNormals;
  // A face with holes that yields no triangle keeps the -1.
  QsArray<int> faceToNew(numFaces, -1), faceToOld;
  int c = 0;
  for (int f = 0; f < numFaces; ++f) {
    // Faces are visited in the order in which they were gathered, so one counter is enough to
    // match them.
    if (c < holed.size() && holed[c] == f) {
      const int from = triangles.m_faceOffsets[c], to = triangles.m_faceOffsets[c + 1];
      for (int t = from; t < to; ++t) {
        for (int k = 0; k < 3; ++k) {
          const int v = triangles.m_triangles[t][k];
          newVertices.push_back(compactVertices[v]);
          if (withUVs) newUVs.push_back(compactUVs[v]);
          if (withNormalIndices) newNormals.push_back(compactNormals[v]);
        }
        newLoops.push_back(newVertices.size());
        faceToOld.push_back(f);
        newFaces.push_back(newLoops.size() - 1);
      }
      // If the middle one of three faces becomes 8 triangles, faceToNew is 0, -2, 9, and faceToOld
      // is 0, then 1 eight times, then 2.
      if (to - from == 1) faceToNew[f] = faceToOld.size() - 1;
      if (to - from > 1) faceToNew[f] = -2;
      ++c;
      continue;
    }
    for (int l = faces[f]; l < faces[f + 1]; ++l) {
      for (int v = loops[l]; v < loops[l + 1]; ++v) {
        newVertices.push_back(vertices[v]);
        if (withUVs) newUVs.push_back(uvIndices[v]);
        if (withNormalIndices && v < normalIndices.size()) newNormals.push_back(normalIndices[v]);
      }
      newLoops.push_back(newVertices.size());
    }
    faceToNew[f] = faceToOld.size();
    faceToOld.push_back(f);
    newFaces.push_back(newLoops.size() - 1);
  }
  // Swapped only now, because the loop above reads the old lists up to the last face.
  faces.swap(newFaces);
  loops.swap(newLoops);
  vertices.swap(newVertices);
  if (withUVs) uvIndices.swap(newUVs);
  if (withNormalIndices) normalIndices.swap(newNormals);
  if (modif) modif->m_facesModif.setModif(faceToNew, faceToOld);
  return true;
}

bool VxGLTrianguler::triangulateHoles(VxFaceSetData& faceSet, VxGeomModif* modif) {
  if (faceSet.m_allQuads) return true;
  VxCoordsUVWData& tex = faceSet.getTexCoords();
  return triangulateHoles(faceSet.m_points, tex.m_uv, tex.m_w, faceSet.m_faces, faceSet.m_loops, faceSet.m_vertices,
                          tex.m_indices, faceSet.m_normals, faceSet.m_normalIndices, modif);
}

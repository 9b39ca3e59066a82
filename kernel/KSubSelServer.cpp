/*
 * Finds a corner of one face by point index or by coordinates, and from it the neighbouring
 * corners. Both searches run the same linear scan and differ only in the test applied to each
 * corner's point index. The neighbour queries search first, then let prevNext step from the corner
 * found. Nothing is stored between calls, and face numbers are not range-checked.
 */
#include "kernel/KSubSelServer.h"

#include "core/Vector3f.h"
#include "kernel/KFSData.h"

namespace {

// First and end corner of the face's run in the corner array.
int faceBegin(const KFSData& data, int face) { return data.getLoops()[data.getFaces()[face]]; }
// Reads the entry after the face's own, so the last face needs a closing entry in both tables.
// With faces [0, 2, 3] and loops [0, 4, 8, 11], face 0 covers corners 0 to 7 and face 1 corners 8
// to 10.
int faceEnd(const KFSData& data, int face) { return data.getLoops()[data.getFaces()[face + 1]]; }

// The test receives the point index stored at a corner, not the corner's position.
template <class Match>
bool findCorner(int& vertex, int& cornerInFace, int face, const KFSData& data, Match match) {
  const QsArray<int>& indices = data.getIndices();
  const int begin = faceBegin(data, face);
  const int end = faceEnd(data, face);
  for (int c = begin; c < end; ++c) {
    if (match(indices[c])) {
      vertex = c;
      cornerInFace = c - begin;
      return true;
    }
  }
  vertex = -1;
  cornerInFace = -1;
  return false;
}

}  // namespace

bool KSubSelServer::findVertexFromPointIndInFace(int& vertex, int& cornerInFace, int pointIndex, int face,
                                                 const KFSData& data) {
  return findCorner(vertex, cornerInFace, face, data, [pointIndex](int p) { return p == pointIndex; });
}

bool KSubSelServer::findVertexFromPointInFace(int& vertex, int& cornerInFace, const Vector3f& point, int face,
                                              const KFSData& data) {
  const QsArray<Vector3f>& points = data.getPoints();
  return findCorner(vertex, cornerInFace, face, data, [&](int p) {
    const Vector3f& q = points[p];
    // No tolerance is applied, so the caller must pass coordinates taken unchanged from the
    // points.
    return q.x() == point.x() && q.y() == point.y() && q.z() == point.z();
  });
}

bool KSubSelServer::findPrevNextPointInFace(int& prevPoint, int& nextPoint, int& prevVertex, int& nextVertex,
                                            int& vertex, int pointIndex, int face, const KFSData& data) {
  int cornerInFace;
  // Stopping here keeps prevNext from indexing with the -1 that a failed search leaves in vertex.
  if (!findVertexFromPointIndInFace(vertex, cornerInFace, pointIndex, face, data)) return false;
  prevNext(prevPoint, nextPoint, prevVertex, nextVertex, vertex, cornerInFace, face, data);
  return true;
}

bool KSubSelServer::findPrevNextPointInFace(int& prevPoint, int& nextPoint, int& prevVertex, int& nextVertex,
                                            int& vertex, const Vector3f& point, int face, const KFSData& data) {
  int cornerInFace;
  if (!findVertexFromPointInFace(vertex, cornerInFace, point, face, data)) return false;
  prevNext(prevPoint, nextPoint, prevVertex, nextVertex, vertex, cornerInFace, face, data);
  return true;
}

void KSubSelServer::prevNext(int& prevPoint, int& nextPoint, int& prevVertex, int& nextVertex, int vertex,
                             int cornerInFace, int face, const KFSData& data) {
  const int n = faceEnd(data, face) - faceBegin(data, face);
  // The step wraps at the ends of the run. For corners 8 to 10, n is 3: after vertex 10 comes 10 -
  // 3 + 1 = 8, and before vertex 8 comes 8 + 3 - 1 = 10. A single corner is its own neighbour on
  // both sides.
  nextVertex = cornerInFace == n - 1 ? vertex - n + 1 : vertex + 1;
  prevVertex = cornerInFace == 0 ? vertex + n - 1 : vertex - 1;
  prevPoint = data.getIndices()[prevVertex];
  nextPoint = data.getIndices()[nextVertex];
}

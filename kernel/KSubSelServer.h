#pragma once

class KFSData;
class Vector3f;

// Searches inside one face of a face set for sub-object selection. A face's corners are the
// run of the face set's corner array from the first corner of its first loop to the first
// corner of the next face (holes included), scanned from the start; the first match wins.
// "vertex" is a position in the whole corner array, "corner in face" a position in the run.
class KSubSelServer {
public:
  // The first corner of the face whose point is pointIndex; -1, -1 and false when none.
  static bool findVertexFromPointIndInFace(int& vertex, int& cornerInFace, int pointIndex, int face,
                                           const KFSData& data);
  // The first corner whose point has exactly these coordinates; -1, -1 and false when none.
  static bool findVertexFromPointInFace(int& vertex, int& cornerInFace, const Vector3f& point, int face,
                                        const KFSData& data);
  // The matching corner (in vertex) and the corners before and after it, cyclically around the
  // whole run, with their points. False, the other outputs untouched, when nothing matches.
  static bool findPrevNextPointInFace(int& prevPoint, int& nextPoint, int& prevVertex, int& nextVertex, int& vertex,
                                      int pointIndex, int face, const KFSData& data);
  static bool findPrevNextPointInFace(int& prevPoint, int& nextPoint, int& prevVertex, int& nextVertex, int& vertex,
                                      const Vector3f& point, int face, const KFSData& data);

private:
  static void prevNext(int& prevPoint, int& nextPoint, int& prevVertex, int& nextVertex, int vertex,
                       int cornerInFace, int face, const KFSData& data);
};

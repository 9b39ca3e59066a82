#pragma once

class QsBoolArray;
class VxExpandLink;
class VxFaceSetData;

// Retessellation of selected faces of a polygon mesh, in place. Selections are one bit per face
// and must be exactly as long as the face count. New points are appended after the existing
// ones, no point is removed; the replaced faces take their old index and later faces move up
// (VxFaceSetData::expandFaces), and the face set's normals and texture coordinates are dropped.
// A face set that is not sound (see VxFaceSetData::isValid, or a loop of fewer than three
// slots) or a selection of the wrong length is refused: false, nothing changed. Costs: modes 1
// and 2 build one topology and replace once; mode 0 rebuilds the topology for every selected
// face, as each face sees the result of the faces before it.
class VxTessSurfAlgo {
public:
  VxTessSurfAlgo() = default;

  // mode 0: quads around each face's centre; 1: a fan of triangles around each face's
  // barycenter; 2 and 3: mid-edge split into corner triangles and a centre face. True for these
  // modes also when the selection is null or empty (nothing changes); false for any other mode
  // or refused input.
  static bool buildTesselation(VxFaceSetData& faceSet, int mode, const QsBoolArray* selection);

  // The fan of mode 1 made on a copy: result becomes source with the selected faces fanned.
  // faceLink gets, per new triangle (in face order over the selected faces), the ordinal of its
  // face among the selected faces; pointLink the identity over the result's points. False (with
  // result, links untouched) for refused input.
  static bool triTesselate(const VxFaceSetData& source, VxFaceSetData& result, const QsBoolArray* selection,
                           VxExpandLink& pointLink, VxExpandLink& faceLink);

private:
  // Each returns false for refused input (nothing changed), true otherwise.
  static bool quadTesselate(VxFaceSetData& faceSet, const QsBoolArray* selection);
  static bool triTesselate(VxFaceSetData& faceSet, const QsBoolArray* selection);
  static bool midEdgeTesselate(VxFaceSetData& faceSet, const QsBoolArray* selection);
};

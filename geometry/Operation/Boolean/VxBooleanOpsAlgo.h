#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"

class BoundingBox;
class MatAff4fBase;
class MatRot4f;
class VxAlgoResult;
class VxFaceSetData;
class VxIwPolyBrepData;
class VxPolylineData;
class VxPolylineDataPtr;
class VxPolylineSetData;

// The cached pieces a face-set boolean is assembled from: part 0 the faces of A inside B, 1 the
// faces of A outside B, 2 the faces of B inside A, 3 the faces of B outside A (meshes) and 4 the
// intersection curves (a polyline set). Bit b of a part mask stands for part b. Owns its parts.
class VxBooleanBasicParts {
public:
  VxBooleanBasicParts() = default;
  VxBooleanBasicParts(const VxBooleanBasicParts&) = delete;
  VxBooleanBasicParts& operator=(const VxBooleanBasicParts&) = delete;
  ~VxBooleanBasicParts() { deleteParts(); }

  // Frees every present part and sets its pointer to null; true.
  bool deleteParts();

  VxFaceSetData* m_faces[4] = {nullptr, nullptr, nullptr, nullptr};
  VxPolylineSetData* m_curves = nullptr;
};

// The boolean engine of the geometry library: two operands (meshes, polygonal b-reps, polyline
// sets) combined by an operation code, the pieces handed one at a time to a result holder
// (VxAlgoResult). A is operand 0, B operand 1.
//
// This file holds the engine's operation codes and its static services: the prisms that turn
// curves drawn over a surface into closed solids for the surface-curve codes
// (VxBooleanOpsAlgoPrism.cpp), the extraction of result meshes as curves
// (VxBooleanOpsAlgoExtract.cpp) and the assembly of a result from cached basic parts
// (VxBooleanOpsAlgoParts.cpp).
class VxBooleanOpsAlgo {
public:
  enum BooleanOpType {
    NO_OP = -1,
    V2_SUB_V1 = 0,  // B minus A
    V1_OR_V2 = 1,
    V1_AND_V2 = 2,
    V1_SUB_V2 = 3,  // A minus B
    S1_AND_V2 = 4,  // the faces of A inside B, alone
    S2_AND_V1 = 5,
    S1_SUB_V2 = 6,  // the faces of A outside B, alone
    S2_SUB_V1 = 7,
    S1_AND_S2 = 8,  // the intersection curves
    S1_OR_S2 = 9,   // every piece of A and of B
    SC_IN = 10,
    SC_OUT = 11,
    SC_IN_TRIM = 12,
    SC_OUT_TRIM = 13,
    SC_ALL = 14,
    SC_ALL_TRIM = 15,
    PLANAR_AND = 20,
    PLANAR_OR = 21,
    PLANAR_1_SUB_2 = 22,
    PLANAR_2_SUB_1 = 23,
    PLANAR_ALL = 24,
    SEP_S1 = 31,
    SEP_S2 = 33,
  };

  // ---- Curve prisms (VxBooleanOpsAlgoPrism.cpp) ----

  // The two ends of a prism along direction: on the line through the curve box's centre along
  // direction, one unit beyond the lowest and the highest extent of both boxes along that line;
  // first lies on the side direction points away from. A zero direction is taken as +z.
  static void computeExtrudeExtremities(Vector3f& first, Vector3f& second, const BoundingBox& curveBox,
                                        const BoundingBox& surfaceBox, const Vector3f& direction);
  // The polyline turned so that direction becomes +z and the curve box's centre the origin, then
  // flattened to z = 0 (backRotation receives the inverse rotation). With cleanClosure a last
  // point equal to the first closes it; with extendEnds an open polyline's end that lies inside
  // the turned surface box's x and y extent is extended by the box's diagonal along its end
  // segment; with checkCrossings an outline that folds back on itself or crosses itself is
  // refused, with "BOOL : INTERSECTION" in the library log. False, out untouched, for fewer than
  // two points; false after a failed check (out then holds the flattened polyline).
  static bool cleanAndProjectPolyline(VxPolylineData& out, MatRot4f& backRotation, const VxPolylineDataPtr& polyline,
                                      const BoundingBox& curveBox, const Vector3f& direction,
                                      const BoundingBox& surfaceBox, bool cleanClosure, bool extendEnds,
                                      bool checkCrossings);
  // out becomes the prisms of every polyline of the set, swept from first to second (a direction
  // shorter than 0.0001 is taken as +x): a closed outline a capped prism, an open one a ribbon.
  // False, out empty, when a polyline cannot be flattened or fails the crossing check: the
  // operand is refused as a whole rather than cut by some of its prisms.
  static bool computePolylineExtrusion(VxFaceSetData& out, const VxPolylineSetData& polylines,
                                       const BoundingBox& curveBox, const BoundingBox& surfaceBox,
                                       const Vector3f& first, const Vector3f& second);

  // ---- Curves from result meshes (VxBooleanOpsAlgoExtract.cpp) ----

  // Delivers one polyline set holding every loop of the mesh as a closed polyline, in loop order
  // (outer loops and holes alike), moved by matrix when one is given; an empty mesh gives an
  // empty set. Sets the holder's first flag to false and its second to true. True; false with
  // nothing delivered for a mesh whose indices do not describe a mesh.
  static bool extractResultCurvesForPLSPLSOp(VxAlgoResult& result, VxFaceSetData& mesh, const MatAff4fBase* matrix);
  // The same for a polygonal b-rep, read through a temporary mesh.
  static bool extractResultCurvesForPLSPLSOp(VxAlgoResult& result, VxIwPolyBrepData& brep,
                                             const MatAff4fBase* matrix);

  // ---- Results from cached basic parts (VxBooleanOpsAlgoParts.cpp) ----

  // The result of a code from 0 to 9 assembled from the parts, without a new merge, delivered
  // after setting the holder's first flag to false and its second to true: 0 part 3 with part 0
  // reversed, 1 parts 1 and 3, 2 parts 0 and 2, 3 part 1 with part 2 reversed, 4 to 7 a copy of
  // part 0, 2, 1 and 3, 8 a copy of the curves, 9 copies of parts 0 to 3 each on its own; meshes
  // are cleaned (code 8's curves are not). Other codes deliver one empty mesh. False, nothing
  // delivered, when a part the code reads is missing, or when parts 0, 1 and 3 are there
  // without part 2.
  static bool concatBasicParts(VxAlgoResult& result, BooleanOpType op, const VxBooleanBasicParts& parts);

protected:
  // out becomes first followed by second (a null one counts as empty); with cleanPoints their
  // coincident points are merged.
  static bool mergeBasics(VxFaceSetData& out, const VxFaceSetData* first, const VxFaceSetData* second,
                          bool cleanPoints);
};

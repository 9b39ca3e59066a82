#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IwBrep;
class IwBSplineCurve;
class IwBSplineSurface;
class IwContext;
class VxIwBrepData;

// A kit B-spline curve in the kit's canonical form as plain values: degree, distinct rising
// knots with their multiplicities, weights (none for a polynomial curve), Cartesian control
// points (x, y, z each) and the curve's parameter interval.
struct VxKitCurveRecord {
  uint32_t degree = 0;
  std::vector<double> knots;
  std::vector<uint32_t> multiplicities;
  std::vector<double> weights;
  std::vector<double> points;
  double start = 0.0;
  double end = 0.0;

  bool operator==(const VxKitCurveRecord&) const = default;
  // False for a curve without a valid record.
  bool read(const IwBSplineCurve& curve);
  // A new curve in context (the caller's); null where the kit refuses the record.
  IwBSplineCurve* make(IwContext& context) const;
};

// A kit B-spline surface in canonical form: degrees, knots and multiplicities per direction,
// weights (none: polynomial) and Cartesian control points with v running fastest.
struct VxKitSurfaceRecord {
  uint32_t degreeU = 0;
  uint32_t degreeV = 0;
  std::vector<double> knotsU;
  std::vector<uint32_t> multiplicitiesU;
  std::vector<double> knotsV;
  std::vector<uint32_t> multiplicitiesV;
  std::vector<double> weights;
  std::vector<double> points;

  bool operator==(const VxKitSurfaceRecord&) const = default;
  bool read(const IwBSplineSurface& surface);
  IwBSplineSurface* make(IwContext& context) const;
};

// A kit b-rep as plain records, the form a file keeps it in: vertices, edges and faces in the
// b-rep's list order (indices are positions in those lists), each face with its surface, domain,
// tolerance, orientation and loops; each loop the edge uses of face use 0 in traversal order,
// with the UV trimming curve each holds and the one its mate holds of its own (positions in the
// list of trimming curves, where they stand in the order the uses name them). The user slots 1
// and 2 of vertices, edges and faces are kept; marks (passing state of a marking run), radials
// (rebuilt from the topology) and the slots of uses and loops are not.
struct VxIwBrepRecords {
  struct Slots {
    uint32_t user1 = 0;
    uint32_t user2 = 0;
    bool operator==(const Slots&) const = default;
  };
  struct Vertex {
    double point[3] = {0.0, 0.0, 0.0};
    double tolerance = 0.0;
    Slots slots;
    bool operator==(const Vertex&) const = default;
  };
  struct Edge {
    uint32_t start = 0;
    uint32_t end = 0;
    double interval[2] = {0.0, 0.0};
    double tolerance = 0.0;
    bool degenerate = false;
    Slots slots;
    // A degenerate edge may have no curve.
    bool hasCurve = false;
    VxKitCurveRecord curve;
    bool operator==(const Edge&) const = default;
  };
  struct Use {
    uint32_t edge = 0;
    // 1 along the edge, 2 against it.
    int32_t orientation = 1;
    // The use's own UV curve and its mate's in trimCurves; -1 for none.
    int32_t uv = -1;
    int32_t mateUV = -1;
    bool operator==(const Use&) const = default;
  };
  struct Loop {
    std::vector<Use> uses;
    bool operator==(const Loop&) const = default;
  };
  struct Face {
    VxKitSurfaceRecord surface;
    // u min, u max, v min, v max.
    double domain[4] = {0.0, 0.0, 0.0, 0.0};
    double tolerance = 0.0;
    // Face use 0 lies against Su × Sv.
    bool reversed = false;
    Slots slots;
    std::vector<Loop> loops;
    bool operator==(const Face&) const = default;
  };

  double tolerance = 0.0;
  std::vector<Vertex> vertices;
  std::vector<Edge> edges;
  std::vector<Face> faces;
  std::vector<VxKitCurveRecord> trimCurves;

  bool operator==(const VxIwBrepRecords&) const = default;

  // The records of brep. False, with the reason in why, for geometry the records cannot hold: a
  // face not on a B-spline surface, an edge or UV curve that is not a B-spline, an edge use of
  // undetermined orientation, an edge or vertex that is not in the b-rep's lists.
  bool read(const IwBrep& brep, std::string& why);
  // A new b-rep of the records' tolerance, built through the kit's assembly calls, replaces the
  // one out holds. False, out untouched, for an index outside its list (a trimming curve's
  // included), an orientation other
  // than 1 or 2, an empty loop or a curve or surface the kit refuses.
  bool build(VxIwBrepData& out) const;
};

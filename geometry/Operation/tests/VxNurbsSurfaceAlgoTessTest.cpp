/*
 * Builds small b-reps whose geometry is known in closed form, runs VxNurbsSurfaceAlgo over them
 * and checks the counts, positions and normals that come back. The saddle faces serve where exact
 * grid counts matter, the cylinder where closure and orientation matter, and the sphere and the
 * trimmed examples where poles and holes matter. A test hands the algorithm its b-rep or trimmed
 * surface through a setter, picks the path with m_tessMethod where it tessellates a b-rep, and
 * then inspects the filled arrays. The static iso and edge builders take their face or b-rep
 * directly and need no such setup. Kit-style results are 1000 for success and 1001 for refused
 * input, while other calls return a bool.
 */
#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxNurbsCurveSetData.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Data/Geometry/VxTrimmedSurfaceData.h"
#include "geometry/Data/Geometry/VxTypedDataPtr.h"
#include "geometry/Operation/Curves/VxNurbsSurfaceAlgo.h"
#include "geometry/Operation/Primitives/VxPrimitiveBuilder.h"
#include "geometry/Operation/Tessellation/VxTessDriver.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A b-rep record of one or more faces, each over its own copy of the bilinear saddle
// S(u, v) = (2u, 2v, 4uv) on [0, 1]², whose Su × Sv has a positive z.
std::unique_ptr<VxIwBrepData> tessSaddleFaces(int count) {
  auto data = std::make_unique<VxIwBrepData>();
  for (int k = 0; k < count; ++k) {
    VxQuadMeshData grid;
    // Three points a direction at degree 1 put one knot in the middle, so a face has two knot
    // intervals each way. The counts expected by the tests below (9, 5 and 7 points) all depend on
    // that.
    grid.m_nbColumns = grid.m_nbRows = 3;
    // With i = 2u and j = 2v, the product i * j is 4uv. The far corner i = j = 2 is therefore (2,
    // 2, 4).
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) grid.m_points.push_back(Vector3f(float(i), float(j), float(i * j)));
    VxNurbsSurfaceData record;
    EXPECT_TRUE(record.setCanonical(grid, 1, 1, false));
    // The surface is allocated in the kit context and held by a unique_ptr, so it is freed if
    // anything throws before a face takes it over.
    std::unique_ptr<IwBSplineSurface> s(new (VxSolidaneGlobals::getIwContext()) IwBSplineSurface);
    EXPECT_EQ(VxSMLibDataConvertor::VxToIw(*s, record), 1000);
    IwFace* face = nullptr;
    EXPECT_EQ(data->getIwBrep()->CreateFaceFromSurface(s.get(), s->GetNaturalUVDomain(), face), 1000);
    s.release();  // the face owns it
  }
  return data;
}

// The closed cylinder r = 1, h = 2 about z: side and two discs.
std::unique_ptr<VxIwBrepData> tessCylinder() {
  auto data = std::make_unique<VxIwBrepData>();
  EXPECT_TRUE(VxPrimitiveBuilder::makeNurbsConeCylinder(*data, 1.0f, 1.0f, 2.0f, false, false));
  return data;
}

// Newell's normal of face f's outer loop (not normalised).
Vector3f tessNewell(const VxFaceSetData& set, int f) {
  // Indices go through three levels: m_faces gives the face's first loop, m_loops the slice of
  // that loop, and m_vertices the point numbers. The entry after a loop's start is its end, so
  // m_loops holds one closing entry more than there are loops.
  const int loop = set.m_faces[f];
  const int begin = set.m_loops[loop], end = set.m_loops[loop + 1];
  float x = 0, y = 0, z = 0;
  for (int s = begin; s < end; ++s) {
    const Vector3f& a = set.m_points[set.m_vertices[s]];
    // The last corner pairs with the first one, which closes the polygon. Without the wrap the sum
    // would miss one edge and the normal would be wrong.
    const Vector3f& b = set.m_points[set.m_vertices[s + 1 < end ? s + 1 : begin]];
    x += (a.y() - b.y()) * (a.z() + b.z());
    y += (a.z() - b.z()) * (a.x() + b.x());
    z += (a.x() - b.x()) * (a.y() + b.y());
  }
  return Vector3f(x, y, z);
}

// The volume the faces enclose (fan triangles of every outer loop against the origin).
double tessEnclosedVolume(const VxFaceSetData& set) {
  double volume = 0;
  // m_faces also ends in a closing entry, hence f + 1 in the bound.
  for (int f = 0; f + 1 < set.m_faces.size(); ++f) {
    const int loop = set.m_faces[f];
    const int begin = set.m_loops[loop], end = set.m_loops[loop + 1];
    const Vector3f& a = set.m_points[set.m_vertices[begin]];
    // Each triangle (a, b, c) adds the signed volume a · (b × c) / 6 of its tetrahedron with the
    // origin. On a closed set the parts outside the solid cancel, and the total is positive if the
    // faces wind outwards; one face turned the wrong way spoils the sum. Inner loops are not
    // subtracted, so the result holds for faces without holes.
    for (int s = begin + 1; s + 1 < end; ++s) {
      const Vector3f& b = set.m_points[set.m_vertices[s]];
      const Vector3f& c = set.m_points[set.m_vertices[s + 1]];
      volume += (double(a.x()) * (double(b.y()) * c.z() - double(b.z()) * c.y()) -
                 double(a.y()) * (double(b.x()) * c.z() - double(b.z()) * c.x()) +
                 double(a.z()) * (double(b.x()) * c.y() - double(b.y()) * c.x())) /
                6.0;
    }
  }
  return volume;
}

// Gathers all outputs of one tessellation. The constructor points curves at this object's own
// vectors, so a copy would still write into the source's vectors; the tests make a fresh local
// object for each run instead.
struct TessOutputs {
  VxFaceSetData out;
  QsArray<int> faceStarts;
  QsArray<Vector3f> pointNormals, cornerNormals, faceNormals;
  std::vector<VxPolylineSetData> boundaries, isos;
  std::vector<QsArray<IwEdge*>> edges;
  std::vector<VxPolylineData> outlines;
  VxNurbsSurfaceAlgo::TessResultCurves curves;
  TessOutputs() {
    curves.faceBoundaryCurves = &boundaries;
    curves.faceIsoCurves = &isos;
    curves.faceEdges = &edges;
    curves.outlineCurves = &outlines;
  }
  void run(VxNurbsSurfaceAlgo& algo, const VxTessDriver& driver, const QsBoolArray* reversed) {
    algo.tesselateFromIwBrep(out, faceStarts, curves, &pointNormals, &cornerNormals, &faceNormals, driver, reversed);
  }
};

// Switches the count laws off and fixes the same count in both directions. A count n yields n + 1
// steps per knot interval on the m_tessMethod 1 path: on the saddle's two intervals, 3 gives 2 * 4
// + 1 = 9 points a side.
VxTessDriver tessCountsDriver(int count) {
  VxTessDriver driver;
  driver.m_useCountLaws = false;
  driver.m_fixedCountU = driver.m_fixedCountV = count;
  return driver;
}

TEST(VxNurbsSurfaceAlgoTessTest, PhigsQuadFacesCarryGridAndFaceNormals) {
  const auto brep = tessSaddleFaces(2);
  VxNurbsSurfaceAlgo algo;
  ASSERT_TRUE(algo.setBrepData(brep.get()));
  algo.m_tessMethod = 1;
  for (const bool turned : {false, true}) {
    SCOPED_TRACE(turned);
    QsBoolArray reversed;
    reversed.resize(2, false);
    // Only the second face is flagged, so the first one shows that a flag does not spill over to
    // its neighbour.
    if (turned) reversed.set(1);
    TessOutputs o;
    o.run(algo, tessCountsDriver(3), &reversed);
    // Two intervals of 3 + 1 steps a direction: a 9 × 9 grid of 64 quads a face.
    ASSERT_EQ(o.faceStarts.size(), 3);
    // faceStarts is cumulative: face k of the b-rep owns the output faces from faceStarts[k] up to
    // faceStarts[k + 1]. Here that is 8 * 8 = 64 quads for each of the two.
    EXPECT_EQ(o.faceStarts[1], 64);
    EXPECT_EQ(o.faceStarts[2], 128);
    // 2 * 81 points, because the two faces share none even though they lie on the same surface.
    EXPECT_EQ(o.out.m_points.size(), 162);
    // Every list keeps matching what it describes.
    EXPECT_EQ(o.pointNormals.size(), o.out.m_points.size());
    EXPECT_EQ(o.cornerNormals.size(), o.out.m_vertices.size());
    // An assertion rather than an expectation, since the loop below indexes faceNormals by output
    // face.
    ASSERT_EQ(o.faceNormals.size(), o.out.getNumFaces());
    for (int f = 0; f < o.out.getNumFaces(); ++f) {
      const float side = turned && f >= 64 ? -1.0f : 1.0f;
      const Vector3f n = tessNewell(o.out, f);
      // The faces run along Su × Sv (z up) unless turned over; face and corner normals agree.
      EXPECT_GT(n.z() * side, 0.0f) << f;
      EXPECT_GT(n * o.faceNormals[f], 0.0f) << f;
      EXPECT_NEAR(o.faceNormals[f].norm(), 1.0f, 1e-5f);
      // Indexing m_loops by f directly works because these quads have one loop each, so loop and
      // face numbers coincide.
      for (int s = o.out.m_loops[f]; s < o.out.m_loops[f + 1]; ++s) EXPECT_GT(n * o.cornerNormals[s], 0.0f) << f;
    }
    // Point normals keep to Su × Sv even on the turned face. Turning changes the winding, the face
    // normals and the corner normals, not these.
    for (const Vector3f& p : o.pointNormals) EXPECT_GT(p.z(), 0.0f);
    // Untrimmed four-sided faces: the grid's sides and middle lines, the face's four edges.
    ASSERT_EQ(o.boundaries.size(), 2u);
    EXPECT_EQ(o.boundaries[1].getNumPolylines(), 4);
    EXPECT_EQ(o.boundaries[1].getNumPoints(0), 9);
    EXPECT_EQ(o.edges[1].size(), 4);
    EXPECT_EQ(o.isos[0].getNumPolylines(), 2);
  }
}

TEST(VxNurbsSurfaceAlgoTessTest, PhigsCylinderIsClosedAndOutward) {
  const auto brep = tessCylinder();
  VxNurbsSurfaceAlgo algo;
  ASSERT_TRUE(algo.setBrepData(brep.get()));
  algo.m_tessMethod = 1;
  TessOutputs o;
  o.run(algo, tessCountsDriver(15), nullptr);
  // Three faces, the side and two discs, plus the closing entry.
  ASSERT_EQ(o.faceStarts.size(), 4);
  EXPECT_EQ(o.faceNormals.size(), o.out.getNumFaces());
  EXPECT_EQ(o.pointNormals.size(), o.out.m_points.size());
  EXPECT_EQ(o.cornerNormals.size(), o.out.m_vertices.size());
  // Faces turned outwards by the b-rep's own orientation: the volume comes out positive.
  EXPECT_NEAR(tessEnclosedVolume(o.out), 2 * M_PI, 0.02 * 2 * M_PI);
  // No corner normal is left zero after the repair.
  for (const Vector3f& n : o.cornerNormals) EXPECT_GT(n.norm(), 0.5f);
}

TEST(VxNurbsSurfaceAlgoTessTest, KitPathFillsPointAndCornerNormals) {
  const auto brep = tessCylinder();
  VxNurbsSurfaceAlgo algo;
  ASSERT_TRUE(algo.setBrepData(brep.get()));
  // Method 0 is the other path that produces output. The default driver is used here, so the
  // checks compare list sizes with each other and not with fixed counts.
  algo.m_tessMethod = 0;
  TessOutputs o;
  o.cornerNormals.push_back(Vector3f(9, 9, 9));  // stale content is replaced
  o.run(algo, VxTessDriver(), nullptr);
  ASSERT_GT(o.out.m_points.size(), 0);
  EXPECT_EQ(o.pointNormals.size(), o.out.m_points.size());
  EXPECT_EQ(o.cornerNormals.size(), o.out.m_vertices.size());
  EXPECT_EQ(o.faceStarts.back(), o.out.getNumFaces());
  EXPECT_FALSE(o.outlines.empty());
  // The flat facets only approximate the round side, so the volume πr²h = 2π is met within 5
  // percent. The sign still proves that the faces point outwards.
  EXPECT_NEAR(tessEnclosedVolume(o.out), 2 * M_PI, 0.05 * 2 * M_PI);
}

TEST(VxNurbsSurfaceAlgoTessTest, OtherMethodOrNoBrepLeavesOutputsAlone) {
  const auto brep = tessSaddleFaces(1);
  // The first object has a b-rep but method 2, the second has a valid method but no b-rep. Either
  // lack alone must stop the run.
  VxNurbsSurfaceAlgo with, without;
  ASSERT_TRUE(with.setBrepData(brep.get()));
  with.m_tessMethod = 2;
  without.m_tessMethod = 1;
  for (VxNurbsSurfaceAlgo* algo : {&with, &without}) {
    TessOutputs o;
    // The outputs are filled beforehand so that clearing them before the refusal would show up as
    // a changed size.
    o.faceStarts.push_back(7);
    o.faceNormals.push_back(Vector3f(1, 0, 0));
    o.boundaries.resize(3);
    o.run(*algo, VxTessDriver(), nullptr);
    EXPECT_EQ(o.faceStarts.size(), 1);
    EXPECT_EQ(o.faceNormals.size(), 1);
    EXPECT_EQ(o.boundaries.size(), 3u);
    EXPECT_TRUE(o.out.m_points.empty());
  }
}

TEST(VxNurbsSurfaceAlgoTessTest, QuadMeshOfOneFaceOnly) {
  VxQuadMeshData mesh;
  mesh.makeGrid(Vector3f(0, 0, 0), Vector3f(1, 1, 0), 2, 2);
  // The copy lets the refused call be checked against the mesh as it was: a b-rep of two faces
  // cannot become one grid, and the call must fail without touching the target.
  const VxQuadMeshData before = mesh;
  {
    const auto two = tessSaddleFaces(2);
    VxNurbsSurfaceAlgo algo;
    ASSERT_TRUE(algo.setBrepData(two.get()));
    EXPECT_FALSE(algo.tesselateFromIwBrep(mesh, tessCountsDriver(3), nullptr));
    EXPECT_EQ(mesh.m_points.size(), before.m_points.size());
  }
  const auto one = tessSaddleFaces(1);
  VxNurbsSurfaceAlgo algo;
  ASSERT_TRUE(algo.setBrepData(one.get()));
  // The fixed counts serve even when the driver asks for laws.
  VxTessDriver driver = tessCountsDriver(1);
  driver.m_useCountLaws = true;
  ASSERT_TRUE(algo.tesselateFromIwBrep(mesh, driver, nullptr));
  // A fixed count of 1 gives 2 steps on each of two knot intervals, so 2 * 2 + 1 = 5 points a
  // direction.
  EXPECT_EQ(mesh.m_nbColumns, 5);
  EXPECT_EQ(mesh.m_nbRows, 5);
  ASSERT_EQ(mesh.m_points.size(), 25);
  // Index 24 is the last of the 25 points, the corner u = v = 1, where z = 4uv = 4.
  EXPECT_NEAR(mesh.m_points[24].z(), 4.0f, 1e-5f);
  EXPECT_FALSE(mesh.getReversedFlag());
}

}  // namespace

namespace {

// Returns null for a b-rep without faces. The face still belongs to the b-rep, which must outlive
// the pointer.
const IwFace* tessFirstFace(const VxIwBrepData& brep) {
  IwTA<IwFace*> faces;
  brep.getIwBrep()->GetFaces(faces);
  return faces.GetSize() ? faces[0] : nullptr;
}

TEST(VxNurbsSurfaceAlgoIsoTest, IsoValuesWithAndWithoutEnds) {
  const auto brep = tessSaddleFaces(1);
  const IwFace* face = tessFirstFace(*brep);
  struct Case {
    int count;
    bool ends;
    std::vector<float> u;  // of the curves at constant u; x = 2u on the saddle
  };
  // With ends, a count of 3 spaces the values by 1/2 from 0 to 1; without ends it spaces them by
  // 1/4 and leaves out 0 and 1. A single curve with ends sits at the start. Zero is not an error:
  // the call succeeds with no curves. Negative counts select values from the knots, and -2 finds
  // all three of them here.
  const Case cases[] = {
      {3, true, {0.0f, 0.5f, 1.0f}}, {3, false, {0.25f, 0.5f, 0.75f}}, {1, true, {0.0f}}, {0, true, {}},
      {-2, false, {0.0f, 0.5f, 1.0f}},  // degree 1: every knot has at least the degree's multiplicity
      {-1, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << ' ' << c.ends);
    VxPolylineSetData out;
    ASSERT_EQ(VxNurbsSurfaceAlgo::buildIsoParamCurves(out, face, c.count, c.ends, VxNurbsSurfaceAlgo::Vx_PARAM_U, 4),
              1000);
    ASSERT_EQ(out.getNumPolylines(), int(c.u.size()));
    for (int k = 0; k < out.getNumPolylines(); ++k) {
      // The step count 4 covers the whole line, giving 4 + 1 points although the line crosses two
      // knot intervals. createIsoParamCurve, by contrast, applies its count to each interval.
      ASSERT_EQ(out.getNumPoints(k), 5);
      const Vector3f* points = out.getPoints(k);
      EXPECT_NEAR(points[0].x(), 2 * c.u[k], 1e-4f);
      EXPECT_NEAR(points[0].y(), 0.0f, 1e-4f);  // the whole line, v from 0 to 1
      EXPECT_NEAR(points[4].y(), 2.0f, 1e-4f);
    }
  }
  VxPolylineSetData none;
  EXPECT_EQ(VxNurbsSurfaceAlgo::buildIsoParamCurves(none, nullptr, 3, true, VxNurbsSurfaceAlgo::Vx_PARAM_U, 4), 1001);
}

TEST(VxNurbsSurfaceAlgoIsoTest, PoleIsSkippedNotTheEndOfTheBuild) {
  VxIwBrepData sphere;
  ASSERT_TRUE(VxPrimitiveBuilder::makeBrepSphere(sphere, 1.0, Vector3f(0, 0, 0)));
  const IwFace* face = tessFirstFace(sphere);
  ASSERT_NE(face, nullptr);
  // Constant u runs around z: the two ends are the poles, the middle the equator.
  VxPolylineSetData out;
  ASSERT_EQ(VxNurbsSurfaceAlgo::buildIsoParamCurves(out, face, 3, true, VxNurbsSurfaceAlgo::Vx_PARAM_U, 16), 1000);
  // Three values are asked for and one polyline remains: the first pole must be skipped without
  // ending the loop, or the equator would be lost too.
  ASSERT_EQ(out.getNumPolylines(), 1);
  for (int k = 0; k < out.getNumPoints(0); ++k) EXPECT_NEAR(out.getPoints(0)[k].norm(), 1.0f, 1e-3f);
  // A single curve at a pole: made, but empty.
  const float pole = float(face->GetSurface()->GetNaturalUVDomain().GetInterval(0).GetMin());
  VxPolylineSetData single;
  // Old content goes in first, so that the count of 0 below proves the output was reset and not
  // merely left empty.
  single.addPolyline(out.getPoints(0), 2, false);
  EXPECT_TRUE(VxNurbsSurfaceAlgo::createIsoParamCurve(single, face, pole, VxNurbsSurfaceAlgo::Vx_PARAM_U, 4));
  EXPECT_EQ(single.getNumPolylines(), 0);
}

TEST(VxNurbsSurfaceAlgoIsoTest, SingleIsoCurveAndEdges) {
  const auto brep = tessSaddleFaces(1);
  const IwFace* face = tessFirstFace(*brep);
  VxPolylineSetData polylines;
  ASSERT_TRUE(VxNurbsSurfaceAlgo::createIsoParamCurve(polylines, face, 0.5f, VxNurbsSurfaceAlgo::Vx_PARAM_V, 3));
  ASSERT_EQ(polylines.getNumPolylines(), 1);
  // Constant v = 0.5 runs in u: (2u, 1, 2u), two knot intervals of 3 steps and the end point.
  ASSERT_EQ(polylines.getNumPoints(0), 7);
  const Vector3f* p = polylines.getPoints(0);
  EXPECT_NEAR(p[6].x(), 2.0f, 1e-4f);
  EXPECT_NEAR(p[6].y(), 1.0f, 1e-4f);
  EXPECT_NEAR(p[6].z(), 2.0f, 1e-4f);
  VxNurbsCurveSetData curves;
  ASSERT_TRUE(VxNurbsSurfaceAlgo::createIsoParamCurve(curves, face, 0.5f, VxNurbsSurfaceAlgo::Vx_PARAM_V));
  EXPECT_EQ(curves.m_curves.size(), 1);
  // A null face is refused with false here, while buildIsoParamCurves reports it as 1001.
  EXPECT_FALSE(VxNurbsSurfaceAlgo::createIsoParamCurve(polylines, nullptr, 0.5f, VxNurbsSurfaceAlgo::Vx_PARAM_V, 3));

  QsArray<VxPolylineData> edges;
  ASSERT_EQ(VxNurbsSurfaceAlgo::buildEdgesTess(edges, brep->getIwBrep(), 2), 1000);
  ASSERT_EQ(edges.size(), 4);
  // Two knot intervals of 2 steps and the end point make 5 points on each edge.
  for (const VxPolylineData& edge : edges) EXPECT_EQ(edge.m_points.size(), 5);
  EXPECT_EQ(VxNurbsSurfaceAlgo::buildEdgesTess(edges, nullptr, 2), 1001);
  QsArray<VxPolylineData> trims;
  ASSERT_EQ(VxNurbsSurfaceAlgo::buildAllTrimmingCurvesFromCacheFace(trims, face, 2), 1000);
  EXPECT_EQ(trims.size(), 4);

  VxNurbsSurfaceAlgo algo;
  ASSERT_TRUE(algo.setBrepData(brep.get()));
  // The outer array has one entry per face, the inner one that face's edges, four for the
  // untrimmed saddle.
  QsArray<QsArray<IwEdge*>> phigsEdges;
  algo.computePhigsToEdges(phigsEdges);
  ASSERT_EQ(phigsEdges.size(), 1);
  EXPECT_EQ(phigsEdges[0].size(), 4);
}

}  // namespace

namespace {

TEST(VxNurbsSurfaceAlgoIsoTest, IsoCurveThroughAHoleComesInTwoPieces) {
  VxTrimmedSurfaceData trimmed;
  trimmed.setAsExample(4);  // over [0, 1]²: an outer loop about u 0.05 ... 0.9, a hole about u 0.5 ... 0.7
  QsArray<VxTrimmedSurfaceData*> surfaces;
  surfaces.push_back(&trimmed);
  VxIwBrepData brep;
  ASSERT_EQ(VxSMLibDataConvertor::VxToIw(*brep.getIwBrep(), surfaces), 1000);
  const IwFace* face = tessFirstFace(brep);
  ASSERT_NE(face, nullptr);
  struct Case {
    float u;
    int pieces;
  };
  // At u = 0.3 the line crosses the outer loop but misses the hole, at 0.6 the hole cuts it in
  // two, and 0.95 lies beyond the outer loop. The last case still returns true, so callers must
  // look at the number of polylines to learn whether there is a curve.
  for (const Case& c : {Case{0.3f, 1}, Case{0.6f, 2}, Case{0.95f, 0}}) {
    SCOPED_TRACE(c.u);
    VxPolylineSetData out;
    EXPECT_TRUE(VxNurbsSurfaceAlgo::createIsoParamCurve(out, face, c.u, VxNurbsSurfaceAlgo::Vx_PARAM_U, 4));
    EXPECT_EQ(out.getNumPolylines(), c.pieces);
  }
}

}  // namespace

namespace {

TEST(VxNurbsSurfaceAlgoIsoTest, CylinderSilhouettesSeenAlongX) {
  const auto brep = tessCylinder();
  VxNurbsSurfaceAlgo algo;
  std::vector<VxPolylineData> outlines;
  VxNurbsSurfaceAlgo::TessResultCurves curves;
  curves.outlineCurves = &outlines;
  VxFaceSetData unused;
  QsArray<int> unusedList;
  Vector3f view(1, 0, 0);
  // The b-rep is passed in directly, so algo needs no setBrepData call. The view is a direction,
  // and only outlineCurves is requested in curves.
  algo.createSilhouette(view, brep->getIwBrep(), unused, unusedList, curves, VxTessDriver());
  // The side's two lines where its normal is square to x; the discs face along z and give none.
  ASSERT_EQ(outlines.size(), 2u);
  for (const VxPolylineData& line : outlines) {
    ASSERT_GE(line.m_points.size(), 2);
    // Start values outside the height range 0 to 2, so the first point replaces both.
    float low = 10, high = -10;
    for (const Vector3f& p : line.m_points) {
      EXPECT_NEAR(p.x(), 0.0f, 0.02f);
      EXPECT_NEAR(std::fabs(p.y()), 1.0f, 0.02f);
      low = std::min(low, p.z());
      high = std::max(high, p.z());
    }
    EXPECT_NEAR(low, 0.0f, 1e-3f);
    EXPECT_NEAR(high, 2.0f, 1e-3f);
  }
  // The two signs must differ: one outline lies at y = 1 and the other at y = -1, and the same
  // line found twice would fail.
  EXPECT_NE(outlines[0].m_points[0].y() > 0, outlines[1].m_points[0].y() > 0);
}

}  // namespace

namespace {

TEST(VxNurbsSurfaceAlgoTessTest, BuildSurfaceGridOrFaces) {
  VxTrimmedSurfaceData plain;
  plain.setAsExample(2);  // no loop
  VxNurbsSurfaceAlgo algo;
  ASSERT_EQ(algo.setTrimmedSurfData(&plain), 1000);
  QsArray<float> ends;
  ends.push_back(0.0f);
  ends.push_back(1.0f);
  VxTypedDataPtr out;
  // Without a loop the result is a regular grid: 4 steps between the end parameters 0 and 1 give 5
  // points a direction. The output's type is decided by the call, so it is checked before the
  // cast.
  EXPECT_TRUE(algo.buildSurface(out, 4, 4, &ends, &ends, nullptr));
  ASSERT_EQ(out.getType(), VxQuadMeshData::initDataType());
  const auto* mesh = static_cast<VxQuadMeshData*>(out.getPtr());
  EXPECT_EQ(mesh->m_nbColumns, 5);
  EXPECT_EQ(mesh->m_nbRows, 5);
  EXPECT_EQ(mesh->m_points.size(), 25);
  // The test has to release the data that buildSurface put into out; mesh must not be used after
  // this.
  out.deleteData();

  VxTrimmedSurfaceData holed;
  holed.setAsExample(4);
  VxNurbsSurfaceAlgo trimmedAlgo;
  ASSERT_EQ(trimmedAlgo.setTrimmedSurfData(&holed), 1000);
  VxTypedDataPtr faces;
  const VxTessDriver driver;
  // A surface with a hole cannot be a plain grid, so the same call yields a face set, tessellated
  // with the driver.
  EXPECT_TRUE(trimmedAlgo.buildSurface(faces, 4, 4, nullptr, nullptr, &driver));
  ASSERT_EQ(faces.getType(), VxFaceSetData::initDataType());
  EXPECT_GT(static_cast<VxFaceSetData*>(faces.getPtr())->getNumFaces(), 0);
  faces.deleteData();
}

TEST(VxNurbsSurfaceAlgoIsoTest, NaturalTrimmingOnceAndTrimmingCurvesAppended) {
  VxTrimmedSurfaceData plain;
  plain.setAsExample(2);
  VxNurbsSurfaceAlgo algo;
  ASSERT_EQ(algo.setTrimmedSurfData(&plain), 1000);
  QsArray<VxPolylineData> curves;
  QsArray<int> curveFace;
  // The surface starts without a loop, so this call first adds its natural boundary as one loop of
  // four curves. It changes the caller's own plain object, as the checks below show.
  EXPECT_EQ(algo.buildAllTrimmingCurvesFromCacheFaces(curves, curveFace, 2), 1000);
  ASSERT_EQ(plain.getNumLoops(), 1);
  EXPECT_EQ(plain.m_loops[0]->getNumCurves(), 4);
  EXPECT_TRUE(plain.m_naturalTrimming);
  const int first = curves.size();
  // The number of polylines may exceed the four trimming curves, so it is kept as a reference for
  // the second call instead of being fixed.
  EXPECT_GE(first, 4);
  EXPECT_EQ(curveFace.size(), first);
  // A second call adds no trimming and appends the same curves again.
  EXPECT_EQ(algo.createNaturalTrimming(true), -1);
  EXPECT_EQ(algo.buildAllTrimmingCurvesFromCacheFaces(curves, curveFace, 2), 1000);
  // The output arrays are not cleared between calls, and curveFace grows in step with curves. A
  // caller that wants a fresh list has to empty both first.
  EXPECT_EQ(curves.size(), 2 * first);
  EXPECT_EQ(curveFace.size(), 2 * first);
  EXPECT_EQ(plain.getNumLoops(), 1);
}

}  // namespace

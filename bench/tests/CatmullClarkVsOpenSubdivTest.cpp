// Catmull-Clark levels against OpenSubdiv's uniform refinement of the same control meshes
// (Catmark, edge-and-corner boundaries, linear face-varying values, infinitely sharp creases).
// The two number their points apart, so points are matched through their parents: a vertex
// point through its point, an edge point through its edge, a face point through its face.

#include <gtest/gtest.h>

#include "bench/OsdPrimvars.h"
#include "geometry/Operation/Subdivision/VxCatmullClarkAlgo.h"
#include "geometry/Operation/tests/CatmullClarkMeshes.h"

#include <opensubdiv/far/primvarRefiner.h>
#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefinerFactory.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace OpenSubdiv;

using Point3 = OsdPoint3;

using Point2 = OsdPoint2;

// OpenSubdiv's refinement of a control mesh with its levels of positions and texture values.
struct Reference {
  // Kept after the refinement because compareLevels asks its levels for the parent and child
  // relations.
  std::unique_ptr<Far::TopologyRefiner> refiner;
  std::vector<std::vector<Point3>> points;
  std::vector<std::vector<Point2>> uvs;
};

// Builds the reference in three steps: describe the mesh to OpenSubdiv, refine its topology
// uniformly, then interpolate positions and texture values level by level. Level 0 holds the
// control values in the mesh's own numbering, which compareLevels takes as its starting point.
Reference refine(const VxFaceSetData& mesh, const std::vector<std::pair<int, int>>& sharp, int levels,
                 Sdc::SchemeType scheme = Sdc::SCHEME_CATMARK) {
  std::vector<int> counts;
  for (int f = 0; f < mesh.getNumFaces(); ++f) counts.push_back(mesh.getNumVertices(f, 0));
  std::vector<int> creasePairs;
  std::vector<float> creaseWeights;
  // Each sharp edge gives two consecutive point indices and one weight, so {0, 1}, {0, 2} becomes
  // the pairs 0 1 0 2 with two weights. Infinite sharpness does not wear off from level to level,
  // which suits the plain on/off flags given to our side.
  for (const auto& s : sharp) {
    creasePairs.push_back(s.first);
    creasePairs.push_back(s.second);
    creaseWeights.push_back(Sdc::Crease::SHARPNESS_INFINITE);
  }
  // The descriptor only points into the mesh and the local vectors, so these must neither be
  // resized nor go away before Create has read them.
  Far::TopologyDescriptor desc;
  desc.numVertices = mesh.getNumPoints();
  desc.numFaces = mesh.getNumFaces();
  desc.numVertsPerFace = counts.data();
  desc.vertIndicesPerFace = mesh.m_vertices.begin();
  desc.numCreases = static_cast<int>(sharp.size());
  desc.creaseVertexIndexPairs = creasePairs.data();
  desc.creaseWeights = creaseWeights.data();
  Far::TopologyDescriptor::FVarChannel channel;
  const bool withUV = mesh.m_texCoords.m_hasUV;
  if (withUV) {
    channel.numValues = mesh.m_texCoords.m_uv.size();
    channel.valueIndices = mesh.m_texCoords.m_indices.begin();
    desc.numFVarChannels = 1;
    desc.fvarChannels = &channel;
  }
  Sdc::Options options;
  options.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_AND_CORNER);
  options.SetFVarLinearInterpolation(Sdc::Options::FVAR_LINEAR_ALL);
  using Factory = Far::TopologyRefinerFactory<Far::TopologyDescriptor>;
  Reference ref;
  ref.refiner.reset(Factory::Create(desc, Factory::Options(scheme, options)));
  Far::TopologyRefiner::UniformOptions uniform(levels);
  // The last level is read like the others when faces and corners are matched, so its topology is
  // asked for in full too.
  uniform.fullTopologyInLastLevel = true;
  ref.refiner->RefineUniform(uniform);
  Far::PrimvarRefiner primvar(*ref.refiner);
  ref.points.resize(levels + 1);
  ref.points[0].resize(mesh.getNumPoints());
  for (int i = 0; i < mesh.getNumPoints(); ++i)
    for (int c = 0; c < 3; ++c) ref.points[0][i].v[c] = mesh.m_points[i][c];
  // Without texture coordinates uvs stays empty, so compareLevels may be given withUV only for a
  // mesh that has them.
  if (withUV) {
    ref.uvs.resize(levels + 1);
    ref.uvs[0].resize(mesh.m_texCoords.m_uv.size());
    for (int i = 0; i < mesh.m_texCoords.m_uv.size(); ++i)
      for (int c = 0; c < 2; ++c) ref.uvs[0][i].v[c] = mesh.m_texCoords.m_uv[i][c];
  }
  // Level l is computed from the values of level l - 1, so the levels must be filled in rising
  // order from the control values.
  for (int l = 1; l <= levels; ++l) {
    ref.points[l].resize(ref.refiner->GetLevel(l).GetNumVertices());
    Point3* dst = ref.points[l].data();
    primvar.Interpolate(l, ref.points[l - 1].data(), dst);
    if (withUV) {
      ref.uvs[l].resize(ref.refiner->GetLevel(l).GetNumFVarValues(0));
      Point2* dstUV = ref.uvs[l].data();
      primvar.InterpolateFaceVarying(l, ref.uvs[l - 1].data(), dstUV, 0);
    }
  }
  return ref;
}

// A control mesh with its sharp edges, each given by the indices of its two end points; an empty
// list means no creases.
struct Case {
  std::string name;
  VxFaceSetData mesh;
  std::vector<std::pair<int, int>> sharp;
};

std::vector<Case> cases() {
  std::vector<Case> out;
  out.push_back({"cube", ccmesh::cube(), {}});
  out.push_back({"grid", ccmesh::grid(4, 3), {}});
  out.push_back({"quadTorusWithSeams", ccmesh::torus(6, 5, false, true), {}});
  out.push_back({"triangleTorusWithSeams", ccmesh::torus(5, 4, true, true), {}});
  // Three sharp edges at point 0 (a corner), darts at their other ends and at both ends of (6, 7).
  out.push_back({"creasedCube", ccmesh::cube(), {{0, 1}, {0, 2}, {0, 4}, {6, 7}}});
  // A crease through point 7 of the grid, darts at points 6 and 8.
  out.push_back({"creasedGrid", ccmesh::grid(4, 3), {{6, 7}, {7, 8}}});
  // The creases form one chain 5-6-7-8: points 6 and 7 each have two sharp edges, points 5 and 8
  // only one.
  out.push_back({"mixedClosed", ccmesh::mixedClosed(), {{5, 6}, {6, 7}, {7, 8}}});
  out.push_back({"mixedOpen", ccmesh::mixedOpen(), {}});
  return out;
}

// Turns point pairs into one flag per edge, in the order in which buildEdges numbers the edges.
// Every pair is looked up by a linear search, good enough for small meshes; a pair that is no edge
// of the mesh sets nothing and raises no error.
QsBoolArray flagsOf(const VxFaceSetData& mesh, const std::vector<std::pair<int, int>>& sharp) {
  VxEdgesCacheData edges;
  VxFaceSetTopologyCacheData::buildEdges(&mesh, &edges);
  QsBoolArray flags(edges.m_edges.size(), false);
  for (const auto& s : sharp) {
    const VxEdgeData key(s.first, s.second);
    for (int e = 0; e < edges.m_edges.size(); ++e)
      if (edges.m_edges[e] == key) flags.set(e);
  }
  return flags;
}

// Walks the levels of both, matching points and faces through their parents, and compares
// positions and the texture values at every face corner.
void compareLevels(VxCatmullClarkAlgo& cc, const Reference& ref, int levels, bool withUV, float tol) {
  // pointMap and faceMap lead from our index to OpenSubdiv's at the current level. At level 0 both
  // are the identity, since refine passes the control mesh on in its own order.
  std::vector<int> pointMap(cc.getSmoothingResult(0).getNumPoints());
  std::vector<int> faceMap(cc.getSmoothingResult(0).getNumFaces());
  for (size_t i = 0; i < pointMap.size(); ++i) pointMap[i] = static_cast<int>(i);
  for (size_t f = 0; f < faceMap.size(); ++f) faceMap[f] = static_cast<int>(f);
  for (int L = 0; L < levels; ++L) {
    const VxFaceSetData& src = cc.getSmoothingResult(L);
    const VxFaceSetData& dst = cc.getSmoothingResult(L + 1);
    const QsArray<VxEdgeData>& edges = cc.getTopoAtLevel(L)->m_edges.m_edges;
    const Far::TopologyLevel& osd = ref.refiner->GetLevel(L);
    const Far::TopologyLevel& osdNext = ref.refiner->GetLevel(L + 1);
    const int nP = src.getNumPoints(), nE = edges.size(), nF = src.getNumFaces();
    // The counts are checked first because the maps below are sized and indexed by them. A failed
    // ASSERT leaves only this function, not the test that called it.
    ASSERT_EQ(nE, osd.GetNumEdges()) << "level " << L;
    ASSERT_EQ(dst.getNumPoints(), osdNext.GetNumVertices()) << "level " << L + 1;
    ASSERT_EQ(dst.getNumFaces(), osdNext.GetNumFaces()) << "level " << L + 1;
    // Our next level numbers the vertex points first, then the edge points, then the face points.
    // With 8 points, 12 edges and 6 faces, edge 3 gives point 8 + 3 = 11 and face 2 gives point 8
    // + 12 + 2 = 22.
    std::vector<int> nextPoints(dst.getNumPoints(), -1);
    for (int v = 0; v < nP; ++v) nextPoints[v] = osd.GetVertexChildVertex(pointMap[v]);
    for (int e = 0; e < nE; ++e) {
      // Edges are numbered differently on the two sides, so an edge is found through its mapped
      // end points; a negative index means that OpenSubdiv has no such edge.
      const int oe = osd.FindEdge(pointMap[edges[e].getFirst()], pointMap[edges[e].getSecond()]);
      ASSERT_GE(oe, 0);
      nextPoints[nP + e] = osd.GetEdgeChildVertex(oe);
    }
    for (int f = 0; f < nF; ++f) nextPoints[nP + nE + f] = osd.GetFaceChildVertex(faceMap[f]);
    for (int i = 0; i < dst.getNumPoints(); ++i) {
      const Point3& o = ref.points[L + 1][nextPoints[i]];
      const Vector3f& p = dst.m_points[i];
      for (int c = 0; c < 3; ++c) {
        ASSERT_NEAR(p[c], o.v[c], tol) << "level " << L + 1 << " point " << i
                                       << (i < nP ? " (vertex point)" : i < nP + nE ? " (edge point)" : " (face point)");
      }
    }
    // Faces: the child of parent f at its corner c is the OpenSubdiv child holding c's vertex point.
    std::vector<int> nextFaces(dst.getNumFaces(), -1);
    // Runs over all child faces in our order: a parent with n corners gives n consecutive quads. A
    // triangle followed by a quad yields children 0 to 2 and 3 to 6.
    int child = 0;
    for (int f = 0; f < nF; ++f) {
      const int n = src.getNumVertices(f, 0);
      const Far::ConstIndexArray osdChildren = osd.GetFaceChildFaces(faceMap[f]);
      ASSERT_EQ(osdChildren.size(), n);
      for (int k = 0; k < n; ++k, ++child) {
        // Every child is a quad, so its corners start at 4 * child, and the first of them is the
        // vertex point of the parent's corner. Among the children of one parent this point tells
        // them apart.
        const int corner = nextPoints[dst.m_vertices[4 * child]];
        for (int oc = 0; oc < n; ++oc) {
          const Far::ConstIndexArray verts = osdNext.GetFaceVertices(osdChildren[oc]);
          for (int i = 0; i < verts.size(); ++i)
            if (verts[i] == corner) nextFaces[child] = osdChildren[oc];
        }
        ASSERT_GE(nextFaces[child], 0);
      }
    }
    if (withUV) {
      const VxCoordsUVWData& uv = dst.m_texCoords;
      ASSERT_TRUE(uv.m_hasUV) << "level " << L + 1;
      ASSERT_EQ(uv.m_uv.size(), osdNext.GetNumFVarValues(0));
      // Texture values are compared per face corner, not per point, because a point on a seam
      // carries several values.
      for (int q = 0; q < dst.getNumFaces(); ++q) {
        const Far::ConstIndexArray verts = osdNext.GetFaceVertices(nextFaces[q]);
        const Far::ConstIndexArray values = osdNext.GetFaceFVarValues(nextFaces[q], 0);
        for (int k = 0; k < 4; ++k) {
          // The matched quads may start at different corners, so the slot in OpenSubdiv's face is
          // searched by the mapped point before its texture value is read.
          const int target = nextPoints[dst.m_vertices[4 * q + k]];
          int slot = -1;
          for (int i = 0; i < verts.size(); ++i)
            if (verts[i] == target) slot = i;
          ASSERT_GE(slot, 0);
          const Vector2f& mine = uv.m_uv[uv.m_indices[4 * q + k]];
          const Point2& theirs = ref.uvs[L + 1][values[slot]];
          ASSERT_NEAR(mine[0], theirs.v[0], 1e-5f) << "level " << L + 1 << " face " << q << " corner " << k;
          ASSERT_NEAR(mine[1], theirs.v[1], 1e-5f) << "level " << L + 1 << " face " << q << " corner " << k;
        }
      }
    }
    // The children become the parents of the next round; the swap has to wait until both maps have
    // served the comparisons above.
    pointMap.swap(nextPoints);
    faceMap.swap(nextFaces);
  }
}

}  // namespace

// Positions and, where the mesh has them, texture values must agree on three levels, with the same
// sharp edges given to both sides.
TEST(CatmullClarkVsOpenSubdiv, LevelsOneToThree) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    VxFaceSetData control = c.mesh;
    VxFaceSetDesc view(control);
    VxCatmullClarkAlgo cc;
    cc.setControl(view);
    cc.setRange(3);
    cc.setEdgeCreaseFlags(flagsOf(control, c.sharp));
    ASSERT_TRUE(cc.buildSmoothing());
    const Reference ref = refine(control, c.sharp, 3);
    compareLevels(cc, ref, 3, control.m_texCoords.m_hasUV, 2e-5f);
  }
}

// With both levels set to tessellate only, points are not smoothed, which is OpenSubdiv's bilinear
// scheme. The cases' sharp edges are left out on both sides, and only positions and topology are
// compared, not texture values.
TEST(CatmullClarkVsOpenSubdiv, TessellateOnlyLevelsAgainstBilinear) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    VxFaceSetData control = c.mesh;
    VxFaceSetDesc view(control);
    VxCatmullClarkAlgo cc;
    cc.setControl(view);
    cc.setRange(2);
    cc.setTesselateOnly(true, 0);
    cc.setTesselateOnly(true, 1);
    ASSERT_TRUE(cc.buildSmoothing());
    const Reference ref = refine(control, {}, 2, Sdc::SCHEME_BILINEAR);
    compareLevels(cc, ref, 2, false, 1e-5f);
  }
}

TEST(CatmullClarkVsOpenSubdiv, IncrementalUpdateAgrees) {
  VxFaceSetData control = ccmesh::torus(6, 5, false, true);
  VxFaceSetDesc view(control);
  VxCatmullClarkAlgo cc;
  cc.setControl(view);
  cc.setRange(3);
  ASSERT_TRUE(cc.buildSmoothing());
  // The point moves after the full build, so the later levels can agree only if the update carries
  // the change through. The reference is refined from scratch after the move and thus starts from
  // the moved point.
  control.m_points[8] += Vector3f(0.2f, -0.4f, 0.6f);
  VxGeomPointModif modif;
  modif.setModif(QsArray<int>{8});
  cc.setCtrlPointModif(modif);
  ASSERT_TRUE(cc.updateSmoothingFromPointModif());
  const Reference ref = refine(control, {}, 3);
  compareLevels(cc, ref, 3, true, 2e-5f);
}

// Where the two rule sets differ, the value of this library's rules is pinned.
namespace {

// Returns where a control point lies after one level. Vertex points come first and keep their
// index, so the same number is valid in the control mesh and in level 1. EXPECT is used because
// ASSERT cannot stand in a function that returns a value.
Vector3f levelOnePoint(const VxFaceSetData& mesh, const std::vector<std::pair<int, int>>& sharp, int point) {
  VxFaceSetData control = mesh;
  VxFaceSetDesc view(control);
  VxCatmullClarkAlgo cc;
  cc.setControl(view);
  cc.setRange(1);
  cc.setEdgeCreaseFlags(flagsOf(control, sharp));
  EXPECT_TRUE(cc.buildSmoothing());
  return cc.getSmoothingResult(1).m_points[point];
}

// The same point on OpenSubdiv's side, where its index at level 1 has to be asked from its parent
// at level 0.
Vector3f osdLevelOnePoint(const VxFaceSetData& mesh, const std::vector<std::pair<int, int>>& sharp, int point) {
  const Reference ref = refine(mesh, sharp, 1);
  const Point3& p = ref.points[1][ref.refiner->GetLevel(0).GetVertexChildVertex(point)];
  return Vector3f(p.v[0], p.v[1], p.v[2]);
}

void expectNear(const Vector3f& a, const Vector3f& b) {
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(a[c], b[c], 1e-5f);
}

}  // namespace

TEST(CatmullClarkVsOpenSubdiv, SharpEdgeEndingOnTheBorderKeepsTheBorderRule) {
  // Point 1 of a 2 x 2 grid lies on the border; the inner edge (1, 4) is sharp.
  const VxFaceSetData g = ccmesh::grid(2, 2);
  // The border rule weighs the point by 3/4 and its two border neighbours by 1/8 each, which adds
  // up to 1; the inner point 4 has no part in it, though its edge is sharp.
  const Vector3f* P = g.m_points.begin();
  const Vector3f border = P[1] * 0.75f + (P[0] + P[2]) * 0.125f;
  expectNear(levelOnePoint(g, {{1, 4}}, 1), border);
  // OpenSubdiv makes it a corner.
  expectNear(osdLevelOnePoint(g, {{1, 4}}, 1), P[1]);
}

TEST(CatmullClarkVsOpenSubdiv, PointBetweenTwoEdgesOfThreeFacesStays) {
  // A book of three pages around the spine 0-1-2, each page two quads.
  VxFaceSetData m;
  // Point 2 is raised by 0.3 so that the two rules give different results: the crease rule moves
  // point 1 to z = 0.125 * 0.3 = 0.0375, while staying put means z = 0.
  m.m_points = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0.3f)};
  const Vector3f dirs[3] = {Vector3f(0, 1, 0), Vector3f(0, -0.5f, 0.86f), Vector3f(0, -0.5f, -0.86f)};
  for (int k = 0; k < 3; ++k) {
    // The outer points of the pages start at b = 3, 6 and 9, so the first page has the faces 0 1 4
    // 3 and 1 2 5 4. Each spine edge ends up with three faces.
    const int b = m.getNumPoints();
    for (int i = 0; i < 3; ++i) m.m_points.push_back(m.m_points[i] + dirs[k] * (1.0f + 0.1f * float(i)));
    ccmesh::addFace(m, {0, 1, b + 1, b});
    ccmesh::addFace(m, {1, 2, b + 2, b + 1});
  }
  // Taken only after the last push_back, since a growing array may move its points.
  const Vector3f* P = m.m_points.begin();
  expectNear(levelOnePoint(m, {}, 1), P[1]);
  // OpenSubdiv follows the crease rule along the spine.
  expectNear(osdLevelOnePoint(m, {}, 1), P[1] * 0.75f + (P[0] + P[2]) * 0.125f);
}

TEST(CatmullClarkVsOpenSubdiv, ClosedFansTouchingAtAPointFollowTheSmoothRule) {
  // Two cones of four triangles sharing their apex 0; the apex has eight edges and eight faces.
  VxFaceSetData m;
  m.m_points.push_back(Vector3f(0, 0, 0));
  // Points 1 to 4 form the rim of the upper cone, a quarter turn apart. The lower rim, points 5 to
  // 8, is narrower, turned by 0.3 and further away, so that the two cones do not cancel out at the
  // apex.
  for (int k = 0; k < 4; ++k) {
    const float a = 1.5707963f * float(k);
    m.m_points.push_back(Vector3f(std::cos(a), std::sin(a), 1.0f));
  }
  for (int k = 0; k < 4; ++k) {
    const float a = 1.5707963f * float(k) + 0.3f;
    m.m_points.push_back(Vector3f(0.8f * std::cos(a), 0.8f * std::sin(a), -1.2f));
  }
  // The modulo closes each fan: the last upper triangle is 0 4 1, the last lower one 0 5 8. The
  // lower fan runs the other way round because it opens downwards.
  for (int k = 0; k < 4; ++k) ccmesh::addFace(m, {0, 1 + k, 1 + (k + 1) % 4});
  for (int k = 0; k < 4; ++k) ccmesh::addFace(m, {0, 5 + (k + 1) % 4, 5 + k});
  // The smooth rule by hand: Q the mean face point, R the mean edge midpoint, n = 8.
  const Vector3f* P = m.m_points.begin();
  Vector3f Q, R;
  for (int f = 0; f < 8; ++f) Q += m.barycenter(f);
  Q /= 8.0f;
  for (int i = 1; i <= 8; ++i) R += (P[0] + P[i]) * 0.5f;
  R /= 8.0f;
  // The weights are 1, 2 and n - 3 = 5, divided by n = 8. In z, Q is (4 * 2/3 - 4 * 0.8) / 8 =
  // -0.0667 and R is (4 * 0.5 - 4 * 0.6) / 8 = -0.05, so the apex moves to about -0.0208, far
  // beyond the tolerance from its old place at 0.
  const Vector3f smooth = (Q + R * 2.0f + P[0] * 5.0f) / 8.0f;
  expectNear(levelOnePoint(m, {}, 0), smooth);
  // OpenSubdiv keeps the non-manifold point where it is.
  expectNear(osdLevelOnePoint(m, {}, 0), P[0]);
}

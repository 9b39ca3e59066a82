#include <gtest/gtest.h>

#include "core/BoundingBox.h"
#include "geometry/Data/Geometry/VxGeomModifData.h"
#include "geometry/Operation/MeshEdit/VxCutAlgo.h"
#include "geometry/Operation/tests/SelectionMeshes.h"
#include "geometry/Operation/tests/TestHelpers.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace SM = SelectionMeshes;
using OperationTests::list;

namespace {

// Area of a face's outer loop (the grid lies in z = 0, counter-clockwise seen from above).
float cutFaceArea(const VxFaceSetData& mesh, int f) {
  const int* s = mesh.getPtrVertices(f, 0);
  const int n = mesh.getNumVertices(f, 0);
  float twice = 0.0f;
  for (int k = 0; k < n; ++k) {
    const Vector3f& a = mesh.m_points[s[k]];
    const Vector3f& b = mesh.m_points[s[(k + 1) % n]];
    twice += a.x() * b.y() - b.x() * a.y();
  }
  return twice / 2.0f;
}

float cutTotalArea(const VxFaceSetData& mesh) {
  float sum = 0.0f;
  for (int f = 0; f < mesh.getNumFaces(); ++f) sum += cutFaceArea(mesh, f);
  return sum;
}

// The outer loops as sorted corner positions, to find faces whatever their order.
using CutOutline = std::vector<std::vector<float>>;
CutOutline cutOutline(const VxFaceSetData& mesh, int f) {
  CutOutline out;
  const int* s = mesh.getPtrVertices(f, 0);
  for (int k = 0; k < mesh.getNumVertices(f, 0); ++k) {
    const Vector3f& p = mesh.m_points[s[k]];
    out.push_back({p.x(), p.y(), p.z()});
  }
  std::sort(out.begin(), out.end());
  return out;
}

int cutCountFacesLike(const VxFaceSetData& mesh, const CutOutline& wanted) {
  int n = 0;
  for (int f = 0; f < mesh.getNumFaces(); ++f) n += cutOutline(mesh, f) == wanted;
  return n;
}

int cutCountPointsAt(const VxFaceSetData& mesh, const Vector3f& p) {
  int n = 0;
  for (const Vector3f& q : mesh.m_points) n += OperationTests::nearly(q, p);
  return n;
}

bool cutSameFaceSet(const VxFaceSetData& a, const VxFaceSetData& b) {
  if (list(a.m_faces) != list(b.m_faces) || list(a.m_loops) != list(b.m_loops) ||
      list(a.m_vertices) != list(b.m_vertices) || a.m_points.size() != b.m_points.size())
    return false;
  for (int i = 0; i < a.m_points.size(); ++i)
    if (!a.m_points[i].equals(b.m_points[i])) return false;
  return true;
}

BoundingBox cutBoxOf(const VxFaceSetData& mesh) {
  BoundingBox box;
  for (const Vector3f& p : mesh.m_points) box.add(p);
  return box;
}

struct CutStroke {
  Vector3f start, end, eye;
};

bool cutInPlace(VxFaceSetData& mesh, VxGeomModifData* changes, const std::vector<CutStroke>& strokes) {
  QsArray<int> faces;
  QsArray<Vector3f> starts, ends, eyes;
  for (const CutStroke& s : strokes) {
    faces.push_back(0);
    starts.push_back(s.start);
    ends.push_back(s.end);
    eyes.push_back(s.eye);
  }
  return VxCutAlgo().cut(mesh, changes, cutBoxOf(mesh), faces, starts, ends, eyes);
}

}  // namespace

TEST(VxCutAlgoTest, StrokeAcrossOneQuadSplitsItInTwo) {
  // The centre quad of a 3 x 3 grid, cut from the middle of its bottom edge to the middle of its
  // top edge, seen from above: the plane x = 1.5 also crosses the quads below and above, whose
  // cuts are undone.
  auto grid = SM::grid(3, 3);
  VxFaceSetData mesh = grid->fs;
  VxGeomModifData changes;
  ASSERT_TRUE(cutInPlace(mesh, &changes, {{{1.5f, 1, 0}, {1.5f, 2, 0}, {1.5f, 1.5f, 10}}}));
  EXPECT_EQ(mesh.getNumFaces(), 10);
  EXPECT_NEAR(cutTotalArea(mesh), 9.0f, 1e-5f);
  // The two halves.
  EXPECT_EQ(cutCountFacesLike(mesh, {{1, 1, 0}, {1, 2, 0}, {1.5f, 1, 0}, {1.5f, 2, 0}}), 1);
  EXPECT_EQ(cutCountFacesLike(mesh, {{1.5f, 1, 0}, {1.5f, 2, 0}, {2, 1, 0}, {2, 2, 0}}), 1);
  // The six quads beside the column stay as they were.
  for (int f : {0, 2, 3, 5, 6, 8}) EXPECT_EQ(cutCountFacesLike(mesh, cutOutline(grid->fs, f)), 1) << f;
  // The quads below and above keep their corners and their area, and share the stroke's end
  // point with the halves (no point left of the plane's cut through them).
  EXPECT_EQ(cutCountFacesLike(mesh, {{1, 0, 0}, {1, 1, 0}, {1.5f, 1, 0}, {2, 0, 0}, {2, 1, 0}}), 1);
  EXPECT_EQ(cutCountFacesLike(mesh, {{1, 2, 0}, {1, 3, 0}, {1.5f, 2, 0}, {2, 2, 0}, {2, 3, 0}}), 1);
  EXPECT_EQ(cutCountPointsAt(mesh, {1.5f, 1, 0}), 1);
  EXPECT_EQ(cutCountPointsAt(mesh, {1.5f, 2, 0}), 1);
  EXPECT_EQ(cutCountPointsAt(mesh, {1.5f, 0, 0}), 0);
  EXPECT_EQ(cutCountPointsAt(mesh, {1.5f, 3, 0}), 0);
  EXPECT_EQ(mesh.m_points.size(), 18);
  // The record describes the face renumbering: the untouched quads keep a new number.
  EXPECT_EQ(changes.m_facesModifType, e_topoModifDefined);
  ASSERT_EQ(changes.m_facesToNew.size(), 9);
  EXPECT_EQ(changes.m_facesToNew[4] < 0, true);
  for (int f : {0, 2, 3, 5, 6, 8}) EXPECT_GE(changes.m_facesToNew[f], 0) << f;
}

TEST(VxCutAlgoTest, StrokeAcrossTwoQuadsSharesThePointOnTheirCommonEdge) {
  // From the left edge of the centre quad to the grid's right border, through quads 4 and 5.
  auto grid = SM::grid(3, 3);
  VxFaceSetData mesh = grid->fs;
  ASSERT_TRUE(cutInPlace(mesh, nullptr, {{{1, 1.5f, 0}, {3, 1.5f, 0}, {2, 1.5f, 10}}}));
  EXPECT_EQ(mesh.getNumFaces(), 11);
  EXPECT_NEAR(cutTotalArea(mesh), 9.0f, 1e-5f);
  EXPECT_EQ(cutCountFacesLike(mesh, {{1, 1, 0}, {1, 1.5f, 0}, {2, 1, 0}, {2, 1.5f, 0}}), 1);
  EXPECT_EQ(cutCountFacesLike(mesh, {{1, 1.5f, 0}, {1, 2, 0}, {2, 1.5f, 0}, {2, 2, 0}}), 1);
  EXPECT_EQ(cutCountFacesLike(mesh, {{2, 1, 0}, {2, 1.5f, 0}, {3, 1, 0}, {3, 1.5f, 0}}), 1);
  EXPECT_EQ(cutCountFacesLike(mesh, {{2, 1.5f, 0}, {2, 2, 0}, {3, 1.5f, 0}, {3, 2, 0}}), 1);
  for (const Vector3f& p : {Vector3f(1, 1.5f, 0), Vector3f(2, 1.5f, 0), Vector3f(3, 1.5f, 0)})
    EXPECT_EQ(cutCountPointsAt(mesh, p), 1);
  EXPECT_EQ(cutCountPointsAt(mesh, {0, 1.5f, 0}), 0);
}

TEST(VxCutAlgoTest, TwoStrokesAreCutOnTheSameUnchangedMesh) {
  auto grid = SM::grid(3, 3);
  const VxFaceSetData before = grid->fs;
  QsArray<VxFaceSetData> pieces;
  QsArray<int> replaced;
  const QsArray<int> faces = {7, 7};  // values not read
  const QsArray<Vector3f> starts = {{1.5f, 1, 0}, {0, 0.5f, 0}};
  const QsArray<Vector3f> ends = {{1.5f, 2, 0}, {1, 0.5f, 0}};
  const QsArray<Vector3f> eyes = {{1.5f, 1.5f, 10}, {0.5f, 0.5f, 10}};
  ASSERT_TRUE(VxCutAlgo().cut(pieces, replaced, grid->fs, cutBoxOf(grid->fs), faces, starts, ends, eyes));
  EXPECT_TRUE(cutSameFaceSet(grid->fs, before));
  ASSERT_EQ(pieces.size(), replaced.size());
  // The first stroke: the centre quad and the two quads past its ends, in face order; the
  // second: the corner quad and its right neighbour, past the stroke's end.
  EXPECT_EQ(list(replaced), (std::vector<int>{1, 4, 7, 0, 1}));
  for (int k = 0; k < pieces.size(); ++k) EXPECT_NEAR(cutTotalArea(pieces[k]), 1.0f, 1e-5f) << k;
  EXPECT_EQ(pieces[1].getNumFaces(), 2);
  EXPECT_EQ(pieces[3].getNumFaces(), 2);
}

TEST(VxCutAlgoTest, BadStrokesAndMeshesAreRefusedLeavingTheMeshUnchanged) {
  auto grid = SM::grid(3, 3);
  struct Case {
    const char* what;
    bool empty;
    CutStroke stroke;
  };
  const Case cases[] = {
      {"a stroke of no length", false, {{1.5f, 1, 0}, {1.5f, 1, 0}, {1.5f, 1.5f, 10}}},
      {"the eye on the stroke's line", false, {{1.5f, 1, 0}, {1.5f, 2, 0}, {1.5f, 3, 0}}},
      {"an end off the surface", false, {{1.5f, 1, 5}, {1.5f, 2, 0}, {1.5f, 1.5f, 10}}},
      {"an end inside a face, on no edge", false, {{1.5f, 1.2f, 0}, {1.5f, 2, 0}, {1.5f, 1.5f, 10}}},
      {"a coordinate that is not a number", false, {{std::nanf(""), 1, 0}, {1.5f, 2, 0}, {1.5f, 1.5f, 10}}},
      {"an empty mesh", true, {{1.5f, 1, 0}, {1.5f, 2, 0}, {1.5f, 1.5f, 10}}},
  };
  for (const Case& c : cases) {
    VxFaceSetData mesh;
    if (!c.empty) mesh = grid->fs;
    const VxFaceSetData before = mesh;
    VxGeomModifData changes;
    changes.clearModif();
    EXPECT_FALSE(cutInPlace(mesh, &changes, {c.stroke})) << c.what;
    EXPECT_TRUE(cutSameFaceSet(mesh, before)) << c.what;
    EXPECT_EQ(changes.m_facesModifType, e_topoModifNone) << c.what;
  }
  // Two strokes splitting one face: each was cut on the unchanged mesh, so their pieces cannot
  // both replace it.
  {
    VxFaceSetData mesh = grid->fs;
    const CutStroke upwards = {{1.5f, 1, 0}, {1.5f, 2, 0}, {1.5f, 1.5f, 10}};
    const CutStroke across = {{1, 1.5f, 0}, {2, 1.5f, 0}, {1.5f, 1.5f, 10}};
    EXPECT_FALSE(cutInPlace(mesh, nullptr, {upwards, across}));
    EXPECT_TRUE(cutSameFaceSet(mesh, grid->fs));
    // Each cut alone succeeds: the pieces form lists the centre quad for both.
    QsArray<VxFaceSetData> pieces;
    QsArray<int> replaced;
    ASSERT_TRUE(VxCutAlgo().cut(pieces, replaced, grid->fs, cutBoxOf(grid->fs), {0, 0},
                                {upwards.start, across.start}, {upwards.end, across.end},
                                {upwards.eye, across.eye}));
    EXPECT_EQ(std::count(replaced.begin(), replaced.end(), 4), 2);
  }
  // Point lists shorter than the face list.
  QsArray<VxFaceSetData> pieces;
  QsArray<int> replaced;
  EXPECT_FALSE(VxCutAlgo().cut(pieces, replaced, grid->fs, cutBoxOf(grid->fs), {0, 0}, {{1.5f, 1, 0}}, {{1.5f, 2, 0}},
                               {{1.5f, 1.5f, 10}}));
  // No stroke at all: nothing to cut.
  VxFaceSetData mesh = grid->fs;
  EXPECT_TRUE(cutInPlace(mesh, nullptr, {}));
  EXPECT_TRUE(cutSameFaceSet(mesh, grid->fs));
}

TEST(VxCutAlgoTest, StrokeFromBorderToBorderSplitsTheWholeColumn) {
  auto grid = SM::grid(3, 3);
  VxFaceSetData mesh = grid->fs;
  ASSERT_TRUE(cutInPlace(mesh, nullptr, {{{1.5f, 0, 0}, {1.5f, 3, 0}, {1.5f, 1.5f, 10}}}));
  EXPECT_EQ(mesh.getNumFaces(), 12);
  EXPECT_NEAR(cutTotalArea(mesh), 9.0f, 1e-5f);
  for (int y = 0; y <= 3; ++y) EXPECT_EQ(cutCountPointsAt(mesh, {1.5f, float(y), 0}), 1) << y;
  for (int r = 0; r < 3; ++r) {
    const float y0 = float(r), y1 = float(r + 1);
    EXPECT_EQ(cutCountFacesLike(mesh, {{1, y0, 0}, {1, y1, 0}, {1.5f, y0, 0}, {1.5f, y1, 0}}), 1) << r;
    EXPECT_EQ(cutCountFacesLike(mesh, {{1.5f, y0, 0}, {1.5f, y1, 0}, {2, y0, 0}, {2, y1, 0}}), 1) << r;
  }
}

TEST(VxCutAlgoTest, StrokeAcrossTheTopOfACubeKeepsItClosed) {
  // The plane x = 0.5 goes round the cube; only the top, which the stroke crosses, is split.
  // The side faces past the stroke's ends take its end points into their outlines, the bottom
  // stays as it was.
  auto cube = SM::unitCube();
  VxFaceSetData mesh = cube->fs;
  ASSERT_TRUE(cutInPlace(mesh, nullptr, {{{0.5f, 0, 1}, {0.5f, 1, 1}, {0.5f, 0.5f, 5}}}));
  EXPECT_EQ(mesh.getNumFaces(), 7);
  EXPECT_EQ(mesh.m_points.size(), 10);
  EXPECT_EQ(cutCountFacesLike(mesh, {{0, 0, 1}, {0, 1, 1}, {0.5f, 0, 1}, {0.5f, 1, 1}}), 1);
  EXPECT_EQ(cutCountFacesLike(mesh, {{0.5f, 0, 1}, {0.5f, 1, 1}, {1, 0, 1}, {1, 1, 1}}), 1);
  EXPECT_EQ(cutCountFacesLike(mesh, {{0, 0, 0}, {0, 0, 1}, {0.5f, 0, 1}, {1, 0, 0}, {1, 0, 1}}), 1);
  EXPECT_EQ(cutCountFacesLike(mesh, {{0, 1, 0}, {0, 1, 1}, {0.5f, 1, 1}, {1, 1, 0}, {1, 1, 1}}), 1);
  for (int f : {0, 4, 5}) EXPECT_EQ(cutCountFacesLike(mesh, cutOutline(cube->fs, f)), 1) << f;
  EXPECT_TRUE(mesh.isSolid());
}

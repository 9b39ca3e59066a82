// Texture space of a face set and the selection services of the UV editor: the edges in texture
// space, mesh-to-UV conversions across a seam, the selection's UV flag, selected domains, the
// path's material and child objects.

#include "applayer/corvane/tests/CorvaneTestSupport.h"

#include "core/MatAff4f.h"
#include "core/QsBoolArray.h"
#include "applayer/corvane/VxDomainServer.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxNodePath.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxSelServer.h"
#include "applayer/corvane/VxSelection.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/corvane/testing/SeamMesh.h"
#include "applayer/plugrite/VxFaceDomainManager.h"
#include "applayer/plugrite/VxMaterial.h"
#include "applayer/plugrite/VxMaterialServer.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

// Leaves adding a mesh to each test, unlike a fixture that does it in SetUp(), because some tests
// damage the texture indices first.
class UVSelectionTest : public SceneTest {
protected:
  // Takes the data by value, so the caller's mesh stays as it was whatever the builder does with
  // its argument. The fixture holds one object at a time: before a second call the old one must be
  // released, or its reference is lost.
  VxShape* add(VxFaceSetData data) {
    VxShape* shape = VxNodeBuilder::createFaceSet(data, true);
    EXPECT_TRUE(graph->addObject(shape, MatAff4f::identity(), &path, true));
    object = path.getObject();
    object->ref();
    return shape;
  }
  // Gives back the reference taken in add() before the base tear-down runs. The test for null
  // covers tests that released the object themselves.
  void TearDown() override {
    if (object) object->unref();
    SceneTest::TearDown();
  }
  const VxFaceSetGeom& geom() const { return *VxFaceSetGeom::cast(object->getGeom()); }
  // Compares the ends in the order the edge stores them, so a pair given the other way round finds
  // nothing and yields -1.
  int meshEdge(int a, int b) const {
    const auto& edges = geom().getEdges();
    for (int e = 0; e < edges.size(); ++e)
      if (edges[e].getFirst() == a && edges[e].getSecond() == b) return e;
    return -1;
  }
  // The UV edges set in bits, as their point pairs.
  std::set<std::pair<int, int>> uvEdgesOf(const QsBoolArray& bits) const {
    std::set<std::pair<int, int>> out;
    const auto& edges = geom().getEdges(1);
    // The bits index the texture-space edges directly with no range check, so the array must not
    // have marks past that list.
    for (int e = bits.findFirst(true); e >= 0; e = bits.findFirst(true, e + 1))
      out.insert({edges[e].getFirst(), edges[e].getSecond()});
    return out;
  }
  // Comparing sets of indices ignores the arrays' lengths, which may differ though the marks are
  // equal.
  static std::set<int> set(const QsBoolArray& bits) {
    std::set<int> out;
    for (int i = bits.findFirst(true); i >= 0; i = bits.findFirst(true, i + 1)) out.insert(i);
    return out;
  }
  // The array grows to fit the largest index, which lets a test build marks past the end of a mesh
  // on purpose. The order of the indices doesn't matter.
  static QsBoolArray bits(std::initializer_list<int> indices) {
    QsBoolArray b;
    for (int i : indices) b.setAutoResize(i);
    return b;
  }

  VxPath path;
  // While this isn't null the fixture owns one reference to it.
  VxNodePath* object = nullptr;
};

}  // namespace

TEST_F(UVSelectionTest, TextureSpaceHasTheEdgesOfTheUVIndices) {
  add(seamMesh());
  // Eight UV edges (two separate squares) against seven mesh edges (one shared).
  EXPECT_EQ(geom().getEdges().size(), 7);
  // Argument 0 gives the same count as the default call, the mesh's own edges; 1 asks for texture
  // space, where the shared edge counts once for each square: 4 + 4 = 8.
  EXPECT_EQ(geom().getEdges(0).size(), 7);
  ASSERT_EQ(geom().getEdges(1).size(), 8);
  EXPECT_EQ(geom().getEdges(1)[0].getFirst(), 0);
  EXPECT_EQ(geom().getEdges(1)[0].getSecond(), 1);
}

TEST_F(UVSelectionTest, TextureSpaceHasNoEdgeWhenAUVIndexIsMissingOrOutOfRange) {
  // Valid UV indices run from 0 to 7, so 8 is the first one past the end.
  for (int bad : {-1, 8, 1000}) {
    SCOPED_TRACE(bad);
    VxFaceSetData mesh = seamMesh();
    mesh.getTexCoords().m_indices[3] = bad;
    add(mesh);
    // A single bad slot empties the whole edge list, and the conversion then reports failure.
    EXPECT_EQ(geom().getEdges(1).size(), 0);
    QsBoolArray uv;
    EXPECT_FALSE(VxSelServer::convertEdgesSelToUVEdgesSel(object, bits({0}), uv, true));
    // Undoes add() before the next round, which would overwrite object. Setting it to null keeps
    // TearDown() from releasing it a second time.
    graph->removeObject(path);
    object->unref();
    object = nullptr;
  }
  // Fewer UV indices than slots.
  VxFaceSetData mesh = seamMesh();
  // Leaves seven indices for the eight corners of the two squares.
  mesh.getTexCoords().m_indices.pop_back();
  add(mesh);
  EXPECT_EQ(geom().getEdges(1).size(), 0);
  QsBoolArray uv;
  EXPECT_FALSE(VxSelServer::convertPointsSelToUVsSel(object, bits({0}), uv, true));
}

TEST_F(UVSelectionTest, AMeshEdgeOnTheSeamIsTwoUVEdgesAndAMeshPointTwoUVPoints) {
  add(seamMesh());
  QsBoolArray uv;
  ASSERT_TRUE(VxSelServer::convertEdgesSelToUVEdgesSel(object, bits({meshEdge(1, 4)}), uv, true));
  // The result is sized to the UV edges, not to the seven mesh edges.
  EXPECT_EQ(uv.size(), 8);
  EXPECT_EQ(uvEdgesOf(uv), (std::set<std::pair<int, int>>{{1, 2}, {4, 7}}));
  // An edge off the seam is one UV edge; without clearFirst the marks are added.
  ASSERT_TRUE(VxSelServer::convertEdgesSelToUVEdgesSel(object, bits({meshEdge(0, 1)}), uv, false));
  EXPECT_EQ(uvEdgesOf(uv), (std::set<std::pair<int, int>>{{0, 1}, {1, 2}, {4, 7}}));

  QsBoolArray points;
  ASSERT_TRUE(VxSelServer::convertPointsSelToUVsSel(object, bits({1, 3}), points, true));
  // Point 1 lies on the seam and becomes UV points 1 and 4; point 3 belongs to one square and
  // stays a single UV point.
  EXPECT_EQ(set(points), (std::set<int>{1, 3, 4}));
  // Marks past the mesh's elements name nothing.
  ASSERT_TRUE(VxSelServer::convertPointsSelToUVsSel(object, bits({6, 700}), points, true));
  EXPECT_TRUE(set(points).empty());
  ASSERT_TRUE(VxSelServer::convertEdgesSelToUVEdgesSel(object, bits({7, 900}), uv, true));
  EXPECT_TRUE(set(uv).empty());
}

TEST_F(UVSelectionTest, SelectedAndHighlightedMarksOfAnObject) {
  add(seamMesh());
  EXPECT_EQ(VxSelServer::getSelectedFacesPoly(object), nullptr);
  auto* sel = new VxSelection;
  const QsBoolArray faces = bits({1}), edges = bits({2});
  ASSERT_TRUE(sel->addObject(path, nullptr, &edges, &faces));
  graph->setSelection(sel, false);
  ASSERT_NE(VxSelServer::getSelectedFacesPoly(object), nullptr);
  EXPECT_EQ(set(*VxSelServer::getSelectedFacesPoly(object)), std::set<int>{1});
  EXPECT_EQ(set(*VxSelServer::getSelectedEdgesPoly(object)), std::set<int>{2});
  // No point marks: no array.
  EXPECT_EQ(VxSelServer::getSelectedVerticesPoly(object), nullptr);
  EXPECT_EQ(VxSelServer::getSelectedFacesPoly(nullptr), nullptr);

  // The query takes this pointer by reference and rewrites it. It starts out non-null so that the
  // reset to null can be seen.
  VxNodePath* highlighted = object;
  // The object has a selected face at this moment, yet the answer is -1: the highlight is kept
  // apart from the selection.
  EXPECT_EQ(VxSelServer::getHighlightedFace(highlighted), -1);
  EXPECT_EQ(highlighted, nullptr);
  auto* hilight = new VxSelection;
  ASSERT_TRUE(hilight->addObject(path, nullptr, &edges, &faces));
  graph->setLastHilight(hilight);
  EXPECT_EQ(VxSelServer::getHighlightedFace(highlighted), 1);
  ASSERT_NE(highlighted, nullptr);
  EXPECT_TRUE(highlighted->getPath() == path);
  EXPECT_EQ(VxSelServer::getHighlightedEdge(highlighted), 2);
}

TEST_F(UVSelectionTest, AUVSelectionChecksItsMarksAgainstTheUVElements) {
  add(seamMesh());
  // UV point 7 and UV edge 7 exist; the mesh has 6 points and 7 edges.
  const QsBoolArray seven = bits({7});
  auto* mesh = new VxSelection;
  mesh->ref();
  EXPECT_FALSE(mesh->addObject(path, &seven, nullptr, nullptr));
  EXPECT_FALSE(mesh->addObject(path, nullptr, &seven, nullptr));
  mesh->unref();
  auto* uv = new VxSelection;
  uv->ref();
  // The flag must be set before anything is added, since addObject() checks the marks as they come
  // in.
  uv->setUVSelection(true);
  EXPECT_TRUE(uv->addObject(path, &seven, &seven, nullptr));
  const QsBoolArray eight = bits({8});
  // The same limits as for the mesh, but counted in texture space: eight points and eight edges
  // end at index 7.
  EXPECT_FALSE(uv->addObject(path, &eight, nullptr, nullptr));
  EXPECT_FALSE(uv->addObject(path, nullptr, &eight, nullptr));
  // The flag goes with copies.
  VxSelection* copy = VxSelection::createCopy(uv, VxSelection::e_deepCopy);
  copy->ref();
  EXPECT_TRUE(copy->isUVSelection());
  copy->unref();
  uv->unref();
}

TEST_F(UVSelectionTest, SelectedDomainsFollowTheMarkedFaces) {
  VxMaterial red, blue;
  VxShape* shape = add(seamMesh());
  VxFaceDomainManager* domains = shape->getFaceDomainManager();
  EXPECT_EQ(object->getMaterial(), VxMaterialServer::getDefaultSurfaceMaterial());
  domains->addDomain(&red);
  domains->addDomain(&blue);
  // Puts face 1 into the second domain, blue; face 0 stays in the first, red.
  domains->setFaceDomain(1, 1);
  // With several domains the object's material is that of the first one, although face 1 is blue.
  // Before any domain existed it was the server's default.
  EXPECT_EQ(object->getMaterial(), &red);

  QsArray<VxMaterialDomain*> out;
  EXPECT_EQ(VxDomainServer::getSelectedDomains(out, nullptr), 0);
  auto* sel = new VxSelection;
  ASSERT_TRUE(sel->addObject(path, nullptr, nullptr, nullptr));
  graph->setSelection(sel, false);
  // The whole object: one null entry.
  ASSERT_EQ(VxDomainServer::getSelectedDomains(out, graph->getVxSelection()), 1);
  EXPECT_EQ(out[0], nullptr);
  auto* faces = new VxSelection;
  const QsBoolArray both = bits({1, 0});
  ASSERT_TRUE(faces->addObject(path, nullptr, nullptr, &both));
  graph->setSelection(faces, false);
  // The two marked faces lie in different domains, so there are two entries, listed by domain
  // index.
  ASSERT_EQ(VxDomainServer::getSelectedDomains(out, graph->getVxSelection()), 2);
  EXPECT_EQ(out[0], domains->getDomainMaterial(0));
  EXPECT_EQ(out[1], domains->getDomainMaterial(1));
}

TEST_F(UVSelectionTest, AChildObjectIsThePathOneLevelDown) {
  add(seamMesh());
  EXPECT_FALSE(object->isDynamic());
  // A shape has no child: no object.
  EXPECT_EQ(object->getChildObject(0), nullptr);
}

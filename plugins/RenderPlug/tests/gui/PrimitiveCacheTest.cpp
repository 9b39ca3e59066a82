// The GPU caches of display primitives: the three cache modes, buffer creation and read-back,
// stale primitives, reversed normals from a normals buffer, display lists and the unbinding.

#include "plugins/RenderPlug/tests/gui/RenderFixture.h"

#include <cstring>

#include "applayer/plugrite/VxRenderSettings.h"
#include "plugins/RenderPlug/tests/gui/TestPrimitives.h"

namespace {

// The red strip (0,0)-(1,0)-(1,1) and its drawer.
struct RedStrip : Strip {
  // Three points make two segments. In the test view a unit spans 32 pixels starting at 16, so x =
  // 0 falls on pixel 16 and x = 1 on pixel 48. The pixel checks below rest on this mapping.
  RedStrip() : Strip({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0)}) {}
};

// The unit square (0,0)-(1,0)-(1,1)-(0,1), with normals along +z.
struct Square : SquareRow {
  Square() : SquareRow(1) {}
};

// A line-strip drawer that counts its segment draws.
class CountingStrip : public VxRenderObjectLineStripOGL {
public:
  // Counts the call and then forwards to the real drawer, so the strip still appears on screen. A
  // draw replayed from a display list does not come through here, which is how the count tells
  // compiling from replaying.
  void drawSegments() override {
    ++calls;
    VxRenderObjectLineStripOGL::drawSegments();
  }
  int calls = 0;
};

// Takes a bitwise copy that outlives the primitive's own array, which a buffer draw empties.
// Comparing bytes demands an exact round trip: even 0.0 and -0.0 would differ. The empty case
// skips memcpy because the source pointer may then be null.
std::vector<uint8_t> bytesOf(const QsArray<Vector3f>& a) {
  std::vector<uint8_t> bytes(a.size() * sizeof(Vector3f));
  if (!a.empty()) std::memcpy(bytes.data(), a.data(), bytes.size());
  return bytes;
}

}  // namespace

// Buffers win over lists: with both switches on the mode is 1, and lists give mode 2 only when
// buffers are off. With both off the mode is 0 and drawing uses the host arrays.
TEST_F(RenderTest, CacheModeFollowsTheSwitches) {
  struct Case {
    bool buffers, lists;
    int mode;
  };
  for (const Case c : {Case{true, true, 1}, Case{true, false, 1}, Case{false, true, 2},
                       Case{false, false, 0}}) {
    VxDisplayPrimitive::enableVBO(c.buffers);
    VxDisplayPrimitive::enableDisplayLists(c.lists);
    EXPECT_EQ(VxRenderObjectUtilsOGL::getCacheMode(), c.mode);
  }
}

class CacheModeTest : public RenderTest, public ::testing::WithParamInterface<int> {};

TEST_P(CacheModeTest, RedStripLightsBothSegmentsAndNothingElse) {
  setCacheMode(GetParam());
  RedStrip strip;
  // One list entry has to exist before the draw, since mode 2 stores its list in entry 0 and a
  // draw whose entry is missing uses no list. The other modes do not depend on it.
  strip.primitive.getDisplayListCache().reinit(1);
  // Twice: the second draw goes through the buffers or the list the first one made.
  for (int pass = 0; pass < 2; ++pass) {
    // Without clearing in each pass, the pixels of the first draw would hide a second draw that
    // shows nothing.
    clearView();
    strip.drawOnce();
    const auto view = readView();
    // Runs over pixels 17 to 47 and leaves out the end points at 16 and 48, where line
    // rasterisation may or may not light a pixel. The stray-pixel check below does accept both
    // ends.
    for (int i = 17; i < 48; ++i) {
      EXPECT_TRUE(isLit(view, i, 16)) << "pass " << pass << " bottom x " << i;
      EXPECT_TRUE(isLit(view, 48, i)) << "pass " << pass << " right y " << i;
    }
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        if (!isLit(view, x, y)) continue;
        const bool onStrip = (y == 16 && x >= 16 && x <= 48) || (x == 48 && y >= 16 && y <= 48);
        EXPECT_TRUE(onStrip) << "pass " << pass << " stray pixel " << x << "," << y;
        const auto p = pixel(view, x, y);
        EXPECT_EQ(p[0], 255);
        EXPECT_EQ(p[1], 0);
        EXPECT_EQ(p[2], 0);
      }
    EXPECT_TRUE(noClientArrayEnabled());
  }
  if (GetParam() == 1) {
    EXPECT_NE(strip.primitive.getVBO(VBO_POINTS), -1);
  }
  if (GetParam() == 2) {
    // The list slot depends on how the object is drawn: in these tests a plain draw uses slot 2,
    // one with points displayed slot 3, and a mirrored one slot 6. A value of -1 means that no
    // list is held.
    EXPECT_NE(strip.primitive.getDisplayListCache().getList(0).getDisplayList(2), -1);
  }
}

INSTANTIATE_TEST_SUITE_P(EachMode, CacheModeTest, ::testing::Values(0, 1, 2));

TEST_F(RenderTest, FirstBufferDrawDropsHostCopiesAndModeZeroRestoresThem) {
  ASSERT_TRUE(VxRenderObjectUtilsOGL::isVBOSupported()) << "the test display offers buffer objects";
  Square square;
  // The copies must be taken before the first draw in mode 1, because that draw moves the data
  // into buffers and leaves the primitive's arrays empty.
  const auto points = bytesOf(square.primitive.getPoints());
  const auto normals = bytesOf(square.primitive.getNormals());
  const std::vector<int> indices(square.primitive.getIndices().begin(),
                                 square.primitive.getIndices().end());
  setCacheMode(1);
  square.drawOnce();
  EXPECT_NE(square.primitive.getVBO(VBO_POINTS), -1);
  EXPECT_NE(square.primitive.getVBO(VBO_NORMALS), -1);
  EXPECT_NE(square.primitive.getVBO(VBO_INDICES), -1);
  EXPECT_TRUE(square.primitive.getPoints().empty());
  EXPECT_TRUE(square.primitive.getNormals().empty());
  EXPECT_TRUE(square.primitive.getIndices().empty());
  EXPECT_GT(countLit(readView()), 100);
  // An element buffer was bound for the draw: none is left bound.
  EXPECT_EQ(integer(GL_ELEMENT_ARRAY_BUFFER_BINDING), 0);
  EXPECT_EQ(integer(GL_ARRAY_BUFFER_BINDING), 0);
  EXPECT_TRUE(noClientArrayEnabled());

  setCacheMode(0);
  // Validation is the step that acts on the changed mode: it reads each buffer back into its host
  // array and then gives the buffer up. Drawing in mode 0 needs those arrays filled again.
  square.object.validateCaches();
  // Buffer kinds run from 0 to 5. The primitive and its drawer each hold an id for every kind, and
  // both must return to -1, or the drawer would go on using the id of a deleted buffer.
  for (int kind = 0; kind < 6; ++kind) {
    EXPECT_EQ(square.primitive.getVBO(kind), -1) << kind;
    EXPECT_EQ(square.object.getBufferId(kind), -1) << kind;
  }
  EXPECT_EQ(bytesOf(square.primitive.getPoints()), points);
  EXPECT_EQ(bytesOf(square.primitive.getNormals()), normals);
  EXPECT_EQ(std::vector<int>(square.primitive.getIndices().begin(),
                             square.primitive.getIndices().end()),
            indices);
  clearView();
  square.drawOnce();
  EXPECT_GT(countLit(readView()), 100);
}

TEST_F(RenderTest, StalePrimitiveDeletesBuffersUnreadAndRemakesThem) {
  ASSERT_TRUE(VxRenderObjectUtilsOGL::isVBOSupported()) << "the test display offers buffer objects";
  setCacheMode(1);
  RedStrip strip;
  strip.drawOnce();
  ASSERT_NE(strip.primitive.getVBO(VBO_POINTS), -1);
  // Rebuilt from scratch: the buffer holds outdated points.
  strip.primitive.clear();
  QsArray<Vector3f> moved{Vector3f(0, 1, 0), Vector3f(1, 1, 0)};
  strip.primitive.buildArraysFromPolyline(moved, false);
  // The stale mark decides what validation does with the old buffer. A stale buffer is deleted
  // without being read back; otherwise its three old points would overwrite the two new ones.
  ASSERT_TRUE(strip.primitive.buffersAreStale());
  strip.object.validateCaches();
  EXPECT_EQ(strip.primitive.getVBO(VBO_POINTS), -1);
  EXPECT_EQ(bytesOf(strip.primitive.getPoints()), bytesOf(moved));
  clearView();
  strip.object.draw(nullptr, nullptr);
  EXPECT_NE(strip.primitive.getVBO(VBO_POINTS), -1);
  // Making the buffers anew also clears the stale mark. If it stayed set, the next validation
  // would throw away buffers that are up to date.
  EXPECT_FALSE(strip.primitive.buffersAreStale());
  const auto view = readView();
  // The new segment lies at y = 1, which is pixel row 16 + 32 = 48. Row 16 held the old bottom
  // segment and has to be dark now.
  EXPECT_TRUE(isLit(view, 30, 48));
  EXPECT_FALSE(isLit(view, 30, 16));
}

TEST_F(RenderTest, ReversedNormalsAreBuiltFromTheNormalsBuffer) {
  ASSERT_TRUE(VxRenderObjectUtilsOGL::isVBOSupported()) << "the test display offers buffer objects";
  setCacheMode(1);
  Square square;
  square.drawOnce();
  ASSERT_NE(square.primitive.getVBO(VBO_NORMALS), -1);
  ASSERT_TRUE(square.primitive.getNormals().empty());
  // Mirrored in x about x = 0.5: the same square.
  float mirror[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1};
  // The matrix maps x to 1 - x, so the corners at 0 and 1 change places and the square covers the
  // same pixels. Its negative determinant is what makes the object count as mirrored.
  square.object.setTransformationMatrix(mirror);
  ASSERT_TRUE(square.object.transformIsSymetry());
  glPushMatrix();
  // The matrix goes onto the GL stack by hand because the drawer works in the object's own
  // coordinates and does not apply the transformation itself.
  glMultMatrixf(mirror);
  square.drawOnce();
  glPopMatrix();
  // Mirroring turns the winding of the faces round, so front faces are culled instead of back
  // ones. This drawer leaves the changed mode set after the draw, and tests that go on drawing
  // have to put GL_BACK back.
  EXPECT_EQ(integer(GL_CULL_FACE_MODE), GL_FRONT);
  EXPECT_NE(square.primitive.getVBO(VBO_INVERSE_NORMALS), -1);
  // The host normals were already gone, so the reversed ones had to come from the buffer read
  // back. Afterwards both sets live in buffers and neither host array stays filled.
  EXPECT_TRUE(square.primitive.getNormals().empty());
  EXPECT_TRUE(square.primitive.getInverseNormals().empty());

  // Releasing the reversed normals reads back the negated normals.
  VxRenderObjectUtilsOGL::clearCachesWithReversedNormals(&square.primitive);
  EXPECT_EQ(square.primitive.getVBO(VBO_INVERSE_NORMALS), -1);
  EXPECT_NE(square.primitive.getVBO(VBO_NORMALS), -1);
  ASSERT_EQ(square.primitive.getInverseNormals().size(), 4);
  // The square's normals point along +z, so a z of 1 comes back as -1. This shows that the negated
  // set was read back and not the plain one.
  EXPECT_EQ(square.primitive.getInverseNormals()[0].z(), -1.0f);
}

TEST_F(RenderTest, ClearingReversedNormalCachesKeepsThePlainOnes) {
  ASSERT_TRUE(VxRenderObjectUtilsOGL::isVBOSupported()) << "the test display offers buffer objects";
  setCacheMode(2);
  Square square;
  square.primitive.getDisplayListCache().reinit(1);
  square.drawOnce();
  float mirror[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1};
  square.object.setTransformationMatrix(mirror);
  square.drawOnce();
  VxDisplayList& lists = square.primitive.getDisplayListCache().getList(0);
  // The plain draw filled slot 2 and the mirrored draw slot 6 of the same entry, so one primitive
  // holds lists for both orientations side by side.
  ASSERT_NE(lists.getDisplayList(2), -1);
  ASSERT_NE(lists.getDisplayList(6), -1);
  // A normals buffer of the plain kind, made by hand, must survive too.
  setCacheMode(1);
  square.object.validateCaches();
  square.object.draw(nullptr, nullptr);
  setCacheMode(2);
  const int32_t normals = square.primitive.getVBO(VBO_NORMALS);
  VxRenderObjectUtilsOGL::clearCachesWithReversedNormals(&square.primitive);
  EXPECT_EQ(square.primitive.getVBO(VBO_NORMALS), normals);
}

TEST_F(RenderTest, ModeTwoCompilesOnceAndReplaysAfterwards) {
  setCacheMode(2);
  QsArray<Vector3f> points{Vector3f(0, 0, 0), Vector3f(1, 0, 0)};
  VxDisplayLineStripPrimitive primitive;
  primitive.buildArraysFromPolyline(points, false);
  primitive.getDisplayListCache().reinit(1);
  // Both drawers share one primitive. Showing the points selects slot 3 instead of 2, so the
  // second drawer has to compile a list of its own and cannot replay the one left by the first.
  for (const bool dots : {false, true}) {
    CountingStrip strip;
    strip.setPrimitive(&primitive);
    strip.setLineColor(Color(1, 0, 0, 1));
    strip.setPointsDisplayed(dots);
    for (int pass = 0; pass < 3; ++pass) {
      clearView();
      strip.validateCaches();
      strip.draw(nullptr, nullptr);
      EXPECT_TRUE(isLit(readView(), 30, 16));
    }
    // Three passes lead to one call: the first compiles the list and the other two replay it. The
    // pixel check in each pass shows that the compiling pass draws as well.
    EXPECT_EQ(strip.calls, 1) << "dots " << dots;
    EXPECT_NE(primitive.getDisplayListCache().getList(0).getDisplayList(dots ? 3 : 2), -1);
  }
  // An invalidated cache loses its lists at the next validation.
  primitive.getDisplayListCache().invalidate();
  CountingStrip strip;
  strip.setPrimitive(&primitive);
  // This drawer only validates and never draws, so the missing lists can only be the work of
  // validation.
  strip.validateCaches();
  EXPECT_EQ(primitive.getDisplayListCache().getList(0).getDisplayList(2), -1);
  EXPECT_EQ(primitive.getDisplayListCache().getList(0).getDisplayList(3), -1);
  VxRenderObjectUtilsOGL::clearAllCaches(&primitive);
}

TEST_F(RenderTest, AnimatedObjectsMakeNoBuffersAndNoLists) {
  for (const int mode : {1, 2}) {
    setCacheMode(mode);
    RedStrip strip;
    strip.primitive.getDisplayListCache().reinit(1);
    // Animated must be set before the first draw. The data of such an object is expected to
    // change, so the draw goes straight from the host arrays in either mode and leaves no cache on
    // the primitive.
    strip.object.setAnimated(true);
    clearView();
    strip.drawOnce();
    EXPECT_TRUE(isLit(readView(), 30, 16)) << mode;
    EXPECT_EQ(strip.primitive.getVBO(VBO_POINTS), -1) << mode;
    EXPECT_EQ(strip.primitive.getDisplayListCache().getList(0).getDisplayList(2), -1) << mode;
  }
}

TEST_F(RenderTest, WithoutBufferSupportModeOneDrawsFromHostArrays) {
  // Mode 1 is still the mode asked for, but without buffer support the drawer falls back to the
  // host arrays. These must then keep their data, as no buffer holds a copy.
  VxRenderObjectUtilsOGL::setVBOSupported(false);
  setCacheMode(1);
  Square square;
  square.drawOnce();
  EXPECT_EQ(square.primitive.getVBO(VBO_POINTS), -1);
  EXPECT_EQ(square.primitive.getVBO(VBO_INDICES), -1);
  EXPECT_FALSE(square.primitive.getPoints().empty());
  const auto view = readView();
  EXPECT_TRUE(isLit(view, 30, 16));
  EXPECT_TRUE(isLit(view, 16, 30));
}

// Mended: a list entry outside the primitive's list cache was written out of bounds. Such a
// draw now uses no list and still draws.
TEST_F(RenderTest, ListEntryOutsideTheCacheUsesNoList) {
  setCacheMode(2);
  RedStrip strip;
  // With no entries at all, even entry 0 is out of range, so this ordinary draw takes the path
  // without a list.
  strip.primitive.getDisplayListCache().reinit(0);
  ASSERT_EQ(strip.primitive.getDisplayListCache().getNumLists(), 0);
  strip.drawOnce();
  EXPECT_TRUE(isLit(readView(), 30, 16));
  VxDisplayPrimitive* p = &strip.primitive;
  EXPECT_FALSE(VxRenderObjectUtilsOGL::beginDisplayList(p, 0, 2));
  EXPECT_FALSE(VxRenderObjectUtilsOGL::callDisplayList(p, 5, 2));
  strip.primitive.getDisplayListCache().reinit(1);
  // With one entry only index 0 is valid, so 1 and -1 are both refused. The last of the three
  // calls has a valid entry but slot 8, one past the last slot, 7.
  EXPECT_FALSE(VxRenderObjectUtilsOGL::beginDisplayList(p, 1, 2));
  EXPECT_FALSE(VxRenderObjectUtilsOGL::beginDisplayList(p, -1, 2));
  EXPECT_FALSE(VxRenderObjectUtilsOGL::beginDisplayList(p, 0, 8));
  VxRenderObjectUtilsOGL::deleteDisplayList(p, 3, 2);
  // GL_LIST_INDEX names the list being compiled. Zero shows that no refused call left a list open,
  // which would have swallowed the drawing commands that follow.
  EXPECT_EQ(integer(GL_LIST_INDEX), 0);
}

// Mended: a buffer that could not be mapped was read through a null address and then deleted,
// losing the only copy. It now stays, and a later release reads it back.
TEST_F(RenderTest, UnmappableBufferIsKeptUntilItCanBeReadBack) {
  ASSERT_TRUE(VxRenderObjectUtilsOGL::isVBOSupported()) << "the test display offers buffer objects";
  setCacheMode(1);
  RedStrip strip;
  const auto points = bytesOf(strip.primitive.getPoints());
  strip.drawOnce();
  const int32_t id = strip.primitive.getVBO(VBO_POINTS);
  ASSERT_NE(id, -1);
  // From here on the buffer holds the only copy of the points, so deleting it without reading it
  // back would lose them.
  ASSERT_TRUE(strip.primitive.getPoints().empty());
  // A buffer that is mapped already cannot be mapped again.
  glBindBuffer(GL_ARRAY_BUFFER, GLuint(id));
  ASSERT_NE(glMapBuffer(GL_ARRAY_BUFFER, GL_READ_ONLY), nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  // False means that the buffer is still held. The mapping made above outlasts the unbinding, so
  // the release cannot map the buffer a second time and has to leave it alone.
  EXPECT_FALSE(VxRenderObjectUtilsOGL::releaseBuffer(&strip.primitive, VBO_POINTS));
  setCacheMode(0);
  strip.object.validateCaches();
  EXPECT_EQ(strip.primitive.getVBO(VBO_POINTS), id);
  EXPECT_EQ(strip.object.getBufferId(VBO_POINTS), id);
  EXPECT_EQ(glIsBuffer(GLuint(id)), GL_TRUE);
  // The refused mappings leave GL errors behind. glGetError hands out one at a time, so the loop
  // runs until none is left and the expected errors do not show up in later checks.
  while (glGetError() != GL_NO_ERROR) {
  }
  glBindBuffer(GL_ARRAY_BUFFER, GLuint(id));
  glUnmapBuffer(GL_ARRAY_BUFFER);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  // The same validation now succeeds because the buffer can be mapped again. No retry has to be
  // asked for: keeping the id was enough for the next validation to pick the buffer up.
  strip.object.validateCaches();
  EXPECT_EQ(strip.primitive.getVBO(VBO_POINTS), -1);
  EXPECT_EQ(bytesOf(strip.primitive.getPoints()), points);
}

TEST_F(RenderTest, NullPrimitiveIsIgnoredEverywhere) {
  VxRenderObjectUtilsOGL utils;
  int32_t id = -1;
  EXPECT_EQ(utils.bindOrCreateBuffer(nullptr, false, 0, id), nullptr);
  utils.bindVertexArray(nullptr, false);
  utils.bindNormalArray(nullptr, true, true, false);
  // Releasing from a null primitive reports success, since no buffer remains held. The calls that
  // would use or open a list report false instead.
  EXPECT_TRUE(VxRenderObjectUtilsOGL::releaseBuffer(nullptr, 0));
  EXPECT_FALSE(VxRenderObjectUtilsOGL::callDisplayList(nullptr, 0, 0));
  EXPECT_FALSE(VxRenderObjectUtilsOGL::beginDisplayList(nullptr, 0, 0));
  VxRenderObjectUtilsOGL::clearAllCaches(nullptr);
  bool useBuffers = true;
  // The sevens and the true flag are markers: finding them unchanged shows that validation of a
  // null primitive returns without writing to its output arguments.
  int32_t ids[6] = {7, 7, 7, 7, 7, 7};
  VxRenderObjectUtilsOGL::validatePrimitiveCaches(nullptr, 1, useBuffers, ids);
  EXPECT_TRUE(useBuffers);
  EXPECT_EQ(ids[0], 7);
  RedStrip strip;
  // Kind 6 is one past the last buffer kind, so even a valid primitive gets a null result.
  EXPECT_EQ(utils.bindOrCreateBuffer(&strip.primitive, false, 6, id), nullptr);
  EXPECT_TRUE(noClientArrayEnabled());
}

TEST_F(RenderTest, ClearingPlainCachesKeepsTheReversedOnes) {
  setCacheMode(2);
  Square square;
  square.drawOnce();
  float mirror[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1};
  square.object.setTransformationMatrix(mirror);
  square.drawOnce();
  // The mirrored draw leaves front-face culling on, so the usual mode is set again by hand.
  glCullFace(GL_BACK);
  VxRenderObjectUtilsOGL::clearCachesWithoutReversedNormals(&square.primitive);
  VxDisplayList& lists = square.primitive.getDisplayListCache().getList(0);
  EXPECT_EQ(lists.getDisplayList(2), -1);
  // Only the plain list in slot 2 goes; the mirrored one in slot 6 stays until all lists are
  // deleted below.
  EXPECT_NE(lists.getDisplayList(6), -1);
  VxRenderObjectUtilsOGL::deleteAllDisplayLists(&square.primitive);
  EXPECT_EQ(lists.getDisplayList(6), -1);
}

TEST_F(RenderTest, ReversedNormalsFromHostNormalsAndCullingByTheSettings) {
  for (const bool showBackfaces : {false, true}) {
    VxRenderSettings::setShowBackfaces(showBackfaces);
    // Each round has to start from GL_BACK, because the first one ends with GL_FRONT and would
    // spoil the check of the second.
    glCullFace(GL_BACK);
    Square square;
    VxRenderObjectUtilsOGL utils;
    utils.bindNormalArray(&square.primitive, true, true, false);
    EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
    // Culling is switched to front faces only while back faces are hidden. When the settings show
    // them, the mode stays as it was, yet the normals are reversed in both cases.
    EXPECT_EQ(integer(GL_CULL_FACE_MODE), showBackfaces ? GL_BACK : GL_FRONT);
    ASSERT_EQ(square.primitive.getInverseNormals().size(), 4);
    EXPECT_EQ(square.primitive.getInverseNormals()[2].z(), -1.0f);
    utils.unbindArrays();
    EXPECT_TRUE(noClientArrayEnabled());
  }
  glCullFace(GL_BACK);
}

TEST_F(RenderTest, DrawersWorkInTheObjectsOwnCoordinates) {
  RedStrip strip;
  // Moved up by half a unit: the renderer applies this before the draw, the drawer does not.
  float up[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0.5f, 0, 1};
  strip.object.setTransformationMatrix(up);
  EXPECT_FALSE(strip.object.transformIsIdentity());
  EXPECT_FALSE(strip.object.transformIsSymetry());
  strip.drawOnce();
  const auto view = readView();
  // The strip still lies on row 16. Had the drawer applied the matrix, the half unit would have
  // moved it to row 16 + 0.5 * 32 = 32.
  EXPECT_TRUE(isLit(view, 30, 16));
  EXPECT_FALSE(isLit(view, 30, 32));
}

namespace {

// A polygon primitive whose index buffer has a patch pending while pending is set; counts
// the patches written.
class PendingIndices : public VxDisplayPolygonPrimitive {
public:
  bool needUpdateDataBuffer(VxDisplayPrimitiveVBO kind) override {
    return kind == VBO_INDICES ? pending : VxDisplayPolygonPrimitive::needUpdateDataBuffer(kind);
  }
  // A null address returns before anything changes, so the patch stays pending and is asked for
  // again at the next validation. Only a mapped buffer clears the flag and raises the count.
  void updateDataBuffer(VxDisplayPrimitiveVBO kind, void* mapped) override {
    if (kind != VBO_INDICES || !mapped) return;
    ++patches;
    pending = false;
  }
  using VxDisplayPrimitive::updateDataBuffer;
  bool pending = false;
  int patches = 0;
};

}  // namespace

// Mended: a patch written through a failed map went to a null address. It now stays pending
// until the buffer can be mapped.
TEST_F(RenderTest, PatchOfAnUnmappableBufferStaysPending) {
  ASSERT_TRUE(VxRenderObjectUtilsOGL::isVBOSupported()) << "the test display offers buffer objects";
  setCacheMode(1);
  PendingIndices primitive;
  QsArray<int> indices{0, 1, 2, 3}, starts{0}, counts{4};
  QsArray<Vector3f> vertices{Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0),
                             Vector3f(0, 1, 0)};
  QsArray<Vector3f> normals;
  QsArray<int> pointOffsets, pointList, normalOffsets, normalList;
  // The arrays describe one polygon: it starts at index 0 and has four corners, the unit square.
  // The normals are left empty, as this test only concerns the index buffer.
  primitive.swapArrays(indices, starts, counts, vertices, 0, nullptr, normals, 0, nullptr,
                       pointOffsets, pointList, nullptr, nullptr, normalOffsets, normalList,
                       nullptr, nullptr);
  VxRenderObjectPolyEdgesOGL object;
  object.setPrimitive(&primitive);
  object.setPolygonRange(0, 1);
  object.validateCaches();
  object.draw(nullptr, nullptr);
  const int32_t id = primitive.getVBO(VBO_INDICES);
  ASSERT_NE(id, -1);
  // The patch is announced only once the index buffer exists, so it concerns a buffer already in
  // use and not one about to be filled.
  primitive.pending = true;
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(id));
  ASSERT_NE(glMapBuffer(GL_ELEMENT_ARRAY_BUFFER, GL_READ_ONLY), nullptr);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  object.validateCaches();
  EXPECT_EQ(primitive.patches, 0);
  EXPECT_TRUE(primitive.pending);
  while (glGetError() != GL_NO_ERROR) {
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(id));
  glUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  object.validateCaches();
  EXPECT_EQ(primitive.patches, 1);
  EXPECT_FALSE(primitive.pending);
  VxRenderObjectUtilsOGL::clearAllCaches(&primitive);
}

// Mended with the failed map: reversed normals wanted while the normals buffer cannot be read
// back are not built from garbage; the normal array stays off and the buffer stays.
TEST_F(RenderTest, ReversedNormalsWaitForAReadableNormalsBuffer) {
  ASSERT_TRUE(VxRenderObjectUtilsOGL::isVBOSupported()) << "the test display offers buffer objects";
  setCacheMode(1);
  Square square;
  square.drawOnce();
  const int32_t id = square.primitive.getVBO(VBO_NORMALS);
  ASSERT_NE(id, -1);
  glBindBuffer(GL_ARRAY_BUFFER, GLuint(id));
  ASSERT_NE(glMapBuffer(GL_ARRAY_BUFFER, GL_READ_ONLY), nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  // The call is made directly and not through a draw, so that the state of the normal array can be
  // read before anything unbinds it. The host normals are empty by now, which leaves the mapped
  // buffer as the only source.
  square.object.bindNormalArray(&square.primitive, true, true, false);
  EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
  EXPECT_EQ(square.primitive.getVBO(VBO_INVERSE_NORMALS), -1);
  EXPECT_EQ(square.primitive.getVBO(VBO_NORMALS), id);
  while (glGetError() != GL_NO_ERROR) {
  }
  glBindBuffer(GL_ARRAY_BUFFER, GLuint(id));
  glUnmapBuffer(GL_ARRAY_BUFFER);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  // The same call now reads the normals back, negates them and puts them into a buffer of their
  // own, so the earlier refusal left nothing behind that stands in its way.
  square.object.bindNormalArray(&square.primitive, true, true, false);
  EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
  EXPECT_NE(square.primitive.getVBO(VBO_INVERSE_NORMALS), -1);
  square.object.unbindArrays();
  glCullFace(GL_BACK);
}

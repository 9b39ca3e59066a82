/*
 * Exercises the drawing calls of the driver: interleaved data, separate arrays that are set first
 * and drawn later, indexed primitives, polygons given as spans of an index array, the immediate
 * path, array locks and compiled command lists. A set-data call hands over a pointer, and a later
 * draw with vertex type 0 and no data uses it, so the vectors must outlive that draw. Results are
 * judged by reading single pixels, by the vertex and primitive counters and by OpenGL queries. Two
 * tests briefly swap an OpenGL function pointer for a recorder that writes to a file-wide list.
 */
#include "gldriver/tests/gui/GuiFixture.h"

#include <vector>

#include "gldriver/RenderRecords.h"

namespace {

using Rgba = std::array<uint8_t, 4>;

// Primitives are drawn unlit onto black in a projection of the unit square onto the window:
// (0, 0) is the bottom left pixel and (1, 1) the top right.
std::vector<std::pair<GLuint, GLuint>> s_ranges;

// Takes the place of glDrawRangeElements, so its signature and calling convention must match
// exactly. It notes the range and draws nothing.
void GLAPIENTRY recordRange(GLenum, GLuint start, GLuint end, GLsizei, GLenum, const void*) {
  s_ranges.emplace_back(start, end);
}

// A plain OpenGL function pointer cannot carry any state, so the recorder writes to this list; a
// test clears it before recording.
std::vector<std::pair<GLint, GLsizei>> s_locks;

void GLAPIENTRY recordLock(GLint first, GLsizei count) { s_locks.emplace_back(first, count); }

// Opens a driver for each test and sets up a picture in which a drawn point is simply a pixel that
// is not black.
class PrimitiveTest : public GuiDriverTest {
protected:
  void SetUp() override {
    GuiDriverTest::SetUp();
    driver = openDriver();
    ASSERT_TRUE(driver);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Without lighting the current colour reaches the screen unchanged, and without the depth test
    // a later primitive at the same depth still shows.
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LINE_SMOOTH);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // White is what a primitive gets when it brings no colours of its own, so lit() can see it.
    glColor4f(1, 1, 1, 1);
  }

  // Call this before setting data: on this path the driver remembers the pointers itself instead
  // of enabling the OpenGL arrays.
  void immediatePath() { driver->setRenderState(RS_MODE, 0x800000, nullptr); }

  // The pixel at a point of the unit square.
  static Rgba at(float x, float y) { return readPixel(int(x * kWidth), int(y * kHeight)); }
  // Alpha is left out, so black counts as unlit whatever its alpha. Coordinates are cut to whole
  // pixels and must stay below 1: (0.9, 0.6) reads pixel (115, 57) of 128 x 96.
  static bool lit(float x, float y) { return at(x, y)[0] > 0 || at(x, y)[1] > 0 || at(x, y)[2] > 0; }

  // Gives vertices first and primitives second. The counts add up over calls until display() sets
  // them back to zero.
  std::pair<uint32_t, uint32_t> counters() {
    uint32_t vertices = 0;
    uint32_t primitives = 0;
    driver->getNumberOfProcessedDatas(&vertices, &primitives);
    return {vertices, primitives};
  }

  // Two triangles: the left half of the bottom half, the right half of the top half.
  std::vector<float> positions = {0,   0, 0, 0.5f, 0,    0, 0,   0.5f, 0,
                                  0.5f, 0.5f, 0, 1, 0.5f, 0, 1,   1,    0};
  // A quad over the whole square as four corners.
  std::vector<float> square = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
};

TEST_F(PrimitiveTest, InterleavedPositionsDrawTrianglesAndCount) {
  // A vertex type together with data means an interleaved draw at once. The -1 is its normal
  // answer, as the lit pixels below show.
  EXPECT_EQ(driver->drawPrimitive(PRIM_TRIANGLES, VERTEX_POSITION, 6, positions.data()), -1);
  EXPECT_TRUE(lit(0.1f, 0.1f));
  EXPECT_TRUE(lit(0.9f, 0.6f));
  EXPECT_FALSE(lit(0.1f, 0.9f));
  // Six vertices make 6 / 3 = 2 triangles.
  EXPECT_EQ(counters(), std::make_pair(6u, 2u));
  driver->display(false);
  EXPECT_EQ(counters(), std::make_pair(0u, 0u));
}

TEST_F(PrimitiveTest, CountersFollowThePrimitiveTable) {
  // With four vertices: 4 / 3 gives one triangle, strips and fans give 4 - 2 = 2, and four corners
  // give one quad or one polygon. Points, lines and the value 3 add no primitives, yet their
  // vertices are still counted.
  const struct {
    PRIMITIVETYPE type;
    uint32_t count;
    uint32_t primitives;
  } cases[] = {{PRIM_POINTS, 4, 0},        {PRIM_LINES, 4, 0},  {PRIM_LINESTRIP, 4, 0},
               {PRIM_TRIANGLES, 4, 1},     {PRIM_TRIANGLESTRIP, 4, 2},
               {PRIM_TRIANGLEFAN, 4, 2},   {PRIM_QUADS, 4, 1},  {PRIM_POLYGONS, 4, 1},
               {PRIMITIVETYPE(3), 4, 0}};
  for (const auto& c : cases) {
    // Sets the counters back to zero, since otherwise each case would add to the one before.
    driver->display(false);
    driver->drawPrimitive(c.type, VERTEX_POSITION, c.count, square.data());
    EXPECT_EQ(counters(), std::make_pair(c.count, c.primitives)) << c.type;
  }
}

TEST_F(PrimitiveTest, CountersWrap) {
  // Two calls of 0x80000000 add up to 2^32, which is 0 in 32 bits, so the 3 vertices that follow
  // are all that remains. The huge count is harmless to the four corners because set data draws
  // nothing.
  for (int i = 0; i < 2; ++i)
    driver->drawPrimitive(PRIM_SETDATAONLY, VERTEX_POSITION, 0x80000000u, square.data());
  driver->drawPrimitive(PRIM_SETDATAONLY, VERTEX_POSITION, 3, square.data());
  EXPECT_EQ(counters().first, 3u);
}

TEST_F(PrimitiveTest, SetDataThenDrawFromBothArrays) {
  // Normals that light the two triangles differently: only the array of normals can do that.
  const std::vector<float> normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, -1, 0, 0, -1};
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  // A fourth component of 0 makes this a directional light shining from +z. The position goes
  // through the modelview matrix, which SetUp left as identity.
  const GLfloat direction[4] = {0, 0, 1, 0};
  const GLfloat white[4] = {1, 1, 1, 1};
  const GLfloat black[4] = {0, 0, 0, 1};
  glLightfv(GL_LIGHT0, GL_POSITION, direction);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  // With no ambient light a surface facing away is exactly black, which the check for 0 on the
  // second triangle relies on.
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, black);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
  EXPECT_EQ(driver->drawPrimitive(PRIM_SETDATAONLY, VERTEX_NORMAL, 6, (void*)normals.data()), -1);
  EXPECT_EQ(driver->drawPrimitive(PRIM_SETDATAONLY, VERTEX_POSITION, 6, positions.data()), -1);
  EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
  EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
  EXPECT_FALSE(lit(0.1f, 0.1f));  // set data draws nothing
  // Vertex type 0 with no data draws from the arrays set by the two calls above.
  EXPECT_EQ(driver->drawPrimitive(PRIM_TRIANGLES, VERTEXTYPE(0), 6, nullptr), -1);
  EXPECT_GT(at(0.1f, 0.1f)[0], 200);
  EXPECT_EQ(at(0.9f, 0.6f)[0], 0);  // facing away from the light
  // The six come from setting the positions, a call that counts its vertices, as CountersWrap
  // shows. Neither the normals nor the draw adds to them, or the sum would be higher.
  EXPECT_EQ(counters(), std::make_pair(6u, 2u));

  // Arrays are switched off one type at a time, and this command answers 1 where setting and
  // drawing answer -1.
  EXPECT_EQ(driver->drawPrimitive(PRIM_DISABLEDATA, VERTEX_NORMAL, 0, nullptr), 1);
  EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
  EXPECT_EQ(driver->drawPrimitive(PRIM_DISABLEDATA, VERTEX_POSITION, 0, nullptr), 1);
  EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
}

TEST_F(PrimitiveTest, SeparateArraysOfEachType) {
  // One block serves every type: setting data stores a pointer and nothing is drawn, so the values
  // do not matter.
  const std::vector<float> data(64, 0.5f);
  const struct {
    VERTEXTYPE type;
    GLenum array;
    // Names the OpenGL query that tells the cases apart, either a component count or a data type.
    // 0 means that there is nothing to query.
    GLenum size;
    GLint expected;
  } cases[] = {{VERTEX_TEXCOORD1, GL_TEXTURE_COORD_ARRAY, GL_TEXTURE_COORD_ARRAY_SIZE, 1},
               {VERTEX_TEXCOORD2, GL_TEXTURE_COORD_ARRAY, GL_TEXTURE_COORD_ARRAY_SIZE, 2},
               {VERTEX_FLOATCOLOR, GL_COLOR_ARRAY, GL_COLOR_ARRAY_TYPE, GL_FLOAT},
               {VERTEX_BYTECOLOR, GL_COLOR_ARRAY, GL_COLOR_ARRAY_TYPE, GL_UNSIGNED_BYTE},
               {VERTEX_EDGEFLAG, GL_EDGE_FLAG_ARRAY, 0, 0}};
  for (const auto& c : cases) {
    driver->drawPrimitive(PRIM_SETDATAONLY, c.type, 4, (void*)data.data());
    EXPECT_TRUE(glIsEnabled(c.array)) << c.type;
    if (c.size) {
      EXPECT_EQ(integer(c.size), c.expected) << c.type;
    }
    // Must come before the next case: both texture types share one OpenGL array, as do both colour
    // types, and an array left on would let the next check pass by itself.
    EXPECT_EQ(driver->drawPrimitive(PRIM_DISABLEDATA, c.type, 0, nullptr), 1);
    EXPECT_FALSE(glIsEnabled(c.array)) << c.type;
  }
}

TEST_F(PrimitiveTest, InterleavedFormatsDisableTheSeparateArraysAndIgnoreIndices) {
  // Colour and position: a red quad drawn as two triangles through drawIndexedPrimitive, whose
  // indices are not used.
  std::vector<float> colored;
  const float corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
  // Each vertex is six floats, three of colour followed by three of position.
  for (const auto& c : corners) colored.insert(colored.end(), {1, 0, 0, c[0], c[1], 0});
  // These arrays are enabled with no pointer set, so the driver has to disable them before it
  // draws.
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_EDGE_FLAG_ARRAY);
  // If these indices were used, only the first triangle would appear and the point (0.1, 0.9)
  // would stay black.
  const uint32_t indices[3] = {0, 1, 2};
  EXPECT_EQ(driver->drawIndexedPrimitive(PRIM_TRIANGLES, VERTEX_COLOR_POSITION, 6,
                                         colored.data(), 3, (void*)indices, 0),
            -1);
  EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
  EXPECT_FALSE(glIsEnabled(GL_EDGE_FLAG_ARRAY));
  EXPECT_EQ(at(0.1f, 0.9f), (Rgba{255, 0, 0, 255}));  // the second triangle is drawn too
  EXPECT_EQ(at(0.9f, 0.1f), (Rgba{255, 0, 0, 255}));
  // Both counts follow the six vertices; counting the three indices would give one triangle.
  EXPECT_EQ(counters(), std::make_pair(6u, 2u));
}

TEST_F(PrimitiveTest, IndexedTrianglesWithIndicesBeyondTheirCount) {
  // Eight vertices, one triangle drawn from the last three: its indices all exceed the index
  // count of 3, so a range of 0 to 3 would not hold them.
  std::vector<float> vertices(5 * 3, 0.0f);
  // The five leading vertices are all at the origin, so a draw that ignored the indices and began
  // at vertex 0 would leave the triangle out.
  vertices.insert(vertices.end(), {0, 0, 0, 1, 0, 0, 0, 1, 0});
  driver->drawIndexedPrimitive(PRIM_SETDATAONLY, VERTEX_POSITION, 8, vertices.data(), 0, nullptr,
                               0);
  const uint32_t indices[3] = {5, 6, 7};
  EXPECT_EQ(driver->drawIndexedPrimitive(PRIM_TRIANGLES, VERTEXTYPE(0), 8, nullptr, 3,
                                         (void*)indices, 0),
            -1);
  EXPECT_TRUE(lit(0.1f, 0.1f));
  EXPECT_FALSE(lit(0.9f, 0.9f));

  // No range of 0 to the index count is handed to OpenGL: the elements are drawn without one.
  s_ranges.clear();
  // The entry point is a variable, so it can be swapped. It is put back right after the one call
  // under test so that nothing else reaches the recorder.
  const PFNGLDRAWRANGEELEMENTSPROC real = glDrawRangeElements;
  glDrawRangeElements = recordRange;
  driver->drawIndexedPrimitive(PRIM_TRIANGLES, VERTEXTYPE(0), 8, nullptr, 3, (void*)indices, 0);
  glDrawRangeElements = real;
  EXPECT_TRUE(s_ranges.empty());
}

TEST_F(PrimitiveTest, PolygonsAreSpansOfTheIndexArrayEmptyOnesSkipped) {
  // A quadrilateral on the left, a pentagon on the right.
  const std::vector<float> vertices = {0,    0,    0, 0.4f, 0,    0, 0.4f, 1,    0, 0,    1, 0,
                                       0.6f, 0,    0, 1,    0,    0, 1,    0.5f, 0, 0.8f, 1, 0,
                                       0.6f, 0.5f, 0};
  driver->drawPrimitive(PRIM_SETDATAONLY, VERTEX_POSITION, 9, (void*)vertices.data());
  const uint32_t indices[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  // Each start runs to the next one and the last to the end of the index array: 0 to 3 is the
  // quadrilateral, 4 to 4 is empty and skipped, and 4 to 8 is the pentagon.
  const uint32_t starts[3] = {0, 4, 4};
  EXPECT_EQ(driver->drawIndexedPrimitive(PRIM_POLYGONS, VERTEXTYPE(0), 9, (void*)starts, 9,
                                         (void*)indices, 3),
            -1);
  EXPECT_TRUE(lit(0.2f, 0.5f));
  EXPECT_TRUE(lit(0.9f, 0.3f));
  // This point lies in the gap between x = 0.4 and x = 0.6, so it would be lit if the two spans
  // were joined into one polygon.
  EXPECT_FALSE(lit(0.5f, 0.5f));
  EXPECT_FALSE(lit(0.65f, 0.9f));  // outside the pentagon's slanted edge
  // Starts beyond the index array draw nothing and read nothing past it.
  const uint32_t wild[2] = {7, 1000};
  glClear(GL_COLOR_BUFFER_BIT);
  driver->drawIndexedPrimitive(PRIM_POLYGONS, VERTEXTYPE(0), 9, (void*)wild, 9, (void*)indices,
                               2);
  EXPECT_FALSE(lit(0.2f, 0.5f));
}

TEST_F(PrimitiveTest, ImmediatePathFeedsEachIndex) {
  immediatePath();
  // Four opaque green colours, one for each corner; the green pixel below shows that colours are
  // fetched by index along with the positions.
  const std::vector<uint8_t> colors = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255,
                                       0, 255, 0, 255};
  driver->drawPrimitive(PRIM_SETDATAONLY, VERTEX_BYTECOLOR, 4, (void*)colors.data());
  driver->drawPrimitive(PRIM_SETDATAONLY, VERTEX_POSITION, 4, square.data());
  EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));  // only remembered
  const uint32_t indices[4] = {0, 1, 2, 3};
  EXPECT_EQ(driver->drawIndexedPrimitive(PRIM_QUADS, VERTEXTYPE(0), 4, nullptr, 4,
                                         (void*)indices, 0),
            -1);
  EXPECT_EQ(at(0.5f, 0.5f), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(counters(), std::make_pair(4u, 1u));

  // Forgetting the positions leaves nothing to draw.
  glClear(GL_COLOR_BUFFER_BIT);
  // The remembered colours stay, but without positions the same draw must leave the screen black.
  EXPECT_EQ(driver->drawPrimitive(PRIM_DISABLEDATA, VERTEX_POSITION, 0, nullptr), 1);
  driver->drawIndexedPrimitive(PRIM_QUADS, VERTEXTYPE(0), 4, nullptr, 4, (void*)indices, 0);
  EXPECT_FALSE(lit(0.5f, 0.5f));
}

TEST_F(PrimitiveTest, ImmediatePathByteColoursWinOverFloatColours) {
  immediatePath();
  // White floats, so if they were used the pixel would show red and green at 255 as well as blue.
  const std::vector<float> floatColors(16, 1.0f);
  const std::vector<uint8_t> byteColors = {0, 0, 255, 255, 0, 0, 255, 255,
                                           0, 0, 255, 255, 0, 0, 255, 255};
  driver->drawPrimitive(PRIM_SETDATAONLY, VERTEX_FLOATCOLOR, 4, (void*)floatColors.data());
  driver->drawPrimitive(PRIM_SETDATAONLY, VERTEX_BYTECOLOR, 4, (void*)byteColors.data());
  driver->drawPrimitive(PRIM_SETDATAONLY, VERTEX_POSITION, 4, square.data());
  const uint32_t indices[4] = {0, 1, 2, 3};
  driver->drawIndexedPrimitive(PRIM_QUADS, VERTEXTYPE(0), 4, nullptr, 4, (void*)indices, 0);
  EXPECT_EQ(at(0.5f, 0.5f), (Rgba{0, 0, 255, 255}));
}

TEST_F(PrimitiveTest, ImmediatePathPolygonsAndInterleavedData) {
  immediatePath();
  driver->drawPrimitive(PRIM_SETDATAONLY, VERTEX_POSITION, 4, square.data());
  const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
  // The six indices split into 0, 1, 2 and 0, 2, 3, the two halves of the square; the third span
  // is empty. The points (0.9, 0.1) and (0.1, 0.9) test one half each.
  const uint32_t starts[3] = {0, 3, 3};
  driver->drawIndexedPrimitive(PRIM_POLYGONS, VERTEXTYPE(0), 4, (void*)starts, 6,
                               (void*)indices, 3);
  EXPECT_TRUE(lit(0.9f, 0.1f));
  EXPECT_TRUE(lit(0.1f, 0.9f));
  glClear(GL_COLOR_BUFFER_BIT);
  // Interleaved data still draws at once on this path, without a set-data call first.
  EXPECT_EQ(driver->drawPrimitive(PRIM_TRIANGLES, VERTEX_POSITION, 6, positions.data()), -1);
  EXPECT_TRUE(lit(0.1f, 0.1f));
}

TEST_F(PrimitiveTest, ArrayLockIsTakenByTheNextArrayDraw) {
  std::vector<float> many(100 * 3, 0.0f);
  // 0x4000 asks for a lock and the state becomes 1, waiting. It turns to 2 once the lock is taken,
  // and 0x8000 brings it back to 0.
  driver->setRenderState(RS_MODE, 0x4000, nullptr);
  EXPECT_EQ(driver->getArrayLockState(), 1);
  // An interleaved draw does not take it.
  driver->drawPrimitive(PRIM_TRIANGLES, VERTEX_POSITION, 3, positions.data());
  EXPECT_EQ(driver->getArrayLockState(), 1);
  // The set-data call is already enough to take the waiting lock, so the state is 2 before the
  // points are drawn.
  driver->drawPrimitive(PRIM_SETDATAONLY, VERTEX_POSITION, 100, many.data());
  EXPECT_EQ(driver->getArrayLockState(), 2);
  driver->drawPrimitive(PRIM_POINTS, VERTEXTYPE(0), 100, nullptr);
  EXPECT_EQ(driver->getArrayLockState(), 2);
  driver->setRenderState(RS_MODE, 0x8000, nullptr);
  EXPECT_EQ(driver->getArrayLockState(), 0);

  // The lock covers the elements 0 to count - 1 of the draw that takes it.
  s_locks.clear();
  const PFNGLLOCKARRAYSEXTPROC real = glLockArraysEXT;
  glLockArraysEXT = recordLock;
  driver->setRenderState(RS_MODE, 0x4000, nullptr);
  driver->drawPrimitive(PRIM_POINTS, VERTEXTYPE(0), 100, nullptr);
  // Restored before the ASSERT below, which would leave the function on failure and keep the
  // recorder installed for later tests.
  glLockArraysEXT = real;
  ASSERT_EQ(s_locks.size(), 1u);
  EXPECT_EQ(s_locks[0], std::make_pair(0, 100));
  EXPECT_EQ(driver->getArrayLockState(), 2);
  driver->setRenderState(RS_MODE, 0x8000, nullptr);
  EXPECT_EQ(driver->getArrayLockState(), 0);
}

TEST_F(PrimitiveTest, ArrayLockWaitsOutsideAList) {
  driver->setRenderState(RS_MODE, 0x4000, nullptr);
  const int32_t list = driver->setRenderState(RS_COMMAND, 1, nullptr);
  driver->drawPrimitive(PRIM_SETDATAONLY, VERTEX_POSITION, 4, square.data());
  driver->drawPrimitive(PRIM_QUADS, VERTEXTYPE(0), 4, nullptr);
  // While a list is being compiled neither the set-data call nor the draw takes the lock, so it is
  // still waiting.
  EXPECT_EQ(driver->getArrayLockState(), 1);
  driver->setRenderState(RS_COMMAND, 2, nullptr);
  driver->deleteCompiledCommands(list);
}

TEST_F(PrimitiveTest, CompiledCommandsRecordAndReplay) {
  // Command 1 opens a list and answers its number, which the caller needs for replaying and
  // deleting; command 2 closes it.
  const int32_t list = driver->setRenderState(RS_COMMAND, 1, nullptr);
  EXPECT_GT(list, 0);
  EXPECT_EQ(driver->getCommandsMode(), COMMANDS_COMPILING);
  driver->drawPrimitive(PRIM_QUADS, VERTEX_POSITION, 4, square.data());
  EXPECT_EQ(driver->setRenderState(RS_COMMAND, 2, nullptr), 0);
  EXPECT_EQ(driver->getCommandsMode(), COMMANDS_IMMEDIATE);
  EXPECT_FALSE(lit(0.5f, 0.5f));  // compiled only
  EXPECT_EQ(driver->renderCompiledCommands(list), 1);
  EXPECT_TRUE(lit(0.5f, 0.5f));
  // A list number of -1 is refused with 0 by both replay and delete, and the last check shows that
  // no OpenGL error is left behind.
  EXPECT_EQ(driver->renderCompiledCommands(-1), 0);
  EXPECT_EQ(driver->deleteCompiledCommands(-1), 0);
  EXPECT_EQ(driver->deleteCompiledCommands(list), 1);
  EXPECT_FALSE(glIsList(GLuint(list)));
  EXPECT_EQ(driver->setRenderState(RS_COMMAND, 8, nullptr), 0);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(PrimitiveTest, CompileAndExecuteDrawsWhileRecording) {
  // Command 4 records and draws in the same pass, so the square is visible without replaying the
  // list.
  const int32_t list = driver->setRenderState(RS_COMMAND, 4, nullptr);
  EXPECT_GT(list, 0);
  driver->drawPrimitive(PRIM_QUADS, VERTEX_POSITION, 4, square.data());
  driver->setRenderState(RS_COMMAND, 2, nullptr);
  EXPECT_TRUE(lit(0.5f, 0.5f));
  driver->deleteCompiledCommands(list);
}

TEST_F(PrimitiveTest, TheOutermostEndOf3DEndsTheCommandsMode) {
  driver->begin3D();
  const int32_t list = driver->setRenderState(RS_COMMAND, 1, nullptr);
  EXPECT_EQ(driver->getCommandsMode(), COMMANDS_COMPILING);
  // The list is closed directly in OpenGL, behind the driver's back, so its mode still says
  // compiling and end3D alone has to reset it.
  glEndList();
  driver->end3D();
  EXPECT_EQ(driver->getCommandsMode(), COMMANDS_IMMEDIATE);
  driver->deleteCompiledCommands(list);
}

TEST_F(PrimitiveTest, FontStateKeepsItsSettingsClassWide) {
  // The answer depends on the packet: command 1 gives -1 without one and 1 with one.
  EXPECT_EQ(driver->setRenderState(RS_FONT, 1, nullptr), -1);
  FONTPACKET packet;
  packet.space = 7;
  packet.size = 11;
  EXPECT_EQ(driver->setRenderState(RS_FONT, 1, &packet), 1);
  // Command 2 answers -1 even with a packet and leaves the user font switched on; it takes command
  // 16 to switch it off.
  EXPECT_EQ(driver->setRenderState(RS_FONT, 2, &packet), -1);
  EXPECT_TRUE(DriverOpenGL::m_useUserFont);
  driver->setRenderState(RS_FONT, 4, &packet);
  driver->setRenderState(RS_FONT, 8, &packet);
  EXPECT_FLOAT_EQ(DriverOpenGL::m_userFontSpace, 7);
  EXPECT_FLOAT_EQ(DriverOpenGL::m_userFontSize, 11);
  EXPECT_EQ(driver->setRenderState(RS_FONT, 16, nullptr), -1);
  EXPECT_FALSE(DriverOpenGL::m_useUserFont);
  EXPECT_EQ(driver->setRenderState(RS_FONT, 4, nullptr), -1);  // no packet: nothing copied
  EXPECT_FLOAT_EQ(DriverOpenGL::m_userFontSpace, 7);
  // These are static members shared by all drivers, so the 7 and 11 would otherwise carry over
  // into later tests.
  DriverOpenGL::m_userFontSpace = DriverOpenGL::m_userFontSize = 16;
}

}  // namespace

/*
 * Drives setRenderState one state type at a time and compares the outcome with what OpenGL itself
 * reports. The second argument is a command, read as a whole number for some types and as combined
 * bits for others, and the third is an optional record that the driver may also write back to.
 * Tests therefore check the answer to a null record, the order in which bits are handled and the
 * values left in the record. Further tests cover getRenderSettingValue, the push and pop of state,
 * and the polygon stipple levels, which are checked both as patterns and as drawn pixels.
 */
#include "gldriver/tests/gui/GuiFixture.h"

#include <bit>
#include <cstring>
#include <memory>

#include "gldriver/RenderRecords.h"
#include "platform/wgl/Wgl.h"

namespace {

using Rgba = std::array<uint8_t, 4>;

// Opens a driver for each test and offers a light packet and a full-screen quad for the tests that
// need them.
class RenderStateTest : public GuiDriverTest {
protected:
  void SetUp() override {
    GuiDriverTest::SetUp();
    driver = openDriver();
    ASSERT_TRUE(driver);
  }

  // Builds a packet for a plain point light. Only the diffuse red varies, so a test can tell from
  // it which packet ended up in which OpenGL light.
  LIGHTPACKET pointLight(float red) {
    LIGHTPACKET packet;
    packet.directional = false;
    // The fourth component is 0, which OpenGL would take as directional. The driver has to write 1
    // for a point light, as the slot test checks.
    const float position[4] = {1, 2, 3, 0};
    const float ambient[4] = {0.1f, 0.1f, 0.1f, 1};
    const float diffuse[4] = {red, 0.5f, 0.25f, 1};
    const float specular[4] = {1, 1, 1, 1};
    std::memcpy(packet.position, position, sizeof position);
    std::memcpy(packet.ambient, ambient, sizeof ambient);
    std::memcpy(packet.diffuse, diffuse, sizeof diffuse);
    std::memcpy(packet.specular, specular, sizeof specular);
    packet.constantAttenuation = 1;
    packet.linearAttenuation = 0;
    packet.quadraticAttenuation = 0;
    packet.spot = false;
    // Has no effect while spot is false: the driver then uses 180, OpenGL's value for a light that
    // shines in every direction.
    packet.spotCutoff = 30;
    packet.spotExponent = 0;
    packet.direction[0] = 0;
    packet.direction[1] = 0;
    packet.direction[2] = -1;
    return packet;
  }

  // Draws a white quad over the whole viewport, unlit and untextured, onto black.
  void drawFullQuad() {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    // With identity matrices the corners at -1 and 1 are the edges of the view volume, so the quad
    // fills whatever viewport is set. Polygon stipple is left alone, since two tests draw through
    // it.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
  }
};

TEST_F(RenderStateTest, UnknownTypeAnswersZero) {
  EXPECT_EQ(driver->setRenderState(RENDERSTATE(0x400000), 1, nullptr), 0);
  // The type must be one known value: two low bits together are refused, although
  // getRenderSettingValue does accept combined types.
  EXPECT_EQ(driver->setRenderState(RENDERSTATE(0x3), 1, nullptr), 0);
}

TEST_F(RenderStateTest, DepthSaveAndRestoreTheFunction) {
  EXPECT_EQ(driver->setRenderState(RS_DEPTH, 256, nullptr), 1);
  EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LEQUAL);
  // Command 32 sets GL_ALWAYS after keeping the function in force, and 16 brings that function
  // back.
  driver->setRenderState(RS_DEPTH, 32, nullptr);
  EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_ALWAYS);
  driver->setRenderState(RS_DEPTH, 16, nullptr);
  EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LEQUAL);
}

TEST_F(RenderStateTest, DepthCommands) {
  // Pairs each comparison command with its OpenGL function. GL_ALWAYS comes last, and the check
  // after the loop relies on that.
  const struct {
    uint32_t command;
    GLenum function;
  } functions[] = {{64, GL_NEVER},    {128, GL_LESS},    {512, GL_GREATER}, {1024, GL_GEQUAL},
                   {2048, GL_EQUAL},  {4096, GL_NOTEQUAL}, {8192, GL_ALWAYS}};
  for (const auto& c : functions) {
    driver->setRenderState(RS_DEPTH, c.command, nullptr);
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GLint(c.function)) << c.command;
  }
  // Depth commands are whole numbers, so 3 does not mean 1 and 2 together.
  driver->setRenderState(RS_DEPTH, 3, nullptr);  // not a command: nothing changes
  EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_ALWAYS);
  driver->setRenderState(RS_DEPTH, 2, nullptr);
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  driver->setRenderState(RS_DEPTH, 1, nullptr);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  // 8 closes the depth buffer for writing and 4 opens it again, separately from the depth test
  // itself.
  driver->setRenderState(RS_DEPTH, 8, nullptr);
  EXPECT_EQ(integer(GL_DEPTH_WRITEMASK), GL_FALSE);
  driver->setRenderState(RS_DEPTH, 4, nullptr);
  EXPECT_EQ(integer(GL_DEPTH_WRITEMASK), GL_TRUE);
}

TEST_F(RenderStateTest, CullingCommands) {
  driver->setRenderState(RS_CULLING, 1, nullptr);
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  // Choosing the culled face or the winding leaves culling switched on, as the check after both
  // commands shows.
  driver->setRenderState(RS_CULLING, 8, nullptr);
  EXPECT_EQ(integer(GL_CULL_FACE_MODE), GL_FRONT);
  driver->setRenderState(RS_CULLING, 32, nullptr);
  EXPECT_EQ(integer(GL_FRONT_FACE), GL_CW);
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  // Any other command turns culling off.
  EXPECT_EQ(driver->setRenderState(RS_CULLING, 3, nullptr), 1);
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  // Setting 2 stands for culling being off, so the query answers 1 now.
  EXPECT_EQ(driver->getRenderSettingValue(RS_CULLING, 2), 1u);
}

TEST_F(RenderStateTest, ShadingCommands) {
  driver->setRenderState(RS_SHADING, 1, nullptr);
  EXPECT_EQ(integer(GL_SHADE_MODEL), GL_FLAT);
  driver->setRenderState(RS_SHADING, 2, nullptr);
  EXPECT_EQ(integer(GL_SHADE_MODEL), GL_SMOOTH);
  driver->setRenderState(RS_SHADING, 4, nullptr);
  EXPECT_EQ(integer(GL_SHADE_MODEL), GL_SMOOTH);
  // An unknown command is not ignored here but falls back to flat shading; the model was smooth
  // just before, so the change shows.
  driver->setRenderState(RS_SHADING, 99, nullptr);
  EXPECT_EQ(integer(GL_SHADE_MODEL), GL_FLAT);
}

TEST_F(RenderStateTest, StencilFunctionAndOperations) {
  // Without a record the stencil function answers 0, where blending and scissor commands answer
  // -1.
  EXPECT_EQ(driver->setRenderState(RS_STENCIL, 4, nullptr), 0);
  // For command 4 the three numbers are the reference, the mask and a function code; code 6
  // becomes GL_EQUAL.
  StencilRecord function{3, 0x7, 6};
  EXPECT_EQ(driver->setRenderState(RS_STENCIL, 4, &function), 1);
  EXPECT_EQ(integer(GL_STENCIL_FUNC), GL_EQUAL);
  EXPECT_EQ(integer(GL_STENCIL_REF), 3);
  EXPECT_EQ(integer(GL_STENCIL_VALUE_MASK), 7);
  // For command 16 the same three fields are operation codes for stencil fail, depth fail and
  // pass: 6 is replace, 3 is increment and 9 is zero.
  StencilRecord operations{6, 3, 9};
  driver->setRenderState(RS_STENCIL, 16, &operations);
  EXPECT_EQ(integer(GL_STENCIL_FAIL), GL_REPLACE);
  EXPECT_EQ(integer(GL_STENCIL_PASS_DEPTH_FAIL), GL_INCR);
  EXPECT_EQ(integer(GL_STENCIL_PASS_DEPTH_PASS), GL_ZERO);
  driver->setRenderState(RS_STENCIL, 1, nullptr);
  EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
  driver->setRenderState(RS_STENCIL, 2, nullptr);
  EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
}

TEST_F(RenderStateTest, BlendOnOffAndFunctions) {
  // Switching on and choosing the function go in one call: 0x2 enables blending and 0x4 sets one
  // plus one.
  driver->setRenderState(RS_BLEND, 0x2 | 0x4, nullptr);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(integer(GL_BLEND_SRC), GL_ONE);
  EXPECT_EQ(integer(GL_BLEND_DST), GL_ONE);
  // 0x2 finding blending on leaves 0x1 unread.
  driver->setRenderState(RS_BLEND, 0x2 | 0x1, nullptr);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  // Without 0x2 the off bit is obeyed, and the function bit 0x20 still takes effect although
  // blending is now disabled.
  driver->setRenderState(RS_BLEND, 0x1 | 0x20, nullptr);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(integer(GL_BLEND_SRC), GL_SRC_ALPHA);
  EXPECT_EQ(integer(GL_BLEND_DST), GL_ONE);
  EXPECT_EQ(driver->setRenderState(RS_BLEND, 0x40, nullptr), -1);
  // This record holds OpenGL's own constants, unlike the stencil record with its small code
  // numbers.
  BlendRecord record{GL_DST_COLOR, GL_ZERO};
  EXPECT_EQ(driver->setRenderState(RS_BLEND, 0x40, &record), 1);
  EXPECT_EQ(integer(GL_BLEND_SRC), GL_DST_COLOR);
  driver->setRenderState(RS_BLEND, 0x10, nullptr);
  EXPECT_EQ(integer(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
}

TEST_F(RenderStateTest, LightSlotsAreTakenAndGivenBack) {
  LIGHTPACKET first = pointLight(0.9f);
  LIGHTPACKET second = pointLight(0.8f);
  LIGHTPACKET third = pointLight(0.7f);
  // The driver picks a free light and writes its index into the packet, which must be kept because
  // the index is needed to switch that light off.
  EXPECT_EQ(driver->setRenderState(RS_LIGHT, 0x4, &first), 1);
  EXPECT_EQ(driver->setRenderState(RS_LIGHT, 0x4, &second), 1);
  EXPECT_EQ(first.slot, 0);
  EXPECT_EQ(second.slot, 1);
  EXPECT_EQ(driver->getNumOfLights(), 2);
  EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
  GLfloat diffuse[4];
  glGetLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
  EXPECT_FLOAT_EQ(diffuse[0], 0.8f);
  GLfloat cutoff = 0;
  glGetLightfv(GL_LIGHT1, GL_SPOT_CUTOFF, &cutoff);
  EXPECT_FLOAT_EQ(cutoff, 180.0f);
  EXPECT_FLOAT_EQ(first.position[3], 1.0f);

  // 0x2 together with 0x4 and a packet switches off the one light named by its slot and frees that
  // slot.
  EXPECT_EQ(driver->setRenderState(RS_LIGHT, 0x4 | 0x2, &first), 1);
  EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
  EXPECT_EQ(driver->getNumOfLights(), 1);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));  // switching one light off leaves lighting on
  // Slot 0 is free again while slot 1 is still taken, so the new light gets the lowest free one.
  driver->setRenderState(RS_LIGHT, 0x4, &third);
  EXPECT_EQ(third.slot, 0);
  EXPECT_EQ(driver->setRenderState(RS_LIGHT, 0x4, nullptr), -1);
}

TEST_F(RenderStateTest, NinthLightDrivesLightZero) {
  // Eight separate copies, so that each packet can receive its own slot from 0 to 7.
  std::vector<LIGHTPACKET> packets(8, pointLight(0.5f));
  for (auto& packet : packets) driver->setRenderState(RS_LIGHT, 0x4, &packet);
  EXPECT_EQ(packets[7].slot, 7);
  LIGHTPACKET ninth = pointLight(0.125f);
  driver->setRenderState(RS_LIGHT, 0x4, &ninth);
  // No slot is left, so the packet gets -1, yet its values still go to light 0 and overwrite the
  // first light there. The count stays at 8.
  EXPECT_EQ(ninth.slot, -1);
  GLfloat diffuse[4];
  glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  EXPECT_FLOAT_EQ(diffuse[0], 0.125f);
  EXPECT_EQ(driver->getNumOfLights(), 8);
}

TEST_F(RenderStateTest, SpotExponentIsCappedAndWrittenBack) {
  LIGHTPACKET spot = pointLight(1.0f);
  spot.spot = true;
  // OpenGL accepts spot exponents up to 128 and raises an error beyond that, so the driver caps
  // the value and stores the capped one in the packet.
  spot.spotExponent = 200;
  spot.spotCutoff = 25;
  driver->setRenderState(RS_LIGHT, 0x4, &spot);
  EXPECT_FLOAT_EQ(spot.spotExponent, 128.0f);
  GLfloat value = 0;
  glGetLightfv(GL_LIGHT0, GL_SPOT_EXPONENT, &value);
  EXPECT_FLOAT_EQ(value, 128.0f);
  glGetLightfv(GL_LIGHT0, GL_SPOT_CUTOFF, &value);
  EXPECT_FLOAT_EQ(value, 25.0f);
}

TEST_F(RenderStateTest, DirectionalLightTakesItsDirectionAsPosition) {
  LIGHTPACKET sun = pointLight(1.0f);
  sun.directional = true;
  sun.direction[0] = 0;
  sun.direction[1] = 1;
  sun.direction[2] = 0;
  // OpenGL transforms a light's position by the current modelview matrix; with identity the values
  // read back equal those sent.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  driver->setRenderState(RS_LIGHT, 0x4, &sun);
  EXPECT_FLOAT_EQ(sun.position[3], 0.0f);
  GLfloat position[4];
  glGetLightfv(GL_LIGHT0, GL_POSITION, position);
  // The position of pointLight() was (1, 2, 3), so the 1 in y, with 0 as the last component, must
  // come from the direction (0, 1, 0).
  EXPECT_FLOAT_EQ(position[1], 1.0f);
  EXPECT_FLOAT_EQ(position[3], 0.0f);
}

TEST_F(RenderStateTest, LightingOffReturnsBeforeTheModelBits) {
  // Without a packet 0x2 switches lighting off as a whole and ends the call, so the model bit 0x8
  // beside it has no effect.
  EXPECT_EQ(driver->setRenderState(RS_LIGHT, 0x2 | 0x8, nullptr), 1);
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_EQ(integer(GL_LIGHT_MODEL_TWO_SIDE), GL_FALSE);
  EXPECT_EQ(driver->getRenderSettingValue(RS_LIGHT, 2), 1u);
  // With 0x1 the call goes on, and every model bit given with it is applied in the same call.
  driver->setRenderState(RS_LIGHT, 0x1 | 0x8 | 0x40 | 0x400, nullptr);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_EQ(integer(GL_LIGHT_MODEL_TWO_SIDE), GL_TRUE);
  EXPECT_EQ(integer(GL_LIGHT_MODEL_LOCAL_VIEWER), GL_TRUE);
  EXPECT_TRUE(glIsEnabled(GL_NORMALIZE));
  driver->setRenderState(RS_LIGHT, 0x10 | 0x20 | 0x800, nullptr);
  EXPECT_EQ(integer(GL_LIGHT_MODEL_TWO_SIDE), GL_FALSE);
  EXPECT_FALSE(glIsEnabled(GL_NORMALIZE));
  LIGHTPACKET ambient = pointLight(1.0f);
  ambient.ambient[0] = 0.75f;
  // 0x200 takes the scene's ambient light from the packet's ambient colour; it is a setting of the
  // light model, not of a single light.
  driver->setRenderState(RS_LIGHT, 0x200, &ambient);
  GLfloat model[4];
  glGetFloatv(GL_LIGHT_MODEL_AMBIENT, model);
  EXPECT_FLOAT_EQ(model[0], 0.75f);
}

TEST_F(RenderStateTest, MaterialCommands) {
  MaterialRecord material;
  // Above OpenGL's limit of 128, so the driver lowers it and writes 128 back into the record.
  material.shininess = 200;
  material.diffuse[1] = 0.375f;
  EXPECT_EQ(driver->setRenderState(RS_MATERIAL, 2, &material), 1);
  EXPECT_FLOAT_EQ(material.shininess, 128.0f);
  GLfloat value[4];
  // The back face is read because a material set for the front alone would pass unnoticed on the
  // front.
  glGetMaterialfv(GL_BACK, GL_SHININESS, value);
  EXPECT_FLOAT_EQ(value[0], 128.0f);
  glGetMaterialfv(GL_BACK, GL_DIFFUSE, value);
  EXPECT_FLOAT_EQ(value[1], 0.375f);
  // Commands 4 and 8 need the record and answer 0 without one.
  EXPECT_EQ(driver->setRenderState(RS_MATERIAL, 4, nullptr), 0);
  EXPECT_EQ(driver->setRenderState(RS_MATERIAL, 8, nullptr), 0);
  material.clearColor[2] = 0.5f;
  // Command 8 sets the clear colour, which is why it is read from OpenGL's clear value and not
  // from the material.
  driver->setRenderState(RS_MATERIAL, 8, &material);
  glGetFloatv(GL_COLOR_CLEAR_VALUE, value);
  EXPECT_FLOAT_EQ(value[2], 0.5f);
  material.currentColor[0] = 0.25f;
  driver->setRenderState(RS_MATERIAL, 16, &material);
  glGetFloatv(GL_CURRENT_COLOR, value);
  EXPECT_FLOAT_EQ(value[0], 0.25f);
  driver->setRenderState(RS_MATERIAL, 32, nullptr);
  EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
  EXPECT_EQ(integer(GL_COLOR_MATERIAL_PARAMETER), GL_AMBIENT_AND_DIFFUSE);
  driver->setRenderState(RS_MATERIAL, 64, nullptr);
  EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
}

// The current-colour command takes a plain colour: nothing past its four floats is read or
// written (the sanitizer sees a record's shininess read past a heap colour).
TEST_F(RenderStateTest, CurrentColourTakesAPlainColour) {
  auto colour = std::make_unique<float[]>(4);
  colour[0] = 0.5f;
  colour[1] = 0.25f;
  colour[2] = 1.0f;
  colour[3] = 1.0f;
  // Command 16 reads four floats from the pointer itself. The material test passes a whole record
  // to the same command, which works because the current colour is at its start.
  EXPECT_EQ(driver->setRenderState(RS_MATERIAL, 16, colour.get()), 1);
  GLfloat value[4];
  glGetFloatv(GL_CURRENT_COLOR, value);
  EXPECT_FLOAT_EQ(value[0], 0.5f);
  EXPECT_FLOAT_EQ(value[1], 0.25f);
}

// Fog colour and density read the record; without one they change nothing.
TEST_F(RenderStateTest, FogColourAndDensityWithoutRecordChangeNothing) {
  GLfloat color[4] = {0.25f, 0.5f, 0.75f, 1.0f};
  GLfloat density = 0.5f;
  EXPECT_EQ(driver->setRenderState(RS_FOG, 4, color), 1);
  EXPECT_EQ(driver->setRenderState(RS_FOG, 8, &density), 1);
  // A missing record still answers 1 here, so the return value does not tell the caller that
  // nothing was set.
  EXPECT_EQ(driver->setRenderState(RS_FOG, 4, nullptr), 1);
  EXPECT_EQ(driver->setRenderState(RS_FOG, 8, nullptr), 1);
  GLfloat read[4];
  glGetFloatv(GL_FOG_COLOR, read);
  EXPECT_FLOAT_EQ(read[1], 0.5f);
  EXPECT_FLOAT_EQ(real(GL_FOG_DENSITY), 0.5f);
}

TEST_F(RenderStateTest, FogCommands) {
  driver->setRenderState(RS_FOG, 1, nullptr);
  EXPECT_TRUE(glIsEnabled(GL_FOG));
  driver->setRenderState(RS_FOG, 128, nullptr);
  EXPECT_EQ(integer(GL_FOG_MODE), GL_LINEAR);
  driver->setRenderState(RS_FOG, 64, nullptr);
  EXPECT_EQ(integer(GL_FOG_MODE), GL_EXP);
  GLfloat start = 2;
  GLfloat end = 40;
  // The start and end of the fog are each passed as a pointer to one float, without a record
  // around it.
  driver->setRenderState(RS_FOG, 256, &start);
  driver->setRenderState(RS_FOG, 512, &end);
  // A null pointer leaves the end distance alone, so 40 must still be there below.
  driver->setRenderState(RS_FOG, 512, nullptr);
  EXPECT_FLOAT_EQ(real(GL_FOG_START), 2.0f);
  EXPECT_FLOAT_EQ(real(GL_FOG_END), 40.0f);
  // Command 16 takes the fog depth from a vertex array and enables that array; 32 goes back to
  // fragment depth and disables it, so the two settings always change together.
  driver->setRenderState(RS_FOG, 16, nullptr);
  EXPECT_EQ(integer(GL_FOG_COORD_SRC), GL_FOG_COORD);
  EXPECT_TRUE(glIsEnabled(GL_FOG_COORD_ARRAY));
  driver->setRenderState(RS_FOG, 32, nullptr);
  EXPECT_EQ(integer(GL_FOG_COORD_SRC), GL_FRAGMENT_DEPTH);
  EXPECT_FALSE(glIsEnabled(GL_FOG_COORD_ARRAY));
  driver->setRenderState(RS_FOG, 2, nullptr);
  EXPECT_FALSE(glIsEnabled(GL_FOG));
}

TEST_F(RenderStateTest, ViewCommands) {
  EXPECT_EQ(driver->setRenderState(RS_VIEW, 0x2, nullptr), 0);
  ViewRecord view{};
  const float ortho[6] = {-2, 2, -1, 1, 0.5f, 10};
  std::copy(ortho, ortho + 6, view.words);
  // The texture matrix is made current first, so the query after the call shows that the driver
  // leaves the modelview matrix selected.
  glMatrixMode(GL_TEXTURE);
  EXPECT_EQ(driver->setRenderState(RS_VIEW, 0x2, &view), 1);
  EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
  GLfloat m[16];
  glGetFloatv(GL_PROJECTION_MATRIX, m);
  EXPECT_FLOAT_EQ(m[0], 0.5f);  // 2 / (right - left)

  ViewRecord lookAt{};
  // Three points in a row: the eye at (0, 0, 5), the target at the origin and the up direction +y.
  // The world therefore moves back by 5 along z.
  const float words[9] = {0, 0, 5, 0, 0, 0, 0, 1, 0};
  std::copy(words, words + 9, lookAt.words);
  driver->setRenderState(RS_VIEW, 0x4, &lookAt);
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  EXPECT_FLOAT_EQ(m[14], -5.0f);

  ViewRecord perspective{};
  const float eye[6] = {0, 0, 10, 0, 0, 0};
  std::copy(eye, eye + 6, perspective.words);
  perspective.words[6] = 0;   // roll: up is +y
  perspective.words[7] = 90;  // field of view
  perspective.words[8] = 1;   // aspect
  perspective.words[10] = 1;
  perspective.words[11] = 100;
  // This command sets both matrices from one record, the projection from the field of view and the
  // modelview from the eye and target.
  driver->setRenderState(RS_VIEW, 0x8, &perspective);
  glGetFloatv(GL_PROJECTION_MATRIX, m);
  // Half of the 90 degrees counts here, so the element is cot(45 degrees) = 1.
  EXPECT_NEAR(m[5], 1.0f, 1e-6);  // cot(45 degrees)
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  EXPECT_NEAR(m[5], 1.0f, 1e-6);
  // The eye is 10 in front of the target, which moves the scene to z = -10.
  EXPECT_NEAR(m[14], -10.0f, 1e-5);

  ViewRecord viewport{};
  viewport.viewport[0] = 1;
  viewport.viewport[1] = 2;
  viewport.viewport[2] = 30;
  viewport.viewport[3] = 40;
  // The viewport is passed through the record's integer viewport field instead of its float words.
  driver->setRenderState(RS_VIEW, 0x10, &viewport);
  GLint box[4];
  glGetIntegerv(GL_VIEWPORT, box);
  EXPECT_EQ(box[2], 30);
  EXPECT_EQ(box[3], 40);
}

TEST_F(RenderStateTest, ScissorBuffersAndUnpack) {
  EXPECT_EQ(driver->setRenderState(RS_SCISSOR, 4, nullptr), -1);
  // The order is x, y, width and height, so element 3 of the box read back is the height 10.
  RectRecord box{3, 4, 20, 10};
  EXPECT_EQ(driver->setRenderState(RS_SCISSOR, 4, &box), 1);
  GLint read[4];
  glGetIntegerv(GL_SCISSOR_BOX, read);
  EXPECT_EQ(read[0], 3);
  EXPECT_EQ(read[3], 10);
  driver->setRenderState(RS_SCISSOR, 1, nullptr);
  EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
  driver->setRenderState(RS_SCISSOR, 2, nullptr);
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));

  // An unknown draw buffer command answers -1, while the unknown read buffer command 7 further
  // down answers 1 and keeps the front buffer selected.
  EXPECT_EQ(driver->setRenderState(RS_DRAWBUFFER, 3, nullptr), -1);
  EXPECT_EQ(driver->setRenderState(RS_DRAWBUFFER, 1, nullptr), 1);
  EXPECT_EQ(integer(GL_DRAW_BUFFER), GL_FRONT);
  EXPECT_EQ(driver->setRenderState(RS_DRAWBUFFER, 2, nullptr), 1);
  EXPECT_EQ(integer(GL_DRAW_BUFFER), GL_BACK);
  EXPECT_EQ(driver->setRenderState(RS_READBUFFER, 1, nullptr), 1);
  EXPECT_EQ(integer(GL_READ_BUFFER), GL_FRONT);
  EXPECT_EQ(driver->setRenderState(RS_READBUFFER, 7, nullptr), 1);
  EXPECT_EQ(integer(GL_READ_BUFFER), GL_FRONT);

  int32_t rowLength = 64;
  EXPECT_EQ(driver->setRenderState(RS_DATAUNPACK, 1, &rowLength), 1);
  EXPECT_EQ(integer(GL_UNPACK_ROW_LENGTH), 64);
  // The row length stays in force for every later upload, so it has to be set back to 0 once the
  // data is used.
  EXPECT_EQ(driver->setRenderState(RS_DATAUNPACK, 2, nullptr), 1);
  EXPECT_EQ(integer(GL_UNPACK_ROW_LENGTH), 0);
  EXPECT_EQ(driver->setRenderState(RS_DATAUNPACK, 3, nullptr), 0);

  EXPECT_EQ(driver->setRenderState(RS_DATAMODE, 2, nullptr), 1);
  EXPECT_EQ(driver->getDataMode(), 2);
  EXPECT_EQ(driver->setRenderState(RS_DATAMODE, 8, nullptr), 1);
  EXPECT_EQ(driver->setRenderState(RS_DATAMODE, 16, nullptr), 0);
  EXPECT_EQ(driver->setRenderState(RS_BUFFERREGION, 5, nullptr), 1);
  // Command 4 works on a rectangle and answers -1 without one; command 1 needs no record.
  EXPECT_EQ(driver->setRenderState(RS_SWAP, 4, nullptr), -1);
  EXPECT_EQ(driver->setRenderState(RS_SWAP, 4, &box), 1);
  EXPECT_EQ(driver->setRenderState(RS_SWAP, 1, nullptr), 1);
}

TEST_F(RenderStateTest, TextureUnits) {
  // OpenGL keeps two selections, the unit for texture state and the unit for coordinate arrays.
  // These bits together move both to unit 1.
  EXPECT_EQ(driver->setRenderState(RS_TEXSTAGE, 0x20 | 0x1, nullptr), 1);
  EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
  EXPECT_EQ(integer(GL_CLIENT_ACTIVE_TEXTURE), GL_TEXTURE1);
  driver->setRenderState(RS_TEXSTAGE, 0x1, nullptr);
  EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
  // Without 0x20 the array unit falls back to 0 while the other selection stays at 1, so the array
  // unit is not carried over from the previous call.
  EXPECT_EQ(integer(GL_CLIENT_ACTIVE_TEXTURE), GL_TEXTURE0);
  driver->setRenderState(RS_TEXSTAGE, 0x10 | 0x40, nullptr);
  EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
}

TEST_F(RenderStateTest, OcclusionWithoutQueries) {
  EXPECT_EQ(driver->setRenderState(RS_OCCLUSION, 16, nullptr), 1);
  // Command 1 closes the colour and depth buffers for writing, so that what is drawn next leaves
  // no trace; command 2 opens them again.
  EXPECT_EQ(driver->setRenderState(RS_OCCLUSION, 1, nullptr), 1);
  GLboolean mask[4];
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  EXPECT_FALSE(mask[0]);
  EXPECT_EQ(integer(GL_DEPTH_WRITEMASK), GL_FALSE);
  EXPECT_EQ(driver->setRenderState(RS_OCCLUSION, 4, nullptr), 0);
  EXPECT_EQ(driver->setRenderState(RS_OCCLUSION, 2, nullptr), 1);
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  EXPECT_TRUE(mask[0]);
  int32_t size = 8;
  EXPECT_EQ(driver->setRenderState(RS_OCCLUSION, 32, nullptr), 1);
  EXPECT_EQ(driver->setRenderState(RS_OCCLUSION, 64, &size), 1);
  EXPECT_EQ(driver->setRenderState(RS_OCCLUSION, 512, nullptr), 0);
  EXPECT_EQ(driver->setRenderState(RS_OCCLUSION, 256, nullptr), 1);
  // Occlusion commands are whole numbers too: 3 is refused, not taken as 1 and 2.
  EXPECT_EQ(driver->setRenderState(RS_OCCLUSION, 3, nullptr), 0);
}

TEST_F(RenderStateTest, ModeLineWidthIgnoresTheLaterBits) {
  RenderModeRecord record;
  record.lineWidth = 3;
  record.offsetFactor = 2;
  // Polygon fill (an earlier step) applies; offset and offset-fill (later steps) do not.
  driver->setRenderState(RS_MODE, 0x10, nullptr);
  // 0x20 ends the call once the width is set, so the offset factor of 2 in the record is not used.
  // The same width also becomes the point size.
  EXPECT_EQ(driver->setRenderState(RS_MODE, 0x20 | 0x8 | 0x40 | 0x80, &record), 1);
  EXPECT_FLOAT_EQ(real(GL_LINE_WIDTH), 3.0f);
  EXPECT_FLOAT_EQ(real(GL_POINT_SIZE), 3.0f);
  GLint modes[2];
  glGetIntegerv(GL_POLYGON_MODE, modes);
  EXPECT_EQ(modes[0], GL_FILL);
  EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
  EXPECT_FLOAT_EQ(real(GL_POLYGON_OFFSET_FACTOR), 0.0f);
}

TEST_F(RenderStateTest, ModePolygonAndSmoothingBits) {
  driver->setRenderState(RS_MODE, 0x8 | 0x10000000, nullptr);
  // OpenGL reports two modes, the front face first and the back face second.
  GLint modes[2];
  glGetIntegerv(GL_POLYGON_MODE, modes);
  EXPECT_EQ(modes[0], GL_LINE);
  EXPECT_EQ(modes[1], GL_FILL);
  // Setting 8 is still reported as in force although the front face is now drawn as lines.
  EXPECT_EQ(driver->getRenderSettingValue(RS_MODE, 8), 1u);
  driver->setRenderState(RS_MODE, 0x8000000, nullptr);
  glGetIntegerv(GL_POLYGON_MODE, modes);
  EXPECT_EQ(modes[1], GL_LINE);
  EXPECT_EQ(driver->getRenderSettingValue(RS_MODE, 16), 1u);
  driver->setRenderState(RS_MODE, 0x20000000, nullptr);
  glGetIntegerv(GL_POLYGON_MODE, modes);
  EXPECT_EQ(modes[0], GL_POINT);

  driver->setRenderState(RS_MODE, 0x1, nullptr);
  EXPECT_TRUE(glIsEnabled(GL_DITHER));
  EXPECT_EQ(integer(GL_PERSPECTIVE_CORRECTION_HINT), GL_FASTEST);
  driver->setRenderState(RS_MODE, 0x4, nullptr);
  EXPECT_FALSE(glIsEnabled(GL_DITHER));
  EXPECT_EQ(integer(GL_POLYGON_SMOOTH_HINT), GL_NICEST);

  driver->setRenderState(RS_MODE, 0x800, nullptr);
  EXPECT_EQ(driver->getRenderSettingValue(RS_MODE, 2048), 1u);
  driver->setRenderState(RS_MODE, 0x400, nullptr);
  EXPECT_EQ(driver->getRenderSettingValue(RS_MODE, 1024), 1u);

  // Starts from a different blend function, so that the one set along with point smoothing can be
  // seen to change.
  glBlendFunc(GL_ONE, GL_ONE);
  driver->setRenderState(RS_MODE, 0x1000, nullptr);
  EXPECT_TRUE(glIsEnabled(GL_POINT_SMOOTH));
  EXPECT_EQ(integer(GL_BLEND_SRC), GL_SRC_ALPHA);
  driver->setRenderState(RS_MODE, 0x2000, nullptr);
  EXPECT_FALSE(glIsEnabled(GL_POINT_SMOOTH));

  RenderModeRecord record;
  record.offsetFactor = 1.5f;
  record.offsetUnits = 4;
  // Without the line width bit 0x20 the call reaches the offset steps, unlike in the test before.
  driver->setRenderState(RS_MODE, 0x40 | 0x80, &record);
  EXPECT_FLOAT_EQ(real(GL_POLYGON_OFFSET_FACTOR), 1.5f);
  EXPECT_FLOAT_EQ(real(GL_POLYGON_OFFSET_UNITS), 4.0f);
  EXPECT_EQ(driver->getRenderSettingValue(RS_MODE, 128), 1u);
  driver->setRenderState(RS_MODE, 0x100, nullptr);
  EXPECT_EQ(driver->getRenderSettingValue(RS_MODE, 256), 1u);
}

TEST_F(RenderStateTest, ModeLineStipple) {
  EXPECT_EQ(driver->setRenderState(RS_MODE, 0x200, nullptr), -1);
  RenderModeRecord record;
  // The repeat count is taken from the coverage field and cut to a whole number: 3.7 gives 3.
  record.coverage = 3.7f;
  // OpenGL stipple patterns have 16 bits, so only the low half F0F0 remains and 1234 is dropped.
  record.linePattern = 0x1234F0F0;
  EXPECT_EQ(driver->setRenderState(RS_MODE, 0x200, &record), 1);
  EXPECT_EQ(integer(GL_LINE_STIPPLE_REPEAT), 3);
  EXPECT_EQ(integer(GL_LINE_STIPPLE_PATTERN), 0xF0F0);
  driver->setRenderState(RS_MODE, 0x40000000, nullptr);
  EXPECT_TRUE(glIsEnabled(GL_LINE_STIPPLE));
  driver->setRenderState(RS_MODE, 0x80000000u, nullptr);
  EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
}

TEST_F(RenderStateTest, ModeMakesTheContextCurrent) {
  // Opening a second driver makes its context current, which gives the mode call something to
  // change.
  auto other = openDriver();
  ASSERT_TRUE(other);
  EXPECT_EQ(Wgl::getCurrentContext(), other->getSystemContext()->context);
  EXPECT_EQ(driver->setRenderState(RS_MODE, 0x80000, nullptr), 1);
  EXPECT_EQ(Wgl::getCurrentContext(), driver->getSystemContext()->context);
  // 0x400000 makes the context current as well, this time for the other driver.
  other->setRenderState(RS_MODE, 0x400000, nullptr);
  EXPECT_EQ(Wgl::getCurrentContext(), other->getSystemContext()->context);
  other.reset();
}

TEST_F(RenderStateTest, SwapIntervalNeedsARecord) {
  RenderModeRecord record;
  record.swapInterval = 0;
  // The answer is 1 with and without a record, so it does not show whether an interval was set.
  EXPECT_EQ(driver->setRenderState(RS_MODE, 0x10000, nullptr), 1);
  EXPECT_EQ(driver->setRenderState(RS_MODE, 0x10000, &record), 1);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(RenderStateTest, SeparateSpecularWhenReported) {
  if (!driver->getDriverInfo().separateSpecular) GTEST_SKIP() << "not reported";
  driver->setRenderState(RS_LIGHT, 0x80, nullptr);
  EXPECT_EQ(integer(GL_LIGHT_MODEL_COLOR_CONTROL), GL_SEPARATE_SPECULAR_COLOR);
  driver->setRenderState(RS_LIGHT, 0x100, nullptr);
  EXPECT_EQ(integer(GL_LIGHT_MODEL_COLOR_CONTROL), GL_SINGLE_COLOR);
}

TEST_F(RenderStateTest, ArrayLockWithoutDrawReturnsToZero) {
  driver->setRenderState(RS_MODE, 0x4000, nullptr);
  EXPECT_EQ(driver->getArrayLockState(), 1);
  // The lock was asked for but never taken. Unlocking arrays that are not locked is an OpenGL
  // error, so the clean error state shows that no unlock was issued.
  driver->setRenderState(RS_MODE, 0x8000, nullptr);
  EXPECT_EQ(driver->getArrayLockState(), 0);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  // The immediate path takes no locks.
  driver->setRenderState(RS_MODE, 0x800000 | 0x4000, nullptr);
  EXPECT_EQ(driver->getArrayLockState(), 0);
}

TEST_F(RenderStateTest, OverlayProjectionPushesAndPops) {
  driver->viewport(0, 0, 100, 50);
  driver->setRenderState(RS_MODE, 0x2000000, nullptr);
  // Each stack starts at a depth of 1, so 2 means that one matrix was pushed on both.
  EXPECT_EQ(integer(GL_PROJECTION_STACK_DEPTH), 2);
  EXPECT_EQ(integer(GL_MODELVIEW_STACK_DEPTH), 2);
  GLfloat m[16];
  glGetFloatv(GL_PROJECTION_MATRIX, m);
  // The projection spans the viewport in pixels: 2 / 100 across and 2 / 50 up, so one unit is one
  // pixel.
  EXPECT_FLOAT_EQ(m[0], 2.0f / 100.0f);
  EXPECT_FLOAT_EQ(m[5], 2.0f / 50.0f);
  driver->setRenderState(RS_MODE, 0x4000000, nullptr);
  EXPECT_EQ(integer(GL_PROJECTION_STACK_DEPTH), 1);
  EXPECT_EQ(integer(GL_MODELVIEW_STACK_DEPTH), 1);
  EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
}

TEST_F(RenderStateTest, PushRenderingStateSavesTheModeGroups) {
  glDepthFunc(GL_LESS);
  glLineWidth(1);
  // The mask selects groups of state; 0x5 covers the line width, the depth function and the depth
  // test, which are all changed before the pop.
  driver->pushRenderingState(0x5);
  EXPECT_EQ(integer(GL_ATTRIB_STACK_DEPTH), 1);
  glDepthFunc(GL_GREATER);
  glLineWidth(4);
  glDisable(GL_DEPTH_TEST);
  driver->popRenderingState();
  EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LESS);
  EXPECT_FLOAT_EQ(real(GL_LINE_WIDTH), 1.0f);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));

  // 0x400 covers the viewport, so the width returns to that of the driver after the pop.
  driver->pushRenderingState(0x400);
  driver->viewport(1, 1, 10, 10);
  driver->popRenderingState();
  GLint box[4];
  glGetIntegerv(GL_VIEWPORT, box);
  EXPECT_EQ(box[2], kWidth);
}

TEST_F(RenderStateTest, ThreeDBracketNests) {
  EXPECT_EQ(driver->begin3D(), 1);
  driver->begin3D();
  driver->end3D();
  // Brackets are counted, so the inner end3D leaves the driver in 3D rendering and the outer one
  // ends it.
  EXPECT_TRUE(driver->isIn3DRendering());
  driver->end3D();
  EXPECT_FALSE(driver->isIn3DRendering());
  EXPECT_EQ(driver->getCommandsMode(), COMMANDS_IMMEDIATE);
}

TEST_F(RenderStateTest, SettingQuery) {
  // 0xFFFFFFFF means that the query has no answer for this pair of type and setting, which differs
  // from 0 for a setting that is off.
  EXPECT_EQ(driver->getRenderSettingValue(RS_MODE, 4), 0xFFFFFFFFu);
  EXPECT_EQ(driver->getRenderSettingValue(RS_LIGHT, 1), 1u);
  EXPECT_EQ(driver->getRenderSettingValue(RS_DEPTH, 1), 1u);
  EXPECT_EQ(driver->getRenderSettingValue(RS_DEPTH, 2), 0u);
  EXPECT_EQ(driver->getRenderSettingValue(RS_CULLING, 1), 0u);
  EXPECT_EQ(driver->getRenderSettingValue(RS_TEXTURE, 2048), 1u);
  EXPECT_EQ(driver->getRenderSettingValue(RS_TEXTURE, 4096), 0u);
  EXPECT_EQ(driver->getRenderSettingValue(RS_FOG, 1), 0xFFFFFFFFu);
  EXPECT_EQ(driver->getRenderSettingValue(RS_LIGHT, 3), 0xFFFFFFFFu);
  // The mode bit wins over the others.
  EXPECT_EQ(driver->getRenderSettingValue(RS_MODE | RS_LIGHT, 1), 0xFFFFFFFFu);
}

// The polygon stipple in force, as 128 bytes.
std::array<uint8_t, 128> currentStipple() {
  // A polygon stipple is 32 x 32 bits, which is 32 rows of 4 bytes.
  std::array<uint8_t, 128> bytes{};
  glGetPolygonStipple(bytes.data());
  return bytes;
}

TEST_F(RenderStateTest, StippleLevelsFollowTheDitherMatrix) {
  driver->setStipple(1.0f);
  for (int level = 0; level < DriverOpenGL::kStippleLevels; ++level) {
    EXPECT_GT(driver->getStippleList(level), 0) << level;
    const uint8_t* pattern = driver->getStipplePattern(level);
    int bits = 0;
    // Counts the bits of one 8 x 8 tile: a pattern row has 4 bytes, so steps of 4 visit the first
    // byte of rows 0 to 7.
    for (int i = 0; i < 8 * 4; i += 4) bits += std::popcount(pattern[i]);
    // A tile row is repeated four times across and the tile four times down.
    for (int row = 0; row < 32; ++row) {
      for (int byte = 0; byte < 4; ++byte) {
        ASSERT_EQ(pattern[row * 4 + byte], pattern[(row % 8) * 4]) << level;
      }
    }
    if (level != 32) {
      // A pixel is drawn where the matrix entry is at least the level, so level n leaves out the n
      // entries from 0 to n - 1.
      EXPECT_EQ(bits, 64 - level) << level;
    }
  }
  // Level 1 leaves out only the matrix's 0 at row 0, column 0 (the most significant bit).
  EXPECT_EQ(driver->getStipplePattern(1)[0], 0x7F);
  // Row 1 holds no entry below 1, so all eight of its pixels are drawn.
  EXPECT_EQ(driver->getStipplePattern(1)[4], 0xFF);
  // Level 62 keeps only the 62 and 63 entries: row 3 column 4 and row 7 column 0.
  EXPECT_EQ(driver->getStipplePattern(62)[3 * 4], 0x08);
  // The set bit is the leftmost one, column 0. 0x08 in row 3 is the fifth bit from the left,
  // column 4.
  EXPECT_EQ(driver->getStipplePattern(62)[7 * 4], 0x80);
  EXPECT_EQ(driver->getStipplePattern(62)[0], 0x00);
}

TEST_F(RenderStateTest, SetStippleSelectsTheLevel) {
  // The level is 64 * (1 - coverage): 1.0 gives level 0 with every pixel, 0.5 gives 32 and 0.0
  // gives the empty level 64. Values outside 0 to 1 give the full pattern.
  const struct {
    float coverage;
    uint8_t even;
    uint8_t odd;
  } cases[] = {{1.0f, 0xFF, 0xFF}, {0.5f, 0xAA, 0x55}, {0.0f, 0x00, 0x00},
               {-0.2f, 0xFF, 0xFF}, {1.5f, 0xFF, 0xFF}};
  for (const auto& c : cases) {
    driver->setStipple(c.coverage);
    const auto bytes = currentStipple();
    for (int row = 0; row < 32; ++row) {
      for (int byte = 0; byte < 4; ++byte) {
        ASSERT_EQ(bytes[row * 4 + byte], row % 2 == 0 ? c.even : c.odd) << c.coverage;
      }
    }
  }
  EXPECT_FALSE(glIsEnabled(GL_POLYGON_STIPPLE));  // setStipple does not enable stippling
}

TEST_F(RenderStateTest, PolygonStippleDrawsTheCheckerboard) {
  // The coverage comes from the record, so without one there is nothing to choose a level from.
  EXPECT_EQ(driver->setRenderState(RS_MODE, 0x20000, nullptr), -1);
  RenderModeRecord record;
  record.coverage = 0.5f;
  EXPECT_EQ(driver->setRenderState(RS_MODE, 0x20000, &record), 1);
  // Unlike setStipple on its own, the mode bit also enables stippling.
  EXPECT_TRUE(glIsEnabled(GL_POLYGON_STIPPLE));
  drawFullQuad();
  std::vector<uint8_t> pixels(kWidth * kHeight * 4);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // Window row y uses pattern row y mod 32: even rows 0xAA (columns 0, 2, ...), odd rows 0x55.
  int wrong = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool drawn = pixels[(y * kWidth + x) * 4] == 255;
      // Drawn where x and y are both even or both odd: 0xAA sets columns 0, 2, 4 and 6 counted
      // from the left, and 0x55 the others.
      const bool expected = (y % 2 == 0) == (x % 2 == 0);
      // Mismatches are summed and checked once, so a wrong pattern gives one failure with a count
      // and not thousands of messages.
      wrong += drawn != expected;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(driver->setRenderState(RS_MODE, 0x40000, nullptr), 1);
  EXPECT_FALSE(glIsEnabled(GL_POLYGON_STIPPLE));
  drawFullQuad();
  // Pixel (1, 0) was a gap in the checkerboard, so white here proves that the pattern no longer
  // applies.
  EXPECT_EQ(readPixel(1, 0), (Rgba{255, 255, 255, 255}));
}

// The sparsest drawn level, 63, keeps one pixel of each 8x8 tile: the matrix's 63 at row 7,
// column 0. (The empty level 64 is checked through its pattern above: Mesa's llvmpipe draws
// every pixel for an all-zero stipple.)
TEST_F(RenderStateTest, SparsestStippleDrawsOnePixelATile) {
  RenderModeRecord record;
  // 64 * (1 - 1/64) = 63, the last level that still draws anything.
  record.coverage = 1.0f / 64.0f;
  EXPECT_EQ(driver->setRenderState(RS_MODE, 0x20000, &record), 1);
  drawFullQuad();
  std::vector<uint8_t> pixels(kWidth * kHeight * 4);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  int wrong = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool drawn = pixels[(y * kWidth + x) * 4] == 255;
      // One pixel in 64 is expected, 192 in all on 128 x 96. Row 7 is counted from the bottom, as
      // window rows are.
      wrong += drawn != (x % 8 == 0 && y % 8 == 7);
    }
  EXPECT_EQ(wrong, 0);
}

}  // namespace

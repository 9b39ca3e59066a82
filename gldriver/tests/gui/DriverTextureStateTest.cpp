/*
 * Drives the driver's texture render state with combined command bits and checks the result twice:
 * in the number the call answers and in what OpenGL itself then reports. Every command goes
 * through one helper, with a packet where image data, planes, an environment colour or a stored
 * texture name are involved. The first bind writes the generated name into the packet, so later
 * calls with that packet act on the same texture. Queries of texture parameters and images read
 * whatever is bound at that moment, so they have to follow a bind.
 */
#include "gldriver/tests/gui/GuiFixture.h"

#include <vector>

#include "gldriver/RenderRecords.h"

namespace {

class TextureStateTest : public GuiDriverTest {
protected:
  // The assertion is fatal, so googletest skips the test body when no driver opens and the helpers
  // can use the pointer unchecked.
  void SetUp() override {
    GuiDriverTest::SetUp();
    driver = openDriver();
    ASSERT_TRUE(driver);
  }

  // The answer depends on the command: a new name above 0, 1 for success without a new name, 0 for
  // an upload with nothing to load, -1 for a missing packet or an incomplete cube map.
  int32_t texture(uint32_t command, TEXTUREPACKET* packet = nullptr) {
    return driver->setRenderState(RS_TEXTURE, command, packet);
  }

  // A packet of an 8x8 RGBA image of one colour.
  TEXTUREPACKET rgbaPacket(uint8_t red) {
    // Refilling with zeros leaves green and blue at 0; the loop then sets only red and alpha in
    // each 4-byte pixel.
    image.assign(8 * 8 * 4, 0);
    for (size_t i = 0; i < image.size(); i += 4) {
      image[i] = red;
      image[i + 3] = 255;
    }
    TEXTUREPACKET packet;
    packet.pixelType = 6;
    packet.width = 8;
    packet.height = 8;
    // The packet only borrows these pixels. They belong to the fixture, so they outlive this
    // function, but the next call overwrites them for earlier packets too.
    packet.data[0] = image.data();
    return packet;
  }

  static GLint parameter(GLenum target, GLenum name) {
    GLint value = 0;
    glGetTexParameteriv(target, name, &value);
    return value;
  }

  std::vector<uint8_t> image;
};

TEST_F(TextureStateTest, ANewPacketHasTheDefaults) {
  const TEXTUREPACKET packet;
  EXPECT_EQ(packet.pixelType, 5u);
  EXPECT_EQ(packet.textureName, -1);
  EXPECT_EQ(packet.data[5], nullptr);
  EXPECT_EQ(packet.width, 0u);
  EXPECT_EQ(packet.generationFlags, 0u);
  EXPECT_EQ(packet.cubeMap, 0);
}

TEST_F(TextureStateTest, BindGeneratesANameOnceThenRebinds) {
  TEXTUREPACKET packet;
  const int32_t name = texture(0x200, &packet);
  EXPECT_GT(name, 0);
  EXPECT_EQ(packet.textureName, name);
  EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), name);
  // Unbinding first makes the next check meaningful: the old name can only be current again if the
  // second call really rebinds it.
  glBindTexture(GL_TEXTURE_2D, 0);
  EXPECT_EQ(texture(0x200, &packet), 1);
  EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), name);
  EXPECT_EQ(texture(0x400, &packet), 1);
  EXPECT_FALSE(glIsTexture(GLuint(name)));
}

TEST_F(TextureStateTest, CommandsThatNeedAPacketAnswerMinusOneWithout) {
  for (uint32_t command : {0x200u, 0x400u, 0x20000000u, 0x4000000u, 0x2000u, 0x4000u})
    EXPECT_EQ(texture(command), -1) << std::hex << command;
}

TEST_F(TextureStateTest, GenerateNameAnswersIt) {
  const int32_t name = texture(0x100);
  EXPECT_GT(name, 0);
  // No packet holds this name, so the test has to delete it itself.
  const GLuint gl = GLuint(name);
  glDeleteTextures(1, &gl);
}

TEST_F(TextureStateTest, OnAndOff) {
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(texture(0x800), 1);  // already off: nothing changes
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  texture(0x1000);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  // Switching texturing off must also switch off the texture coordinate array, so the array is
  // enabled here to make that visible.
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  EXPECT_EQ(texture(0x800), 1);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
  texture(0x40000000 | 0x1000);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_1D));
  texture(0x40000000 | 0x800);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_1D));
}

TEST_F(TextureStateTest, MipmappedUploadWithTrilinearFilters) {
  TEXTUREPACKET packet = rgbaPacket(200);
  EXPECT_GT(texture(0x8082204, &packet), 0);
  EXPECT_EQ(parameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
  EXPECT_EQ(parameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
  // Halving 8 gives 8, 4, 2, 1 for levels 0 to 3, so level 3 is the last one.
  GLint width = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 3, GL_TEXTURE_WIDTH, &width);
  EXPECT_EQ(width, 1);  // the chain reaches 1x1
  std::vector<uint8_t> read(8 * 8 * 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
  EXPECT_EQ(read[0], 200);
  EXPECT_EQ(read[3], 255);
}

// 0x1 beats 0x2 when both are given. 0x8000000 changes only the minifying filter, because OpenGL
// has no mipmapped magnifying filters.
TEST_F(TextureStateTest, FiltersTakeTheFirstBit) {
  TEXTUREPACKET packet;
  const struct {
    uint32_t command;
    GLint minify;
    GLint magnify;
  } cases[] = {
      {0x1 | 0x2, GL_NEAREST, GL_NEAREST},
      {0x2, GL_LINEAR, GL_LINEAR},
      {0x4, GL_LINEAR, GL_LINEAR},
      {0x1 | 0x8000000, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST},
      {0x2 | 0x8000000, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR},
  };
  // One packet serves all cases, so from the second case on the same texture is rebound and each
  // case must overwrite the filters left by the one before.
  for (const auto& c : cases) {
    texture(0x200 | c.command, &packet);
    EXPECT_EQ(parameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), c.minify) << c.command;
    EXPECT_EQ(parameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), c.magnify) << c.command;
  }
}

TEST_F(TextureStateTest, SClampsToTheEdgeAndTToTheBorder) {
  TEXTUREPACKET packet;
  texture(0x200 | 0x20 | 0x40, &packet);
  EXPECT_EQ(parameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
  EXPECT_EQ(parameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T), GL_CLAMP);
  // Repeat wins over clamping.
  texture(0x200 | 0x8 | 0x20 | 0x10 | 0x40, &packet);
  EXPECT_EQ(parameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), GL_REPEAT);
  EXPECT_EQ(parameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T), GL_REPEAT);
}

TEST_F(TextureStateTest, EnvironmentAndCombine) {
  GLint mode = 0;
  GLint function = 0;
  texture(0x40000);
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
  EXPECT_EQ(mode, GL_REPLACE);
  texture(0x1000000 | 0x8000);
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
  glGetTexEnviv(GL_TEXTURE_ENV, GL_COMBINE_RGB, &function);
  EXPECT_EQ(mode, GL_COMBINE);
  EXPECT_EQ(function, GL_MODULATE);
  // Combine mode is still set from the previous step, so this also shows that it can be left
  // again.
  texture(0x2000000 | 0x10000);
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
  EXPECT_EQ(mode, GL_DECAL);
  TEXTUREPACKET packet;
  packet.environmentColor[0] = 0.5f;
  texture(0x10000000, &packet);
  GLfloat color[4] = {};
  glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
  EXPECT_FLOAT_EQ(color[0], 0.5f);
}

TEST_F(TextureStateTest, GenerationSwitches) {
  texture(0x400000);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S));
  texture(0x800000);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_T));
  texture(0x100000);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_T));
  texture(0x200000);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));

  TEXTUREPACKET packet;
  packet.generationFlags = 0x1;
  texture(0x20000000, &packet);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S));
  GLint mode = 0;
  glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &mode);
  EXPECT_EQ(mode, GL_SPHERE_MAP);
  packet.generationFlags = 0x4 | 0x10;
  // The planes lie one after another, four floats each: index 0 is the first coefficient for S,
  // and index 5 = 4 + 1 the second for T.
  packet.planes[0] = 2.0f;
  packet.planes[5] = 3.0f;
  texture(0x20000000, &packet);
  glGetTexGeniv(GL_T, GL_TEXTURE_GEN_MODE, &mode);
  EXPECT_EQ(mode, GL_OBJECT_LINEAR);
  GLfloat plane[4];
  glGetTexGenfv(GL_S, GL_OBJECT_PLANE, plane);
  EXPECT_FLOAT_EQ(plane[0], 2.0f);
  glGetTexGenfv(GL_T, GL_OBJECT_PLANE, plane);
  EXPECT_FLOAT_EQ(plane[1], 3.0f);
}

// Switching the cube map on turns 2D texturing off, and switching it off must bring back the
// earlier setting. Both starting states are tried, since always enabling or always disabling 2D
// would pass one of them.
TEST_F(TextureStateTest, ReflectionCubeMapRestoresTwoDimensionalTexturing) {
  TEXTUREPACKET packet;
  for (bool before : {true, false}) {
    if (before)
      glEnable(GL_TEXTURE_2D);
    else
      glDisable(GL_TEXTURE_2D);
    packet.generationFlags = 0x20;
    texture(0x20000000, &packet);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_CUBE_MAP));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLint mode = 0;
    glGetTexGeniv(GL_R, GL_TEXTURE_GEN_MODE, &mode);
    EXPECT_EQ(mode, GL_REFLECTION_MAP);
    packet.generationFlags = 0x100;
    texture(0x20000000, &packet);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_CUBE_MAP));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_EQ(bool(glIsEnabled(GL_TEXTURE_2D)), before);
  }
}

// Two ways to have nothing to load: a width but no pixels set, then pixels but a width of 0.
TEST_F(TextureStateTest, UploadWithoutImageAnswersZero) {
  TEXTUREPACKET packet;
  packet.width = 8;
  EXPECT_EQ(texture(0x2000, &packet), 0);
  TEXTUREPACKET empty = rgbaPacket(1);
  empty.width = 0;
  EXPECT_EQ(texture(0x2000, &empty), 0);
}

TEST_F(TextureStateTest, CubeMapNeedsSixFaces) {
  std::vector<uint8_t> face(4 * 4 * 3, 90);
  TEXTUREPACKET packet;
  packet.cubeMap = 1;
  packet.width = packet.height = 4;
  // The faces can share one buffer because OpenGL copies the pixels during the upload. The sixth
  // pointer stays null.
  for (int i = 0; i < 5; ++i) packet.data[i] = face.data();
  const int32_t name = texture(0x200, &packet);
  EXPECT_EQ(integer(GL_TEXTURE_BINDING_CUBE_MAP), name);
  EXPECT_EQ(texture(0x200 | 0x2000, &packet), -1);
  // Starting at -1 shows that the 0 comes from OpenGL: the refused upload left the sixth face
  // without an image.
  GLint width = -1;
  glGetTexLevelParameteriv(GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, 0, GL_TEXTURE_WIDTH, &width);
  EXPECT_EQ(width, 0);
  packet.data[5] = face.data();
  EXPECT_EQ(texture(0x200 | 0x2000, &packet), 1);
  glGetTexLevelParameteriv(GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, 0, GL_TEXTURE_WIDTH, &width);
  EXPECT_EQ(width, 4);
}

TEST_F(TextureStateTest, PartialUploadReplacesARegionAndErrorsAreDropped) {
  TEXTUREPACKET packet = rgbaPacket(10);
  texture(0x200 | 0x2000 | 0x2, &packet);
  std::vector<uint8_t> patch(2 * 2 * 4, 250);
  // The packet keeps its texture name while its data and size now describe the patch, so the bind
  // bit selects the 8x8 texture again.
  packet.data[0] = patch.data();
  packet.width = packet.height = 2;
  packet.xOffset = 1;
  packet.yOffset = 1;
  EXPECT_EQ(texture(0x200 | 0x4000, &packet), 1);
  std::vector<uint8_t> read(8 * 8 * 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
  EXPECT_EQ(read[0], 10);
  // Pixel (1, 1) starts at byte (1 * 8 + 1) * 4 = 36, the first one the patch covers; pixel (0, 0)
  // keeps its 10.
  EXPECT_EQ(read[(1 * 8 + 1) * 4], 250);
  // A region outside the image is refused by OpenGL; the error does not outlive the call.
  packet.xOffset = 100;
  // The answer is still 1 although OpenGL rejects the region, so callers can't detect a refused
  // partial upload from it.
  EXPECT_EQ(texture(0x200 | 0x4000, &packet), 1);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextureStateTest, OneDimensionalUpload) {
  std::vector<uint8_t> line(16 * 3, 77);
  TEXTUREPACKET packet;
  packet.width = 16;
  packet.height = 1;
  packet.data[0] = line.data();
  // 0x40000000 redirects both the bind and the upload to the 1D target; the name lands in the
  // packet as it does for 2D.
  texture(0x40000000 | 0x200 | 0x2000, &packet);
  EXPECT_EQ(integer(GL_TEXTURE_BINDING_1D), packet.textureName);
  GLint width = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_1D, 0, GL_TEXTURE_WIDTH, &width);
  EXPECT_EQ(width, 16);
}

}  // namespace

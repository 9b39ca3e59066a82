/*
 * Gives texture tests a known OpenGL state, textures with chosen pixels, ways to read the state
 * back, and a textured unit square to draw. SetUp resets the units after the base fixture has its
 * context, and TearDown empties the texture server before the base fixture ends. The query helpers
 * put back the active unit they found, so they can be called between a draw and further checks.
 * readTexture works on whatever the active unit has bound, so a bind has to come before it.
 */
#include "plugins/RenderPlug/tests/gui/TextureFixture.h"

void TextureTest::SetUp() {
  RenderTest::SetUp();
  // A fatal failure in the base SetUp only returns from that function; without this check the
  // OpenGL calls below would run without a usable context.
  if (HasFatalFailure()) return;
  VxTextureServer::removeAll();
  VxRenderObjectTriangleOGL::setTextureFeatures(31);
  // Counting down ends on unit 0, so it is left as both the active and the client-active unit
  // without a further call.
  for (GLint k = maxUnits() - 1; k >= 0; --k) {
    glActiveTexture(GLenum(GL_TEXTURE0 + k));
    glClientActiveTexture(GLenum(GL_TEXTURE0 + k));
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_CUBE_MAP);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Each unit has its own texture matrix, so it is reset per unit; the mode goes back to
    // GL_MODELVIEW because later matrix calls act on the current mode.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
  }
}

void TextureTest::TearDown() {
  // Without a context (the test has failed) there is no OpenGL state to reset.
  if (!context().ready()) return;
  VxTextureServer::removeAll();
  glActiveTexture(GL_TEXTURE0);
  glClientActiveTexture(GL_TEXTURE0);
  RenderTest::TearDown();
}

VxTexture* TextureTest::makeTexture(int width, int height, int32_t packing,
                                    const std::vector<uint8_t>& pixel) {
  const int depth = VxSdkImage::depthOf(packing);
  std::vector<uint8_t> bytes(size_t(width) * size_t(height) * size_t(depth));
  // The pattern repeats over the whole bitmap, not per pixel: {7} fills every byte, while 12 bytes
  // for a 1 x 4 RGB image give each row its own colour. pixel must not be empty, since its size is
  // the divisor.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = pixel[i % pixel.size()];
  auto* image = new VxImage;
  // This reference holds the image until the texture has it; the unref below then leaves the
  // texture as its holder.
  image->ref();
  image->setBitmap(bytes.data(), bytes.size(), width, height, packing);
  auto* texture = new VxTexture;
  texture->setImage(image);
  image->unref();
  VxTextureServer::add(texture);
  return texture;
}

std::vector<uint8_t> TextureTest::readTexture(int* width, int* height) {
  GLint w = 0, h = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
  if (width) *width = w;
  if (height) *height = h;
  std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // A level without an image has width and height 0, so the result is empty and nothing is read.
  // OpenGL converts to RGBA, so an RGB texture reads back with alpha 255.
  if (!rgba.empty()) glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return rgba;
}

GLint TextureTest::maxUnits() { return integer(GL_MAX_TEXTURE_UNITS); }

bool TextureTest::noTexCoordArrayEnabled() {
  GLint client = 0;
  // Remembered because the loop has to switch units to ask each one.
  glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &client);
  bool none = true;
  for (GLint k = 0; k < maxUnits(); ++k) {
    glClientActiveTexture(GLenum(GL_TEXTURE0 + k));
    if (glIsEnabled(GL_TEXTURE_COORD_ARRAY)) none = false;
  }
  glClientActiveTexture(GLenum(client));
  return none;
}

bool TextureTest::noTextureTargetEnabled() {
  GLint active = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
  bool none = true;
  for (GLint k = 0; k < maxUnits(); ++k) {
    glActiveTexture(GLenum(GL_TEXTURE0 + k));
    if (glIsEnabled(GL_TEXTURE_2D) || glIsEnabled(GL_TEXTURE_CUBE_MAP)) none = false;
  }
  glActiveTexture(GLenum(active));
  return none;
}

TexturedSquare::TexturedSquare(bool tangentFrame, bool uvs, bool quads) {
  const QsArray<Vector3f> corners = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0),
                                     Vector3f(0, 1, 0)};
  sourcePoints = corners;
  sourceNormals.assign(4, Vector3f(0, 0, 1));
  for (const Vector3f& c : corners) sourceUVs.push_back(Vector2f(c.x(), c.y()));
  // Both forms go counter-clockwise around the same four corners; the triangles share the diagonal
  // 0-2.
  QsArray<int> indices = quads ? QsArray<int>{0, 1, 2, 3} : QsArray<int>{0, 1, 2, 0, 2, 3};
  QsArray<Vector3f> vertices = corners, normals(4, Vector3f(0, 0, 1));
  QsArray<Vector2f> uvArray;
  if (uvs) uvArray = sourceUVs;
  QsArray<int> po, pl, no, nl, uo, ul;
  primitive.swapArrays(indices, vertices, 4, &sourcePoints, normals, 4, &sourceNormals, uvArray,
                       uvs ? 4 : 0, uvs ? &sourceUVs : nullptr, po, pl, nullptr, nullptr, no, nl,
                       nullptr, nullptr, uo, ul, nullptr, nullptr);
  primitive.m_quads = quads;
  primitive.m_numIndices = quads ? 4 : 6;
  // Starts of the blocks in the index list, closed by its length: one block of four indices, or
  // two of three.
  primitive.m_blockOffsets = quads ? QsArray<int>{0, 4} : QsArray<int>{0, 3, 6};
  primitive.getDisplayListCache().reinit(1);
  if (tangentFrame) {
    faceSet.m_points = corners;
    faceSet.m_faces = {0, 1};
    faceSet.m_loops = {0, 4};
    faceSet.m_vertices = {0, 1, 2, 3};
    faceSet.getTexCoords().m_uv = sourceUVs;
    faceSet.getTexCoords().m_indices = {0, 1, 2, 3};
    triangles = {VxTriangleData(0, 1, 2), VxTriangleData(0, 2, 3)};
    vertexNormals = {Vector3f(0, 0, 1)};
    // All four corners use the single entry of vertexNormals.
    normalIndices = {0, 0, 0, 0};
    faceNormals = {Vector3f(0, 0, 1)};
    tsb.setFaceSetDataPtr(&faceSet, &topology);
    tsb.setFaceNormalsPtr(&faceNormals);
    tsb.setTrianglesPtr(&triangles);
    tsb.setVertexNormalsPtr(&vertexNormals);
    tsb.setVertexNormalIndicesPtr(&normalIndices);
    primitive.setTSBCache(&tsb);
  }
  material.setDiffuseColor(Color(1, 1, 1, 1));
  object.setPrimitive(&primitive);
  object.setMaterial(&material);
  object.setIndexRange(0, quads ? 4 : 6);
}

// The body runs before the members are destroyed, so the primitive is still whole here.
TexturedSquare::~TexturedSquare() { VxRenderObjectUtilsOGL::clearAllCaches(&primitive); }

void TexturedSquare::drawOnce() {
  object.validateCaches();
  object.draw(nullptr, nullptr);
}

/*
 * Builds the line grids, axes and textured rectangles of a floor and two walls as plain vertex
 * arrays, compiles them into driver command lists and replays those lists when a view is drawn.
 * Data runs one way: build fills the arrays, init compiles them and uploads the textures, and draw
 * positions each plane and calls drawGrid for it. The backdrop setters feed updateTextures, which
 * works through the driver last given to init or draw. drawStill adds the two trihedrals and the
 * key text on top, and drawUV draws a separate texture-space grid without using the lists. Lists
 * and textures are released by destroy, not by the destructor.
 */
#include "framework/views/Floor.h"

#include "core/MatRot4f.h"
#include "core/Matrix4f.h"
#include "framework/foundation/FShortCut.h"
#include "framework/foundation/MessageFunctions.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/FLocalizationServer.h"
#include "framework/views/CameraView.h"
#include "framework/views/RulerFeed.h"
#include "framework/views/ViewsInternal.h"
#include "gldriver/GraphicDriver.h"

#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/log.h>

#include <algorithm>
#include <cmath>

using ViewsInternal::kBlendOff;
using ViewsInternal::kCurrentColour;
using ViewsInternal::kLightOff;
using ViewsInternal::setLineWidth;

namespace {

// These flags have meaning only together with the state group they are passed with. The value 2
// turns blending on under RS_BLEND but the depth test off under RS_DEPTH, and 2048 ends smoothing
// under RS_MODE while the same 0x800 turns texturing off under RS_TEXTURE.
constexpr uint32_t kSmoothOn = 1024;
constexpr uint32_t kSmoothOff = 2048;
constexpr uint32_t kBlendOn = 2;
constexpr uint32_t kDepthOn = 1;
constexpr uint32_t kDepthOff = 2;
constexpr uint32_t kTexOff = 0x800;
constexpr uint32_t kTexOnBind = 0x1000 | 0x200;
constexpr uint32_t kTexNearest = 0x1;
constexpr uint32_t kTexLinearMipmaps = 0x2 | 0x8000000;
constexpr uint32_t kTexRepeat = 0x8 | 0x10;
constexpr uint32_t kTexModulate = 0x8000;
constexpr uint32_t kTexDelete = 0x400;
// Bind, upload, repeat and nearest: the checker.
constexpr uint32_t kCheckerUpload = 0x200 | 0x2000 | 0x1 | 0x8 | 0x10;
// Bind, upload with its mipmap chain, linear: the backdrops.
constexpr uint32_t kBackdropUpload = 0x200 | 0x2000 | 0x80000 | 0x8000000 | 0x2;
constexpr int64_t kMaxLines = 1000000;

void setColour(GraphicDriver& driver, float r, float g, float b, float a) {
  MaterialRecord material;
  material.currentColor[0] = r;
  material.currentColor[1] = g;
  material.currentColor[2] = b;
  material.currentColor[3] = a;
  driver.setRenderState(RS_MATERIAL, kCurrentColour, &material);
}

void setColour(GraphicDriver& driver, const Vector3f& c, float a = 1.0f) {
  setColour(driver, c.x(), c.y(), c.z(), a);
}

// A preference as an integer, whatever its number type.
int32_t prefInt(const Param* p) {
  // The two negative results lead build to different outcomes: -1 makes it keep the current size,
  // while -2, for an infinite or NaN value, fails its check for positive sizes. A finite float is
  // cut towards zero, so 20.7 gives 20.
  if (!p) return -1;
  if (p->getType() == Param::e_int) return p->getIntValue();
  const float value = p->getFloatValue();
  return std::isfinite(value) ? int32_t(value) : -2;
}

// The lines of one grid in its own plane (u, 0, v): constant u from -V to V, then constant v
// from -U to U; the lines through 0 are the axes and are left out.
void buildGrid(std::vector<float>& out, int32_t cellsU, int32_t cellsV, int32_t width) {
  // A line takes six floats, two points of three coordinates. With 20 cells each way there are 2 *
  // 20 + 2 * 20 = 80 lines, so 480 floats are reserved and the inserts below do not reallocate.
  out.clear();
  const float U = float(cellsU) * float(width);
  const float V = float(cellsV) * float(width);
  out.reserve(size_t(2 * cellsU + 2 * cellsV) * 6);
  for (int32_t k = -cellsU; k <= cellsU; ++k) {
    if (k == 0) continue;
    // The position is multiplied out from k for each line rather than summed step by step, so
    // rounding errors do not add up across a large grid.
    const float u = float(k) * float(width);
    out.insert(out.end(), {u, 0, -V, u, 0, V});
  }
  for (int32_t k = -cellsV; k <= cellsV; ++k) {
    if (k == 0) continue;
    const float v = float(k) * float(width);
    out.insert(out.end(), {-U, 0, v, U, 0, v});
  }
}

// Writes the two lines that buildGrid skips at k == 0, first the one along v and then the one
// along u. They get their own list so that drawGrid can give them the axis colour.
void buildAxes(float* out, float U, float V) {
  const float axes[12] = {0, 0, -V, 0, 0, V, -U, 0, 0, U, 0, 0};
  std::copy(axes, axes + 12, out);
}

// The plane's rectangle with texture coordinates from (0, 0) to (a, b): 1 on the longer side,
// the ratio of the sides on the shorter.
void buildQuad(float* out, float U, float V) {
  // With U = 20 and V = 10 this gives a = 1 and b = 0.5, so texture coordinates are in proportion
  // to real lengths and an image is not stretched. Each corner is five floats, the texture pair
  // first and then the position, as VERTEX_TEXTURE_POSITION is used here.
  const float a = U >= V ? 1.0f : U / V;
  const float b = V >= U ? 1.0f : V / U;
  const float quad[20] = {0, 0, -U, 0, -V, a, 0, U, 0, -V, a, b, U, 0, V, 0, b, -U, 0, V};
  std::copy(quad, quad + 20, out);
}

}  // namespace

// These values are shared by all floors, and constructing a floor overwrites the mode, position
// and size when their preferences exist.
bool Floor::s_drawModifiersMode = false;
Vector2s Floor::s_drawModifiersPos(300, 50);
float Floor::s_drawModifiersSize = 1.5f;
wxKeyEvent Floor::s_lastKeyEvent;

Floor::Floor() {
  // -1 marks a list that has not been compiled; init and destroy test for it before deleting. The
  // preference pointers below are looked up once and can be null, so their users test them. Their
  // values are read at the time of use, so a changed colour or visibility shows at the next draw
  // without a rebuild.
  std::fill(m_lists, m_lists + kListCount, -1);
  m_gridColour = Preferences::find("floor-grid-color");
  m_axisColour = Preferences::find("floor-axis-color");
  m_planeColour = Preferences::find("floor-plane-color");
  m_backdropPref[kXY] = Preferences::find("backdrop-xy");
  m_backdropPref[kXZ] = Preferences::find("backdrop-xz");
  m_backdropPref[kYZ] = Preferences::find("backdrop-yz");
  m_worldTrihedral = Preferences::find("world-space-trihedral");
  m_floorVisible = Preferences::find("floor-visible");
  m_antialias = Preferences::find("renderer-antialias");
  m_rightVisible = Preferences::find("right-grid-visible");
  m_leftVisible = Preferences::find("left-grid-visible");
  m_checker = Preferences::find("floor-checker");
  m_checkerTransparent = Preferences::find("floor-checker-transparent");
  m_worldTrihedralSize = Preferences::find("world-space-trihedral-size");
  m_screenTrihedral = Preferences::find("screen-space-trihedral");
  m_floorWidth = Preferences::find("floor-width");
  m_floorX = Preferences::find("floor-x");
  m_floorY = Preferences::find("floor-y");
  m_floorZ = Preferences::find("floor-z");
  m_userOrigin = Preferences::find("user-global-origin");
  if (Param* keys = Preferences::find("draw-keys")) s_drawModifiersMode = keys->getBoolValue();
  // One vector preference carries three settings: x and y are the position, cut to 16-bit
  // integers, and z is the size.
  if (Param* keys = Preferences::find("draw-keys-pos-size")) {
    const Vector3f v = keys->getV3fValue();
    s_drawModifiersPos.setValue(int16_t(v.x()), int16_t(v.y()));
    s_drawModifiersSize = v.z();
  }
}

Floor::~Floor() { freeDatas(); }

void Floor::freeDatas() {
  // Swapping with an empty vector gives the memory back at once, whereas clear would keep the
  // capacity.
  for (auto& grid : m_grids) std::vector<float>().swap(grid);
  for (auto& image : m_images) image.reset();
  for (auto& data : m_textureData) std::vector<unsigned char>().swap(data);
}

// The two helpers differ only for a missing preference: this one counts it as off, the next one as
// on. Choosing the wrong one changes what is shown when a preference is not defined.
bool Floor::prefTrue(Param* p) const { return p && p->getBoolValue(); }
bool Floor::prefMissingOrTrue(Param* p) const { return !p || p->getBoolValue(); }

// ---- Building -----------------------------------------------------------------------------------

bool Floor::build(int32_t cellsX, int32_t cellsY, int32_t cellsZ, int32_t width) {
  // A size of -1 is resolved in two steps, first from its preference and then from the current
  // member. All checks come before the first write to a member, so a refused call leaves the
  // previous geometry usable.
  if (cellsX == -1 && m_floorX) cellsX = prefInt(m_floorX);
  if (cellsY == -1 && m_floorY) cellsY = prefInt(m_floorY);
  if (cellsZ == -1 && m_floorZ) cellsZ = prefInt(m_floorZ);
  if (width == -1 && m_floorWidth) width = prefInt(m_floorWidth);
  // -1 without its preference keeps the current size.
  if (cellsX == -1) cellsX = m_cellsX;
  if (cellsY == -1) cellsY = m_cellsY;
  if (cellsZ == -1) cellsZ = m_cellsZ;
  if (width == -1) width = m_width;
  if (!m_gridColour || !m_axisColour || !m_planeColour) return false;
  if (cellsX <= 0 || cellsY <= 0 || cellsZ <= 0 || width <= 0) return false;
  // Each of the three extents appears in two grids and adds two lines per cell to each, hence the
  // factor 4: sizes of 20, 20 and 20 give 4 * 60 = 240 lines, 80 per grid. The first operand is
  // widened to 64 bits, so the sum cannot overflow before it is compared with the limit.
  const int64_t lines = 4 * (int64_t(cellsX) + cellsY + cellsZ);
  if (lines > kMaxLines) return false;
  // Extents that overflow a float's exact integers still draw; only absurd ones are refused.
  if (double(std::max({cellsX, cellsY, cellsZ})) * width > 1e9) return false;

  const float X = float(cellsX) * float(width);
  const float Y = float(cellsY) * float(width);
  const float Z = float(cellsZ) * float(width);
  // All three grids are built lying flat in their own (u, 0, v) plane. The walls are only stood up
  // by the rotations in draw, so the order of the two sizes passed here must match those
  // rotations.
  buildGrid(m_grids[0], cellsX, cellsZ, width);
  buildGrid(m_grids[1], cellsY, cellsZ, width);
  buildGrid(m_grids[2], cellsX, cellsY, width);
  buildAxes(m_axes[0], X, Z);
  buildAxes(m_axes[1], Y, Z);
  buildAxes(m_axes[2], X, Y);
  buildQuad(m_quads[0], X, Z);
  buildQuad(m_quads[1], Y, Z);
  buildQuad(m_quads[2], X, Y);
  const float cy = float(cellsY);
  const float cx = float(cellsX);
  const float checker[20] = {0,  0,  -X, 0, -Y, cy, 0,  X, 0, -Y,
                             cy, cx, X,  0, Y,  0,  cx, -X, 0, Y};
  std::copy(checker, checker + 20, m_checkerQuad);
  // Lists that are already compiled are not touched here. On an initialised floor init must run
  // again, because draw would otherwise replay the old lines while already placing the walls by
  // the new sizes.
  m_cellsX = cellsX;
  m_cellsY = cellsY;
  m_cellsZ = cellsZ;
  m_width = width;
  return true;
}

void Floor::getGridSize(int32_t* cellsX, int32_t* cellsY, int32_t* width) const {
  if (cellsX) *cellsX = m_cellsX;
  if (cellsY) *cellsY = m_cellsY;
  if (width) *width = m_width;
}

int Floor::getGridLineCount(int grid) const {
  if (grid < 0 || grid > 2) return 0;
  // Six floats make one line, so 480 floats count as 80 lines.
  return int(m_grids[grid].size() / 6);
}

// ---- Command lists and textures -----------------------------------------------------------------

void Floor::buildChecker() {
  for (int row = 0; row < 16; ++row)
    for (int column = 0; column < 16; ++column) {
      // Whole blocks of 8 by 8 texels share a colour. Row 3, column 9 gives 0 + 1 = 1 and is
      // light; row 9, column 9 gives 1 + 1 = 2 and is dark.
      const bool dark = ((row / 8) + (column / 8)) % 2 == 0;
      unsigned char* texel = m_checkerData + (row * 16 + column) * 4;
      texel[0] = dark ? 55 : 65;
      texel[1] = dark ? 55 : 65;
      texel[2] = dark ? 85 : 115;
      texel[3] = 255;
    }
}

// Can be called repeatedly: old lists are deleted and compiled anew from the current arrays. The
// ids are deleted through the driver passed in, so destroy must be called with the old driver
// before moving to another one. build has to succeed first, since until then the grids are empty
// and the axes and rectangles are all zeros.
void Floor::init(GraphicDriver* driver) {
  m_driver = driver;
  if (!driver) return;
  driver->begin3D();
  for (int32_t& list : m_lists) {
    if (list != -1) driver->deleteCompiledCommands(list);
    list = -1;
  }
  auto compile = [&](int index, PRIMITIVETYPE type, VERTEXTYPE vertexType, uint32_t count,
                     const float* data) {
    // This call opens a list and returns its id, and the draw call is recorded until the second
    // RS_COMMAND call closes it. A result of 0 or less means that no list was opened, so nothing
    // is drawn and the entry stays -1.
    const int32_t list = driver->setRenderState(RS_COMMAND, 1, nullptr);
    if (list <= 0) return;
    driver->drawPrimitive(type, vertexType, count, const_cast<float*>(data));
    driver->setRenderState(RS_COMMAND, 2, nullptr);
    m_lists[index] = list;
  };
  for (int grid = 0; grid < 3; ++grid) {
    // The count is in vertices, not floats or lines: 480 floats are 160 vertices, which make 80
    // lines.
    compile(kFloorGrid + grid, PRIM_LINES, VERTEX_POSITION, uint32_t(m_grids[grid].size() / 3),
            m_grids[grid].data());
    compile(kFloorAxes + grid, PRIM_LINES, VERTEX_POSITION, 4, m_axes[grid]);
    compile(kFloorQuad + grid, PRIM_QUADS, VERTEX_TEXTURE_POSITION, 4, m_quads[grid]);
  }
  compile(kChecker, PRIM_QUADS, VERTEX_TEXTURE_POSITION, 4, m_checkerQuad);
  // The arrays compiled from stay bound otherwise, and every later list replay pays for them.
  driver->drawPrimitive(PRIM_DISABLEDATA, VERTEX_POSITION, 0, nullptr);
  driver->drawPrimitive(PRIM_DISABLEDATA, VERTEX_TEXCOORD2, 0, nullptr);
  if (m_lists[kFloorGrid] == -1 || m_lists[kLeftGrid] == -1 || m_lists[kFloorAxes] == -1 ||
      m_lists[kFloorQuad] == -1) {
    printError(L"Can't compile the floor drawing commands");
    // The 3-D bracket opened above is closed on this path too.
    driver->end3D();
    m_initialized = false;
    return;
  }
  // The checker does not depend on the grid size, so it is uploaded once and survives later calls
  // of init. destroy sets its name back to -1, which makes the next init upload it again.
  if (m_checkerTexture.textureName == -1) {
    buildChecker();
    m_checkerTexture.pixelType = 6;
    m_checkerTexture.width = 16;
    m_checkerTexture.height = 16;
    m_checkerTexture.data[0] = m_checkerData;
    driver->setRenderState(RS_TEXTURE, kCheckerUpload, &m_checkerTexture);
    driver->setRenderState(RS_TEXTURE, kTexOff, nullptr);
  }
  updateTextures();
  driver->end3D();
  m_initialized = true;
}

// Must be given the driver that made the lists and textures. Ids and names return to -1, so a
// second call deletes nothing, and the cleared flag makes the next draw compile everything again.
void Floor::destroy(GraphicDriver* driver) {
  if (!driver) return;
  for (int32_t& list : m_lists) {
    if (list != -1) driver->deleteCompiledCommands(list);
    list = -1;
  }
  for (TEXTUREPACKET* packet : {&m_backdropTextures[0], &m_backdropTextures[1],
                                &m_backdropTextures[2], &m_checkerTexture}) {
    if (packet->textureName != -1) driver->setRenderState(RS_TEXTURE, kTexDelete, packet);
    packet->textureName = -1;
  }
  m_initialized = false;
}

// Reloads from disk each plane that is switched on, even when only one setting changed. A plane
// that is off is skipped and keeps the texture it had. Without a driver nothing happens, and the
// stored settings take effect when init calls this later.
void Floor::updateTextures() {
  if (!m_driver) return;
  GraphicDriver& driver = *m_driver;
  const float X = float(m_cellsX) * float(m_width);
  const float Y = float(m_cellsY) * float(m_width);
  const float Z = float(m_cellsZ) * float(m_width);
  // Full horizontal and vertical extents of the XY, XZ and YZ planes.
  const float P[3] = {2 * X, 2 * X, 2 * Z};
  const float Q[3] = {2 * Y, 2 * Z, 2 * Y};
  for (int plane = 0; plane < 3; ++plane) {
    if (!m_backdropOn[plane]) continue;
    TEXTUREPACKET& packet = m_backdropTextures[plane];
    // The old texture goes before the new file is tried, so after a failed load the name stays -1
    // and the former image is not shown in place of the requested one.
    if (packet.textureName != -1) driver.setRenderState(RS_TEXTURE, kTexDelete, &packet);
    packet.textureName = -1;
    if (m_backdropFile[plane].empty()) {
      driver.setRenderState(RS_TEXTURE, kTexOff, nullptr);
      printLog(L"Floor => error loading image");
      continue;
    }
    m_images[plane] = std::make_unique<wxImage>();
    wxImage& image = *m_images[plane];
    {
      // Silences wxWidgets' own log messages while it lives, and the extra braces end it right
      // after the load. A file that is absent or unreadable therefore just leaves the plane
      // without an image.
      const wxLogNull quiet;
      if (!wxFileExists(m_backdropFile[plane]) || !image.LoadFile(m_backdropFile[plane]) ||
          !image.IsOk()) {
        m_images[plane].reset();
        continue;
      }
    }
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    const int larger = std::max(w, h);
    const int maxSize = int(std::max<uint32_t>(driver.getDriverInfo().maxTextureSize, 256));
    // Doubles from 256 until the image fits or the driver's limit is reached. An image of 1000 by
    // 600 gets a square of 1024; with a limit of 4096, one of 8192 by 2048 stops at 4096 and is
    // shrunk below.
    int side = 256;
    while (side < larger && side < maxSize) side *= 2;
    // Masked pixels are painted black, the same value that fills the unused part of the square.
    // The mask is removed before scaling, so the resampling works on plain colours.
    if (image.HasMask()) {
      const unsigned char mr = image.GetMaskRed(), mg = image.GetMaskGreen(),
                          mb = image.GetMaskBlue();
      image.SetMask(false);
      unsigned char* rgb = image.GetData();
      for (int i = 0; i < w * h; ++i)
        if (rgb[i * 3] == mr && rgb[i * 3 + 1] == mg && rgb[i * 3 + 2] == mb)
          rgb[i * 3] = rgb[i * 3 + 1] = rgb[i * 3 + 2] = 0;
    }
    wxImage placed = image;
    int pw = w, ph = h;
    if (larger > side) {
      const double scale = double(side) / double(larger);
      // The lower bound of 1 matters for very thin images: a height of 1 scaled by 0.5 would be
      // cut to 0 rows.
      pw = std::max(1, int(w * scale));
      ph = std::max(1, int(h * scale));
      placed = image.Scale(pw, ph, wxIMAGE_QUALITY_HIGH);
    }
    std::vector<unsigned char>& data = m_textureData[plane];
    // The image fills the first rows and columns of a black square. Rows have to be copied one at
    // a time because the strides differ: for 1000 pixels in a square of 1024, a source row is 3000
    // bytes and a target row 3072. The buffer is a member, so the pointer stored in the packet
    // stays valid after this function returns.
    data.assign(size_t(side) * side * 3, 0);
    const unsigned char* source = placed.GetData();
    for (int row = 0; row < ph; ++row)
      std::copy(source + size_t(row) * pw * 3, source + size_t(row + 1) * pw * 3,
                data.data() + size_t(row) * side * 3);
    // The image is fitted to the side where it is relatively larger, and the rest of the plane
    // falls on the black filling. On a plane of 40 by 40, a 1000 by 600 image in a 1024 square
    // compares 600 / 40 = 15 with 1000 / 40 = 25, so the scale is 1000 / 1024, about 0.977. The
    // factor A makes up for buildQuad, whose shorter side ends at the ratio of the sides instead
    // of 1.
    const float A = P[plane] / Q[plane];
    float scale;
    if (float(ph) / Q[plane] < float(pw) / P[plane])
      scale = A <= 1.0f ? (float(pw) / float(side)) / A : float(pw) / float(side);
    else
      scale = A > 1.0f ? (float(ph) / float(side)) * A : float(ph) / float(side);
    // One factor serves both directions because the rectangle's coordinates already follow its
    // proportions; two different ones would distort the image.
    m_backdropScale[plane][0] = m_backdropScale[plane][1] = scale;
    packet.pixelType = 5;
    packet.width = uint32_t(side);
    packet.height = uint32_t(side);
    packet.data[0] = data.data();
    driver.setRenderState(RS_TEXTURE, kBackdropUpload, &packet);
    driver.setRenderState(RS_TEXTURE, kTexOff, nullptr);
  }
}

// In these setters the comma makes the assignment happen before updateTextures reads the new
// value. Setting the file while the plane is still off only stores it, so file first and switch
// second loads once and avoids the logged error for an empty name.
void Floor::setBackdropXY(bool on) { m_backdropOn[kXY] = on, updateTextures(); }
void Floor::setBackdropXZ(bool on) { m_backdropOn[kXZ] = on, updateTextures(); }
void Floor::setBackdropYZ(bool on) { m_backdropOn[kYZ] = on, updateTextures(); }
void Floor::setBackdropXYFile(const wxString& f) { m_backdropFile[kXY] = f, updateTextures(); }
void Floor::setBackdropXZFile(const wxString& f) { m_backdropFile[kXZ] = f, updateTextures(); }
void Floor::setBackdropYZFile(const wxString& f) { m_backdropFile[kYZ] = f, updateTextures(); }
void Floor::setBackdropAntialias(bool on) { m_backdropAntialias = on, updateTextures(); }

// Does nothing until init or draw has supplied a driver. The members are written directly, not
// through the setters, so the images load once, inside init, instead of after each setting.
// Missing preferences leave the present values alone, and init also recompiles the lists.
void Floor::updateBackdropFromPrefs() {
  if (!m_driver) return;
  static const char* const kOn[3] = {"backdrop-xy", "backdrop-xz", "backdrop-yz"};
  static const char* const kFile[3] = {"backdrop-xy-file", "backdrop-xz-file", "backdrop-yz-file"};
  for (int plane = 0; plane < 3; ++plane) {
    if (Param* p = Preferences::find(kOn[plane])) m_backdropOn[plane] = p->getBoolValue();
    if (Param* p = Preferences::find(kFile[plane])) m_backdropFile[plane] = p->getStringValue();
  }
  if (Param* p = Preferences::find("grid-backdrop-antialias")) m_backdropAntialias = p->getBoolValue();
  init(m_driver);
}

// ---- Drawing ------------------------------------------------------------------------------------

void Floor::drawGrid(int grid, bool backdrop, bool checker, bool transparentChecker, int pass) {
  // Relies on m_driver, which draw sets before calling. A plane shows one thing only: its
  // backdrop, or the checker for the floor, or else lines and axes. The first two belong to a
  // particular pass, while the lines ignore the pass number and are drawn in each one.
  GraphicDriver& driver = *m_driver;
  // The backdrop plane index of each grid: floor XZ, left wall YZ, right wall XY.
  static const int kPlane[3] = {kXZ, kYZ, kXY};
  const int plane = kPlane[grid];
  if (pass == 0 && backdrop) {
    const Vector3f colour = m_planeColour ? m_planeColour->getV3fValue() : Vector3f(1, 1, 1);
    setColour(driver, colour);
    driver.setRenderState(RS_TEXTURE, kTexOnBind, &m_backdropTextures[plane]);
    driver.setRenderState(RS_TEXTURE, m_backdropAntialias ? kTexLinearMipmaps : kTexNearest,
                          nullptr);
    driver.setRenderState(RS_TEXTURE, kTexModulate, nullptr);
    // The scale goes on the texture matrix, so the compiled rectangle can be replayed unchanged.
    // The mode has to be switched back to texture before the pop below, or the modelview matrix
    // would be popped instead, and then to modelview again for the caller.
    driver.setTransformMode(TRANSFORM_TEXTURE);
    driver.pushTransform();
    driver.setIdentity();
    float scale[3] = {m_backdropScale[plane][0], m_backdropScale[plane][1], 1.0f};
    driver.addScale(scale);
    driver.setTransformMode(TRANSFORM_MODELVIEW);
    driver.renderCompiledCommands(m_lists[kFloorQuad + grid]);
    driver.setTransformMode(TRANSFORM_TEXTURE);
    driver.popTransform();
    driver.setTransformMode(TRANSFORM_MODELVIEW);
    driver.setRenderState(RS_TEXTURE, kTexOff, nullptr);
  }
  if (backdrop) return;
  if (grid == 0 && checker) {
    // An opaque checker is drawn in pass 0 and a transparent one in the later passes, where it
    // blends over what is already there. In the other passes the floor draws nothing, not even its
    // lines.
    const bool thisPass = transparentChecker ? pass > 0 : pass == 0;
    if (!thisPass) return;
    if (transparentChecker) driver.setRenderState(RS_BLEND, kBlendOn, nullptr);
    setColour(driver, m_checkerColour.getColor3f(),
              transparentChecker ? m_checkerColour.getAlpha() : 1.0f);
    driver.setRenderState(RS_TEXTURE, kTexOnBind, &m_checkerTexture);
    driver.setRenderState(RS_TEXTURE, kTexNearest | kTexRepeat, nullptr);
    driver.setRenderState(RS_TEXTURE, kTexModulate, nullptr);
    driver.renderCompiledCommands(m_lists[kChecker]);
    driver.setRenderState(RS_TEXTURE, kTexOff, nullptr);
    if (transparentChecker) driver.setRenderState(RS_BLEND, kBlendOff, nullptr);
    return;
  }
  setColour(driver, m_gridColour ? m_gridColour->getV3fValue() : Vector3f(0.5f, 0.5f, 0.5f));
  driver.renderCompiledCommands(m_lists[kFloorGrid + grid]);
  setColour(driver, m_axisColour ? m_axisColour->getV3fValue() : Vector3f(0, 0, 0));
  driver.renderCompiledCommands(m_lists[kFloorAxes + grid]);
}

void Floor::draw(GraphicDriver* driver, CameraView* camera, int pass) {
  if (!driver || !camera) return;
  m_driver = driver;
  // Comes before begin3D because init opens and closes its own 3-D bracket. After a failed init
  // the flag stays false, so the next draw tries again.
  if (!m_initialized) init(driver);
  if (!m_initialized) return;
  driver->begin3D();
  driver->pushRenderingState(RS_LIGHT);
  driver->setRenderState(RS_LIGHT, kLightOff, nullptr);
  const bool antialias = prefTrue(m_antialias);
  if (antialias) driver->setRenderState(RS_MODE, kSmoothOn, nullptr);
  setLineWidth(*driver, 1.0f);

  const bool floorWanted = prefTrue(m_floorVisible) || prefTrue(m_leftVisible) ||
                           prefTrue(m_rightVisible);
  const bool anyBackdrop = m_backdropOn[kXY] || m_backdropOn[kXZ] || m_backdropOn[kYZ];
  // A backdrop on any plane hides the checker, not just one on the floor.
  const bool checker = prefTrue(m_checker) && !anyBackdrop;
  const bool transparentChecker = checker && prefTrue(m_checkerTransparent);
  const KCamera::ViewPoint viewpoint = camera->getViewpoint();

  driver->setTransformMode(TRANSFORM_MODELVIEW);
  driver->pushTransform();
  // The floor would be seen edge-on in the orthographic side views. Turning by 90 degrees about X
  // lays it in the XY plane for front and rear, and turning about Z lays it in the YZ plane for
  // right and left. Other viewpoints need no turn.
  if (camera->getViewMode() == KCamera::e_orthographic && m_useViewPoint) {
    float xAxis[3] = {1, 0, 0};
    float zAxis[3] = {0, 0, 1};
    switch (viewpoint) {
      case KCamera::e_front: driver->addRotate(-90.0f, xAxis); break;
      case KCamera::e_rear: driver->addRotate(90.0f, xAxis); break;
      case KCamera::e_right: driver->addRotate(90.0f, zAxis); break;
      case KCamera::e_left: driver->addRotate(-90.0f, zAxis); break;
      default: break;
    }
  }
  // The working frame of the ruler at the user's origin.
  MatRot4f frame;
  const Vector3f origin = m_userOrigin ? m_userOrigin->getV3fValue() : Vector3f();
  frame.setFromXYZ2Axis(RulerFeed::m_globalFrameX, RulerFeed::m_globalFrameY,
                        RulerFeed::m_globalFrameZ, origin);
  // The usual frame is the world's: no matrix to multiply.
  MatRot4f identity;
  identity.setIdentity();
  if (!frame.equalsAff(identity, 0.0f)) driver->multMatrix(frame.getValue());

  // The floor depends on its own preference alone, but a wall also needs some grid preference to
  // be true or its own backdrop to be on. With all three visibility preferences missing and no
  // backdrop, the floor is therefore drawn and the walls are not.
  const bool allGrids = (floorWanted || anyBackdrop) && viewpoint != KCamera::e_uv;
  const float X = float(m_cellsX) * float(m_width);
  const float Y = float(m_cellsY) * float(m_width);
  const float Z = float(m_cellsZ) * float(m_width);
  if (prefMissingOrTrue(m_floorVisible))
    drawGrid(0, m_backdropOn[kXZ], checker, transparentChecker, pass);
  if (allGrids && (floorWanted || m_backdropOn[kXY]) && prefMissingOrTrue(m_rightVisible)) {
    driver->pushTransform();
    // The grid is turned first and moved second, the reverse of the call order. A point (u, 0, v)
    // becomes (u, Y - v, -Z), so the wall stands on the floor's back edge and rises from 0 to 2Y.
    // With Y = Z = 20, v = -20 ends at height 40.
    float move[3] = {0, Y, -Z};
    float xAxis[3] = {1, 0, 0};
    driver->addTranslate(move);
    driver->addRotate(90.0f, xAxis);
    drawGrid(2, m_backdropOn[kXY], false, false, pass);
    driver->popTransform();
  }
  if (allGrids && (floorWanted || m_backdropOn[kYZ]) && prefMissingOrTrue(m_leftVisible)) {
    driver->pushTransform();
    // Here (u, 0, v) becomes (-X, Y + u, v), a wall on the floor's left edge. With X = Y = 20, u =
    // -20 lands at height 0 and u = 20 at height 40.
    float move[3] = {-X, Y, 0};
    float zAxis[3] = {0, 0, 1};
    driver->addTranslate(move);
    driver->addRotate(90.0f, zAxis);
    drawGrid(1, m_backdropOn[kYZ], false, false, pass);
    driver->popTransform();
  }
  driver->popTransform();
  // Only the light state was pushed, so smoothing has to be switched off by hand.
  if (antialias) driver->setRenderState(RS_MODE, kSmoothOff, nullptr);
  driver->popRenderingState();
  driver->end3D();
}

wxString Floor::keysText(const wxKeyEvent& event) {
  wxString text;
  auto join = [&](const wxString& word) {
    if (!text.empty()) text += "-";
    text += word;
  };
  if (event.AltDown()) join("Alt");
  if (event.ControlDown()) join("Ctrl");
  if (event.ShiftDown()) join("Shift");
  const int key = event.GetKeyCode();
  // Codes 306 to 309 add no key text, so an event for one of them shows only the modifiers that
  // are held down. The text can be empty, and drawStill then draws no overlay.
  if (key < 306 || key > 309) {
    const wxString keyText = FShortCut::getKeyText(key);
    if (!keyText.empty()) join(keyText);
  }
  return text;
}

void Floor::drawWorldTrihedral(GraphicDriver& driver) {
  // A missing preference shows the trihedral, and a missing size gives arms of length 1. The axis
  // comparisons below turn into 0 or 1, which makes X red, Y green and Z blue.
  if (m_worldTrihedral && !m_worldTrihedral->getBoolValue()) return;
  const float size = m_worldTrihedralSize ? m_worldTrihedralSize->getFloatValue() : 1.0f;
  setLineWidth(driver, 1.0f);
  float lines[3][6] = {{0, 0, 0, size, 0, 0}, {0, 0, 0, 0, size, 0}, {0, 0, 0, 0, 0, size}};
  for (int axis = 0; axis < 3; ++axis) {
    setColour(driver, axis == 0, axis == 1, axis == 2, 1.0f);
    driver.drawPrimitive(PRIM_LINES, VERTEX_POSITION, 2, lines[axis]);
  }
}

void Floor::drawScreenTrihedral(GraphicDriver& driver, CameraView& camera) {
  if (m_screenTrihedral && !m_screenTrihedral->getBoolValue()) return;
  const Vector2s viewport = camera.getViewportSize();
  int ax = m_triedraPosition.x();
  int ay = m_triedraPosition.y();
  // Negative coordinates count from the right or bottom edge. In a window of 800 by 600 the
  // default (40, -40) becomes (40, 560), and with a size of 25 the pick rectangle runs from (15,
  // 535) to (65, 585).
  if (ax < 0) ax += viewport.x();
  if (ay < 0) ay += viewport.y();
  const int size = int(m_triedraSize);
  m_triedraPick[0] = int16_t(ax - size);
  m_triedraPick[1] = int16_t(ay - size);
  m_triedraPick[2] = int16_t(ax + size);
  m_triedraPick[3] = int16_t(ay + size);
  if (viewport.x() <= 0 || viewport.y() <= 0) return;

  const Vector2f ndc = camera.getNormalizedPosition(Vector2s(int16_t(ax), int16_t(ay)));
  const Vector3f anchor = camera.getInverseMatrix() * Vector3f(ndc.x(), ndc.y(), 0.0f);
  // Converts the size in pixels to a world length at the anchor, so the trihedral keeps its size
  // on screen when the camera zooms or moves.
  const float arm = RulerFeed::getWorldLengthFromPixelAtPoint(&camera, m_triedraSize, anchor);
  const Vector3f arms[3] = {RulerFeed::m_globalFrameX * arm, RulerFeed::m_globalFrameY * arm,
                            RulerFeed::m_globalFrameZ * arm};
  // Faces: XY from the X and Y arms, YZ from Y and Z, XZ from X and Z.
  const int faceArms[3][2] = {{1, 2}, {0, 2}, {0, 1}};  // indexed by plane type YZ, XZ, XY
  for (int type = 0; type < 3; ++type) {
    KPickableFaceElement& face = m_triedraFaces[type];
    // The faces are rebuilt in world space at each draw, and the same corners serve for filling
    // and for picking. Without this call new corners would be added behind the old ones, and
    // fillFace, which reads points 0 to 3, would go on drawing the first set. The factor 0.85 lets
    // the axis lines reach past the faces.
    face.removeAllPoints();
    Vector3f a = arms[faceArms[type][0]] * 0.85f;
    Vector3f b = arms[faceArms[type][1]] * 0.85f;
    Vector3f corners[4] = {anchor, anchor + a, anchor + a + b, anchor + b};
    for (Vector3f& corner : corners) face.addPoint(corner);
  }
  driver.pushRenderingState(RS_DEPTH | RS_BLEND);
  driver.setRenderState(RS_DEPTH, kDepthOff, nullptr);
  driver.setRenderState(RS_BLEND, kBlendOn, nullptr);
  const int current = RulerFeed::findPlaneType(RulerFeed::m_globalFrameX, RulerFeed::m_globalFrameY,
                                               RulerFeed::m_globalFrameZ, camera.getViewDirection());
  auto fillFace = [&](int type, float r, float g, float b, float a) {
    // Plane numbers of -1, meaning no selection or nothing under the mouse, end here and draw
    // nothing.
    if (type < 0 || type > 2) return;
    float quad[12];
    for (uint32_t i = 0; i < 4; ++i) {
      const Vector3f& p = m_triedraFaces[type].getPoint(i);
      quad[i * 3] = p.x(), quad[i * 3 + 1] = p.y(), quad[i * 3 + 2] = p.z();
    }
    setColour(driver, r, g, b, a);
    driver.drawPrimitive(PRIM_QUADS, VERTEX_POSITION, 4, quad);
  };
  fillFace(current, 1, 1, 1, 0.4f);
  // The yellow fill is left out when the mouse is on the selected face, which is then painted by
  // the stronger white fill of 0.8 below. A face that is neither selected nor facing the view gets
  // 0.65.
  if (m_selectedPlane != m_planeUnderMouse) fillFace(m_selectedPlane, 1, 1, 0, 0.4f);
  if (m_planeUnderMouse >= 0) {
    const bool strong = m_planeUnderMouse == m_selectedPlane || m_planeUnderMouse == current;
    fillFace(m_planeUnderMouse, 1, 1, 1, strong ? 0.8f : 0.65f);
  }
  setLineWidth(driver, 1.0f);
  for (int axis = 0; axis < 3; ++axis) {
    const Vector3f end = anchor + arms[axis];
    float line[6] = {anchor.x(), anchor.y(), anchor.z(), end.x(), end.y(), end.z()};
    setColour(driver, axis == 0, axis == 1, axis == 2, 1.0f);
    driver.drawPrimitive(PRIM_LINES, VERTEX_POSITION, 2, line);
  }
  static const wchar_t* const kLabels[3] = {L"X", L"Y", L"Z"};
  for (int axis = 0; axis < 3; ++axis) {
    // Labels sit a little beyond the arm tips, at 1.19 times the arm. They are placed in window
    // coordinates, shifted by half their printed size to centre them.
    const Vector2s at = camera.world2window(anchor + arms[axis] * 1.19f);
    float w = 0.0f, h = 0.0f;
    driver.printSize(w, h, 0, 0, 0, 1.0f, kLabels[axis]);
    driver.print(float(at.x()) - w / 2.0f, float(at.y()) + 3.0f + h / 2.0f, 0, 1.0f,
                 axis == 0, axis == 1, axis == 2, 1.0f, kLabels[axis]);
  }
  if (m_planeUnderMouse >= 0 || m_selectedPlane >= 0) {
    // With nothing selected the hint is about locking. With plane 2 selected, it is about
    // unlocking while the mouse is on plane 2 or on no face, and about changing the lock while it
    // is on plane 0.
    const char* key = m_selectedPlane < 0 ? "wp-widget-lock-ttip"
                      : (m_planeUnderMouse == m_selectedPlane || m_planeUnderMouse < 0)
                          ? "wp-widget-unlock-ttip"
                          : "wp-widget-modif-lock-ttip";
    const wxString hint = FLocalizationServer::getText(key);
    // The text is passed as an argument of a fixed format, so a percent sign in a translation is
    // printed as it is. The named string keeps the characters alive during the call.
    driver.print(5.0f, float(viewport.y()) - 5.0f, 0, 1.0f, 0.8f, 0.8f, 1.0f, 1.0f, L"%ls",
                 hint.wc_str());
  }
  driver.popRenderingState();
}

void Floor::drawStill(GraphicDriver* driver, CameraView* camera) {
  if (!driver || !camera || camera->getViewpoint() == KCamera::e_uv) return;
  driver->pushRenderingState(RS_LIGHT);
  driver->setRenderState(RS_LIGHT, kLightOff, nullptr);
  drawScreenTrihedral(*driver, *camera);
  drawWorldTrihedral(*driver);
  driver->popRenderingState();
  if (!s_drawModifiersMode) return;
  const wxString text = keysText(s_lastKeyEvent);
  if (text.empty()) return;
  // The sign of each position coordinate chooses the direction passed for that axis: (300, 50)
  // gives (1, 1) and (-10, 50) gives (-1, 1).
  const Vector2s direction(int16_t(s_drawModifiersPos.x() < 0 ? -1 : 1),
                           int16_t(s_drawModifiersPos.y() < 0 ? -1 : 1));
  RulerFeed::drawEncapsulatedText(text, s_drawModifiersPos, direction, Color(1, 1, 1, 0.7f),
                                  Color(0, 0, 0, 0.3f), Color(1, 0, 0, 0.2f), camera, driver);
}

void Floor::drawUV(CameraView* camera) {
  // Takes no driver of its own, so init or draw must have run before; otherwise nothing is drawn.
  if (!m_driver || !camera) return;
  GraphicDriver& driver = *m_driver;
  driver.pushRenderingState(RS_DEPTH | RS_LIGHT);
  driver.setRenderState(RS_DEPTH, kDepthOff, nullptr);
  driver.setRenderState(RS_LIGHT, kLightOff, nullptr);
  for (int k = -20; k <= 20; ++k) {
    const float t = float(k) * 0.1f;
    // Steps of 0.1 from -2 to 2 give 41 lines each way. The two through zero are brighter, found
    // with a tolerance instead of an exact float comparison.
    const float grey = std::fabs(t) < 0.01f ? 0.7f : 0.3f;
    setColour(driver, grey, grey, grey, 1.0f);
    float lines[12] = {t, -2, 0, t, 2, 0, -2, t, 0, 2, t, 0};
    driver.drawPrimitive(PRIM_LINES, VERTEX_POSITION, 4, lines);
  }
  setColour(driver, 0.7f, 0.7f, 0.7f, 1.0f);
  // The edges at 1 complete the square from (0, 0) to (1, 1); its other two sides lie on the
  // bright lines through zero.
  float edges[12] = {1, 0, 0, 1, 1, 0, 1, 1, 0, 0, 1, 0};
  driver.drawPrimitive(PRIM_LINES, VERTEX_POSITION, 4, edges);
  driver.popRenderingState();
}

BoundingBox Floor::getBBox(bool wallsOnly) const {
  const float X = float(m_cellsX) * float(m_width);
  const float Y = float(m_cellsY) * float(m_width);
  const float Z = float(m_cellsZ) * float(m_width);
  const bool wallsOff = m_leftVisible && !m_leftVisible->getBoolValue() && m_rightVisible &&
                        !m_rightVisible->getBoolValue();
  const bool flat = wallsOff && !m_backdropOn[kXY] && !m_backdropOn[kXZ];
  if (flat && wallsOnly) return BoundingBox();
  return BoundingBox(Vector3f(-X, 0, -Y), Vector3f(X, flat ? 0.0f : 2 * Z, Y));
}

KPickableFaceElement* Floor::getTriedraPickableFace(int planeType) {
  // The face belongs to the floor and holds the corners of the last drawn trihedral, so it has no
  // points before the first one. Callers must expect null for -1 or any other number outside 0 to
  // 2.
  return planeType >= 0 && planeType < 3 ? &m_triedraFaces[planeType] : nullptr;
}

void Floor::getTriedraPickMinMax(Vector2s& min, Vector2s& max) const {
  // Window pixels as stored by the last drawScreenTrihedral, all zero before that. A new position
  // or size shows up here only after the next draw.
  min.setValue(m_triedraPick[0], m_triedraPick[1]);
  max.setValue(m_triedraPick[2], m_triedraPick[3]);
}

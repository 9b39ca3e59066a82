#pragma once

#include "core/BoundingBox.h"
#include "core/Color.h"
#include "core/Vector2s.h"
#include "core/Vector3f.h"
#include "gldriver/RenderRecords.h"
#include "kernel/KPickableElement.h"

#include <wx/event.h>
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <vector>

class CameraView;
class GraphicDriver;
class Param;
class wxImage;

// The grid floor of the 3-D views with its two walls, their axes, optional backdrop images on
// the three planes, a checker that can replace the floor grid, and the world- and screen-space
// trihedrals. The workspace document owns one floor that every view draws. Its geometry is kept
// as vertex data and compiled into ten command lists of the driver that first draws it.
//
// Grids: 1 the floor (XZ plane), 2 the left wall (YZ plane), 3 the right wall (XY plane).
// Plane types of the trihedral faces are the ruler's (RulerFeed::YZ, XZ, XY).
class Floor {
public:
  Floor();
  // Frees vertex data and images; call destroy first to release the driver's lists and textures.
  ~Floor();
  Floor(const Floor&) = delete;
  Floor& operator=(const Floor&) = delete;

  // Rebuilds the vertex data; -1 takes "floor-x", "floor-y", "floor-z" or "floor-width". False,
  // changing nothing, when a colour preference is missing, a value is 0 or negative, or the
  // grids would have more than a million lines.
  bool build(int32_t cellsX, int32_t cellsY, int32_t cellsZ, int32_t width);
  void getGridSize(int32_t* cellsX, int32_t* cellsY, int32_t* width) const;
  int32_t getCellsZ() const { return m_cellsZ; }
  // Number of line segments of grid 0 (floor), 1 (left wall) or 2 (right wall), axes excluded.
  int getGridLineCount(int grid) const;

  // Compiles the command lists and loads the textures; stays uninitialised when a list cannot be
  // made.
  void init(GraphicDriver* driver);
  bool isInitialized() const { return m_initialized; }
  void destroy(GraphicDriver* driver);

  void draw(GraphicDriver* driver, CameraView* camera, int pass);
  void drawStill(GraphicDriver* driver, CameraView* camera);
  void drawUV(CameraView* camera);
  // (-X, 0, -Y) to (X, 2Z, Y); flat when both walls are off and neither the XY nor the XZ
  // backdrop is on, and then empty with wallsOnly.
  BoundingBox getBBox(bool wallsOnly) const;

  void setBackdropXY(bool on);
  void setBackdropXZ(bool on);
  void setBackdropYZ(bool on);
  void setBackdropXYFile(const wxString& file);
  void setBackdropXZFile(const wxString& file);
  void setBackdropYZFile(const wxString& file);
  void setBackdropAntialias(bool on);
  bool getBackdropXY() const { return m_backdropOn[kXY]; }
  bool getBackdropXZ() const { return m_backdropOn[kXZ]; }
  bool getBackdropYZ() const { return m_backdropOn[kYZ]; }
  const wxString& getBackdropXYFile() const { return m_backdropFile[kXY]; }
  const wxString& getBackdropXZFile() const { return m_backdropFile[kXZ]; }
  const wxString& getBackdropYZFile() const { return m_backdropFile[kYZ]; }
  bool getBackdropAntialias() const { return m_backdropAntialias; }
  void updateBackdropFromPrefs();
  // The OpenGL texture name of a backdrop (0 XY, 1 XZ, 2 YZ), -1 while it has none.
  int32_t getBackdropTextureName(int plane) const { return m_backdropTextures[plane].textureName; }

  void setPlaneUnderMouse(int plane) { m_planeUnderMouse = plane; }
  int getPlaneUnderMouse() const { return m_planeUnderMouse; }
  void setSelectedPlane(int plane) { m_selectedPlane = plane; }
  int getSelectedPlane() const { return m_selectedPlane; }
  KPickableFaceElement* getTriedraPickableFace(int planeType);
  void getTriedraPickMinMax(Vector2s& min, Vector2s& max) const;
  void setTriedraWinPosFromCorner(const Vector2s& position) { m_triedraPosition = position; }
  const Vector2s& getTriedraWinPosFromCorner() const { return m_triedraPosition; }
  void setTriedraPixelSize(float size) { m_triedraSize = size; }
  float getTriedraPixelSize() const { return m_triedraSize; }

  void useViewPoint(bool use) { m_useViewPoint = use; }

  // The keys overlay; the application records the last key event.
  static bool s_drawModifiersMode;
  static Vector2s s_drawModifiersPos;
  static float s_drawModifiersSize;
  static wxKeyEvent s_lastKeyEvent;
  // The text of the keys overlay for a key event: "Alt", "Ctrl", "Shift" and the key's text,
  // joined by "-".
  static wxString keysText(const wxKeyEvent& event);

  // Backdrop planes.
  static constexpr int kXY = 0, kXZ = 1, kYZ = 2;

private:
  enum List { kFloorGrid, kLeftGrid, kRightGrid, kFloorAxes, kLeftAxes, kRightAxes,
              kFloorQuad, kLeftQuad, kRightQuad, kChecker, kListCount };

  void freeDatas();
  void updateTextures();
  void buildChecker();
  void drawGrid(int grid, bool backdrop, bool checker, bool transparentChecker, int pass);
  void drawScreenTrihedral(GraphicDriver& driver, CameraView& camera);
  void drawWorldTrihedral(GraphicDriver& driver);
  bool prefTrue(Param* p) const;
  bool prefMissingOrTrue(Param* p) const;

  int32_t m_cellsX = 20, m_cellsY = 20, m_cellsZ = 20, m_width = 1;
  std::vector<float> m_grids[3];
  float m_axes[3][12] = {};
  float m_quads[3][20] = {};
  float m_checkerQuad[20] = {};
  GraphicDriver* m_driver = nullptr;
  TEXTUREPACKET m_backdropTextures[3];
  TEXTUREPACKET m_checkerTexture;
  std::unique_ptr<wxImage> m_images[3];
  std::vector<unsigned char> m_textureData[3];
  unsigned char m_checkerData[16 * 16 * 4] = {};
  int32_t m_lists[kListCount];
  Color m_checkerColour{1.0f, 1.0f, 1.0f, 0.66f};
  float m_backdropScale[3][2] = {{1, 1}, {1, 1}, {1, 1}};
  bool m_useViewPoint = true;
  Param* m_gridColour;
  Param* m_axisColour;
  Param* m_planeColour;
  Param* m_backdropPref[3];
  Param* m_worldTrihedral;
  Param* m_floorVisible;
  Param* m_antialias;
  Param* m_rightVisible;
  Param* m_leftVisible;
  Param* m_checker;
  Param* m_checkerTransparent;
  Param* m_worldTrihedralSize;
  Param* m_screenTrihedral;
  Param* m_floorWidth;
  Param* m_floorX;
  Param* m_floorY;
  Param* m_floorZ;
  Param* m_userOrigin;
  bool m_backdropOn[3] = {false, false, false};
  wxString m_backdropFile[3];
  bool m_backdropAntialias = false;
  int m_planeUnderMouse = -1;
  int m_selectedPlane = -1;
  KPickableFaceElement m_triedraFaces[3];
  Vector2s m_triedraPosition{40, -40};
  float m_triedraSize = 25.0f;
  int16_t m_triedraPick[4] = {0, 0, 0, 0};
  bool m_initialized = false;
};

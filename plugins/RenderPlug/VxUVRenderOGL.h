#pragma once

#include "core/BoundingBox.h"
#include "core/Color.h"
#include "core/QsArray.h"
#include "applayer/corvane/VxRealtimeRenderer.h"
#include "plugins/RenderPlug/VxRenderObjectCreatorImpl.h"

#include <functional>
#include <memory>

class FGFont;
class KString;
class Param;
class VxMaterialDomain;
class VxNodePath;

// The renderer of the UV editor: texture space instead of the scene. A frame shows, in the UV
// plane ((u, v) is the OpenGL vertex (u, v)), the material texture of the first selected object
// behind everything, a grid over the unit square, the outline of every visible face of each
// selected mesh in texture space with its UV points, and over it the mesh's selected and
// highlighted faces, edges and points. The layout can be saved as a square picture.
//
// Its seven virtual operations follow the eleven of VxRealtimeRenderer and keep their order.
// Six preferences ("uv-display-grid", "uv-display-texture", "uv-repeat-space",
// "uv-grid-num-step", "uv-mesh-color", "uv-texture-attenuation") are looked up once, when the
// renderer is made; a missing one (or one of another type) leaves its feature at its fallback.
class VxUVRenderOGL : public VxRealtimeRenderer {
public:
  VxUVRenderOGL();
  // Takes this renderer and its creator out of its scene graph's manager when they are still
  // installed there (another view's renderer may have installed itself since).
  ~VxUVRenderOGL() override;

  bool isUV() const override { return true; }
  // Binds the driver and, with the geometry library's font manager, gives it the interface
  // font's family and style at size 12 (the renderer owns the font and frees the one before).
  void setGraphicDriver(GraphicDriver* driver) override;
  // Installs this renderer and its creator in the graph's render-object manager.
  void setSceneGraph(VxSceneGraph* graph) override;
  // One frame of the UV view: false when real-time rendering is locked, a 3-D drawing is open
  // or there is no driver.
  bool drawInteractive() override;
  // The layouts (no UV points) with their sub-selections in a square of the view's smaller side,
  // on the background colour with alpha 0, written through the tool SDK's image writer. False
  // when drawing is not allowed now; true otherwise, also when nothing was written (no writer,
  // a view of no size).
  bool drawToImageFile(KString& fileName) override;

  // -- The seven operations of this class, in their fixed order; each answers true unless said
  // otherwise. --
  // The outline of each visible face of every selected mesh (grey for faces of another domain
  // than the one whose texture is shown), its UV points when withPoints, then its sub-selection.
  virtual bool drawUVLayouts(bool withPoints);
  // Lines of constant u and v over the unit square, those at 0 and the square's right and top
  // sides in the axis colour.
  virtual bool drawUVGrid();
  // The material texture of the first selected object (or of the first selected domain that has
  // a material) as an odd number of tiles per direction around the unit square.
  virtual bool drawUVTexture();
  // Faces, edges and points by the selection mode; false for a null path.
  virtual bool drawUVSubSelection(VxNodePath* path);
  // False when there is nothing to draw or the object has no usable face set.
  virtual bool drawUVSelectedFaces(VxNodePath* path);
  virtual bool drawUVSelectedEdges(VxNodePath* path);
  virtual bool drawUVSelectedPoints(VxNodePath* path);

  const BoundingBox2D& getGridBox() const { return m_gridBox; }
  const Color& getAxisColor() const { return m_axisColor; }
  const Color& getGridColor() const { return m_gridColor; }
  // The domain whose texture the last drawUVTexture showed (null: the object's own material).
  VxMaterialDomain* getCurrentDomain() const { return m_currentDomain; }
  VxRenderObjectCreatorImpl* getRenderObjectCreator() { return &m_renderObjectCreator; }

  // The positions of the grid lines of one direction from lo to hi: from lo in steps of 1 / n
  // (0.1 for n = 0 or a negative n), accumulated in single precision while the value stays at
  // most hi, and never more than the lines of the span at that step plus one, so that a step
  // too small to move the value still ends.
  static QsArray<float> gridLines(float lo, float hi, int n);
  // The quad of the texture: tiles per direction nu, nv (odd); corners x0 = -(nu / 2),
  // x1 = nu / 2 + 1 (integer division) and the same in v.
  struct TextureQuad {
    int x0, y0, x1, y1;
  };
  static TextureQuad textureQuad(int nu, int nv);

private:
  // The frame brackets of a UV drawing round body, with the near and far planes fitted to the UV
  // plane and the driver's 3-D bracket open: false, nothing done, when real-time rendering is
  // locked, a 3-D drawing is open or there is no driver.
  bool drawUVBracketed(const std::function<void(GraphicDriver&)>& body);
  // The preference of that key when it exists with that type, else null.
  static Param* preference(const char* key, int type);

  BoundingBox2D m_gridBox;
  Color m_axisColor;
  Color m_gridColor;
  Param* m_displayGridParam;
  Param* m_displayTextureParam;
  Param* m_repeatSpaceParam;
  Param* m_gridStepsParam;
  Param* m_meshColorParam;
  Param* m_textureAttenuationParam;
  VxMaterialDomain* m_currentDomain = nullptr;
  VxRenderObjectCreatorImpl m_renderObjectCreator;
  // The font handed to the driver at the latest binding.
  std::unique_ptr<FGFont> m_font;
};

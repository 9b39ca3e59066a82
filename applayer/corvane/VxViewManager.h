#pragma once

#include "framework/views/FViewManager.h"

#include <vector>

class CameraView;
class FView;
class FWindow;
class Renderer;

// The application's view manager: it makes each 3-D view in its own view window, with a
// renderer from the installed factory (the renderer plug-in's) or, when there is none or it
// gives none, the fallback renderer that clears the view and draws the floor, and with a camera
// of the current document, its scene graph and its floor.
class VxViewManager : public FViewManager {
public:
  // Makes a renderer for a 3-D view (false) or a UV view (true); the caller takes the result.
  using RendererFactory = Renderer* (*)(bool uv);

  static void setCreateRendererCB(RendererFactory factory) { s_factory = factory; }
  static RendererFactory getCreateRendererCB() { return s_factory; }
  // The factory's renderer of that kind, else the fallback renderer (never null).
  static Renderer* createRenderer(bool uv);
  // Every view's renderer takes the current document's floor (the document is built when it has
  // none) and scene: the views show the document that is current. A view left without camera (its
  // document was closed) takes the current document's camera of its place.
  static void attachCurrentDocument();

  // A built view (uv 1: a UV view) in a new view window on parent, with its renderer, a camera
  // and the current document's floor and scene.
  FView* createView(FWindow* parent, int uv) override;
  // Gives the view a renderer of the kind asked for when its renderer is of the other kind.
  void updateView(FView* view, int uv) override;

protected:
  // The views let go of the cameras made here before these go.
  ~VxViewManager() override;

private:
  // A new camera of the current document (built for its floor when it is not), or, without a
  // document, one kept here.
  CameraView* newCamera();

  std::vector<CameraView*> m_ownCameras;  // one reference each
  static RendererFactory s_factory;
};

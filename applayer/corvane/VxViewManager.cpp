#include "applayer/corvane/VxViewManager.h"

#include "framework/services/FViewServer.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/views/CameraView.h"
#include "framework/views/FView.h"
#include "framework/views/FViewWindow.h"
#include "framework/views/FWorkspaceDocument.h"
#include "gldriver/Renderer.h"
#include "applayer/corvane/VxFallbackRenderer.h"
#include "applayer/corvane/VxSceneGraph.h"

VxViewManager::RendererFactory VxViewManager::s_factory = nullptr;

Renderer* VxViewManager::createRenderer(bool uv) {
  Renderer* renderer = s_factory ? s_factory(uv) : nullptr;
  // Without the renderer plug-in's renderer (or one of the kind asked for), the view still
  // clears and shows its floor.
  return renderer ? renderer : new VxFallbackRenderer;
}

namespace {

// The renderer whose driver a new view shares its display lists and textures with: the first
// view's that has one.
Renderer* sharingRenderer() {
  for (int i = 0; i < FViewServer::getNumberOfViews(); ++i)
    if (FView* view = FViewServer::getView(i))
      if (Renderer* renderer = view->getRenderer(); renderer && view->getGraphicDriver())
        return renderer;
  return nullptr;
}

// What a renderer of the current document's views shows besides the camera: its floor and its
// scene, which is the kernel's current scene.
void attachDocument(Renderer* renderer) {
  if (FWorkspaceDocument* document = FWorkspaceServer::getCurrentWorkspaceDocument()) {
    if (!document->getFloor()) document->build();
    renderer->setFloor(document->getFloor());
  }
  if (auto* realtime = dynamic_cast<VxRealtimeRenderer*>(renderer))
    realtime->setSceneGraph(VxSceneGraph::getCurrentSceneGraph());
}

}  // namespace

void VxViewManager::attachCurrentDocument() {
  FWorkspaceDocument* document = FWorkspaceServer::getCurrentWorkspaceDocument();
  for (int i = 0; i < FViewServer::getNumberOfViews(); ++i) {
    FView* view = FViewServer::getView(i);
    if (!view) continue;
    if (Renderer* renderer = view->getRenderer()) attachDocument(renderer);
    // A view whose camera went with its document takes the current document's camera of its
    // place.
    if (!view->getCameraView() && document) {
      while (document->getNumOfCameras() <= i) document->addCameraView();
      view->setCameraView(document->getCameraView(i));
    }
  }
}

VxViewManager::~VxViewManager() {
  for (int i = 0; i < getNumberOfViews(); ++i)
    if (FView* view = getView(i))
      for (CameraView* camera : m_ownCameras)
        if (view->getCameraView() == camera) view->setCameraView(nullptr);
  for (CameraView* camera : m_ownCameras) camera->unref();
}

CameraView* VxViewManager::newCamera() {
  if (FWorkspaceDocument* document = FWorkspaceServer::getCurrentWorkspaceDocument()) {
    if (!document->getFloor()) document->build();
    return document->addCameraView();
  }
  auto* camera = new CameraView;
  camera->ref();
  m_ownCameras.push_back(camera);
  return camera;
}

FView* VxViewManager::createView(FWindow* parent, int uv) {
  Renderer* renderer = createRenderer(uv == 1);
  if (!renderer) return nullptr;
  MultiRefObject::AutoRefUnref holdRenderer(renderer, RefGuardBase::e_delete);
  auto* window = new FViewWindow(parent);
  window->build();
  auto* view = new FView(window, renderer, sharingRenderer());
  view->setUV(uv == 1);
  window->setView(view);
  view->build();
  view->setCameraView(newCamera());
  attachDocument(renderer);
  return view;
}

void VxViewManager::updateView(FView* view, int uv) {
  if (!view) return;
  const bool wantsUV = uv == 1;
  Renderer* old = view->getRenderer();
  if (old && old->isUV() == wantsUV) return;
  Renderer* renderer = createRenderer(wantsUV);
  if (!renderer) return;
  MultiRefObject::AutoRefUnref holdRenderer(renderer, RefGuardBase::e_delete);
  // A factory that cannot make the other kind gives nothing better than what the view has.
  if (old && renderer->isUV() == old->isUV()) return;
  view->setRenderer(renderer);
  // The view is of the renderer's kind from now on: tools and the renderer's own drawing ask the
  // view whether it shows texture space.
  view->setUV(renderer->isUV());
  attachDocument(renderer);
}

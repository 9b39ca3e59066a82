/*
 * Implements the floor, the camera list and the checked file name of a document. build replaces
 * the floor and sizes it from the preferences, while cameras are added one by one and stay listed
 * until the document goes. Views, renderers and the camera server point at these objects without
 * owning them, so the destructor detaches them first.
 */
#include "framework/views/FWorkspaceDocument.h"

#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/DiskServer.h"
#include "framework/services/FViewServer.h"
#include "framework/views/CameraView.h"
#include "framework/views/FView.h"
#include "framework/views/Floor.h"
#include "gldriver/Renderer.h"
#include "kernel/KCameraServer.h"

const wxString& FWorkspaceDocument::getExtension() {
  static const wxString extension = "qdl";
  return extension;
}

FWorkspaceDocument::~FWorkspaceDocument() {
  // Without a floor the loop must not run: a renderer that has none would match the null pointer.
  for (int i = 0; m_floor && i < FViewServer::getNumberOfViews(); ++i)
    if (FView* view = FViewServer::getView(i))
      if (Renderer* renderer = view->getRenderer(); renderer && renderer->getFloor() == m_floor)
        renderer->setFloor(nullptr);
  delete m_floor;
  m_floor = nullptr;
  // The member list is emptied first, so while the cameras are being detached the document already
  // reports none.
  const QsArray<CameraView*> cameras = m_cameras;
  m_cameras.clear();
  for (CameraView* camera : cameras) {
    // The views and the kernel borrow the document's cameras and floor: they let go first.
    for (int i = 0; i < FViewServer::getNumberOfViews(); ++i)
      if (FView* view = FViewServer::getView(i); view && view->getCameraView() == camera)
        view->setCameraView(nullptr);
    if (KCameraServer::getCurrentCamera() == camera) KCameraServer::setCurrentCamera(nullptr);
    camera->unref();
  }
}

bool FWorkspaceDocument::build() {
  const Param* width = Preferences::find("floor-width");
  const Param* x = Preferences::find("floor-x");
  const Param* y = Preferences::find("floor-y");
  const Param* z = Preferences::find("floor-z");
  delete m_floor;
  // The floor keeps turning to face the orthographic side views, where it would otherwise be
  // seen edge on.
  m_floor = new Floor;
  // If one of the four preferences is absent, the floor object still exists but its build is not
  // called.
  if (width && x && y && z)
    m_floor->build(x->getIntValue(), y->getIntValue(), z->getIntValue(), width->getIntValue());
  return false;
}

void FWorkspaceDocument::setFileName(const wxString& name, bool isDefault) {
  // The check comes before any assignment, so a refused name changes nothing: "a.qdl" is kept,
  // while "a.QDL" or "a.txt" leaves the name, the flag and the default name as they were.
  wxString extension;
  DiskServer::splitPath(name, nullptr, nullptr, &extension);
  if (extension != getExtension()) return;
  m_fileName = name;
  m_hasDefaultFileName = isDefault;
  if (isDefault) m_defaultFileName = name;
}

CameraView* FWorkspaceDocument::addCameraView() {
  auto* camera = new CameraView;
  camera->ref();
  m_cameras.push_back(camera);
  return camera;
}

CameraView* FWorkspaceDocument::getCameraView(int index) const {
  return index >= 0 && index < m_cameras.size() ? m_cameras[index] : nullptr;
}

bool FWorkspaceDocument::isDocumentCameraView(CameraView* camera) const {
  return camera && m_cameras.find(camera, 0) >= 0;
}

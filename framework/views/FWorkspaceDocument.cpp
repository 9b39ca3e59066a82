#include "framework/views/FWorkspaceDocument.h"

#include "framework/services/DiskServer.h"

const wxString& FWorkspaceDocument::getExtension() {
  static const wxString extension = "qdl";
  return extension;
}

FWorkspaceDocument::~FWorkspaceDocument() = default;

bool FWorkspaceDocument::build() { return false; }

void FWorkspaceDocument::setFileName(const wxString& name, bool isDefault) {
  wxString extension;
  DiskServer::splitPath(name, nullptr, nullptr, &extension);
  if (extension != getExtension()) return;
  m_fileName = name;
  m_hasDefaultFileName = isDefault;
  if (isDefault) m_defaultFileName = name;
}

CameraView* FWorkspaceDocument::addCameraView() { return nullptr; }

CameraView* FWorkspaceDocument::getCameraView(int index) const {
  return index >= 0 && index < m_cameras.size() ? m_cameras[index] : nullptr;
}

bool FWorkspaceDocument::isDocumentCameraView(CameraView* camera) const {
  return camera && m_cameras.find(camera, 0) >= 0;
}

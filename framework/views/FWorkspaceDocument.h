#pragma once

#include "core/QsArray.h"

#include <wx/string.h>

class CameraView;
class Floor;

// The framework's base of a workspace document: its file name (kept only when it carries the
// document extension "qdl"), whether that name is still a default one, the modified flag, the
// floor drawn under the scene and the document's cameras. The application library's document
// fills in loading, saving and importing; here they do nothing and answer false.
//
// Ownership: the floor is owned (made by build); each camera in the list holds one reference.
class FWorkspaceDocument {
public:
  // The document extension, without its point; compared case-sensitively.
  static const wxString& getExtension();

  FWorkspaceDocument() = default;
  FWorkspaceDocument(const FWorkspaceDocument&) = delete;
  FWorkspaceDocument& operator=(const FWorkspaceDocument&) = delete;
  virtual ~FWorkspaceDocument();

  // Makes the floor, built from the integer preferences "floor-width", "floor-x", "floor-y" and
  // "floor-z" when all four exist. Answers false (nothing reads the answer).
  virtual bool build();
  virtual void update() {}
  virtual bool load(const wxString&) { return false; }
  virtual bool save(const wxString&, bool) { return false; }
  virtual bool saveClearTxt(const wxString&) { return false; }
  virtual bool import(const wxString&) { return false; }
  virtual bool isDocumentModified() { return m_modified; }

  void setDocumentModified(bool modified) { m_modified = modified; }
  // Keeps name only when its extension is exactly "qdl"; then isDefault becomes the
  // has-default-name flag, and a default name is also kept as the default file name.
  void setFileName(const wxString& name, bool isDefault);
  wxString getFileName() const { return m_fileName; }
  wxString getDefaultFileName() const { return m_defaultFileName; }
  void setDefaultFileName(const wxString& name) { m_defaultFileName = name; }
  bool hasDefaultFileName() const { return m_hasDefaultFileName; }

  Floor* getFloor() const { return m_floor; }

  // A new camera, held by the list.
  CameraView* addCameraView();
  int getNumOfCameras() const { return m_cameras.size(); }
  // Null outside 0 ... count - 1.
  CameraView* getCameraView(int index) const;
  bool isDocumentCameraView(CameraView* camera) const;

protected:
  Floor* m_floor = nullptr;

private:
  QsArray<CameraView*> m_cameras;
  wxString m_fileName;
  wxString m_defaultFileName;
  bool m_hasDefaultFileName = true;
  bool m_modified = false;
};

#pragma once

#include "framework/views/FWorkspaceDocument.h"
#include "applayer/corvane/VxQdlFile.h"

#include <memory>
#include <vector>

class BoundingBox;
class CameraView;
class VxMaterial;
class VxSceneGraph;

// The application's document: the framework's document with one scene graph, which is the
// kernel's current scene while the document is current (VfWorkspaceManager sees to that), the
// materials its face sets use, and the floor the base builds. Files go through the IO manager's
// translator of their extension (".qdl": VxQdlFile.h):
// - load reads the whole file into a scene graph aside and only then takes it in place of its
//   own, with the file's materials, floor and cameras (the cameras no view shows take the stored
//   state at once; VfWorkspaceManager hands the others to the views when it reads the view);
// - save writes scene, cameras and floor; success names the document (setFileName: only the
//   exact extension "qdl") and, when the file is then the document's own, clears modified;
// - import adds the file's objects to the scene as one undo step and keeps the document's name.
// Every failure prints one message and leaves the document as it was.
//
// Ownership: one reference on the scene graph; the materials (kept for the document's life: the
// undo history may still hold shapes whose domains borrow them).
class VfWorkspaceDocument : public FWorkspaceDocument {
public:
  VfWorkspaceDocument();
  ~VfWorkspaceDocument() override;

  bool load(const wxString& name) override;
  bool save(const wxString& name, bool) override;
  bool import(const wxString& name) override;

  // The cameras of the last file loaded, in their order.
  const std::vector<VxQdlCamera>& getStoredCameras() const { return m_storedCameras; }

  VxSceneGraph* getSceneGraph() const { return m_sceneGraph; }
  // Takes every object out of the scene, as one undo step.
  void clearScene();
  // Makes the scene graph the kernel's current scene.
  void makeCurrent();
  bool isCurrent() const;
  // The world box of the scene's visible objects (empty when there are none); the flags are
  // those of the callers (selected only, with hidden objects) and ask for nothing more yet.
  BoundingBox getSceneBBox(bool selectedOnly, bool withHidden) const;

private:
  // The file read into contents; false after printing why.
  bool readFile(const wxString& name, VxQdlContents& contents);
  void adoptMaterials(VxQdlContents& contents);

  VxSceneGraph* m_sceneGraph;
  std::vector<std::unique_ptr<VxMaterial>> m_materials;
  std::vector<VxQdlCamera> m_storedCameras;
};

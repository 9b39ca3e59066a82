#pragma once

#include "framework/views/FWorkspaceDocument.h"

class BoundingBox;
class VxSceneGraph;

// The application's document: the framework's document with one scene graph, which is the
// kernel's current scene while the document is current (VfWorkspaceManager sees to that), and
// the floor the base builds. The ".qdl" contents have no format yet: loading and saving report
// the failure and answer false, so no file is ever read or written half.
//
// Ownership: one reference on the scene graph.
class VfWorkspaceDocument : public FWorkspaceDocument {
public:
  VfWorkspaceDocument();
  ~VfWorkspaceDocument() override;

  bool load(const wxString& name) override;
  bool save(const wxString& name, bool) override;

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
  VxSceneGraph* m_sceneGraph;
};

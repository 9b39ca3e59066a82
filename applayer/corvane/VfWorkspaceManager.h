#pragma once

#include "framework/views/FWorkspaceManager.h"

#include <vector>

class VfWorkspaceDocument;

// Told before the workspace closes; answers whether it may close.
class VfWorkspaceCloseListener {
public:
  virtual bool workspaceClosing() = 0;

protected:
  ~VfWorkspaceCloseListener() = default;
};

// The application's workspace manager: its documents are VfWorkspaceDocuments, and the current
// document's scene graph is always the kernel's current scene. It opens the file named on the
// command line and asks its close listeners before the workspace closes.
//
// Ownership: the documents (as the base); the close listeners are not owned.
//
// The views follow the current document: each switch gives their renderers its scene and floor.
// Each undo step, undo or redo (on the current scene) marks the current document modified.
class VfWorkspaceManager : public FWorkspaceManager {
public:
  VfWorkspaceManager();
  ~VfWorkspaceManager() override;

  int32_t addWorkspaceDocument() override;
  int32_t removeWorkspaceDocument(int32_t index) override;
  int32_t switchToWorkspaceDocument(int32_t index) override;
  // As the base; then, reading the view, the opened document's stored cameras go to the views
  // (view k shows camera k).
  int32_t openWorkspaceDocument(const wxString& name, bool intoCurrent, const wxString& message,
                                const wxString& folder, const wxString& defaultFile,
                                const wxString& defaultExtension, const wxString& wildcard) override;

  VfWorkspaceDocument* getCurrentDocument();

  // true: an opened document's stored cameras go to the views (view k, camera k); false: the
  // views keep theirs.
  void setReadView(bool readView) { m_readView = readView; }
  bool getReadView() const { return m_readView; }
  // Opens name into a new document, or the current one with intoCurrent; with asImport the
  // file is imported into the current document instead. The document's index, or -1.
  int32_t openNamedFile(const wxString& name, bool intoCurrent, bool asImport);

  // A listener is kept once.
  void addCloseListener(VfWorkspaceCloseListener* listener);
  void removeCloseListener(VfWorkspaceCloseListener* listener);
  // Asks every listener, in the order they came; false as soon as one refuses.
  bool canClose();

private:
  void makeCurrentSceneFollow();
  void readView(VfWorkspaceDocument* document);
  static void sceneChanged();

  bool m_readView = false;
  std::vector<VfWorkspaceCloseListener*> m_closeListeners;
};

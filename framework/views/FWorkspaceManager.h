#pragma once

#include "core/QsArray.h"

#include <wx/string.h>

#include <cstdint>

class FWorkspaceDocument;

// The open documents of the workspace, with a current and a previous index. New documents get
// default names from a counter; documents are opened, saved and imported by name or through the
// file selector; saving all asks about each changed document. The last document is never
// removed: it is reset instead, so once a document exists there always is a current one. The
// application library installs a manager derived from this one.
//
// Ownership: the manager owns its documents.
class FWorkspaceManager {
public:
  FWorkspaceManager() = default;
  FWorkspaceManager(const FWorkspaceManager&) = delete;
  FWorkspaceManager& operator=(const FWorkspaceManager&) = delete;
  virtual ~FWorkspaceManager();

  // Appends a new base document under the next default name; it becomes current. Its index.
  virtual int32_t addWorkspaceDocument();
  // The document at index (negative: the current one) leaves the list and is deleted; the
  // document after the previously current one becomes current. The only document is renamed to
  // a default name and marked unmodified instead. The new current index, or -1.
  virtual int32_t removeWorkspaceDocument(int32_t index);
  virtual int32_t find(FWorkspaceDocument* document);
  // Removes documents until one is left, which is reset.
  virtual void removeAllWorkspaceDocuments();
  // Asks about each modified document in turn: yes saves it (a failed or cancelled save asks
  // again), no goes on, cancel stops with false.
  virtual bool saveAllWorkspaceDocuments();
  // Loads name (asked for when empty) into the current document or into a new one, which
  // becomes current. The document takes the name only when loading succeeded. Its index, or -1.
  virtual int32_t openWorkspaceDocument(const wxString& name, bool intoCurrent,
                                        const wxString& message, const wxString& folder,
                                        const wxString& defaultFile,
                                        const wxString& defaultExtension,
                                        const wxString& wildcard);
  // Saves the current document as name (asked for when empty). 1, or -1 on failure or cancel.
  virtual int32_t saveWorkspaceDocument(const wxString& name, const wxString& message,
                                        const wxString& folder, const wxString& defaultExtension,
                                        const wxString& wildcard);
  // Imports name (asked for when empty) into the current document, which keeps its name. The
  // current index, or -1.
  virtual int32_t importInWorkspaceDocument(const wxString& name, const wxString& message,
                                            const wxString& folder, const wxString& defaultFile,
                                            const wxString& defaultExtension,
                                            const wxString& wildcard);
  virtual int32_t getNumberOfWorkspaceDocuments() { return m_documents.size(); }
  // Null outside 0 ... count - 1.
  virtual FWorkspaceDocument* getWorkspaceDocument(int32_t index);
  virtual FWorkspaceDocument* getCurrentWorkspaceDocument();
  // index when it names a document, else the one after the previous current one (wrapping to
  // 0). Documents and views are not told. The new current index, -1 without documents.
  virtual int32_t switchToWorkspaceDocument(int32_t index);
  virtual int32_t getPreviousWorkspaceDocument() { return m_previous; }

  int32_t getCurrentIndex() const { return m_current; }
  int32_t getCounter() const { return m_counter; }

protected:
  // Fills name through the disk server's file selector; false when the user cancels.
  virtual bool getFilename(wxString& name, unsigned long flags, const wxString& message,
                           const wxString& folder, const wxString& defaultFile,
                           const wxString& defaultExtension, const wxString& wildcard);
  // The default name numbered n: the localized "default-file-name", "_", n and ".qdl".
  static wxString makeDefaultName(int32_t n);
  // Appends a document made elsewhere under the next default name; it becomes current.
  int32_t appendDocument(FWorkspaceDocument* document);
  // Saves document as name, asking for a name when it is empty (the selector proposes
  // defaultFile). 1, or -1 on failure or cancel.
  int32_t saveDocument(FWorkspaceDocument* document, wxString name, const wxString& message,
                       const wxString& folder, const wxString& defaultFile,
                       const wxString& defaultExtension, const wxString& wildcard);

private:
  int32_t m_current = -1;
  int32_t m_previous = -1;
  int32_t m_counter = 0;
  QsArray<FWorkspaceDocument*> m_documents;
};

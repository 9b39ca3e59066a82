/*
 * Manages the list of open documents by index and runs the open, save and import dialogs around
 * them. Adding, removing and opening all end with a valid current index, set directly by
 * appendDocument or through switchToWorkspaceDocument. An empty name sends the open, save and
 * import calls through getFilename before the document is touched, and a cancelled selector ends
 * the call with -1. The reading and writing itself is left to the document's own load, save and
 * import.
 */
#include "framework/views/FWorkspaceManager.h"

#include "framework/foundation/MessageFunctions.h"
#include "framework/services/DiskServer.h"
#include "framework/services/FLocalizationServer.h"
#include "framework/views/FWorkspaceDocument.h"
#include "framework/views/RedrawHold.h"

FWorkspaceManager::~FWorkspaceManager() {
  for (FWorkspaceDocument* document : m_documents) delete document;
  m_documents.clear();
}

wxString FWorkspaceManager::makeDefaultName(int32_t n) {
  return wxString::Format("%s_%d", FLocalizationServer::getText("default-file-name"), int(n)) +
         "." + FWorkspaceDocument::getExtension();
}

// The number comes from a counter that never goes down, not from the list size, so removing
// documents does not free their numbers. Starting from an empty manager, the first document gets
// number 1 and index 0; after three additions and one removal the next gets number 4. The
// generated name ends in the document extension, which setFileName requires.
int32_t FWorkspaceManager::appendDocument(FWorkspaceDocument* document) {
  // A new document carries a default name: it has never been given a place by the user.
  document->setFileName(makeDefaultName(m_counter + 1), true);
  ++m_counter;
  m_documents.push_back(document);
  m_current = m_documents.size() - 1;
  return m_current;
}

int32_t FWorkspaceManager::addWorkspaceDocument() { return appendDocument(new FWorkspaceDocument); }

int32_t FWorkspaceManager::removeWorkspaceDocument(int32_t index) {
  RedrawHold redraw;
  const int32_t count = m_documents.size();
  if (count == 0) {
    m_current = -1;
    return -1;
  }
  // Any negative index stands for the current document; an index past the end changes nothing and
  // gives -1.
  const int32_t at = index < 0 ? m_current : index;
  if (at < 0 || at >= count) return -1;
  if (count == 1) {
    FWorkspaceDocument* last = m_documents[0];
    // The counter is used without being advanced: after three additions and two removals the
    // remaining document gets number 3. No other document is listed that could bear the same name,
    // and the next addition takes 4.
    last->setFileName(makeDefaultName(m_counter), true);
    last->setDocumentModified(false);
    return m_current;
  }
  FWorkspaceDocument* removed = m_documents[at];
  m_documents.erase(at);
  // An index of -1 names no document, so the switch takes its step-forward branch on the shortened
  // list. It comes before the delete, so the current index already fits the list when the removed
  // document's destructor runs.
  const int32_t current = switchToWorkspaceDocument(-1);
  delete removed;
  return current;
}

int32_t FWorkspaceManager::find(FWorkspaceDocument* document) {
  return document ? m_documents.find(document, 0) : -1;
}

void FWorkspaceManager::removeAllWorkspaceDocuments() {
  // Each pass must shorten the list, so a removal that answers -1 ends the loop instead of
  // repeating forever.
  while (m_documents.size() > 1)
    if (removeWorkspaceDocument(0) == -1) return;
  if (!m_documents.empty()) removeWorkspaceDocument(0);
}

FWorkspaceDocument* FWorkspaceManager::getWorkspaceDocument(int32_t index) {
  return index >= 0 && index < m_documents.size() ? m_documents[index] : nullptr;
}

FWorkspaceDocument* FWorkspaceManager::getCurrentWorkspaceDocument() {
  // With no documents the index is -1, which the range check turns into null.
  return getWorkspaceDocument(m_current);
}

int32_t FWorkspaceManager::switchToWorkspaceDocument(int32_t index) {
  m_previous = m_current;
  const int32_t count = m_documents.size();
  if (count == 0) {
    m_current = -1;
  } else if (index >= 0 && index < count) {
    m_current = index;
  } else {
    // Steps on from the index that was current on entry and wraps at the end: with three documents
    // and index 2 current, next is 3, so 0 becomes current.
    const int32_t next = m_previous + 1;
    m_current = next >= 0 && next < count ? next : 0;
  }
  return m_current;
}

bool FWorkspaceManager::getFilename(wxString& name, unsigned long flags, const wxString& message,
                                    const wxString& folder, const wxString& defaultFile,
                                    const wxString& defaultExtension, const wxString& wildcard) {
  return DiskServer::fileSelector(int(flags), name, nullptr, -1, -1, message, folder, defaultFile,
                                  defaultExtension, wildcard);
}

int32_t FWorkspaceManager::openWorkspaceDocument(const wxString& name, bool intoCurrent,
                                                 const wxString& message,
                                                 const wxString& folder,
                                                 const wxString& defaultFile,
                                                 const wxString& defaultExtension,
                                                 const wxString& wildcard) {
  wxString file = name;
  if (file.empty() &&
      !getFilename(file, DiskServer::FILE_OPEN, message, folder, defaultFile, defaultExtension,
                   wildcard))
    return -1;
  FWorkspaceDocument* target = nullptr;
  if (intoCurrent) {
    target = getCurrentWorkspaceDocument();
  } else {
    const int32_t added = addWorkspaceDocument();
    if (added == -1) return -1;
    target = getWorkspaceDocument(added);
  }
  if (!target) return -1;
  // The index is looked up from the pointer, which serves both the current and the newly added
  // document.
  const int32_t index = find(target);
  const bool ok = target->load(file);
  // A document whose load failed keeps its name: with the file's name, its next save would
  // write its (empty or older) contents over that file.
  if (ok) target->setFileName(file, false);
  // Runs after a failed load too: a document added for the file stays in the list and stays
  // current under its default name, although the answer is -1.
  switchToWorkspaceDocument(index);
  return ok ? index : -1;
}

int32_t FWorkspaceManager::saveDocument(FWorkspaceDocument* document, wxString name,
                                        const wxString& message, const wxString& folder,
                                        const wxString& defaultFile,
                                        const wxString& defaultExtension,
                                        const wxString& wildcard) {
  // The name is a by-value copy, so the selector can fill it without changing the caller's string.
  // A name that is already given skips the selector, and with it the question about overwriting.
  if (name.empty() &&
      !getFilename(name, DiskServer::FILE_SAVE | DiskServer::FILE_ASK_OVERWRITE, message, folder,
                   defaultFile, defaultExtension, wildcard))
    return -1;
  if (!document) return -1;
  return document->save(name, true) ? 1 : -1;
}

int32_t FWorkspaceManager::saveWorkspaceDocument(const wxString& name, const wxString& message,
                                                 const wxString& folder,
                                                 const wxString& defaultExtension,
                                                 const wxString& wildcard) {
  // The name also serves as the selector's proposal, but the selector opens only when it is empty,
  // so nothing is proposed here.
  return saveDocument(getCurrentWorkspaceDocument(), name, message, folder, name,
                      defaultExtension, wildcard);
}

int32_t FWorkspaceManager::importInWorkspaceDocument(const wxString& name,
                                                     const wxString& message,
                                                     const wxString& folder,
                                                     const wxString& defaultFile,
                                                     const wxString& defaultExtension,
                                                     const wxString& wildcard) {
  wxString file = name;
  if (file.empty() &&
      !getFilename(file, DiskServer::FILE_OPEN, message, folder, defaultFile, defaultExtension,
                   wildcard))
    return -1;
  FWorkspaceDocument* current = getCurrentWorkspaceDocument();
  if (!current) return -1;
  // The document keeps its name either way: named after the imported file, its next save would
  // write the merged scene over that file.
  return current->import(file) ? m_current : -1;
}

bool FWorkspaceManager::saveAllWorkspaceDocuments() {
  const wxString extension = "." + FWorkspaceDocument::getExtension();
  for (int32_t i = 0; i < m_documents.size(); ++i) {
    FWorkspaceDocument* document = m_documents[i];
    if (!document || !document->isDocumentModified()) continue;
    for (;;) {
      const wxString question =
          document->getFileName() + " :\n" + FLocalizationServer::getText("save-changes");
      // The text is passed as an argument, not as the format, so a percent sign in a file name is
      // shown as it is.
      const int answer = printQuestion(L"%ls", question.wc_str());
      // 1 leaves this document unsaved and goes on to the next, 2 saves it, and any other answer
      // stops the whole run. Documents saved earlier in the run stay saved.
      if (answer == 1) break;
      if (answer != 2) return false;
      // A document that still has its default name was never given a place by the user: the
      // file selector asks where it goes (and about replacing a file there), proposing the name.
      wxString name;
      wxString proposed;
      // Exactly one of the two strings is set. A default name such as "scene_3.qdl" is cut to
      // "scene_3", gets its extension back below and is proposed while the name stays empty, which
      // opens the selector. A name the user has chosen is passed on directly and saved without
      // asking.
      if (document->hasDefaultFileName())
        DiskServer::splitPath(document->getFileName(), nullptr, &proposed, nullptr);
      else
        name = document->getFileName();
      if (!proposed.empty()) proposed += extension;
      if (saveDocument(document, name, FLocalizationServer::getText("save"), wxString(),
                       proposed, extension, "*" + extension) >= 1)
        break;
    }
  }
  return true;
}

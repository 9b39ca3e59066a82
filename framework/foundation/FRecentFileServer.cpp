/*
 * Keeps a ring of file names in string preferences. build fills m_recentFiles with Params from the
 * preference registry and must run first, since the other methods work on that list; before it,
 * addFile returns false and getNumberOfFiles gives 0. The slots are read and written through
 * valueOf and setValue, which accept a null Param: it reads as empty and ignores writes.
 */
#include "framework/foundation/FRecentFileServer.h"

#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/DiskServer.h"

QsArray<Param*> FRecentFileServer::m_recentFiles;
Param* FRecentFileServer::m_lastRecentFile = nullptr;

namespace {

// The string preference of that key, made empty in "hidden-group" when missing.
Param* findOrMakeRecentFile(const wxString& key, const wxString& help) {
  if (Param* p = Preferences::find(key)) return p;
  auto* p = new Param(key, Param::e_string, help, 0);
  if (!Preferences::add(p, "hidden-group")) {
    // The registry did not take the Param, so it is still owned here. build stores the null
    // returned as a slot all the same, which keeps the list at ten.
    delete p;
    return nullptr;
  }
  return p;
}

wxString valueOf(const Param* p) { return p ? p->getStringValue() : wxString(); }

void setValue(Param* p, const wxString& value) {
  if (p) p->setStringValue(value, nullptr);
}

}  // namespace

bool FRecentFileServer::build() {
  m_recentFiles.clear();
  for (int i = 0; i < kSlots; ++i)
    m_recentFiles.push_back(findOrMakeRecentFile(wxString::Format("recent-file-%d", i),
                                                 wxString::Format("recent-file-%d-help", i)));
  m_lastRecentFile = findOrMakeRecentFile("last-recent-file", wxString());
  return true;
}

bool FRecentFileServer::addFile(const wxString& path) {
  const int count = m_recentFiles.size();
  if (count == 0) return false;
  for (const Param* slot : m_recentFiles)
    if (valueOf(slot) == path) return true;
  int target = 0;
  while (target < count && !valueOf(m_recentFiles[target]).empty()) ++target;
  if (target == count) {
    const wxString last = valueOf(m_lastRecentFile);
    int found = 0;
    // An empty last name leaves found at 0, so slot 1 is overwritten. A name in slot 3 gives slot
    // 4. A name in no slot counts as slot 9 and wraps: (9 + 1) % 10 = 0.
    if (!last.empty()) {
      found = count - 1;
      for (int i = 0; i < count; ++i)
        if (valueOf(m_recentFiles[i]) == last) {
          found = i;
          break;
        }
    }
    target = (found + 1) % count;
  }
  setValue(m_recentFiles[target], path);
  setValue(m_lastRecentFile, path);
  return true;
}

bool FRecentFileServer::clean() {
  for (Param* slot : m_recentFiles)
    if (!DiskServer::isFileExists(valueOf(slot))) setValue(slot, wxString());
  const int count = m_recentFiles.size();
  // Each gap takes the nearest name after it: a, empty, b, c becomes a, b, empty, c and then a, b,
  // c, empty.
  for (int i = 0; i < count; ++i) {
    if (!valueOf(m_recentFiles[i]).empty()) continue;
    for (int j = i + 1; j < count; ++j) {
      const wxString moved = valueOf(m_recentFiles[j]);
      if (moved.empty()) continue;
      setValue(m_recentFiles[i], moved);
      setValue(m_recentFiles[j], wxString());
      break;
    }
  }
  if (m_lastRecentFile && !DiskServer::isFileExists(valueOf(m_lastRecentFile)))
    setValue(m_lastRecentFile, wxString());
  return true;
}

int FRecentFileServer::getNumberOfFiles() {
  const int count = m_recentFiles.size();
  // Counting ends at the first gap, so names behind an emptied slot are left out until clean
  // closes it.
  for (int i = 0; i < count; ++i)
    if (valueOf(m_recentFiles[i]).empty()) return i;
  return count;
}

wxString FRecentFileServer::getFile(int index) {
  if (index < 0 || index >= int(m_recentFiles.size())) return wxString();
  return valueOf(m_recentFiles[index]);
}

#pragma once

#include "core/MultiRefObject.h"

#include <wx/string.h>

// One look of the program: its name, fixed at construction, and the file that describes it.
// Shared; deleted with its last reference.
class FTheme : public virtual MultiRefObject {
public:
  FTheme(const wxString& id, const wxString& filename) : m_id(id), m_filename(filename) {}

  const wxString& getId() const { return m_id; }
  const wxString& getFilename() const { return m_filename; }
  void setFilename(const wxString& filename) { m_filename = filename; }

protected:
  ~FTheme() override = default;

private:
  const wxString m_id;
  wxString m_filename;
};

#pragma once

#include "core/MultiRefObject.h"
#include "framework/foundation/ParamListener.h"

#include <wx/string.h>

#include <unordered_map>

// Text id to text in the user's language. A text id is a lower-case dashed key ("save-prefs");
// look-ups never fail: an id without a text, or with an empty one, is answered by the id itself.
// Keys are exact and case-sensitive. Installed in FLocalizationServer, which holds a reference.
class FLocalizationManager : public ParamListener, public virtual MultiRefObject {
public:
  using FStringHashMap = std::unordered_map<wxString, wxString>;

  FLocalizationManager();

  // Stores value under id, replacing an earlier text.
  virtual void addText(const wxString& id, const wxString& value);
  // The stored text, or the reference id itself when there is none or it is empty: a caller
  // uses the result at once or copies it. An id looked up without a text gains an empty entry,
  // so a later addText for it is seen by later look-ups.
  virtual const wxString& getText(const wxString& id);

protected:
  ~FLocalizationManager() override;

private:
  FStringHashMap m_texts;
};

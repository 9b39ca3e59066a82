#pragma once

#include "core/MultiRefObject.h"
#include "core/QsArray.h"
#include "framework/foundation/FLocale.h"
#include "framework/foundation/ParamListener.h"

#include <wx/string.h>

#include <string>
#include <unordered_map>

class Param;

// Text id to text in the user's language. A text id is a lower-case dashed key ("save-prefs");
// look-ups never fail: an id without a text, or with an empty one, is answered by the id itself.
// Keys are exact and case-sensitive. The texts come from the XML files ("*.xml") of the text
// folder of the current locale: the root's direct children named "text", with the attributes
// "id" and "localization". The preference "lang" (a display language id such as
// "locale-english") chooses the locale at construction and lists the locales offered; a change
// of it takes effect at the next start. Installed in FLocalizationServer, which holds a
// reference.
class FLocalizationManager : public ParamListener, public virtual MultiRefObject {
public:
  using FStringHashMap = std::unordered_map<wxString, wxString>;

  // Reads the preference "lang" when it exists (English without it).
  FLocalizationManager();

  void paramChangeCB(Param* param) override;

  // Reads every "*.xml" file of the text folder. True.
  virtual bool load();
  // The resource folder's "txt" and the current locale's language code, fixed at first use.
  virtual const wxString& getDirectory();
  virtual void setDirectory(const wxString& directory) { m_directory = directory; }
  // Stores value under id, replacing an earlier text.
  virtual void addText(const wxString& id, const wxString& value);
  // The stored text, or the reference id itself when there is none or it is empty: a caller
  // uses the result at once or copies it. An id looked up without a text gains an empty entry,
  // so a later addText for it is seen by later look-ups.
  virtual const wxString& getText(const wxString& id);
  // Appends a copy unless it is FLocale::UNKNOWN.
  virtual void addLocale(const FLocale& locale);
  // The locale at index; the current locale for any index out of range.
  virtual FLocale& getLocale(int index);
  virtual int getNumberOfLocales() { return m_locales.size(); }
  // Nothing is reloaded.
  virtual void setCurrentLocale(const FLocale& locale) { m_currentLocale = locale; }
  virtual FLocale& getCurrentLocale() { return m_currentLocale; }

  // Reads one document's texts from bytes; false when they are not one well-formed document
  // (nothing is then added).
  bool loadBytes(const std::string& bytes);

protected:
  ~FLocalizationManager() override;
  // Reads one file; false when it cannot be read or is not a document.
  virtual bool loadFile(const wxString& path);

private:
  FLocale m_currentLocale;
  QsArray<FLocale> m_locales;
  FStringHashMap m_texts;
  wxString m_directory;
  Param* m_languageParam = nullptr;
};

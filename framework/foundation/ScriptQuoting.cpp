#include "framework/foundation/ScriptQuoting.h"

#include <wx/arrstr.h>

wxString quoteScriptString(const wxString& text) {
  wxString word = "\"";
  for (wxUniChar c : text) {
    const wxUniChar::value_type v = c.GetValue();
    if (c == '\\' || c == '"') {
      word += '\\';
      word += c;
    } else if (c == '\n') {
      word += "\\n";
    } else if (c == '\r') {
      word += "\\r";
    } else if (c == '\t') {
      word += "\\t";
    } else if (v < 0x20 || v == 0x7f) {
      word += wxString::Format("\\u%04x", static_cast<unsigned>(v));
    } else {
      word += c;
    }
  }
  word += '"';
  return word;
}

wxString scriptCommand(const wxString& function, const wxString& operation, const std::vector<wxString>& texts) {
  wxString command = "(" + function + " '" + operation;
  for (const wxString& text : texts) command += " " + quoteScriptString(text);
  command += ")";
  return command;
}

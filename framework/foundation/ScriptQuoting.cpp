/*
 * Builds command text in which each argument is escaped and quoted separately, while function and
 * operation go in exactly as given.
 */
#include "framework/foundation/ScriptQuoting.h"

#include "framework/foundation/CommandManager.h"

wxString quoteScriptString(const wxString& text) { return "\"" + escapeScriptString(text) + "\""; }

wxString scriptCommand(const wxString& function, const wxString& operation, const std::vector<wxString>& texts) {
  wxString command = "(" + function + " '" + operation;
  for (const wxString& text : texts) command += " " + quoteScriptString(text);
  command += ")";
  return command;
}

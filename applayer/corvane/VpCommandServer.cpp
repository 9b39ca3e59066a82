/*
 * Keeps a scope mask for each command name beside the framework's command server and tests it
 * against one authorised mask.
 */
#include "applayer/corvane/VpCommandServer.h"

#include "framework/services/FCommandManager.h"

#include <map>

namespace {

std::map<wxString, int32_t>& commandScopes() {
  // Built on first use, so commands can be filed even during static initialisation.
  static std::map<wxString, int32_t> scopes;
  return scopes;
}

int32_t& authorisedScope() {
  static int32_t scope = -1;
  return scope;
}

}  // namespace

FCommand* VpCommandServer::addCommand(const wxString& name, const wxString& script, const wxString& group,
                                      const wxString& labelKey, const wxString& helpKey, int32_t keyCode,
                                      int32_t modifiers, int32_t scopes) {
  FCommand* command = FCommandServer::addCommand(name, script, group, labelKey, helpKey, keyCode, modifiers, false);
  if (command) commandScopes()[name] = scopes;
  return command;
}

void VpCommandServer::setAutorizedScope(int32_t scopes) { authorisedScope() = scopes; }

int32_t VpCommandServer::getAutorizedScope() { return authorisedScope(); }

bool VpCommandServer::isAuthorized(const wxString& name) {
  const auto it = commandScopes().find(name);
  // One shared bit is enough: scopes 6 with authorised 2 gives 2 and may run, with authorised 1
  // gives 0 and may not.
  return it == commandScopes().end() || (it->second & authorisedScope()) != 0;
}

void VpCommandServer::clear() {
  commandScopes().clear();
  authorisedScope() = -1;
}

#pragma once

#include <wx/string.h>

#include <cstdint>

class FCommand;

// The application's command server: tools file their commands here. A command carries the
// scopes in which it may run (bits; -1 every scope), and a running tool narrows the scopes
// authorised now; the scopes open again when a master tool ends.
class VpCommandServer {
public:
  // Makes the command through the framework's command server (script action, group, label and
  // help keys, default short-cut unless the key code is -1) and notes its scopes; a later command
  // under a name takes its place. Null without a command manager.
  static FCommand* addCommand(const wxString& name, const wxString& script, const wxString& group,
                              const wxString& labelKey, const wxString& helpKey, int32_t keyCode,
                              int32_t modifiers, int32_t scopes);
  // The scopes authorised now (-1 all of them, the default).
  static void setAutorizedScope(int32_t scopes);
  static int32_t getAutorizedScope();
  // Whether a command filed here may run in the authorised scopes (commands filed elsewhere
  // always may).
  static bool isAuthorized(const wxString& name);
  // Forgets the scopes of the commands (the command manager is going).
  static void clear();
};

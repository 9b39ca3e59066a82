#pragma once

#include "core/MultiRefObject.h"

#include <wx/string.h>

#include <cstdint>

class FCommand;

// The compact form of a shortcut: modifiers first, then the key code.
struct s_ShortCut {
  int32_t modifiers;
  int32_t keyCode;
};

// A key code with modifier bits (1 shift, 2 alt, 4 control, 8 meta), linked to the command it
// runs, with a display text rebuilt from localized key names whenever key or modifiers change.
// The command holds the shortcut, not the reverse: the link takes no reference.
class FShortCut : public MultiRefObject {
public:
  // No command, key code -1 (no key), modifiers 0, empty text.
  FShortCut() = default;
  FShortCut(int keyCode, int modifiers);
  // Both values from the record; a null record keeps the defaults (and the empty text).
  explicit FShortCut(const s_ShortCut* record);
  FShortCut(const FShortCut&) = delete;
  FShortCut& operator=(const FShortCut&) = delete;
  ~FShortCut() override = default;

  int getKeyCode() const { return m_keyCode; }
  void setKeyCode(int keyCode);
  int getModifiers() const { return m_modifiers; }
  void setModifiers(int modifiers);
  FCommand* getCommand() const { return m_command; }
  void setCommand(FCommand* command) { m_command = command; }
  const wxString& getCommandId() const { return m_commandId; }
  void setCommandId(const wxString& id) { m_commandId = id; }
  const wxString& getText() const { return m_text; }

  // -1 gives the empty text; named keys give their localized name or a literal ("F5", "#3");
  // any other code the character with that code, upper-cased.
  static wxString getKeyText(int keyCode);
  // The localized names of the bits set, joined by "+": alt, ctrl, meta, shift.
  static wxString getKeyModifiersText(int modifiers);

protected:
  // The modifiers text, "+" when it is not empty, the key text.
  void textChanged();

private:
  FCommand* m_command = nullptr;  // no reference
  wxString m_commandId;
  int32_t m_keyCode = -1;
  int32_t m_modifiers = 0;
  wxString m_text;
};

// Equal when key code and modifiers are; command, command id and text are not compared.
bool operator==(const FShortCut& a, const FShortCut& b);
bool operator!=(const FShortCut& a, const FShortCut& b);

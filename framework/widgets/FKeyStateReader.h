#pragma once

// Reads the live keyboard and mouse-button state as the modifier mask of converted mouse
// events: 1 shift, 2 alt, 4 control, 8 Escape, 16 left, 32 right, 64 middle button. The default
// reader asks the toolkit (wxGetKeyState, wxGetMouseState); headless tests install their own.
class FKeyStateReader {
public:
  virtual ~FKeyStateReader() = default;
  virtual int readModifiers() const;
  // Whether the key of the toolkit's key code is held (wxGetKeyState).
  virtual bool isKeyDown(int toolkitKeyCode) const;
  // Whether a Meta key is held. The toolkit has no key code for it (400 is WXK_SPECIAL4 in
  // wxWidgets 3.2, no key): the pointer state's Meta flag tells.
  virtual bool isMetaDown() const;

  // The installed reader; the default one when none is installed.
  static const FKeyStateReader& get();
  // Installs reader (not owned; null restores the default) and answers the previous one.
  static const FKeyStateReader* install(const FKeyStateReader* reader);
};

#pragma once

// The live state of keys, asked at the moment of the call. Key codes are the toolkit's own
// (306 Shift, 307 Alt, 308 Control agree with the framework's). All static; the answers come
// from FKeyStateReader, which tests replace.
class FKeyboardServer {
public:
  FKeyboardServer() = delete;

  static bool isKeyDown(int keyCode);
  static bool isShiftDown();
  static bool isAltDown();
  static bool isControlDown();
  // The same as isControlDown: Control is the command key here.
  static bool isControlCommandDown();
  static bool isMetaDown();
};

/*
 * Answers key-state questions by passing each one to the current FKeyStateReader, storing nothing
 * itself.
 */
#include "framework/services/FKeyboardServer.h"

#include "framework/widgets/FKeyStateReader.h"

namespace {

constexpr int kShiftKey = 306;
constexpr int kAltKey = 307;
constexpr int kControlKey = 308;

}  // namespace

bool FKeyboardServer::isKeyDown(int keyCode) { return FKeyStateReader::get().isKeyDown(keyCode); }
bool FKeyboardServer::isShiftDown() { return isKeyDown(kShiftKey); }
bool FKeyboardServer::isAltDown() { return isKeyDown(kAltKey); }
bool FKeyboardServer::isControlDown() { return isKeyDown(kControlKey); }
bool FKeyboardServer::isControlCommandDown() { return isControlDown(); }
// Meta has its own query on the reader, whereas Shift, Alt and Control go through isKeyDown with a
// key code.
bool FKeyboardServer::isMetaDown() { return FKeyStateReader::get().isMetaDown(); }

/*
 * Answers each font request with one shared font, made on first use; build only sets a flag.
 */
#include "applayer/corvane/VpLookAndFeelServer.h"

bool VpLookAndFeelServer::s_built = false;

namespace {

const FFont& interfaceFont() {
  static const FFont font("Sans", FFont::PLAIN, 9);
  return font;
}

}  // namespace

bool VpLookAndFeelServer::build() {
  s_built = true;
  return true;
}

const FFont& VpLookAndFeelServer::getFont(int) { return interfaceFont(); }

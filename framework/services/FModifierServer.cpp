#include "framework/services/FModifierServer.h"

#include "framework/foundation/FModifier.h"

bool FModifierServer::isSelectionModifier(const FModifier& modifier) {
  return isSelectionModifier(modifier.getMask());
}

bool FModifierServer::isSelectionModifier(int mask) { return (mask & FModifier::e_alt) == 0; }

#pragma once

class FModifier;

// Classifies modifier states the same way everywhere (tools, views, feedback). All static.
class FModifierServer {
public:
  // A selection gesture: Alt is not held (Alt belongs to the camera).
  static bool isSelectionModifier(const FModifier& modifier);
  static bool isSelectionModifier(int mask);
};

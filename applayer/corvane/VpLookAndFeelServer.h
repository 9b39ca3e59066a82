#pragma once

#include "framework/foundation/FFont.h"

// The application's look: the interface fonts. Index 0 is the interface font, which the
// renderer also gives its graphic driver for text in the views. All static.
class VpLookAndFeelServer {
public:
  VpLookAndFeelServer() = delete;

  static bool build();
  static bool isBuilt() { return s_built; }
  // The font of the index; the interface font for an index that has none.
  static const FFont& getFont(int index);

private:
  static bool s_built;
};

#pragma once

#include "framework/views/ClickFeed.h"

// The click feedback the tool plug-ins carry: the framework's ClickFeed, which classifies the
// clicks and sends their accessory names to the owning tool; it adds only its destructor.
class VxClickFeed : public ClickFeed {
public:
  VxClickFeed() = default;
  ~VxClickFeed() override;
};

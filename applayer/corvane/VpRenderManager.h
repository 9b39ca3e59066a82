#pragma once

#include "framework/views/FRenderManager.h"

// The application's render manager, installed into the kernel's render server at start-up: the
// framework's manager, which repaints the views through the view server.
class VpRenderManager : public FRenderManager {
public:
  VpRenderManager() = default;
};

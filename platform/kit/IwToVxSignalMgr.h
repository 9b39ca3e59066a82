#pragma once

// The hook through which the kit reports its own signals to the geometry library: free-form
// messages, and failures of its fix-UV-holes step (with two codes the kit defines).
class IwToVxSignalMgr {
public:
  virtual ~IwToVxSignalMgr() = default;
  virtual void onSignal(const char* text, int code, int level) = 0;
  virtual void onFixUVHolesError(int code, int detail) = 0;
};

#pragma once

#include "platform/kit/IwToVxSignalMgr.h"

#include <cstdint>

// Receives the kit's own signals: messages are ignored, fix-UV-holes failures are counted.
class VxFromIwSignalMgr : public IwToVxSignalMgr {
public:
  VxFromIwSignalMgr() = default;
  ~VxFromIwSignalMgr() override = default;

  void onSignal(const char* text, int code, int level) override;
  void onFixUVHolesError(int code, int detail) override;

  int getNumFixUVHolesErrors() const { return m_numFixUVHolesErrors; }

private:
  int32_t m_numFixUVHolesErrors = 0;
};

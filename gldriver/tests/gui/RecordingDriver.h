#pragma once

#include <vector>

#include "gldriver/DriverOpenGL.h"

// An OpenGL driver that notes every render state it is sent before carrying it out.
class RecordingDriver : public DriverOpenGL {
public:
  struct Call {
    RENDERSTATE type;
    uint32_t command;
    bool withData;
  };

  RecordingDriver() : DriverOpenGL(nullptr, true) {}

  int32_t setRenderState(RENDERSTATE type, uint32_t command, void* data) override {
    calls.push_back({type, command, data != nullptr});
    return DriverOpenGL::setRenderState(type, command, data);
  }

  // The commands of one type, in order.
  std::vector<uint32_t> commands(RENDERSTATE type) const {
    std::vector<uint32_t> result;
    for (const Call& call : calls)
      if (call.type == type) result.push_back(call.command);
    return result;
  }

  std::vector<Call> calls;
};

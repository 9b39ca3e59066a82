#pragma once

#include "gldriver/GraphicDriver.h"
#include "gldriver/RenderRecords.h"

#include <cstdint>

// Constants and helpers this folder's sources share; not for its users: the render-state commands
// the views' drawing sends, by state (GraphicDriver::setRenderState), and the ids and buttons of
// the tool events.
namespace ViewsInternal {

constexpr float kPi = 3.14159265358979f;

// RS_MODE
constexpr uint32_t kLineWidth = 32;
constexpr uint32_t kStipplePattern = 512;
constexpr uint32_t kSmoothOn = 1024;
constexpr uint32_t kSmoothOff = 2048;
constexpr uint32_t kStippleOn = 1u << 30;
constexpr uint32_t kStippleOff = 1u << 31;
// RS_DEPTH
constexpr uint32_t kDepthTestOff = 2;
constexpr uint32_t kDepthWritesOn = 4;
constexpr uint32_t kDepthWritesOff = 8;
constexpr uint32_t kDepthLess = 128;
constexpr uint32_t kDepthAlways = 8192;
// RS_BLEND
constexpr uint32_t kBlendOff = 1;
constexpr uint32_t kBlendOn = 2;
// RS_LIGHT
constexpr uint32_t kLightOff = 2;
// RS_MATERIAL
constexpr uint32_t kCurrentColour = 16;
// RS_VIEW
constexpr uint32_t kOrthographic = 32;
// The states Feedback::beginDrawing saves for the dimension drawing: the lighting.
constexpr uint32_t kLightMask = 64;

inline void setLineWidth(GraphicDriver& driver, float width) {
  RenderModeRecord record;
  record.lineWidth = width;
  driver.setRenderState(RS_MODE, kLineWidth, &record);
}

// Tool events: the type ids of key and mouse events sent to a tool, and the mouse buttons.
constexpr int kToolKeyTypeId = 21579;
constexpr int kToolMouseTypeId = 21581;
constexpr int kLeft = 1;
constexpr int kRight = 3;

}  // namespace ViewsInternal

#pragma once

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "gldriver/DriverOpenGL.h"
#include "kernel/KRenderManager.h"
#include "plugins/RenderPlug/testing/OffscreenContext.h"

// A 64 x 64 off-screen view, black, with an orthographic projection that puts (0, 0) at the
// centre of pixel (16, 16) and (1, 1) at the centre of pixel (48, 48); a driver drawing into it.
// The cache switches and the buffer-object flag are reset for every test.
class RenderTest : public ::testing::Test {
public:
  static constexpr int kSize = 64;

  // Clears colour and depth; depth test off, lighting off.
  static void clearView();
  // Selects cache mode 0, 1 or 2 through the primitives' switches.
  static void setCacheMode(int mode);
  // The whole view as RGBA rows, bottom first.
  static std::vector<uint8_t> readView();
  static std::array<uint8_t, 4> pixel(const std::vector<uint8_t>& view, int x, int y);
  static bool isLit(const std::vector<uint8_t>& view, int x, int y);
  static int countLit(const std::vector<uint8_t>& view);
  static GLint integer(GLenum name);
  static float real(GLenum name);
  // True when none of the vertex, normal and texture-coordinate arrays is enabled.
  static bool noClientArrayEnabled();
  // A blue quad over the whole view at depth 0.9, near the eye: what a drawer must draw over.
  static void drawBlueQuadInFront();

  static OffscreenContext& context();
  static DriverOpenGL& driver();

protected:
  void SetUp() override;
  void TearDown() override;
};

// A render manager that asks for low resolution, current for the life of the object.
struct LowResolutionAsked {
  KRenderManager* manager = new KRenderManager;
  LowResolutionAsked();
  ~LowResolutionAsked();
  LowResolutionAsked(const LowResolutionAsked&) = delete;
  LowResolutionAsked& operator=(const LowResolutionAsked&) = delete;
};

// Partial redraws on, over the whole view, for the life of the object.
struct PartialRedrawMode {
  PartialRedrawMode();
  ~PartialRedrawMode();
  PartialRedrawMode(const PartialRedrawMode&) = delete;
  PartialRedrawMode& operator=(const PartialRedrawMode&) = delete;
};

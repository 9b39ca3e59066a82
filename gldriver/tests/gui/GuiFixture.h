#pragma once

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "gldriver/DriverOpenGL.h"

class wxFrame;
class wxWindow;

// A shown frame whose client area is one drawing window, and a driver opened on it. The window
// is a canvas with double buffering, 24 depth and 8 stencil bits unless a test asks otherwise.
class GuiDriverTest : public ::testing::Test {
protected:
  static constexpr int kWidth = 128;
  static constexpr int kHeight = 96;

  void SetUp() override;
  void TearDown() override;

  // A new shown frame holding a canvas (or a plain panel when canvas is false).
  wxWindow* makeWindow(bool canvas = true);
  // A driver opened on a new window with the given bits.
  std::unique_ptr<DriverOpenGL> openDriver(GraphicDriver* shareWith = nullptr,
                                           uint32_t stencilBits = 8, bool canvas = true);

  // A canvas in a frame that is never shown.
  wxWindow* makeHiddenCanvas();
  // Deletes every frame made so far (and the windows in them).
  void closeWindows();

  // RGBA of the pixel at (x, y) of the current read buffer.
  static std::array<uint8_t, 4> readPixel(int x, int y);
  static GLint integer(GLenum name);
  static float real(GLenum name);

  std::unique_ptr<DriverOpenGL> driver;
  wxWindow* window = nullptr;

private:
  std::vector<wxFrame*> m_frames;
};

#pragma once

// Modifier masks of the framework's events, as the view tests write them.
namespace ViewTests {

constexpr int kShift = 1, kAlt = 2, kControl = 4, kLeft = 16, kRight = 32, kMiddle = 64;

}  // namespace ViewTests

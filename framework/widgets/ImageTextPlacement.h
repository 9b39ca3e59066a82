#pragma once

#include "framework/widgets/FWidgetTypes.h"

// Where the image and the text of a button or label sit along one axis. Alignment and text
// position come as start (left, top), centre or end (right, bottom); a text position at the
// start means the text stands before the image (left of it or above it), at the centre over
// it. Every half truncates toward zero and applies to its own term.
namespace ImageTextPlacement {

enum AxisPlace { AXIS_START, AXIS_CENTER, AXIS_END, AXIS_OTHER };

// Image and text start along an axis of the given size and margins, for image extent is, text
// extent ts and gap; both 0 when either place is AXIS_OTHER.
void placeOnAxis(AxisPlace align, AxisPlace textPlace, int size, int marginStart, int marginEnd, int is, int ts,
                 int gap, int& image, int& text);

inline AxisPlace horizontalAlignment(Alignment a) {
  return a == ALIGN_LEFT ? AXIS_START : a == ALIGN_CENTER ? AXIS_CENTER : a == ALIGN_RIGHT ? AXIS_END : AXIS_OTHER;
}
inline AxisPlace verticalAlignment(Alignment a) {
  return a == ALIGN_TOP ? AXIS_START : a == ALIGN_CENTER ? AXIS_CENTER : a == ALIGN_BOTTOM ? AXIS_END : AXIS_OTHER;
}
inline AxisPlace horizontalPosition(Position p) {
  return p == POSITION_LEFT ? AXIS_START : p == POSITION_CENTER ? AXIS_CENTER : p == POSITION_RIGHT ? AXIS_END : AXIS_OTHER;
}
inline AxisPlace verticalPosition(Position p) {
  return p == POSITION_TOP ? AXIS_START : p == POSITION_CENTER ? AXIS_CENTER : p == POSITION_BOTTOM ? AXIS_END : AXIS_OTHER;
}

}  // namespace ImageTextPlacement

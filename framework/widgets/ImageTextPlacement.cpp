/*
 * Works out the start of an image and its text on one axis, so a caller runs it once for x and
 * once for y.
 */
#include "framework/widgets/ImageTextPlacement.h"

#include <algorithm>

void ImageTextPlacement::placeOnAxis(AxisPlace align, AxisPlace textPlace, int size, int marginStart, int marginEnd,
                                     int is, int ts, int gap, int& image, int& text) {
  image = 0;
  text = 0;
  if (align == AXIS_OTHER || textPlace == AXIS_OTHER) return;
  // The centred pair starts here: size 100, image 16, gap 2 and text 40 give 50 - 29 = 21, so text
  // after the image starts at 39.
  const int s = size / 2 - (is + gap + ts) / 2;
  // When they overlap, the larger extent is aligned and the smaller centred in it.
  const int m = std::max(is, ts);
  switch (align) {
    case AXIS_CENTER:
      if (textPlace == AXIS_CENTER) image = size / 2 - is / 2, text = size / 2 - ts / 2;
      else if (textPlace == AXIS_START) image = s + gap + ts, text = s;
      else image = s, text = s + gap + is;
      break;
    case AXIS_START:
      if (textPlace == AXIS_CENTER) image = marginStart + m / 2 - is / 2, text = marginStart + m / 2 - ts / 2;
      else if (textPlace == AXIS_START) image = marginStart + gap + ts, text = marginStart;
      else image = marginStart, text = marginStart + gap + is;
      break;
    default:
      if (textPlace == AXIS_CENTER) image = size - marginEnd - m / 2 - is / 2, text = size - marginEnd - m / 2 - ts / 2;
      else if (textPlace == AXIS_START) image = size - marginEnd - is, text = size - marginEnd - is - gap - ts;
      else image = size - marginEnd - ts - gap - is, text = size - marginEnd - ts;
      break;
  }
}

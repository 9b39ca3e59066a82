#pragma once

// Where a child sits in its cell (effects with the layouts).
enum Alignment {
  ALIGN_BOTTOM = 0,
  ALIGN_BOTTOM_LEFT = 1,
  ALIGN_BOTTOM_RIGHT = 2,
  ALIGN_CENTER = 3,
  ALIGN_CENTER_BOTTOM = 4,
  ALIGN_CENTER_LEFT = 5,
  ALIGN_CENTER_RIGHT = 6,
  ALIGN_CENTER_TOP = 7,
  ALIGN_LEFT = 8,
  ALIGN_RIGHT = 9,
  ALIGN_TOP = 10,
  ALIGN_TOP_LEFT = 11,
  ALIGN_TOP_RIGHT = 12
};

// On which axes a layout stretches a child.
enum Filling { FILL_NONE = 0, FILL_HORIZONTAL = 1, FILL_VERTICAL = 2, FILL_BOTH = 3 };

enum Orientation { HORIZONTAL = 0, VERTICAL = 1 };

// The side of an image on which a text stands, or of the pointer on which a tooltip opens.
enum Position {
  POSITION_BOTTOM = 0,
  POSITION_CENTER = 1,
  POSITION_LEFT = 2,
  POSITION_RIGHT = 3,
  POSITION_TOP = 4
};

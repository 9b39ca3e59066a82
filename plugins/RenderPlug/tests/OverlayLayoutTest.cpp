// Where the corner texts and the tool parameters at the cursor are written.

#include "plugins/RenderPlug/VxRenderOGL15.h"

#include <gtest/gtest.h>

namespace {

using Input = VxRenderOGL15::CornerTextInput;

struct CornerCase {
  const char* what;
  Input in;
  int x, y, width;
};

Input view(int w, int h, int nameLength, int fpsLength, int fps) {
  Input in;
  in.viewWidth = w;
  in.viewHeight = h;
  in.nameLength = nameLength;
  in.fpsLength = fpsLength;
  in.fps = fps;
  return in;
}

Input withTrihedral(Input in, bool shown, bool beside, int x, int y, float size) {
  in.trihedralShown = shown;
  in.besideTrihedral = beside;
  in.trihedralX = x;
  in.trihedralY = y;
  in.trihedralPixelSize = size;
  return in;
}

}  // namespace

TEST(OverlayLayoutTest, CornerTextPlaces) {
  const CornerCase cases[] = {
      // "fps 7" counts as three digits: 5 + 2 characters, right-aligned 5 pixels from the edge,
      // the name line 20 pixels above the bottom and the rate 15 lower (at 195).
      {"fps 7, no trihedral", view(300, 200, 0, 5, 7), 300 - 42 - 5, 180, 7},
      {"fps 42", view(300, 200, 0, 6, 42), 300 - 42 - 5, 180, 7},
      {"fps 120", view(300, 200, 0, 7, 120), 300 - 42 - 5, 180, 7},
      {"a longer name wins", view(300, 200, 12, 5, 7), 300 - 72 - 5, 180, 12},
      // No rate line: a rate of 0 still reserves two characters.
      {"name only", view(300, 200, 1, 0, 0), 300 - 12 - 5, 180, 2},
      // Trihedral shown at (-40, -30), 50 pixels: the gap is 50 + 40 + 10, y = 200 - 30 + 5.
      {"trihedral from the far corner", withTrihedral(view(300, 200, 0, 5, 7), true, false, -40, -30, 50.0f),
       300 - 42 - 100, 175, 7},
      {"trihedral y from the top", withTrihedral(view(300, 200, 0, 5, 7), true, false, -40, 30, 50.5f),
       300 - 42 - 100, 30, 7},
      // Beside the trihedral with a positive x: the text starts at the gap.
      {"beside the trihedral", withTrihedral(view(300, 200, 0, 5, 7), true, true, 40, 30, 50.0f), 100, 30, 7},
      {"beside, trihedral hidden", withTrihedral(view(300, 200, 0, 5, 7), false, true, 40, 30, 50.0f), 5, 180, 7},
      {"beside with a negative x stays right", withTrihedral(view(300, 200, 0, 5, 7), true, true, -40, 30, 50.0f),
       300 - 42 - 100, 30, 7},
  };
  for (const CornerCase& c : cases) {
    SCOPED_TRACE(c.what);
    const VxRenderOGL15::CornerTextPlace place = VxRenderOGL15::placeCornerText(c.in);
    EXPECT_EQ(place.x, c.x);
    EXPECT_EQ(place.y, c.y);
    EXPECT_EQ(place.widthInCharacters, c.width);
  }
}

TEST(OverlayLayoutTest, ToolParameterLinesCountHiddenOnes) {
  // Lines 0 and 2 of a step whose line 1 is hidden are two spacings apart.
  EXPECT_EQ(VxRenderOGL15::toolParamLineY(100, 0), 92);
  EXPECT_EQ(VxRenderOGL15::toolParamLineY(100, 2) - VxRenderOGL15::toolParamLineY(100, 0), 24);
}

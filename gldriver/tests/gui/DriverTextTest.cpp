#include "gldriver/tests/gui/GuiFixture.h"

#include <memory>
#include <string>

#include "core/Color.h"
#include "fonts/FGCharacterBitmap2D.h"
#include "fonts/FGFont.h"
#include "fonts/FGFontFamily.h"
#include "fonts/FGFontManager.h"
#include "fonts/FGFontManagerWin.h"
#include "kernel/KString.h"

namespace {

using Rgba = std::array<uint8_t, 4>;

// Fixed bitmaps: in family "Fixed" 'A' is a solid block 4 pixels wide and 6 high, 'W' one 8 wide;
// in family "Other" every character is 2 wide. The advance is the width plus 2; 'C' has its
// origin 20 pixels left of the pen (so it falls outside an area near the left edge) and an
// advance of 50; ' ' is empty with an advance of 3.
class FixedFontManager : public FGFontManager {
public:
  bool loadFonts() override {
    for (const char16_t* name : {u"Fixed", u"Other"}) {
      FGFontFamily* family = addFontFamily(name);
      addFont(*family, new FGFont(name, 0));
    }
    return true;
  }

protected:
  bool buildOutlinePoints(FGCharacter2D*) override { return false; }
  bool buildBitmap(FGCharacterBitmap2D* glyph) override {
    const bool fixed = getCurrentFont()->getFontName() == KString(u"Fixed");
    const char16_t c = glyph->getValue();
    int width = fixed ? (c == u'W' ? 8 : 4) : 2;
    const int height = 6;
    float advance = float(width + 2);
    if (c == u' ') {
      glyph->setSpaceNextCharacter(3.0f);
      return true;
    }
    if (c == u'C') {
      glyph->setOrigin(Vector3f(20.0f, 0.0f, 0.0f));
      advance = 50.0f;
    }
    const int row = FGCharacterBitmap2D::rowBytes(width);
    auto* bits = new unsigned char[row * height]();
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) bits[y * row + x / 8] |= uint8_t(0x80 >> (x % 8));
    glyph->setBitmap(bits);
    glyph->setWidth(float(width));
    glyph->setHeight(float(height));
    glyph->setSpaceNextCharacter(advance);
    return true;
  }
};

class TextTest : public GuiDriverTest {
protected:
  void SetUp() override {
    GuiDriverTest::SetUp();
    driver = openDriver();
    ASSERT_TRUE(driver);
    manager.loadFonts();
    driver->setFontManager(&manager, &fixed, 12);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  static bool lit(int x, int y) { return readPixel(x, y)[0] > 0; }

  // The columns of row y that are lit, from x 0 to the window's width.
  static std::string row(int y) {
    std::string columns;
    for (int x = 0; x < kWidth; ++x) columns += lit(x, y) ? '#' : '.';
    return columns;
  }

  FixedFontManager manager;
  FGFont fixed{u"Fixed", 0};
  FGFont other{u"Other", 0};
  Color white{1, 1, 1, 1};
};

TEST_F(TextTest, PenStartsAtXAndHeightMinusY) {
  driver->viewport(0, 0, 200, 100);
  driver->print(10, 20, 0, 1, white, KString(u"AA"));
  // Two blocks 4 wide from (10, 80) and (16, 80), 6 rows high.
  EXPECT_EQ(row(80).substr(8, 14), "..####..####..");
  EXPECT_EQ(row(85).substr(8, 14), "..####..####..");
  EXPECT_FALSE(lit(10, 79));
  EXPECT_FALSE(lit(10, 86));
}

TEST_F(TextTest, DrawsInTheColourAndLeavesTheStateAsItWas) {
  glEnable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  Color green(0, 1, 0, 1);
  driver->print(10.7f, 20.2f, 0, 1, green, KString(u"A"));
  EXPECT_EQ(readPixel(10, 96 - 20), (Rgba{0, 255, 0, 255}));
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), 1);
  EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
}

TEST_F(TextTest, ACharacterOutsideTheAreaNeitherMovesThePenNorDraws) {
  // 'C' lies 20 pixels left of the pen at x 10: skipped, so 'A' is drawn at 10, not at 60.
  driver->print(10, 20, 0, 1, white, KString(u"CA"));
  EXPECT_TRUE(lit(10, 76));
  EXPECT_FALSE(lit(60, 76));
  // A text starting left of the area draws nothing at all.
  glClear(GL_COLOR_BUFFER_BIT);
  driver->print(-1, 20, 0, 1, white, KString(u"AAAA"));
  EXPECT_EQ(row(76).find('#'), std::string::npos);
}

TEST_F(TextTest, ACharacterCrossingTheRightEdgeMovesThePenButIsNotDrawn) {
  // 'W' at 122 would end at 130, beyond 128: not drawn; the pen still moves on by 10, so the 'A'
  // after it starts at 132 and is skipped too.
  driver->print(116, 20, 0, 1, white, KString(u"AWA"));
  EXPECT_TRUE(lit(116, 76));
  EXPECT_FALSE(lit(122, 76));
  EXPECT_FALSE(lit(127, 76));
}

TEST_F(TextTest, SpacesMoveThePen) {
  driver->print(10, 20, 0, 1, white, KString(u"A A"));
  EXPECT_EQ(row(76).substr(10, 13), "####.....####");
}

TEST_F(TextTest, TheScissorBoxIsTheArea) {
  // The projection maps the area onto the viewport: both are the same here.
  driver->viewport(0, 0, 64, 50);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 64, 50);
  driver->print(10, 20, 0, 1, white, KString(u"A"));
  EXPECT_TRUE(lit(10, 30));  // 50 - 20
  EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
  glDisable(GL_SCISSOR_TEST);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 0, 0);
  driver->print(10, 20, 0, 1, white, KString(u"A"));  // an empty area draws nothing
  glDisable(GL_SCISSOR_TEST);
  EXPECT_EQ(row(76).find('#'), std::string::npos);
}

TEST_F(TextTest, TheManagerIsSwitchedToTheDriversFontAndBack) {
  ASSERT_TRUE(manager.switchToFont(&other, 9));
  driver->print(10, 20, 0, 1, white, KString(u"A"));
  EXPECT_EQ(row(76).substr(10, 6), "####..");  // drawn in "Fixed"
  ASSERT_NE(manager.getCurrentFont(), nullptr);
  EXPECT_TRUE(*manager.getCurrentFont() == other);
  EXPECT_EQ(manager.getCurrentFontSize(), 9);
  float width = 0;
  float height = 0;
  driver->printSize(width, height, 0, 0, 0, 1, KString(u"AW"));
  EXPECT_FLOAT_EQ(width, 16);
  EXPECT_TRUE(*manager.getCurrentFont() == other);
}

TEST_F(TextTest, NothingWithoutAManagerOrText) {
  driver->print(10, 20, 0, 1, white, KString());
  driver->setFontManager(nullptr, nullptr, 0);
  driver->print(10, 20, 0, 1, white, KString(u"A"));
  EXPECT_EQ(row(76).find('#'), std::string::npos);
  float width = -1;
  float height = -1;
  driver->printSize(width, height, 0, 0, 0, 1, KString(u"A"));
  EXPECT_EQ(width, -1);
  EXPECT_EQ(height, -1);
}

TEST_F(TextTest, MeasuresAdvancesAndTheTallestBitmap) {
  float width = -1;
  float height = -1;
  driver->printSize(width, height, 5, 5, 30, 2, KString());
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  driver->printSize(width, height, 5, 5, 30, 2, KString(u"A W"));
  EXPECT_FLOAT_EQ(width, 2 * (6 + 3 + 10));
  EXPECT_FLOAT_EQ(height, 12);
}

TEST_F(TextTest, FormattedTextIsCutAt255Characters) {
  const std::wstring long_(300, L'A');
  float width = 0;
  float height = 0;
  driver->printSize(width, height, 0, 0, 0, 1, L"%ls", long_.c_str());
  EXPECT_FLOAT_EQ(width, 255 * 6);
  driver->printSize(width, height, 0, 0, 0, 1, L"%d%ls", 12, L"AW");
  EXPECT_FLOAT_EQ(width, 2 * 6 + 6 + 10);
  driver->print(10, 20, 0, 1, 1, 0, 0, 1, L"%ls", L"A");
  EXPECT_EQ(readPixel(10, 76), (Rgba{255, 0, 0, 255}));
  driver->print(10, 20, 0, 1, 1, 0, 0, 1, nullptr);
}

// Once through the desktop fonts: DejaVu Sans at 16 pixels.
TEST_F(GuiDriverTest, PrintsWithTheDesktopFonts) {
  driver = openDriver();
  ASSERT_TRUE(driver);
  FGFontManagerWin manager;
  ASSERT_TRUE(manager.loadFonts());
  FGFont sans(u"DejaVu Sans", 0);
  driver->setFontManager(&manager, &sans, 16);
  float width = 0;
  float height = 0;
  driver->printSize(width, height, 0, 0, 0, 1, KString(u"Hello"));
  EXPECT_GT(width, 30);
  EXPECT_LT(width, 60);
  EXPECT_GE(height, 10);
  EXPECT_LE(height, 16);

  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  Color white(1, 1, 1, 1);
  driver->print(10, 40, 0, 1, white, KString(u"Hello"));
  int litPixels = 0;
  int left = kWidth;
  int right = 0;
  for (int y = 40; y < 80; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (readPixel(x, y)[0] > 0) {
        ++litPixels;
        left = std::min(left, x);
        right = std::max(right, x);
      }
  EXPECT_GT(litPixels, 40);
  EXPECT_GE(left, 10);
  EXPECT_LE(right, 10 + int(width));
  // Nothing was current before, so the driver's font stays current.
  ASSERT_NE(manager.getCurrentFont(), nullptr);
  EXPECT_TRUE(*manager.getCurrentFont() == sans);
}

}  // namespace

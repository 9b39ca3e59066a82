#include "framework/foundation/FImage.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>

// The image's toolkit object is the bitmap attached to it, which the image owns: its size is
// the image's, and replacing it deletes the old one (the leak check sees any that stays).
TEST(FImageTest, TheAttachedBitmapIsTheToolkitObject) {
  auto* image = new FImage("arrow");
  image->ref();
  EXPECT_EQ(image->getWidth(), 0);
  EXPECT_EQ(image->getWxObject(), nullptr);
  auto* bitmap = new wxBitmap(12, 7);
  image->setBitmap(bitmap);
  EXPECT_EQ(image->getWxObject(), bitmap);
  EXPECT_EQ(image->getWidth(), 12);
  EXPECT_EQ(image->getHeight(), 7);
  image->setBitmap(new wxBitmap(3, 4));
  EXPECT_EQ(image->getWidth(), 3);
  EXPECT_EQ(image->getId(), "arrow");
  image->unref();
}

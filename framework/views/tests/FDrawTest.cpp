#include "framework/views/FDraw.h"

#include <gtest/gtest.h>

#include <wx/image.h>

TEST(FDrawTest, WithoutDriverEveryOperationDoesNothing) {
  FDraw draw;
  EXPECT_EQ(draw.getGraphicDriver(), nullptr);
  EXPECT_EQ(draw.getRenderer(), nullptr);
  wxImage image(8, 8);
  draw.drawLine3D(Vector3f(0, 0, 0), Vector3f(1, 1, 1), Vector3f(1, 0, 0));
  draw.drawLine2D(Vector2f(0, 0), Vector2f(10, 0), Vector3f(1, 0, 0));
  draw.drawCircle2D(Vector2f(5, 5), 3.0f, Vector3f(1, 0, 0));
  draw.drawRectangle2D(Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1),
                       Vector3f(1, 0, 0));
  draw.drawImage(Vector2f(0, 0), &image, true);
  draw.drawImage(Vector2f(0, 0), nullptr, true);
  draw.setDotSize(2.0f);
  draw.drawPointCross(Vector3f(0, 0, 0), Vector3f(1, 0, 0));
  draw.drawPointSquare(Vector3f(0, 0, 0), Vector3f(1, 0, 0));
  draw.drawPointCircle(Vector3f(0, 0, 0), Vector3f(1, 0, 0));
  draw.setCameraView(nullptr);
  EXPECT_EQ(draw.getCameraView(), nullptr);
}

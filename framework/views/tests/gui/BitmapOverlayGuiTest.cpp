// The overlay images of the registry, from a resource image the test registers.
#include "framework/services/ResourceServer.h"
#include "framework/views/CameraView.h"
#include "framework/views/DrawFeed2D.h"
#include "framework/views/FView.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// A view that writes down where the images go.
class ImageRecordingView : public FView {
public:
  // Having no parent window, the view takes a reference on itself, which the unref at the end of
  // the test gives back.
  ImageRecordingView() : FView(nullptr) { ref(); }
  bool isCurrent() const override { return true; }
  // Writes the corner and size down instead of drawing, so the test needs no frame buffer; a 5 x 6
  // image at (48, 37) becomes "48,37 5x6".
  void drawImage(const Vector2f& topLeft, wxImage* image, bool) override {
    std::ostringstream line;
    line << topLeft.x() << "," << topLeft.y() << " " << image->GetWidth() << "x"
         << image->GetHeight();
    images.push_back(line.str());
  }
  std::vector<std::string> images;
};

}  // namespace

TEST(BitmapOverlayGuiTest, ImagesAreCentredOnTheirPositionAndOnTheImageOfTheirPoint) {
  // One odd and one even side show how halves are rounded: 5 / 2 gives 2 and 6 / 2 gives 3.
  ASSERT_TRUE(ResourceServer::addBitmapInfoEntry("overlay-marker", new wxImage(5, 6), nullptr,
                                                 nullptr, 255, 1, true, "f", 0, 0));
  auto* view = new ImageRecordingView;
  CameraView camera;
  camera.setViewportSize(Vector2s(200, 100));
  camera.adjustViewRatio(Vector2s(200, 100));
  camera.setViewMode(KCamera::e_orthographic);
  camera.setViewing(Vector3f(0, 0, 50), Vector3f(0, 0, -1), Vector3f(0, 1, 0));
  {
    DrawFeed2DBitmapData flat("overlay-marker");
    flat.position = Vector2s(50, 40);
    DrawFeed3DBitmapData pinned("overlay-marker");
    pinned.point = Vector3f(0, 0, 0);
    EXPECT_NE(flat.bitmap, nullptr);
    DrawFeedInfo* a = DrawFeed2D::addBitmapFeed2D(&flat);
    DrawFeedInfo* b = DrawFeed2D::addBitmapFeed3D(&pinned);
    // Without a camera view nothing is drawn.
    DrawFeed2D::draw(view);
    EXPECT_TRUE(view->images.empty());
    view->setCameraView(&camera);
    DrawFeed2D::draw(view);
    const Vector2s centre = camera.world2window(Vector3f(0, 0, 0));
    std::ostringstream pinnedAt;
    pinnedAt << centre.x() - 2 << "," << centre.y() - 3 << " 5x6";
    // The flat image is centred on (50, 40), so its corner is 50 - 2 = 48 and 40 - 3 = 37. It
    // comes first because its feed was added first.
    EXPECT_EQ(view->images, (std::vector<std::string>{"48,37 5x6", pinnedAt.str()}));
    view->setCameraView(nullptr);
    // The feeds were given the addresses of flat and pinned, so they are taken out before the
    // block ends and destroys both.
    DrawFeed2D::removeDrawingFunc(a);
    DrawFeed2D::removeDrawingFunc(b);
  }
  view->unref();
  ResourceServer::releaseAll();
}

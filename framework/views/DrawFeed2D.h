#pragma once

#include "core/QsArray.h"
#include "core/QsPtrList.h"
#include "core/Vector2s.h"
#include "core/Vector3f.h"

#include <wx/colour.h>

class FDraw;
class FView;
class Param;
class wxBitmap;
class wxDC;

using DrawFeedFunction = void (*)(void* userData, wxDC* dc, FDraw* draw);

// One registered overlay item. The registry owns the record, never the user data.
struct DrawFeedInfo {
  DrawFeedFunction function = nullptr;
  void* userData = nullptr;
  // Drawn in every view; otherwise only in the current one.
  bool allViews = false;
  // A disabled item stays registered and is skipped.
  bool enabled = true;
};

// Toolkit pen and brush style numbers, stored with the shapes (the drawing does not read them).
constexpr int kOverlayPenSolid = 100;
constexpr int kOverlayBrushTransparent = 106;

// Drawing data of the overlay shapes, in window pixels (origin top left, y down). The caller
// makes, fills and owns them; only red, green and blue of the colours are drawn.
struct DrawFeed2DRectangleData {
  Vector2s first;
  Vector2s second;
  wxColour colour{255, 255, 255, 255};
  int penSize = 1;
  int penStyle = kOverlayPenSolid;
  wxColour fillColour{127, 127, 127, 255};
  int fillStyle = kOverlayBrushTransparent;
};

struct DrawFeed2DCircleData {
  Vector2s centre;
  float radius = 0.0f;
  wxColour colour{255, 255, 255, 255};
  int penSize = 1;
  int penStyle = kOverlayPenSolid;
  wxColour fillColour{127, 127, 127, 255};
  int fillStyle = kOverlayBrushTransparent;
};

struct DrawFeed2DPolylineData {
  QsArray<Vector2s> points;
  bool closed = false;
  wxColour colour{255, 255, 255, 255};
  int penSize = 1;
  int penStyle = kOverlayPenSolid;
};

// A named resource image centred on a window position. The device bitmap is looked up when the
// record is made (null for a name without an image) and belongs to the resource server; the
// drawing fetches the image again by name, so an image that goes is simply not drawn.
struct DrawFeed2DBitmapData {
  explicit DrawFeed2DBitmapData(const wxString& imageName);
  virtual ~DrawFeed2DBitmapData();
  wxBitmap* bitmap = nullptr;
  Vector2s position;
  wxString name;
};

// The same centred on the window image of a world point.
struct DrawFeed3DBitmapData {
  explicit DrawFeed3DBitmapData(const wxString& imageName);
  virtual ~DrawFeed3DBitmapData();
  wxBitmap* bitmap = nullptr;
  Vector3f point;
  wxString name;
};

// The process-wide registry of flat overlay items drawn over the 3-D views after the scene, in
// registration order. User-interface thread only.
class DrawFeed2D {
public:
  DrawFeed2D() = delete;

  static DrawFeedInfo* addDrawingFunc(DrawFeedFunction function, void* userData);
  // Null data registers nothing and answers null.
  static DrawFeedInfo* addRectangleFeed2D(DrawFeed2DRectangleData* data);
  static DrawFeedInfo* addCircleFeed2D(DrawFeed2DCircleData* data);
  static DrawFeedInfo* addPolylineFeed2D(DrawFeed2DPolylineData* data);
  static DrawFeedInfo* addBitmapFeed2D(DrawFeed2DBitmapData* data);
  static DrawFeedInfo* addBitmapFeed3D(DrawFeed3DBitmapData* data);
  // Removes and deletes a registered record; false (deleting nothing) for any other.
  static bool removeDrawingFunc(DrawFeedInfo* info);
  // Forgets every entry without deleting the records; true.
  static bool clear();
  // Draws the enabled items that apply to view (not null).
  static void draw(FView* view);

  static int getNumberOfItems() { return m_drawing2DFunctions.size(); }

  // The shapes, through the FDraw interface; nothing without data or without a driver.
  static void drawRectangle(void* data, wxDC* dc, FDraw* draw);
  static void drawCircle(void* data, wxDC* dc, FDraw* draw);
  static void drawPolyline(void* data, wxDC* dc, FDraw* draw);
  // The images, centred on their position; nothing without a camera view or an image.
  static void drawBitmap2DPoint(void* data, wxDC* dc, FDraw* draw);
  static void drawBitmap3DPoint(void* data, wxDC* dc, FDraw* draw);

  static QsPtrList<DrawFeedInfo> m_drawing2DFunctions;

private:
  // "renderer-antialias", looked up the first time a shape is drawn and kept.
  static Param* antialias();
  static Param* s_antialias;
  static bool s_antialiasLooked;
};

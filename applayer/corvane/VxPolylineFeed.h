#pragma once

#include "core/Color.h"
#include "core/MatAff4f.h"
#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "framework/views/Feedback.h"

#include <vector>

class GraphicDriver;
class VxPolylineSetData;

// The base of the application's feedback shapes, with the drawing they share.
class VxBaseFeed : public Feedback {
public:
  // Draws the points as one line strip (closed: back to the first point) in the colour and line
  // width given, through the matrix when there is one, with the current feedback driver, over
  // the scene (no depth test). Nothing with fewer than two points or without a driver.
  static void drawPolyline(const QsArray<Vector3f>& points, const Color& colour, float width,
                           const MatAff4f* matrix, bool closed = false);
  // The same through a given driver.
  static void drawPolyline(GraphicDriver* driver, const Vector3f* points, int count, const Color& colour,
                           float width, const MatAff4f* matrix, bool closed);
};

// Shows polyline sets that a tool owns and edits while the feedback is open (the feed reads
// them at each draw): each set through its own matrix (none: world coordinates), every polyline
// in the feed's colour, closed ones back to their first point; with the normals display on, a
// short segment at each point along the polyline's turn.
class VxPolylineFeed : public VxBaseFeed {
public:
  VxPolylineFeed() = default;

  void draw(FView*) override;

  void clearDatas() { m_datas.clear(); }
  // Borrowed: the set must live while the feed shows it (clearDatas forgets it). A null set is
  // refused.
  bool addData(const VxPolylineSetData* data, const MatAff4f* matrix);
  int getNumDatas() const { return static_cast<int>(m_datas.size()); }
  void setColor(const Color& colour) { m_colour = colour; }
  const Color& getColor() const { return m_colour; }
  void setLineWidth(float width) { m_width = width; }
  void setDisplayNormals(bool on) { m_normals = on; }
  bool getDisplayNormals() const { return m_normals; }

  // Draws through a driver (the views' draw uses the current one).
  void drawWith(GraphicDriver* driver) const;

private:
  struct Item {
    const VxPolylineSetData* data;
    bool hasMatrix;
    MatAff4f matrix;
  };
  std::vector<Item> m_datas;
  Color m_colour{1.0f, 1.0f, 1.0f, 1.0f};
  float m_width = 1.0f;
  bool m_normals = false;
};

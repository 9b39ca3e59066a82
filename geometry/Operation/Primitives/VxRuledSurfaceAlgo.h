#pragma once

#include "core/QsArray.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"

class VxQuadMeshClosure;
class VxQuadMeshData;

// A ruled quad grid through an ordered list of polyline sections: section i becomes row i, and
// consecutive rows are joined by quads. The sections are views of polylines the caller keeps
// alive. Sections of differing point counts are resampled to the largest count, and on request
// flipped so that consecutive rows run the same way.
class VxRuledSurfaceAlgo {
public:
  VxRuledSurfaceAlgo() = default;

  void setSections(const QsArray<VxPolylineDataPtr>& sections) { m_sections = sections; }
  void sectionPushBack(const VxPolylineDataPtr& section) { m_sections.push_back(section); }
  void sectionPushBack(const VxPolylineDataPtr& section, int selected) {
    m_sections.push_back(section);
    m_selected.push_back(selected);
  }
  // One caller value per section, kept beside the sections; the builds do not read it.
  void setSelected(const QsArray<int>& selected) { m_selected = selected; }
  const QsArray<int>& getSelected() const { return m_selected; }

  // Marks the grid's down end (the last row) filled or empty by fillDown, then its up end (the
  // first row) by fillUp. Note the order: down first, unlike the two builds.
  static void fillTopBottom(VxQuadMeshData& grid, bool fillDown, bool fillUp);
  // With sections: cleared, rows closed with the first section, the ends filled on request.
  // Without a section nothing changes.
  void computeClosure(VxQuadMeshClosure& closure, bool fillUp, bool fillDown) const;
  // Sections of one point count appended whole, the last section as row 0 (so the up end is the
  // last section). No section, or sections whose counts differ from the first's: an empty
  // 0 x 0 grid with nothing else touched.
  void buildBaseQMData(VxQuadMeshData& grid, bool fillUp, bool fillDown) const;
  // Section i as row i, resampled to the largest point count by straight insertion on its edges
  // (the closing edge too when the first section is closed). With orient, a row is reversed
  // when its section runs against the previous section as supplied, flips propagating down the
  // rows; a row after a closed section keeps its first point. At most one section writes no
  // point, only the closure.
  void buildQMData(VxQuadMeshData& grid, bool fillUp, bool fillDown, bool orient) const;

private:
  // Whether section s runs against section s - 1.
  bool runsAgainst(int s) const;

  QsArray<VxPolylineDataPtr> m_sections;
  QsArray<int> m_selected;
};

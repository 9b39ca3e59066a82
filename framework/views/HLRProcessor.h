#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"

// Hidden-line removal for a line drawing in view coordinates (x, y on the screen, z the depth
// growing away from the viewer): opaque triangles cut segments, the visible pieces are
// collected as 2-D lines. One batch at a time: init, add, prepare, removeBackfaces, compute,
// read lines, cleanAll.
class HLRProcessor {
public:
  struct trilist {
    trilist* next;
    double v[9];
    double a, b, c, d;
  };
  struct linelist {
    linelist* next;
    double p[6];
  };
  struct line2d {
    double x1, y1, x2, y2;
  };

  HLRProcessor() = delete;

  static bool init();
  static bool cleanAll();
  static bool addTriangle(Vector3f& a, Vector3f& b, Vector3f& c);
  static bool addSegment(Vector3f& p, Vector3f& q);
  static void prepare();
  static void removeBackfaces();
  static bool compute();

  static trilist* m_trilist;
  static linelist* m_linelist;
  static QsArray<line2d> lines;
  // Decision counters (segments output, hidden, split, ...), reset by cleanAll.
  static int m_counters[9];

protected:
  static void lineSegment(double x1, double y1, double z1, double x2, double y2, double z2,
                          trilist* list);
  static void outputLine(double x1, double y1, double x2, double y2);

private:
  static linelist* m_lineTail;
};

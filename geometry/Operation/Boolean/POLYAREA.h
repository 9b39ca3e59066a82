#pragma once

#include <cstdint>

// The records of the planar polygon boolean: vertices in circular doubly linked contours, and
// areas (an outer contour and its holes) linked in a ring. Only x and y take part in the tests;
// z is carried along. They are plain linked records handled through static functions; whoever
// holds a ring frees it with POLYAREA::poly_Free, a single contour with PLINE::poly_DelContour.
//
// Tolerances: a value is "within eps" of 0 when |value| < eps, and "not negative within eps"
// when it is greater than eps or within eps. eps is 0.0001 except where a function says so.

// Labels of an edge (the low two bits of VNODE::m_flags) or of a whole contour (PLINE::m_flags)
// against the other polygon.
enum : uint32_t {
  kLabelShared = 0,  // on the other polygon's boundary (a contour: crossed by it)
  kLabelInside = 1,
  kLabelOutside = 2,
  kLabelNone = 3,
  kLabelMask = 3,
  kEdgeUsed = 8,            // the edge is already part of a result
  kVisited = 0x1000,        // a vertex the boolean's walk has passed
  kOrientation = 0x100,     // a contour's signed area is not negative: counter-clockwise
  kOpenPiece = 0x1000,      // a contour that is an open piece of a cut
};

struct VNODE {
  VNODE* next;
  VNODE* prev;
  // Bits 0-1: label of the edge from this vertex to the next; 8: edge used; 0x1000: visited.
  uint32_t m_flags;
  float m_point[3];
  // The other polygon's vertex at the same position (an intersection), or null.
  VNODE* m_crossLink;
};

// A new vertex at P, flags 0, no cross link, linked to itself (null when out of memory).
VNODE* newVertex(const float* P);

// True when P lies in the wedge at v, on the left of the contour through v.prev, v, v.next.
bool wedgeContains(const float* P, const VNODE* v);
// The crossing points (0, 1 or 2, z = 0) of the segments X1X2 and Y1Y2 taken in the x-y plane,
// written to S1 then S2: the single crossing point when the lines cross on both segments, else
// the endpoints of Y lying on X.
int segmentCrossings(const float* X1, const float* X2, const float* Y1, const float* Y2,
                     float* S1, float* S2);

struct PLINE {
  PLINE* next;
  // The first vertex; the ring of vertices starts and ends here.
  VNODE m_head;
  uint32_t m_count;
  // Bits 0-1: label of the contour; 0x100: orientation; 0x1000: open piece.
  uint32_t m_flags;
  float xmin, ymin, xmax, ymax;

  static void poly_InclVertex(VNODE* after, VNODE* v);
  static void poly_ExclVertex(VNODE* v);

  static void poly_IniContour(PLINE* c);
  static PLINE* poly_NewContour(const float* P);
  static void poly_ClrContour(PLINE* c);
  static void poly_DelContour(PLINE** c);
  static bool poly_CopyContour(PLINE** dst, const PLINE* src);
  static void poly_InvContour(PLINE* c);
  // Merges consecutive vertices within 0.000001 when optimize is set (not the last with the
  // head), then sets the count, the box and, above two vertices, the orientation bit alone.
  static void poly_PreContour(PLINE* c, bool optimize);

  static void cntrbox_adjust(PLINE* c, const float* P);
  static bool cntrbox_pointin(const PLINE* c, const float* P);
  static bool cntrbox_inside(const PLINE* a, const PLINE* b);

  // 1 when P lies inside the contour, 0 outside (crossing rule with tolerance 0.0001).
  static int poly_InsideContour(const PLINE* c, const float* P);
  // Only inner's first vertex is tested, after its box is found inside outer's box.
  static int poly_ContourInContour(const PLINE* outer, const PLINE* inner);
  // True when the contour crosses itself (touching itself at a vertex is allowed).
  static bool poly_ChkContour(const PLINE* c);
  // Twice the signed area of the contour (counter-clockwise positive).
  static double signedArea(const PLINE* c);
};

struct POLYAREA {
  POLYAREA* next;
  POLYAREA* prev;
  // The outer contour first, then the holes, linked by PLINE::next.
  PLINE* m_contours;

  static void poly_Init(POLYAREA* a);
  static POLYAREA* poly_Create();
  static void poly_M_Incl(POLYAREA** ring, POLYAREA* a);

  static bool poly_InclContour(POLYAREA* a, PLINE* c);
  static bool poly_ExclContour(POLYAREA* a, PLINE* c);
  static void poly_M_ExclContour(POLYAREA* ring, PLINE* c);
  static bool poly_M_InclContour(POLYAREA** ring, PLINE* c);

  static bool poly_Copy1(POLYAREA* dst, const POLYAREA* src);
  static bool poly_Copy0(POLYAREA** dst, const POLYAREA* src);
  static bool poly_M_Copy0(POLYAREA** dst, const POLYAREA* ring);

  static void poly_Clear(POLYAREA* a);
  static void poly_Free(POLYAREA** ring);

  static bool poly_CheckInside(const POLYAREA* a, const float* P);
  static bool poly_M_CheckInside(const POLYAREA* ring, const float* P);
  // The outer contour counter-clockwise and not crossing itself; every hole clockwise, not
  // crossing itself and inside the outer contour. Only this area of its ring is examined.
  static bool poly_Valid(const POLYAREA* a);

  // The area of a ring that should take the hole c: the innermost whose outer contour contains
  // it, or null.
  static POLYAREA* findHoleOwner(POLYAREA* ring, const PLINE* c);
};

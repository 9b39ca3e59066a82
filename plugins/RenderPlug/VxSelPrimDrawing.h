#pragma once

#include "core/Color.h"
#include "core/QsArray.h"
#include "core/QsBoolArray.h"
#include "core/Vector3f.h"
#include "applayer/plugrite/VxRenderObject.h"

// The drawing scheme every selection drawer shares: the highlighted group, the runs of selected
// elements, then the elements both selected and highlighted, and for the symmetric kinds the
// mirror images. A kind supplies how a group starts (its colour) and ends, and how one element
// is drawn; elements at or past the kind's count are never drawn.

// Which mirror parts a kind draws after its groups.
struct VxSelSymmetryParts {
  bool mapPart = false;
  bool mirroredPart = false;
};

// The vertex array over positions for glDrawElements (GL_ARRAY_BUFFER and
// GL_ELEMENT_ARRAY_BUFFER unbound, so the addresses are host memory); the normal, texture and
// colour arrays off.
void selectionVertexArray(const QsArray<Vector3f>& positions);
// A line loop when closed, else a line strip, through n points.
void drawPolyline(const Vector3f* points, int n, bool closed);

// Steps 1 and 2 of every selection drawer: true when S or H has a set bit.
bool selectionHasFlagsToDraw(const VxRenderObjectSelPrim& object);

// Draws the three colour groups and the mirror parts asked for. beginGroup(colour) starts a
// group, endGroup() ends it, drawElement(i) draws element i (0 <= i < count). S is changed while
// the groups draw and left exactly as it was given.
template <class BeginGroup, class EndGroup, class DrawElement>
void drawSelectionGroups(VxRenderObjectSelPrim& object, int count, VxSelSymmetryParts symmetry,
                         BeginGroup beginGroup, EndGroup endGroup, DrawElement drawElement) {
  QsBoolArray* s = object.getSelectedFlags();
  QsBoolArray* h = object.getHighlightedFlags();
  const auto draw = [&](int i) {
    if (i >= 0 && i < count) drawElement(i);
  };
  // Every run of set bits of flags, the end of the last run being their size.
  const auto forEachRun = [&](const QsBoolArray& flags, auto&& each) {
    for (int i = flags.findFirst(true); i != -1;) {
      int j = flags.findFirst(false, i);
      if (j == -1) j = flags.size();
      for (int k = i; k < j; ++k) each(k);
      i = flags.findFirst(true, j);
    }
  };

  QsArray<int> deferred;
  if (h) {
    beginGroup(object.getHighlightedColor());
    for (int i = h->findFirst(true); i != -1; i = h->findFirst(true, i + 1)) {
      if (s && i < s->size() && s->get(i)) {
        deferred.push_back(i);
        s->clear(i);
      } else {
        draw(i);
      }
    }
    endGroup();
  }
  if (s) {
    beginGroup(object.getSelectedColor());
    forEachRun(*s, draw);
    endGroup();
  }
  beginGroup(object.getSelectedHighlightedColor());
  for (int k : deferred) {
    s->set(k);
    draw(k);
  }
  endGroup();

  if (symmetry.mapPart && s) {
    const QsArray<int>& map = object.getSymmetryMap();
    beginGroup(object.getSymmetryColor());
    forEachRun(*s, [&](int i) {
      // A map shorter than the elements has no mirror for the rest.
      const int m = i < map.size() ? map[i] : -1;
      if (m < 0 || s->get(m) || (h && h->get(m))) return;
      draw(m);
    });
    endGroup();
  }
  if (symmetry.mirroredPart && object.getMirroredFlags().size() > 0) {
    beginGroup(object.getSymmetryColor());
    forEachRun(object.getMirroredFlags(), draw);
    endGroup();
  }
}

// The colour as glColor4fv takes it.
inline void colourToFloats(const Color& c, float out[4]) {
  out[0] = c.color.x();
  out[1] = c.color.y();
  out[2] = c.color.z();
  out[3] = c.alpha;
}

// glColor4fv of the colour: how the line and point drawers start a group.
void setCurrentColour(const Color& c);

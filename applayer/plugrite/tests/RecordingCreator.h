/*
 * Provides render objects that draw nothing and a factory that counts what it is asked for, so
 * render passes can be checked without a graphics driver. The factory hands each new object to its
 * caller and keeps no pointer. Constructors raise g_alive and destructors lower it, so a test can
 * see whether objects were deleted. The counter is shared by the whole program and is not reset
 * here, so compare it with its value at the start.
 */
#pragma once

#include "applayer/plugrite/VxRenderObject.h"
#include "applayer/plugrite/VxRenderObjectCreator.h"
#include "applayer/plugrite/VxRenderObjectMarks.h"

#include <map>
#include <string>

// The render objects alive that a RecordingCreator made.
inline int g_alive = 0;

// Render objects that only count themselves: the manager must delete every one it got.
template <class Kind>
class Recorded : public Kind {
public:
  Recorded() { ++g_alive; }
  // Overrides a virtual destructor, so deleting through a base pointer lowers the count too.
  ~Recorded() override { --g_alive; }
  void draw(GraphicDriver*, VxRenderObjectManager*) override {}
};

// Line strips and poly edges also have drawSegments to override, so they get this class in place
// of plain Recorded.
template <class Kind>
class RecordedSegment : public Recorded<Kind> {
public:
  void drawSegments() override {}
};

// The headless factory: answers the kinds the scene pass makes and records every call.
class RecordingCreator : public VxRenderObjectCreator {
public:
  // A kind never asked for has no entry. Looking one up with [] adds it with 0, which leaves
  // total() unchanged.
  std::map<std::string, int> calls;
  int total() const {
    int n = 0;
    for (const auto& [kind, count] : calls) n += count;
    return n;
  }

  VxRenderObject* createTriangle() override { return record("triangle", new Recorded<VxRenderObjectTriangle>); }
  VxRenderObject* createLineStrip() override {
    return record("lineStrip", new RecordedSegment<VxRenderObjectLineStrip>);
  }
  VxRenderObject* createPolyEdges() override {
    return record("polyEdges", new RecordedSegment<VxRenderObjectPolyEdges>);
  }
  // Kinds answered with null are recorded all the same, so calls can be higher than the number of
  // objects made.
  VxRenderObject* createSelBrepEdges() override { return record("selBrepEdges", nullptr); }
  VxRenderObject* createSelBrepIso() override { return record("selBrepIso", nullptr); }
  VxRenderObject* createSelPoints() override {
    return record("selPoints", new Recorded<VxRenderObjectSelPoints>);
  }
  VxRenderObject* createSelEdges() override { return record("selEdges", new Recorded<VxRenderObjectSelEdges>); }
  VxRenderObject* createSelFaces() override { return record("selFaces", new Recorded<VxRenderObjectSelFaces>); }
  VxRenderObject* createSelSpecificEdges() override { return record("selSpecificEdges", nullptr); }
  VxRenderObject* createBBox() override { return record("bbox", new Recorded<VxRenderObjectBBox>); }
  VxRenderObject* createCenter() override { return record("center", new Recorded<VxRenderObjectCenter>); }
  VxRenderObject* createSymmetry() override { return record("symmetry", new Recorded<VxRenderObjectSymmetry>); }
  VxRenderObject* createAngle() override { return record("angle", nullptr); }
  VxRenderObject* createBezier() override { return record("bezier", nullptr); }
  VxRenderObject* createDistance() override { return record("distance", nullptr); }
  VxRenderObject* createPointBmp() override { return record("pointBmp", nullptr); }
  VxRenderObject* createSweepScale() override { return record("sweepScale", nullptr); }
  VxRenderObject* createTangent() override { return record("tangent", nullptr); }
  VxRenderObject* createVector() override { return record("vector", nullptr); }

private:
  // The object is built before this runs, so g_alive has already risen. The first call of a kind
  // creates its entry at 0 and then counts it as 1.
  VxRenderObject* record(const char* kind, VxRenderObject* o) {
    ++calls[kind];
    return o;
  }
};


#pragma once

#include "platform/kit/IwContext.h"
#include "platform/kit/IwCurveTessDriver.h"
#include "platform/kit/IwPolygonOutputCallback.h"
#include "platform/kit/IwStatus.h"

#include <memory>

class IwBrep;

// Settings of the surface tessellation, in the kit's argument order: chord height, angle
// between neighbouring normals in degrees, and four values accepted as passed. A value <= 0
// switches its criterion off.
class IwSurfaceTessDriver {
public:
  IwSurfaceTessDriver(double chordHeight, double angleDegrees, double = 0.0, double = 0.0, double = 0.0,
                      double = 0.0)
      : m_chordHeight(chordHeight), m_angleDegrees(angleDegrees) {}
  virtual ~IwSurfaceTessDriver() = default;
  double GetChordHeight() const { return m_chordHeight; }
  double GetAngleDegrees() const { return m_angleDegrees; }

private:
  double m_chordHeight, m_angleDegrees;
};

// The b-rep tessellator: DoTessellation meshes every face of a b-rep (OpenCASCADE's incremental
// mesher on the b-rep's shape, chord and angle from the surface driver), OutputPolygons hands the
// result to a callback in the callback's output type. Face boundaries for the wireframe come
// from the curve driver on each edge's curve. The b-rep is borrowed and must outlive the output.
class IwTess {
public:
  IwTess(IwContext& context, const IwCurveTessDriver& curveDriver, const IwSurfaceTessDriver& surfaceDriver);
  ~IwTess();
  IwTess(const IwTess&) = delete;
  IwTess& operator=(const IwTess&) = delete;

  // 1001 (status too) for a null b-rep or when its shape or mesh cannot be made; faces whose
  // mesh fails are left out and make the status 1001 while the others are kept.
  IwStatus DoTessellation(IwBrep* brep, IwStatus& status);
  // Emits the tessellation in callback's output type: faces in the b-rep's order, each face's
  // triangles counter-clockwise around the normal of its outer side (face use 0). Ends with
  // CompletedPolygonOutput. 1001 before DoTessellation, else the first status other than 1000
  // a callback answered (output goes on).
  IwStatus OutputPolygons(IwPolygonOutputCallback& callback);

  struct Mesh;

private:
  IwContext* m_context;
  IwCurveTessDriver m_curveDriver;
  IwSurfaceTessDriver m_surfaceDriver;
  IwBrep* m_brep = nullptr;
  std::unique_ptr<Mesh> m_mesh;
};

#pragma once

#include "core/Vector3f.h"

#include <cstdint>

class VxBrepShape;
class VxCatmullClarkShape;
class VxNode;
class VxFaceSetData;
class VxIwBrepData;
class VxNurbsCurveData;
class VxNurbsCurveShape;
class VxPolylineData;
class VxPolylineSetData;
class VxShape;

// Makes the shape nodes of the scene. Every node comes with count 0: the scene graph's
// addObject takes it, and a tool refs what it keeps outside the scene.
class VxNodeBuilder {
public:
  // A face-set shape holding a copy of data (copy) or data itself (exchanged, data left empty).
  static VxShape* createFaceSet(VxFaceSetData& data, bool copy);
  static VxShape* createEmptyFaceSet();
  // A polyline-set shape of one polyline, or of the set (copied or exchanged as above).
  static VxShape* createPolyline(const VxPolylineData& polyline);
  static VxShape* createPolylineSet(VxPolylineSetData& set, bool copy);
  static VxShape* createEmptyPolylineSet();
  // A NURBS curve shape holding a copy of curve, sampled at once. mode is the caller's creation
  // mode (kept by the shape's extension as what it is built by); the flag is accepted for callers.
  static VxNurbsCurveShape* createNurbsCurve(const VxNurbsCurveData& curve, int mode, bool);

  // Polygonal primitives as face-set shapes; null (nothing made) when the primitive builder
  // refuses the sizes or counts. A cone or cylinder side about Z through axisPoint, from
  // bottomRadius at z = 0 to topRadius at height, columns points around and rows rings along.
  // A b-rep shape holding a copy of brep (copy) or brep itself (exchanged, brep left empty),
  // tessellated with the primitive-creation driver; null when the b-rep gives no face.
  static VxBrepShape* createBrepShape(VxIwBrepData& brep, bool copy);
  // A one-face NURBS cone or cylinder side about Z (bottomRadius at z = 0, topRadius at height),
  // tessellated at columns × rows fixed steps; null when the kit refuses the sizes.
  static VxBrepShape* createNurbsConeCylinder(float bottomRadius, float topRadius, float height, int columns,
                                              int rows, bool, bool);
  static VxShape* createConeCylinder(const Vector3f& axisPoint, float bottomRadius, float topRadius, float height,
                                     int columns, int rows);
  // A pole sphere about the origin: rows points from pole to pole on 2 · rows - 2 meridians, each
  // pole one point (the mesh a rebuild of the sphere tool makes with both exponents 1).
  static VxShape* createSphere(float radius, int rows);
  // A sculpt sphere (a VxSculptShape) about the origin: the pole sphere of divisions rows on
  // divisions meridians, each pole one point.
  static VxShape* createSculptSphere(float radius, int divisions);
  // A Catmull-Clark shape over control (its first input) at that range, computed; null when the
  // range is refused or the control cannot be refined (the control is then let go: a node
  // nobody else holds is deleted).
  static VxCatmullClarkShape* createCatmullClarkShape(VxNode* control, int range);
};

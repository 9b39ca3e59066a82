#pragma once

#include "core/Color.h"
#include "core/Vector3f.h"
#include "applayer/plugrite/VxRenderObject.h"

class VxAngleParam;
class VxBezierParam;
class VxDistanceParam;
class VxNodePath;
class VxPointParam;
class VxTangentParam;

// The marker kinds: a box, a centre and the symmetry plane of an object, and the handles of the
// measuring, point and Bezier parameters. Each holds what its drawer reads; the drawers are the
// renderer's.

// The box of an object, whole or as ticks at its corners.
class VxRenderObjectBBox : public VxRenderObject {
public:
  ~VxRenderObjectBBox() override;

  const Vector3f& getMin() const { return m_min; }
  const Vector3f& getMax() const { return m_max; }
  void setBox(const Vector3f& min, const Vector3f& max) {
    m_min = min;
    m_max = max;
  }
  // Twelve edges when true, corner ticks when false.
  bool isWholeBox() const { return m_wholeBox; }
  void setWholeBox(bool on) { m_wholeBox = on; }
  const Color& getColor() const { return m_color; }
  void setColor(const Color& c) { m_color = c; }

private:
  Vector3f m_min{0.0f, 0.0f, 0.0f};
  Vector3f m_max{0.0f, 0.0f, 0.0f};
  bool m_wholeBox = false;
  Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
};

// A centre point.
class VxRenderObjectCenter : public VxRenderObject {
public:
  ~VxRenderObjectCenter() override;

  const Vector3f& getCenter() const { return m_center; }
  void setCenter(const Vector3f& c) { m_center = c; }
  const Color& getColor() const { return m_color; }
  void setColor(const Color& c) { m_color = c; }

private:
  Vector3f m_center{0.0f, 0.0f, 0.0f};
  Color m_color{1.0f, 1.0f, 0.0f, 1.0f};
};

// The symmetry plane of the object at the end of a node path. The drawer applies the path's
// transform itself, so the object keeps the identity.
class VxRenderObjectSymmetry : public VxRenderObject {
public:
  VxRenderObjectSymmetry();
  ~VxRenderObjectSymmetry() override;

  // One reference held; null: none.
  VxNodePath* getNodePath() const { return m_path; }
  void setNodePath(VxNodePath* path);

private:
  VxNodePath* m_path = nullptr;
};

// An angle parameter's handle.
class VxRenderObjectAngle : public VxRenderObjectParam {
public:
  ~VxRenderObjectAngle() override;
  // The parameter when it is an angle, else null.
  VxAngleParam* getAngleParam();
};

// A Bezier control's handle.
class VxRenderObjectBezier : public VxRenderObjectParam {
public:
  ~VxRenderObjectBezier() override;
  VxBezierParam* getBezierParam();
};

// A distance parameter's handle.
class VxRenderObjectDistance : public VxRenderObjectParam {
public:
  ~VxRenderObjectDistance() override;
  VxDistanceParam* getDistanceParam();
};

// A point parameter's handle.
class VxRenderObjectPointBmp : public VxRenderObjectParam {
public:
  ~VxRenderObjectPointBmp() override;
  VxPointParam* getPointParam();
};

// A sweep-scale parameter's handle: a distance laid out across the sweep direction.
class VxRenderObjectSweepScale : public VxRenderObjectDistance {
public:
  ~VxRenderObjectSweepScale() override;
};

// A tangent parameter's handle. It holds the tangent beside the vector parameter of its base:
// setParam with a tangent fills both.
class VxRenderObjectTangent : public VxRenderObjectVector {
public:
  ~VxRenderObjectTangent() override;
  void setParam(VxParam* param) override;
  VxTangentParam* getTangentParam() const { return m_tangent; }
  void setTangentParam(VxTangentParam* tangent) { m_tangent = tangent; }

private:
  VxTangentParam* m_tangent = nullptr;
};

#pragma once

#include <cstdint>

// Kind identifiers answered by IsKindOf. The numbers are those the geometry library tests for;
// the base kinds are ours.
enum IwKindId : int32_t {
  IW_KIND_OBJECT = 1,
  IW_KIND_CURVE = 14000,
  IW_KIND_BSPLINE_CURVE = 14033,
  IW_KIND_SURFACE = 15000,
  IW_KIND_BSPLINE_SURFACE = 15002,
  // The surface kind excluded from the degenerate-boundary test; nothing here produces it.
  IW_KIND_EXCLUDED_SURFACE = 15014,
  IW_KIND_LOOPUSE = 16004,
  IW_KIND_EDGE = 16016,
  IW_KIND_POLY_VERTEX = 18008,
};

// Parameter directions of a surface.
enum IwSurfParamType : int32_t { IW_SP_U = 0, IW_SP_V = 1 };

// Orientation of a curve against a face or a loop: 1 with it, 2 against it, 0 unknown.
enum IwOrTy : int32_t { IW_OT_UNKNOWN = 0, IW_OT_SAME = 1, IW_OT_OPPOSITE = 2 };

// Root of the kit's objects: deleted through its virtual destructor, asked for its kind.
class IwObject {
public:
  virtual ~IwObject() = default;
  // True when the object is of kind id or of a kind derived from it.
  virtual bool IsKindOf(int32_t id) const { return id == IW_KIND_OBJECT; }
};

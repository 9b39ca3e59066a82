#pragma once

#include <functional>

class IwAxis2Placement;
class MatAff4f;
class Vector3f;

// An affine matrix applied to a kit object (b-rep or polygonal b-rep) that only knows frame
// transforms and mirrors: the matrix is factored into translation, rotation, scale and scale
// orientation; one pair of negative scale factors is folded into the rotation as a half turn;
// the object is turned into the scale frame, mirrored across the planes of the factors still
// negative (x, y, z in this order), and placed by the final frame with translation, rotation
// and the positive scale.
//
// frame(origin, xAxis, yAxis, scale or null) and mirror(plane) are the object's own operations;
// the result is the first status other than 1000 they answered, else 1000. A non-finite or
// singular matrix is refused with 1001 before anything is called; the identity calls nothing.
int VxApplyMatrixAsFrames(const MatAff4f& m,
                          const std::function<int(const Vector3f&, const Vector3f&, const Vector3f&, const Vector3f*)>& frame,
                          const std::function<int(const IwAxis2Placement&)>& mirror);

// Results assembled from the cached basic parts of a face-set boolean.

#include <memory>

#include "geometry/Data/Geometry/VxFaceReversal.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Operation/Boolean/VxAlgoResult.h"
#include "geometry/Operation/Boolean/VxBooleanOpsAlgo.h"

namespace {

// The part mask each code from 0 to 9 reads (bit b: part b).
int partsReadBy(int op) {
  // Read from the right: code 3 has 0b0110 and so needs parts 1 and 2. The masks must match what
  // the switch in concatBasicParts dereferences.
  static const int masks[10] = {0b1001, 0b1010, 0b0101, 0b0110, 0b0001, 0b0100, 0b0010, 0b1000, 0b10000, 0b1111};
  return op >= 0 && op <= 9 ? masks[op] : 0;
}

// Index 4 stands for the curves, matching bit 4 of the masks.
bool partPresent(const VxBooleanBasicParts& parts, int b) { return b < 4 ? parts.m_faces[b] != nullptr : parts.m_curves != nullptr; }

// Works on a copy because reverseFaces changes its argument in place, while the cached part must
// keep its winding for other codes.
VxFaceSetData reversedPart(const VxFaceSetData& part) {
  VxFaceSetData copy(part);
  reverseFaces(copy, nullptr);
  return copy;
}

}  // namespace

// Nulling each pointer makes a second call harmless and lets partPresent report the part as
// missing.
bool VxBooleanBasicParts::deleteParts() {
  for (VxFaceSetData*& part : m_faces) {
    delete part;
    part = nullptr;
  }
  delete m_curves;
  m_curves = nullptr;
  return true;
}

// A null input adds nothing, so two nulls give an empty mesh. The output must not be one of the
// inputs, since it is cleared first.
bool VxBooleanOpsAlgo::mergeBasics(VxFaceSetData& out, const VxFaceSetData* first, const VxFaceSetData* second,
                                   bool cleanPoints) {
  out.clearData();
  if (first) out.addData(*first);
  if (second) out.addData(*second);
  if (cleanPoints) out.cleanPoints(nullptr, nullptr);
  return true;
}

bool VxBooleanOpsAlgo::concatBasicParts(VxAlgoResult& result, BooleanOpType op, const VxBooleanBasicParts& parts) {
  // This refuses every code, even one that does not read part 2.
  const bool only2Missing = parts.m_faces[0] && parts.m_faces[1] && parts.m_faces[3] && !parts.m_faces[2];
  if (only2Missing) return false;
  // A code outside 0 to 9 gets mask 0, passes the loop and ends as an empty mesh with true
  // returned.
  const int read = partsReadBy(op);
  for (int b = 0; b < 5; ++b)
    if ((read >> b & 1) && !partPresent(parts, b)) return false;

  // Set only after the checks, so a refusal leaves the result untouched.
  result.m_firstFlag = false;
  result.m_secondFlag = true;
  if (op == S1_AND_S2) {
    result.setResult(VxTypedDataPtr(new VxPolylineSetData(*parts.m_curves)));
    return true;
  }
  if (op == S1_OR_S2) {
    for (const VxFaceSetData* part : parts.m_faces) {
      // Cleaning alters the mesh, so each part is copied and delivered separately.
      auto copy = std::make_unique<VxFaceSetData>(*part);
      copy->cleanFaceSet(true, nullptr, nullptr);
      result.setResult(VxTypedDataPtr(copy.release()));
    }
    return true;
  }

  auto mesh = std::make_unique<VxFaceSetData>();
  VxFaceSetData* const* part = parts.m_faces;
  switch (op) {
    case V2_SUB_V1: {
      // The subtracted solid's surface bounds the remainder from the other side, hence the
      // reversal.
      const VxFaceSetData reversed = reversedPart(*part[0]);
      mergeBasics(*mesh, part[3], &reversed, false);
      break;
    }
    case V1_OR_V2: mergeBasics(*mesh, part[1], part[3], false); break;
    case V1_AND_V2: mergeBasics(*mesh, part[0], part[2], false); break;
    case V1_SUB_V2: {
      const VxFaceSetData reversed = reversedPart(*part[2]);
      mergeBasics(*mesh, part[1], &reversed, false);
      break;
    }
    case S1_AND_V2: mesh->copyData(*part[0]); break;
    case S2_AND_V1: mesh->copyData(*part[2]); break;
    case S1_SUB_V2: mesh->copyData(*part[1]); break;
    case S2_SUB_V1: mesh->copyData(*part[3]); break;
    default: break;  // a code no part makes: the empty mesh
  }
  // The range test relies on these codes being consecutive in the enum.
  if (op >= V2_SUB_V1 && op <= S2_SUB_V1) mesh->cleanFaceSet(true, nullptr, nullptr);
  result.setResult(VxTypedDataPtr(mesh.release()));
  return true;
}

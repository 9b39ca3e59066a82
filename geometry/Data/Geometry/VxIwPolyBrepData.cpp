/*
 * Owns one kit polygonal b-rep and copies, exchanges, moves and merges such objects. The member
 * and matrix transforms both lead to the static frame form, the matrix one also to the kit's
 * mirror. brepMerge gathers working objects from a list of records, moves each by its matrix,
 * folds them into the first by the kit's boolean and swaps the result into this record.
 */
#include "geometry/Data/Geometry/VxIwPolyBrepData.h"

#include "core/MatAff4f.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxDataInternals.h"
#include "geometry/Data/Geometry/VxKitMatrixTransform.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "platform/kit/IwAxis2Placement.h"
#include "platform/kit/IwOs.h"
#include "platform/kit/IwPolyBrep.h"
#include "platform/kit/IwPolyMerge.h"

#include <vector>

VX_DATA_TYPE_DEFINITIONS(VxIwPolyBrepData, VxData, "IwPolyBrepData")

using VxDataInternals::widen;

namespace {

// Dereferences its argument at once, so callers test for null first.
IwPolyBrep* copyOfPoly(const IwPolyBrep& brep) {
  return new (VxSolidaneGlobals::getIwContext()) IwPolyBrep(brep);
}

}  // namespace

VxIwPolyBrepData::VxIwPolyBrepData()
    : m_brep(new (VxSolidaneGlobals::getIwContext()) IwPolyBrep(0.001, 50, 50, 30, 20, 30, 10, 10)) {}

// With Vx_SWAP the record takes ownership despite the const pointer: the destructor deletes the
// object, so the caller must not.
VxIwPolyBrepData::VxIwPolyBrepData(const IwPolyBrep* brep, Vx_SWAP_OR_COPY_TYPE mode)
    : m_brep(mode == Vx_SWAP ? const_cast<IwPolyBrep*>(brep) : brep ? copyOfPoly(*brep) : nullptr) {}

VxIwPolyBrepData::VxIwPolyBrepData(const VxIwPolyBrepData& other)
    : VxData(other), m_brep(other.m_brep ? copyOfPoly(*other.m_brep) : nullptr) {}

VxIwPolyBrepData::~VxIwPolyBrepData() {
  delete m_brep;
  m_brep = nullptr;
}

void VxIwPolyBrepData::copyData(const IwPolyBrep* brep) {
  // Copying the held object onto itself is skipped, so pointers from getIwPolyBrep stay valid in
  // that case.
  if (!brep || brep == m_brep) return;
  IwPolyBrep* copy = copyOfPoly(*brep);
  delete m_brep;
  m_brep = copy;
}

void VxIwPolyBrepData::swapData(IwPolyBrep*& brep) {
  // Refusing null keeps a swap from emptying the record. After a swap the caller's variable holds
  // the former object and the duty to free it.
  if (!brep) return;
  std::swap(m_brep, brep);
}

int VxIwPolyBrepData::transform(const Vector3f& origin, const Vector3f& xAxis, const Vector3f& yAxis,
                                const Vector3f* scale) {
  return m_brep ? transform(*m_brep, origin, xAxis, yAxis, scale) : 1001;
}

int VxIwPolyBrepData::transform(IwPolyBrep& brep, const Vector3f& origin, const Vector3f& xAxis,
                                const Vector3f& yAxis, const Vector3f* scale) {
  IwVector3d x = widen(xAxis), y = widen(yAxis);
  // Both axes are made unit length on local copies, and a zero axis returns before brep is
  // touched.
  for (IwVector3d* axis : {&x, &y}) {
    const int status = axis->Unitize();
    if (status != 1000) {
      iwos_ErrorMessage(status, __FILE__, __LINE__, "a frame axis is zero");
      return status;
    }
  }
  IwAxis2Placement placement;
  const int status = placement.SetCanonical(widen(origin), x, y);
  if (status != 1000) {
    iwos_ErrorMessage(status, __FILE__, __LINE__, "the frame's axes are parallel");
    return status;
  }
  if (!scale) return brep.Transform(placement, nullptr);
  const IwVector3d s = widen(*scale);
  return brep.Transform(placement, &s);
}

// Splits the matrix into steps applied to brep in turn: frames go through the overload above,
// reflections through the kit's Mirror.
int VxIwPolyBrepData::transform(IwPolyBrep& brep, const MatAff4f& m) {
  return VxApplyMatrixAsFrames(
      m,
      [&brep](const Vector3f& origin, const Vector3f& xAxis, const Vector3f& yAxis, const Vector3f* scale) {
        return transform(brep, origin, xAxis, yAxis, scale);
      },
      [&brep](const IwAxis2Placement& plane) { return brep.Mirror(plane); });
}

int VxIwPolyBrepData::brepMerge(QsArray<VxIwPolyBrepData*>& breps, const QsArray<MatAff4f*>& matrices, bool takeOver,
                                int op, double firstTolerance, double secondTolerance) {
  if (breps.empty()) return 1000;
  // Everything is checked before a record is used up.
  if (matrices.size() < breps.size()) return 1001;
  // Taking over deletes the listed records, so this record may not be among them. When copying it
  // may, as only a copy of its b-rep is used.
  for (const VxIwPolyBrepData* record : breps)
    if (!record || !record->m_brep || (takeOver && record == this)) return 1001;

  IwContext& context = VxSolidaneGlobals::getIwContext();
  std::vector<IwPolyBrep*> list;
  for (int j = 0; j < breps.size(); ++j) {
    IwPolyBrep* object = nullptr;
    if (takeOver) {
      // Leaves the record with null, so deleting it does not delete the kit object now in object.
      std::swap(object, breps[j]->m_brep);
      delete breps[j];
      breps[j] = nullptr;
    } else {
      object = copyOfPoly(*breps[j]->m_brep);
    }
    // Moves the working object only; when copying, the listed records' b-reps stay where they are.
    if (matrices[j]) transform(*object, *matrices[j]);
    list.push_back(object);
  }
  if (takeOver) breps.clear();
  // Entries already handed to a merge are null, and deleting null does nothing.
  const auto freeAll = [&list]() {
    for (IwPolyBrep*& object : list) {
      delete object;
      object = nullptr;
    }
  };
  if (list.size() < 2) {
    freeAll();
    return 1001;
  }
  for (size_t j = 1; j < list.size(); ++j) {
    // The merge owns both operands from here on.
    IwPolyMerge merge(context, list[0], list[j], firstTolerance, secondTolerance);
    // Cleared so that freeAll cannot delete them a second time. If the first of two steps fails,
    // only list[2] is left to free.
    list[0] = list[j] = nullptr;
    merge.SetSwitch(1);
    merge.CleanupCoPlanarFaces();
    IwPolyBrep* result = nullptr;
    const int status = merge.ManifoldBoolean(op, result);
    if (status != 1000) {
      freeAll();
      return status;
    }
    // The result is the first operand of the next step, so A, B, C gives (A op B) op C and the
    // list order matters for a difference.
    list[0] = result;
  }
  swapData(list[0]);
  // After the swap this is the b-rep the record held before.
  delete list[0];
  return 1000;
}

// The merge object's solid booleans, run through the boolean trees.

#include "platform/kit/IwBrep.h"
#include "platform/kit/IwMerge.h"

IwMerge::IwMerge(IwContext&, IwBrep* primary, IwBrep* other, double tolerance, double)
    : m_primary(primary), m_other(other), m_tolerance(tolerance) {}

IwMerge::~IwMerge() {
  delete m_primary;
  delete m_other;
}

IwStatus IwMerge::ManifoldBoolean(int32_t operation, IwBrep*& out) {
  if (m_used || !m_primary || !m_other || operation < 0 || operation > 2) return IW_FAILURE;
  IwTA<IwBrep*> breps;
  breps.Add(m_primary);
  breps.Add(m_other);
  IwTA<int32_t> program;
  program.Add(0);
  program.Add(1);
  // The operation becomes the tree's negative code: 2, primary minus other, gives the program 0,
  // 1, -3.
  program.Add(-(operation + 1));
  // On failure the operands are untouched and still owned here, so another operation can be tried.
  if (BooleanTrees(breps, program) != IW_SUCCESS) return IW_FAILURE;
  // The operands are used up now, whatever the results.
  m_primary = nullptr;
  m_other = nullptr;
  m_used = true;
  // Both members are null by now, so the destructor will not delete the used operands again.
  if (breps.GetSize() != 1) {
    for (IwBrep* brep : breps) delete brep;
    return IW_FAILURE;
  }
  m_primary = breps[0];
  if (m_tolerance > 0.0) m_primary->SetTolerance(m_tolerance);
  out = m_primary;
  return IW_SUCCESS;
}

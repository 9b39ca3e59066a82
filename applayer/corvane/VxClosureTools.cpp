#include "applayer/corvane/VxClosureTools.h"

#include "framework/views/Scheduler.h"

bool VxClosureBaseTool::accessoryCB(const wxString& name) {
  if (!name.IsSameAs("close-all", false)) return false;
  for (int i = 0; i < m_closures.size(); ++i) {
    VxQuadMeshClosure& closure = m_closures[i].getClosure();
    closure.setDownFilled();
    closure.setUpFilled();
  }
  if (m_closures.size() > 0) tellMaster("all-closures-done");
  return true;
}

bool VxClosureBaseTool::addAccessoryCloseAll(Scheduler& scheduler, int step) {
  return scheduler.addAccessory("close-all", "close-all-help", step, "close-all", "");
}

VxClosureData* VxClosureBaseTool::getClosure(int index) {
  return index >= 0 && index < m_closures.size() ? &m_closures[index] : nullptr;
}

int VxClosureBaseTool::refillFromSelection(const VxSelection*) {
  m_closures.clear();
  return 0;
}

void VxClosureBaseTool::tellMaster(const wxString& message) {
  if (Tool* master = parent()) master->accessoryCB(message);
}

bool VxClosureQuadMeshTool::addQuadMesh(const VxQuadMeshData& mesh, int, const MatAff4f* placement, void*) {
  VxClosureData closure(mesh, placement ? *placement : MatAff4f::identity());
  closure.getClosure() = mesh.m_closure;
  m_closures.push_back(closure);
  return true;
}

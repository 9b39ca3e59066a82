#pragma once

#include <wx/dnd.h>

class FDropTarget;

// The drop target peer of a framework drop target. It takes the suggested result while a drag
// passes over it and refuses every drop. Nothing in the framework makes one yet.
class FDropTargetWx : public wxDropTarget {
public:
  // Owns data, as every toolkit drop target does.
  FDropTargetWx(FDropTarget* target, wxDataObject* data) : wxDropTarget(data), m_target(target) {}

  FDropTarget* getFrameworkDropTarget() const { return m_target; }
  wxDragResult OnEnter(wxCoord, wxCoord, wxDragResult suggested) override { return suggested; }
  wxDragResult OnDragOver(wxCoord, wxCoord, wxDragResult suggested) override { return suggested; }
  void OnLeave() override {}
  bool OnDrop(wxCoord, wxCoord) override { return false; }
  wxDragResult OnData(wxCoord, wxCoord, wxDragResult) override { return wxDragNone; }

private:
  FDropTarget* m_target;  // not owned
};

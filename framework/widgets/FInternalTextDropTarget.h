#pragma once

#include <wx/dnd.h>

class FTreeNodeWindow;

// The drop target of a tree row's name: a row dragged onto it records this row as the target,
// before, after or into it by where the drop lands. The dropped text itself is not used.
class FInternalTextDropTarget : public wxTextDropTarget {
public:
  explicit FInternalTextDropTarget(FTreeNodeWindow* row) : m_row(row) {}

  bool OnDropText(wxCoord x, wxCoord y, const wxString& text) override;
  wxDragResult OnEnter(wxCoord, wxCoord, wxDragResult suggested) override { return suggested; }
  void OnLeave() override {}

private:
  FTreeNodeWindow* m_row;  // not owned
};

#pragma once

#include <wx/dnd.h>

// The drop target a 3-D view installs. A dropped file is opened through the workspace manager
// ("(workspace-manager 'open "<extension>" "<path>")", both as whole string words whatever the
// name holds); only the first name is opened. When the first name is not an existing file, each
// name that is the command of a button drag the application itself started (noted for the
// length of that drag) runs as a script command; every other name is ignored, so no foreign drop
// is evaluated.
class InternalFileDropTarget : public wxFileDropTarget {
public:
  InternalFileDropTarget() = default;

  bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override;

  // What a drop of these names does; false for an empty list.
  static bool dropFiles(const wxArrayString& files);
  // The script command that opens a file.
  static wxString openCommand(const wxString& path);
  // The command of the button drag under way (set by the button for the length of its drag).
  static void setDraggedCommand(const wxString& command) { s_draggedCommand = command; }
  static void clearDraggedCommand() { s_draggedCommand.clear(); }
  static const wxString& getDraggedCommand() { return s_draggedCommand; }

private:
  static wxString s_draggedCommand;
};

/*
 * Adds a command and a drag to the basic button. Mouse events go to the base class first, then
 * either run the command or, when a drag command is set, decide whether the pointer is carrying it
 * out. The flag m_heldOnEntry links one event to a later one for that decision.
 */
#include "framework/widgets/FButton.h"

#include "framework/foundation/FInputEvent.h"
#include "framework/widgets/InternalFileDropTarget.h"

#include <wx/cursor.h>
#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/image.h>

namespace {

// The left button as held in the modifier bits of a mouse event.
constexpr int kLeftButtonHeld = 16;

}  // namespace

FButton::FButton(FWindow* parent) : FAbstractButton(parent) {}

FButton::FButton(FWindow* parent, FCommand* command) : FAbstractButton(parent, command) {}

FButton::FButton(FWindow* parent, const wxString& text, wxImage* icon) : FAbstractButton(parent) {
  setText(text);
  setIcon(icon);
}

FButton::FButton(FWindow* parent, const wxString& text, const wxString& iconId) : FAbstractButton(parent) {
  setText(text);
  setIconId(iconId);
}

void FButton::paint(FGraphics& g) {
  clearBackground(g);
  FAbstractButton::paint(g);
}

void FButton::processMouseEvent(FMouseEvent& e) {
  FAbstractButton::processMouseEvent(e);
  const bool leftHeld = (e.getModifiers() & kLeftButtonHeld) != 0;
  switch (e.getMouseEvent()) {
    case 7:
      if (e.getMouseButton() == 1) actAndRunCommand();
      break;
    // Remembers a left button that was already down when the pointer came in. Without this, a drag
    // begun elsewhere that merely crosses the button would drag its command out.
    case 4: m_heldOnEntry = !m_dragCommand.empty() && leftHeld; break;
    case 5:
      if (!m_dragCommand.empty() && leftHeld && !m_heldOnEntry) {
        dragCommandOut();
        m_heldOnEntry = false;
      }
      break;
    default: break;
  }
}

void FButton::dragCommandOut() {
  wxWindow* peer = getWxWindow();
  if (!peer) return;
  wxFileDataObject data;
  data.AddFile(m_dragCommand);
  wxDropSource source(data, peer);
  // Without an icon the toolkit's own drag cursor stays.
  if (wxImage* icon = getIcon(); icon && icon->IsOk()) source.SetCursor(wxDragMove, wxCursor(*icon));
  source.GiveFeedback(wxDragCopy);
  source.GiveFeedback(wxDragMove);
  // Must be set before DoDragDrop, which returns only when the drag has ended, and cleared only
  // after it. The same blocking lets data and source be local objects.
  InternalFileDropTarget::setDraggedCommand(m_dragCommand);
  source.DoDragDrop(wxDrag_AllowMove);
  InternalFileDropTarget::clearDraggedCommand();
}

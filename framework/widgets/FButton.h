#pragma once

#include "framework/widgets/FAbstractButton.h"

// The push button: a left release (wherever the pointer is) fires an action and runs the bound
// command. With a drag command, leaving the button while the left button is held after a press
// inside it drags the command out as a file name for a drop target of the application.
class FButton : public FAbstractButton {
public:
  explicit FButton(FWindow* parent);
  // Binds the command with its button data.
  FButton(FWindow* parent, FCommand* command);
  // Label, then the icon in plain mode (taken over).
  FButton(FWindow* parent, const wxString& text, wxImage* icon);
  // Label, then the icon id.
  FButton(FWindow* parent, const wxString& text, const wxString& iconId);

  void setDragCommand(const wxString& command) { m_dragCommand = command; }
  const wxString& getDragCommand() const { return m_dragCommand; }

  // The background colour over the whole window, then the button's painting.
  void paint(FGraphics& g) override;
  void processMouseEvent(FMouseEvent& e) override;

protected:
  ~FButton() override = default;
  // Runs the toolkit's drag of the drag command (blocks until the drop), the command noted for
  // the application's drop target meanwhile.
  virtual void dragCommandOut();

private:
  wxString m_dragCommand;
  bool m_heldOnEntry = false;
};

#pragma once

#include "framework/widgets/FFrame.h"

// A frame that runs modally: showModal blocks in the dialog peer's loop until endModal gives it
// a result. Its three frame preferences (named dialogs only) are never written to the preference
// file: a dialog's place is remembered while the program runs.
class FDialog : public FFrame {
public:
  FDialog(FWindow* parent, const wxString& id);

  // Shows the laid-out children, runs the peer's modal loop (without a peer: none) and answers
  // the result endModal stored last, -1 when it never ran. The result is not reset first.
  virtual int showModal();
  // Stores the result; ends the peer's loop only while one runs.
  virtual void endModal(int result);
  int getResult() const { return m_result; }

protected:
  ~FDialog() override = default;
  // The dialog peer under the parent's peer.
  wxWindow* makePeer() override;

private:
  int m_result = -1;
};

#include "framework/widgets/FDialog.h"

#include "framework/foundation/Param.h"
#include "framework/widgets/FDialogWx.h"
#include "framework/widgets/FLayout.h"

FDialog::FDialog(FWindow* parent, const wxString& id) : FFrame(parent, id) {
  for (Param* p : {getPositionPreference(), getSizePreference(), getVisiblePreference()})
    if (p) p->setSerializationState(false);
}

wxWindow* FDialog::makePeer() { return new FDialogWx(this, peerParent()); }

int FDialog::showModal() {
  if (FLayout* layout = getLayout2()) layout->setVisible(true);
  if (auto* peer = dynamic_cast<FDialogWx*>(getWxWindow())) peer->ShowModal();
  return m_result;
}

void FDialog::endModal(int result) {
  m_result = result;
  // The toolkit asserts on an end outside its loop, and on a second end within one loop.
  if (auto* peer = dynamic_cast<FDialogWx*>(getWxWindow()); peer && peer->IsModal()) peer->EndModal(result);
}

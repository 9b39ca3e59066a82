// Fuzz target of the GUI description files: the bytes are read as a document and every id in it
// is looked up; each look-up answers an element carrying that id. A document that does not read
// has no root. The input is read when it is one well-formed document.
#include "framework/services/FGUIDescriptionManager.h"

#include <wx/xml/xml.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

bool s_accepted = false;

class SearchingManager : public FGUIDescriptionManager {
public:
  wxXmlNode* find(wxXmlNode* root, const wxString& id) { return getNode(root, id); }
};

}  // namespace

extern "C" bool quadrelFuzzAccepted() { return s_accepted; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::unique_ptr<wxXmlDocument> document =
      FGUIDescriptionManager::parseDocument(std::string(reinterpret_cast<const char*>(data), size));
  wxXmlNode* root = document->GetRoot();
  s_accepted = root != nullptr;
  if (!root) return 0;
  auto* manager = new SearchingManager;
  manager->ref();
  // Every element below the root, by an explicit walk; each id finds an element with that id.
  std::vector<wxXmlNode*> pending{root->GetChildren()};
  int looked = 0;
  while (!pending.empty() && looked < 200) {
    wxXmlNode* node = pending.back();
    pending.pop_back();
    if (!node) continue;
    pending.push_back(node->GetNext());
    if (node->GetType() != wxXML_ELEMENT_NODE) continue;
    pending.push_back(node->GetChildren());
    const wxString id = node->GetAttribute("id");
    wxXmlNode* found = manager->find(root, id);
    check(found && found->GetAttribute("id") == id);
    ++looked;
  }
  manager->unref();
  return 0;
}

#include "framework/foundation/CheckedXml.h"

#include <expat.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

struct XmlCheck {
  XML_Parser parser = nullptr;
  int maxDepth = 0;
  int depth = 0;
  bool refused = false;
  // The tree being built, when one is asked for: the root, and for each open element its node
  // and its last child so far (appending stays constant time); text waiting for its node.
  wxXmlNode* root = nullptr;
  std::vector<std::pair<wxXmlNode*, wxXmlNode*>> open;
  std::string text;
  bool building = false;

  void refuse() {
    refused = true;
    XML_StopParser(parser, XML_FALSE);
  }
};

// Hangs node under the innermost open element, after its last child.
void append(XmlCheck& check, wxXmlNode* node) {
  auto& [parent, last] = check.open.back();
  parent->InsertChildAfter(node, last);
  last = node;
}

// Text that is not white space alone becomes a text node of the open element.
void flushText(XmlCheck& check) {
  if (check.text.empty()) return;
  const bool blank = check.text.find_first_not_of(" \t\r\n") == std::string::npos;
  if (!blank && !check.open.empty())
    append(check, new wxXmlNode(wxXML_TEXT_NODE, wxString(), wxString::FromUTF8(check.text)));
  check.text.clear();
}

void XMLCALL checkStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto* check = static_cast<XmlCheck*>(data);
  if (++check->depth > check->maxDepth) {
    check->refuse();
    return;
  }
  if (!check->building) return;
  flushText(*check);
  auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, wxString::FromUTF8(name));
  for (const XML_Char** a = attributes; a && a[0]; a += 2)
    node->AddAttribute(wxString::FromUTF8(a[0]), wxString::FromUTF8(a[1]));
  if (check->open.empty()) check->root = node;
  else append(*check, node);
  check->open.emplace_back(node, nullptr);
}

void XMLCALL checkEnd(void* data, const XML_Char*) {
  auto* check = static_cast<XmlCheck*>(data);
  --check->depth;
  if (!check->building) return;
  flushText(*check);
  check->open.pop_back();
}

void XMLCALL collectText(void* data, const XML_Char* text, int length) {
  static_cast<XmlCheck*>(data)->text.append(text, size_t(length));
}

// A document type could declare entities; the files have none.
void XMLCALL refuseDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  static_cast<XmlCheck*>(data)->refuse();
}

// A declaration naming another encoding would make the toolkit read the bytes differently from
// this check, which reads them as UTF-8.
void XMLCALL checkDeclaration(void* data, const XML_Char*, const XML_Char* encoding, int) {
  if (encoding && wxString::FromUTF8(encoding).CmpNoCase("UTF-8") != 0)
    static_cast<XmlCheck*>(data)->refuse();
}

// Whether the bytes are one well-formed UTF-8 XML document without document type, nested at
// most maxDepth deep.
// With build, the root of the tree read (the caller's) goes into root; a refused document's
// tree is freed.
bool isAcceptableXml(const char* data, size_t size, int maxDepth, bool build = false,
                     wxXmlNode** root = nullptr) {
  if (size > size_t(std::numeric_limits<int>::max())) return false;
  XmlCheck check;
  check.maxDepth = maxDepth;
  check.building = build;
  check.parser = XML_ParserCreate("UTF-8");
  if (!check.parser) return false;
  XML_SetUserData(check.parser, &check);
  XML_SetElementHandler(check.parser, checkStart, checkEnd);
  if (build) XML_SetCharacterDataHandler(check.parser, collectText);
  XML_SetStartDoctypeDeclHandler(check.parser, refuseDoctype);
  XML_SetXmlDeclHandler(check.parser, checkDeclaration);
  const bool parsed = XML_Parse(check.parser, data, int(size), XML_TRUE) == XML_STATUS_OK;
  XML_ParserFree(check.parser);
  const bool accepted = parsed && !check.refused && check.root;
  if (!build) return parsed && !check.refused;
  if (accepted) *root = check.root;
  else delete check.root;
  return accepted;
}

}  // namespace

bool loadCheckedXml(const char* data, size_t size, int maxDepth, wxXmlDocument& document) {
  if (!isAcceptableXml(data, size, maxDepth)) return false;
  wxLogNull quiet;  // a refusal is the caller's to report
  wxMemoryInputStream stream(data, size);
  return document.Load(stream, "UTF-8") && document.GetRoot();
}

bool loadCheckedXmlTree(const char* data, size_t size, int maxDepth, wxXmlDocument& document) {
  wxXmlNode* root = nullptr;
  if (!isAcceptableXml(data, size, maxDepth, true, &root)) return false;
  document.SetRoot(root);
  document.SetFileEncoding("UTF-8");
  return true;
}

#include "framework/foundation/CheckedXml.h"

#include <expat.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <limits>

namespace {

struct XmlCheck {
  XML_Parser parser = nullptr;
  int maxDepth = 0;
  int depth = 0;
  bool refused = false;

  void refuse() {
    refused = true;
    XML_StopParser(parser, XML_FALSE);
  }
};

void XMLCALL checkStart(void* data, const XML_Char*, const XML_Char**) {
  auto* check = static_cast<XmlCheck*>(data);
  if (++check->depth > check->maxDepth) check->refuse();
}

void XMLCALL checkEnd(void* data, const XML_Char*) { --static_cast<XmlCheck*>(data)->depth; }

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
bool isAcceptableXml(const char* data, size_t size, int maxDepth) {
  if (size > size_t(std::numeric_limits<int>::max())) return false;
  XmlCheck check;
  check.maxDepth = maxDepth;
  check.parser = XML_ParserCreate("UTF-8");
  if (!check.parser) return false;
  XML_SetUserData(check.parser, &check);
  XML_SetElementHandler(check.parser, checkStart, checkEnd);
  XML_SetStartDoctypeDeclHandler(check.parser, refuseDoctype);
  XML_SetXmlDeclHandler(check.parser, checkDeclaration);
  const bool parsed = XML_Parse(check.parser, data, int(size), XML_TRUE) == XML_STATUS_OK;
  XML_ParserFree(check.parser);
  return parsed && !check.refused;
}

}  // namespace

bool loadCheckedXml(const char* data, size_t size, int maxDepth, wxXmlDocument& document) {
  if (!isAcceptableXml(data, size, maxDepth)) return false;
  wxLogNull quiet;  // a refusal is the caller's to report
  wxMemoryInputStream stream(data, size);
  return document.Load(stream, "UTF-8") && document.GetRoot();
}

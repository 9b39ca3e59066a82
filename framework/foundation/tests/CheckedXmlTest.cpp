#include "framework/foundation/CheckedXml.h"

#include <gtest/gtest.h>

#include <wx/xml/xml.h>

#include <string>

namespace {

// The elements, attributes and texts of a tree, as one line.
std::string shapeOf(const wxXmlNode* node) {
  std::string out;
  for (; node; node = node->GetNext()) {
    if (node->GetType() == wxXML_TEXT_NODE || node->GetType() == wxXML_CDATA_SECTION_NODE) {
      out += "'" + std::string(node->GetContent().utf8_str()) + "'";
      continue;
    }
    if (node->GetType() != wxXML_ELEMENT_NODE) continue;
    out += "<" + std::string(node->GetName().utf8_str());
    for (const wxXmlAttribute* a = node->GetAttributes(); a; a = a->GetNext())
      out += " " + std::string(a->GetName().utf8_str()) + "=" + std::string(a->GetValue().utf8_str());
    out += ">" + shapeOf(node->GetChildren()) + "</>";
  }
  return out;
}

}  // namespace

// The tree built while checking is the toolkit's tree: elements, attributes in order, texts
// (white space alone left out); comments are not kept.
TEST(CheckedXmlTest, TreeOfTheCheckingPassIsTheToolkitsTree) {
  const char* cases[] = {
      "<gui id=\"r\"><menu id=\"m\" a=\"1\" b=\"\xc3\xa9\"><item/>\n  <item id=\"x\">text &amp; more</item></menu></gui>",
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<t>\n  <text id=\"a\" localization=\"A\"/>\n</t>\n",
      "<a>one<b/>two<![CDATA[three]]></a>"};
  for (const char* xml : cases) {
    const std::string bytes(xml);
    wxXmlDocument once, twice;
    ASSERT_TRUE(loadCheckedXmlTree(bytes.data(), bytes.size(), 16, once)) << xml;
    ASSERT_TRUE(loadCheckedXml(bytes.data(), bytes.size(), 16, twice)) << xml;
    std::string expected = shapeOf(twice.GetRoot());
    // The toolkit splits a CDATA section from the text around it; here it is text like the rest.
    if (bytes.find("CDATA") != std::string::npos) expected = "<a>'one'<b></>'twothree'</>";
    EXPECT_EQ(shapeOf(once.GetRoot()), expected) << xml;
  }
  wxXmlDocument refused;
  for (const std::string& bad : {std::string("<a><b></a>"), std::string("<a><b><c/></b></a>"),
                                std::string("<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>"), std::string()})
    EXPECT_FALSE(loadCheckedXmlTree(bad.data(), bad.size(), 2, refused)) << bad;
  EXPECT_EQ(refused.GetRoot(), nullptr);
}

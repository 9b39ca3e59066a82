/*
 * Checks where a label paints its text, and how the HTML window treats links and the addresses a
 * page asks for. The label paints into a bitmap whose dark pixels are then searched. For links, a
 * test function is registered as the "framework" command, and it either records its words or
 * throws, so a link can be followed to the command it runs. The command manager and message server
 * are process-wide, so the tests that set them up also destroy them.
 */
#include "framework/foundation/CommandManager.h"
#include "framework/services/FMouseServer.h"
#include "framework/testing/RecordingMessageManager.h"
#include "framework/widgets/FGraphics.h"
#include "framework/widgets/FHtmlWindow.h"
#include "framework/widgets/FHtmlWindowWx.h"
#include "framework/widgets/FLabel.h"
#include "framework/widgets/tests/WidgetTestSupport.h"
#include "framework/widgets/tests/gui/GuiHarness.h"
#include "kernel/KMessageServer.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>

#include <stdexcept>
#include <vector>

namespace {

std::vector<std::vector<wxString>> s_frameworkCalls;

scw_object* throwingFramework(int, scw_object**) { throw std::runtime_error("broken launcher"); }

// Stores the words of one call as text. They are the arguments only: the expected list starts with
// "launch-url", not with the command's own name.
scw_object* recordFramework(int count, scw_object** words) {
  std::vector<wxString> call;
  for (int i = 0; i < count; ++i) call.push_back(words[i]->text);
  s_frameworkCalls.push_back(call);
  return nullptr;
}

class FLabelWxTest : public ::testing::Test {
protected:
  void SetUp() override {
    FMouseServer::build();
    root->build();
    root->setVisible(true);
    GuiHarness::pump(100);
  }
  // The root is a member and is destroyed only after this, so it outlives the mouse server.
  void TearDown() override { FMouseServer::destroy(); }

  HeldWindow<GuiHarness::RootFrame> root;
};

// The leftmost and topmost column and row holding a black pixel; -1 without one.
void inkStart(const wxImage& image, int& x, int& y) {
  x = y = -1;
  for (int j = 0; j < image.GetHeight(); ++j)
    for (int i = 0; i < image.GetWidth(); ++i)
      if (image.GetRed(i, j) < 100 && image.GetGreen(i, j) < 100) {
        if (x < 0 || i < x) x = i;
        // Rows are scanned from the top, so the first hit settles y, while x needs the minimum
        // over all rows.
        if (y < 0) y = j;
      }
}

}  // namespace

// A left-aligned label draws its text at the left margin, centred vertically one pixel up.
TEST_F(FLabelWxTest, TextStandsWhereThePlacementPutsIt) {
  HeldWindow<FLabel> label(root.get());
  label->setText("Hi");
  label->setHorizontalAlignment(ALIGN_LEFT);
  label->setBackgroundColor(Color(1, 1, 1, 1));
  label->setForegroundColor(Color(0, 0, 0, 1));
  label->setSize(80, 30);
  label->build();
  int tw = 0, th = 0;
  label->getStringSize("Hi", tw, th);
  ASSERT_GT(th, 0);
  wxBitmap bitmap(80, 30);
  wxMemoryDC dc(bitmap);
  FGraphics g(&dc);
  // The bitmap was never cleared: the label's own white background has to cover it, or stray dark
  // pixels would count as ink.
  label->paint(g);
  dc.SelectObject(wxNullBitmap);
  int x = -1, y = -1;
  inkStart(bitmap.ConvertToImage(), x, y);
  // The glyphs' ink starts at or just right of the text's place, never left of it.
  EXPECT_GE(x, 2);
  EXPECT_LE(x, 4);
  // Half the height is 15. For text 16 high the ink must lie between rows 15 - 8 - 1 = 6 and 22.
  EXPECT_GE(y, 15 - th / 2 - 1);
  EXPECT_LT(y, 15 + th / 2);
  int w = 0, h = 0;
  label->computePreferredSize(w, h);
  // The text size plus 2 pixels on each side, which matches the ink starting at x 2.
  EXPECT_EQ(w, tw + 4);
  EXPECT_EQ(h, th + 4);
}

TEST_F(FLabelWxTest, ALinkRunsOneLaunchUrlAndNeverNavigates) {
  CommandManager::destroy();
  CommandManager::addFunction(recordFramework, "framework", 0, -1);
  s_frameworkCalls.clear();
  // The blank, quotes and parentheses would split or end the command if the address were pasted in
  // raw; it must arrive as one word.
  const wxString target = "http://x.org/a b\") (framework 'quit";
  HeldWindow<FHtmlWindow> html(root.get());
  html->setPosition(0, 0);
  html->setSize(300, 100);
  html->build();
  auto* peer = dynamic_cast<FHtmlWindowWx*>(html->getWxWindow());
  ASSERT_NE(peer, nullptr);
  EXPECT_TRUE(peer->HasFlag(wxHW_SCROLLBAR_NEVER));
  // Without borders the large link text starts at the window's corner, so the click at (20, 12)
  // hits it.
  peer->SetBorders(0);
  // The attribute value holds a quote: written as an entity.
  wxString attribute = target;
  attribute.Replace("\"", "&quot;");
  const wxString page = "<html><body><font size=7><a href=\"" + attribute + "\">LINKLINKLINK</a></font></body></html>";
  peer->SetPage(page);
  peer->Show();
  GuiHarness::pump(200);
  const wxString before = peer->ToText();
  GuiHarness::clickAt(html.get(), 20, 12);
  ASSERT_EQ(s_frameworkCalls.size(), 1u);
  EXPECT_EQ(s_frameworkCalls[0], (std::vector<wxString>{"launch-url", target}));
  // Following the link would have replaced the page and so its text.
  EXPECT_EQ(peer->ToText(), before);
  CommandManager::destroy();
}

// What the command under a link throws is caught, logged and reported like any handler's.
TEST_F(FLabelWxTest, ALinkRunsInsideTheHandlersGuard) {
  CommandManager::destroy();
  CommandManager::addFunction(throwingFramework, "framework", 0, -1);
  auto* messages = new RecordingMessageManager;
  KMessageServer::setMessageManager(messages);
  HeldWindow<FHtmlWindow> html(root.get());
  html->build();
  auto* peer = dynamic_cast<FHtmlWindowWx*>(html->getWxWindow());
  ASSERT_NE(peer, nullptr);
  // Called directly, so an exception that got out would reach this check instead of the event
  // loop.
  EXPECT_NO_THROW(peer->OnLinkClicked(wxHtmlLinkInfo("http://x.org/")));
  bool dialog = false;
  // One matching call among those recorded is enough. They are read before
  // KMessageServer::destroy(), as the test hands the manager over and does not delete it.
  for (const auto& call : messages->calls) dialog |= call.operation == "errorDialog" && call.text == L"internal-error-help";
  EXPECT_TRUE(dialog);
  KMessageServer::destroy();
  CommandManager::destroy();
}

TEST_F(FLabelWxTest, PagesAskingTheNetworkAreRefused) {
  HeldWindow<FHtmlWindow> html(root.get());
  html->build();
  auto* peer = dynamic_cast<FHtmlWindowWx*>(html->getWxWindow());
  ASSERT_NE(peer, nullptr);
  wxString redirect;
  // Remote addresses are blocked for images and pages alike, while relative paths and file
  // addresses are opened.
  EXPECT_EQ(peer->OnOpeningURL(wxHTML_URL_IMAGE, "http://x.org/i.png", &redirect), wxHTML_BLOCK);
  EXPECT_EQ(peer->OnOpeningURL(wxHTML_URL_PAGE, "ftp://x.org/p.html", &redirect), wxHTML_BLOCK);
  EXPECT_EQ(peer->OnOpeningURL(wxHTML_URL_IMAGE, "images/i.png", &redirect), wxHTML_OPEN);
  EXPECT_EQ(peer->OnOpeningURL(wxHTML_URL_PAGE, "file:///tmp/p.html", &redirect), wxHTML_OPEN);
}

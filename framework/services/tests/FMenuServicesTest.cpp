/*
 * Tests the menu selection path, the fixed answers of the message dialogs and the script call that
 * shows the magic menu. The menu tests build a tree of Entry objects whose windows note their
 * names when repainted, then move or clear the selection and compare those names and the window
 * flags. The services keep static state, so each test leaves them without a selection or manager
 * at its end.
 */
#include "framework/foundation/CommandManager.h"
#include "framework/foundation/MessageFunctions.h"
#include "framework/services/FMagicMenuManager.h"
#include "framework/services/FMenuSelectionServer.h"
#include "framework/services/FMessageManager.h"
#include "framework/widgets/FWindow.h"
#include "kernel/KMessageServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Window names in the order of their repaints. All EntryWindow objects share it, so it is emptied
// in SetUp and again where a test wants to see one step only.
std::vector<std::string> painted;

// The window of a menu entry, without a peer: its two looks and its on-screen rectangle.
class EntryWindow : public FWindow, public FMenuSelectable {
public:
  explicit EntryWindow(const char* name) : FWindow(nullptr), m_name(name) {}
  bool isMenuSelected() const override { return m_menuSelected; }
  void setMenuSelected(bool selected) override { m_menuSelected = selected; }
  bool isSelected() const override { return m_selected; }
  void setSelected(bool selected) override { m_selected = selected; }
  void paintImmediately() override { painted.push_back(m_name); }
  // Ten pixels wide and one high: with m_left at 100, x from 100 to 109 at y 0 is inside. All
  // windows start at 0 and so overlap until a test moves one.
  bool contains(int x, int y) const override { return x >= m_left && x < m_left + 10 && y == 0; }

  std::string m_name;
  bool m_menuSelected = false;
  bool m_selected = false;
  int m_left = 0;
};

class Entry : public FMenuElement {
public:
  Entry(const char* name, int type, Entry* parent)
      : m_window(new EntryWindow(name)), m_type(type), m_parent(parent) {
    // The entry's own reference, given back in its destructor, keeps the window alive for as long
    // as the entry.
    m_window->ref();
  }
  ~Entry() override { m_window->unref(); }
  int getMenuElementType() const override { return m_type; }
  FWindow* getWindow() const override { return m_window; }
  FMenuElement* getMenuElementParent() const override { return m_parent; }
  EntryWindow* window() const { return m_window; }

private:
  EntryWindow* m_window;
  int m_type;
  // Not owned, and null for the bar. A parent must outlive its children, so the fixture declares
  // parents first.
  Entry* m_parent;
};

// A menu bar with two menus, A and B, each with one item.
class FMenuSelectionServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    painted.clear();
    // Both looks start switched on, so a flag found off later was switched off by the server.
    for (Entry* e : {&bar, &menuA, &itemA1, &menuB, &itemB1}) {
      e->window()->m_menuSelected = true;
      e->window()->m_selected = true;
    }
  }
  // Runs before the fixture's entries are destroyed, so the server does not keep a selection
  // pointing at one of them.
  void TearDown() override { FMenuSelectionServer::clearSelection(); }

  Entry bar{"bar", FMenuElement::e_menuBar, nullptr};
  Entry menuA{"A", FMenuElement::e_menuInBar, &bar};
  Entry itemA1{"A1", FMenuElement::e_menuItem, &menuA};
  Entry menuB{"B", FMenuElement::e_menuInBar, &bar};
  Entry itemB1{"B1", FMenuElement::e_menuItem, &menuB};
};

class CountingMagicMenu : public FMagicMenuManager {
public:
  explicit CountingMagicMenu(int* shows, int* deletions) : m_shows(shows), m_deletions(deletions) {}
  ~CountingMagicMenu() override { ++*m_deletions; }
  void show() override { ++*m_shows; }
  static void install(FMagicMenuManager* manager) { SetMagicMenuManager(manager); }

private:
  int* m_shows;
  int* m_deletions;
};

}  // namespace

TEST_F(FMenuSelectionServerTest, MovingToAnotherMenuDeselectsTheOldPathBelowTheBar) {
  FMenuSelectionServer::setSelection(&itemB1);
  // Drops whatever the first selection painted, so the list below shows the move alone.
  painted.clear();
  FMenuSelectionServer::setSelection(&itemA1);
  // The old path is B1, B, bar and the new one A1, A, bar. The bar is common to both and keeps its
  // look; B1 and then B go off, from the leaf upwards.
  EXPECT_EQ(painted, (std::vector<std::string>{"B1", "B"}));
  EXPECT_FALSE(itemB1.window()->m_selected);
  EXPECT_FALSE(menuB.window()->m_menuSelected);
  EXPECT_TRUE(menuA.window()->m_selected);  // the new path is the menus' own business
  EXPECT_TRUE(FMenuSelectionServer::isSelected(&bar));
  EXPECT_TRUE(FMenuSelectionServer::isSelected(&menuA));
  EXPECT_FALSE(FMenuSelectionServer::isSelected(&menuB));
  EXPECT_FALSE(FMenuSelectionServer::isSelected(nullptr));
}

TEST_F(FMenuSelectionServerTest, ClearingDeselectsThePathAndRepaintsOnlyWhatChanged) {
  itemA1.window()->m_menuSelected = false;
  itemA1.window()->m_selected = false;
  FMenuSelectionServer::setSelection(&itemA1);
  FMenuSelectionServer::clearSelection();
  // A1 already had both looks off, so deselecting it gives nothing to repaint; A changes and is
  // painted, and the bar is left as it was.
  EXPECT_EQ(painted, (std::vector<std::string>{"A"}));
  EXPECT_EQ(FMenuSelectionServer::getSelection(), nullptr);
  EXPECT_TRUE(bar.window()->m_selected);
}

TEST_F(FMenuSelectionServerTest, TheElementUnderThePointerIsNeverTheSelectionNorAPlainMenu) {
  Entry submenu{"sub", FMenuElement::e_menu, &menuA};
  Entry item{"item", FMenuElement::e_menuItem, &submenu};
  EXPECT_EQ(FMenuSelectionServer::getMenuElement(0, 0), nullptr);
  FMenuSelectionServer::setSelection(&item);
  // All four windows cover (0, 0). The item is the selection itself and sub is a plain e_menu, so
  // both are passed over and A, the next one up, answers.
  EXPECT_EQ(FMenuSelectionServer::getMenuElement(0, 0), &menuA);
  bar.window()->m_left = 100;
  EXPECT_EQ(FMenuSelectionServer::getMenuElement(105, 0), &bar);
  EXPECT_EQ(FMenuSelectionServer::getMenuElement(50, 0), nullptr);
  // The two local entries die before TearDown runs, so the selection has to be dropped here.
  FMenuSelectionServer::clearSelection();
}

TEST(FMessageManagerTest, EveryDialogAnswersThreeAndTheQuestionFour) {
  EXPECT_EQ(KMessageServer::displayErrorDialog(L"x"), 0);  // no manager
  KMessageServer::setMessageManager(new FMessageManager);
  EXPECT_EQ(KMessageServer::displayErrorDialog(L"x"), 3);
  EXPECT_EQ(KMessageServer::displayRemovableErrorDialog(L"k", L"x"), 3);
  EXPECT_EQ(KMessageServer::displayInformationDialog(L"x"), 3);
  EXPECT_EQ(KMessageServer::displayRemovableInformationDialog(L"k", L"x"), 3);
  // Among these dialogs the plain question alone answers 4; its removable form answers 3 like the
  // others.
  EXPECT_EQ(KMessageServer::displayQuestionDialog(L"x"), 4);
  EXPECT_EQ(KMessageServer::displayRemovableQuestionDialog(L"k", L"x"), 3);
  EXPECT_EQ(KMessageServer::displayWarningDialog(L"x"), 3);
  EXPECT_EQ(KMessageServer::displayRemovableWarningDialog(L"k", L"x"), 3);
  // The same question asked through printQuestion comes back as 2, not as the dialog's 4.
  EXPECT_EQ(printQuestion(L"x"), 2);
  // The text is an argument and not the format, so its lone percent sign must not be read as a
  // conversion.
  KMessageServer::displayLog(L"%ls", L"50%");
  KMessageServer::setMessageManager(nullptr);
}

TEST(FMagicMenuManagerTest, TheInstalledManagerShowsThroughTheScriptBuiltIn) {
  EXPECT_EQ(FMagicMenuManager::getShortCut(), 1);
  FMagicMenuManager::showMagicMenu("");  // nothing installed: nothing happens
  int shows = 0;
  int deletions = 0;
  auto* manager = new CountingMagicMenu(&shows, &deletions);
  CountingMagicMenu::install(manager);
  CountingMagicMenu::install(manager);  // the same one again is kept
  EXPECT_EQ(deletions, 0);
  CommandManager::build();
  // Of the two symbols only popup reaches show(), so two calls give one show.
  CommandManager::eval("(magicmenu-manager 'popup)", false);
  CommandManager::eval("(magicmenu-manager 'other)", false);
  EXPECT_EQ(shows, 1);
  // Installing null deletes the manager held before, so the test must not use its pointer after
  // this.
  CountingMagicMenu::install(nullptr);
  EXPECT_EQ(deletions, 1);
  EXPECT_EQ(FMagicMenuManager::getMagicMenuManager(), nullptr);
  CommandManager::destroy();
}

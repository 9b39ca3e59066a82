/*
 * Checks the process-wide text lookup: what it answers with no manager, how it falls back to the
 * id, and when a replaced manager is deleted. The server is static state shared by the tests, so
 * each one begins by destroying or building it and ends with no manager installed.
 */
#include "framework/services/FLocalizationManager.h"
#include "framework/services/FLocalizationServer.h"

#include <gtest/gtest.h>

namespace {

class CountedManager : public FLocalizationManager {
public:
  explicit CountedManager(int* deaths) : m_deaths(deaths) {}

protected:
  // Protected, so a test cannot delete a manager itself; the count moves only when the server lets
  // go of one.
  ~CountedManager() override { ++*m_deaths; }

private:
  int* m_deaths;
};

}  // namespace

TEST(FLocalizationServerTest, WithoutAManagerTheIdIsTheText) {
  FLocalizationServer::destroy();
  const wxString id = "save-prefs";
  // Compares addresses, not text: the very string passed in comes back, so the result is valid
  // only as long as id lives.
  EXPECT_EQ(&FLocalizationServer::getText(id), &id);
  EXPECT_EQ(FLocalizationServer::getLocalizationManager(), nullptr);
}

TEST(FLocalizationServerTest, ManagerAnswersItsTextsAndTheIdOtherwise) {
  FLocalizationServer::build(nullptr);
  FLocalizationManager* manager = FLocalizationServer::getLocalizationManager();
  ASSERT_NE(manager, nullptr);
  const wxString id = "save-prefs";
  EXPECT_EQ(&FLocalizationServer::getText(id), &id);
  // A later text for an id already looked up is seen.
  manager->addText("save-prefs", "Save the preferences?");
  EXPECT_EQ(FLocalizationServer::getText(id), "Save the preferences?");
  manager->addText("save-prefs", "Save?");
  EXPECT_EQ(FLocalizationServer::getText(id), "Save?");
  // Keys are case-sensitive; an empty text shows the id.
  EXPECT_EQ(FLocalizationServer::getText("SAVE-PREFS"), "SAVE-PREFS");
  manager->addText("empty-text", "");
  EXPECT_EQ(FLocalizationServer::getText("empty-text"), "empty-text");
  FLocalizationServer::destroy();
  EXPECT_EQ(FLocalizationServer::getLocalizationManager(), nullptr);
}

TEST(FLocalizationServerTest, ReplacingTheManagerReleasesTheOldOne) {
  int deaths = 0;
  auto* first = new CountedManager(&deaths);
  FLocalizationServer::build(first);
  EXPECT_EQ(FLocalizationServer::getLocalizationManager(), first);
  FLocalizationServer::setLocalizationManager(first);  // the same again stays alive
  EXPECT_EQ(deaths, 0);
  auto* second = new CountedManager(&deaths);
  FLocalizationServer::setLocalizationManager(second);
  // Only first is gone here; second dies with the server below, which brings the count to 2.
  EXPECT_EQ(deaths, 1);
  FLocalizationServer::destroy();
  EXPECT_EQ(deaths, 2);
}

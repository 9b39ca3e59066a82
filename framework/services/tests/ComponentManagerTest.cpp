/*
 * Exercises ComponentManager's static room registry, the switching of rooms through a manager
 * instance, and the reference-counted FRoomServer. Rooms and manager append to one shared log, so
 * a test can compare the exact order of hooks across objects. Rooms go in through the static
 * addRoom, switching goes through the instance, and the "current-room" parameter mirrors the
 * result and can itself start a switch. The room service at the end has its own manager and room
 * class and builds and destroys its server inside each test.
 */
#include "framework/foundation/Framework.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/ParamListener.h"
#include "framework/services/ComponentManager.h"
#include "framework/services/FRoomServer.h"
#include "framework/testing/RecordingMessageManager.h"
#include "framework/testing/TestWorkspaceServer.h"
#include "gldriver/DriverOpenGL.h"
#include "kernel/KMessageServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// The application's rooms: each writes its hooks into a shared log and may refuse entry.
class LoggingRoom : public Room {
 public:
  LoggingRoom(const wxString& name, Log& log, bool enterable = true)
      : Room(name), m_log(log), m_enterable(enterable) {}
  // Logs before it answers, so a refused attempt still leaves a line and can be told from a switch
  // that never got as far as asking.
  bool canEnter() override {
    m_log.push_back("canEnter " + getName().ToStdString());
    return m_enterable;
  }
  bool enteringRoom() override {
    m_log.push_back("enter " + getName().ToStdString());
    return true;
  }
  bool leavingRoom() override {
    m_log.push_back("leave " + getName().ToStdString());
    return true;
  }

 private:
  // Held by reference, so the log must outlive the room. The fixture sees to it by destroying the
  // manager, which deletes its registered rooms, in TearDown.
  Log& m_log;
  bool m_enterable;
};

// The application's manager: records its hooks.
class LoggingComponentManager : public ComponentManager {
 public:
  explicit LoggingComponentManager(Log& log) : m_log(log) {}
  void changeRoomCB() override { m_log.push_back("changeRoomCB"); }
  void changeContextModeCB() override { m_log.push_back("changeContextModeCB"); }
  void changeStatusLabelCB() override { m_log.push_back("changeStatusLabelCB"); }

 private:
  Log& m_log;
};

// A listener of "current-room" besides the manager.
class ValueRecorder : public ParamListener {
 public:
  ValueRecorder() : ParamListener("recorder") {}
  // Copies the value at the moment of the callback, so the vector keeps the history of changes and
  // not just the final state.
  void paramChangeCB(Param* p) override { values.push_back(p->getStringValue().ToStdString()); }
  std::vector<std::string> values;
};

class ComponentManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixture never deletes this object. It keeps the raw pointer only to read the recorded
    // calls, and TearDown withdraws it from the server.
    m_messages = new RecordingMessageManager;
    KMessageServer::setMessageManager(m_messages);
    m_manager = std::make_unique<LoggingComponentManager>(m_log);
    // Static calls such as updateStatusLabel carry no instance, yet the tests expect them to end
    // in this manager's hooks, so it is registered before any test body runs.
    TestWorkspaceServer::setCurrentComponentManager(m_manager.get());
  }
  void TearDown() override {
    // Unregistered before the reset, so the workspace never points at a deleted manager. A test
    // may already have done both steps itself; repeating them on an empty pointer does nothing.
    TestWorkspaceServer::setCurrentComponentManager(nullptr);
    m_manager.reset();
    KMessageServer::setMessageManager(nullptr);
  }

  // Hands the new room to the manager, which deletes it on destruction unless removeRoom gives it
  // back first. The result of the static addRoom is the room's index, or -1 on refusal, hence the
  // check for at least 0.
  LoggingRoom* addRoom(const wxString& name, bool enterable = true) {
    auto* room = new LoggingRoom(name, m_log, enterable);
    EXPECT_GE(ComponentManager::addRoom(room), 0);
    return room;
  }
  // Needs a living manager: once it is destroyed, getCurrentRoomParam returns null.
  wxString roomParamValue() const {
    return ComponentManager::getCurrentRoomParam()->getStringValue();
  }

  // Declared before m_manager, so it is also destroyed after it.
  Log m_log;
  RecordingMessageManager* m_messages = nullptr;
  std::unique_ptr<LoggingComponentManager> m_manager;
};

}  // namespace

TEST_F(ComponentManagerTest, RoomsAreFoundByNameIgnoringCase) {
  addRoom("Modeling");
  addRoom("Render");
  // Indices follow the order of addition: Render came second and is 1, however the query is
  // spelled.
  EXPECT_EQ(ComponentManager::findRoom("render"), 1);
  EXPECT_EQ(ComponentManager::getRoom("MODELING"), ComponentManager::getRoom(0));
  EXPECT_EQ(ComponentManager::findRoom("none"), -1);
  EXPECT_EQ(ComponentManager::getRoom(-1), nullptr);
  // Two rooms occupy indices 0 and 1, so 2 is the first one past the end.
  EXPECT_EQ(ComponentManager::getRoom(2), nullptr);

  Param* param = ComponentManager::getCurrentRoomParam();
  ASSERT_NE(param, nullptr);
  EXPECT_EQ(param->getName(), "current-room");
  EXPECT_EQ(param->getType(), Param::e_string);
  // The parameter's choices run parallel to the rooms: string 1 is the name of room 1.
  ASSERT_EQ(param->getNumberOfStrings(), 2);
  EXPECT_EQ(param->getString(1), "Render");
}

TEST_F(ComponentManagerTest, NameThatDiffersOnlyInCaseIsRefused) {
  addRoom("Modeling");
  // Kept in a unique_ptr because a refused room stays with the caller; the manager will not delete
  // it.
  auto twin = std::make_unique<LoggingRoom>("MODELING", m_log);
  EXPECT_EQ(ComponentManager::addRoom(twin.get()), -1);
  EXPECT_EQ(ComponentManager::addRoom(nullptr), -1);
  EXPECT_EQ(ComponentManager::getNumberOfRooms(), 1);
  EXPECT_EQ(ComponentManager::getCurrentRoomParam()->getNumberOfStrings(), 1);
}

TEST_F(ComponentManagerTest, RemoveRoomGivesItBack) {
  addRoom("Modeling");
  // Until removeRoom succeeds below, both this pointer and the manager would delete the room. The
  // removal has to happen before the test body ends, or the room would be deleted here and again
  // in TearDown.
  auto render = std::unique_ptr<LoggingRoom>(addRoom("Render"));
  ASSERT_EQ(m_manager->switchToRoom("render"), 1);
  EXPECT_FALSE(ComponentManager::removeRoom("paint"));
  EXPECT_TRUE(ComponentManager::removeRoom("RENDER"));
  EXPECT_EQ(ComponentManager::getNumberOfRooms(), 1);
  EXPECT_EQ(ComponentManager::getCurrentRoomParam()->findString("Render", false), -1);
  // The caller owns the room again; no pointer to it stays behind.
  EXPECT_EQ(ComponentManager::getCurrentRoom(), nullptr);
}

TEST_F(ComponentManagerTest, SwitchLeavesTheOldRoomAndEntersTheNewOne) {
  addRoom("Modeling");
  addRoom("Render");
  ValueRecorder recorder;
  recorder.startListening(ComponentManager::getCurrentRoomParam());

  EXPECT_EQ(m_manager->switchToRoom("Modeling"), 0);
  EXPECT_EQ(m_manager->switchToRoom("Render"), 1);
  // The first switch has no room to leave. In the second, the new room is asked before the old one
  // leaves, so a refusal cannot strand the program between two rooms; then come leave, enter and,
  // last, the manager's callback.
  EXPECT_EQ(m_log, (Log{"canEnter Modeling", "enter Modeling", "changeRoomCB", "canEnter Render",
                        "leave Modeling", "enter Render", "changeRoomCB"}));
  EXPECT_EQ(Framework::getCurrentRoom(), ComponentManager::getRoom(1));
  EXPECT_EQ(Framework::getCurrentRoomName(), "Render");
  EXPECT_EQ(roomParamValue(), "Render");
  // Other listeners hear the parameter; the manager itself is not asked to switch again.
  EXPECT_EQ(recorder.values, (std::vector<std::string>{"Modeling", "Render"}));
}

TEST_F(ComponentManagerTest, SwitchingToTheCurrentRoomOnlyCallsChangeRoomCB) {
  addRoom("Modeling");
  ASSERT_EQ(m_manager->switchToRoom("Modeling"), 0);
  m_log.clear();
  // The lower-case name resolves to room 0, which is already current. The room is still asked
  // canEnter, but it is neither left nor entered again.
  EXPECT_EQ(m_manager->switchToRoom("modeling"), 0);
  EXPECT_EQ(m_log, (Log{"canEnter Modeling", "changeRoomCB"}));
}

TEST_F(ComponentManagerTest, UnknownRoomChangesNothing) {
  addRoom("Modeling");
  ASSERT_EQ(m_manager->switchToRoom("Modeling"), 0);
  m_log.clear();
  // The name is looked up before any hook runs, so an unknown one returns -1 and even canEnter
  // stays silent.
  EXPECT_EQ(m_manager->switchToRoom("Paint"), -1);
  EXPECT_TRUE(m_log.empty());
  EXPECT_EQ(Framework::getCurrentRoomName(), "Modeling");
  EXPECT_EQ(roomParamValue(), "Modeling");
}

TEST_F(ComponentManagerTest, RefusedRoomRestoresThePreviousWithoutHooks) {
  addRoom("Modeling");
  addRoom("Locked", false);
  ASSERT_EQ(m_manager->switchToRoom("Modeling"), 0);
  m_log.clear();
  // The result is the index of the room that is current after the call, not of the one asked for:
  // Locked is 1, but Modeling stays current and gives 0.
  EXPECT_EQ(m_manager->switchToRoom("Locked"), 0);
  EXPECT_EQ(m_log, (Log{"canEnter Locked"}));
  EXPECT_EQ(Framework::getCurrentRoomName(), "Modeling");
  EXPECT_EQ(roomParamValue(), "Modeling");
}

TEST_F(ComponentManagerTest, RefusedFirstRoomLeavesNoRoom) {
  addRoom("Modeling");
  addRoom("Locked", false);
  // With no earlier room to fall back on there is no index to report, hence -1 and not 0 as in the
  // test above.
  EXPECT_EQ(m_manager->switchToRoom("Locked"), -1);
  EXPECT_EQ(Framework::getCurrentRoom(), nullptr);
  EXPECT_EQ(Framework::getCurrentRoomName(), "");
  // Back to "no room", although the empty name is not one of the choices.
  EXPECT_EQ(roomParamValue(), "");
}

TEST_F(ComponentManagerTest, EditingTheParameterSwitchesRooms) {
  addRoom("Modeling");
  addRoom("Render");
  // Before any room is current, an edit switches nothing.
  ComponentManager::getCurrentRoomParam()->setStringValue("Render", nullptr);
  EXPECT_EQ(ComponentManager::getCurrentRoom(), nullptr);

  ASSERT_EQ(m_manager->switchToRoom("Modeling"), 0);
  m_log.clear();
  // Now that a room is current, the edit runs the same hooks in the same order as switchToRoom.
  // The lower-case "render" ends as the room's own spelling in the current name.
  ComponentManager::getCurrentRoomParam()->setStringValue("render", nullptr);
  EXPECT_EQ(Framework::getCurrentRoomName(), "Render");
  EXPECT_EQ(m_log, (Log{"canEnter Render", "leave Modeling", "enter Render", "changeRoomCB"}));
}

TEST_F(ComponentManagerTest, DestroyingTheManagerDeletesItsRooms) {
  addRoom("Modeling");
  addRoom("Render");
  ASSERT_EQ(m_manager->switchToRoom("Render"), 1);
  // The array is static and shared, so the test compares sizes before and after and does not
  // expect a fixed number: two rooms were added, so it must shrink by exactly 2.
  const int live = Room::m_roomArray.size();
  TestWorkspaceServer::setCurrentComponentManager(nullptr);
  m_manager.reset();
  EXPECT_EQ(Room::m_roomArray.size(), live - 2);
  EXPECT_EQ(ComponentManager::getNumberOfRooms(), 0);
  EXPECT_EQ(ComponentManager::getCurrentRoom(), nullptr);
  EXPECT_EQ(ComponentManager::getCurrentRoomParam(), nullptr);
}

TEST_F(ComponentManagerTest, RoomBaseBehaviour) {
  // Lives on the stack and is never passed to addRoom, since a registered room would be deleted by
  // the manager.
  Room room("Modeling");
  EXPECT_FALSE(room.isBuilt());
  EXPECT_TRUE(room.build());
  EXPECT_TRUE(room.isBuilt());
  EXPECT_TRUE(room.isCompatibleWithRoom("MODELING"));
  EXPECT_FALSE(room.isCompatibleWithRoom("Render"));
  EXPECT_EQ(room.getNumOfDialogVisibility(), 0);
  EXPECT_EQ(room.getDialogVisibilityFromIndex(0), nullptr);
}

TEST_F(ComponentManagerTest, StatusLabelMarkerClearsOnlyItsOwnText) {
  ComponentManager::updateStatusLabel("Saving");
  EXPECT_EQ(ComponentManager::getStatusLabel(), "Saving");
  // Both records are emptied so that the checks below see only what the marked updates cause.
  m_log.clear();
  m_messages->calls.clear();

  // Text behind the "BUG_3835" prefix is not shown but compared with the current label. "Loading"
  // differs from "Saving", so the label stays and nobody is notified.
  ComponentManager::updateStatusLabel("BUG_3835Loading");
  EXPECT_EQ(ComponentManager::getStatusLabel(), "Saving");
  EXPECT_TRUE(m_log.empty());
  EXPECT_TRUE(m_messages->calls.empty());

  // Here the rest, "Saving", equals the label, so the label becomes empty, and the callback and
  // one message with empty text follow.
  ComponentManager::updateStatusLabel("BUG_3835Saving");
  EXPECT_EQ(ComponentManager::getStatusLabel(), "");
  EXPECT_EQ(m_log, (Log{"changeStatusLabelCB"}));
  ASSERT_EQ(m_messages->calls.size(), 1u);
  EXPECT_EQ(m_messages->calls[0].operation, "informationStatus");
  EXPECT_EQ(m_messages->calls[0].text, L"");
}

TEST_F(ComponentManagerTest, StatusLabelIsShownAsTextNeverAsFormat) {
  // In a printf-style format, %s and %n would consume arguments that were never passed. The
  // recorded text must therefore match the input character for character.
  ComponentManager::updateStatusLabel("100%s done %n");
  ASSERT_EQ(m_messages->calls.size(), 1u);
  EXPECT_EQ(m_messages->calls[0].text, L"100%s done %n");
  ComponentManager::updateStatusLabel("");
}

TEST_F(ComponentManagerTest, SameContextModeTwiceNotifiesOnce) {
  m_manager->setContextMode(3);
  m_manager->setContextMode(3);
  EXPECT_EQ(ComponentManager::getContextMode(), 3u);
  EXPECT_EQ(m_log, (Log{"changeContextModeCB"}));
  // The test needs a starting mode other than 3: with a 3 left over, the first call would notify
  // nobody and the log would be empty. Hence the return to 0.
  m_manager->setContextMode(0);
}

TEST_F(ComponentManagerTest, DialogsAreOnlyCounted) {
  int dialog = 0;
  EXPECT_FALSE(ComponentManager::add(nullptr));
  // The address of an int stands in for a dialog, which works only as long as add never
  // dereferences it. The count rises to 1, yet getDialog(0) still answers null.
  EXPECT_TRUE(ComponentManager::add(reinterpret_cast<Dialog*>(&dialog)));
  EXPECT_EQ(ComponentManager::getNumberOfDialogs(), 1);
  EXPECT_EQ(ComponentManager::find("status-bar"), -1);
  EXPECT_FALSE(ComponentManager::remove("status-bar"));
  EXPECT_EQ(ComponentManager::getDialog(0), nullptr);
}

TEST_F(ComponentManagerTest, GraphicDriverOfAnyNameOwnsItsContext) {
  for (const wxString& name : {wxString(""), wxString("view-3d"), wxString("anything")}) {
    std::unique_ptr<GraphicDriver> first(m_manager->createGraphicDriver(name, nullptr));
    auto* driver = dynamic_cast<DriverOpenGL*>(first.get());
    ASSERT_NE(driver, nullptr);
    EXPECT_TRUE(driver->ownsContext());
    // Passing an existing driver as second argument makes no difference to ownership: the new
    // driver has a context of its own. Being declared later, it is also destroyed before the
    // first.
    std::unique_ptr<GraphicDriver> second(m_manager->createGraphicDriver(name, first.get()));
    ASSERT_NE(dynamic_cast<DriverOpenGL*>(second.get()), nullptr);
    EXPECT_TRUE(static_cast<DriverOpenGL*>(second.get())->ownsContext());
  }
}

TEST_F(ComponentManagerTest, PeripheralQueriesAnswerNothing) {
  EXPECT_FALSE(m_manager->preprocessSystemMessage(nullptr, nullptr, nullptr));
  EXPECT_FALSE(m_manager->isPeripheralCapturingEvents());
  EXPECT_EQ(m_manager->getPeripheralButtonsState(), 0u);
  EXPECT_EQ(m_manager->getPeripheralPosition(), Vector3f());
  EXPECT_TRUE(m_manager->build());
}

// ---- The reference-counted room service -----------------------------------------------------

namespace {

// Unlike LoggingRoom, it does not log canEnter, so the log holds only rooms actually entered or
// left.
class CountedRoom : public FRoom {
 public:
  CountedRoom(const wxString& id, Log& log, bool enterable = true)
      : FRoom(id), m_log(log), m_enterable(enterable) {}
  bool canEnter() override { return m_enterable; }
  bool enter() override {
    m_log.push_back("enter " + getId().ToStdString());
    return true;
  }
  bool leave() override {
    m_log.push_back("leave " + getId().ToStdString());
    return true;
  }

 private:
  Log& m_log;
  bool m_enterable;
};

}  // namespace

TEST(FRoomServerTest, SelectionLeavesAndEnters) {
  Log log;
  FRoomServer::build(nullptr);
  auto* a = new CountedRoom("a", log);
  auto* locked = new CountedRoom("locked", log, false);
  FRoomServer::addRoom(a);
  FRoomServer::addRoom(locked);
  FRoomServer::addRoom(nullptr);
  FRoomManager* manager = FRoomServer::getRoomManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->getNumberOfRooms(), 2);
  EXPECT_EQ(manager->getRoom("A"), nullptr);  // ids are case-sensitive
  EXPECT_EQ(manager->getRoom(5), nullptr);

  FRoomServer::setSelectedRoom("a");
  FRoomServer::setSelectedRoom(locked);
  EXPECT_EQ(FRoomServer::getSelectedRoom(), a);
  FRoomServer::setSelectedRoom(a);
  // An unknown id is not ignored as it is by switchToRoom: the selected room is left and nothing
  // is selected afterwards.
  FRoomServer::setSelectedRoom("nobody");
  EXPECT_EQ(FRoomServer::getSelectedRoom(), nullptr);
  // The closing "leave a" belongs to the unknown id. Nothing of "locked" appears, because a room
  // that refuses is never entered.
  EXPECT_EQ(log, (Log{"enter a", "leave a", "enter a", "leave a"}));

  FRoomServer::setSelectedRoom(a);
  manager->removeRoom(a);  // its last entry: the selection goes with it
  // The test took no reference of its own to this room, so the pointer is not used again after the
  // removal.
  EXPECT_EQ(FRoomServer::getSelectedRoom(), nullptr);
  FRoomServer::destroy();
  EXPECT_EQ(FRoomServer::getRoomManager(), nullptr);
  EXPECT_EQ(FRoomServer::getSelectedRoom(), nullptr);
  FRoomServer::setSelectedRoom("a");  // no manager: nothing happens
}

TEST(FRoomServerTest, ManagerHoldsOneReferencePerEntry) {
  Log log;
  auto* manager = new FRoomManager;
  FRoomServer::setRoomManager(manager);
  auto* room = new CountedRoom("twice", log);
  room->ref();  // the test's own hold
  // Counting from the test's own hold: 1 before this line, 3 after both additions, 2 after one
  // removal, 1 once the manager is destroyed, and 0 at the final unref.
  manager->addRoom(room);
  manager->addRoom(room);
  manager->removeRoom(room);
  EXPECT_EQ(manager->getNumberOfRooms(), 1);
  FRoomServer::destroy();  // the manager goes, and with it its last entry
  room->unref();           // the last reference: deleted here, once (checked by the sanitizer)
}

/*
 * Keeps the process-wide list of rooms and moves the application from one to another. The current
 * room is held twice, as a static pointer and as the text of a string parameter; a switch writes
 * both, and an edit of the parameter comes back through paramChangeCB into the same switch. The
 * new state is set first, then the room is asked whether it can be entered, and a refusal puts the
 * previous state back. The status label and the context mode are stored before their hooks run, so
 * an override can read the new value.
 */
#include "framework/services/ComponentManager.h"

#include "framework/foundation/Framework.h"
#include "framework/foundation/Param.h"
#include "framework/views/ToolDatabase.h"
#include "gldriver/DriverOpenGL.h"
#include "kernel/KMessageServer.h"

#include <algorithm>
#include <new>

QsArray<Room*> Room::m_roomArray;
bool Room::m_noVisibilityUpdate = false;
bool Room::m_patchTextInput = false;

QsArray<Room*> ComponentManager::m_rooms;
QsArray<Dialog*> ComponentManager::m_dialogs;
Room* ComponentManager::m_currentRoom = nullptr;
Param* ComponentManager::m_currentRoomParam = nullptr;
wxString ComponentManager::m_statusLabel;
uint32_t ComponentManager::m_contextMode = 0;

namespace {

bool sameName(const wxString& a, const wxString& b) { return a.CmpNoCase(b) == 0; }

}  // namespace

// ---- Room -----------------------------------------------------------------------------------

Room::Room(const wxString& name) : m_name(name) { m_roomArray.push_back(this); }

Room::~Room() {
  auto& rooms = static_cast<std::vector<Room*>&>(m_roomArray);
  // std::remove closes the gap and keeps the other rooms in order of construction; a room that is
  // not listed leaves the array as it was.
  rooms.erase(std::remove(rooms.begin(), rooms.end(), this), rooms.end());
}

bool Room::build() {
  m_built = true;
  return true;
}

bool Room::isCompatibleWithRoom(const wxString& name) { return sameName(name, m_name); }

void Room::setDialogVisibility(const wxString&, bool, const wxString&) {}

void Room::removeDialogVisibility(const wxString&) {}

const s_DialogVisibility* Room::getDialogVisibilityFromIndex(int index) const {
  return index >= 0 && index < m_dialogVisibility.size() ? &m_dialogVisibility[index] : nullptr;
}

// ---- ComponentManager -----------------------------------------------------------------------

ComponentManager::ComponentManager() : ParamListener(wxString()) {
  // The parameter is static, so one made by an earlier manager would leak when the pointer is
  // overwritten; deleting null does nothing.
  delete m_currentRoomParam;
  m_currentRoomParam = new Param("current-room", Param::e_string, "current-room-help", 0);
  m_currentRoomParam->stringSetConfig(wxString(), 1);
  // Rooms registered before this manager are choices of the new parameter too.
  for (Room* room : m_rooms) m_currentRoomParam->addString(room->getName(), -1);
  startListening(m_currentRoomParam);
  m_dialogs.clear();
}

ComponentManager::~ComponentManager() {
  QsArray<Room*> rooms;
  // The shared list is emptied before the first delete, so a room destructor that looks up rooms
  // finds none, not pointers to rooms already gone.
  rooms.swap(m_rooms);
  m_currentRoom = nullptr;
  for (Room* room : rooms) delete room;
  m_dialogs.clear();
  Param* param = m_currentRoomParam;
  // Cleared before the delete, so that code running during it finds no parameter and
  // setRoomParamValue returns at once.
  m_currentRoomParam = nullptr;
  delete param;
}

// Runs once the plug-ins have registered their tools.
bool ComponentManager::build() { return ToolDatabase::doPostToolDatabaseInit(); }

GraphicDriver* ComponentManager::createGraphicDriver(const wxString&, GraphicDriver* shareWith) {
  return new (std::nothrow) DriverOpenGL(shareWith, true);
}

// ---- Rooms ----------------------------------------------------------------------------------

int ComponentManager::findRoom(const wxString& name) {
  // At most one room can match, because addRoom refuses a name already registered in another case.
  for (int i = 0; i < m_rooms.size(); ++i)
    if (sameName(m_rooms[i]->getName(), name)) return i;
  return -1;
}

Room* ComponentManager::getRoom(int index) {
  return index >= 0 && index < m_rooms.size() ? m_rooms[index] : nullptr;
}

Room* ComponentManager::getRoom(const wxString& name) { return getRoom(findRoom(name)); }

int ComponentManager::addRoom(Room* room) {
  // With "Main" registered, "MAIN" is refused too, and the refused room stays with the caller.
  if (!room || findRoom(room->getName()) >= 0) return -1;
  m_rooms.push_back(room);
  if (m_currentRoomParam) m_currentRoomParam->addString(room->getName(), -1);
  return m_rooms.size() - 1;
}

bool ComponentManager::removeRoom(const wxString& name) {
  const int index = findRoom(name);
  if (index < 0) return false;
  // The pointer must not outlive the registration, since the caller may delete the room next. No
  // leaving hook runs here.
  if (m_rooms[index] == m_currentRoom) m_currentRoom = nullptr;
  // Later rooms move down one place, so indices obtained earlier go stale: after index 0 is
  // removed, rooms 1 and 2 are 0 and 1.
  m_rooms.erase(m_rooms.begin() + index);
  if (m_currentRoomParam) m_currentRoomParam->removeString(name);
  return true;
}

void ComponentManager::setRoomParamValue(const wxString& name) {
  if (!m_currentRoomParam) return;
  // Through the whole value: the empty name of "no room" is not one of the choices, which the
  // string setter would refuse.
  Value value = m_currentRoomParam->getValue();
  value.setStringValue(name);
  // Naming this manager as the source keeps the change from returning to paramChangeCB, which
  // would still see the old current room and start a second switch.
  m_currentRoomParam->setValue(value, this);
}

int ComponentManager::switchToRoom(const wxString& name) {
  const int index = findRoom(name);
  if (index < 0) return -1;
  Room* previous = m_currentRoom;
  const wxString previousName = previous ? previous->getName() : wxString();
  Room* room = m_rooms[index];

  setRoomParamValue(name);
  // Set before the question, so canEnter runs with the new room already current in both the
  // parameter and the pointer.
  m_currentRoom = room;
  if (!room->canEnter()) {
    setRoomParamValue(previousName);
    // Looked up again by name, so a previous room that was removed while canEnter ran is not
    // restored; the result is then -1 and no current room.
    const int previousIndex = previousName.empty() ? -1 : findRoom(previousName);
    m_currentRoom = getRoom(previousIndex);
    return previousIndex;
  }
  // Leaving runs before entering, and both see the new room as current. Switching to the room
  // already current runs neither, but changeRoomCB still follows.
  if (previous && previous != room) previous->leavingRoom();
  if (room != previous) room->enteringRoom();
  changeRoomCB();
  return index;
}

void ComponentManager::paramChangeCB(Param* param) {
  // Edits have no effect while no room is current; the first room has to come from a direct call
  // of switchToRoom.
  if (!param || param != m_currentRoomParam || !m_currentRoom) return;
  const wxString value = param->getStringValue();
  if (!sameName(m_currentRoom->getName(), value)) switchToRoom(value);
}

// ---- Dialogs, status label, context mode ----------------------------------------------------

bool ComponentManager::add(Dialog* dialog) {
  if (!dialog) return false;
  m_dialogs.push_back(dialog);
  return true;
}

bool ComponentManager::remove(const wxString& name) { return find(name) >= 0; }

void ComponentManager::updateStatusLabel(const wxString& label) {
  // While "Loading" is shown, "BUG_3835Loading" clears it; "BUG_3835Saving" returns without a
  // change, so a newer text from another caller survives.
  static const wxString marker = "BUG_3835";
  wxString shown = label;
  if (label.Contains(marker)) {
    // The caller clears the label only while it still shows the caller's own text.
    if (label.Mid(marker.length()) != m_statusLabel) return;
    shown.clear();
  }
  m_statusLabel = shown;
  if (ComponentManager* manager = Framework::getComponentManager()) manager->changeStatusLabelCB();
  // The label is passed as an argument, not as the format, so a percent sign in it is shown as it
  // is.
  KMessageServer::displayInformationStatus(L"%ls", m_statusLabel.wc_str());
}

void ComponentManager::setContextMode(uint32_t mode) {
  if (mode == m_contextMode) return;
  m_contextMode = mode;
  changeContextModeCB();
}

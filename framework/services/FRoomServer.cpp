/*
 * Keeps a counted list of rooms with at most one selected, and gives static access to the
 * installed manager. FRoomServer passes its calls on to that manager, where a change of selection
 * runs the hooks of the rooms involved.
 */
#include "framework/services/FRoomServer.h"

#include <algorithm>

FRoomManager* FRoomServer::m_roomManager = nullptr;

// ---- FRoomManager ---------------------------------------------------------------------------

void FRoomManager::addRoom(FRoom* room) {
  if (!room) return;
  room->ref();
  m_rooms.push_back(room);
}

void FRoomManager::removeRoom(FRoom* room) {
  if (!room) return;
  for (int i = 0; i < m_rooms.size(); ++i) {
    if (m_rooms[i] != room) continue;
    m_rooms.erase(m_rooms.begin() + i);
    // The selection is a plain pointer: it must not outlive the room's last entry.
    if (m_selectedRoom == room &&
        std::find(m_rooms.vbegin(), m_rooms.vend(), room) == m_rooms.vend())
      m_selectedRoom = nullptr;
    // Comes last because it may delete the room. A selected room removed here gets no leave()
    // call.
    room->unref();
    return;
  }
}

void FRoomManager::removeAllRooms() {
  QsArray<FRoom*> rooms;
  // The list is emptied before the first release, so code run by a room's destruction finds no
  // released entries in it.
  rooms.swap(m_rooms);
  m_selectedRoom = nullptr;
  for (FRoom* room : rooms) room->unref();
}

FRoom* FRoomManager::getRoom(const wxString& id) const {
  for (FRoom* room : m_rooms)
    if (room->getId() == id) return room;
  return nullptr;
}

FRoom* FRoomManager::getRoom(int index) const {
  return index >= 0 && index < m_rooms.size() ? m_rooms[index] : nullptr;
}

// The order is canEnter, leave, change, enter: the old room is still selected during leave(), the
// new one already during enter(). The results of both are ignored, so only canEnter can stop the
// change.
void FRoomManager::setSelectedRoom(FRoom* room) {
  if (room && !room->canEnter()) return;
  if (m_selectedRoom) m_selectedRoom->leave();
  m_selectedRoom = room;
  if (room) room->enter();
}

// ---- FRoomServer ----------------------------------------------------------------------------

void FRoomServer::build(FRoomManager* manager) {
  setRoomManager(manager ? manager : new FRoomManager);
}

void FRoomServer::setRoomManager(FRoomManager* manager) {
  // Referenced before the old one is released, so installing the same manager again keeps it
  // alive.
  if (manager) manager->ref();
  FRoomManager* old = m_roomManager;
  m_roomManager = manager;
  if (old) old->unref();
}

void FRoomServer::addRoom(FRoom* room) {
  if (m_roomManager) m_roomManager->addRoom(room);
}

void FRoomServer::setSelectedRoom(FRoom* room) {
  if (m_roomManager) m_roomManager->setSelectedRoom(room);
}

void FRoomServer::setSelectedRoom(const wxString& id) {
  if (m_roomManager) m_roomManager->setSelectedRoom(id);
}

FRoom* FRoomServer::getSelectedRoom() {
  return m_roomManager ? m_roomManager->getSelectedRoom() : nullptr;
}

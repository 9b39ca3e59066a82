#pragma once

#include "core/MultiRefObject.h"
#include "core/QsArray.h"

#include <wx/string.h>

// A room of the reference-counted room service: an id and a built flag, with entry hooks that
// derived rooms override.
class FRoom : public virtual MultiRefObject {
 public:
  explicit FRoom(const wxString& id) : m_id(id) {}

  virtual void build() { m_built = true; }
  virtual bool isBuilt() const { return m_built; }
  virtual bool canEnter() { return true; }
  virtual bool enter() { return true; }
  virtual bool leave() { return true; }

  const wxString& getId() const { return m_id; }

 private:
  wxString m_id;
  bool m_built = false;
};

// The rooms of the service, each held by one reference per entry, and the selected room (not
// counted: it is one of the rooms or none).
class FRoomManager : public virtual MultiRefObject {
 public:
  FRoomManager() = default;
  FRoomManager(const FRoomManager&) = delete;
  FRoomManager& operator=(const FRoomManager&) = delete;

  // Null is ignored; a room may be added twice.
  virtual void addRoom(FRoom* room);
  // The first entry of the room goes; a room not in the list changes nothing.
  virtual void removeRoom(FRoom* room);
  virtual void removeAllRooms();
  virtual int getNumberOfRooms() const { return m_rooms.size(); }
  // The first room whose id is exactly this one, or null.
  virtual FRoom* getRoom(const wxString& id) const;
  // Null outside 0 to count - 1.
  virtual FRoom* getRoom(int index) const;
  // A room that refuses entry changes nothing; otherwise the selected room is left and the new
  // one (null deselects) entered, even when it is the same room.
  virtual void setSelectedRoom(FRoom* room);
  // An id that no room has deselects.
  virtual void setSelectedRoom(const wxString& id) { setSelectedRoom(getRoom(id)); }
  virtual FRoom* getSelectedRoom() const { return m_selectedRoom; }

 protected:
  ~FRoomManager() override { removeAllRooms(); }

 private:
  QsArray<FRoom*> m_rooms;
  FRoom* m_selectedRoom = nullptr;
};

// The static access to the installed room manager, which it holds by one reference. Without a
// manager every operation does nothing and the getters answer null.
class FRoomServer {
 public:
  FRoomServer() = delete;

  // Installs the given manager, or a new default one for null.
  static void build(FRoomManager* manager);
  static void destroy() { setRoomManager(nullptr); }
  static void setRoomManager(FRoomManager* manager);
  static FRoomManager* getRoomManager() { return m_roomManager; }

  static void addRoom(FRoom* room);
  static void setSelectedRoom(FRoom* room);
  static void setSelectedRoom(const wxString& id);
  static FRoom* getSelectedRoom();

 private:
  static FRoomManager* m_roomManager;
};

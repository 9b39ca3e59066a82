#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "framework/foundation/ParamListener.h"

#include <wx/string.h>

#include <cstdint>

class Dialog;
class GraphicDriver;
class Param;
class Workspace;
class wxDC;

// One dialog of a room's visibility list: the dialog's name and whether the room shows it.
struct s_DialogVisibility {
  wxString name;
  bool visible = false;
};

// A named arrangement of the user interface that the component manager switches to. The
// framework only registers and switches rooms; the application derives its rooms from this class
// and fills the hooks (entering, leaving, the main-frame updates). Every live room is listed in
// m_roomArray.
class Room {
 public:
  explicit Room(const wxString& name);
  Room(const Room&) = delete;
  Room& operator=(const Room&) = delete;
  virtual ~Room();

  virtual bool build();
  // The given name is this room's, compared ignoring case.
  virtual bool isCompatibleWithRoom(const wxString& name);
  virtual bool canEnter() { return true; }
  virtual bool enteringRoom() { return true; }
  virtual bool leavingRoom() { return true; }
  virtual bool updateBeforeMainFrame() { return true; }
  virtual bool update() { return true; }
  virtual bool updateAfterMainFrame() { return true; }
  virtual bool updateKeyboardHandlers() { return true; }

  bool isBuilt() const { return m_built; }
  wxString getName() const { return m_name; }

  // Dialog visibility. The framework keeps no dialogs: the setters are hooks of the application.
  static void setDialogVisibility(const wxString& dialog, bool visible, const wxString& room);
  static void removeDialogVisibility(const wxString& dialog);
  int getNumOfDialogVisibility() const { return m_dialogVisibility.size(); }
  // Null outside 0 to count - 1.
  const s_DialogVisibility* getDialogVisibilityFromIndex(int index) const;

  // Every live room, in order of construction.
  static QsArray<Room*> m_roomArray;
  // Kept for the application layer; the framework neither reads nor writes them.
  static bool m_noVisibilityUpdate;
  static bool m_patchTextInput;

 protected:
  void addDialogVisibility(Dialog*, bool) {}
  void updateDialogVisibility(Dialog*) {}
  int getDialogVisibilityIndex(Dialog*) const { return -1; }

 private:
  wxString m_name;
  QsArray<s_DialogVisibility> m_dialogVisibility;
  bool m_built = false;
};

// The application's registry of user-interface components: the rooms and the current room
// (mirrored by the string parameter "current-room", whose choices are the room names), the
// dialogs, the status label and a context mode, with hooks that the application's derived
// manager overrides. The state is static, shared by every instance; the application installs
// its manager in the workspace server (Framework::getComponentManager).
//
// The registry owns its rooms: the manager's destructor deletes them.
class ComponentManager : public ParamListener {
 public:
  ComponentManager();
  ~ComponentManager() override;

  // A user who edits "current-room" switches rooms.
  void paramChangeCB(Param* param) override;

  virtual bool build();
  virtual void show(const wxString&) {}
  virtual void hide(const wxString&) {}
  virtual void changeContextModeCB() {}
  virtual void changeRoomCB() {}
  virtual void addWorkspaceCB(Workspace*) {}
  virtual void beforeChangeWorkspaceCB() {}
  virtual void changeWorkspaceCB() {}
  virtual void changeStatusLabelCB() {}
  virtual void buildMagicMenus() {}
  // A new OpenGL driver with a context of its own, sharing display lists with shareWith (may be
  // null); the name is not used. The caller owns the driver; null when it cannot be made.
  virtual GraphicDriver* createGraphicDriver(const wxString& name, GraphicDriver* shareWith);
  virtual void updatingCameraViewMatrix() {}
  virtual void updateHour() {}
  virtual void drawOnStartFrame(wxDC&) {}
  virtual bool preprocessSystemMessage(void*, void*, void*) { return false; }
  virtual bool isPeripheralCapturingEvents() { return false; }
  virtual uint32_t getPeripheralButtonsState() { return 0; }
  virtual Vector3f getPeripheralPosition() { return Vector3f(); }

  // Rooms. Names are compared ignoring case.
  // The new room's index; -1 (nothing kept) for null or a name already registered.
  static int addRoom(Room* room);
  // Takes the room out (not deleted); false when no room has the name.
  static bool removeRoom(const wxString& name);
  static int findRoom(const wxString& name);
  static Room* getRoom(int index);
  static Room* getRoom(const wxString& name);
  static int getNumberOfRooms() { return m_rooms.size(); }
  static Room* getCurrentRoom() { return m_currentRoom; }
  static Param* getCurrentRoomParam() { return m_currentRoomParam; }
  // The index of the room current afterwards; -1 for an unknown name (nothing changes) or when a
  // refused room leaves no room current. A room that refuses entry (canEnter) restores the
  // previous one without running any hook.
  int switchToRoom(const wxString& name);

  // Dialogs are the application's: the base registry only counts them.
  static bool add(Dialog* dialog);
  static int getNumberOfDialogs() { return m_dialogs.size(); }
  static int find(const wxString&) { return -1; }
  static bool remove(const wxString& name);
  static Dialog* getDialog(int) { return nullptr; }
  static Dialog* getDialog(const wxString&) { return nullptr; }
  static void refresh(const wxString&) {}
  static void update(const wxString&) {}

  // A label of the marker "BUG_3835" followed by text clears the label when that text is the
  // label shown, and does nothing otherwise. Shown through the kernel's information status.
  static void updateStatusLabel(const wxString& label);
  static wxString getStatusLabel() { return m_statusLabel; }

  // changeContextModeCB runs only when the mode changes.
  void setContextMode(uint32_t mode);
  static uint32_t getContextMode() { return m_contextMode; }

 private:
  // Sets "current-room" without telling this manager.
  void setRoomParamValue(const wxString& name);

  static QsArray<Room*> m_rooms;
  static QsArray<Dialog*> m_dialogs;
  static Room* m_currentRoom;
  static Param* m_currentRoomParam;
  static wxString m_statusLabel;
  static uint32_t m_contextMode;
};

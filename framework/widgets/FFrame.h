#pragma once

#include "framework/widgets/FWindow.h"

class FBorderLayout;
class FMenuBar;
class FStatusBar;
class Param;

// The framework's top-level window: a title, an optional menu bar, a content area laid out by a
// border layout, and a position, size and visibility kept in three preferences of
// "hidden-group" named after its window id (shared by every frame of that id). The frame writes
// them on every placement and show, the first placement also as their default, but never reads
// them: owners call the update...FromPreference operations. A close request from the window
// system only tells the window listeners (closed, id 8); they decide. The main frame, dialogs
// and popup menus are frames.
class FFrame : public FWindow {
public:
  enum ExtendedState { NORMAL = 0, ICONIFIED = 1, MAXIMIZED = 2 };
  enum DefaultCloseOperation { DO_NOTHING_ON_CLOSE = 0, HIDE_ON_CLOSE = 1, DISPOSE_ON_CLOSE = 2, EXIT_ON_CLOSE = 3 };

  // A frame with an empty id has no preferences.
  FFrame(FWindow* parent, const wxString& id);

  // The frame peer, hidden, under the parent's peer, styled by isDecorated; it takes the frame's
  // position and (when set) size.
  void build() override;
  // Preferred size of the content as client size, then layout.
  void fit() override;
  void setVisible(bool visible) override;
  void setPosition(int x, int y) override;
  void setSize(int w, int h) override;
  // The peer's outer size; without a peer the outputs are left as they are.
  void getSize(int& w, int& h) const override;
  // The key listeners, then the keyboard shortcuts.
  void processKeyEvent(FKeyEvent& e) override;

  virtual void setTitle(const wxString& title);
  virtual const wxString& getTitle() const { return m_title; }
  virtual void setIconImageId(const wxString& id) { m_iconImageId = id; }
  virtual const wxString& getIconImageId() const { return m_iconImageId; }
  // Holds one reference; the bar goes to the south of the menu-bar layout (null: stays).
  virtual void setMenuBar(FMenuBar* bar);
  virtual FMenuBar* getMenuBar() const { return m_menuBar; }
  // Holds one reference; not placed.
  virtual void setStatusBar(FStatusBar* bar);
  virtual FStatusBar* getStatusBar() const { return m_statusBar; }
  // 1 iconifies, 2 maximizes, 0 undoes the state set before.
  virtual void setExtendedState(ExtendedState state);
  // With a peer: what the window system reports (and it is stored).
  virtual ExtendedState getExtendedState();
  virtual void setDecorated(bool decorated) { m_decorated = decorated; }
  virtual bool isDecorated() const { return m_decorated; }
  virtual void setResizable(bool resizable) { m_resizable = resizable; }
  virtual bool isResizable() const { return m_resizable; }
  // Hides menu bar, tool bar, status bar, border and caption while on.
  virtual void setFullScreen(bool fullScreen);
  virtual bool isFullScreen() const { return m_fullScreen; }
  // On the parent's rectangle; without a parent on the screen.
  virtual void centreOnParent();
  // On the primary display.
  virtual void centreOnScreen();
  // A position or size that is not finite, or not an int, leaves the frame where it is, and so
  // does a negative size.
  virtual void updatePositionFromPreference();
  virtual void updateSizeFromPreference();
  virtual void updateVisibleFromPreference();
  // Keeps a frame just placed next to anchor on the screens: its right edge inside, and with a
  // parent window flipped above the anchor when its bottom leaves them.
  virtual void checkPosition(FWindow* anchor);

  void setDefaultCloseOperation(DefaultCloseOperation operation) { m_defaultCloseOperation = operation; }
  DefaultCloseOperation getDefaultCloseOperation() const { return m_defaultCloseOperation; }
  FBorderLayout* getContentLayout() const { return m_contentLayout; }
  FBorderLayout* getMenuBarLayout() const { return m_menuBarLayout; }
  Param* getPositionPreference() const { return m_positionPreference; }
  Param* getSizePreference() const { return m_sizePreference; }
  Param* getVisiblePreference() const { return m_visiblePreference; }

  // What the built-in "framework 'iconize" does: the main frame, when there is one, gets
  // setExtendedState(ICONIFIED). False without a main frame.
  static bool iconizeMainFrame();
  // What the full-screen preference's call-back does: the main frame, when there is one, gets
  // setFullScreen(fullScreen). False without a main frame.
  static bool setMainFrameFullScreen(bool fullScreen);

protected:
  ~FFrame() override;

  virtual void updatePreferenceFromPosition();
  virtual void updatePreferenceFromSize();
  virtual void updatePreferenceFromVisible();
  // The peer's window style.
  virtual long peerStyle() const;
  // The toolkit parent of the peer.
  virtual wxWindow* peerParent() const;
  // Makes the peer that build installs (a frame peer of peerStyle under peerParent).
  virtual wxWindow* makePeer();

private:
  wxString m_title;
  wxString m_iconImageId;
  FMenuBar* m_menuBar = nullptr;      // one reference held
  FStatusBar* m_statusBar = nullptr;  // one reference held
  FBorderLayout* m_contentLayout = nullptr;  // one reference held
  FBorderLayout* m_menuBarLayout = nullptr;  // one reference held
  ExtendedState m_extendedState = NORMAL;
  bool m_decorated = true;
  bool m_resizable = true;
  bool m_fullScreen = false;
  DefaultCloseOperation m_defaultCloseOperation = EXIT_ON_CLOSE;
  bool m_firstPlacement = false;
  Param* m_positionPreference = nullptr;  // owned by the preference registry
  Param* m_sizePreference = nullptr;
  Param* m_visiblePreference = nullptr;
};

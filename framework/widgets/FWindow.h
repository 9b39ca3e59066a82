#pragma once

#include "core/Color.h"
#include "framework/foundation/FDelegationObject.h"
#include "framework/foundation/FEventListener.h"
#include "framework/foundation/FFont.h"
#include "framework/widgets/FContainer.h"
#include "framework/widgets/FWidgetTypes.h"
#include "framework/widgets/ListenerList.h"

#include <vector>

class BitmapInfo;
class FDockEvent;
class FGraphics;
class FKeyEvent;
class FMouseEvent;
class FMouseWheelEvent;
class FWindowEvent;
class wxDC;
class wxImage;
class wxWindow;

// Base of every visible framework object. It is the master of its peer (the toolkit window,
// owned, made by build): setters store the framework state first and then pass it on to the
// peer when there is one, unless delegation is switched off while the peer copies native state
// back. A window is born hidden and already among its parent's children; without a peer it
// keeps all its state, so a parent can draw and drive light children itself. Unset colours and
// fonts are inherited from the parent. Listener lists refuse duplicates and call every listener
// whatever its listening flag, except for collapsed and expanded.
class FWindow : public FContainer, public FDelegationObject {
public:
  // Border flags of paintBorder.
  enum { BORDER_NONE = 1, BORDER_BOTTOM = 2, BORDER_LEFT = 4, BORDER_RIGHT = 8, BORDER_TOP = 16, BORDER_RECT = 32 };

  explicit FWindow(FWindow* parent);
  FWindow(const FWindow&) = delete;
  FWindow& operator=(const FWindow&) = delete;

  // Makes a plain window peer when the window has a parent.
  void build() override;
  wxWindow* getWxWindow() const;

  void layout() override;
  bool computePreferredSize(int& w, int& h) override;
  void setLayout2(FLayout* layout) override;
  void setVisible(bool visible) override;
  bool isVisible() override;
  void setPosition(int x, int y) override;
  void setSize(int w, int h) override;

  virtual void setParent(FWindow* parent);
  virtual const wxString& getId() const { return m_id; }
  virtual void setId(const wxString& id) { m_id = id; }
  virtual bool addChildWindow(FWindow* child);
  virtual int getNumberOfChildWindows() const { return static_cast<int>(m_children.size()); }
  virtual FWindow* getChildWindow(int index) const;
  virtual int findChildWindow(FWindow* child) const;
  virtual bool removeChildWindow(FWindow* child);
  virtual void removeAllChildWindows() { m_children.clear(); }
  virtual bool isShowing();
  virtual void setEnabled(bool enabled);
  virtual bool isEnabled() const { return m_enabled; }
  virtual bool areAllParentsEnabled() const;
  virtual void setClientSize(int w, int h);
  virtual void getClientSize(int& w, int& h) const;
  virtual void windowToScreen(int& x, int& y) const;
  virtual void screenToWindow(int& x, int& y) const;
  virtual void windowToRootWindow(int& x, int& y) const;
  virtual void rootWindowToWindow(int&, int&) const {}
  // x and y on screen; right and bottom edges are outside.
  virtual bool contains(int x, int y) const;
  virtual bool isTopLevel() const;
  virtual void setFocusable(bool focusable) { m_focusable = focusable; }
  virtual bool isFocusable() const { return m_focusable; }
  virtual bool isFocused() const;
  virtual bool requestFocus();
  // Never captures twice, and releases only a capture it holds.
  virtual void captureMouse();
  virtual void releaseMouse();
  virtual bool isMouseCaptured() const;
  virtual void setToolTipText(const wxString& text);
  virtual wxString getToolTipText() const { return m_toolTipText; }
  virtual void setTooTipEnabled(bool enabled);
  virtual bool isToolTipEnabled() const { return m_toolTipEnabled; }
  virtual void setToolTipPosition(Position position) { m_toolTipPosition = position; }
  virtual Position getToolTipPosition() const { return m_toolTipPosition; }
  virtual void setBackgroundColor(const Color& color);
  virtual Color getBackgroundColor() const;
  virtual bool isBackgroundSet() const;
  virtual void setForegroundColor(const Color& color);
  virtual Color getForegroundColor() const;
  virtual bool isForegroundSet() const;
  virtual void setFont(const FFont& font);
  virtual FFont getFont() const;
  virtual bool isFontSet() const { return m_font != FFont::NULL_FONT; }
  virtual void getStringSize(const wxString& text, int& w, int& h) const;
  virtual void setBackgroundImageId(const wxString& id);
  virtual const wxString& getBackgroundImageId() const { return m_backgroundImageId; }
  virtual void setBackgroundImage(wxImage* image) { m_backgroundImage = image; }
  virtual wxImage* getBackgroundImage() const { return m_backgroundImage; }
  virtual void setBorderPainted(int flags) { m_borderFlags = flags; }
  virtual bool isBorderPainted(int side) const { return (m_borderFlags & side) != 0; }
  virtual void setBorderColor(const Color& color) { m_borderColor = color; }
  virtual Color getBorderColor() const;
  virtual bool isBorderColorSet() const;
  virtual void setPainted(bool painted) { m_painted = painted; }
  virtual bool isPainted() const { return m_painted; }
  virtual void paint(FGraphics& g);
  virtual void paintBorder(FGraphics& g);
  virtual void paintImmediately();
  virtual void repaint();
  virtual wxString getXMLDescription() { return wxString(); }

  // Paints the image of a resource record, w x h, at (x, y): straight onto the context when it
  // is opaque, otherwise composed over the background colour first, so that its transparent
  // parts show that colour and not what the context held.
  static void PaintImageOverBackground(wxDC* dc, BitmapInfo* record, int w, int h, const Color& background,
                                       int x, int y);

#define FWINDOW_LISTENERS(Kind, Type, member)                                                  \
  virtual void add##Kind##Listener(Type* l) { member.add(l, false); }                          \
  virtual void remove##Kind##Listener(Type* l) { member.remove(l); }                           \
  virtual void removeAll##Kind##Listeners() { member.clear(); }                                    \
  virtual int getNumberOf##Kind##Listeners() const { return member.size(); }                       \
  virtual Type* get##Kind##Listener(int index) const { return member.get(index); }            \
  virtual bool find##Kind##Listener(Type* l) const { return member.find(l); }
  FWINDOW_LISTENERS(Key, FKeyListener, m_keyListeners)
  FWINDOW_LISTENERS(Mouse, FMouseListener, m_mouseListeners)
  FWINDOW_LISTENERS(MouseMotion, FMouseMotionListener, m_mouseMotionListeners)
  FWINDOW_LISTENERS(MouseWheel, FMouseWheelListener, m_mouseWheelListeners)
  FWINDOW_LISTENERS(Window, FWindowListener, m_windowListeners)
  FWINDOW_LISTENERS(WindowFocus, FWindowFocusListener, m_windowFocusListeners)
#undef FWINDOW_LISTENERS

  virtual void processDockEvent(FDockEvent&) {}
  virtual void processKeyEvent(FKeyEvent& e);
  virtual void processMouseEvent(FMouseEvent& e);
  virtual void processMouseMotionEvent(FMouseEvent& e);
  virtual void processMouseWheelEvent(FMouseWheelEvent& e);
  virtual void processWindowEvent(FWindowEvent& e);
  virtual void processWindowFocusEvent(FWindowEvent& e);
  // e in this window's coordinates; forwarded to the light child under the pointer.
  virtual void processMouseEventSimulated(FMouseEvent& e);
  virtual void processMouseMotionEventSimulated(FMouseEvent& e);
  virtual bool acceptDockEvent(int, int, int) { return false; }
  // x and y on screen.
  virtual FWindow* getRolloverChildWindow(int x, int y);
  virtual void updateCurrentRolloverChildWindow(FWindow* child, int x, int y);
  virtual void fireKeyEvent(FKeyEvent& e);
  virtual void fireKeyPressed(FKeyEvent& e);
  virtual void fireKeyReleased(FKeyEvent& e);
  virtual void fireMouseEvent(FMouseEvent& e);
  virtual void fireMouseClicked(FMouseEvent& e);
  virtual void fireMouseEntered(FMouseEvent& e);
  virtual void fireMouseExited(FMouseEvent& e);
  virtual void fireMousePressed(FMouseEvent& e);
  virtual void fireMouseReleased(FMouseEvent& e);
  virtual void fireMouseMotionEvent(FMouseEvent& e);
  virtual void fireMouseMotionDragged(FMouseEvent& e);
  virtual void fireMouseMotionMoved(FMouseEvent& e);
  virtual void fireMouseWheelEvent(FMouseWheelEvent& e);
  virtual void fireMouseWheelMoved(FMouseWheelEvent& e);
  virtual void fireWindowEvent(FWindowEvent& e);
  virtual void fireWindowActivated(FWindowEvent& e);
  virtual void fireWindowDeactivated(FWindowEvent& e);
  virtual void fireWindowIconified(FWindowEvent& e);
  virtual void fireWindowDeiconified(FWindowEvent& e);
  virtual void fireWindowOpened(FWindowEvent& e);
  virtual void fireWindowClosed(FWindowEvent& e);
  virtual void fireWindowClosing(FWindowEvent& e);
  virtual void fireWindowCollapsed(FWindowEvent& e);
  virtual void fireWindowExpanded(FWindowEvent& e);
  virtual void fireWindowFocusEvent(FWindowEvent& e);
  virtual void fireWindowGainedFocus(FWindowEvent& e);
  virtual void fireWindowLostFocus(FWindowEvent& e);

  FWindow* getParent() const { return m_parent; }
  FWindow* getRolloverChild() const { return m_rolloverChild; }
  // The peer of this window is going away without the window (the toolkit deleted it first).
  void onPeerDestroyed(wxWindow* peer);

protected:
  ~FWindow() override;
  // Deletes the peer after releasing the capture it holds and detaching it from its parent.
  void destroyPeer();
  // Forgets child as rollover child (it leaves this window).
  void forgetRolloverChild(FWindow* child);

private:
  wxString m_id;
  Color m_backgroundColor = Color::NULL_COLOR;
  Color m_foregroundColor = Color::NULL_COLOR;
  Color m_borderColor = Color::NULL_COLOR;
  wxString m_backgroundImageId;
  wxImage* m_backgroundImage = nullptr;     // not owned
  BitmapInfo* m_backgroundBitmap = nullptr;  // not owned
  int m_borderFlags = BORDER_NONE;
  FFont m_font = FFont::NULL_FONT;
  bool m_enabled = true;
  bool m_focusable = false;
  bool m_painted = true;
  FWindow* m_parent = nullptr;
  wxString m_toolTipText;
  bool m_toolTipEnabled = true;
  Position m_toolTipPosition = POSITION_BOTTOM;
  std::vector<FWindow*> m_children;
  FWindow* m_rolloverChild = nullptr;
  ListenerList<FKeyListener> m_keyListeners;
  ListenerList<FMouseListener> m_mouseListeners;
  ListenerList<FMouseMotionListener> m_mouseMotionListeners;
  ListenerList<FMouseWheelListener> m_mouseWheelListeners;
  ListenerList<FWindowListener> m_windowListeners;
  ListenerList<FWindowFocusListener> m_windowFocusListeners;
};

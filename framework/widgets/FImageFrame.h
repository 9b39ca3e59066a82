#pragma once

#include "framework/foundation/FEventListener.h"
#include "framework/widgets/FFrame.h"

class BitmapInfo;
class FTimer;
class wxImage;

// An always-on-top picture frame without decorations and without parent: one resource image
// with a line of text over it, framed by the window border, closed by a mouse press, by Escape
// or when its one-shot timer runs out. A frame whose image is not found stays hidden when
// started and takes neither the mouse nor the focus.
class FImageFrame : public FFrame, public FTimerListener {
public:
  FImageFrame(const wxString& imageId, int delay);

  // The image's size.
  bool computePreferredSize(int& w, int& h) override;
  // The image at (0, 0), then the text at its place in the foreground colour.
  void paint(FGraphics& g) override;
  // The frame's processing, then Escape (27) stops.
  void processKeyEvent(FKeyEvent& e) override;
  // A press stops first; then the window's processing.
  void processMouseEvent(FMouseEvent& e) override;
  void onDelayElapsed(FTimerEvent& e) override;

  // Timer (when asked), fit, centre on the screen, show, paint, capture the mouse, take the
  // focus, in this order.
  virtual void start(bool withTimer);
  // Stops the timer, releases a mouse it holds, hides.
  virtual void stop();
  virtual void setDelay(int delay);
  // -1 without a timer.
  virtual int getDelay() const;
  // The text and its positions are stored; nothing is repainted.
  virtual void setText(const wxString& text) { m_text = text; }
  virtual const wxString& getText() const { return m_text; }
  virtual void setHorizontalTextPosition(Position p) { m_horizontalTextPosition = p; }
  virtual Position getHorizontalTextPosition() const { return m_horizontalTextPosition; }
  virtual void setVerticalTextPosition(Position p) { m_verticalTextPosition = p; }
  virtual Position getVerticalTextPosition() const { return m_verticalTextPosition; }

  wxImage* getImage() const { return m_image; }
  FTimer* getTimer() const { return m_timer; }
  // Where text of size (tw, th) starts in a frame of w x h.
  void textPosition(int w, int h, int tw, int th, int& x, int& y) const;

protected:
  ~FImageFrame() override;
  // No border, on top, tool window, no task-bar entry.
  long peerStyle() const override;
  wxWindow* peerParent() const override { return nullptr; }

private:
  int m_delay;
  wxString m_text;
  Position m_horizontalTextPosition = POSITION_RIGHT;
  Position m_verticalTextPosition = POSITION_BOTTOM;
  wxImage* m_image = nullptr;        // the resource server's
  BitmapInfo* m_bitmapInfo = nullptr;  // the resource server's
  FTimer* m_timer = nullptr;         // one reference held
};

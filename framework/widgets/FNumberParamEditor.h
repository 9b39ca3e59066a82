#pragma once

#include "core/Vector2s.h"
#include "framework/widgets/FParamEditor.h"

#include <optional>

class FBorderLayout;
class FFormattedTextField;
class FSlider;
class FTimer;

// An integer or float Param as a formatted field, with spin buttons (click, wheel-like drag with
// the pointer held in place) or a slider. The field commits on Enter and when it loses the focus.
class FNumberParamEditor : public FChangeListener,
                           public FParamEditor,
                           public FKeyListener,
                           public FMouseMotionListener,
                           public FMouseWheelListener,
                           public FWindowFocusListener,
                           public FMouseListener,
                           public FTimerListener {
public:
  explicit FNumberParamEditor(Param* param);

  // The slider moved: every listener told, this editor too.
  void onStateChanged(FChangeEvent& e) override;
  virtual bool isPercentage() const { return m_percentage; }
  virtual void setPercentage(bool percentage) { m_percentage = percentage; }

  void paramChangeCB(Param* param) override;
  FWindow* build(FWindow* parent) override;
  bool isFocusable() const override { return true; }
  void requestFocus() override;
  void addWindowFocusListener(FWindowFocusListener* l) override;
  void removeWindowFocusListener(FWindowFocusListener* l) override;
  void removeAllWindowFocusListeners() override;

  void onActionPerformed(FActionEvent& e) override;
  void onKeyPressed(FKeyEvent& e) override;
  void onMouseDragged(FMouseEvent& e) override;
  void onMouseWheelMoved(FMouseWheelEvent& e) override;
  void onWindowLostFocus(FWindowEvent& e) override;
  void onMousePressed(FMouseEvent& e) override;
  void onMouseReleased(FMouseEvent& e) override;
  void onDelayElapsed(FTimerEvent& e) override;

  FFormattedTextField* getFormattedTextField() const { return m_textField; }
  FSlider* getSlider() const { return m_slider; }
  FButton* getSpinUpButton() const { return m_spinUp; }
  FButton* getSpinDownButton() const { return m_spinDown; }

  // The leading base-10 integer of text (white space and a sign allowed, 0 without digits);
  // nothing when it lies outside the 32-bit range.
  static std::optional<int> leadingInteger(const wxString& text);
  // The leading decimal number (0 without one); nothing when it is not finite as a float.
  static std::optional<double> leadingNumber(const wxString& text);

protected:
  ~FNumberParamEditor() override;
  void updateParam();

private:
  FButton* spinButtonOf(const FMouseEvent& e) const;

  FFormattedTextField* m_textField = nullptr;  // one reference held
  FSlider* m_slider = nullptr;
  FButton* m_spinUp = nullptr;
  FButton* m_spinDown = nullptr;
  FBorderLayout* m_spinLayout = nullptr;
  FTimer* m_repeatTimer = nullptr;  // one reference held
  bool m_percentage = false;
  bool m_noDragSinceAction = true;
  Vector2s m_pressPosition;
};

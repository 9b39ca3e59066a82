#pragma once

#include "core/Vector3f.h"
#include "framework/widgets/FParamEditor.h"

class FCheckBox;
class FFormattedTextField;

// A three-component vector Param in three coloured fields, stepped by Alt with + or - and by the
// wheel, Tab walking X, Y, Z; optionally the components change together.
class FVectorParamEditor : public FParamEditor,
                           public FKeyListener,
                           public FMouseWheelListener,
                           public FWindowFocusListener {
public:
  explicit FVectorParamEditor(Param* param) : FParamEditor(param) {}

  void paramChangeCB(Param* param) override;
  FWindow* build(FWindow* parent) override { return build(parent, false, false); }
  FWindow* build(FWindow* parent, bool withLinkBox, bool linkBoxSelected);
  bool isFocusable() const override { return true; }
  void requestFocus() override;
  void addWindowFocusListener(FWindowFocusListener* l) override;
  void removeWindowFocusListener(FWindowFocusListener* l) override;
  void removeAllWindowFocusListeners() override;
  virtual void setLinkValues(bool link) { m_linkValues = link; }
  virtual bool isLinkValues() const { return m_linkValues; }

  void onKeyPressed(FKeyEvent& e) override;
  void onMouseWheelMoved(FMouseWheelEvent& e) override;
  void onWindowLostFocus(FWindowEvent& e) override;

  void setAllowSameValue(bool allow) { m_allowSameValue = allow; }
  bool isAllowSameValue() const { return m_allowSameValue; }
  FFormattedTextField* getField(int axis) const { return m_fields[axis]; }

  // The component that changed most carries the others along in proportion; no change or a tie
  // for the largest keeps the old value.
  static Vector3f computeLinkedValue(const Vector3f& oldValue, const Vector3f& newValue);

protected:
  ~FVectorParamEditor() override;

  bool isLinkedValue() const { return m_linkValues; }
  void incrementValue(FFormattedTextField* field) { stepValue(field, 1); }
  void decrementValue(FFormattedTextField* field) { stepValue(field, -1); }
  void updateParam();

private:
  void stepValue(FFormattedTextField* field, float sign);
  int axisOf(const void* source) const;
  void focusField(int axis);

  FFormattedTextField* m_fields[3] = {nullptr, nullptr, nullptr};  // one reference held on each
  FCheckBox* m_linkBox = nullptr;                                   // one reference held
  Vector3f m_shownValue{0, 0, 0};
  bool m_linkValues = false;
  bool m_allowSameValue = false;
};

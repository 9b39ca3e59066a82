/*
 * Edits a vector parameter through three number fields, one per axis. Typed text is read and
 * committed by updateParam() on key 13 or when a field loses focus, while stepValue() changes a
 * single axis from the parameter's current value. Changes of the parameter come back through
 * paramChangeCB(), which refreshes the fields and m_shownValue, the value that later commits are
 * compared with. With linked values, both ways of editing pass through computeLinkedValue().
 */
#include "framework/widgets/FVectorParamEditor.h"

#include "core/Color.h"
#include "framework/foundation/FEvent.h"
#include "framework/foundation/FFormat.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/foundation/FStringConvert.h"
#include "framework/foundation/Param.h"
#include "framework/services/FLocalizationServer.h"
#include "framework/widgets/FNumberParamEditor.h"
#include "framework/widgets/FTextComponent.h"
#include "framework/widgets/FToggleButton.h"
#include "kernel/KUnitServer.h"

#include <cmath>

// Gives back the references taken in build(); the null tests cover an editor that was never built
// and one without a link box.
FVectorParamEditor::~FVectorParamEditor() {
  for (FFormattedTextField* field : m_fields) {
    if (field) field->unref();
  }
  if (m_linkBox) m_linkBox->unref();
}

FWindow* FVectorParamEditor::build(FWindow* parent, bool withLinkBox, bool linkBoxSelected) {
  FWindow* existing = nullptr;
  wxString help;
  FWindow* row = beginBuild(parent, existing, help);
  // There is no new row to fill, so the window that beginBuild() handed back is returned as it is.
  if (!row) return existing;
  m_shownValue = getParam()->getV3fValue();
  static const Color backgrounds[3] = {Color(235 / 255.0f, 211 / 255.0f, 211 / 255.0f, 1),
                                       Color(210 / 255.0f, 226 / 255.0f, 211 / 255.0f, 1),
                                       Color(200 / 255.0f, 200 / 255.0f, 225 / 255.0f, 1)};
  for (int axis = 0; axis < 3; ++axis) {
    auto* field = new FFormattedTextField(row, nullptr);
    field->ref();
    field->setBackgroundColor(backgrounds[axis]);
    field->build();
    field->setFormat(new FFloatFormat);
    field->setText(toWxString(KUnitServer::printWithPrec(m_shownValue[axis])));
    field->setPreferredSize(48, 14);
    field->addKeyListener(this);
    field->addMouseWheelListener(this);
    field->addWindowFocusListener(this);
    m_fields[axis] = field;
  }
  if (withLinkBox) {
    m_linkBox = new FCheckBox(row, wxString(), linkBoxSelected);
    m_linkBox->ref();
    m_linkBox->build();
    m_linkBox->addActionListener(this);
    m_linkBox->setToolTipText(FLocalizationServer::getText("link-values"));
    m_linkValues = true;
  }
  layoutRowStart(ALIGN_LEFT, ALIGN_LEFT);
  for (FFormattedTextField* field : m_fields) addToRow(putInFieldFrame(row, field), ALIGN_CENTER, FILL_NONE, 0);
  addToRow(m_linkBox, ALIGN_CENTER, FILL_NONE, 0);
  return row;
}

void FVectorParamEditor::paramChangeCB(Param* param) {
  if (!param) return;
  m_shownValue = param->getV3fValue();
  for (int axis = 0; axis < 3; ++axis) {
    if (!m_fields[axis]) continue;
    const wxString text = toWxString(KUnitServer::printWithPrec(m_shownValue[axis]));
    // Compares the printed text, so a change too small to show leaves the field alone and only
    // fields that differ are repainted.
    if (text == m_fields[axis]->getText()) continue;
    m_fields[axis]->setText(text);
    m_fields[axis]->paintImmediately();
  }
}

void FVectorParamEditor::requestFocus() {
  focusField(0);
}

void FVectorParamEditor::focusField(int axis) {
  if (!m_fields[axis]) return;
  m_fields[axis]->requestFocus();
  // With the whole text selected, typing replaces the old number.
  m_fields[axis]->selectAll();
}

// The listener goes on each field, so it also hears focus moving from one axis to another inside
// the editor.
void FVectorParamEditor::addWindowFocusListener(FWindowFocusListener* l) {
  for (FFormattedTextField* field : m_fields) {
    if (field) field->addWindowFocusListener(l);
  }
}

void FVectorParamEditor::removeWindowFocusListener(FWindowFocusListener* l) {
  for (FFormattedTextField* field : m_fields) {
    if (field) field->removeWindowFocusListener(l);
  }
}

void FVectorParamEditor::removeAllWindowFocusListeners() {
  for (FFormattedTextField* field : m_fields) {
    if (field) field->removeAllWindowFocusListeners();
  }
}

// Scales the whole vector by the ratio of the axis that changed most. From (2, 4, 6) to (3, 4, 6),
// k = 1 + 1 / 2 = 1.5 and the result is (3, 6, 9).
Vector3f FVectorParamEditor::computeLinkedValue(const Vector3f& oldValue, const Vector3f& newValue) {
  const float c[3] = {newValue.x() - oldValue.x(), newValue.y() - oldValue.y(), newValue.z() - oldValue.z()};
  for (int axis = 0; axis < 3; ++axis) {
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    // The change must be strictly larger than both others. With no change, or a tie for the
    // largest, no axis passes and the old value is returned.
    if (c[axis] == 0 || !(std::fabs(c[axis]) > std::fabs(c[a])) || !(std::fabs(c[axis]) > std::fabs(c[b]))) continue;
    // An old component of 0 cannot be divided by, so the new one is used; it is not 0, because the
    // axis changed. From (0, 4, 6) to (5, 4, 6), k = 2 and the result is (5, 8, 12).
    const float divisor = oldValue[axis] != 0 ? oldValue[axis] : newValue[axis];
    const float k = 1 + c[axis] / divisor;
    Vector3f result(oldValue.x() * k, oldValue.y() * k, oldValue.z() * k);
    // Puts back the exact new number, which the multiplication could have rounded or, from 0,
    // lost.
    result[axis] = newValue[axis];
    return result;
  }
  return oldValue;
}

// Compares addresses as FWindow, the type behind the event source; -1 means none of the three
// fields.
int FVectorParamEditor::axisOf(const void* source) const {
  for (int axis = 0; axis < 3; ++axis) {
    if (m_fields[axis] && source == static_cast<const void*>(static_cast<FWindow*>(m_fields[axis]))) return axis;
  }
  return -1;
}

void FVectorParamEditor::updateParam() {
  Param* param = getParam();
  if (!param) return;
  Vector3f v(0, 0, 0);
  for (int axis = 0; axis < 3; ++axis) {
    if (!m_fields[axis]) continue;
    const std::optional<double> component = FNumberParamEditor::leadingNumber(m_fields[axis]->getText());
    // A component no float holds: the commit writes nothing.
    if (!component) return;
    v[axis] = static_cast<float>(*component);
  }
  // Losing focus commits too, so without this test merely passing through a field would write the
  // parameter. m_allowSameValue lets an equal value through.
  const bool unchanged = v.x() == m_shownValue.x() && v.y() == m_shownValue.y() && v.z() == m_shownValue.z();
  if (unchanged && !m_allowSameValue) return;
  // Linking comes after the comparison, which must see the numbers as typed, and scales from the
  // parameter's current value.
  if (m_linkValues) v = computeLinkedValue(param->getV3fValue(), v);
  param->setV3fValue(v, nullptr);
}

void FVectorParamEditor::stepValue(FFormattedTextField* field, float sign) {
  Param* param = getParam();
  if (!param) return;
  const Vector3f old = param->getV3fValue();
  Vector3f v = old;
  const int axis = axisOf(static_cast<FWindow*>(field));
  // Each axis has its own step: with a delta of 0.5, a value of 2 and sign -1, the axis becomes
  // 1.5. A field that is not one of the three steps no axis.
  if (axis >= 0) v[axis] += sign * param->getDelta()[axis];
  if (m_linkValues) v = computeLinkedValue(old, v);
  param->setV3fValue(v, nullptr);
}

void FVectorParamEditor::onKeyPressed(FKeyEvent& e) {
  if (!getParam()) return;
  const int axis = axisOf(e.getSource());
  switch (e.getKeyCode()) {
    case 9:
      // Moves through the fields in axis order, or backwards with Shift. Past either end the focus
      // leaves the editor through fireNavigation(): 0 before the first field, 2 after the last.
      if (axis < 0) break;
      if (e.isShiftDown()) {
        if (axis == 0) fireNavigation(0);
        else focusField(axis - 1);
      } else {
        if (axis == 2) fireNavigation(2);
        else focusField(axis + 1);
      }
      break;
    case 13:
      // Commits before navigating, so whoever handles the navigation finds the parameter already
      // updated.
      updateParam();
      fireNavigation(3);
      break;
    case 27: fireNavigation(1); break;
    case 43:
      // Stepping needs Alt; without it the key changes nothing here.
      if (e.isAltDown() && axis >= 0) incrementValue(m_fields[axis]);
      break;
    case 45:
      if (e.isAltDown() && axis >= 0) decrementValue(m_fields[axis]);
      break;
    default: break;
  }
}

void FVectorParamEditor::onMouseWheelMoved(FMouseWheelEvent& e) {
  const int axis = axisOf(e.getSource());
  FFormattedTextField* field = axis >= 0 ? m_fields[axis] : nullptr;
  // One step per unit of rotation, and only one of the two loops runs: a rotation of -2 decrements
  // twice, and 0 does nothing.
  for (int r = e.getWheelRotation(); r < 0; ++r) decrementValue(field);
  for (int r = e.getWheelRotation(); r > 0; --r) incrementValue(field);
}

void FVectorParamEditor::onWindowLostFocus(FWindowEvent&) {
  updateParam();
}

/*
 * Keeps a numeric Param and its controls in step, in both directions. Typed text is parsed and
 * committed by updateParam, while the slider, spin buttons, wheel, Alt keys and drags change the
 * parameter directly; paramChangeCB then brings the field and slider up to date. Comparisons with
 * the current value stop these updates from going round in circles. A press on a spin button
 * captures the mouse, and that capture tells the timer callback which way to step. A drag sets a
 * flag that makes the next action event count as the end of the drag and not as a click.
 */
#include "framework/widgets/FNumberParamEditor.h"

#include "framework/foundation/FEvent.h"
#include "framework/foundation/FFormat.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/foundation/FTimer.h"
#include "framework/foundation/Param.h"
#include "framework/services/CursorServer.h"
#include "framework/services/MouseManager.h"
#include "framework/widgets/FBorderLayout.h"
#include "framework/widgets/FButton.h"
#include "framework/widgets/FSlider.h"
#include "framework/widgets/FTextComponent.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>

FNumberParamEditor::FNumberParamEditor(Param* param) : FParamEditor(param) {
  setGraphicRepresentation(1);
  m_repeatTimer = new FTimer(125, this);
  m_repeatTimer->setInitialDelay(500);
  // This reference is given back in the destructor and keeps the timer valid until then.
  m_repeatTimer->ref();
  m_repeatTimer->build();
}

FNumberParamEditor::~FNumberParamEditor() {
  // The listener goes before the reference, so a timer that others still hold cannot call a
  // destroyed editor.
  if (m_repeatTimer) m_repeatTimer->removeTimerListener(this);
  if (m_repeatTimer) m_repeatTimer->unref();
  if (m_textField) m_textField->unref();
}

std::optional<int> FNumberParamEditor::leadingInteger(const wxString& text) {
  const std::string s = text.utf8_string();
  // strtoll sets errno on overflow but never clears it, so an old ERANGE would reject a good
  // number. Parsing in 64 bits lets the range check below see values just outside 32 bits: "12abc"
  // gives 12, "abc" gives 0 and "3000000000" gives nothing.
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int>(v);
}

std::optional<double> FNumberParamEditor::leadingNumber(const wxString& text) {
  const std::string s = text.utf8_string();
  // Only a plain decimal number: no hexadecimal, infinity or NaN spellings.
  size_t i = s.find_first_not_of(" \t\n\r\f\v");
  if (i == std::string::npos) return 0.0;
  size_t j = i;
  if (s[j] == '+' || s[j] == '-') ++j;
  // strtod would accept "inf", "nan" and "0x10", so the characters after the sign are checked
  // first and such texts give 0. "-.5" passes and gives -0.5.
  if (j >= s.size() || !(std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.')) return 0.0;
  if (s[j] == '0' && j + 1 < s.size() && (s[j + 1] == 'x' || s[j + 1] == 'X')) return 0.0;
  char* end = nullptr;
  const double v = std::strtod(s.c_str() + i, &end);
  // The limit is that of float, because the parameter stores one: 1e39 is finite as a double but
  // still gives nothing.
  if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return std::nullopt;
  return v;
}

FWindow* FNumberParamEditor::build(FWindow* parent) {
  FWindow* existing = nullptr;
  wxString help;
  FWindow* row = beginBuild(parent, existing, help);
  // Without a new row there is nothing to fill, and the window reported by beginBuild is returned.
  if (!row) return existing;
  Param* param = getParam();
  const bool bothLimits = (param->getBoundFlags() & (Param::e_minBound | Param::e_maxBound)) ==
                          (Param::e_minBound | Param::e_maxBound);
  // Spin buttons take precedence over the slider. A slider also needs representation 1 and both
  // limits, as its ends come from them; otherwise the field stands alone.
  if (param->isSpinEnabled()) {
    m_spinLayout = new FBorderLayout(0, 0);
    m_spinUp = new FButton(row, wxString(), wxString("bt-spin-up"));
    m_spinUp->build();
    m_spinLayout->addContainer(m_spinUp, FBorderLayout::BORDER_NORTH, ALIGN_CENTER, FILL_BOTH);
    m_spinDown = new FButton(row, wxString(), wxString("bt-spin-down"));
    m_spinDown->build();
    m_spinLayout->addContainer(m_spinDown, FBorderLayout::BORDER_SOUTH, ALIGN_CENTER, FILL_BOTH);
    for (FButton* spin : {m_spinUp, m_spinDown}) {
      spin->addActionListener(this);
      spin->addMouseListener(this);
      spin->addMouseMotionListener(this);
    }
  } else if (getGraphicRepresentation() == 1 && bothLimits) {
    m_slider = new FSlider(row);
    m_slider->build();
    m_slider->setPreferredSize(103, 11);
    m_slider->addChangeListener(this);
  }
  m_textField = new FFormattedTextField(row, nullptr);
  // Held until the destructor, since the callbacks and focus methods use the field after build.
  m_textField->ref();
  m_textField->build();
  m_textField->setPreferredSize(48, 14);
  m_textField->addKeyListener(this);
  m_textField->addMouseWheelListener(this);
  m_textField->addWindowFocusListener(this);
  const double step = param->getDelta().x();
  if (param->getType() == Param::e_int) {
    m_textField->setFormat(new FIntegerFormat);
    if (m_slider) {
      m_slider->setMinimum(param->getMinValue().getIntValue());
      m_slider->setMaximum(param->getMaxValue().getIntValue());
      m_slider->setValue(param->getIntValue());
      m_slider->setStep(step);
    }
  } else {
    auto* format = new FFloatFormat;
    format->setPercentage(m_percentage);
    m_textField->setFormat(format);
    if (m_slider) {
      m_slider->setMinimum(param->getMinValue().getFloatValue());
      m_slider->setMaximum(param->getMaxValue().getFloatValue());
      m_slider->setValue(param->getFloatValue());
      m_slider->setStep(step);
    }
  }
  // Set after the format, so the field already has its format when the first text arrives.
  m_textField->setText(param->valueToString());
  layoutRowStart(ALIGN_CENTER, ALIGN_CENTER);
  addToRow(putInFieldFrame(row, m_textField), ALIGN_CENTER, FILL_NONE, 0);
  // At most one of the slider and the spin layout exists.
  addToRow(m_slider, ALIGN_CENTER, FILL_NONE, 0);
  addToRow(m_spinLayout, ALIGN_CENTER, FILL_NONE, 0);
  return row;
}

void FNumberParamEditor::paramChangeCB(Param* param) {
  if (!param || !m_textField) return;
  const wxString text = param->valueToString();
  // Equal text ends the update early, so a change that the field already shows causes no repaint
  // and does not move the slider.
  if (text == m_textField->getText()) return;
  m_textField->setText(text);
  m_textField->paintImmediately();
  if (m_slider) {
    m_slider->setValue(param->getType() == Param::e_int ? param->getIntValue() : param->getFloatValue());
  }
}

void FNumberParamEditor::requestFocus() {
  if (!m_textField) return;
  m_textField->requestFocus();
  m_textField->selectAll();
}

void FNumberParamEditor::addWindowFocusListener(FWindowFocusListener* l) {
  if (m_textField) m_textField->addWindowFocusListener(l);
}

void FNumberParamEditor::removeWindowFocusListener(FWindowFocusListener* l) {
  if (m_textField) m_textField->removeWindowFocusListener(l);
}

void FNumberParamEditor::removeAllWindowFocusListeners() {
  if (m_textField) m_textField->removeAllWindowFocusListeners();
}

// Commits the field's text. A value equal to the current one is not written again; one that cannot
// be parsed into range, or that the parameter refuses, puts the parameter's own text back into the
// field. Typing 3000000000 for an integer therefore restores the old number.
void FNumberParamEditor::updateParam() {
  Param* param = getParam();
  if (!param || !m_textField) return;
  bool accepted = true;
  if (param->getType() == Param::e_int) {
    const std::optional<int> v = leadingInteger(m_textField->getText());
    if (v && *v == param->getIntValue()) return;
    accepted = v && param->setIntValue(*v, this);
  } else {
    const std::optional<double> v = leadingNumber(m_textField->getText());
    if (v && *v == static_cast<double>(param->getFloatValue())) return;
    accepted = v && param->setFloatValue(static_cast<float>(*v), this);
  }
  if (!accepted) m_textField->setText(param->valueToString());
}

void FNumberParamEditor::onStateChanged(FChangeEvent&) {
  Param* param = getParam();
  if (!param || !m_slider) return;
  if (param->getType() == Param::e_int) {
    // The cast drops the fraction, so a slider at 7.9 sets 7. The comparison ends the loop that
    // starts when paramChangeCB moves the slider.
    const int v = static_cast<int>(m_slider->getValue());
    if (v != param->getIntValue()) param->setIntValue(v, nullptr);
  } else if (m_slider->getValue() != static_cast<double>(param->getFloatValue())) {
    param->setFloatValue(static_cast<float>(m_slider->getValue()), nullptr);
  }
}

void FNumberParamEditor::onKeyPressed(FKeyEvent& e) {
  Param* param = getParam();
  if (!param) return;
  switch (e.getKeyCode()) {
    // Tab does not commit by itself; the text is committed when the field loses the focus.
    case 9: fireNavigation(e.isShiftDown() ? 0 : 2); break;
    case 13:
      // The commit comes first, so navigation listeners find the new value, and the selection
      // covers any text that the commit put back.
      updateParam();
      if (m_textField) m_textField->selectAll();
      fireNavigation(3);
      break;
    case 27: fireNavigation(1); break;
    case 43:
      // Only with Alt does the key step the value; a plain plus or minus remains a character to
      // type, as in "-5".
      if (e.isAltDown()) param->incValue(nullptr);
      break;
    case 45:
      if (e.isAltDown()) param->decValue(nullptr);
      break;
    default: break;
  }
}

void FNumberParamEditor::onMouseWheelMoved(FMouseWheelEvent& e) {
  Param* param = getParam();
  if (!param) return;
  // One step per unit of rotation: -3 lowers the value three times, 2 raises it twice, and 0 runs
  // neither loop.
  for (int r = e.getWheelRotation(); r < 0; ++r) param->decValue(nullptr);
  for (int r = e.getWheelRotation(); r > 0; --r) param->incValue(nullptr);
}

void FNumberParamEditor::onWindowLostFocus(FWindowEvent&) {
  updateParam();
}

FButton* FNumberParamEditor::spinButtonOf(const FMouseEvent& e) const {
  // The source is an untyped pointer to an FWindow, so the button is converted to FWindow* first;
  // with several base classes its own address could differ.
  if (m_spinUp && e.getSource() == static_cast<const void*>(static_cast<FWindow*>(m_spinUp))) return m_spinUp;
  if (m_spinDown && e.getSource() == static_cast<const void*>(static_cast<FWindow*>(m_spinDown))) return m_spinDown;
  return nullptr;
}

void FNumberParamEditor::onMousePressed(FMouseEvent& e) {
  if (e.getMouseButton() != 1) return;
  FButton* spin = spinButtonOf(e);
  // The capture keeps the drag coming when the pointer leaves the button, and marks the button as
  // held for onDelayElapsed.
  if (spin && !spin->isMouseCaptured()) spin->captureMouse();
  // The fixed point from which onMouseDragged measures and to which it returns the pointer.
  m_pressPosition = e.getMousePosition();
}

void FNumberParamEditor::onMouseReleased(FMouseEvent& e) {
  if (e.getMouseButton() != 1) return;
  FButton* spin = spinButtonOf(e);
  if (!spin || !spin->isMouseCaptured()) return;
  spin->releaseMouse();
  // The drag hid the pointer over this button only: the arrow comes back with the capture.
  CursorServer::setStandardCursor(CursorServer::CURSOR_ARROW, spin);
}

void FNumberParamEditor::onActionPerformed(FActionEvent& e) {
  // Releasing the button after a drag can still raise an action. It is swallowed once and the flag
  // reset, so the drag's result gets no extra step and the next click works normally.
  if (!m_noDragSinceAction) {
    m_noDragSinceAction = true;
    return;
  }
  Param* param = getParam();
  if (comesFrom(e, m_spinUp)) {
    if (param) param->incValue(nullptr);
  } else if (comesFrom(e, m_spinDown)) {
    if (param) param->decValue(nullptr);
  } else {
    FParamEditor::onActionPerformed(e);
  }
}

// Steps the value while a spin button holds the mouse; after onMouseReleased gives up the capture,
// ticks change nothing.
void FNumberParamEditor::onDelayElapsed(FTimerEvent&) {
  Param* param = getParam();
  if (!param) return;
  if (m_spinUp && m_spinUp->isMouseCaptured()) {
    param->incValue(nullptr);
  } else if (m_spinDown && m_spinDown->isMouseCaptured()) {
    param->decValue(nullptr);
  }
}

void FNumberParamEditor::onMouseDragged(FMouseEvent& e) {
  Param* param = getParam();
  if (!param || !e.isMouseLeftDown()) return;
  FButton* spin = spinButtonOf(e);
  if (m_noDragSinceAction && spin) CursorServer::setStandardCursor(CursorServer::CURSOR_BLANK, spin);
  // Upward is positive, as y grows downward. Pressed at y 40 and now at 35, d is 5; at 0.5 per
  // pixel c is 2.5, which adds 2 to an integer or 2.5 to a float.
  const int d = m_pressPosition.y() - e.getMousePosition().y();
  // Putting the pointer back can itself cause a drag event, which ends here with no distance.
  if (d == 0) return;
  m_noDragSinceAction = false;
  const float c = param->getSpinIncrByPixel() * static_cast<float>(d);
  if (param->getType() == Param::e_int) {
    param->setIntValue(param->getIntValue() + static_cast<int>(c), nullptr);
    // Less than one whole unit leaves the pointer where it is, so the distance builds up: at 0.25
    // per pixel, 3 pixels change nothing and the fourth adds 1.
    if (c > -1 && c < 1) return;
  } else {
    param->setFloatValue(param->getFloatValue() + c, nullptr);
  }
  auto* source = static_cast<FWindow*>(e.getSource());
  // With the pointer back at the press position the next event measures only new movement, and the
  // drag never runs out of screen.
  if (source) MouseManager::setMousePosition(source->getWxWindow(), m_pressPosition);
}

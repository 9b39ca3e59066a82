/*
 * Runs a modal colour picker whose only colour state is three floats: hue, saturation and
 * lightness. Typed text, drags, slot picks and the toolkit's dialog are all first turned into
 * those three, and the other controls are then rewritten from them; red, green and blue are
 * computed on demand. Drags and slot picks end by telling the change listeners, while typing and
 * the toolkit's dialog do not, so an owner has to read getRGB once the loop has ended. The update
 * methods skip controls that do not exist yet, so a colour may be set before build.
 */
#include "framework/widgets/FColorEditorDialog.h"

#include "core/QsExit.h"
#include "framework/foundation/FEvent.h"
#include "framework/foundation/FFormat.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/FLocalizationServer.h"
#include "framework/services/FMouseServer.h"
#include "framework/widgets/FBorderLayout.h"
#include "framework/widgets/FButton2.h"
#include "framework/widgets/FFlowLayout.h"
#include "framework/widgets/FHueSaturationWindow.h"
#include "framework/widgets/FLabel.h"
#include "framework/widgets/FLightnessWindow.h"
#include "framework/widgets/FTextComponent.h"

#include <wx/colordlg.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>

// Set by the constructor and emptied by destroy or by the destructor of the dialog it points to.
FColorEditorDialog* FColorEditorDialog::m_colorEditorDialog = nullptr;

namespace {

// White is both the default of a slot and the mark of an empty one, so storing white in a slot
// leaves it empty.
const Vector3f kEmptySlotColor(1, 1, 1);

// The user colour slot of name: an existing preference keeps its value and gets white as
// default; a missing one is made and registered in "hidden-group".
Param* userColorParam(const wxString& name) {
  if (Param* existing = Preferences::find(name)) {
    // resetUserColors depends on this default to empty the slot, so it is set again even for a
    // preference that already has a value.
    existing->getDefaultValue().setV3fValue(kEmptySlotColor);
    return existing;
  }
  auto* p = new Param(name, Param::e_v3f, "params-no-help", 0);
  p->v3fSetConfig(kEmptySlotColor, 2, "R", "G", "B", true, Vector3f(0, 0, 0), kEmptySlotColor, Vector3f(0.1f, 0.1f, 0.1f));
  // When the preferences refuse the new Param it is still ours to delete, and the one registered
  // under that name is used instead. That lookup can give null, which is why users of m_userColors
  // test each entry.
  if (!Preferences::add(p, "hidden-group", true)) {
    delete p;
    return Preferences::find(name);
  }
  return p;
}

// The leading base-10 number of text (0 when it does not begin with one), kept to 32 bits as
// the toolkit's string-to-long conversion gives it on the original platform.
int leadingNumber(const wxString& text) {
  const std::string bytes = text.utf8_string();
  errno = 0;
  const long long v = std::strtoll(bytes.c_str(), nullptr, 10);
  // strtoll already saturates at the 64-bit limits, and this narrows the result further: "12abc"
  // gives 12, an empty text 0 and "99999999999" 2147483647.
  return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// A plain window with a full border around one child in the centre of a border layout with
// margins 1.
FWindow* boxAround(FWindow* parent) {
  auto* box = new FWindow(parent);
  box->setBorderPainted(FWindow::BORDER_RECT);
  auto* layout = new FBorderLayout(0, 0);
  layout->setMargin(1, 1, 1, 1);
  box->setLayout2(layout);
  box->build();
  return box;
}

}  // namespace

FColorEditorDialog::FColorEditorDialog(FWindow* parent) : FDialog(parent, "color-editor") {
  setForegroundColor(Color(0, 0, 0, 1));
  setBorderPainted(BORDER_RECT);
  if (FBorderLayout* content = getContentLayout()) content->setMargin(1, 1, 1, 1);
  // The slots are looked up here rather than in build, so getUserColorParam works on a dialog that
  // has no controls yet.
  for (int i = 0; i < 20; ++i) m_userColors.push_back(userColorParam(wxString::Format("user-color-%d", i)));
  // This is the reference that the class slot holds; destroy, or a later dialog taking over the
  // slot, releases it.
  ref();
  if (FColorEditorDialog* previous = m_colorEditorDialog) {
    // The slot is emptied before the release, so that nothing run by the old dialog's destruction
    // can reach it through getColorEditorDialog.
    m_colorEditorDialog = nullptr;
    previous->unref();
  }
  m_colorEditorDialog = this;
  QsExit::addExitFun(&FColorEditorDialog::Cleanup);
}

FColorEditorDialog::~FColorEditorDialog() {
  // The comparison matters when a newer dialog has taken the slot: the older one may be destroyed
  // later and must not clear its successor's entry.
  if (m_colorEditorDialog == this) m_colorEditorDialog = nullptr;
  m_userColors.clear();
  m_userColorSwatches.clear();
  m_changeListeners.clear();
}

void FColorEditorDialog::Cleanup() { destroy(); }

// Empties the slot before releasing the dialog, so a second call, such as the exit function after
// an explicit destroy, finds null and does nothing.
void FColorEditorDialog::destroy() {
  FColorEditorDialog* dialog = m_colorEditorDialog;
  m_colorEditorDialog = nullptr;
  if (dialog) dialog->unref();
}

// Makes a whole-number field from 0 to maximum inside its own bordered box. The field is returned,
// but the box is what a layout has to place, so build adds the field's parent.
FFormattedTextField* FColorEditorDialog::makeField(FWindow* parent, int maximum) {
  FWindow* box = boxAround(parent);
  auto* format = new FIntegerFormat;
  format->setMinimum(0);
  format->setMaximum(maximum);
  auto* field = new FFormattedTextField(box, format);
  field->setPreferredSize(25, 14);
  // The cast holds because boxAround has just given the box a border layout.
  static_cast<FBorderLayout*>(box->getLayout2())->addContainer(field, FBorderLayout::BORDER_CENTER, ALIGN_CENTER, FILL_BOTH);
  field->build();
  field->setVisible(true);
  // The dialog starts listening only after the field is set up, so building it cannot change the
  // colour.
  field->addInputTextListener(this);
  return field;
}

void FColorEditorDialog::build() {
  FDialog::build();
  FBorderLayout* content = getContentLayout();
  // m_preview doubles as the mark of a finished build: a second call only fits the dialog again
  // instead of creating every control twice.
  if (!content || m_preview) {
    fit();
    return;
  }
  content->setMargin(20, 20, 20, 20);
  content->setHorizontalGap(10);
  content->setVerticalGap(10);

  auto* hsFlow = new FFlowLayout(HORIZONTAL, ALIGN_CENTER, 0);
  m_hueSaturationWindow = new FHueSaturationWindow(this);
  m_hueSaturationWindow->build();
  hsFlow->addContainer(m_hueSaturationWindow, ALIGN_CENTER);
  m_lightnessWindow = new FLightnessWindow(this);
  m_lightnessWindow->build();
  for (FWindow* w : {static_cast<FWindow*>(m_hueSaturationWindow), static_cast<FWindow*>(m_lightnessWindow)}) {
    // The dialog hears both windows through the same handlers, which tell them apart by the
    // event's source.
    w->addMouseListener(this);
    w->addMouseMotionListener(this);
  }
  content->addContainer(hsFlow, FBorderLayout::BORDER_CENTER, ALIGN_CENTER, FILL_BOTH);
  content->addContainer(m_lightnessWindow, FBorderLayout::BORDER_EAST, ALIGN_CENTER, FILL_BOTH);
  auto* lower = new FBorderLayout(0, 10);
  content->addContainer(lower, FBorderLayout::BORDER_SOUTH, ALIGN_CENTER, FILL_BOTH);

  // Preview and the two groups of fields.
  auto* values = new FFlowLayout(HORIZONTAL, ALIGN_CENTER, 5);
  m_preview = new FWindow(this);
  m_preview->setPreferredSize(32, 32);
  m_preview->setBorderPainted(BORDER_RECT);
  m_preview->addMouseListener(this);
  m_preview->setBackgroundColor(getRGB().getColor());
  m_preview->build();
  values->addContainer(m_preview, ALIGN_CENTER);
  const char* const labels[6] = {"red", "green", "blue", "hue", "saturation", "lightness"};
  // Labels, maxima and m_fields share one order, and onInputTextChanged knows a field only by its
  // index, so a change to one needs the same change in the others. Group 0 makes fields 0 to 2 and
  // group 1 fields 3 to 5.
  const int maxima[6] = {255, 255, 255, 360, 100, 100};
  for (int group = 0; group < 2; ++group) {
    auto* pair = new FBorderLayout(2, 0);
    auto* names = new FFlowLayout(VERTICAL, ALIGN_CENTER, 1);
    auto* fields = new FFlowLayout(VERTICAL, ALIGN_CENTER, 2);
    for (int k = group * 3; k < group * 3 + 3; ++k) {
      auto* label = new FLabel(this, FLocalizationServer::getText(labels[k]), wxString());
      label->build();
      names->addContainer(label, ALIGN_RIGHT);
      m_fields[k] = makeField(this, maxima[k]);
      fields->addContainer(m_fields[k]->getParent(), ALIGN_CENTER);
    }
    pair->addContainer(names, FBorderLayout::BORDER_WEST, ALIGN_CENTER, FILL_BOTH);
    pair->addContainer(fields, FBorderLayout::BORDER_EAST, ALIGN_CENTER, FILL_BOTH);
    values->addContainer(pair, ALIGN_CENTER);
  }
  lower->addContainer(values, FBorderLayout::BORDER_NORTH, ALIGN_CENTER, FILL_BOTH);

  // The user colour slots and the two buttons.
  auto* bottom = new FBorderLayout(0, 10);
  auto* slots = new FBorderLayout(0, 5);
  for (int row = 0; row < 2; ++row) {
    auto* line = new FFlowLayout(HORIZONTAL, ALIGN_CENTER, 5);
    // Row 0 makes slots 0 to 9 and row 1 slots 10 to 19.
    for (int i = row * 10; i < row * 10 + 10; ++i) {
      auto* swatch = new FWindow(this);
      swatch->setPreferredSize(16, 16);
      swatch->setBorderPainted(BORDER_RECT);
      swatch->addMouseListener(this);
      if (m_userColors[i]) swatch->setBackgroundColor(m_userColors[i]->value2Color());
      swatch->build();
      // Appended even when the slot has no Param, so that a swatch and its Param keep the same
      // index; pickOrStoreUserColor and resetUserColors rely on that.
      m_userColorSwatches.push_back(swatch);
      line->addContainer(swatch, ALIGN_CENTER);
    }
    slots->addContainer(line, row == 0 ? FBorderLayout::BORDER_NORTH : FBorderLayout::BORDER_SOUTH, ALIGN_CENTER,
                        FILL_BOTH);
  }
  bottom->addContainer(slots, FBorderLayout::BORDER_NORTH, ALIGN_CENTER, FILL_BOTH);
  auto* buttons = new FFlowLayout(HORIZONTAL, ALIGN_CENTER, 10);
  m_resetButton = new FButton2(this, FLocalizationServer::getText("reset"), false);
  m_resetButton->setToolTipText(FLocalizationServer::getText("reset-user-colors-help"));
  m_systemButton = new FButton2(this, FLocalizationServer::getText("system"), false);
  m_systemButton->setToolTipText(FLocalizationServer::getText("system-help"));
  for (FButton2* button : {m_resetButton, m_systemButton}) {
    button->build();
    button->addActionListener(this);
    buttons->addContainer(button, ALIGN_CENTER);
  }
  bottom->addContainer(buttons, FBorderLayout::BORDER_SOUTH, ALIGN_CENTER, FILL_BOTH);
  lower->addContainer(bottom, FBorderLayout::BORDER_SOUTH, ALIGN_CENTER, FILL_BOTH);

  fit();
  // Runs last, when all controls exist, and gives the fields their first text.
  updateAll();
}

FFormattedTextField* FColorEditorDialog::getField(int index) const {
  return index >= 0 && index < 6 ? m_fields[index] : nullptr;
}

// The array stays empty until build, so before that any index gives null.
FWindow* FColorEditorDialog::getUserColorSwatch(int index) const {
  return index >= 0 && index < m_userColorSwatches.size() ? m_userColorSwatches[index] : nullptr;
}

Param* FColorEditorDialog::getUserColorParam(int index) const {
  return index >= 0 && index < m_userColors.size() ? m_userColors[index] : nullptr;
}

void FColorEditorDialog::getHSL(float& h, float& s, float& l) const {
  h = m_hue;
  s = m_saturation;
  l = m_lightness;
}

// The colour is converted at once and not kept as red, green and blue; getRGB computes it back
// from the three floats.
void FColorEditorDialog::setRGB(const KColor& color) {
  color.getHSL(m_hue, m_saturation, m_lightness);
  updateAll();
}

void FColorEditorDialog::updateAll() {
  updateColorWindow();
  updateHueSaturationWindow();
  updateLightnessWindow();
  updateRGBValues();
  updateHSLValues();
}

// Only controls that already exist are switched and build does not apply the stored mode, so call
// this after build.
void FColorEditorDialog::setMode(FColorEditorMode mode) {
  m_mode = mode;
  if (mode != COLOR_EDITOR_ALL && mode != COLOR_EDITOR_LIGHTNESS) return;
  const bool all = mode == COLOR_EDITOR_ALL;
  // The loop stops before index 5, the lightness field, which stays usable in both modes.
  for (int k = 0; k < 5; ++k)
    if (m_fields[k]) m_fields[k]->setEnabled(all);
  if (m_hueSaturationWindow) m_hueSaturationWindow->setEnabled(all);
}

// Listeners are not owned and must be removed before they die. One added twice is told twice and
// needs two removals.
void FColorEditorDialog::addChangeListener(FChangeListener* listener) {
  if (listener) m_changeListeners.push_back(listener);
}

void FColorEditorDialog::removeChangeListener(FChangeListener* listener) {
  for (int i = 0; i < m_changeListeners.size(); ++i)
    if (m_changeListeners[i] == listener) {
      m_changeListeners.erase(i);
      return;
    }
}

void FColorEditorDialog::fireStateChanged() {
  FChangeEvent event(this);
  // The count is taken first, so a listener added during the round waits for the next change; the
  // second bound keeps the index valid when a listener removes itself or others.
  const int count = m_changeListeners.size();
  for (int i = 0; i < count && i < m_changeListeners.size(); ++i)
    if (FChangeListener* listener = m_changeListeners[i]) listener->onStateChanged(event);
}

// Keeping the controls in step.

void FColorEditorDialog::updateColorWindow() {
  if (!m_preview) return;
  m_preview->setBackgroundColor(getRGB().getColor());
  m_preview->repaint();
}

void FColorEditorDialog::updateHueSaturationWindow() {
  if (!m_hueSaturationWindow) return;
  m_hueSaturationWindow->setHSL(m_hue, m_saturation, m_lightness);
  m_hueSaturationWindow->repaint();
}

void FColorEditorDialog::updateLightnessWindow() {
  if (!m_lightnessWindow) return;
  m_lightnessWindow->setHSL(m_hue, m_saturation, m_lightness);
  m_lightnessWindow->repaint();
}

// Writes the three channels computed from the current colour. If the dialog heard these writes,
// onInputTextChanged would convert the whole-number channels back and overwrite the finer floats.
void FColorEditorDialog::updateRGBValues() {
  const KColor c = getRGB();
  const int values[3] = {c.getRed(), c.getGreen(), c.getBlue()};
  // The dialog does not hear its own writes.
  setListeningEnabled(false);
  for (int k = 0; k < 3; ++k)
    if (m_fields[k]) {
      m_fields[k]->setText(wxString::Format("%d", values[k]));
      m_fields[k]->paintImmediately();
    }
  setListeningEnabled(true);
}

void FColorEditorDialog::updateHSLValues() {
  const float values[3] = {m_hue, m_saturation, m_lightness};
  setListeningEnabled(false);
  for (int k = 0; k < 3; ++k)
    if (FFormattedTextField* field = m_fields[3 + k]) {
      // The fields show whole numbers cut off, not rounded: a hue of 179.9 reads 179 while m_hue
      // keeps 179.9. With listening left on, the 179 would come back and replace it.
      field->setText(wxString::Format("%d", static_cast<int>(values[k])));
      field->paintImmediately();
    }
  setListeningEnabled(true);
}

// Takes the colour from the window just used and brings the other controls in step without writing
// back to that window. The listeners come last, so they find the dialog consistent when they read
// getRGB.
void FColorEditorDialog::hueSaturationWindowModified() {
  m_hueSaturationWindow->getHSL(m_hue, m_saturation, m_lightness);
  updateRGBValues();
  updateHSLValues();
  updateColorWindow();
  updateLightnessWindow();
  fireStateChanged();
}

// The counterpart for the strip: here the hue-saturation window is the one that follows.
void FColorEditorDialog::lightnessWindowModified() {
  m_lightnessWindow->getHSL(m_hue, m_saturation, m_lightness);
  updateRGBValues();
  updateHSLValues();
  updateColorWindow();
  updateHueSaturationWindow();
  fireStateChanged();
}

// Reactions.

void FColorEditorDialog::onInputTextChanged(FInputTextEvent& e) {
  FTextComponent* source = e.getTextComponentSource();
  int k = 0;
  while (k < 6 && static_cast<FTextComponent*>(m_fields[k]) != source) ++k;
  // A null source would match a field that is not built yet, so it is turned away as well.
  if (k == 6 || !source) return;
  // A field emptied while typing counts as 0.
  const int value = leadingNumber(source->getText());
  if (k < 3) {
    // One channel is replaced and the other two come from the current colour; the result then
    // becomes the new hue, saturation and lightness.
    KColor c = getRGB();
    if (k == 0) c.setRed(value);
    if (k == 1) c.setGreen(value);
    if (k == 2) c.setBlue(value);
    c.getHSL(m_hue, m_saturation, m_lightness);
    updateColorWindow();
    updateHueSaturationWindow();
    updateLightnessWindow();
    // The red, green and blue fields are left out on purpose: rewriting them would change the text
    // while the user is still typing in it.
    updateHSLValues();
  } else {
    (k == 3 ? m_hue : k == 4 ? m_saturation : m_lightness) = static_cast<float>(value);
    // Here the hue, saturation and lightness fields are the ones not rewritten, for the same
    // reason.
    updateColorWindow();
    updateHueSaturationWindow();
    updateLightnessWindow();
    updateRGBValues();
  }
}

// Presses on the preview or a swatch match neither window and do nothing here.
void FColorEditorDialog::onMousePressed(FMouseEvent& e) {
  if (m_hueSaturationWindow && e.getSource() == static_cast<FWindow*>(m_hueSaturationWindow)) hueSaturationWindowModified();
  if (m_lightnessWindow && e.getSource() == static_cast<FWindow*>(m_lightnessWindow)) lightnessWindowModified();
}

void FColorEditorDialog::onMouseDragged(FMouseEvent& e) { onMousePressed(e); }

void FColorEditorDialog::onMouseReleased(FMouseEvent& e) {
  // The release counts as a last drag step, so the final position is taken too.
  onMousePressed(e);
  // Slots react to the release alone, so holding and dragging over a swatch cannot store or pick
  // repeatedly.
  for (int i = 0; i < m_userColorSwatches.size(); ++i)
    if (e.getSource() == m_userColorSwatches[i]) pickOrStoreUserColor(i);
}

void FColorEditorDialog::pickOrStoreUserColor(int slot) {
  Param* param = getUserColorParam(slot);
  FWindow* swatch = getUserColorSwatch(slot);
  if (!param || !swatch) return;
  const Vector3f stored = param->getV3fValue();
  // Exact comparison works because 255 / 255.0f is exactly 1, while any darker channel is at most
  // 254 / 255, about 0.996.
  if (stored != kEmptySlotColor) {
    // Rounded: a stored channel c / 255 times 255 lands just below c in single precision, and
    // truncating it would pick back a colour one step darker than the one stored.
    const auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    KColor(channel(stored.x()), channel(stored.y()), channel(stored.z()), 255).getHSL(m_hue, m_saturation, m_lightness);
    updateAll();
    fireStateChanged();
    return;
  }
  // Storing leaves the current colour as it is, so no control is updated and no listener is told.
  const KColor c = getRGB();
  swatch->setBackgroundColor(c.getColor());
  swatch->repaint();
  // Scaled to 0 ... 1: a channel of 128 is stored as about 0.502, and picking it multiplies by 255
  // and rounds back to 128.
  param->setV3fValue(Vector3f(c.getRed() / 255.0f, c.getGreen() / 255.0f, c.getBlue() / 255.0f), nullptr);
}

void FColorEditorDialog::onActionPerformed(FActionEvent& e) {
  if (m_resetButton && e.getSource() == static_cast<FWindow*>(m_resetButton)) resetUserColors();
  if (m_systemButton && e.getSource() == static_cast<FWindow*>(m_systemButton)) chooseSystemColor();
}

// Resets the stored slots and their swatches only; the current colour stays, and the listeners are
// not told.
void FColorEditorDialog::resetUserColors() {
  for (int i = 0; i < m_userColors.size(); ++i) {
    Param* param = m_userColors[i];
    if (!param) continue;
    param->reset(nullptr);
    if (FWindow* swatch = getUserColorSwatch(i)) {
      swatch->setBackgroundColor(param->value2Color());
      swatch->repaint();
    }
  }
}

void FColorEditorDialog::chooseSystemColor() {
  wxColourData data;
  data.SetChooseFull(true);
  const KColor current = getRGB();
  data.SetColour(wxColour(current.getRed(), current.getGreen(), current.getBlue(), 255));
  wxColourDialog dialog(getWxWindow(), &data);
  dialog.Centre(wxBOTH);
  // Cancelling leaves the colour unchanged and this dialog open.
  if (dialog.ShowModal() != wxID_OK) return;
  const wxColour chosen = dialog.GetColourData().GetColour();
  // The colour must be set before the loop ends, because the caller reads it as soon as showModal
  // returns; no change event announces it.
  setRGB(KColor(chosen.Red(), chosen.Green(), chosen.Blue(), 255));
  endModal(3);
}

// Closing when the pointer leaves.

void FColorEditorDialog::endWhenPointerOutside() {
  int x = 0;
  int y = 0;
  FMouseServer::getMouseScreenPosition(x, y);
  // Moving onto a child control can also cause an exit event, so the actual pointer position
  // decides whether the dialog ends.
  if (!contains(x, y)) endModal(3);
}

void FColorEditorDialog::processMouseEvent(FMouseEvent& e) {
  FDialog::processMouseEvent(e);
  if (e.getMouseEvent() == 5) endWhenPointerOutside();
}

// Exit events of the preview, the swatches and the two colour windows arrive here, since the
// dialog is their mouse listener; its own come through processMouseEvent.
void FColorEditorDialog::onMouseExited(FMouseEvent&) { endWhenPointerOutside(); }

#pragma once

#include "core/QsArray.h"
#include "framework/foundation/FEventListener.h"
#include "framework/widgets/FDialog.h"
#include "kernel/KColor.h"

class FButton2;
class FFormattedTextField;
class FHueSaturationWindow;
class FLightnessWindow;
class Param;

// 0: every control editable; 1: only the lightness.
enum FColorEditorMode { COLOR_EDITOR_ALL = 0, COLOR_EDITOR_LIGHTNESS = 1 };

// The application's one colour picker, a modal dialog named "color-editor": the colour is held
// as hue, saturation and lightness (new: 180, 50, 50), shown in a preview, as red, green and
// blue fields (0 to 255) and hue, saturation and lightness fields, in a hue-saturation field
// and a lightness strip to drag in. Twenty user colour slots are the preferences
// "user-color-0" to "user-color-19" (white counts as empty): a release on an empty slot stores
// the current colour, on a full one picks it. Dragging and picking tell the change listeners;
// typing does not. The dialog ends itself with 3 when the pointer leaves it, and after the
// toolkit's colour dialog gave a colour.
//
// The first caller constructs it (the class slot then holds one reference, released at exit
// by destroy) and builds it once.
class FColorEditorDialog : public FDialog,
                           public FActionListener,
                           public FInputTextListener,
                           public FMouseListener,
                           public FMouseMotionListener {
public:
  explicit FColorEditorDialog(FWindow* parent);

  static FColorEditorDialog* getColorEditorDialog() { return m_colorEditorDialog; }
  // Releases the slot's reference (the exit function).
  static void destroy();

  // The content; without a content layout the dialog is only fitted.
  void build() override;
  KColor getRGB() const { return KColor::HSLtoRGB(m_hue, m_saturation, m_lightness); }
  // Every control follows; no change event.
  void setRGB(const KColor& color);
  FColorEditorMode getMode() const { return m_mode; }
  // 1 leaves only the lightness field and strip enabled; 0 enables everything; other values
  // are stored only.
  void setMode(FColorEditorMode mode);
  void getHSL(float& h, float& s, float& l) const;
  // Appends (null ignored); remove takes the first occurrence.
  void addChangeListener(FChangeListener* listener);
  void removeChangeListener(FChangeListener* listener);

  // Keys reach no key listener of the dialog.
  void processKeyEvent(FKeyEvent&) override {}
  // Also ends the loop with 3 when an exited event finds the pointer outside.
  void processMouseEvent(FMouseEvent& e) override;

  void onActionPerformed(FActionEvent& e) override;
  void onInputTextChanged(FInputTextEvent& e) override;
  void onMouseClicked(FMouseEvent&) override {}
  void onMouseExited(FMouseEvent& e) override;
  void onMousePressed(FMouseEvent& e) override;
  void onMouseReleased(FMouseEvent& e) override;
  void onMouseDragged(FMouseEvent& e) override;

  // The controls, for the owner's layout and for tests; null before build.
  FWindow* getPreview() const { return m_preview; }
  FHueSaturationWindow* getHueSaturationWindow() const { return m_hueSaturationWindow; }
  FLightnessWindow* getLightnessWindow() const { return m_lightnessWindow; }
  // 0 red, 1 green, 2 blue, 3 hue, 4 saturation, 5 lightness.
  FFormattedTextField* getField(int index) const;
  FWindow* getUserColorSwatch(int index) const;
  Param* getUserColorParam(int index) const;
  FButton2* getResetButton() const { return m_resetButton; }
  FButton2* getSystemButton() const { return m_systemButton; }

protected:
  ~FColorEditorDialog() override;

  void fireStateChanged();
  void updateColorWindow();
  void updateHueSaturationWindow();
  void updateLightnessWindow();
  void updateRGBValues();
  void updateHSLValues();
  void hueSaturationWindowModified();
  void lightnessWindowModified();

private:
  static void Cleanup();
  // Ends the loop with 3 when the pointer is outside the dialog.
  void endWhenPointerOutside();
  FFormattedTextField* makeField(FWindow* parent, int maximum);
  void pickOrStoreUserColor(int slot);
  void resetUserColors();
  void chooseSystemColor();
  void updateAll();

  FColorEditorMode m_mode = COLOR_EDITOR_ALL;
  FWindow* m_preview = nullptr;  // the controls belong to the window tree
  FHueSaturationWindow* m_hueSaturationWindow = nullptr;
  FLightnessWindow* m_lightnessWindow = nullptr;
  float m_hue = 180;
  float m_saturation = 50;
  float m_lightness = 50;
  FFormattedTextField* m_fields[6] = {};
  FButton2* m_resetButton = nullptr;
  FButton2* m_systemButton = nullptr;
  QsArray<Param*> m_userColors;  // owned by the preferences
  QsArray<FWindow*> m_userColorSwatches;
  QsArray<FChangeListener*> m_changeListeners;  // no references

  static FColorEditorDialog* m_colorEditorDialog;  // one reference held
};

#pragma once

#include "framework/foundation/FEventListener.h"
#include "framework/widgets/FAbstractButton.h"
#include "framework/widgets/FMenuItem.h"

class BitmapInfo;
class FPopupMenu;

// An entry of a combo box: a menu item drawn without short cut, check mark or backing.
class FComboBoxItem : public FMenuItem {
public:
  explicit FComboBoxItem(FWindow* parent) : FMenuItem(parent) {}
  // Margins plus the text, else plus the icon; false (nothing stored) without either.
  bool computePreferredSize(int& w, int& h) override;
  void paint(FGraphics& g) override;

protected:
  ~FComboBoxItem() override = default;
};

// A button that shows the chosen entry of a list and opens the list as a popup menu below or
// above itself on a left or right press. Choosing an entry selects it, copies its text and icon
// into the box and fires one action from the box. Drawn as a plain button with a small white
// arrow, or from the "combo-bt" skin images (the constructor chooses).
class FComboBox : public FAbstractButton, public FActionListener {
public:
  FComboBox(FWindow* parent, bool drawnWithImages);

  // The window, then the popup (the box its parent window, so it opens against the box).
  void build() override;
  // Null is ignored; none changes the selected index.
  void add(FComboBoxItem* item, int index);
  void remove(FComboBoxItem* item);
  void remove(int index);
  void removeAll();
  FComboBoxItem* getComboBoxItem(int index) const;
  int getNumberOfComboBoxItems() const;
  // Out of range: the index becomes -1 and nothing else changes. Fires nothing.
  void setSelectedIndex(int index);
  int getSelectedIndex() const { return m_selectedIndex; }
  FComboBoxItem* getSelectedItem() const { return getComboBoxItem(m_selectedIndex); }
  void setSelectedItem(FComboBoxItem* item);
  FPopupMenu* getPopupMenu() const { return m_popup; }
  bool isDrawnWithImages() const { return m_drawnWithImages; }

  // The first answer with both sides non-zero stays for the box's life.
  bool computePreferredSize(int& w, int& h) override;
  void invalidatePreferredSize() override {}
  void paint(FGraphics& g) override;
  // A left or right press opens the list; then the button's handling.
  void processMouseEvent(FMouseEvent& e) override;
  virtual void showPopupMenu();
  // From the chosen entry.
  void onActionPerformed(FActionEvent& e) override;

  // The text shortened with "..." until it fits in width (measured by measure); "..." alone when
  // even one character does not.
  template <class Measure>
  static wxString shortenText(const wxString& text, int width, Measure measure);

protected:
  ~FComboBox() override;

private:
  void paintWithImages(FGraphics& g);

  FPopupMenu* m_popup = nullptr;  // one reference held
  int m_selectedIndex = -1;
  bool m_drawnWithImages;
};

template <class Measure>
wxString FComboBox::shortenText(const wxString& text, int width, Measure measure) {
  if (measure(text) <= width) return text;
  wxString kept = text;
  kept.RemoveLast();
  wxString shown = kept + "...";
  while (measure(shown) > width && !kept.empty()) {
    kept.RemoveLast();
    shown = kept + "...";
  }
  return shown;
}

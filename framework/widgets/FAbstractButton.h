#pragma once

#include "core/QsArray.h"
#include "framework/foundation/FEventListener.h"
#include "framework/widgets/FGraphics.h"
#include "framework/widgets/FWindow.h"

class BitmapInfo;
class FActionEvent;
class FCommand;
class FItemEvent;

// Base of every clickable widget: a self-drawn window (plain window peer) with a label, up to
// seven images for its looks, the placement of image and text, a selected state whose changes
// go to the item listeners, action listeners, and an optional bound command whose enabled
// state, images, label and shortcut it mirrors. What a click is belongs to the subclasses; the
// base only tracks whether the pointer is over it (rollover) and repaints.
//
// Images come by resource id (resource mode: drawn from the resource records) or directly
// (plain mode: drawn from the images). The button owns each image handed to a plain setter,
// once, and deletes it when no slot holds it any more; images found by id belong to the
// resource server. The pressed images are kept but never drawn here.
class FAbstractButton : public FWindow, public FCommandListener {
public:
  // The seven image slots, in the order of the fields.
  enum ImageSlot { DISABLED_ICON = 0, ICON, PRESSED_ICON, SELECTED_ICON, ROLLOVER_ICON, ROLLOVER_PRESSED_ICON, ROLLOVER_SELECTED_ICON };

  explicit FAbstractButton(FWindow* parent = nullptr);
  // Then setCommand(command, true).
  FAbstractButton(FWindow* parent, FCommand* command);

  bool computePreferredSize(int& w, int& h) override;
  void setMargin(int top, int left, int bottom, int right) override;
  void getMargin(int& top, int& left, int& bottom, int& right) const override;
  wxString getToolTipText() const override { return FWindow::getToolTipText(); }
  void paint(FGraphics& g) override;
  // Paints at once on a client device context.
  void paintImmediately() override;
  // Rollover on for every event but the exited one, repaint, then the window's processing.
  void processMouseEvent(FMouseEvent& e) override;
  void processWindowFocusEvent(FWindowEvent& e) override;

  virtual void setText(const wxString& text);
  virtual const wxString& getText() const { return m_text; }
  // The id setters: see the table of each in the .cpp; an empty id gives a null record.
  virtual void setDisabledIconId(const wxString& id);
  virtual const wxString& getDisabledIconId() const { return m_ids[DISABLED_ICON]; }
  virtual void setIconId(const wxString& id);
  virtual const wxString& getIconId() const { return m_ids[ICON]; }
  virtual void setPressedIconId(const wxString& id);
  virtual const wxString& getPressedIconId() const { return m_ids[PRESSED_ICON]; }
  virtual void setSelectedIconId(const wxString& id);
  virtual const wxString& getSelectedIconId() const { return m_ids[SELECTED_ICON]; }
  virtual void setRolloverIconId(const wxString& id);
  virtual const wxString& getRolloverIconId() const { return m_ids[ROLLOVER_ICON]; }
  virtual void setRolloverPressedIconId(const wxString& id);
  virtual const wxString& getRolloverPressedIconId() const { return m_ids[ROLLOVER_PRESSED_ICON]; }
  // Spelt so by the system's interface.
  virtual void setRolloverSeletedIconId(const wxString& id);
  virtual const wxString& getRolloverSelectedIconId() const { return m_ids[ROLLOVER_SELECTED_ICON]; }
  // The plain setters take the image over (null takes nothing); setIcon also switches resource
  // mode off.
  virtual void setDisabledIcon(wxImage* image) { setImage(DISABLED_ICON, image); }
  virtual wxImage* getDisabledIcon() const { return m_images[DISABLED_ICON]; }
  virtual void setIcon(wxImage* image);
  // Loads the image of its id when none is held.
  virtual wxImage* getIcon();
  virtual void setPressedIcon(wxImage* image) { setImage(PRESSED_ICON, image); }
  virtual wxImage* getPressedIcon() const { return m_images[PRESSED_ICON]; }
  virtual void setSelectedIcon(wxImage* image) { setImage(SELECTED_ICON, image); }
  virtual wxImage* getSelectedIcon();
  virtual void setRolloverIcon(wxImage* image) { setImage(ROLLOVER_ICON, image); }
  virtual wxImage* getRolloverIcon() const { return m_images[ROLLOVER_ICON]; }
  virtual void setRolloverPressedIcon(wxImage* image) { setImage(ROLLOVER_PRESSED_ICON, image); }
  virtual wxImage* getRolloverPressedIcon() const { return m_images[ROLLOVER_PRESSED_ICON]; }
  virtual void setRolloverSeletedIcon(wxImage* image) { setImage(ROLLOVER_SELECTED_ICON, image); }
  virtual wxImage* getRolloverSelectedIcon() const { return m_images[ROLLOVER_SELECTED_ICON]; }
  // Flags and placement are stored without repainting.
  virtual void setTextPainted(bool painted) { m_textPainted = painted; }
  virtual bool isTextPainted() const { return m_textPainted; }
  virtual void setIconPainted(bool painted) { m_iconPainted = painted; }
  virtual bool isIconPainted() const { return m_iconPainted; }
  virtual void setResourcesEnabled(bool enabled) { m_resourcesEnabled = enabled; }
  virtual bool isResourcesEnabled() const { return m_resourcesEnabled; }
  virtual void setRolloverEnabled(bool enabled) { m_rolloverEnabled = enabled; }
  virtual bool isRolloverEnabled() const { return m_rolloverEnabled; }
  // A change repaints and sends one item event (1 selected, 0 deselected); deselecting also
  // clears the rollover state, even when nothing changes.
  virtual void setSelected(bool selected);
  virtual bool isSelected() const { return m_selected; }
  virtual void setHorizontalAlignment(Alignment a) { m_horizontalAlignment = a; }
  virtual Alignment getHorizontalAlignment() const { return m_horizontalAlignment; }
  virtual void setVerticalAlignment(Alignment a) { m_verticalAlignment = a; }
  virtual Alignment getVerticalAlignment() const { return m_verticalAlignment; }
  virtual void setHorizontalTextPosition(Position p) { m_horizontalTextPosition = p; }
  virtual Position getHorizontalTextPosition() const { return m_horizontalTextPosition; }
  virtual void setVerticalTextPosition(Position p) { m_verticalTextPosition = p; }
  virtual Position getVerticalTextPosition() const { return m_verticalTextPosition; }
  virtual void setImageTextGap(int gap) { m_imageTextGap = gap; }
  virtual int getImageTextGap() const { return m_imageTextGap; }
  virtual void doClick(int) {}
  // Registration order, duplicates allowed; null is ignored.
  virtual void addActionListener(FActionListener* listener);
  virtual void removeActionListener(FActionListener* listener);
  virtual void removeAllActionListeners() { m_actionListeners.clear(); }
  virtual int getNumberOfActionListeners() const { return m_actionListeners.size(); }
  // Null for an index out of range.
  virtual FActionListener* getActionListener(int index) const;
  virtual void addItemListener(FItemListener* listener);
  virtual void removeItemListener(FItemListener* listener);
  virtual void removeAllItemListeners() { m_itemListeners.clear(); }
  virtual int getNumberOfItemListeners() const { return m_itemListeners.size(); }
  virtual FItemListener* getItemListener(int index) const;

  // Binds command (one reference; null unbinds and changes nothing else). With useButtonData
  // the command's medium button data gives the images and its localized id the label; the
  // enabled state and the tool tip always follow the command.
  void setCommand(FCommand* command, bool useButtonData);
  FCommand* getCommand() const { return m_command; }
  void onCommandEnabled(FCommandEvent& e) override;
  void onCommandShortCutChanged(FCommandEvent& e) override;

  bool isRollover() const { return m_rollover; }

  // What paint draws in resource mode: the record, the look, and whether the selected
  // background goes beneath.
  struct ResourceLook {
    BitmapInfo* record = nullptr;
    eImageState state = IMAGE_PLAIN;
    bool selectedBackground = false;
  };
  ResourceLook chooseResourceLook() const;
  // What paint blits in plain mode.
  struct PlainLook {
    wxImage* image = nullptr;
    eImageState look = IMAGE_PLAIN;
  };
  PlainLook choosePlainLook() const;
  // Image and text positions inside a button of width w and height h for image (iw, ih) and
  // text (tw, th).
  void placeImageAndText(int w, int h, int iw, int ih, int tw, int th, int& ix, int& iy, int& tx, int& ty) const;

protected:
  ~FAbstractButton() override;

  // Each listener in order; the count is read when the dispatch starts, and a list that
  // shrinks meanwhile ends the dispatch at its new end. Null entries are skipped.
  virtual void fireActionPerformed(FActionEvent& event);
  virtual void fireItemStateChanged(FItemEvent& event);
  // With a command: its localized id and, when it has a shortcut, " (shortcut)".
  virtual void updateToolTipText();

  // Fires an action with this button as source, then runs the bound command through the
  // command server (held for the call; nothing without one).
  void actAndRunCommand();
  // Stores the selected state without repainting or telling anyone (initial states).
  void storeSelected(bool selected) { m_selected = selected; }
  // Sets the rollover state alone: no repaint, no event (menu entries light up this way).
  void setRollover(bool rollover) { m_rollover = rollover; }
  // Fills the whole window with the background colour (push and toggle buttons).
  void clearBackground(FGraphics& g);

private:
  void setImage(ImageSlot slot, wxImage* image);
  void setRecordId(ImageSlot slot, const wxString& id, bool loadNow);
  // Deletes image when the button owns it and no slot holds it any more.
  void dropIfUnused(wxImage* image);
  void loadImage(ImageSlot slot);
  bool isOver() const { return m_rollover && m_rolloverEnabled; }

  wxString m_text;
  wxString m_ids[7];
  BitmapInfo* m_records[7] = {};  // the resource server's
  wxImage* m_images[7] = {};
  QsArray<wxImage*> m_ownedImages;  // handed to the plain setters, each once
  bool m_textPainted = true;
  bool m_iconPainted = true;
  bool m_resourcesEnabled = false;
  bool m_rolloverEnabled = true;
  bool m_selected = false;
  Alignment m_horizontalAlignment = ALIGN_CENTER;
  Alignment m_verticalAlignment = ALIGN_CENTER;
  Position m_horizontalTextPosition = POSITION_CENTER;
  Position m_verticalTextPosition = POSITION_CENTER;
  int m_imageTextGap = 2;
  int m_margins[4] = {};  // top, left, bottom, right
  bool m_rollover = false;
  FCommand* m_command = nullptr;  // one reference held
  QsArray<FActionListener*> m_actionListeners;  // no references
  QsArray<FItemListener*> m_itemListeners;      // no references
};

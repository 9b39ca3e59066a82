#pragma once

#include "framework/widgets/FWindow.h"

class FFormat;
class FInputTextEvent;
class FInputTextListener;
class wxTextCtrl;

// An editable text kept by the framework object and shown and edited by the native text
// control made by build (only for a component with a parent). A change made in the control,
// typed or written by setText, comes back as the component's text and goes to the input-text
// listeners once. Escape puts back the text the component had when it last gained the focus.
class FTextComponent : public FWindow {
public:
  explicit FTextComponent(FWindow* parent);

  // The component's own margins, used by the preferred size.
  void setMargin(int top, int left, int bottom, int right) override;
  void getMargin(int& top, int& left, int& bottom, int& right) const override;
  void paintImmediately() override;
  // Escape pressed restores the saved text; then the key listeners.
  void processKeyEvent(FKeyEvent& e) override;
  // Focus gained saves the text; then the focus listeners.
  void processWindowFocusEvent(FWindowEvent& e) override;

  virtual void setEditable(bool editable);
  virtual bool isEditable() const { return m_editable; }
  // Empty without a control.
  virtual wxString getSelectedText() const;
  virtual void setSelectedTextColor(const Color& c) { m_selectedTextColor = c; }
  virtual Color getSelectedTextColor() const { return m_selectedTextColor; }
  virtual void setSelectectionColor(const Color& c) { m_selectionColor = c; }
  virtual Color getSelectionColor() const { return m_selectionColor; }
  // Stores; with a control and delegation on, writes it into the control, which reports the
  // change back.
  virtual void setText(const wxString& text);
  virtual const wxString& getText() const { return m_text; }
  virtual void select(int from, int to);
  virtual void selectAll();
  // Null ignored, duplicates kept.
  virtual void addInputTextListener(FInputTextListener* l) { m_inputTextListeners.add(l, true); }
  // Removes every entry of l.
  virtual void removeInputTextListener(FInputTextListener* l) { m_inputTextListeners.remove(l); }
  virtual void removeAllInputTextListeners() { m_inputTextListeners.clear(); }
  virtual int getNumberOfInputTextListeners() const { return m_inputTextListeners.size(); }
  virtual FInputTextListener* getInputTextListener(int i) const { return m_inputTextListeners.get(i); }
  // Type 0 caret moved, 1 text changed; others ignored.
  virtual void processInputTextEvent(FInputTextEvent& e);
  // Listeners in order, those not listening skipped.
  virtual void fireCaretPositionChanged(FInputTextEvent& e);
  virtual void fireInputTextChanged(FInputTextEvent& e);

  wxTextCtrl* getTextControl() const;
  const wxString& getSavedText() const { return m_savedText; }

protected:
  ~FTextComponent() override;

  // Makes the control with the toolkit style (0 or multi-line) under the parent's peer and
  // writes the text into it; nothing without a parent peer or with a control already there.
  bool buildControl(long style);
  // The preferred size of the text with margins and 6 pixels of width.
  void computeTextPreferredSize();

private:
  bool m_editable = true;
  int m_top = 0;
  int m_left = 0;
  int m_bottom = 0;
  int m_right = 0;
  Color m_selectedTextColor;
  Color m_selectionColor;
  wxString m_text;
  wxString m_savedText;
  ListenerList<FInputTextListener> m_inputTextListeners;
};

// One line of text.
class FTextField : public FTextComponent {
public:
  FTextField(FWindow* parent, const wxString& text) : FTextComponent(parent) { setText(text); }

  void build() override;
  bool computePreferredSize(int& w, int& h) override;

protected:
  ~FTextField() override = default;
};

// Several lines; Return adds a line break. Its preferred size, once computed, stays until
// invalidatePreferredSize.
class FTextArea : public FTextComponent {
public:
  FTextArea(FWindow* parent, const wxString& text) : FTextComponent(parent) { setText(text); }

  void build() override;
  bool computePreferredSize(int& w, int& h) override;

protected:
  ~FTextArea() override = default;
};

// One line whose typed characters and text a format filters and corrects.
class FFormattedTextField : public FTextField {
public:
  FFormattedTextField(FWindow* parent, FFormat* format);

  void build() override;
  void setText(const wxString& text) override { FTextField::setText(text); }
  // Takes a reference (null allowed) and hands the format to the control.
  void setFormat(FFormat* format);
  FFormat* getFormat() const { return m_format; }

protected:
  ~FFormattedTextField() override;

private:
  FFormat* m_format = nullptr;  // one reference held
};

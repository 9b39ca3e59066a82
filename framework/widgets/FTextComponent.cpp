/*
 * Keeps a text in the framework object and mirrors it in a native control once build has made one.
 * Text set by the program is stored and written to the control, whose change event stores the
 * resulting value and tells the listeners. Text typed by the user takes the same way back, with
 * delegation switched off so that it is not written to the control again. Without a control the
 * text is simply stored, and build hands it over later.
 */
#include "framework/widgets/FTextComponent.h"

#include "framework/foundation/FEvent.h"
#include "framework/foundation/FEventListener.h"
#include "framework/foundation/FFormat.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/widgets/FTextCtrlWx.h"

FTextComponent::FTextComponent(FWindow* parent) : FWindow(parent) {
  setFocusable(true);
  setBackgroundColor(Color(203 / 255.0f, 207 / 255.0f, 218 / 255.0f, 1.0f));
}

FTextComponent::~FTextComponent() { m_inputTextListeners.clear(); }

wxTextCtrl* FTextComponent::getTextControl() const { return dynamic_cast<wxTextCtrl*>(getWxObject()); }

bool FTextComponent::buildControl(long style) {
  // A component has at most one control, and none while its parent has no native window to hold
  // it.
  if (!getParent() || getWxObject()) return false;
  wxWindow* parentPeer = getParent()->getWxWindow();
  if (!parentPeer) return false;
  auto* control = new FTextCtrlWx(this, parentPeer, style);
  setWxObject(control);
  FWindowWx::takeWindowState(this, control);
  // Writing the value raises the control's text event, so text set before build comes back through
  // OnTextChanged and reaches the listeners.
  control->SetValue(m_text);
  return true;
}

void FTextComponent::setMargin(int top, int left, int bottom, int right) {
  m_top = top, m_left = left, m_bottom = bottom, m_right = right;
}

void FTextComponent::getMargin(int& top, int& left, int& bottom, int& right) const {
  top = m_top, left = m_left, bottom = m_bottom, right = m_right;
}

void FTextComponent::paintImmediately() {
  if (wxTextCtrl* control = getTextControl()) control->Update();
}

void FTextComponent::processKeyEvent(FKeyEvent& e) {
  // Event 1 is a key press and 27 is Escape. The text is restored before the base handling, so key
  // listeners already see the old text. Focus on "ab", type "c", press Escape: the text is "ab"
  // again.
  if (e.getKeyEvent() == 1 && e.getKeyCode() == 27) setText(m_savedText);
  FWindow::processKeyEvent(e);
}

void FTextComponent::processWindowFocusEvent(FWindowEvent& e) {
  // Id 4 is the one the control sends from OnSetFocus; its focus loss, 5, leaves the saved text
  // alone.
  if (e.getId() == 4) m_savedText = m_text;
  FWindow::processWindowFocusEvent(e);
}

void FTextComponent::setEditable(bool editable) {
  m_editable = editable;
  if (wxTextCtrl* control = getTextControl()) control->SetEditable(editable);
}

wxString FTextComponent::getSelectedText() const {
  wxTextCtrl* control = getTextControl();
  return control ? control->GetStringSelection() : wxString();
}

void FTextComponent::setText(const wxString& text) {
  m_text = text;
  // Delegation is off while the control reports its own change; writing the text back then would
  // raise another text event and start the cycle again.
  if (wxTextCtrl* control = getTextControl(); control && isDelegationEnabled()) control->SetValue(text);
}

void FTextComponent::select(int from, int to) {
  if (wxTextCtrl* control = getTextControl()) control->SetSelection(from, to);
}

// The toolkit reads -1, -1 as the whole text.
void FTextComponent::selectAll() { select(-1, -1); }

void FTextComponent::processInputTextEvent(FInputTextEvent& e) {
  if (e.getTypeID() == 0)
    fireCaretPositionChanged(e);
  else if (e.getTypeID() == 1)
    fireInputTextChanged(e);
}

void FTextComponent::fireCaretPositionChanged(FInputTextEvent& e) {
  m_inputTextListeners.dispatch(true, [&](FInputTextListener* l) { l->onCaretPositionChanged(e); });
}

void FTextComponent::fireInputTextChanged(FInputTextEvent& e) {
  m_inputTextListeners.dispatch(true, [&](FInputTextListener* l) { l->onInputTextChanged(e); });
}

void FTextComponent::computeTextPreferredSize() {
  int w = 0, h = 0;
  // An empty text is measured as one character.
  getStringSize(m_text.empty() ? wxString("1") : m_text, w, h);
  storePreferredSize(m_left + m_right + w + 6, m_top + m_bottom + h);
}

void FTextField::build() { buildControl(0); }

bool FTextField::computePreferredSize(int& w, int& h) {
  // Measured anew on each call, so a field follows its text unless the user fixed the size.
  if (!isUserPreferredSize()) computeTextPreferredSize();
  getPreferredSize(w, h);
  return true;
}

void FTextArea::build() { buildControl(wxTE_MULTILINE); }

bool FTextArea::computePreferredSize(int& w, int& h) {
  getPreferredSize(w, h);
  // Only a stored size of 0 by 0 counts as not yet computed, so later text does not resize the
  // area.
  if (w == 0 && h == 0) {
    computeTextPreferredSize();
    getPreferredSize(w, h);
  }
  return true;
}

FFormattedTextField::FFormattedTextField(FWindow* parent, FFormat* format) : FTextField(parent, wxString()) {
  setFormat(format);
}

FFormattedTextField::~FFormattedTextField() {
  if (m_format) m_format->unref();
}

void FFormattedTextField::build() {
  FTextField::build();
  // The control exists only after the base build; a format set earlier is handed over here.
  if (auto* control = dynamic_cast<FTextCtrlWx*>(getWxObject())) control->setFormat(m_format);
}

void FFormattedTextField::setFormat(FFormat* format) {
  // Referencing first keeps the format alive when the same one is set again. The control takes a
  // reference of its own.
  if (format) format->ref();
  if (m_format) m_format->unref();
  m_format = format;
  if (auto* control = dynamic_cast<FTextCtrlWx*>(getWxObject())) control->setFormat(format);
}

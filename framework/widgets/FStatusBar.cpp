/*
 * Shows its text through one label, which build creates and lets the border layout stretch over
 * the whole bar.
 */
#include "framework/widgets/FStatusBar.h"

#include "framework/widgets/FBorderLayout.h"
#include "framework/widgets/FLabel.h"

FStatusBar::~FStatusBar() {
  if (m_label) m_label->unref();
}

void FStatusBar::build() {
  FWindow::build();
  // A repeated build still runs the base build but keeps the existing label with its text and
  // layout.
  if (m_label) return;
  auto* layout = new FBorderLayout(0, 0);
  setLayout2(layout);
  m_label = new FLabel(this);
  m_label->ref();
  m_label->build();
  m_label->setHorizontalAlignment(ALIGN_LEFT);
  m_label->setMargin(0, 0, 0, 0);
  m_label->setVisible(true);
  layout->addContainer(m_label, FBorderLayout::BORDER_CENTER, ALIGN_CENTER, FILL_BOTH);
}

void FStatusBar::displayInformation(const wxString& text) {
  if (m_label) m_label->setText(text);
}

wxString FStatusBar::getText() const { return m_label ? m_label->getText() : wxString(); }

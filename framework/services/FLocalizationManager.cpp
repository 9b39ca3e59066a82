#include "framework/services/FLocalizationManager.h"

FLocalizationManager::FLocalizationManager() : ParamListener(wxString()) { m_texts.reserve(100); }

FLocalizationManager::~FLocalizationManager() = default;

void FLocalizationManager::addText(const wxString& id, const wxString& value) { m_texts[id] = value; }

const wxString& FLocalizationManager::getText(const wxString& id) {
  const wxString& text = m_texts[id];
  return text.empty() ? id : text;
}

/*
 * Keeps one map from id to image pointer, created at first use, and reads it with find so that
 * unknown ids add no entries.
 */
#include "framework/widgets/FWidgetImages.h"

#include <map>

namespace {

std::map<wxString, wxImage*>& imageTable() {
  static std::map<wxString, wxImage*> table;
  return table;
}

}  // namespace

wxImage* FWidgetImages::getImage(const wxString& id) {
  const auto& table = imageTable();
  const auto found = table.find(id);
  return found == table.end() ? nullptr : found->second;
}

void FWidgetImages::setImage(const wxString& id, wxImage* image) {
  if (image)
    imageTable()[id] = image;
  else
    imageTable().erase(id);
}

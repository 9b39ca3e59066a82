#include "framework/widgets/FWidgetImages.h"

#include "framework/widgets/FGraphics.h"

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

void FWidgetImages::paintImage(FGraphics& g, wxImage* image, int x, int y) {
  g.drawImage(image, IMAGE_PLAIN, x, y);
}

#include "framework/widgets/WidgetImages.h"

namespace {

const WidgetImageSource s_defaultImageSource;
const WidgetImageSource* s_installedImageSource = nullptr;

}  // namespace

wxImage* WidgetImageSource::getImage(const wxString&) const { return nullptr; }

BitmapInfo* WidgetImageSource::getBitmapInfo(const wxString&) const { return nullptr; }

wxImage* WidgetImageSource::getRecordImage(BitmapInfo*) const { return nullptr; }

void WidgetImageSource::blit(FGraphics& g, wxImage* image, eImageState look, int x, int y) const {
  g.drawImage(image, look, x, y);
}

const WidgetImageSource& WidgetImageSource::get() {
  return s_installedImageSource ? *s_installedImageSource : s_defaultImageSource;
}

const WidgetImageSource* WidgetImageSource::install(const WidgetImageSource* source) {
  const WidgetImageSource* previous = s_installedImageSource;
  s_installedImageSource = source;
  return previous;
}

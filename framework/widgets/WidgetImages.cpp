/*
 * Forwards image lookups to the resource server and drawing to FGraphics, behind one process-wide
 * pointer that get reads at every call, so an installed source takes effect at once.
 */
#include "framework/widgets/WidgetImages.h"

#include "framework/services/ResourceServer.h"

namespace {

const WidgetImageSource s_defaultImageSource;
const WidgetImageSource* s_installedImageSource = nullptr;

}  // namespace

wxImage* WidgetImageSource::getImage(const wxString& id) const { return ResourceServer::getImage(id); }

BitmapInfo* WidgetImageSource::getBitmapInfo(const wxString& id) const {
  return ResourceServer::getBitmapInfo(id);
}

wxImage* WidgetImageSource::getRecordImage(BitmapInfo* record) const {
  return record ? record->getBitmap() : nullptr;
}

void WidgetImageSource::blit(FGraphics& g, wxImage* image, eImageState look, int x, int y) const {
  g.drawImage(image, look, x, y);
}

const WidgetImageSource& WidgetImageSource::get() {
  return s_installedImageSource ? *s_installedImageSource : s_defaultImageSource;
}

// The source must outlive its installation. A null answer means the default was in use, and
// passing it back restores that.
const WidgetImageSource* WidgetImageSource::install(const WidgetImageSource* source) {
  const WidgetImageSource* previous = s_installedImageSource;
  s_installedImageSource = source;
  return previous;
}

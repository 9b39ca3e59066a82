#pragma once

#include "framework/widgets/FGraphics.h"

#include <wx/string.h>

class BitmapInfo;
class wxImage;

// Where the widgets take their resource images from, and how a plain image is blitted: the
// one seam between the widgets and the resource server with its blitter. The default source
// answers the resource server's named images and records; a plain image is drawn through
// FGraphics in the look asked for (plain, highlighted or disabled), standing in for the
// blitter's generated bitmaps. Tests install their own source.
class WidgetImageSource {
public:
  virtual ~WidgetImageSource() = default;
  // ResourceServer::getImage: owned by the source.
  virtual wxImage* getImage(const wxString& id) const;
  // ResourceServer::getBitmapInfo: owned by the source.
  virtual BitmapInfo* getBitmapInfo(const wxString& id) const;
  // The image a record draws (BitmapInfo::getBitmap), its device bitmap prepared for the
  // background colour in the disabled look or as is.
  virtual wxImage* getRecordImage(BitmapInfo* record) const;
  // The blitter: the bitmap generated from image in look (generateBitmap, generateHighlight,
  // generateDisabled), blitted at (x, y) with its mask.
  virtual void blit(FGraphics& g, wxImage* image, eImageState look, int x, int y) const;

  // The installed source; the default one when none is installed.
  static const WidgetImageSource& get();
  // Installs source (not owned; null restores the default) and answers the previous one.
  static const WidgetImageSource* install(const WidgetImageSource* source);
};

#include "framework/foundation/FImage.h"

#include <wx/image.h>

FImage::FImage(const wxString& id) : m_id(id) {}

FImage::~FImage() { delete getImage(); }

void FImage::setImage(wxImage* image) {
  wxImage* old = getImage();
  if (old == image) return;
  setWxObject(image);
  delete old;
}

wxImage* FImage::getImage() const { return static_cast<wxImage*>(getWxObject()); }

int FImage::getWidth() const {
  wxImage* image = getImage();
  return image && image->IsOk() ? image->GetWidth() : 0;
}

int FImage::getHeight() const {
  wxImage* image = getImage();
  return image && image->IsOk() ? image->GetHeight() : 0;
}

/*
 * Ties a wxBitmap to the object's toolkit pointer and owns it, so a bitmap handed over must not be
 * deleted elsewhere.
 */
#include "framework/foundation/FImage.h"

#include <wx/bitmap.h>

FImage::FImage(const wxString& id) : m_id(id) {}

FImage::~FImage() { delete getBitmap(); }

void FImage::setBitmap(wxBitmap* bitmap) {
  wxBitmap* old = getBitmap();
  // Without this test, setting the same bitmap again would delete the one still attached.
  if (old == bitmap) return;
  setWxObject(bitmap);
  delete old;
}

wxBitmap* FImage::getBitmap() const { return static_cast<wxBitmap*>(getWxObject()); }

int FImage::getWidth() const {
  wxBitmap* bitmap = getBitmap();
  return bitmap && bitmap->IsOk() ? bitmap->GetWidth() : 0;
}

int FImage::getHeight() const {
  wxBitmap* bitmap = getBitmap();
  return bitmap && bitmap->IsOk() ? bitmap->GetHeight() : 0;
}

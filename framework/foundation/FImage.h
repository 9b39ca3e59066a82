#pragma once

#include "framework/foundation/FDelegationObject.h"

#include <wx/string.h>

class wxBitmap;

// A named image of the image server. Its toolkit object is the wxBitmap the image server
// attaches (setBitmap); the bitmap is deleted with the FImage.
class FImage : public FDelegationObject {
public:
  explicit FImage(const wxString& id);
  FImage(const FImage&) = delete;
  FImage& operator=(const FImage&) = delete;

  void build() override {}

  const wxString& getId() const { return m_id; }
  // Takes ownership of bitmap; the previous one is deleted.
  void setBitmap(wxBitmap* bitmap);
  // Null when no image was loaded.
  wxBitmap* getBitmap() const;
  // The attached bitmap's size, 0 without one.
  int getWidth() const;
  int getHeight() const;

protected:
  ~FImage() override;

private:
  wxString m_id;
};

#pragma once

#include "framework/foundation/FDelegationObject.h"

#include <wx/string.h>

class wxImage;

// A named image of the image server. Its toolkit object is a wxImage that the image server
// attaches (setImage) and that is deleted with the FImage.
class FImage : public FDelegationObject {
public:
  explicit FImage(const wxString& id);
  FImage(const FImage&) = delete;
  FImage& operator=(const FImage&) = delete;

  void build() override {}

  const wxString& getId() const { return m_id; }
  // Takes ownership of image; the previous one is deleted.
  void setImage(wxImage* image);
  wxImage* getImage() const;
  // The attached image's size, 0 without one.
  int getWidth() const;
  int getHeight() const;

protected:
  ~FImage() override;

private:
  wxString m_id;
};

#pragma once

#include <wx/string.h>

class wxImage;

// Where the self-drawn widgets take their resource images from while the resource server
// does not serve them yet: a process-wide table of images by id. The table does not own its
// images; an id without an image gives null, and a missing image is not drawn. Once the
// resource server exists, getImage asks it and this file goes.
namespace FWidgetImages {
wxImage* getImage(const wxString& id);
// Null takes the id out of the table.
void setImage(const wxString& id, wxImage* image);
}  // namespace FWidgetImages

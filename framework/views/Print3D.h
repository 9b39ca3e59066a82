#pragma once

#include <wx/string.h>

// The body of the script built-in "print-3d": on the current view's graphic driver, when there is
// a view, clears the picture, prints text at window position (x, y) in the colour (r, g, b, a),
// and shows it. The text is printed as it stands: a "%" in it is no format directive.
// Answers whether there was a view to print on.
bool print3D(const wxString& text, int x, int y, float r, float g, float b, float a);

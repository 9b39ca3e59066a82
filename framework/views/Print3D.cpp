/*
 * Clears the current view's picture, prints one text and displays it, or returns false before
 * touching anything when there is no driver.
 */
#include "framework/views/Print3D.h"

#include "framework/foundation/Framework.h"
#include "framework/views/FView.h"

bool print3D(const wxString& text, int x, int y, float r, float g, float b, float a) {
  FView* view = Framework::getCurrentView();
  GraphicDriver* driver = view ? view->getGraphicDriver() : nullptr;
  if (!driver) return false;
  driver->clear(-1);
  driver->print(float(x), float(y), 0.0f, 1.0f, r, g, b, a, L"%ls", text.wc_str());
  driver->display(true);
  return true;
}

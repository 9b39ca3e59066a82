/*
 * Keeps the static pointer to the newest splash screen, which an older one's destructor leaves
 * alone.
 */
#include "framework/widgets/FSplashScreen.h"

FSplashScreen* FSplashScreen::s_splashScreen = nullptr;

FSplashScreen::FSplashScreen(const wxString& imageId, int delay) : FImageFrame(imageId, delay) {
  setBorderPainted(BORDER_NONE);
  s_splashScreen = this;
}

FSplashScreen::~FSplashScreen() {
  if (s_splashScreen == this) s_splashScreen = nullptr;
}

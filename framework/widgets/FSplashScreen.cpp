#include "framework/widgets/FSplashScreen.h"

FSplashScreen* FSplashScreen::s_splashScreen = nullptr;

FSplashScreen::FSplashScreen(const wxString& imageId, int delayMs)
    : m_imageId(imageId), m_delayMs(delayMs) {
  s_splashScreen = this;
}

FSplashScreen::~FSplashScreen() {
  if (s_splashScreen == this) s_splashScreen = nullptr;
}

bool FSplashScreen::build() {
  // No named image is kept yet.
  m_hasImage = false;
  return m_hasImage;
}

void FSplashScreen::start(bool) {}

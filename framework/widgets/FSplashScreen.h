#pragma once

#include "framework/widgets/FImageFrame.h"

// The image frame shown while the program starts, without the drawn rectangle. The last one
// constructed is the splash screen (getSplashScreen) until it goes.
class FSplashScreen : public FImageFrame {
public:
  FSplashScreen(const wxString& imageId, int delay);

  static FSplashScreen* getSplashScreen() { return s_splashScreen; }

protected:
  ~FSplashScreen() override;

private:
  static FSplashScreen* s_splashScreen;
};

#pragma once

#include "core/MultiRefObject.h"

#include <wx/string.h>

// The picture shown while the program starts: the named resource image of its id with one line
// of text (the version), closed by its timer. Named images are not kept yet, so the image is
// never found and nothing is shown: start leaves the splash screen hidden and makes no window.
// The last one constructed is the splash screen (getSplashScreen) until it is deleted.
class FSplashScreen : public MultiRefObject {
public:
  enum TextPosition { POSITION_CENTER = 0, POSITION_TOP = 1, POSITION_LEFT = 2 };

  FSplashScreen(const wxString& imageId, int delayMs);
  FSplashScreen(const FSplashScreen&) = delete;
  FSplashScreen& operator=(const FSplashScreen&) = delete;

  // Looks the image up; false when there is none to show.
  bool build();
  void setText(const wxString& text) { m_text = text; }
  const wxString& getText() const { return m_text; }
  void setHorizontalTextPosition(int position) { m_horizontalTextPosition = position; }
  int getHorizontalTextPosition() const { return m_horizontalTextPosition; }
  const wxString& getImageId() const { return m_imageId; }
  int getDelay() const { return m_delayMs; }
  // Shows the picture until the delay has passed (with the timer) or it is clicked; without an
  // image nothing is shown.
  void start(bool withTimer);
  bool isShowing() const { return false; }

  static FSplashScreen* getSplashScreen() { return s_splashScreen; }

protected:
  ~FSplashScreen() override;

private:
  wxString m_imageId;
  int m_delayMs;
  wxString m_text;
  int m_horizontalTextPosition = POSITION_CENTER;
  bool m_hasImage = false;

  static FSplashScreen* s_splashScreen;
};

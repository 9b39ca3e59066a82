// The check, before drawing, whether the image files of the textures changed on disk while the
// program was left: one question for all of them, then each is read again or its new time kept.

#include "plugins/RenderPlug/VxRenderOGL15.h"

#include "framework/services/DiskServer.h"
#include "framework/services/FLocalizationServer.h"
#include "kernel/KMessageServer.h"
#include "applayer/corvane/VpMainFrame.h"
#include "applayer/corvane/VxImageServer.h"
#include "applayer/plugrite/VxImage.h"

#include <wx/datetime.h>

#include <cstdint>

namespace {

// The answer of the question dialogs that means yes.
constexpr int kAnswerYes = 4;

// Set while a check runs: a redraw during its question must not ask again.
bool s_checkingImages = false;

class ImageCheckRunning {
public:
  ImageCheckRunning() { s_checkingImages = true; }
  ~ImageCheckRunning() { s_checkingImages = false; }
  ImageCheckRunning(const ImageCheckRunning&) = delete;
  ImageCheckRunning& operator=(const ImageCheckRunning&) = delete;
};

// A file time as the images record it: seconds, kept within 32 bits.
uint32_t recordedSeconds(const wxDateTime& time) {
  if (!time.IsValid() || time.GetTicks() < 0) return 0;
  const int64_t ticks = time.GetTicks();
  return ticks > int64_t(UINT32_MAX) ? UINT32_MAX : uint32_t(ticks);
}

}  // namespace

void VxRenderOGL15::checkModifiedImages() {
  if (s_checkingImages) return;
  ImageCheckRunning running;
  bool asked = false;
  int answer = 0;
  // The count is read again at each step: items may go while the question is shown.
  for (int32_t i = 0; i < VxImageServer::getNumImages(); ++i) {
    VxImage* image = VxImageServer::getImage(i);
    if (!image || image->getFileName().empty()) continue;
    const wxString file = wxString::FromUTF8(image->getFileName().c_str());
    const wxDateTime time = DiskServer::getModificationTime(file);
    if (!DiskServer::isFileExists(file)) {
      image->setModificationTime(recordedSeconds(time));
      continue;
    }
    if (!time.IsValid() || int64_t(time.GetTicks()) <= int64_t(image->getModificationTime())) continue;
    if (!asked) {
      answer = KMessageServer::displayRemovableQuestionDialog(
          L"ask-reload-image", L"%ls", FLocalizationServer::getText("reload-image").wc_str());
      asked = true;
    }
    // Read again or not (a file that no longer reads keeps the image), the image is now at least
    // as new as the file, so that the same change is not reported again.
    if (answer == kAnswerYes) VxImageServer::reloadImage(i);
    if (image->getModificationTime() < recordedSeconds(time))
      image->setModificationTime(recordedSeconds(time));
  }
}

void VxRenderOGL15::checkImagesIfNeeded() {
  VpMainFrame* frame = VpMainFrame::getMainFrame();
  if (!frame || !frame->needsImageCheck()) return;
  checkModifiedImages();
  frame->setImageCheckNeeded(false);
}

// The check of the textures' image files before drawing: one question however many files
// changed, reload or keep the new times, missing files, re-entry, and the main frame's request.

#include <gtest/gtest.h>

#include "framework/testing/RecordingMessageManager.h"
#include "kernel/KMessageServer.h"
#include "applayer/corvane/VpMainFrame.h"
#include "applayer/corvane/VxImageServer.h"
#include "applayer/plugrite/VxImage.h"
#include "applayer/plugrite/VxTexture.h"
#include "applayer/plugrite/VxTextureServer.h"
#include "plugins/RenderPlug/VxRenderOGL15.h"

#include <wx/image.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <utime.h>

namespace fs = std::filesystem;

namespace {

// A message manager whose question runs the check again, as a redraw behind the dialog would.
class ReenteringMessageManager : public RecordingMessageManager {
public:
  int displayRemovableQuestionDialog(const wchar_t* key, const wchar_t* text) override {
    keys.push_back(key);
    if (reenter) VxRenderOGL15::checkModifiedImages();
    return RecordingMessageManager::displayRemovableQuestionDialog(key, text);
  }
  bool reenter = false;
  std::vector<std::wstring> keys;

protected:
  ~ReenteringMessageManager() override = default;
};

class ImageCheck : public ::testing::Test {
protected:
  void SetUp() override {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
    VxTextureServer::removeAll();
    folder = fs::temp_directory_path() / ("quadrel-image-check-" + std::to_string(getpid()));
    fs::create_directories(folder);
    messages = new ReenteringMessageManager;
    KMessageServer::setMessageManager(messages);
  }
  void TearDown() override {
    VxTextureServer::removeAll();
    KMessageServer::setMessageManager(nullptr);
    fs::remove_all(folder);
  }

  // A w x 1 grey picture written at the given file time.
  std::string writePicture(const std::string& name, int w, time_t written) {
    const std::string path = (folder / name).string();
    wxImage picture(w, 1);
    EXPECT_TRUE(picture.SaveFile(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG));
    setFileTime(path, written);
    return path;
  }
  static void setFileTime(const std::string& path, time_t written) {
    utimbuf times{written, written};
    ASSERT_EQ(utime(path.c_str(), &times), 0);
  }
  // An image read from the file, in the texture server as an image item (index) and behind a
  // texture (index + 1).
  VxImage* addImage(const std::string& path) {
    auto* image = new VxImage;
    EXPECT_TRUE(image->load(path));
    VxTextureServer::add(image);
    auto* texture = new VxTexture;
    texture->setImage(image);
    VxTextureServer::add(texture);
    return image;
  }

  fs::path folder;
  ReenteringMessageManager* messages = nullptr;
  // Files of an hour ago.
  const time_t past = time(nullptr) - 3600;
  // A time after every time the images were given so far: a file another program writes then.
  static time_t later(int seconds = 0) { return time_t(VxMaterialItem::nextTime()) + 100 + seconds; }
};

TEST_F(ImageCheck, TheImagesOfTheServerAreItsImageItemsAndTheTexturesImages) {
  VxImage* image = addImage(writePicture("a.png", 4, past));
  VxTextureServer::add(new VxTexture);
  ASSERT_EQ(VxImageServer::getNumImages(), 3);
  EXPECT_EQ(VxImageServer::getImage(0), image);
  EXPECT_EQ(VxImageServer::getImage(1), image);
  EXPECT_EQ(VxImageServer::getImage(2), nullptr);
  EXPECT_EQ(VxImageServer::getImage(3), nullptr);
  EXPECT_EQ(VxImageServer::getImage(-1), nullptr);
  EXPECT_FALSE(VxImageServer::reloadImage(2));
  // An image read from a file is newer than the file: nothing to ask.
  EXPECT_GE(image->getModificationTime(), uint32_t(past));
  VxRenderOGL15::checkModifiedImages();
  EXPECT_TRUE(messages->calls.empty());
}

// Two changed files, one question; yes reads both again, anything else keeps their new times.
// Either way the next check asks nothing.
TEST_F(ImageCheck, TwoChangedFilesRaiseOneQuestion) {
  for (const int answer : {4, 0}) {
    SCOPED_TRACE(answer);
    VxTextureServer::removeAll();
    messages->calls.clear();
    messages->keys.clear();
    messages->answer = answer;
    const std::string a = writePicture("a.png", 4, past), b = writePicture("b.png", 5, past);
    VxImage* first = addImage(a);
    VxImage* second = addImage(b);
    // Both files written again later, wider.
    const time_t aWritten = later(), bWritten = later(100);
    writePicture("a.png", 8, aWritten);
    writePicture("b.png", 9, bWritten);
    VxRenderOGL15::checkModifiedImages();
    ASSERT_EQ(messages->calls.size(), 1u);
    EXPECT_EQ(messages->calls[0].operation, "removableQuestionDialog");
    EXPECT_EQ(messages->calls[0].text, L"reload-image");
    EXPECT_EQ(messages->keys[0], L"ask-reload-image");
    EXPECT_EQ(first->getWidth(), answer == 4 ? 8 : 4);
    EXPECT_EQ(second->getWidth(), answer == 4 ? 9 : 5);
    EXPECT_EQ(first->getModificationTime(), uint32_t(aWritten));
    EXPECT_EQ(second->getModificationTime(), uint32_t(bWritten));
    VxRenderOGL15::checkModifiedImages();
    EXPECT_EQ(messages->calls.size(), 1u);
  }
}

// A deleted file records the time reported for it (the present) and raises no question; an
// image without a file name is left alone.
TEST_F(ImageCheck, AMissingFileRecordsTheReportedTime) {
  const std::string a = writePicture("a.png", 4, past);
  VxImage* image = addImage(a);
  auto* unnamed = new VxImage;
  unnamed->create(2, 2, VxSdkImage::RGB);
  const uint32_t unnamedTime = unnamed->getModificationTime();
  VxTextureServer::add(unnamed);
  fs::remove(a);
  const time_t before = time(nullptr);
  VxRenderOGL15::checkModifiedImages();
  EXPECT_TRUE(messages->calls.empty());
  EXPECT_GE(image->getModificationTime(), uint32_t(before));
  EXPECT_LE(image->getModificationTime(), uint32_t(time(nullptr)) + 10);
  EXPECT_EQ(unnamed->getModificationTime(), unnamedTime);
  // An edit after the recorded time still counts as later (the textures upload it).
  const uint32_t recorded = image->getModificationTime();
  image->touch();
  EXPECT_GT(image->getModificationTime(), recorded);
}

// A check started while one asks its question returns at once: still one question.
TEST_F(ImageCheck, ACheckDuringTheQuestionReturnsAtOnce) {
  VxImage* image = addImage(writePicture("a.png", 4, past));
  writePicture("a.png", 6, later());
  messages->reenter = true;
  messages->answer = 4;
  VxRenderOGL15::checkModifiedImages();
  EXPECT_EQ(messages->calls.size(), 1u);
  EXPECT_EQ(image->getWidth(), 6);
}

// The main frame asks for a check once it is activated again, until a check ran.
TEST_F(ImageCheck, TheMainFrameAsksForACheckAfterItsActivation) {
  VxImage* image = addImage(writePicture("a.png", 4, past));
  auto* frame = new VpMainFrame(nullptr, wxString());
  frame->ref();
  ASSERT_EQ(VpMainFrame::getMainFrame(), frame);
  EXPECT_FALSE(frame->needsImageCheck());
  frame->onActivated(false);
  EXPECT_FALSE(frame->needsImageCheck());
  writePicture("a.png", 7, later());
  // No activation: no check.
  VxRenderOGL15::checkImagesIfNeeded();
  EXPECT_TRUE(messages->calls.empty());
  frame->onActivated(true);
  EXPECT_TRUE(frame->needsImageCheck());
  messages->answer = 4;
  VxRenderOGL15::checkImagesIfNeeded();
  EXPECT_EQ(messages->calls.size(), 1u);
  EXPECT_EQ(image->getWidth(), 7);
  EXPECT_FALSE(frame->needsImageCheck());
  frame->unref();
  EXPECT_EQ(VpMainFrame::getMainFrame(), nullptr);
}

}  // namespace


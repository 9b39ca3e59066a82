/*
 * Maps image names to cache entries, each tied to a file path, and turns an entry into an FImage
 * when it is first asked for. load reads the list files and registers names and paths only;
 * getImage later decodes the file and keeps the result in the entry. The highlighted form is kept
 * beside it, while disabled forms are not stored. The static map owns the entries, so replacing or
 * clearing them also drops their references on the images.
 */
#include "framework/services/FImageServer.h"

#include "framework/foundation/FFile.h"
#include "framework/foundation/FImage.h"
#include "framework/services/BlitterServer.h"
#include "framework/services/FResourceServer.h"
#include "framework/services/ResourceEntryFile.h"
#include "framework/widgets/FWxUtilities.h"

#include <wx/bitmap.h>
#include <wx/image.h>

FImageServer::FImageHashMap FImageServer::m_images;
wxString FImageServer::m_directory;
wxString FImageServer::m_applicationDirectory;
wxString FImageServer::m_themeDirectory;

FImageCache::~FImageCache() {
  if (m_image) m_image->unref();
  if (m_highlighted) m_highlighted->unref();
}

const wxString& FImageServer::getDirectory() {
  // An empty path means not yet chosen, so setting an empty one makes the next call derive it
  // again.
  if (m_directory.empty()) m_directory = FResourceServer::getDirectory() + FFile::PATH_SEPARATOR + "pic";
  return m_directory;
}

const wxString& FImageServer::getApplicationDirectory() {
  // Derived once from getDirectory and then kept: a later setDirectory does not move this folder,
  // so the image folder has to be set before the first use.
  if (m_applicationDirectory.empty())
    m_applicationDirectory = getDirectory() + FFile::PATH_SEPARATOR + "Default";
  return m_applicationDirectory;
}

const wxString& FImageServer::getThemeDirectory() {
  if (m_themeDirectory.empty()) m_themeDirectory = getDirectory() + FFile::PATH_SEPARATOR + "Standard";
  return m_themeDirectory;
}

bool FImageServer::load() {
  wxInitAllImageHandlers();
  QsArray<wxString> lists;
  FFile::lists(FFilenameFilter(getDirectory(), "*.lst"), lists);
  for (const wxString& list : lists) parseFile(list);
  return true;
}

void FImageServer::parseFile(const wxString& path) {
  if (!FFile::exists(path) || FFile::isDirectory(path)) return;
  std::string bytes;
  if (!readResourceFile(path, bytes)) return;
  readResourceEntries(bytes, [](const wxString& name, const wxString& body) {
    wxString words[1];
    int count = 0;
    splitResourceWords(body, words, 1, count);
    // A body of "open" gives "open.png". The application folder is tried first, so a file there
    // hides one of the same name in the theme folder.
    const wxString file = (count ? words[0] : wxString()) + ".png";
    if (!isContainedResourceName(file)) return false;
    for (const wxString& folder : {getApplicationDirectory(), getThemeDirectory()}) {
      if (FFile::exists(folder, file)) {
        addImage(name, folder + FFile::PATH_SEPARATOR + file);
        return true;
      }
    }
    return false;  // a file in neither folder ends the list
  });
}

void FImageServer::addImage(const wxString& name, const wxString& file) {
  auto found = m_images.find(name);
  if (found != m_images.end()) {
    // Deleting the entry drops its references, so an image obtained from getImage must be
    // referenced by whoever keeps it beyond this point.
    delete found->second;
    m_images.erase(found);
  }
  m_images.emplace(name, new FImageCache(name, file));
}

void FImageServer::clear() {
  for (auto& entry : m_images) delete entry.second;
  m_images.clear();
}

FImage* FImageServer::getImage(const wxString& name) {
  if (name.empty()) return nullptr;
  const auto found = m_images.find(name);
  if (found == m_images.end()) return nullptr;
  FImageCache* entry = found->second;
  // A missing file leaves m_image null and is looked for again on the next request. A file that
  // fails to decode leaves an empty FImage in the entry and is not read again.
  if (!entry->m_image && FFile::fileExists(entry->m_file)) {
    wxImage loaded;
    loadBoundedPng(entry->m_file, loaded);
    entry->m_image = new FImage(name);
    entry->m_image->ref();
    // A file that does not load gives an image without content.
    if (loaded.IsOk()) entry->m_image->setBitmap(new wxBitmap(loaded));
  }
  return entry->m_image;
}

FImage* FImageServer::generateHighlightedImage(FImage* image) {
  if (!image) return nullptr;
  const auto found = m_images.find(image->getId());
  // An image the registry did not make has no entry to keep its highlighted form in.
  if (found == m_images.end()) return nullptr;
  FImageCache* entry = found->second;
  // The entry is found by id alone, so once a highlighted form exists it is returned whatever
  // bitmap the passed image holds now.
  if (entry->m_highlighted) return entry->m_highlighted;
  const wxBitmap* bitmap = image->getBitmap();
  if (!bitmap || !bitmap->IsOk()) return nullptr;
  // ConvertToImage yields separate pixels, so highlighting them leaves the source bitmap as it is.
  wxImage pixels = bitmap->ConvertToImage();
  BlitterServer::highlightPixels(pixels);
  entry->m_highlighted = new FImage(wxString());
  entry->m_highlighted->ref();
  entry->m_highlighted->setBitmap(new wxBitmap(pixels));
  return entry->m_highlighted;
}

FImage* FImageServer::generateDisabledImage(FImage* image, const Color& background) {
  if (!image) return nullptr;
  const wxBitmap* bitmap = image->getBitmap();
  if (!bitmap || !bitmap->IsOk()) return nullptr;
  wxImage pixels = bitmap->ConvertToImage();
  BlitterServer::disablePixels(pixels, FWxUtilities::convertColor(background));
  // Unlike the cached forms, this image gets no reference here.
  auto* disabled = new FImage(wxString());
  disabled->setBitmap(new wxBitmap(pixels));
  return disabled;
}

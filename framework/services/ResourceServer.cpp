/*
 * Reads the small text files that name texts, images, themes and languages, keeps their entries in
 * static tables, and answers look-ups by key. Entries go into sorted bucket lists first, and a
 * separate step copies their addresses into the arrays the searches use, so an entry is found only
 * after that step. An image list gives just names and numbers: the PNG is opened when a record's
 * image is first asked for, with the folder of the theme current at that moment. Device bitmaps
 * are made from that image later still and are counted across all records, so that too many of
 * them trigger a common release. Themes should be read before images are requested, and languages
 * before texts are loaded, because both loaders look up a folder or suffix there.
 */
#include "framework/services/ResourceServer.h"

#include "framework/foundation/Framework.h"
#include "framework/foundation/MessageFunctions.h"
#include "framework/services/BlitterServer.h"
#include "framework/services/CursorServer.h"
#include "framework/services/DiskServer.h"
#include "framework/services/ResourceEntryFile.h"
#include "kernel/KMessageServer.h"

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/ffile.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <cwctype>

ResourceServer::Bucket<TranslateInfo> ResourceServer::m_textTable[kBuckets];
ResourceServer::Bucket<BitmapInfo> ResourceServer::m_bitmapTable[kBuckets];
std::vector<std::unique_ptr<LanguageInfo>> ResourceServer::m_languages;
std::vector<std::unique_ptr<ThemeInfo>> ResourceServer::m_themes;
wxString ResourceServer::m_currentLanguage;
wxString ResourceServer::m_currentTheme = "standard";
wxString ResourceServer::m_themesFile = "quadrel.themes";
wxString ResourceServer::m_startupTheme = "standard";
// Raised by the BitmapInfo constructor and lowered by releaseAllDynamicDatas, not by the
// destructor.
int ResourceServer::m_numberOfBitmaps = 0;
int ResourceServer::m_numberOfDCBitmaps = 0;

namespace {

const wxString kThemeChoiceFile = "quadrel.init";
const wxString kLanguagesFile = "quadrel.lang";

// Windows code page 1252 (codes 128 to 255) to Mac OS Roman.
const unsigned char kWinToMac[128] = {
    128, 129, 226, 196, 132, 201, 160, 224, 246, 228, 138, 220, 206, 141, 142, 143,
    144, 212, 213, 210, 211, 165, 208, 209, 247, 170, 154, 221, 207, 157, 158, 217,
    202, 193, 162, 163, 164, 180, 166, 164, 172, 169, 187, 199, 194, 173, 168, 248,
    161, 177, 178, 179, 171, 181, 166, 225, 252, 185, 188, 200, 188, 189, 190, 192,
    203, 231, 229, 204, 128, 129, 174, 130, 233, 131, 230, 232, 237, 234, 235, 236,
    208, 132, 241, 238, 239, 205, 133, 215, 175, 244, 242, 243, 134, 221, 222, 167,
    136, 135, 137, 139, 138, 140, 190, 141, 143, 142, 144, 145, 147, 146, 148, 149,
    240, 150, 152, 151, 153, 155, 154, 214, 191, 157, 156, 158, 159, 253, 254, 216};

// The two overloads let the insertion and search templates serve both record types; a new record
// type needs its own.
const wxString& keyOf(const TranslateInfo& r) { return r.key; }
const wxString& keyOf(const BitmapInfo& r) { return r.getName(); }

// Inserted after the records of an equal key, so that the bucket stays sorted.
template <class Record>
void insertSorted(std::vector<std::unique_ptr<Record>>& list, std::unique_ptr<Record> record) {
  const wxString& key = keyOf(*record);
  // The comparison must be the same case-sensitive Cmp that dichoSearch uses, or the bisection
  // would miss records.
  const auto at = std::upper_bound(list.begin(), list.end(), key,
                                   [](const wxString& k, const std::unique_ptr<Record>& r) {
                                     return k.Cmp(keyOf(*r)) < 0;
                                   });
  // Only the owning pointers shift here. The records stay where they are on the heap, so addresses
  // already held in a look-up array remain good after an insertion.
  list.insert(at, std::move(record));
}

template <class Record>
void rebuildLookup(const std::vector<std::unique_ptr<Record>>& list, std::vector<Record*>& lookup) {
  // The array borrows its pointers from list, in the same order, which is what makes it sorted. It
  // has to be cleared or rebuilt whenever records are destroyed.
  lookup.clear();
  lookup.reserve(list.size());
  for (const auto& record : list) lookup.push_back(record.get());
}

// An image list body: a word and four decimal integers, read as "%ls %d %d %d %d" reads them:
// each number its leading sign and digits, a number that does not read ending the reading; the
// numbers not read stay 0. Read in place: the lists hold thousands of entries.
void readImageBody(const wxString& body, wxString& file, int* numbers) {
  const wchar_t* p = body.wc_str();
  const auto skipSpace = [&p] {
    while (*p && std::iswspace(wint_t(*p))) ++p;
  };
  skipSpace();
  const wchar_t* start = p;
  while (*p && !std::iswspace(wint_t(*p))) ++p;
  file.assign(start, size_t(p - start));
  // For example "ok 6 12 -3 1" gives the file "ok" and 6, 12, -3, 1. With "ok 6 12x 3" the 12 is
  // stored before the x ends the reading, so the numbers are 6, 12, 0, 0.
  for (int i = 0; i < 4; ++i) {
    skipSpace();
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (!std::iswdigit(wint_t(*p))) return;
    long value = 0;
    for (; std::iswdigit(wint_t(*p)); ++p)
      if (value < 100000000000L) value = value * 10 + (*p - '0');
    numbers[i] = int(negative ? -value : value);
    if (*p && !std::iswspace(wint_t(*p))) return;
  }
}

// The record of a name (ignoring case) in a list of themes or languages; null when none.
template <class Record>
Record* findNamed(const std::vector<std::unique_ptr<Record>>& list, const wxString& name) {
  // A linear scan, so the first record of a matching name wins; the add methods call it to keep
  // names unique.
  for (const auto& record : list)
    if (record->name.CmpNoCase(name) == 0) return record.get();
  return nullptr;
}

// The name at index of a list of themes or languages; empty out of range.
template <class Record>
wxString nameAt(const std::vector<std::unique_ptr<Record>>& list, int index) {
  // The sign is tested before the cast, since a negative index would turn into a huge size_t.
  return index >= 0 && size_t(index) < list.size() ? list[size_t(index)]->name : wxString();
}

// The files of pattern (a folder and a name pattern), in the search's order.
std::vector<wxString> findFiles(const wxString& pattern) {
  std::vector<wxString> files;
  // findNextFile takes no argument, so the state of the search is held outside this function.
  // Gathering all paths before returning lets the callers open files without a search still in
  // progress.
  for (wxString path = DiskServer::findFirstFile(pattern, DiskServer::FILES_ONLY); !path.empty();
       path = DiskServer::findNextFile())
    files.push_back(path);
  return files;
}

}  // namespace

// ---- Buckets --------------------------------------------------------------------------------

int ResourceServer::bucketOf(const wxString& key) {
  if (key.empty()) return 26;
  // Insertion and look-up share this function, so the bucket need not be alphabetical, just the
  // same both times. "button" goes to 1 and "Button" to 26; a key starting with U+0161 has the low
  // byte 0x61 and lands in bucket 0 beside the "a" keys.
  const unsigned low = static_cast<unsigned>(key[0].GetValue()) & 0xFF;
  return low >= 'a' && low <= 'z' ? int(low - 'a') : 26;
}

// Bisects the look-up array, not the list. Among equal keys it returns whichever the middle meets
// first: with two equal records alone in a bucket that is the first (middle 0), with three it is
// the second (middle 1). Duplicate keys therefore have no fixed winner.
template <class Record>
Record* ResourceServer::dichoSearch(const std::vector<Record*>& lookup, const wxString& key) {
  int low = 0, high = int(lookup.size()) - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const int compare = key.Cmp(keyOf(*lookup[middle]));
    if (compare == 0) return lookup[middle];
    if (compare < 0) high = middle - 1;
    else low = middle + 1;
  }
  return nullptr;
}

// Needed after any batch of addTextEntry calls; until then getText answers from the previous
// arrays.
void ResourceServer::buildTextLookups() {
  for (auto& bucket : m_textTable) rebuildLookup(bucket.list, bucket.lookup);
}

void ResourceServer::buildBitmapLookups() {
  for (auto& bucket : m_bitmapTable) rebuildLookup(bucket.list, bucket.lookup);
}

// ---- Start-up and release -------------------------------------------------------------------

void ResourceServer::build() {
  // The file names come from setPreferenceThemesFile, which has to be called earlier to have an
  // effect. An unreadable themes file does not stop the start: the theme then has no folder, and
  // image loading can still fall back on the shared folders. Languages and texts are not loaded
  // here.
  getAllThemesFromDisk();
  setCurrentTheme(getCurrentThemeFromDisk());
  loadBitmapResources();
}

// Pointers and references obtained earlier from getText, getBitmapInfo or getImage are dangling
// after this call.
void ResourceServer::releaseAll() {
  for (auto& bucket : m_textTable) bucket.lookup.clear();
  releaseTextResources();
  releaseDynamicDatas();
  m_languages.clear();
  m_themes.clear();
}

// ---- Themes ---------------------------------------------------------------------------------

void ResourceServer::setPreferenceThemesFile(const wxString& themesFile,
                                             const wxString& startupTheme) {
  // Stores the names without reading anything; the next build makes use of them.
  m_themesFile = themesFile;
  m_startupTheme = startupTheme;
}

void ResourceServer::saveCurrentThemeToDisk() {
  wxString path = Framework::findFile(kThemeChoiceFile);
  if (path.empty())
    path = (DiskServer::canWriteInTheDirectoryRootOfApp() ? DiskServer::getAppPath() + "/"
                                                          : Framework::getCurrentUserHome()) +
           kThemeChoiceFile;
  wxLogNull quiet;  // a choice file that cannot be written is skipped
  wxFFile file;
  if (!file.Open(path, "w")) return;
  const wxString theme = m_currentTheme.empty() ? m_startupTheme : m_currentTheme;
  const wxString line = "@THEME " + theme;
  // The buffer holds the UTF-8 form, and its length counts bytes, not characters, which is what
  // Write needs for a theme name outside ASCII.
  const wxScopedCharBuffer bytes = line.utf8_str();
  file.Write(bytes.data(), bytes.length());
  file.Close();
}

bool ResourceServer::getAllThemesFromDisk() {
  std::string bytes;
  if (!readResourceFile(Framework::getDataScriptPath() + m_themesFile, bytes)) return false;
  ResourceLineReader reader(bytes);
  while (reader.hasMore()) {
    const wxString line = reader.readLine();
    if (line.StartsWith("//")) continue;
    wxString words[3];
    int count = 0;
    // Words after the third are ignored, and an empty line gives a count of 0 and is passed over
    // below.
    splitResourceWords(line, words, 3, count);
    if (count < 3) continue;
    // The folder is checked here, once, because loadImageFile later joins it to the image folder
    // without another test.
    if (!isContainedResourceName(words[2])) {
      KMessageServer::displayLog(L"RS: theme folder '%ls' refused", words[2].wc_str());
      continue;
    }
    addTheme(words[0], words[1], words[2]);
  }
  return true;
}

bool ResourceServer::addTheme(const wxString& name, const wxString& file, const wxString& folder) {
  if (ThemeInfo* theme = findNamed(m_themes, name)) {
    theme->file = file;
    return true;
  }
  // Themes keep the order of the file, and that order is the index getTheme takes.
  m_themes.push_back(std::make_unique<ThemeInfo>(ThemeInfo{name, file, folder}));
  return true;
}

int ResourceServer::getNumberOfThemes() { return int(m_themes.size()); }

wxString ResourceServer::getTheme(int index) { return nameAt(m_themes, index); }

wxString ResourceServer::getFilenameFromTheme(const wxString& name) {
  const ThemeInfo* theme = findNamed(m_themes, name);
  return theme ? theme->file : wxString();
}

wxString ResourceServer::getFolderFromTheme(const wxString& name) {
  const ThemeInfo* theme = findNamed(m_themes, name);
  return theme ? theme->folder : wxString();
}

bool ResourceServer::setCurrentTheme(const wxString& name) {
  // Accepts a name that is not in the list; its folder is then empty. Images already loaded stay
  // as they are, because getBitmap loads only while a record has no image.
  m_currentTheme = name;
  return true;
}

// ---- Languages ------------------------------------------------------------------------------

bool ResourceServer::isFrenchLanguage(int language) {
  switch (language) {
    case wxLANGUAGE_FRENCH:
    case wxLANGUAGE_FRENCH_BELGIAN:
    case wxLANGUAGE_FRENCH_CANADIAN:
    case wxLANGUAGE_FRENCH_LUXEMBOURG:
    case wxLANGUAGE_FRENCH_MONACO:
    case wxLANGUAGE_FRENCH_SWISS:
      return true;
    default:
      return false;
  }
}

void ResourceServer::initDefaultLanguage() {
  // A language chosen earlier through setCurrentLanguage is kept.
  if (!m_currentLanguage.empty()) return;
  m_currentLanguage = isFrenchLanguage(wxLocale::GetSystemLanguage()) ? "french" : "english";
}

int ResourceServer::getAllLanguagesFromDisk() {
  // Done before the file is opened, so that a current language is set even when the method returns
  // 0.
  initDefaultLanguage();
  std::string bytes;
  if (!readResourceFile(Framework::getDataScriptPath() + kLanguagesFile, bytes)) return 0;
  ResourceLineReader reader(bytes);
  while (reader.hasMore()) {
    const wxString line = reader.readLine();
    // Two words and the space between them take at least three characters, as in "a b", so a
    // shorter line cannot hold an entry.
    if (line.StartsWith("//") || line.length() <= 2) continue;
    wxString words[2];
    int count = 0;
    splitResourceWords(line, words, 2, count);
    if (count < 2) continue;
    addLanguage(words[0], words[1]);
  }
  return 1;
}

bool ResourceServer::addLanguage(const wxString& name, const wxString& suffix) {
  // The first entry of a name stays untouched, unlike addTheme, where a later one replaces the
  // file.
  if (findNamed(m_languages, name)) return true;
  m_languages.push_back(std::make_unique<LanguageInfo>(LanguageInfo{name, suffix}));
  return true;
}

int ResourceServer::getNumberOfLanguages() { return int(m_languages.size()); }

wxString ResourceServer::getLanguage(int index) { return nameAt(m_languages, index); }

wxString ResourceServer::getSuffixFromLanguage(const wxString& name) {
  const LanguageInfo* language = findNamed(m_languages, name);
  return language ? language->suffix : wxString();
}

bool ResourceServer::setCurrentLanguage(const wxString& name) {
  // Texts in memory do not change with the name. To switch, call releaseTextResources and then
  // loadTextResources; loading alone would put the new texts beside the old ones under equal keys.
  m_currentLanguage = name;
  return true;
}

// ---- Texts ----------------------------------------------------------------------------------

bool ResourceServer::loadTextResources() {
  const wxString suffix = getSuffixFromLanguage(getCurrentLanguage());
  const wxString textFolder = Framework::getDataTextPath();
  const wxString folder = textFolder + suffix + "/";
  const wxString pattern = !suffix.empty() && DiskServer::isDirectoryExists(folder)
                               ? folder + "*." + suffix
                               : textFolder + "en/*.en";
  // A file that cannot be read is logged and the remaining ones are still loaded.
  for (const wxString& path : findFiles(pattern))
    if (!addTextFile(path)) printLog(L"RS: Can't load '%ls'", path.wc_str());
  buildTextLookups();
  return true;
}

bool ResourceServer::addTextFile(const wxString& path) {
  std::string bytes;
  if (!readResourceFile(path, bytes)) return false;
  // addTextEntry answers true each time, so the reading runs to the end of the file.
  readResourceEntries(bytes, [](const wxString& key, const wxString& body) { return addTextEntry(key, body); });
  return true;
}

bool ResourceServer::addTextEntry(const wxString& key, const wxString& text) {
  insertSorted(m_textTable[bucketOf(key)].list, std::make_unique<TranslateInfo>(TranslateInfo{key, text}));
  return true;
}

const wxString& ResourceServer::getText(const wxString& key) {
  const TranslateInfo* found = dichoSearch(m_textTable[bucketOf(key)].lookup, key);
  // The result refers either to the stored text or to the caller's own key. Copy it if the key is
  // a temporary, or if the texts may be released while it is in use.
  return found && !found->text.empty() ? found->text : key;
}

void ResourceServer::releaseTextResources() {
  for (auto& bucket : m_textTable) {
    bucket.list.clear();
    bucket.lookup.clear();
  }
}

// ---- Character conversion -------------------------------------------------------------------

void ResourceServer::convertWinASCIIToAlienASCII(unsigned int& code) {
  // The range test also keeps the index within the table's 128 entries, 0 to 127.
  if (code >= 128 && code <= 255) code = kWinToMac[code - 128];
}

void ResourceServer::convertWinASCIIToAlienASCII(wxString& text) {
  for (auto it = text.begin(); it != text.end(); ++it) {
    unsigned int code = static_cast<unsigned int>((*it).GetValue());
    if (code < 128 || code > 255) continue;
    convertWinASCIIToAlienASCII(code);
    *it = wxUniChar(code);
  }
}

// ---- Images ---------------------------------------------------------------------------------

bool ResourceServer::loadBitmapResources() {
  // The count restarts while the lists are not emptied here, so a reload should follow
  // releaseDynamicDatas; otherwise the old records remain beside the new ones.
  m_numberOfBitmaps = 0;
  for (const wxString& path : findFiles(Framework::getDataPicPath() + "*.lst")) addBitmapFile(path);
  buildBitmapLookups();
  return true;
}

bool ResourceServer::addBitmapFile(const wxString& path) {
  std::string bytes;
  if (!readResourceFile(path, bytes)) return false;
  readResourceEntries(bytes, [](const wxString& key, const wxString& body) {
    wxString file;
    int numbers[4] = {0, 0, 0, 0};
    // The numbers are, in order, type, hot spot x, hot spot y and scale mode, so "ok 6 12 3 2" is
    // a type 6 image with its hot spot at (12, 3) and scale mode 2.
    readImageBody(body, file, numbers);
    if (!isContainedResourceName(file)) {
      KMessageServer::displayLog(L"RS: image file '%ls' refused", file.wc_str());
      // True means go on: one refused name drops its own entry, whereas false would end the
      // reading of the whole list.
      return true;
    }
    auto record = std::make_unique<BitmapInfo>(key, file, numbers[0], numbers[1], numbers[2], numbers[3]);
    insertSorted(m_bitmapTable[bucketOf(key)].list, std::move(record));
    return true;
  });
  return true;
}

void ResourceServer::scaleForScreen(int w, int h, int screenWidth, int& newW, int& newH) {
  newW = w;
  newH = h;
  // On a screen 640 pixels wide the factor is 0.5, and an image of 101 x 33 becomes 50 x 16. A
  // side of 1 becomes 0, which the caller has to catch before rescaling.
  if (screenWidth >= 1280) return;
  const float factor = float(screenWidth) / 1280.0f;
  newW = int(float(w) * factor);
  newH = int(factor * float(h));
}

// Turns a file name into an image with its drawing settings, without touching any record. The
// meaning of x depends on type: for type 4 its low 8 bits are the alpha level (300 gives 44), and
// the other image types do not use it here.
bool ResourceServer::loadImageFile(const wxString& name, const wxString& file, int type, int x,
                                   int scaleMode, int width, int height, LoadedImage& out) {
  const wxString folder = Framework::getDataPicPath();
  const wxString theme = getFolderFromTheme(getCurrentTheme());
  if (type == 3) {
    // A cursor; nothing is stored in the record.
    wxCursor* cursor = CursorServer::createCursorFromResourceFile(name, folder + theme + "/" + file + ".cur");
    // Recorded before the cursor is destroyed, since the call serves only to learn whether it can
    // be made.
    const bool made = cursor != nullptr;
    CursorServer::destroyCursor(cursor);
    return made;
  }
  // An image with a separate mask image is not supported.
  if (type == 7) return false;
  // The current theme's folder comes first, then the two shared ones. The first file that exists
  // is final: if it fails to decode, the later candidates are not tried.
  const wxString candidates[] = {folder + theme + "/" + file + ".png",
                                 folder + "Default/" + file + ".png", folder + "Old/" + file + ".png"};
  const wxString* found = nullptr;
  for (const wxString& candidate : candidates)
    if (DiskServer::isFileExists(candidate)) {
      found = &candidate;
      break;
    }
  if (!found) {
    KMessageServer::displayLog(L"Unknown file %ls.png", file.wc_str());
    return false;
  }
  wxImage image;
  if (!loadBoundedPng(*found, image)) return false;

  // Mode 1 needs an explicit size. loadBitmap passes 0 for both sides, so a listed image with mode
  // 1 keeps its own size, and only addBitmapEntry can supply one.
  if (scaleMode == 1 && width != 0 && height != 0) {
    image.Rescale(width, height, wxIMAGE_QUALITY_NORMAL);
  } else if (scaleMode == 2) {
    int sx = 0, sy = 0, screenWidth = 0, screenHeight = 0, depth = 0;
    Framework::getScreenInfos(sx, sy, screenWidth, screenHeight, depth, false, false);
    int newW = 0, newH = 0;
    scaleForScreen(image.GetWidth(), image.GetHeight(), screenWidth, newW, newH);
    if ((newW != image.GetWidth() || newH != image.GetHeight()) && newW != 0 && newH != 0)
      image.Rescale(newW, newH, wxIMAGE_QUALITY_NORMAL);
  }

  // Starts from the defaults (no mask pointer, alpha level 255), so the cases below set just what
  // differs. Types 0, 1, 2 and 6 also make black the transparent colour.
  out = LoadedImage();
  switch (type) {
    case 0: image.SetMaskColour(0, 0, 0); out.blitMode = 1; break;
    case 1: case 6: image.SetMaskColour(0, 0, 0); out.blitMode = 2; break;
    case 2: image.SetMaskColour(0, 0, 0); out.blitMode = 4; break;
    case 4: out.blitMode = 4; out.alphaLevel = static_cast<unsigned char>(x & 0xFF); break;
    case 5: out.blitMode = 16; break;
    default: out.blitMode = 1; break;
  }
  // wxImage copies share their pixel data by reference count, so the data outlives the local
  // image.
  out.image = new wxImage(image);
  // The mask pointer leads into the image's own alpha data. It must not be freed separately and is
  // good only as long as that image; taking it after the rescaling matters, because rescaling
  // replaces the data.
  if (type == 2 && out.image->HasAlpha()) out.alphaMask = out.image->GetAlpha();
  return true;
}

bool ResourceServer::loadBitmap(BitmapInfo* info) {
  if (!info) return false;
  LoadedImage loaded;
  // The record's hot spot x goes in as x, so a type 4 entry carries its alpha level in that field.
  // Type 3 reports success without an image, hence the second test: such a record never gets one
  // from here.
  if (!loadImageFile(info->m_name, info->m_file, info->m_type, info->m_hotX, info->m_scaleMode, 0,
                     0, loaded) ||
      !loaded.image)
    return false;
  info->setBitmap(loaded.image);
  // Must follow setBitmap at once, as the former mask pointed into the image just replaced.
  info->m_alphaMask = loaded.alphaMask;
  info->m_alphaLevel = loaded.alphaLevel;
  info->m_blitMode = loaded.blitMode;
  info->m_cursor = nullptr;
  return true;
}

bool ResourceServer::addBitmapEntry(const wxString& name, const wxString& file, int type, int x,
                                    int y, int scaleMode, int width, int height) {
  if (!isContainedResourceName(file)) {
    KMessageServer::displayLog(L"RS: image file '%ls' refused", file.wc_str());
    return false;
  }
  LoadedImage loaded;
  if (!loadImageFile(name, file, type, x, scaleMode, width, height, loaded)) return false;
  if (type == 3) return true;  // a cursor was made; nothing is added
  const bool hot = type == 6;
  // For types other than 6, -10000 falls below the -32 limit of addBitmapInfoEntry and leaves the
  // hot spot at (0, 0). The record stays out of look-ups until the arrays are rebuilt.
  if (!addBitmapInfoEntry(name, loaded.image, nullptr, loaded.alphaMask, loaded.alphaLevel,
                          loaded.blitMode, false, file, hot ? x : -10000, hot ? y : -10000)) {
    // Ownership passes only on success; after a refusal, as for an empty name, the image still
    // belongs to this method.
    delete loaded.image;
    return false;
  }
  return true;
}

bool ResourceServer::addBitmapInfoEntry(const wxString& name, wxImage* image, wxCursor* cursor,
                                        unsigned char* alphaMask, unsigned char alphaLevel,
                                        uint32_t blitMode, bool rebuild, const wxString& file,
                                        int hotX, int hotY) {
  if (name.empty()) return false;
  // Type and scale mode are 0 whatever the image was made from. If image is null, the first
  // getBitmap loads file as a type 0 image at its own size.
  auto record = std::make_unique<BitmapInfo>(name, file, 0, 0, 0, 0);
  record->m_image = image;
  record->m_cursor = cursor;
  record->m_alphaMask = alphaMask;
  record->m_alphaLevel = alphaLevel;
  record->m_blitMode = blitMode;
  if (hotX > -32) {
    record->m_hotX = hotX;
    record->m_hotY = hotY;
  }
  insertSorted(m_bitmapTable[bucketOf(name)].list, std::move(record));
  // A rebuild goes through all 27 buckets, so when adding many records ask for it with the last
  // one.
  if (rebuild) buildBitmapLookups();
  return true;
}

BitmapInfo* ResourceServer::getBitmapInfo(const wxString& name) {
  return dichoSearch(m_bitmapTable[bucketOf(name)].lookup, name);
}

wxImage* ResourceServer::getImage(const wxString& name) {
  BitmapInfo* info = getBitmapInfo(name);
  return info ? info->getBitmap() : nullptr;
}

unsigned char* ResourceServer::getBitmapMask(const wxString& name) {
  BitmapInfo* info = getBitmapInfo(name);
  if (!info) return nullptr;
  // Called for its effect: the mask is set when the image is loaded, so without this a first
  // request would return null.
  info->getBitmap();
  return info->getAlphaMask();
}

wxCursor* ResourceServer::getBitmapCursor(const wxString& name) {
  BitmapInfo* info = getBitmapInfo(name);
  if (!info) return nullptr;
  // Loading sets the record's cursor to null, so a cursor is returned here only for a record added
  // with both an image and a cursor through addBitmapInfoEntry.
  info->getBitmap();
  return info->getCursor();
}

wxBitmap* ResourceServer::createBitmap(const wxString& name) {
  BitmapInfo* info = getBitmapInfo(name);
  return info ? info->getDCBitmap() : nullptr;
}

int ResourceServer::getDCBitmapLimit() {
  // Device bitmaps were scarce on the Windows 95/98/ME family only.
  static const int limit = (wxGetOsVersion() & wxOS_WINDOWS_9X) ? 10 : 1000;
  return limit;
}

void ResourceServer::cleanDCBitmapsIfALot() {
  // The limit itself is allowed: with 1000, the release comes when 1,001 bitmaps exist and another
  // is requested. It covers the bitmaps of all records, so a wxBitmap pointer should not be kept
  // across a later request for a different one.
  if (m_numberOfBitmaps != 0 && m_numberOfDCBitmaps > getDCBitmapLimit()) releaseAllDCBitmaps();
}

void ResourceServer::releaseAllDCBitmaps() {
  for (auto& bucket : m_bitmapTable)
    for (auto& record : bucket.list) record->releaseDCBitmaps();
}

void ResourceServer::releaseDynamicDatas() {
  for (auto& bucket : m_bitmapTable) {
    // Run explicitly before the list is cleared, because the destructor does not lower the count
    // of records.
    for (auto& record : bucket.list) record->releaseAllDynamicDatas();
    bucket.list.clear();
    // The arrays keep their storage but find nothing.
    bucket.lookup.clear();
  }
}

// ---- BitmapInfo -----------------------------------------------------------------------------

BitmapInfo::BitmapInfo(const wxString& name, const wxString& file, int type, int hotX, int hotY,
                       int scaleMode)
    : m_name(name), m_hotX(hotX), m_hotY(hotY), m_file(file), m_type(type), m_scaleMode(scaleMode) {
  ResourceServer::incNumberOfBitmaps(1);
}

BitmapInfo::~BitmapInfo() {
  // releaseAllDynamicDatas has run for every record the server drops; a record dropped any
  // other way still frees what it owns.
  releaseDCBitmaps();
  BlitterServer::destroyImage(m_image);
}

wxImage* BitmapInfo::getBitmap() {
  // A failure is not remembered: every request tries the file again while there is no image.
  if (!m_image) ResourceServer::loadBitmap(this);
  return m_image;
}

void BitmapInfo::setBitmap(wxImage* image) {
  // Without this test, setting the same image again would destroy it and keep the dead pointer.
  if (image == m_image) return;
  BlitterServer::destroyImage(m_image);
  m_image = image;
}

wxColour& BitmapInfo::getBackColour() {
  // A default-constructed wxColour is not valid, which marks the colour as not yet chosen.
  if (!m_backColour.IsOk()) m_backColour = wxColour(0, 0, 0, 255);
  return m_backColour;
}

wxBitmap* BitmapInfo::getDCBitmap() {
  if (m_dcBitmap) return m_dcBitmap;
  if (!getBitmap()) return nullptr;
  // The clean-up comes before the new bitmap is made, so that the one about to be returned is not
  // released with the rest.
  ResourceServer::cleanDCBitmapsIfALot();
  m_dcBitmap = BlitterServer::generateBitmap(m_image, wxColour(0, 0, 0, 255));
  // Counted only when one was really made, to match the decrement in releaseDCBitmaps.
  if (m_dcBitmap) ResourceServer::incNumberOfDCBitmaps(1);
  return m_dcBitmap;
}

wxBitmap* BitmapInfo::getDCBitmapHighlighted() {
  if (m_dcBitmapHighlighted) return m_dcBitmapHighlighted;
  if (!getBitmap()) return nullptr;
  ResourceServer::cleanDCBitmapsIfALot();
  m_dcBitmapHighlighted = BlitterServer::generateHighlight(m_image);
  if (m_dcBitmapHighlighted) ResourceServer::incNumberOfDCBitmaps(1);
  return m_dcBitmapHighlighted;
}

wxBitmap* BitmapInfo::getDCBitmapDisabled(wxColour& background) {
  if (m_dcBitmapDisabled && background == getBackColour()) return m_dcBitmapDisabled;
  if (!getBitmap()) return nullptr;
  ResourceServer::cleanDCBitmapsIfALot();
  // Tested again because the clean-up above may have released this very bitmap and already
  // uncounted it; otherwise a bitmap made for another colour is replaced here.
  if (m_dcBitmapDisabled) {
    BlitterServer::destroyBitmap(m_dcBitmapDisabled);
    ResourceServer::incNumberOfDCBitmaps(-1);
  }
  // Remembers the colour the bitmap is made for, which the test at the top compares on the next
  // request.
  m_backColour = background;
  m_dcBitmapDisabled = BlitterServer::generateDisabled(m_image, background);
  if (m_dcBitmapDisabled) ResourceServer::incNumberOfDCBitmaps(1);
  return m_dcBitmapDisabled;
}

void BitmapInfo::releaseDCBitmaps() {
  for (wxBitmap** slot : {&m_dcBitmap, &m_dcBitmapHighlighted, &m_dcBitmapDisabled}) {
    if (!*slot) continue;
    ResourceServer::incNumberOfDCBitmaps(-1);
    // The slots are visited again by later calls and by the destructor, so this relies on
    // destroyBitmap setting the pointer it is given to null.
    BlitterServer::destroyBitmap(*slot);
  }
}

void BitmapInfo::releaseAllDynamicDatas() {
  BlitterServer::destroyImage(m_image);
  // The mask pointed into the image just destroyed, so it is dropped without being freed.
  m_alphaMask = nullptr;
  releaseDCBitmaps();
  // Run this once per record: a second call would find nothing to free but would lower the count
  // again.
  ResourceServer::incNumberOfBitmaps(-1);
}

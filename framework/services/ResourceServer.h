#pragma once

#include <wx/colour.h>
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <vector>

class wxBitmap;
class wxCursor;
class wxImage;

// One text of the resource server's text files.
struct TranslateInfo {
  wxString key;
  wxString text;
};

// One language of the languages file: its name and the suffix of its text files and folder.
struct LanguageInfo {
  wxString name;
  wxString suffix;
};

// One theme of the themes file: its name, its script file in the script folder and its image
// folder under the image folder.
struct ThemeInfo {
  wxString name;
  wxString file;
  wxString folder;
};

// One named image: declared by an image list, its image loaded from the current theme's image
// folder on first request, its device bitmaps (plain, highlighted, disabled for one background
// colour) made on request and counted by the server. Owns its image and bitmaps.
class BitmapInfo {
public:
  BitmapInfo(const wxString& name, const wxString& file, int type, int hotX, int hotY, int scaleMode);
  BitmapInfo(const BitmapInfo&) = delete;
  BitmapInfo& operator=(const BitmapInfo&) = delete;
  ~BitmapInfo();

  const wxString& getName() const { return m_name; }
  // The image, loaded through ResourceServer::loadBitmap when there is none yet; null while it
  // cannot be loaded.
  wxImage* getBitmap();
  void setBitmap(wxImage* image);
  // One alpha byte a pixel (type 2 images), owned by the image; null otherwise.
  unsigned char* getAlphaMask() const { return m_alphaMask; }
  wxCursor* getCursor() const { return m_cursor; }
  void getHotSpot(int& x, int& y) const {
    x = m_hotX;
    y = m_hotY;
  }
  uint32_t getBlitMode() const { return m_blitMode; }
  void setBlitMode(uint32_t mode) { m_blitMode = mode; }
  unsigned char getAlphaLevel() const { return m_alphaLevel; }
  // Black until a disabled bitmap is made for another colour.
  wxColour& getBackColour();
  const wxString& getFilename() const { return m_file; }
  int getType() const { return m_type; }
  int getScaleMode() const { return m_scaleMode; }

  // Made on first request and kept; null while the image cannot be loaded.
  wxBitmap* getDCBitmap();
  wxBitmap* getDCBitmapHighlighted();
  // Kept while background stays the same; another colour replaces it.
  wxBitmap* getDCBitmapDisabled(wxColour& background);
  void releaseDCBitmaps();
  // Releases the image and the bitmaps and uncounts the record.
  void releaseAllDynamicDatas();

private:
  friend class ResourceServer;
  wxString m_name;
  wxImage* m_image = nullptr;
  wxBitmap* m_dcBitmap = nullptr;
  wxBitmap* m_dcBitmapHighlighted = nullptr;
  wxBitmap* m_dcBitmapDisabled = nullptr;
  unsigned char* m_alphaMask = nullptr;
  wxCursor* m_cursor = nullptr;
  int m_hotX = 0;
  int m_hotY = 0;
  unsigned char m_alphaLevel = 255;
  // Made on first use: a colour costs an allocation, and lists hold thousands of records.
  wxColour m_backColour;
  uint32_t m_blitMode = 1;
  wxString m_file;
  int m_type = 0;
  int m_scaleMode = 0;
};

// The framework's named resources, all static: texts by key from the text files of the current
// language, named images from the image lists ("*.lst") of the image folder, the languages file
// "quadrel.lang" and the themes file "quadrel.themes" (both in the script folder), the current
// language and theme, and the theme choice file.
//
// Texts and images are kept in 27 buckets each, by the low 8 bits of the key's first character
// ('a' to 'z' give 0 to 25, anything else 26), each sorted by wxString::Cmp. A look-up bisects
// an array of the bucket made when the files were read (or when addBitmapInfoEntry asks for a
// rebuild): a record added without a rebuild stays unseen until the next one.
//
// Names that files give (image files, theme folders) must stay inside their folder: an absolute
// name or one with a ".." part is refused and logged.
class ResourceServer {
public:
  ResourceServer() = delete;

  static constexpr int kBuckets = 27;
  static int bucketOf(const wxString& key);

  // Start-up: the themes file, the start-up theme made current, the image lists.
  static void build();
  // Frees everything read; the current names and the file names stay.
  static void releaseAll();

  // ---- Themes
  static void setPreferenceThemesFile(const wxString& themesFile, const wxString& startupTheme);
  static const wxString& getPreferenceThemesFile() { return m_themesFile; }
  static const wxString& getPreferenceStartupTheme() { return m_startupTheme; }
  static wxString getCurrentThemeFromDisk() { return m_startupTheme; }
  // Writes "@THEME " and the current theme (the start-up theme while it is empty), without a
  // line end, into the theme choice file: the one Framework::findFile finds, else the one in the
  // application folder when it is writable, else the one in the user home; always a full path.
  static void saveCurrentThemeToDisk();
  // Reads the themes file of the script folder: "name file folder" a line, "//" comments; a line
  // of fewer than three words, or whose folder leaves the image folder, adds nothing. False when
  // the file cannot be read.
  static bool getAllThemesFromDisk();
  // A known name (ignoring case) keeps its folder and takes the new file. Always true.
  static bool addTheme(const wxString& name, const wxString& file, const wxString& folder);
  static int getNumberOfThemes();
  static wxString getTheme(int index);
  static wxString getFilenameFromTheme(const wxString& name);
  static wxString getFolderFromTheme(const wxString& name);
  static bool setCurrentTheme(const wxString& name);
  static const wxString& getCurrentTheme() { return m_currentTheme; }

  // ---- Languages
  // Reads the languages file of the script folder: "name suffix" a line, "//" comments; a line
  // of fewer than two words adds nothing. Sets the default language first. 1, or 0 when the
  // file cannot be read.
  static int getAllLanguagesFromDisk();
  // When no language is current: "french" on a French system (any regional form), else
  // "english".
  static void initDefaultLanguage();
  static bool addLanguage(const wxString& name, const wxString& suffix);
  static int getNumberOfLanguages();
  static wxString getLanguage(int index);
  static wxString getSuffixFromLanguage(const wxString& name);
  static bool setCurrentLanguage(const wxString& name);
  static const wxString& getCurrentLanguage() { return m_currentLanguage; }
  // Whether a toolkit language code (wxLanguage) is French or one of its regional forms.
  static bool isFrenchLanguage(int language);

  // ---- Texts
  // Reads every "*.<suffix>" of the text folder's folder of the current language (else
  // "en/*.en"). The working folder is left as it was. True.
  static bool loadTextResources();
  // The key's text, or the key itself when it has none or an empty one.
  static const wxString& getText(const wxString& key);
  static void releaseTextResources();

  // ---- Images
  // Reads every "*.lst" of the image folder. The working folder is left as it was. True.
  static bool loadBitmapResources();
  // Adds a record for a ready image (owned by the record from then on); the hot spot is kept
  // only when hotX > -32. With rebuild, the look-up arrays are made again. False for an empty
  // name.
  static bool addBitmapInfoEntry(const wxString& name, wxImage* image, wxCursor* cursor,
                                 unsigned char* alphaMask, unsigned char alphaLevel,
                                 uint32_t blitMode, bool rebuild, const wxString& file, int hotX,
                                 int hotY);
  static BitmapInfo* getBitmapInfo(const wxString& name);
  static wxImage* getImage(const wxString& name);
  static unsigned char* getBitmapMask(const wxString& name);
  static wxCursor* getBitmapCursor(const wxString& name);
  // The record's device bitmap (not a new one); null for an unknown name.
  static wxBitmap* createBitmap(const wxString& name);
  static int getNumberOfBitmaps() { return m_numberOfBitmaps; }
  static int getNumberOfDCBitmaps() { return m_numberOfDCBitmaps; }
  // More device bitmaps alive than this releases them all.
  static int getDCBitmapLimit();
  static void cleanDCBitmapsIfALot();
  static void releaseAllDCBitmaps();
  static void releaseDynamicDatas();

  // The size an image of w x h takes under scale mode 2 on a screen screenWidth pixels wide:
  // below 1,280 pixels both sides times screenWidth / 1280 (single precision, truncated);
  // unchanged otherwise.
  static void scaleForScreen(int w, int h, int screenWidth, int& newW, int& newH);

  // ---- Packed files (named only; nothing reads them)
  static wxString getPackedTextsFile(bool archive) {
    return archive ? "localization.fatzip:" : "localization.fat";
  }
  static wxString getPackedBitmapsFile(bool archive) {
    return archive ? "graphicdata.fatzip:" : "graphicdata.fat";
  }
  static wxString getPackedBitmapListsFile(bool archive) { return getPackedBitmapsFile(archive); }
  static bool isPackedFilesModeEnabled() { return false; }

  // Windows code page 1252 to Mac OS Roman; codes up to 127 and above 255 stay.
  static void convertWinASCIIToAlienASCII(wxString& text);
  static void convertWinASCIIToAlienASCII(unsigned int& code);

protected:
  static bool addTextFile(const wxString& path);
  static bool addTextEntry(const wxString& key, const wxString& text);
  static bool addBitmapFile(const wxString& path);
  // Loads the image at once and adds its record without rebuilding the look-up arrays.
  static bool addBitmapEntry(const wxString& name, const wxString& file, int type, int x, int y,
                             int scaleMode, int width, int height);
  static bool loadBitmap(BitmapInfo* info);

private:
  friend class BitmapInfo;

  template <class Record>
  struct Bucket {
    std::vector<std::unique_ptr<Record>> list;  // sorted by key
    std::vector<Record*> lookup;                // the list as it was at the last build
  };

  // The image, alpha mask, alpha level and blit mode of a loaded file. False when nothing came.
  struct LoadedImage {
    wxImage* image = nullptr;
    unsigned char* alphaMask = nullptr;
    unsigned char alphaLevel = 255;
    uint32_t blitMode = 1;
  };
  static bool loadImageFile(const wxString& name, const wxString& file, int type, int x,
                            int scaleMode, int width, int height, LoadedImage& out);

  static int incNumberOfBitmaps(int delta) { return m_numberOfBitmaps += delta; }
  static int incNumberOfDCBitmaps(int delta) { return m_numberOfDCBitmaps += delta; }
  static void buildTextLookups();
  static void buildBitmapLookups();
  template <class Record>
  static Record* dichoSearch(const std::vector<Record*>& lookup, const wxString& key);

  static Bucket<TranslateInfo> m_textTable[kBuckets];
  static Bucket<BitmapInfo> m_bitmapTable[kBuckets];
  static std::vector<std::unique_ptr<LanguageInfo>> m_languages;
  static std::vector<std::unique_ptr<ThemeInfo>> m_themes;
  static wxString m_currentLanguage;
  static wxString m_currentTheme;
  static wxString m_themesFile;
  static wxString m_startupTheme;
  static int m_numberOfBitmaps;
  static int m_numberOfDCBitmaps;
};

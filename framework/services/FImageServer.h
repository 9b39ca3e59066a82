#pragma once

#include <wx/string.h>

#include <unordered_map>

class Color;
class FImage;
class wxInputStream;

// One registered image of the image server: its name, its file's full path, the image once
// loaded and its highlighted form once made (one reference held on each).
class FImageCache {
public:
  FImageCache(const wxString& name, const wxString& file) : m_name(name), m_file(file) {}
  FImageCache(const FImageCache&) = delete;
  FImageCache& operator=(const FImageCache&) = delete;
  virtual ~FImageCache();

  const wxString& getName() const { return m_name; }
  const wxString& getFile() const { return m_file; }

private:
  friend class FImageServer;
  wxString m_name;
  wxString m_file;
  FImage* m_image = nullptr;
  FImage* m_highlighted = nullptr;
};

// The registry of named framework images (FImage): the image lists ("*.lst") of the image
// folder name the images, whose PNG files are looked up in the application's image folder
// ("pic/Default"), then the theme's ("pic/Standard"). Images load on first request; the
// highlighted form is made once and kept, the disabled form is made anew for each request. A
// list stops being read at the first entry whose file is in neither folder. All static.
class FImageServer {
public:
  using FImageHashMap = std::unordered_map<wxString, FImageCache*>;

  FImageServer() = delete;

  // Filled on first use from the resource folder.
  static const wxString& getDirectory();
  static void setDirectory(const wxString& directory) { m_directory = directory; }
  static const wxString& getApplicationDirectory();
  static void setApplicationDirectory(const wxString& directory) { m_applicationDirectory = directory; }
  static const wxString& getThemeDirectory();
  static void setThemeDirectory(const wxString& directory) { m_themeDirectory = directory; }

  // Registers the images of every list of the image folder. True.
  static bool load();
  // Replaces an earlier entry of that name.
  static void addImage(const wxString& name, const wxString& file);
  // Loaded on first request; null for an empty or unknown name or a missing file.
  static FImage* getImage(const wxString& name);
  // Kept in the entry of the image's name and made once; null for a missing image, one without
  // a bitmap, or one whose name has no entry.
  static FImage* generateHighlightedImage(FImage* image);
  // A new image owned by the caller; null for a missing image or one without a bitmap.
  static FImage* generateDisabledImage(FImage* image, const Color& background);
  // Forgets every entry (their images lose the entry's reference).
  static void clear();

protected:
  static void parseFile(const wxString& path);

private:
  static FImageHashMap m_images;
  static wxString m_directory;
  static wxString m_applicationDirectory;
  static wxString m_themeDirectory;
};

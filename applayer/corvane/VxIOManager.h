#pragma once

#include <memory>
#include <string>

class VxQdlContents;

// A reader and writer of one document file format. Both answer false with a message in error
// (the file's name and why) and leave nothing half done: a read fills contents only when the
// whole file was read and checked, a write leaves the old file as it was.
class VxDocumentTranslator {
public:
  virtual ~VxDocumentTranslator() = default;
  virtual bool read(const std::string& path, VxQdlContents& contents, std::string& error) = 0;
  virtual bool write(const std::string& path, const VxQdlContents& contents, std::string& error) = 0;
};

// The document translators by file extension (compared without regard to case). The ".qdl"
// translator is there from the first call. All static; destroy frees the translators.
class VxIOManager {
public:
  VxIOManager() = delete;

  // Null when no translator takes the extension (given without its point).
  static VxDocumentTranslator* getTranslator(const std::string& extension);
  // The translator of a file name's extension, or null.
  static VxDocumentTranslator* getTranslatorForFile(const std::string& path);
  // The folder part of a path (before its last '/'), empty for a bare name.
  static std::string folderOf(const std::string& path);
  // Replaces any translator of that extension.
  static void addTranslator(const std::string& extension, std::unique_ptr<VxDocumentTranslator> translator);
  static void destroy();
};

// The ".qdl" translator: whole files read into memory (their size bounds what is allocated),
// written atomically. Both set the contents' folder to the file's.
class VxQdlTranslator : public VxDocumentTranslator {
public:
  bool read(const std::string& path, VxQdlContents& contents, std::string& error) override;
  bool write(const std::string& path, const VxQdlContents& contents, std::string& error) override;
};

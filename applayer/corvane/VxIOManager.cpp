/*
 * Maps lower-case file extensions to document translators and implements the built-in one. Lookups
 * and additions go through registry, which enters the "qdl" translator on its first call; destroy
 * uses the bare table instead, so that it does not create the translator it is about to free. The
 * built-in translator works on whole buffers in memory: a read loads the file and then parses it,
 * a write encodes first and then replaces the file.
 */
#include "applayer/corvane/VxIOManager.h"

#include "applayer/corvane/VxQdlFile.h"
#include "framework/services/DiskServer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Translators = std::map<std::string, std::unique_ptr<VxDocumentTranslator>>;

std::string lowered(std::string text) {
  // std::tolower is undefined for negative values other than EOF, so each byte is taken as
  // unsigned char.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

Translators& translators() {
  static Translators table;
  return table;
}

bool s_builtIn = false;

Translators& registry() {
  if (!s_builtIn) {
    s_builtIn = true;
    translators().emplace("qdl", std::make_unique<VxQdlTranslator>());
  }
  return translators();
}

std::string extensionOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  // A dot in a folder name starts no extension: "/a.b/file" has its last dot at 2 and its last
  // slash at 4, so the answer is empty.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return path.substr(dot + 1);
}

// The whole file; false with the system's reason.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    // The reason is saved before close, which may overwrite errno. A directory can be opened for
    // reading without an error, so EISDIR is supplied here.
    const int saved = fd < 0 || S_ISREG(info.st_mode) ? errno : EISDIR;
    if (fd >= 0) close(fd);
    error = path + ": " + std::strerror(saved);
    return false;
  }
  bytes.resize(size_t(info.st_size));
  size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t n = read(fd, bytes.data() + at, bytes.size() - at);
    // A signal interrupted the read before it delivered anything; the same range is asked for
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    at += size_t(n);
  }
  close(fd);
  // A file that shrank while read is read as it now is.
  bytes.resize(at);
  return true;
}

std::string describe(const VxQdlReadError& e) {
  switch (e.kind) {
    case VxQdlReadError::e_notDocument: return "not a Quadrel document";
    case VxQdlReadError::e_truncated: return "truncated";
    case VxQdlReadError::e_newerVersion:
      return "made by a newer version (file format " + std::to_string(e.major) + "." + std::to_string(e.minor) + ")";
    case VxQdlReadError::e_damaged: return "damaged at chunk \"" + e.tag + "\"";
    case VxQdlReadError::e_none: break;
  }
  return "not read";
}

}  // namespace

VxDocumentTranslator* VxIOManager::getTranslator(const std::string& extension) {
  Translators& table = registry();
  const auto found = table.find(lowered(extension));
  // The table keeps ownership: the pointer holds until its extension is given another translator
  // or destroy runs.
  return found == table.end() ? nullptr : found->second.get();
}

VxDocumentTranslator* VxIOManager::getTranslatorForFile(const std::string& path) {
  const std::string extension = extensionOf(path);
  return extension.empty() ? nullptr : getTranslator(extension);
}

std::string VxIOManager::folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

void VxIOManager::addTranslator(const std::string& extension, std::unique_ptr<VxDocumentTranslator> translator) {
  registry()[lowered(extension)] = std::move(translator);
}

void VxIOManager::destroy() {
  translators().clear();
  // With the flag cleared, the next registry call enters the built-in translator again.
  s_builtIn = false;
}

bool VxQdlTranslator::read(const std::string& path, VxQdlContents& contents, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!readWholeFile(path, bytes, error)) return false;
  contents.folder = VxIOManager::folderOf(path);
  VxQdlReadError why;
  if (vxReadQdl(bytes.data(), bytes.size(), contents, why)) return true;
  error = path + ": " + describe(why);
  return false;
}

bool VxQdlTranslator::write(const std::string& path, const VxQdlContents& contents, std::string& error) {
  std::vector<uint8_t> bytes;
  // Encoding finishes in memory before the disk is touched, so a failure here leaves the old file
  // alone.
  if (!vxWriteQdl(contents, VxIOManager::folderOf(path), bytes, error)) {
    error = path + ": " + error;
    return false;
  }
  return DiskServer::writeFileAtomically(path, bytes.data(), bytes.size(), error);
}

#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// Points HOME and the XDG folders at a fresh temporary folder for the life of a test program,
// so that nothing a test writes for "the user" reaches the real user's folders.
class TemporaryHome {
public:
  TemporaryHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "panelry-home-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    m_root = pattern;
    const std::pair<const char*, const char*> folders[] = {
        {"HOME", ""}, {"XDG_DATA_HOME", ".local/share"}, {"XDG_CONFIG_HOME", ".config"},
        {"XDG_CACHE_HOME", ".cache"}, {"XDG_STATE_HOME", ".local/state"}};
    for (const auto& [variable, folder] : folders) {
      const std::filesystem::path path = m_root / folder;
      std::filesystem::create_directories(path);
      setenv(variable, path.c_str(), 1);
    }
  }
  ~TemporaryHome() {
    std::error_code ignored;
    if (!m_root.empty()) std::filesystem::remove_all(m_root, ignored);
  }
  TemporaryHome(const TemporaryHome&) = delete;
  TemporaryHome& operator=(const TemporaryHome&) = delete;

  const std::filesystem::path& root() const { return m_root; }

private:
  std::filesystem::path m_root;
};

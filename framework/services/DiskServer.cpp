#include "framework/services/DiskServer.h"

#include <filesystem>
#include <system_error>

wxString DiskServer::m_appPath;

wxString DiskServer::getAppPath() { return m_appPath.empty() ? getExecutableDirectory() : m_appPath; }

wxString DiskServer::getExecutableDirectory() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return wxString();
  return wxString(exe.parent_path().wstring());
}

#pragma once

#include "framework/services/DiskServer.h"

#include <wx/filefn.h>
#include <wx/filename.h>

// A temporary folder tree with an application folder "<root>/<app>" made the application's
// folder (DiskServer::setAppPath) for the life of the object; both go away at its end.
class TemporaryAppFolder {
public:
  explicit TemporaryAppFolder(const wxString& app = "bin") {
    m_root = wxFileName::CreateTempFileName("appfolder");
    wxRemoveFile(m_root);
    m_app = m_root + "/" + app;
    wxFileName::Mkdir(m_app, 0777, wxPATH_MKDIR_FULL);
    DiskServer::setAppPath(m_app);
  }
  ~TemporaryAppFolder() {
    DiskServer::setAppPath(wxString());
    wxFileName::Rmdir(m_root, wxPATH_RMDIR_RECURSIVE);
  }
  TemporaryAppFolder(const TemporaryAppFolder&) = delete;
  TemporaryAppFolder& operator=(const TemporaryAppFolder&) = delete;

  const wxString& root() const { return m_root; }
  const wxString& app() const { return m_app; }

private:
  wxString m_root;
  wxString m_app;
};

/*
 * Pins down what the result of loadDynamicLibrary means: whether the file could be loaded, not
 * whether the named function was found in it.
 */
#include "framework/services/DiskServer.h"
#include "framework/services/FDynamicLibraryServer.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>

TEST(FDynamicLibraryServerTest, MissingOrBrokenFileIsFalse) {
  EXPECT_FALSE(FDynamicLibraryServer::loadDynamicLibrary("/no/such/library.so", "dllInit"));
  EXPECT_FALSE(FDynamicLibraryServer::loadDynamicLibrary("", "dllInit"));
  // The file is created empty on disk, so this case covers a path that exists but cannot be
  // loaded, unlike the two above.
  const wxString fake = wxFileName::CreateTempFileName("notalibrary");
  EXPECT_FALSE(FDynamicLibraryServer::loadDynamicLibrary(fake, "dllInit"));
  wxRemoveFile(fake);
}

TEST(FDynamicLibraryServerTest, LibraryWithoutTheFunctionIsTrue) {
  // The test program's own libraries sit in lib/ beside its folder.
  const wxString library = DiskServer::getExecutableDirectory() + "/../lib/libBasalt.so";
  ASSERT_TRUE(wxFileExists(library));
  EXPECT_TRUE(FDynamicLibraryServer::loadDynamicLibrary(library, "noSuchEntryPoint"));
}

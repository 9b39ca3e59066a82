/*
 * Replaces a file's content by writing a temporary neighbour and renaming it over the target. The
 * steps must keep their order: permissions, bytes, flush, close, rename, folder flush. Helpers
 * report through errno, which the cleanup paths save so that the message names the call that
 * failed.
 */
#include "applayer/corvane/VxAtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads errno, so it must be reached before another call changes it.
bool failure(std::string& error, const char* what, const std::string& name) {
  error = std::string(what) + " " + name + ": " + std::strerror(errno);
  return false;
}

// The file a path finally names: links followed; the path itself when it is no link.
bool resolveTarget(const std::string& path, std::string& target, std::string& error) {
  struct stat info {};
  // A path that lstat can't read, such as a file not yet created, counts as no link and is used as
  // given.
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
    target = path;
    return true;
  }
  char resolved[PATH_MAX];
  if (!realpath(path.c_str(), resolved)) return failure(error, "cannot follow the link", path);
  target = resolved;
  return true;
}

// write may take only part of the data: with 10 bytes and 4 accepted, the next round sends the
// remaining 6.
bool writeAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, so one is supplied for the message.
      if (n == 0) errno = EIO;
      return false;
    }
    data += n;
    size -= size_t(n);
  }
  return true;
}

}  // namespace

bool vxWriteFileAtomically(const std::string& path, const uint8_t* data, size_t size, std::string& error) {
  std::string target;
  if (!resolveTarget(path, target, error)) return false;
  const size_t slash = target.rfind('/');
  // "/a/b.txt" gives folder "/a", "/b.txt" gives "/", and a bare "b.txt" gives ".". The temporary
  // must share the target's folder, because rename can't cross file systems.
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);

  struct stat old {};
  const bool existed = stat(target.c_str(), &old) == 0;

  // A name no one else uses: created exclusively, retried on the rare clash.
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temporary = folder + "/." + base + "." + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return failure(error, "cannot create a file in", folder);
  }
  if (fd < 0) return failure(error, "cannot create a file in", folder);

  const auto abandon = [&](const char* what) {
    const int saved = errno;
    close(fd);
    unlink(temporary.c_str());
    errno = saved;
    return failure(error, what, target);
  };
  // The mode given to open is cut by the umask, so an existing file's bits are set explicitly.
  if (existed && fchmod(fd, old.st_mode & 07777) != 0) return abandon("cannot keep the permissions of");
  if (!writeAll(fd, data, size)) return abandon("cannot write");
  if (fsync(fd) != 0) return abandon("cannot flush");
  // abandon isn't used from here on, as it would close the descriptor a second time.
  if (close(fd) != 0) {
    const int saved = errno;
    unlink(temporary.c_str());
    errno = saved;
    return failure(error, "cannot write", target);
  }
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    const int saved = errno;
    unlink(temporary.c_str());
    errno = saved;
    return failure(error, "cannot replace", target);
  }
  // The rename lasts only once the folder is on the disk too.
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return failure(error, "cannot flush the folder", folder);
  const bool flushed = fsync(dir) == 0;
  const int saved = errno;
  close(dir);
  errno = saved;
  return flushed || failure(error, "cannot flush the folder", folder);
}

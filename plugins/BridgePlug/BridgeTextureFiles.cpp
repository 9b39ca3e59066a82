/*
 * Decides which file on disk stands for a material's image and writes it when needed.
 * textureFileFor takes the material's first texture, looks its source name up in the caller's
 * paired lists and adds a name not yet listed under the content root. writeTextureFile then
 * returns a path already in place or saves the bitmap, looking for an unused name if the wanted
 * one is taken, and points the image at the result. The lists, the image's file name and its
 * modified flag carry over to later calls.
 */
#include "plugins/BridgePlug/BridgeTextureFiles.h"

#include "applayer/corvane/VxImageImpl.h"
#include "applayer/plugrite/VxImage.h"
#include "applayer/plugrite/VxMaterial.h"
#include "applayer/plugrite/VxSdkGlobals.h"
#include "applayer/plugrite/VxTexture.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kContentPath[] = "content/Runtime/textures/qdrbridge/";

// A folder of the user's own: made 0700 when missing; refused when it is a link, someone
// else's, or open to others.
bool ownPrivateFolder(const std::string& folder) {
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat status {};
  // lstat looks at the entry itself, so a link fails S_ISDIR even when it leads to a folder. Mode
  // 0755 is refused, as 0755 & 077 leaves 055.
  return lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
         status.st_uid == geteuid() && (status.st_mode & 077) == 0;
}

// Makes base + each part of relative ("a/b/c/") one level at a time; false when one fails.
bool makeFolders(const std::string& base, const std::string& relative) {
  std::string folder = base;
  size_t start = 0;
  // Only parts followed by a slash are made, so relative has to end in one.
  for (size_t slash; (slash = relative.find('/', start)) != std::string::npos; start = slash + 1) {
    folder += relative.substr(start, slash - start + 1);
    struct stat status {};
    if (lstat(folder.c_str(), &status) == 0) {
      if (!S_ISDIR(status.st_mode)) return false;
      continue;
    }
    if (mkdir(folder.c_str(), 0700) != 0) return false;
  }
  return true;
}

bool fileExists(const std::string& path) {
  struct stat status {};
  // Any failure of stat counts as absent, not just a missing file.
  return stat(path.c_str(), &status) == 0;
}

// The texture of the material: the first channel that has one.
VxTexture* firstTexture(const VxMaterial& material) {
  for (int channel = 0; channel < VxMaterial::kNumChannels; ++channel)
    if (VxTexture* texture = material.getTexture(channel)) return texture;
  return nullptr;
}

std::string sourceName(const VxImage& image, const std::string& nodeName, const std::string& root) {
  return image.getFileName().empty() ? root + nodeName + "_texture.png" : image.getFileName();
}

}  // namespace

std::string bridgeContentRoot() {
  std::string base;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat status {};
  if (runtime && runtime[0] == '/' && stat(runtime, &status) == 0 && S_ISDIR(status.st_mode)) {
    base = std::string(runtime) + "/";
  } else {
    const char* temporary = std::getenv("TMPDIR");
    // A relative TMPDIR is passed over, and the user id in the name gives each user a separate
    // folder.
    base = std::string(temporary && temporary[0] == '/' ? temporary : "/tmp") + "/quadrel-" +
           std::to_string(geteuid());
    if (!ownPrivateFolder(base)) return std::string();
    base += "/";
  }
  return makeFolders(base, kContentPath) ? base + kContentPath : std::string();
}

std::string numberedTextureName(const std::string& target, int n) {
  const size_t slash = target.find_last_of('/');
  size_t dot = target.find_last_of('.');
  // A dot inside a folder name is no extension: "/t/a.b/wood" becomes "/t/a.b/wood_01".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = target.size();
  std::string name = target.substr(0, dot) + "_01" + target.substr(dot);
  // Points just past the underscore, at the two characters replaced below; n = 1 keeps "01".
  char* digits = &name[dot + 1];
  if (n >= 2 && n <= 99) {
    digits[0] = static_cast<char>('0' + n / 10);
    digits[1] = static_cast<char>('0' + n % 10);
  } else if (n >= 100 && n <= 199) {
    // For n = 137 the remainder 37 gives '3' and 'A' + 7, so "_3H".
    digits[0] = static_cast<char>('0' + (n - 100) / 10);
    digits[1] = static_cast<char>('A' + (n - 100) % 10);
  }
  return name;
}

std::string newTextureName(const std::string& target,
                           const std::function<bool(const std::string&)>& exists) {
  std::string name;
  for (int n = 1; n <= 199; ++n) {
    name = numberedTextureName(target, n);
    if (!exists(name)) break;
  }
  return name;
}

std::string writeTextureFile(const std::string& folder, VxTexture* texture, bool forceNew,
                             const std::string& nodeName) {
  VxImage* image = texture ? texture->getImage() : nullptr;
  if (!image) return folder;
  std::string file = image->getFileName().empty() ? nodeName + "_texture.png" : image->getFileName();
  std::replace(file.begin(), file.end(), '\\', '/');
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole name.
  file = file.substr(file.find_last_of('/') + 1);
  std::string target = folder + file;
  if (!image->isUsed()) return target;
  const bool modified = image->isImageModified();
  const bool exists = fileExists(target);
  // An unmodified image reuses the file of that name without comparing contents; forceNew rules
  // this out for a texture listed for the first time.
  if (!forceNew && !modified && exists) return target;
  if (exists) target = newTextureName(target, fileExists);
  VxImageImpl* writer = VxSdkGlobals::getImageObj();
  if (writer) {
    writer->setBitmap(image->getBitmap(), image->getWidth(), image->getHeight(), 0);
    writer->setPacking(image->getPacking());
    writer->save(target, 1, 0);
  }
  image->setFileName(target);
  texture->setImage(image);
  // Cleared so that the next call can reuse this file until the image changes again.
  image->setImageModified(false);
  return target;
}

std::string textureFileFor(const VxMaterial& material, const std::string& nodeName,
                           std::vector<std::string>& textureFolders,
                           std::vector<std::string>& texturePaths) {
  VxTexture* texture = firstTexture(material);
  VxImage* image = texture ? texture->getImage() : nullptr;
  if (!image) return std::string();
  const std::string root = bridgeContentRoot();
  const std::string source = sourceName(*image, nodeName, root);
  auto at = std::find(texturePaths.begin(), texturePaths.end(), source);
  // Comes before the test for an empty root, so a texture already listed can go to its folder even
  // when no content root can be had.
  if (at != texturePaths.end())
    return writeTextureFile(textureFolders[at - texturePaths.begin()] + "/", texture, false, nodeName);
  // Without a folder of our own the file would land wherever the process happens to run.
  if (root.empty()) return std::string();
  // Both lists must grow together, since an index found in one is used in the other.
  texturePaths.push_back(source);
  textureFolders.push_back(root);
  return writeTextureFile(root, texture, true, nodeName);
}

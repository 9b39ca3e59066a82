#pragma once

#include <functional>
#include <string>
#include <vector>

class VxMaterial;
class VxTexture;

// Texture image files shared with the companion. Each material's texture goes to a file the
// companion can open; textureFolders[i] and texturePaths[i] say that the texture whose source
// name is texturePaths[i] belongs in folder textureFolders[i] (pairs the companion sent, and
// our own under the content root). Entries are never removed.

// The folder our texture files go to, ending in "/": "content/Runtime/textures/qdrbridge/"
// under $XDG_RUNTIME_DIR, or without it under a folder of the user's own in the temporary
// folder (mode 0700, owned by the user, no symbolic link followed). Made when missing; empty
// when no such folder can be had.
std::string bridgeContentRoot();

// Candidate n (1 ... 199) of a new name for target: "_01" inserted before the last "." (at the
// end without one), then, for n = 2 ... 99, "_02" ... "_99" and, for 100 ... 199, the tens digit
// of n - 100 and 'A' plus its units digit ("_0A" ... "_9J").
std::string numberedTextureName(const std::string& target, int n);
// The first candidate that does not exist, or the last one (_9J) when all do.
std::string newTextureName(const std::string& target,
                           const std::function<bool(const std::string&)>& exists);

// The path to write into a material's record entry, empty when the material has no texture (or
// no content root can be had for a new one); writes the file when needed. nodeName names the file of an image without one.
std::string textureFileFor(const VxMaterial& material, const std::string& nodeName,
                           std::vector<std::string>& textureFolders,
                           std::vector<std::string>& texturePaths);
// Writes (or reuses) the texture's file in folder; the file's path.
std::string writeTextureFile(const std::string& folder, VxTexture* texture, bool forceNew,
                             const std::string& nodeName);

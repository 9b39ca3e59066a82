#pragma once

#include "core/Vector3f.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VxMaterial;
struct BridgeModelRecord;

// Reads a model record the companion wrote into the model block and adds its object to the
// current scene graph through the OBJ builder (platform/io): its points, texture coordinates,
// materials (set on the builder only when a face's material changes), faces (1-based point and
// texture-coordinate indices) and one normal per corner. As in an OBJ file, a face of no
// material (or of one the record does not list) keeps the material set before it, the default
// before any. The
// whole record is checked before anything is added: a record that fails leaves the scene, the
// material store and the texture lists unchanged.
class BridgeModelReader {
public:
  // materials keeps the materials made for imported objects, whose domains borrow them.
  BridgeModelReader(std::vector<std::string>& textureFolders, std::vector<std::string>& texturePaths,
                    std::vector<std::unique_ptr<VxMaterial>>& materials);

  // False, with the reason in error, for a record refused or with no current scene graph.
  bool readModel(const uint8_t* data, size_t size, std::string& parentName, std::string& objectName,
                 std::string& error);

  // The normal at each corner of a face: (P[previous] - P[k]) x (P[next] - P[k]) normalised,
  // (0, 0, 0) when shorter than 1e-6. points: x, y, z per point; cornerPoints: n point indices.
  static std::vector<Vector3f> cornerNormals(const std::vector<float>& points,
                                             const std::vector<int32_t>& cornerPoints);
  // The companion's texture pairs worth recording: the file's last part, in an absolute folder.
  // False for an empty file part, ".", "..", or a relative folder.
  static bool texturePair(const std::string& folder, const std::string& file, std::string& name);

  // Where the image of a companion texture is read: the file itself when absolute, else the
  // file in the folder (the loader refuses a path that is still relative).
  static std::string texturePath(const std::string& folder, const std::string& file);

private:
  void recordTextures(const BridgeModelRecord& record);

  std::vector<std::string>& m_textureFolders;
  std::vector<std::string>& m_texturePaths;
  std::vector<std::unique_ptr<VxMaterial>>& m_materials;
};

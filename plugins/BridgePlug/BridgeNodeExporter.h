#pragma once

#include "plugins/BridgePlug/BridgeRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class VxNode;

// One scene node as a model record for the companion: the face-set mesh of the node's shape in
// the coordinates of the node's parent (a mirroring link reverses every loop), its face
// domains' materials (the default surface material once, materials listed once), and the
// texture file of each material. A mesh without texture coordinates sends the single
// coordinate (0, 0); a shape without a face-set geometry sends no faces.
class BridgeNodeExporter {
public:
  // Null node, or a node that is not a shape: no record (size 0).
  BridgeNodeExporter(VxNode* node, std::vector<std::string>& textureFolders,
                     std::vector<std::string>& texturePaths);

  // The record's exact bytes; 0 when there is none.
  int32_t computeSize() const;
  // Writes the record at dest (capacity bytes); the bytes written, or -1 when it does not fit.
  int32_t serialize(uint8_t* dest, size_t capacity) const;

  const BridgeModelRecord& getRecord() const { return m_record; }
  bool hasMesh() const { return m_hasMesh; }

private:
  BridgeModelRecord m_record;
  bool m_hasMesh = false;
};

#pragma once

#include "core/Vector3f.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CameraView;
class VxMaterial;
class VxSceneGraph;

// One camera of a document as its file keeps it: the orbit (target, sphere axis), the exact
// viewing (position, direction, up), the exact frustum (the next fit of the near and far planes
// starts from them, so a camera read back draws as it did) and the named viewpoint.
struct VxQdlCamera {
  Vector3f target;
  Vector3f position;
  Vector3f direction{0, 0, -1};
  Vector3f up{0, 1, 0};
  Vector3f sphereAxis{0, 1, 0};
  // left, right, bottom, top, near, far
  float frustum[6] = {-1, 1, -1, 1, 1, 100};
  float orthoSize = 1.0f;
  int32_t viewMode = 0;
  int32_t viewpoint = 0;

  static VxQdlCamera from(const CameraView& camera);
  void applyTo(CameraView& camera) const;
};

// The floor's grid: cells along x, y and z and the cell width.
struct VxQdlFloor {
  int32_t cellsX = 20;
  int32_t cellsY = 20;
  int32_t cellsZ = 20;
  int32_t width = 1;
};

// What a ".qdl" file holds: the scene (nodes with their links and shapes), the materials the
// face sets use, the cameras and the floor. Texture images are named relative to the document's
// folder when they lie in it (folder: where a read file lies, or where a write goes).
//
// Ownership: one reference on the scene graph; the materials read are owned here until the
// document takes them (the scene's material domains borrow them).
class VxQdlContents {
public:
  VxQdlContents();
  ~VxQdlContents();
  VxQdlContents(const VxQdlContents&) = delete;
  VxQdlContents& operator=(const VxQdlContents&) = delete;

  VxSceneGraph* getScene() const { return m_scene; }
  // Takes one reference on scene (written from; a read makes its own).
  void setScene(VxSceneGraph* scene);

  std::vector<std::unique_ptr<VxMaterial>> materials;
  std::vector<VxQdlCamera> cameras;
  VxQdlFloor floor;
  std::string folder;
  // Whether a read loads the texture images (off for the fuzz target: names come from the input).
  bool loadImages = true;

private:
  VxSceneGraph* m_scene = nullptr;
};

// Why a file did not read.
struct VxQdlReadError {
  enum Kind : int32_t { e_none = 0, e_notDocument, e_truncated, e_newerVersion, e_damaged };
  Kind kind = e_none;
  // The tag of the damaged chunk; the file's version when it is newer.
  std::string tag;
  uint16_t major = 0;
  uint16_t minor = 0;
};

// The format's version: a reader takes files of its major version whatever their minor (later
// minor versions only add fields at the end of chunks, or chunks a reader may skip).
constexpr uint16_t kQdlMajorVersion = 1;
constexpr uint16_t kQdlMinorVersion = 1;
// The writer's own version, in the header for diagnosis only.
constexpr uint32_t kQdlWriterVersion = 1;

// Writes contents (its scene, cameras, floor; the materials come from the scene's face sets)
// for a document in folder. False, with the reason in error, for a node the format cannot hold.
bool vxWriteQdl(const VxQdlContents& contents, const std::string& folder, std::vector<uint8_t>& out,
                std::string& error);
// Reads a whole file into contents: a new scene graph built aside (nothing recorded for undo),
// the materials, cameras and floor. False, contents as they were, with the reason in error.
bool vxReadQdl(const uint8_t* data, size_t size, VxQdlContents& contents, VxQdlReadError& error);

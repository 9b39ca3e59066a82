#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One object as it crosses to and from the companion application in the model block: the
// decoded form of a model record. The record is little-endian and unpadded; strings are an int32
// byte count and the bytes; every face is a type tag ('T' three corners, 'Q' four, 'P' a count
// follows), its material index (-1: none) and per corner three int32s (point, texture
// coordinate, normal), 0-based.
struct BridgeMaterialRecord {
  std::string name;
  float diffuse[3] = {0, 0, 0};
  // The companion's records name a folder and a file; ours the same file in both places.
  std::string textureFolder;
  std::string textureFile;
  float specular[3] = {0, 0, 0};
  float specularExponent = 0;
  float transparency = 0;
  float bump = 0;
};

struct BridgeModelRecord {
  std::string objectName;
  std::vector<float> points;     // x, y, z per point
  std::vector<float> texCoords;  // u, v per coordinate
  std::vector<BridgeMaterialRecord> materials;
  std::vector<int32_t> faceMaterials;  // per face
  std::vector<uint8_t> faceTypes;      // per face, the tag as read or to be written
  std::vector<int32_t> faceStarts;     // corner offsets, one more entry than faces
  std::vector<int32_t> corners;        // point, texture-coordinate, normal index per corner
  std::string parentName;

  int32_t numPoints() const { return static_cast<int32_t>(points.size() / 3); }
  int32_t numTexCoords() const { return static_cast<int32_t>(texCoords.size() / 2); }
  int32_t numFaces() const { return static_cast<int32_t>(faceMaterials.size()); }
  // Starts a face of the given material; its corners follow through addCorner.
  void beginFace(int32_t material);
  void addCorner(int32_t point, int32_t texCoord, int32_t normal);
};

// The face tag for a corner count: 'T' for 3, 'Q' for 4, 'P' otherwise.
uint8_t bridgeFaceType(int32_t numCorners);

// The exact bytes of the record as this program writes it (each material's texture file
// twice); -1 when it would not fit an int32 or its face offsets and corners disagree.
int64_t bridgeRecordSize(const BridgeModelRecord& record);
// Writes the record at dest, which holds capacity bytes; the bytes written, or -1 (nothing
// promised about dest) when the record does not fit. Face types are derived from the corner
// counts.
int32_t writeBridgeRecord(const BridgeModelRecord& record, uint8_t* dest, size_t capacity);

// Reads a record written by the companion from size bytes. Everything is checked before it is
// used: counts not negative and within the bytes left, strings inside, point indices below the
// point count, texture-coordinate indices below the coordinate count (0 when there are none).
// Tags of materials are skipped unread; a face tag other than 'T', 'Q' or 'P' has no corners.
// False with the reason in error, record then unspecified, for a record that breaks any check.
bool readCompanionRecord(const uint8_t* data, size_t size, BridgeModelRecord& record,
                         std::string& error);
// The same for a record this program wrote (each material's texture file twice, read into
// textureFolder and textureFile), as the companion reads it.
bool readOwnRecord(const uint8_t* data, size_t size, BridgeModelRecord& record, std::string& error);

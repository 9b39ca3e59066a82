/*
 * Checks the byte layout of a bridge record from both ends: the size computed for it, the bytes
 * written and what readCompanionRecord makes of them. Good records come from polygonRecord and go
 * through size, write and read; the reader's special and bad inputs are put together field by
 * field with RecordBytes. The sizes are spelled out as sums, so a change of layout shows up as a
 * wrong total.
 */
#include "plugins/BridgePlug/BridgeRecord.h"

#include "plugins/BridgePlug/tests/RecordBytes.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// A record with one face of the given corner count, no materials and no parent. beginFace() opens
// the face that the following addCorner() calls fill, and the single texture pair serves index 0
// of each corner.
BridgeModelRecord polygonRecord(int corners) {
  BridgeModelRecord record;
  record.objectName = "p";
  for (int k = 0; k < corners; ++k) record.points.insert(record.points.end(), {float(k), 0, 0});
  record.texCoords = {0, 0};
  record.beginFace(-1);
  for (int k = 0; k < corners; ++k) record.addCorner(k, 0, 0);
  return record;
}

TEST(BridgeRecordTest, TriangleIs110BytesBothWays) {
  BridgeModelRecord record = polygonRecord(3);
  record.objectName = "a";
  record.points = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  // Name 4 + 1, points 4 + 36, texture coordinates 4 + 8, material count 4, face count 4, the face
  // 1 + 4 + 36 and the empty parent name 4 make 110.
  ASSERT_EQ(bridgeRecordSize(record), 110);
  std::vector<uint8_t> bytes(110);
  ASSERT_EQ(writeBridgeRecord(record, bytes.data(), bytes.size()), 110);
  EXPECT_EQ(bytes, triangleRecord().bytes);

  BridgeModelRecord read;
  std::string error;
  ASSERT_TRUE(readCompanionRecord(bytes.data(), bytes.size(), read, error)) << error;
  EXPECT_EQ(read.points, record.points);
  EXPECT_EQ(read.corners, record.corners);
  EXPECT_EQ(read.faceTypes, std::vector<uint8_t>{'T'});
  EXPECT_EQ(read.faceMaterials, std::vector<int32_t>{-1});
}

TEST(BridgeRecordTest, FaceTypesFollowTheCornerCount) {
  struct Case {
    int corners;
    uint8_t type;
    // A tag, the material index and 12 bytes per corner; only 'P' also stores its corner count, so
    // a pentagon takes 1 + 4 + 4 + 60 = 69 bytes where a quad takes 53.
    int64_t faceBytes;
  } cases[] = {{3, 'T', 1 + 4 + 36}, {4, 'Q', 1 + 4 + 48}, {5, 'P', 1 + 4 + 4 + 60}};
  for (const Case& c : cases) {
    BridgeModelRecord record = polygonRecord(c.corners);
    const int64_t size = bridgeRecordSize(record);
    EXPECT_EQ(size, 4 + 1 + 4 + 12 * c.corners + 4 + 8 + 4 + 4 + c.faceBytes + 4) << c.corners;
    std::vector<uint8_t> bytes(size);
    ASSERT_EQ(writeBridgeRecord(record, bytes.data(), bytes.size()), size);
    BridgeModelRecord read;
    std::string error;
    ASSERT_TRUE(readCompanionRecord(bytes.data(), bytes.size(), read, error)) << error;
    EXPECT_EQ(read.faceTypes, std::vector<uint8_t>{c.type});
    EXPECT_EQ(read.corners, record.corners);
  }
}

TEST(BridgeRecordTest, MaterialSizeIsExact) {
  BridgeModelRecord record = polygonRecord(3);
  const int64_t bare = bridgeRecordSize(record);
  BridgeMaterialRecord material;
  material.name = "skin";
  record.materials.push_back(material);
  // 54 bytes for a material whose strings are empty, plus the 4 letters of "skin".
  EXPECT_EQ(bridgeRecordSize(record), bare + 54 + 4);
  // A texture path longer than the 1024 bytes once assumed is counted as it is, twice.
  record.materials[0].textureFile = std::string(3000, 'x');
  EXPECT_EQ(bridgeRecordSize(record), bare + 54 + 4 + 6000);
}

TEST(BridgeRecordTest, WriterNeverPassesTheBlock) {
  BridgeModelRecord record = polygonRecord(5);
  const int64_t size = bridgeRecordSize(record);
  // One byte short must fail just like no room at all. The vector is exactly as long as the
  // capacity passed, so there is no slack to write into.
  for (int64_t capacity : {int64_t(0), size / 2, size - 1}) {
    std::vector<uint8_t> bytes(capacity);
    EXPECT_EQ(writeBridgeRecord(record, bytes.data(), bytes.size()), -1) << capacity;
  }
}

TEST(BridgeRecordTest, UnknownFaceTagHasNoCorners) {
  RecordBytes r;
  // Each 'X' face is only a tag and a material index. Had the reader looked for corners it would
  // have eaten into the parent name, which is why that name is checked as well.
  r.str("x").i32(0).i32(0).i32(0).i32(2).tag('X').i32(7).tag('X').i32(-1).str("parent");
  BridgeModelRecord read;
  std::string error;
  ASSERT_TRUE(readCompanionRecord(r.bytes.data(), r.bytes.size(), read, error)) << error;
  EXPECT_EQ(read.numFaces(), 2);
  // One start more than there are faces; equal neighbours mean a face without corners.
  EXPECT_EQ(read.faceStarts, (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(read.faceMaterials, (std::vector<int32_t>{7, -1}));
  EXPECT_EQ(read.parentName, "parent");
}

TEST(BridgeRecordTest, CompanionMaterialsCarryFolderAndFile) {
  RecordBytes r;
  r.str("o").i32(0).i32(0).i32(1).material("skin", "/tex", "skin.png").i32(0).str("");
  BridgeModelRecord read;
  std::string error;
  ASSERT_TRUE(readCompanionRecord(r.bytes.data(), r.bytes.size(), read, error)) << error;
  ASSERT_EQ(read.materials.size(), 1u);
  EXPECT_EQ(read.materials[0].name, "skin");
  EXPECT_EQ(read.materials[0].textureFolder, "/tex");
  EXPECT_EQ(read.materials[0].textureFile, "skin.png");
  EXPECT_FLOAT_EQ(read.materials[0].diffuse[1], 0.25f);
  EXPECT_FLOAT_EQ(read.materials[0].specularExponent, 20);
}

// Every such record is refused whole.
TEST(BridgeRecordTest, BadRecordsAreRefused) {
  // A triangle over three points whose last corner takes the given point index: 0 to 2 are in
  // range, so 3 and -1 lie just outside.
  auto triangleWith = [](int32_t pointIndex) {
    RecordBytes r;
    r.str("a").i32(3);
    for (int k = 0; k < 9; ++k) r.f32(0);
    r.i32(0).i32(0).i32(1).tag('T').i32(-1);
    for (int k = 0; k < 3; ++k) r.i32(k == 2 ? pointIndex : k).i32(0).i32(0);
    return r.str("");
  };
  std::vector<uint8_t> triangle = triangleRecord().bytes;
  // Each case breaks one rule. The first 9 bytes of the triangle are name and point count and its
  // points end at byte 45, so a cut at 20 falls among them; dropping the last byte leaves 3 of the
  // 4 bytes of the parent's length. The counts of 2^31 - 1 catch arithmetic that is too narrow: at
  // 12 bytes a corner the product does not fit in 32 bits.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"cut inside the points", std::vector<uint8_t>(triangle.begin(), triangle.begin() + 20)},
      {"cut before the parent", std::vector<uint8_t>(triangle.begin(), triangle.end() - 1)},
      {"negative point count", RecordBytes().str("a").i32(-1).bytes},
      {"point count past the end", RecordBytes().str("a").i32(1000).bytes},
      {"negative name length", RecordBytes().i32(-5).bytes},
      {"name past the end", RecordBytes().i32(100).bytes},
      {"negative face count", RecordBytes().str("").i32(0).i32(0).i32(0).i32(-1).str("").bytes},
      {"P count of 2^31 - 1",
       RecordBytes().str("").i32(0).i32(0).i32(0).i32(1).tag('P').i32(-1).i32(INT_MAX).str("").bytes},
      {"negative P count",
       RecordBytes().str("").i32(0).i32(0).i32(0).i32(1).tag('P').i32(-1).i32(-3).str("").bytes},
      {"point index = N", triangleWith(3).bytes},
      {"negative point index", triangleWith(-1).bytes},
      {"huge material count", RecordBytes().str("").i32(0).i32(0).i32(INT_MAX).bytes},
  };
  for (const Case& c : cases) {
    BridgeModelRecord read;
    std::string error;
    EXPECT_FALSE(readCompanionRecord(c.bytes.data(), c.bytes.size(), read, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
  // The highest valid index passes, so the two refusals above are due to the index and not to the
  // rest of the hand-made record.
  BridgeModelRecord read;
  std::string error;
  EXPECT_TRUE(readCompanionRecord(triangleWith(2).bytes.data(), triangleWith(2).bytes.size(), read,
                                  error))
      << error;
}

}  // namespace

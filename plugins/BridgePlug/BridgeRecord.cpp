/*
 * Turns a BridgeModelRecord into the flat bytes of the model block and back. Writing takes two
 * passes: bridgeRecordSize checks the face tables and adds up the exact length, then
 * writeBridgeRecord copies the fields through a cursor that does no bounds checks of its own.
 * Reading uses one routine for both layouts; its reader keeps the first error and from then on
 * yields zeros and empty strings, so the parse need not test after each field. The size, the
 * writer and the reader each spell out the field order, so a change to one has to be made in all
 * three.
 */
#include "plugins/BridgePlug/BridgeRecord.h"

#include "plugins/BridgePlug/BridgeBytes.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

void BridgeModelRecord::beginFace(int32_t material) {
  if (faceStarts.empty()) faceStarts.push_back(0);
  faceMaterials.push_back(material);
  // A placeholder: the writer derives the tag from the corner count, and readRecord puts the tag
  // it read here.
  faceTypes.push_back(0);
  // The new face is empty, its end equal to its start, until addCorner moves that end. A triangle
  // and then a quad take faceStarts from {0} through {0, 0}, {0, 3} and {0, 3, 3} to {0, 3, 7}.
  faceStarts.push_back(faceStarts.back());
}

// Only the last face can grow, because the offset moved here is the last one. beginFace must have
// run before, or there may be no offset to move.
void BridgeModelRecord::addCorner(int32_t point, int32_t texCoord, int32_t normal) {
  corners.insert(corners.end(), {point, texCoord, normal});
  ++faceStarts.back();
}

// Counts below three also give 'P', so an empty face goes out with an explicit count of 0.
uint8_t bridgeFaceType(int32_t numCorners) {
  return numCorners == 3 ? 'T' : numCorners == 4 ? 'Q' : 'P';
}

namespace {

// face must be below numFaces(), since the offset after it is read too.
int32_t cornersOf(const BridgeModelRecord& record, int32_t face) {
  return record.faceStarts[face + 1] - record.faceStarts[face];
}

// Writes into a block whose room was checked for the whole record first.
class RecordWriter {
public:
  explicit RecordWriter(uint8_t* dest) : m_at(dest) {}

  size_t written(const uint8_t* start) const { return static_cast<size_t>(m_at - start); }
  void tag(uint8_t t) { *m_at++ = t; }
  void int32(int32_t v) {
    writeInt32LE(m_at, v);
    m_at += 4;
  }
  void float32(float v) {
    uint32_t bits;
    // Copies the bit pattern, so the value crosses without conversion; reading the float through
    // an integer pointer would break the aliasing rules.
    std::memcpy(&bits, &v, 4);
    int32(static_cast<int32_t>(bits));
  }
  void string(const std::string& s) {
    int32(static_cast<int32_t>(s.size()));
    raw(s.data(), s.size());
  }
  // 32-bit values in a row: one copy on a little-endian host.
  template <class T>
  void values(const T* v, size_t n) {
    static_assert(sizeof(T) == 4);
    if constexpr (std::endian::native == std::endian::little) {
      raw(v, 4 * n);
    } else {
      for (size_t i = 0; i < n; ++i) {
        uint32_t bits;
        std::memcpy(&bits, v + i, 4);
        int32(static_cast<int32_t>(bits));
      }
    }
  }

private:
  void raw(const void* bytes, size_t n) {
    // The data() of an empty vector may be null, which memcpy must not be given even for zero
    // bytes.
    if (n == 0) return;
    std::memcpy(m_at, bytes, n);
    m_at += n;
  }

  uint8_t* m_at;
};

// A cursor over the block in which each read first goes through take. An empty m_error is itself
// the success state, so a failure has to leave some text there.
class RecordReader {
public:
  RecordReader(const uint8_t* data, size_t size) : m_at(data), m_left(size) {}

  const std::string& error() const { return m_error; }
  bool ok() const { return m_error.empty(); }
  size_t left() const { return m_left; }

  void skip(size_t n, const char* what) {
    if (take(n, what)) m_at += n;
  }
  uint8_t tag(const char* what) {
    if (!take(1, what)) return 0;
    return *m_at++;
  }
  int32_t int32(const char* what) {
    if (!take(4, what)) return 0;
    int32_t v = readInt32LE(m_at);
    m_at += 4;
    return v;
  }
  float float32(const char* what) {
    uint32_t bits = static_cast<uint32_t>(int32(what));
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
  }
  std::string string(const char* what) {
    int32_t n = int32(what);
    if (!ok()) return {};
    // Tested while still signed: converted to size_t, -1 would become a huge length and be
    // reported as running past the end.
    if (n < 0) return fail(what, "has a negative length"), std::string();
    if (!take(static_cast<size_t>(n), what)) return {};
    std::string s(reinterpret_cast<const char*>(m_at), static_cast<size_t>(n));
    m_at += n;
    return s;
  }
  // A count of items of itemBytes each that must all lie in the bytes left.
  int32_t count(size_t itemBytes, const char* what) {
    int32_t n = int32(what);
    if (!ok()) return 0;
    if (n < 0) return fail(what, "is negative"), 0;
    // The product is formed in 64 bits, so a large count cannot wrap to a small one. As callers
    // resize only afterwards, a count of a billion points in a 100-byte record allocates nothing
    // for them.
    if (static_cast<uint64_t>(n) * itemBytes > m_left) return fail(what, "runs past the end"), 0;
    return n;
  }
  void fail(const char* what, const char* why) {
    // Later failures are mostly consequences of the first, so only the first reason is kept.
    if (ok()) m_error.append(what).append(" ").append(why);
  }

private:
  // Lowers m_left but leaves m_at alone, so that the caller can read there and then advance. The
  // caller must advance by the same n, or the two drift apart.
  bool take(size_t n, const char* what) {
    if (!ok()) return false;
    if (n > m_left) {
      fail(what, "runs past the end");
      return false;
    }
    m_left -= n;
    return true;
  }

  const uint8_t* m_at;
  size_t m_left;
  std::string m_error;
};

void readColor(RecordReader& in, float (&color)[3], const char* what) {
  for (float& c : color) c = in.float32(what);
}

}  // namespace

int64_t bridgeRecordSize(const BridgeModelRecord& record) {
  // Face offsets and corners that do not go together make no record.
  if (record.numFaces() > 0 &&
      (record.faceStarts.size() != record.faceMaterials.size() + 1 || record.faceStarts.front() != 0 ||
       !std::is_sorted(record.faceStarts.begin(), record.faceStarts.end()) ||
       record.corners.size() != 3 * static_cast<size_t>(record.faceStarts.back())))
    return -1;
  // Each string and each list costs a 4-byte length or count, so a record with everything empty
  // comes to 24 bytes.
  int64_t size = 4 + static_cast<int64_t>(record.objectName.size());
  size += 4 + 12 * static_cast<int64_t>(record.numPoints());
  size += 4 + 8 * static_cast<int64_t>(record.numTexCoords());
  size += 4;
  // The fixed 54 bytes are six tags, nine floats (36) and three string lengths (12).
  for (const BridgeMaterialRecord& m : record.materials)
    size += 54 + static_cast<int64_t>(m.name.size()) + 2 * static_cast<int64_t>(m.textureFile.size());
  size += 4;
  for (int32_t f = 0; f < record.numFaces(); ++f) {
    int32_t n = cornersOf(record, f);
    // A triangle takes 1 + 4 + 36 = 41 bytes, a pentagon 1 + 4 + 60 + 4 = 69 with its count.
    size += 1 + 4 + 12 * static_cast<int64_t>(n) + (bridgeFaceType(n) == 'P' ? 4 : 0);
  }
  size += 4 + static_cast<int64_t>(record.parentName.size());
  return size <= std::numeric_limits<int32_t>::max() ? size : -1;
}

int32_t writeBridgeRecord(const BridgeModelRecord& record, uint8_t* dest, size_t capacity) {
  // One check of the whole size, so that the writing itself runs unchecked.
  const int64_t size = bridgeRecordSize(record);
  if (size < 0 || static_cast<uint64_t>(size) > capacity) return -1;
  RecordWriter out(dest);
  out.string(record.objectName);
  out.int32(record.numPoints());
  // The length comes from numPoints(), as in bridgeRecordSize, so stray floats after the last
  // whole point are left out of both.
  out.values(record.points.data(), 3 * static_cast<size_t>(record.numPoints()));
  out.int32(record.numTexCoords());
  out.values(record.texCoords.data(), 2 * static_cast<size_t>(record.numTexCoords()));
  out.int32(static_cast<int32_t>(record.materials.size()));
  for (const BridgeMaterialRecord& m : record.materials) {
    out.tag('m');
    out.string(m.name);
    out.tag('c');
    for (float c : m.diffuse) out.float32(c);
    out.string(m.textureFile);
    out.tag('s');
    for (float c : m.specular) out.float32(c);
    out.tag('g');
    out.float32(m.specularExponent);
    out.tag('t');
    out.float32(m.transparency);
    out.tag('b');
    out.float32(0.0f);
    out.string(m.textureFile);
  }
  out.int32(record.numFaces());
  for (int32_t f = 0; f < record.numFaces(); ++f) {
    int32_t n = cornersOf(record, f);
    uint8_t type = bridgeFaceType(n);
    out.tag(type);
    out.int32(record.faceMaterials[f]);
    if (type == 'P') out.int32(n);
    out.values(record.corners.data() + 3 * static_cast<size_t>(record.faceStarts[f]),
               3 * static_cast<size_t>(n));
  }
  out.string(record.parentName);
  return static_cast<int32_t>(out.written(dest));
}

namespace {

// Ours: one texture string after the diffuse colour, the same one again at the end. The
// companion's: folder and file after the diffuse colour, two unused strings at the end.
bool readRecord(const uint8_t* data, size_t size, bool companions, BridgeModelRecord& record,
                std::string& error) {
  record = BridgeModelRecord();
  RecordReader in(data, size);
  record.objectName = in.string("object name");
  int32_t numPoints = in.count(12, "point count");
  // After a failed count this is resize(0), and the loop below has nothing to read.
  record.points.resize(3 * static_cast<size_t>(numPoints));
  for (float& v : record.points) v = in.float32("point");
  int32_t numTexCoords = in.count(8, "texture-coordinate count");
  record.texCoords.resize(2 * static_cast<size_t>(numTexCoords));
  for (float& v : record.texCoords) v = in.float32("texture coordinate");
  // The smallest material entry: tags, colours, floats and empty strings (five or three).
  int32_t numMaterials = in.count(companions ? 62 : 54, "material count");
  for (int32_t i = 0; i < numMaterials && in.ok(); ++i) {
    BridgeMaterialRecord m;
    in.skip(1, "material tag");
    m.name = in.string("material name");
    in.skip(1, "material tag");
    readColor(in, m.diffuse, "diffuse colour");
    // This string and one more at the end of the entry exist only in the companion's layout, which
    // makes its smallest entry 8 bytes longer.
    if (companions) m.textureFolder = in.string("texture folder");
    m.textureFile = in.string("texture file");
    in.skip(1, "material tag");
    readColor(in, m.specular, "specular colour");
    in.skip(1, "material tag");
    m.specularExponent = in.float32("specular exponent");
    in.skip(1, "material tag");
    m.transparency = in.float32("transparency");
    in.skip(1, "material tag");
    m.bump = in.float32("bump value");
    if (companions) {
      // Read only to move past them; their lengths are still checked.
      in.string("material string");
      in.string("material string");
    } else {
      m.textureFolder = in.string("texture file");
    }
    record.materials.push_back(std::move(m));
  }
  // The smallest face: a tag and a material index.
  int32_t numFaces = in.count(5, "face count");
  record.faceStarts.assign(1, 0);
  for (int32_t f = 0; f < numFaces && in.ok(); ++f) {
    uint8_t type = in.tag("face type");
    record.beginFace(in.int32("material index"));
    record.faceTypes.back() = type;
    int32_t n = type == 'T' ? 3 : type == 'Q' ? 4 : type == 'P' ? in.count(12, "corner count") : 0;
    // 'T' and 'Q' carry no count that was checked against the bytes left, so their 36 or 48 bytes
    // are checked here.
    if (type != 'P' && static_cast<uint64_t>(n) * 12 > in.left()) in.fail("face", "runs past the end");
    for (int32_t k = 0; k < n && in.ok(); ++k) {
      int32_t point = in.int32("point index");
      int32_t texCoord = in.int32("texture-coordinate index");
      // The record holds no list of normals to check this against, so users of the index cannot
      // assume a range.
      int32_t normal = in.int32("normal index");
      if (point < 0 || point >= numPoints) in.fail("point index", "is out of range");
      // With no coordinates the limit is still 1, so index 0 passes and users must check that
      // texCoords is not empty.
      if (texCoord < 0 || texCoord >= std::max(numTexCoords, 1))
        in.fail("texture-coordinate index", "is out of range");
      // A corner that failed its check is still added before the loop stops, one reason to discard
      // the record on false.
      record.addCorner(point, texCoord, normal);
    }
  }
  record.parentName = in.string("parent name");
  // Bytes after the parent name stay unread and are no error.
  error = in.error();
  return in.ok();
}

}  // namespace

bool readCompanionRecord(const uint8_t* data, size_t size, BridgeModelRecord& record,
                         std::string& error) {
  return readRecord(data, size, true, record, error);
}

bool readOwnRecord(const uint8_t* data, size_t size, BridgeModelRecord& record, std::string& error) {
  return readRecord(data, size, false, record, error);
}

// STL files of the polygonal b-rep: binary and ASCII in, binary out.
#include "platform/kit/IwPolyBrep.h"

#include "platform/kit/IwPolyTriangulate.h"
#include "platform/kit/IwPolyWeld.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Reads binary or ASCII STL into a welded and sewn b-rep, and writes a b-rep as binary STL. Both
// parsers reduce their input to a flat list of corners, three a facet, so that ReadFromSTLBuffer
// can treat them alike from there: corners become shared vertices, facets become three-sided
// faces, and Sew joins them. Writing triangulates each face's loops into a byte string and saves
// that in one go. Binary numbers are split and joined byte by byte, lowest first, whatever the
// host's byte order.
constexpr size_t kStlHeader = 84;
// Twelve four-byte floats, the normal and three corners, and two closing bytes: 12 * 4 + 2 = 50.
constexpr size_t kStlFacet = 50;

// The caller must make sure of four readable bytes. They are read as unsigned so that values above
// 127 are not sign-extended: 01 02 00 00 gives 1 + 2 * 256 = 513.
uint32_t readUint32(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

// Copying the bits avoids a cast through a float pointer, which would break the aliasing rules,
// and p need not be aligned.
float readFloat(const char* p) {
  const uint32_t bits = readUint32(p);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Whitespace-separated words of an ASCII STL file.
class StlWords {
public:
  // Keeps pointers into the caller's buffer, which has to outlive this object.
  StlWords(const char* data, size_t size) : m_p(data), m_end(data + size) {}
  // At the end of the data the word comes out empty, and that is what false means.
  bool next(std::string& word) {
    while (m_p < m_end && std::isspace(static_cast<unsigned char>(*m_p))) ++m_p;
    const char* start = m_p;
    while (m_p < m_end && !std::isspace(static_cast<unsigned char>(*m_p))) ++m_p;
    word.assign(start, m_p);
    return !word.empty();
  }
  // The word is used up even when it does not match, so a caller cannot try another keyword after
  // a failure.
  bool expect(const char* keyword) {
    std::string word;
    return next(word) && word == keyword;
  }
  // The whole word must be a finite number: "1.5x" fails because strtod stops early, and "nan",
  // "inf" and the overflowing "1e999" fail as not finite.
  bool number(double& value) {
    std::string word;
    if (!next(word)) return false;
    char* stop = nullptr;
    value = std::strtod(word.c_str(), &stop);
    return stop == word.c_str() + word.size() && std::isfinite(value);
  }
  // Passes over the rest of a solid's line, whose name may have several words or none.
  void skipLine() {
    while (m_p < m_end && *m_p != '\n') ++m_p;
  }

private:
  const char* m_p;
  const char* m_end;
};

// The corners of every facet, three a facet; false for a malformed file.
bool parseAscii(const char* data, size_t size, std::vector<IwPoint3d>& corners) {
  StlWords words(data, size);
  std::string word;
  // Stricter than looksAscii, which tests only the first five letters: a first word such as
  // "solids" is turned down here.
  if (!words.next(word) || word != "solid") return false;
  words.skipLine();
  for (;;) {
    if (!words.next(word)) return false;  // the file ends inside a solid
    if (word == "endsolid") {
      words.skipLine();
      // A file may hold several solids, and their facets all go into the same list. Running out of
      // words right after a solid is the only successful end.
      if (!words.next(word)) return true;
      if (word != "solid") return false;
      words.skipLine();
      continue;
    }
    if (word != "facet" || !words.expect("normal")) return false;
    // The normal must be there and be numeric, but its values are dropped.
    double n[3];
    for (double& c : n)
      if (!words.number(c)) return false;
    if (!words.expect("outer") || !words.expect("loop")) return false;
    for (int k = 0; k < 3; ++k) {
      double p[3];
      if (!words.expect("vertex")) return false;
      for (double& c : p)
        if (!words.number(c)) return false;
      corners.emplace_back(p[0], p[1], p[2]);
    }
    if (!words.expect("endloop") || !words.expect("endfacet")) return false;
  }
}

// Reads the count at byte 80 before any test of its own, so size must be known to be at least
// kStlHeader.
bool parseBinary(const char* data, size_t size, std::vector<IwPoint3d>& corners) {
  const uint32_t count = readUint32(data + 80);
  // The size must match exactly: two facets need 84 + 2 * 50 = 184 bytes.
  if (size != kStlHeader + size_t(count) * kStlFacet) return false;
  corners.reserve(size_t(count) * 3);
  for (uint32_t f = 0; f < count; ++f) {
    // The 12 steps over the facet's normal. From there, coordinate c of corner k lies at 12 * k +
    // 4 * c, so y of the last corner is at byte 28.
    const char* facet = data + kStlHeader + size_t(f) * kStlFacet + 12;
    for (int k = 0; k < 3; ++k) {
      double p[3];
      for (int c = 0; c < 3; ++c) {
        p[c] = readFloat(facet + 12 * k + 4 * c);
        if (!std::isfinite(p[c])) return false;
      }
      corners.emplace_back(p[0], p[1], p[2]);
    }
  }
  return true;
}

bool looksAscii(const char* data, size_t size) {
  size_t i = 0;
  while (i < size && std::isspace(static_cast<unsigned char>(data[i]))) ++i;
  // i stops at size at the latest, so the subtraction cannot wrap round, and data shorter than the
  // keyword is never compared.
  return size - i >= 5 && std::memcmp(data + i, "solid", 5) == 0;
}

}  // namespace

// out is set only on success, and the caller then owns the b-rep. A file without facets succeeds
// too and gives an empty b-rep.
IwStatus IwPolyBrep::ReadFromSTLBuffer(IwContext& context, const char* data, size_t size, IwPolyBrep*& out) {
  std::vector<IwPoint3d> corners;
  // The size decides first: binary files may also begin with "solid".
  const bool binary = size >= kStlHeader && size == kStlHeader + size_t(readUint32(data + 80)) * kStlFacet;
  if (binary ? !parseBinary(data, size, corners) : !looksAscii(data, size) || !parseAscii(data, size, corners))
    return IW_FAILURE;

  IwExtent3d box;
  for (const IwPoint3d& p : corners) box.AddPoint(p);
  const double diagonal = corners.empty() ? 0.0 : box.GetSize().Length();
  // Scales with the model: a diagonal of 200 gives 0.002. The fixed value serves when there are no
  // corners or all of them coincide.
  const double tolerance = diagonal > 0.0 ? 1e-5 * diagonal : 0.001;
  // Finite corners can still be so far apart that the diagonal overflows to infinity.
  if (!std::isfinite(tolerance)) return IW_FAILURE;

  // Held by a unique_ptr so that the early return below frees it.
  auto brep = std::unique_ptr<IwPolyBrep>(new (context) IwPolyBrep(tolerance));
  if (!corners.empty()) {
    IwPolyWeld weld(*brep, box, tolerance);
    if (!weld.IsValid()) return IW_FAILURE;
    std::vector<IwPolyVertex*> vertexOf(corners.size());
    // All corners are welded before any face is made. Corners that share a vertex then have equal
    // pointers, which is what the collapse test compares.
    for (size_t i = 0; i < corners.size(); ++i) vertexOf[i] = weld.VertexAt(corners[i]);
    int32_t number = 0;
    for (size_t f = 0; f + 2 < corners.size(); f += 3) {
      IwPolyVertex* const* v = &vertexOf[f];
      // Counted before the skip, so the long value is the facet's place in the file, from 1. If
      // the second of three facets collapses, the faces carry 1 and 3.
      ++number;
      if (v[0] == v[1] || v[1] == v[2] || v[2] == v[0]) continue;  // collapsed facet
      IwPolyFace* face = new (context) IwPolyFace(tolerance, *brep);
      face->SetLongValue(number);
      IwPolyEdge* edge = nullptr;
      face->StartEdgeLoop();
      for (int k = 0; k < 3; ++k)
        face->AddEdge(tolerance, v[k]->GetPoint(), v[(k + 1) % 3]->GetPoint(), v[k], v[(k + 1) % 3], *brep, edge);
      face->FinishEdgeLoop(*brep);
      face->GetNormal(1, 1, nullptr);
    }
    int32_t sewn = 0, free = 0;
    brep->Sew(tolerance, 0, 0, 1, sewn, free, 0);
    // The second pass is made only if the first one reports something free, and it differs in its
    // third argument.
    if (free > 0) brep->Sew(tolerance, 0, 1, 1, sewn, free, 0);
  }
  out = brep.release();
  return IW_SUCCESS;
}

IwStatus IwPolyBrep::ReadFromSTLFile(IwContext& context, const char* fileName, IwPolyBrep*& out, int32_t, int32_t,
                                     int32_t) {
  if (!fileName) return IW_FAILURE;
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return IW_FAILURE;
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reaching the end of the file is normal here; only a real read error sets bad().
  if (in.bad()) return IW_FAILURE;
  return ReadFromSTLBuffer(context, data.data(), data.size(), out);
}

// All bytes are gathered in memory before a file is opened, and fileName itself is touched only by
// the final rename.
IwStatus IwPolyBrep::WriteToSTLFile(const char* fileName, int32_t) const {
  if (!fileName) return IW_FAILURE;
  std::string bytes(80, '\0');
  std::memcpy(bytes.data(), "binary STL", 10);
  uint32_t count = 0;
  // Holds the place of the facet count, which is known and filled in only after all faces are
  // triangulated.
  bytes.append(4, '\0');
  // Narrows to single precision, so coordinates read back may differ slightly from those in the
  // b-rep.
  const auto putFloat = [&bytes](double value) {
    const float f = static_cast<float>(value);
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<char>((bits >> (8 * b)) & 0xff));
  };
  std::vector<IwPoint3d> corners;
  std::vector<uint32_t> starts;
  std::vector<uint32_t> triangles;
  for (const IwPolyFace* face : m_faces) {
    if (!face->PolyLoops().GetSize()) continue;
    corners.clear();
    starts.clear();
    triangles.clear();
    for (const IwPolyLoop* loop : face->PolyLoops()) {
      // Each loop's first corner within corners, without a closing entry: a loop of four followed
      // by one of three gives {0, 4}.
      starts.push_back(static_cast<uint32_t>(corners.size()));
      for (const IwPolyEdge* e : loop->PolyEdges()) corners.push_back(e->GetStartPoint());
    }
    const IwVector3d& n = face->GetStoredNormal();
    iwTriangulateLoops(corners, starts, n, triangles);
    // triangles holds positions in corners, three a triangle. Every triangle of a face repeats
    // that face's stored normal.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
      for (int c = 0; c < 3; ++c) putFloat(n[c]);
      for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 3; ++c) putFloat(corners[triangles[t + k]][c]);
      bytes.append(2, '\0');
      ++count;
    }
  }
  for (int b = 0; b < 4; ++b) bytes[80 + b] = static_cast<char>((count >> (8 * b)) & 0xff);
  // Written aside and renamed, so that a failed write leaves no half-written file.
  const std::string temporary = std::string(fileName) + ".part";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) return IW_FAILURE;
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the test after it also catches a write that fails
    // only then. The file must be closed before it is renamed.
    file.close();
    if (!file) {
      std::remove(temporary.c_str());
      return IW_FAILURE;
    }
  }
  if (std::rename(temporary.c_str(), fileName) != 0) {
    std::remove(temporary.c_str());
    return IW_FAILURE;
  }
  return IW_SUCCESS;
}

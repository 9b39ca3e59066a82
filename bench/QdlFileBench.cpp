// A document of one face set of 1M triangles (a 708 x 708 grid of squares cut in two; normals
// and UVs, one index of each per corner) saved and loaded as a ".qdl" file against a plain binary
// dump of the same arrays: the same temporary file, flush and rename (DiskServer::writeFileAtomically)
// for both, and the dump read back into vectors. Our load reads, checks and builds the scene's
// face set. Both sides must give back the arrays they were given. One run each; the summary
// prints ours / dump for saving and loading (target 1.5 each).

#include "bench/RatioReporter.h"
#include "bench/SameResults.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "framework/services/DiskServer.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxIOManager.h"
#include "applayer/corvane/VxNode.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxQdlFile.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/corvane/VxUndoManager.h"

namespace {

constexpr int kCells = 708;  // 2 x 708 x 708 = 1,002,528 triangles

// Builds the grid as three nested levels: m_faces holds where each face's loops start, m_loops
// where each loop's corners start, and m_vertices the point index of each corner. The 709 x 709
// points give 502,681 positions, and the 1,002,528 triangles give 3,007,584 corners.
VxFaceSetData makeMesh() {
  VxFaceSetData d;
  const int n = kCells + 1;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      // The small height term keeps the points off a single plane: i = 1, j = 2 gives (7 + 6) % 11
      // = 2, so z = 0.002.
      d.m_points.push_back(Vector3f(float(i) * 0.01f, float(j) * 0.01f, 0.001f * float((i * 7 + j * 3) % 11)));
      d.m_normals.push_back(Vector3f(0.0f, 0.0f, 1.0f));
      d.m_texCoords.m_uv.push_back(Vector2f(float(i) / float(kCells), float(j) / float(kCells)));
    }
  // Both start arrays open with a 0 and gain one entry per triangle, so entries f and f + 1 bound
  // item f and each array ends one longer than the number of faces. After the first triangle
  // m_loops is {0, 3} and m_faces is {0, 1}.
  d.m_faces.assign(1, 0);
  d.m_loops.assign(1, 0);
  for (int j = 0; j < kCells; ++j)
    for (int i = 0; i < kCells; ++i) {
      const int a = j * n + i;
      // Both triangles share the diagonal from a to a + n + 1 and turn the same way. With n = 709,
      // the first cell gives 0, 1, 710 and 0, 710, 709.
      const int corners[6] = {a, a + 1, a + n + 1, a, a + n + 1, a + n};
      for (int t = 0; t < 2; ++t) {
        for (int k = 0; k < 3; ++k) d.m_vertices.push_back(corners[3 * t + k]);
        d.m_loops.push_back(d.m_vertices.size());
        d.m_faces.push_back(d.m_loops.size() - 1);
      }
    }
  // Normals and UVs were pushed once per point in the same order as the points, so the corner
  // indices serve unchanged for all three.
  d.m_normalIndices = d.m_vertices;
  d.m_texCoords.m_indices = d.m_vertices;
  d.m_texCoords.m_hasUV = true;
  d.m_texCoords.setMappingType(VxCoordsUVWData::EXPLICIT_MAPPING);
  return d;
}

// The arrays of the face set, as the dump keeps them.
struct Arrays {
  std::vector<Vector3f> points, normals;
  std::vector<Vector2f> uvs;
  std::vector<int> faces, loops, vertices, normalIndices, uvIndices;
};

// Writes an 8-byte count in the machine's own byte order, then the elements as they lie in memory,
// so three ints take 8 + 12 = 20 bytes. T must be plain data without pointers, since take copies
// the bytes straight back.
template <class T>
void put(std::vector<uint8_t>& out, const T* data, size_t count) {
  const uint64_t n = count;
  const auto* bytes = reinterpret_cast<const uint8_t*>(&n);
  out.insert(out.end(), bytes, bytes + 8);
  const auto* values = reinterpret_cast<const uint8_t*>(data);
  out.insert(out.end(), values, values + count * sizeof(T));
}

// Reads one array written by put and moves at past it. On entry at must not exceed in.size(),
// because the unsigned subtraction would wrap. After a false return at may already stand past the
// count, so the caller has to give up on the whole buffer.
template <class T>
bool take(const std::vector<uint8_t>& in, size_t& at, std::vector<T>& out) {
  uint64_t n = 0;
  if (in.size() - at < 8) return false;
  std::memcpy(&n, in.data() + at, 8);
  at += 8;
  // Dividing the bytes left, rather than multiplying n by sizeof(T), keeps a huge count from
  // overflowing and passing the test. It also bounds the resize below by the size of the file.
  if (n > (in.size() - at) / sizeof(T)) return false;
  out.resize(n);
  std::memcpy(out.data(), in.data() + at, n * sizeof(T));
  at += n * sizeof(T);
  return true;
}

// The order of these calls is the file format: nothing in the bytes names an array, so undump has
// to take them in exactly this order.
void dump(const VxFaceSetData& d, std::vector<uint8_t>& out) {
  out.clear();
  put(out, d.m_points.begin(), size_t(d.m_points.size()));
  put(out, d.m_faces.begin(), size_t(d.m_faces.size()));
  put(out, d.m_loops.begin(), size_t(d.m_loops.size()));
  put(out, d.m_vertices.begin(), size_t(d.m_vertices.size()));
  put(out, d.m_normals.begin(), size_t(d.m_normals.size()));
  put(out, d.m_normalIndices.begin(), size_t(d.m_normalIndices.size()));
  put(out, d.m_texCoords.m_indices.begin(), size_t(d.m_texCoords.m_indices.size()));
  put(out, d.m_texCoords.m_uv.begin(), size_t(d.m_texCoords.m_uv.size()));
}

bool readFile(const std::string& path, std::vector<uint8_t>& bytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (fd < 0 || fstat(fd, &info) != 0) return false;
  bytes.resize(size_t(info.st_size));
  size_t at = 0;
  // read may return fewer bytes than asked for, so it is repeated from where it stopped. An error
  // or an early end of file leaves the loop, and the size comparison at the end turns that into
  // false.
  while (at < bytes.size()) {
    const ssize_t n = read(fd, bytes.data() + at, bytes.size() - at);
    if (n <= 0) break;
    at += size_t(n);
  }
  close(fd);
  return at == bytes.size();
}

bool undump(const std::string& path, Arrays& a) {
  std::vector<uint8_t> bytes;
  if (!readFile(path, bytes)) return false;
  size_t at = 0;
  // && runs left to right and stops at the first failure, which keeps the reads in dump's order.
  // Five of the arrays are ints, so swapping two of them would still parse but fill the wrong
  // vectors. The last test refuses bytes left over after the eighth array.
  return take(bytes, at, a.points) && take(bytes, at, a.faces) && take(bytes, at, a.loops) &&
         take(bytes, at, a.vertices) && take(bytes, at, a.normals) && take(bytes, at, a.normalIndices) &&
         take(bytes, at, a.uvIndices) && take(bytes, at, a.uvs) && at == bytes.size();
}

// Compares bit patterns, which is stricter than ==: 0.0f and -0.0f differ. Sizes are compared
// first so that memcmp stays inside both arrays, and empty arrays return early because begin() may
// not be dereferenced there. A and B may be different containers but must hold the same element
// type.
template <class A, class B>
bool sameBytes(const A& a, const B& b) {
  return size_t(a.size()) == size_t(b.size()) &&
         (a.size() == 0 || std::memcmp(&*a.begin(), &*b.begin(), size_t(a.size()) * sizeof(*a.begin())) == 0);
}

struct Fixture {
  Fixture() {
    // The process id keeps two runs at the same time from writing into, or removing, each other's
    // folder.
    folder = std::filesystem::temp_directory_path() / ("quadrel-qdl-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    VxUndoSuspension noUndo;
    scene = new VxSceneGraph;
    scene->ref();
    VxFaceSetData mesh = makeMesh();
    // Kept apart from the mesh handed to the scene: it is both the reference for the comparisons
    // and the input of the dump.
    source = mesh;
    scene->addObject(VxNodeBuilder::createFaceSet(mesh, false), MatAff4f::identity(), nullptr, false);
    contents.setScene(scene);
    ourFile = (folder / "mesh.qdl").string();
    dumpFile = (folder / "mesh.bin").string();

    // Both sides once, to check they give back what they were given.
    std::string error;
    VxQdlTranslator translator;
    agreement.expect(translator.write(ourFile, contents, error), "our save: " + error);
    VxQdlContents back;
    agreement.expect(translator.read(ourFile, back, error), "our load: " + error);
    if (back.getScene() && back.getScene()->getRoot()->getNumChildren() == 1) {
      const auto* shape = VxShape::cast(back.getScene()->getRoot()->getChild(0));
      const VxFaceSetGeom* geom = shape ? VxFaceSetGeom::cast(shape->getGeometry()) : nullptr;
      agreement.expect(geom != nullptr, "our load: no face set");
      if (geom) {
        const VxFaceSetData& d = geom->getFaceSetData();
        agreement.expect(sameBytes(d.m_points, source.m_points) && sameBytes(d.m_vertices, source.m_vertices) &&
                             sameBytes(d.m_normalIndices, source.m_normalIndices) &&
                             sameBytes(d.m_texCoords.m_uv, source.m_texCoords.m_uv) &&
                             sameBytes(d.m_faces, source.m_faces) && sameBytes(d.m_loops, source.m_loops),
                         "our load: arrays differ");
      }
    }
    std::vector<uint8_t> bytes;
    dump(source, bytes);
    agreement.expect(DiskServer::writeFileAtomically(dumpFile, bytes.data(), bytes.size(), error), "dump: " + error);
    Arrays a;
    agreement.expect(undump(dumpFile, a), "dump read");
    agreement.expect(sameBytes(a.points, source.m_points) && sameBytes(a.vertices, source.m_vertices) &&
                         sameBytes(a.uvIndices, source.m_texCoords.m_indices) &&
                         sameBytes(a.uvs, source.m_texCoords.m_uv),
                     "dump: arrays differ");
  }
  ~Fixture() {
    // The contents let go of the scene before the reference taken in the constructor is given
    // back. The folder goes last, with both files in it.
    contents.setScene(nullptr);
    scene->unref();
    std::filesystem::remove_all(folder);
  }

  std::filesystem::path folder;
  VxSceneGraph* scene = nullptr;
  VxFaceSetData source;
  VxQdlContents contents;
  std::string ourFile, dumpFile;
  Agreement agreement;
};

// Built on the first call, which each benchmark makes before its loop, so making the mesh and
// checking both sides stays out of the measured times.
Fixture& fixture() {
  static Fixture f;
  return f;
}

void ourSave(benchmark::State& state) {
  Fixture& f = fixture();
  if (f.agreement.skipIfDiffer(state)) return;
  VxQdlTranslator translator;
  for (auto _ : state) {
    std::string error;
    // A run marked with an error is left out by RatioReporter, so a failed save prints no ratio
    // instead of a misleading one.
    if (!translator.write(f.ourFile, f.contents, error)) state.SkipWithError(error.c_str());
  }
}

void dumpSave(benchmark::State& state) {
  Fixture& f = fixture();
  if (f.agreement.skipIfDiffer(state)) return;
  for (auto _ : state) {
    // Filling the buffer is part of the dump's measured time, just as turning the scene into file
    // contents is part of ours.
    std::vector<uint8_t> bytes;
    dump(f.source, bytes);
    std::string error;
    if (!DiskServer::writeFileAtomically(f.dumpFile, bytes.data(), bytes.size(), error)) state.SkipWithError(error.c_str());
  }
}

// Reads the file the fixture has already written, so it also works when a filter leaves out
// ourSave. The loaded contents are declared inside the loop, so their destruction is timed too, as
// that of the arrays is in dumpLoad.
void ourLoad(benchmark::State& state) {
  Fixture& f = fixture();
  if (f.agreement.skipIfDiffer(state)) return;
  VxQdlTranslator translator;
  for (auto _ : state) {
    VxQdlContents back;
    std::string error;
    if (!translator.read(f.ourFile, back, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(back.getScene());
  }
}

void dumpLoad(benchmark::State& state) {
  Fixture& f = fixture();
  if (f.agreement.skipIfDiffer(state)) return;
  for (auto _ : state) {
    Arrays a;
    if (!undump(f.dumpFile, a)) state.SkipWithError("dump read");
    benchmark::DoNotOptimize(a.vertices.data());
  }
}

// A fixed iteration count becomes part of the benchmark's name, as in "ourSave/iterations:1". The
// names given to printRatio in main must carry the same suffix, or the lookup finds nothing and no
// ratio is printed.
BENCHMARK(ourSave)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(dumpSave)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ourLoad)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(dumpLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  reporter.printRatio("save, qdl / dump", "ourSave/iterations:1", "dumpSave/iterations:1");
  reporter.printRatio("load, qdl / dump", "ourLoad/iterations:1", "dumpLoad/iterations:1");
  return 0;
}

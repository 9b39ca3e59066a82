// Runs a fuzz target without libFuzzer: every file named (folders are read file by file) and,
// with --mutations N, N variants of each made by a fixed pseudo-random walk of byte changes and
// cuts, so that a test covers damaged data reproducibly.
//
//     FontFileFuzz [--mutations N] <file or folder>...
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<uint8_t> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint64_t next(uint64_t& state) {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

void run(const std::vector<uint8_t>& input) {
  // An empty vector has no data pointer; libFuzzer never passes null.
  static const uint8_t none = 0;
  LLVMFuzzerTestOneInput(input.empty() ? &none : input.data(), input.size());
}

void runWithMutations(const std::vector<uint8_t>& seed, int mutations, uint64_t salt) {
  run(seed);
  uint64_t state = 0x9E3779B97F4A7C15ull ^ salt;
  for (int m = 0; m < mutations && !seed.empty(); ++m) {
    std::vector<uint8_t> variant = seed;
    const int changes = 1 + static_cast<int>(next(state) % 8);
    for (int c = 0; c < changes; ++c) {
      // Most font structure sits in the first kilobytes: aim there half of the time.
      const size_t span = (next(state) & 1) ? std::min<size_t>(variant.size(), 4096) : variant.size();
      const size_t at = next(state) % span;
      switch (next(state) % 4) {
        case 0: variant[at] ^= static_cast<uint8_t>(1u << (next(state) % 8)); break;
        case 1: variant[at] = static_cast<uint8_t>(next(state)); break;
        case 2: variant[at] = (next(state) & 1) ? 0xFF : 0x00; break;
        default: variant.resize(at + 1); break;
      }
    }
    run(variant);
  }
}

}  // namespace

int main(int argc, char** argv) {
  int mutations = 0;
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--mutations") == 0 && i + 1 < argc) {
      mutations = std::atoi(argv[++i]);
      continue;
    }
    const std::filesystem::path path(argv[i]);
    if (std::filesystem::is_directory(path)) {
      for (const auto& entry : std::filesystem::directory_iterator(path))
        if (entry.is_regular_file()) files.push_back(entry.path());
    } else if (std::filesystem::is_regular_file(path)) {
      files.push_back(path);
    } else {
      std::fprintf(stderr, "no such input: %s\n", argv[i]);
      return 2;
    }
  }
  uint64_t salt = 0;
  for (const auto& file : files) {
    runWithMutations(readFile(file), mutations, ++salt);
    std::printf("%s: %d variants\n", file.c_str(), mutations);
  }
  return files.empty() ? 2 : 0;
}

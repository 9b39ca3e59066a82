// Runs a fuzz target without libFuzzer, as a test: every seed file named (a folder gives its
// files in sorted name order) and, with --mutations N, N variants of each.
//
//     <target> [--mutations N] [--variant K] [--reach P] <file or folder>...
//
// A seed must be read by the target (quadrelFuzzAccepted says so after the run), unless its file
// name starts with "refused-": such a seed must be refused. Any other outcome fails the run, so a
// corpus cannot silently stop reaching the parser.
//
// Variant k of a seed comes from a pseudo-random walk seeded by the seed's file name (not its
// folder) and k, so a failure replays anywhere from the file alone: --variant K runs only that
// variant. A target that defines LLVMFuzzerCustomMutator makes its variants itself, as under
// libFuzzer, and may call LLVMFuzzerMutate, here the byte changes and cuts below. With --reach P
// the run fails when fewer than P percent of the variants of the seeds that are read are read by
// the target too: mutations that the format's own checks refuse test nothing behind them.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Whether the target read its last input as valid data.
extern "C" bool quadrelFuzzAccepted();
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned seed) __attribute__((weak));
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

const char kRefusedPrefix[] = "refused-";

uint64_t s_state = 1;

uint64_t next() {
  s_state ^= s_state << 13;
  s_state ^= s_state >> 7;
  s_state ^= s_state << 17;
  return s_state;
}

// FNV-1a of the file name: the same on every machine and in every folder.
uint64_t nameHash(const std::string& name) {
  uint64_t hash = 0xCBF29CE484222325ull;
  for (unsigned char c : name) hash = (hash ^ c) * 0x100000001B3ull;
  return hash;
}

void seedVariant(uint64_t hash, uint64_t variant) {
  s_state = (hash ^ (0x9E3779B97F4A7C15ull * (variant + 1))) | 1;
  for (int i = 0; i < 4; ++i) next();
}

// What is running, for the crash report.
const char* s_program = "";
const char* s_seed = "";
long s_variant = -1;

void reportCurrentInput() {
  char text[1024];
  const int length =
      s_variant < 0
          ? std::snprintf(text, sizeof text, "fuzz: failed on seed %s\n", s_seed)
          : std::snprintf(text, sizeof text,
                          "fuzz: failed on variant %ld of seed %s (replay: %s --variant %ld %s)\n",
                          s_variant, s_seed, s_program, s_variant, s_seed);
  if (length > 0) (void)!write(2, text, size_t(std::min(length, int(sizeof text) - 1)));
}

void onFatalSignal(int signal) {
  reportCurrentInput();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

std::vector<uint8_t> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool run(const std::vector<uint8_t>& input) {
  // An empty vector has no data pointer; libFuzzer never passes null.
  static const uint8_t none = 0;
  LLVMFuzzerTestOneInput(input.empty() ? &none : input.data(), input.size());
  return quadrelFuzzAccepted();
}

std::vector<uint8_t> variantOf(const std::vector<uint8_t>& seed, uint64_t hash, long variant) {
  seedVariant(hash, uint64_t(variant));
  std::vector<uint8_t> data = seed;
  if (LLVMFuzzerCustomMutator) {
    const size_t maxSize = std::max<size_t>(4096, 4 * seed.size());
    data.resize(maxSize);
    const size_t size =
        LLVMFuzzerCustomMutator(data.data(), seed.size(), maxSize, unsigned(next()));
    data.resize(std::min(size, maxSize));
  } else {
    data.resize(LLVMFuzzerMutate(data.data(), data.size(), data.size()));
  }
  return data;
}

}  // namespace

// The byte-level mutation: one to eight byte changes or a cut, most of them in the first
// kilobytes where the headers and tables sit.
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t /*maxSize*/) {
  const int changes = 1 + static_cast<int>(next() % 8);
  for (int c = 0; c < changes && size > 0; ++c) {
    const size_t span = (next() & 1) ? std::min<size_t>(size, 4096) : size;
    const size_t at = next() % span;
    switch (next() % 4) {
      case 0: data[at] ^= static_cast<uint8_t>(1u << (next() % 8)); break;
      case 1: data[at] = static_cast<uint8_t>(next()); break;
      case 2: data[at] = (next() & 1) ? 0xFF : 0x00; break;
      default: size = at + 1; break;
    }
  }
  return size;
}

int main(int argc, char** argv) {
  s_program = argv[0];
  long mutations = 0, onlyVariant = -1;
  double reach = 0;
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--mutations") == 0 && i + 1 < argc) {
      mutations = std::atol(argv[++i]);
      continue;
    }
    if (std::strcmp(argv[i], "--variant") == 0 && i + 1 < argc) {
      onlyVariant = std::atol(argv[++i]);
      continue;
    }
    if (std::strcmp(argv[i], "--reach") == 0 && i + 1 < argc) {
      reach = std::atof(argv[++i]);
      continue;
    }
    const std::filesystem::path path(argv[i]);
    if (std::filesystem::is_directory(path)) {
      std::vector<std::filesystem::path> folder;
      for (const auto& entry : std::filesystem::directory_iterator(path))
        if (entry.is_regular_file()) folder.push_back(entry.path());
      if (folder.empty()) {
        std::fprintf(stderr, "fuzz: no seeds in %s\n", argv[i]);
        return 2;
      }
      std::sort(folder.begin(), folder.end());
      files.insert(files.end(), folder.begin(), folder.end());
    } else if (std::filesystem::is_regular_file(path)) {
      files.push_back(path);
    } else {
      std::fprintf(stderr, "fuzz: no such input: %s\n", argv[i]);
      return 2;
    }
  }
  if (files.empty()) return 2;
  // A target's check aborts; a sanitizer reports its findings and then calls back. Without a
  // sanitizer a crash is reported here.
  std::signal(SIGABRT, onFatalSignal);
  if (__sanitizer_set_death_callback)
    __sanitizer_set_death_callback(reportCurrentInput);
  else
    std::signal(SIGSEGV, onFatalSignal);

  int wrongSeeds = 0;
  long variants = 0, reached = 0;
  for (const auto& file : files) {
    const std::string fileText = file.string();
    const std::string name = file.filename().string();
    s_seed = fileText.c_str();
    s_variant = -1;
    const std::vector<uint8_t> seed = readFile(file);
    const bool refusalExpected = name.rfind(kRefusedPrefix, 0) == 0;
    const bool accepted = run(seed);
    if (accepted == refusalExpected) {
      std::fprintf(stderr, "fuzz: seed %s is %s\n", fileText.c_str(),
                   accepted ? "read, but its name says it is refused"
                            : "refused: a seed must be read (or be named refused-...)");
      ++wrongSeeds;
    }
    const uint64_t hash = nameHash(name);
    long seedReached = 0, seedVariants = 0;
    // Byte changes cannot grow an empty seed; a target's own mutator can.
    const bool canMutate = !seed.empty() || LLVMFuzzerCustomMutator;
    const long first = onlyVariant < 0 ? 0 : onlyVariant;
    const long end = !canMutate ? first : onlyVariant < 0 ? mutations : onlyVariant + 1;
    for (long k = first; k < end; ++k) {
      s_variant = k;
      if (run(variantOf(seed, hash, k))) ++seedReached;
      ++seedVariants;
    }
    s_variant = -1;
    std::printf("%s: %s; %ld variants, %ld read\n", fileText.c_str(),
                accepted ? "read" : "refused", seedVariants, seedReached);
    if (accepted) {
      variants += seedVariants;
      reached += seedReached;
    }
  }
  const double percent = variants ? 100.0 * double(reached) / double(variants) : 100.0;
  std::printf("%ld of %ld variants of the seeds read are read by the target (%.1f%%)\n", reached,
              variants, percent);
  if (percent < reach) {
    std::fprintf(stderr, "fuzz: fewer than %.1f%% of the variants are read\n", reach);
    return 1;
  }
  return wrongSeeds ? 1 : 0;
}

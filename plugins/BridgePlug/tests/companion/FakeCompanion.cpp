// Plays the companion's executable for the start-up tests: writes its arguments (after the
// program name), one a line, then its working folder to "companion-run.txt" in that folder.
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
  char folder[4096];
  if (!getcwd(folder, sizeof folder)) return 1;
  FILE* out = std::fopen("companion-run.part", "w");
  if (!out) return 1;
  for (int i = 1; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
  std::fprintf(out, "%s\n", folder);
  std::fclose(out);
  // Appears whole, never half-written.
  return std::rename("companion-run.part", "companion-run.txt") == 0 ? 0 : 1;
}

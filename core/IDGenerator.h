#pragma once

#include <cstdint>

// One interval of free identifiers: count identifiers from start on.
struct IDList {
  int32_t start = 0;
  int32_t count = 0;
  IDList* next = nullptr;
};

// Hands out and takes back integer identifiers from the pool 1 ... 2147483646, kept as an
// ordered list of free intervals (adjacent intervals are not merged). The lowest free
// identifier is handed out first.
class IDGenerator {
public:
  IDGenerator();
  IDGenerator(const IDGenerator& other);
  IDGenerator& operator=(const IDGenerator& other);
  ~IDGenerator();

  // Makes every identifier free again.
  void clear();
  // The lowest free identifier, -1 when the pool is exhausted.
  int generateID();
  // wanted when it is free, otherwise the lowest free identifier.
  int generateID(int wanted);
  // Gives an identifier back; false when it is negative, above 2147483646 or already free.
  // Freeing 0, never handed out, adds it to the pool.
  bool freeID(int id);

private:
  void freeNodes();
  void copyNodes(const IDGenerator& other);

  IDList* m_freeList = nullptr;
};

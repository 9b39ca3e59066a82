/*
 * Finds the neighbours of an element by handling inside, first and last elements apart; a closed
 * sequence wraps around.
 */
#include "geometry/Data/Geometry/VxSequence.h"

void prevNext(int& prev, int& next, int i, int n, bool closed, int& count) {
  if (i > 0 && i < n - 1) {
    prev = i - 1;
    next = i + 1;
    count = 2;
  } else if (i == 0) {
    next = 1;
    prev = closed ? n - 1 : 0;
    count = closed ? 2 : 1;
  } else {
    prev = i - 1;
    next = closed ? 0 : i;
    count = closed ? 2 : 1;
  }
}

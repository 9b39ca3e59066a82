#pragma once

// Neighbours of element i in a sequence of n elements, open or closed. count receives the
// number of distinct neighbours (1 or 2); in an open sequence the missing neighbour of an end
// is the element itself. Any i that is not 0 and not inside (the last, or a negative i) is
// treated as the last element.
void prevNext(int& prev, int& next, int i, int n, bool closed, int& count);

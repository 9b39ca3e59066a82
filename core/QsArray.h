#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

template <class T>
class QsArray;
template <class T>
struct BasicComparator;
template <class T>
void insertArithmeticalSuite(QsArray<T>& array, T* pos, int n, const T& start, const T& step);
template <class T>
void assignArithmeticalSuite(QsArray<T>& array, int n, const T& start, const T& step);
template <class T, class Compare>
void indexedSort(QsArray<int>& indices, const QsArray<T>& values, const Compare& compare);

// The array passed through nearly every interface of the system: the standard vector with
// index- and pointer-based operations added. Sizes and indexes of its own members are signed.
// The raw-pointer accessors begin() and end() are null on an empty array (not two equal
// non-null pointers); vbegin() and vend() give the vector's iterators. Range-for works through
// begin()/end(). The standard vector of bool keeps no addressable elements, so a QsArray<bool>
// offers the vector's members and the index-based ones, and its begin()/end() are iterators.
template <class T>
class QsArray : public std::vector<T> {
  using Base = std::vector<T>;
  static constexpr bool s_isBool = std::is_same_v<T, bool>;

public:
  using allocator = typename Base::allocator_type;
  using iterator = typename Base::iterator;
  using const_iterator = typename Base::const_iterator;
  using Base::erase;
  using Base::insert;

  explicit QsArray(const allocator& alloc = allocator()) : Base(alloc) {}
  explicit QsArray(int n, const allocator& alloc = allocator()) : Base(toCount(n), alloc) {}
  QsArray(int n, const T& value, const allocator& alloc = allocator()) : Base(toCount(n), value, alloc) {}
  QsArray(const T* first, const T* last, const allocator& alloc = allocator()) : Base(first, last, alloc) {}
  QsArray(std::initializer_list<T> values, const allocator& alloc = allocator()) : Base(values, alloc) {}

  int size() const { return static_cast<int>(Base::size()); }
  unsigned int usize() const { return static_cast<unsigned int>(Base::size()); }

  T* begin()
    requires(!s_isBool)
  {
    return Base::empty() ? nullptr : Base::data();
  }
  const T* begin() const
    requires(!s_isBool)
  {
    return Base::empty() ? nullptr : Base::data();
  }
  T* end()
    requires(!s_isBool)
  {
    return Base::empty() ? nullptr : Base::data() + Base::size();
  }
  const T* end() const
    requires(!s_isBool)
  {
    return Base::empty() ? nullptr : Base::data() + Base::size();
  }
  iterator begin()
    requires s_isBool
  {
    return Base::begin();
  }
  const_iterator begin() const
    requires s_isBool
  {
    return Base::begin();
  }
  iterator end()
    requires s_isBool
  {
    return Base::end();
  }
  const_iterator end() const
    requires s_isBool
  {
    return Base::end();
  }

  iterator vbegin() { return Base::begin(); }
  const_iterator vbegin() const { return Base::begin(); }
  iterator vend() { return Base::end(); }
  const_iterator vend() const { return Base::end(); }

  // Insertion. An index is valid in 0 ... size(), a position when isIterator accepts it;
  // an invalid one makes the call do nothing.
  void insert(int index, const T& value) {
    if (index < 0 || index > size()) return;
    Base::insert(getIteratorFromIndex(index), value);
  }
  T* insert(T* pos, const T& value) {
    if (!isIterator(pos)) return nullptr;
    int index = getIndexFromPointer(pos);
    Base::insert(getIteratorFromIndex(index), value);
    return Base::data() + index;
  }
  void insert(T* pos, unsigned int n, const T& value) {
    if (!isIterator(pos)) return;
    Base::insert(getIteratorFromPointer(pos), n, value);
  }
  // A range of this array's own elements may be inserted into it; a range with one end inside
  // and the other outside is refused.
  void insert(T* pos, const T* first, const T* last) {
    if (!isIterator(pos)) return;
    bool firstInside = isIterator(first);
    bool lastInside = isIterator(last);
    if (firstInside != lastInside || std::less<const T*>()(last, first)) return;
    if (firstInside) {
      // The vector's range insertion may not read from its own storage: copy the range first.
      Base own(getIteratorFromPointer(first), getIteratorFromPointer(last));
      Base::insert(getIteratorFromPointer(pos), own.begin(), own.end());
    } else {
      Base::insert(getIteratorFromPointer(pos), first, last);
    }
  }
  void insertArithmeticalSuite(T* pos, int n, const T& start, const T& step) {
    ::insertArithmeticalSuite(*this, pos, n, start, step);
  }

  // Removal. Every erase returns a pointer into the array after the removal, or null.
  T* erase(int index) {
    if (index < 0 || index >= size()) return nullptr;
    Base::erase(getIteratorFromIndex(index));
    return pointerAt(index);
  }
  T* erase(T* p) {
    if (!p || Base::empty() || !isIterator(p) || p == end()) return nullptr;
    return erase(getIndexFromPointer(p));
  }
  T* erase(T* first, T* last) {
    std::less<const T*> less;
    if (!Base::empty() && less(first, begin())) return nullptr;
    if (less(last, first) || less(end(), last)) return nullptr;
    int index = Base::empty() ? 0 : getIndexFromPointer(first);
    if (first != last) Base::erase(getIteratorFromPointer(first), getIteratorFromPointer(last));
    return pointerAt(index);
  }
  // Removes every element and gives the storage back, unlike clear().
  void destroy() { Base().swap(*this); }
  // Gives back the storage beyond size().
  void adjustSpace() {
    if (Base::capacity() != Base::size()) Base(Base::begin(), Base::end()).swap(*this);
  }

  // Replacement.
  void assign(int n) { Base::assign(toCount(n), T()); }
  void assign(int n, const T& value) { Base::assign(toCount(n), value); }
  void assign(const T* first, const T* last) {
    if (isIterator(first) && !Base::empty()) {
      Base copy(first, last);
      Base::swap(copy);
    } else {
      Base::assign(first, last);
    }
  }
  void assignArithmeticalSuite(int n, const T& start, const T& step) {
    ::assignArithmeticalSuite(*this, n, start, step);
  }

  // Search and order.
  // First index >= start holding value, -1 when none. A negative start counts as 0.
  int find(const T& value, int start) const {
    for (int i = std::max(start, 0); i < size(); ++i)
      if ((*this)[i] == value) return i;
    return -1;
  }
  // Binary search in an ascending range: the first element greater than value (the place after
  // every element equal to it), last when there is none.
  static T* dichoSearch(const T* first, const T* last, const T& value) {
    while (first != last) {
      const T* mid = first + (last - first) / 2;
      if (value < *mid)
        last = mid;
      else
        first = mid + 1;
    }
    return const_cast<T*>(first);
  }
  T* dichoSearch(const T& value) { return dichoSearch(begin(), end(), value); }
  const T* dichoSearch(const T& value) const { return dichoSearch(begin(), end(), value); }

  void reverse() { std::reverse(Base::begin(), Base::end()); }
  // Writes the range into dst in reverse order.
  static void reverse(T* dst, const T* first, const T* last) {
    while (last != first) *dst++ = *--last;
  }
  void reverseIn(QsArray<T>& out) const {
    out.resize(Base::size());
    std::reverse_copy(Base::begin(), Base::end(), out.vbegin());
  }

  // Fills indices with 0 ... size() - 1 ordered so that the elements they designate ascend;
  // equal elements keep the order of their indexes.
  void indexedSort(QsArray<int>& indices) const { ::indexedSort(indices, *this, BasicComparator<T>()); }
  void indexedSort(QsArray<int>& indices, int (*compare)(const T&, const T&)) const {
    ::indexedSort(indices, *this, compare);
  }

private:
  static typename Base::size_type toCount(int n) { return n > 0 ? static_cast<typename Base::size_type>(n) : 0; }
  T* pointerAt(int index) { return Base::empty() ? nullptr : Base::data() + index; }
  int getIndexFromPointer(const T* p) const { return p ? static_cast<int>(p - begin()) : 0; }
  iterator getIteratorFromPointer(const T* p) { return getIteratorFromIndex(getIndexFromPointer(p)); }
  iterator getIteratorFromIndex(int index) { return Base::begin() + index; }
  // True when begin() <= p <= end(); on an empty array only for a null p.
  bool isIterator(const T* p) const {
    if (Base::empty()) return p == nullptr;
    std::less<const T*> less;
    return !less(p, begin()) && !less(end(), p);
  }
};

// Deletes every non-null element; the array keeps its size and its dangling pointers.
template <class T>
void deletePtrArray(QsArray<T*>& array) {
  for (int i = 0; i < array.size(); ++i) delete array[i];
}

// Writes start, start + step, start + 2 step ... into [first, last).
template <class T>
void fillArithmeticalSuite(T* first, T* last, const T& start, const T& step) {
  T value = start;
  for (; first != last; ++first) {
    *first = value;
    value = value + step;
  }
}

template <class T>
void insertArithmeticalSuite(QsArray<T>& array, T* pos, int n, const T& start, const T& step) {
  if (n <= 0) return;
  int index;
  if (array.empty()) {
    if (pos) return;
    index = 0;
  } else {
    std::less<const T*> less;
    if (less(pos, array.begin()) || less(array.end(), pos)) return;
    index = static_cast<int>(pos - array.begin());
  }
  array.insert(pos, static_cast<unsigned int>(n), start);
  fillArithmeticalSuite(array.begin() + index, array.begin() + index + n, start, step);
}

template <class T>
void assignArithmeticalSuite(QsArray<T>& array, int n, const T& start, const T& step) {
  array.clear();
  insertArithmeticalSuite(array, array.begin(), n, start, step);
}

// Three-way comparison through operator<: -1, 0 or 1.
template <class T>
struct BasicComparator {
  int operator()(const T& a, const T& b) const {
    if (a < b) return -1;
    if (b < a) return 1;
    return 0;
  }
};

// Less-than on indexes for the index sort: compares the designated values, then the indexes,
// so that equal values keep the order of their indexes.
template <class T, class Compare>
struct IndexedComparator {
  IndexedComparator(const T* values, const Compare& compare) : m_values(values), m_compare(compare) {}
  bool operator()(int i, int j) const {
    int c = m_compare(m_values[i], m_values[j]);
    if (c == -1) return true;
    if (c == 1) return false;
    return i < j;
  }

  const T* m_values;
  Compare m_compare;
};

template <class T, class Compare>
void indexedSort(QsArray<int>& indices, int n, const T* values, const Compare& compare) {
  indices.assignArithmeticalSuite(n, 0, 1);
  std::sort(indices.vbegin(), indices.vend(), IndexedComparator<T, Compare>(values, compare));
}

template <class T, class Compare>
void indexedSort(QsArray<int>& indices, const QsArray<T>& values, const Compare& compare) {
  indexedSort(indices, values.size(), values.begin(), compare);
}

#pragma once

#include "core/QsArray.h"
#include "core/Vector2f.h"
#include "core/Vector3f.h"

#include <cstdint>
#include <functional>

enum VxDisplayPrimitiveType : int32_t {
  POINT_PRIMITIVE = 0,
  LINE_STRIP_PRIMITIVE = 1,
  TRIANGLE_PRIMITIVE = 2,
  POLYGON_PRIMITIVE = 3,
};

// The buffer kinds a primitive hands to the renderer. Kinds 4 and 5 are element-array buffers,
// the others array buffers.
enum VxDisplayPrimitiveVBO : int32_t {
  VBO_POINTS = 0,           // 3 floats per display vertex
  VBO_NORMALS = 1,          // 3 floats per display vertex
  VBO_INVERSE_NORMALS = 2,  // the normals times -1
  VBO_UVS = 3,              // 2 floats per display vertex
  VBO_INDICES = 4,          // 32-bit indices into the display vertices
  VBO_LOWRES_INDICES = 5,   // 32-bit indices
};

// Where the renderer's buffer patches go: a buffer sub-data call on the given target, with the
// byte offset and size of the piece and its data.
using VxDisplayUploadFunction = void (*)(int target, int byteOffset, int byteSize, const void* data);

// The ids of up to eight display lists the renderer compiled for one primitive; -1 for none.
class VxDisplayList {
public:
  VxDisplayList();
  VxDisplayList(const VxDisplayList& other) = default;
  VxDisplayList& operator=(const VxDisplayList& other) = default;
  ~VxDisplayList();

  // slot in 0 ... 7.
  void setDisplayList(int slot, int32_t id) { m_ids[slot] = id; }
  int32_t getDisplayList(int slot) const { return m_ids[slot]; }

private:
  int32_t m_ids[8];
};

// The display lists of one primitive and whether they must be compiled again. The ids belong to
// the renderer: the cache never deletes a display list.
class VxDisplayListCache {
public:
  VxDisplayListCache();
  ~VxDisplayListCache();

  bool isInvalid() const { return m_invalid; }
  void invalidate() { m_invalid = true; }
  void setValid() { m_invalid = false; }
  // Discards every entry and makes n new ones holding -1; the invalid flag is kept.
  void reinit(int n);
  int getNumLists() const { return m_lists.size(); }
  VxDisplayList& getList(int i) { return m_lists[i]; }
  const VxDisplayList& getList(int i) const { return m_lists[i]; }

private:
  bool m_invalid = false;
  QsArray<VxDisplayList> m_lists;
};

// Base of the display primitives: the arrays one piece of geometry is drawn from (display
// vertices, normals, inverted normals; index and strip tables in the kinds), the ids of the
// buffer objects and display lists the renderer made from them, and a mapping from the
// geometry's points and normals (not owned) to the display elements that copy them, so that
// moved points rewrite or re-upload only their own display vertices. Makes no OpenGL call.
//
// Element mapping from a source array to display elements, by the optional offsets and list:
// neither, element i copies source i; offsets only, source a goes to offsets[a] ... offsets[a+1]
// - 1; list only, to list[a]; both, to list[j] for j in offsets[a] ... offsets[a + 1] - 1.
class VxDisplayPrimitive {
public:
  VxDisplayPrimitive();
  virtual ~VxDisplayPrimitive();
  VxDisplayPrimitive(const VxDisplayPrimitive&) = delete;
  VxDisplayPrimitive& operator=(const VxDisplayPrimitive&) = delete;

  // Drops the arrays of a built primitive and marks its buffer objects stale until an id is
  // stored again; a primitive that is not built is left unchanged.
  virtual void clear();
  // Brings the display vertices up to date with the modified source points, or, when the
  // vertices live in a buffer object, marks the patch for updateDataBuffer.
  virtual void replaceModifiedPoints();
  virtual VxDisplayPrimitiveType getType() const = 0;
  virtual bool needUpdateDataBuffer(VxDisplayPrimitiveVBO kind);
  // Patches the modified vertices into a buffer through upload calls on target.
  virtual void updateDataBuffer(VxDisplayPrimitiveVBO kind, int target,
                                VxDisplayUploadFunction upload);
  // Patches the modified vertices into a mapped buffer.
  virtual void updateDataBuffer(VxDisplayPrimitiveVBO kind, void* mapped);
  // Reads a buffer back into the primitive's own array of that kind (sized to its count first).
  virtual void fillDataBuffer(VxDisplayPrimitiveVBO kind, void* data);
  // The primitive's array of that kind and its size in bytes; null when empty or not held.
  virtual void* getDataBuffer(VxDisplayPrimitiveVBO kind, int& byteSize);
  // Releases the primitive's own copy of that kind once the renderer holds it in a buffer.
  virtual void clearDataBuffer(VxDisplayPrimitiveVBO kind);
  virtual void deleteArrays();

  bool isPointPrimitive() const { return getType() == POINT_PRIMITIVE; }
  bool isLineStripPrimitive() const { return getType() == LINE_STRIP_PRIMITIVE; }
  bool isTrianglePrimitive() const { return getType() == TRIANGLE_PRIMITIVE; }
  bool isPolygonPrimitive() const { return getType() == POLYGON_PRIMITIVE; }
  bool isValid() const { return m_valid; }
  bool pointsAreValid() const { return m_pointsValid; }
  bool hasNormals() const { return m_hasNormals; }

  int32_t getVBO(int kind) const;
  void setVBO(int kind, int32_t id);
  // Appends every id that is not -1, in kind order, and resets it to -1.
  void getAllVBO(QsArray<int32_t>& ids);

  static void enableDisplayLists(bool on) { s_displayListsEnabled = on; }
  static bool areDisplayListsEnabled() { return s_displayListsEnabled; }
  static void enableVBO(bool on) { s_VBOEnabled = on; }
  static bool areVBOEnabled() { return s_VBOEnabled; }

  // All source points changed.
  void invalidPoints();
  // The listed source points changed.
  void invalidPoints(const QsArray<int>& changed);
  bool needInverseNormals();
  void invalidInverseNormals();
  void forceNormals(bool on);

  const QsArray<Vector3f>& getPoints() const { return m_points; }
  const QsArray<Vector3f>& getNormals() const { return m_normals; }
  const QsArray<Vector3f>& getInverseNormals() const { return m_inverseNormals; }
  const QsArray<int>& getModifiedPoints() const { return m_modifiedPoints; }
  bool pointsNeedUpdate() const { return m_pointsNeedUpdate; }
  bool buffersAreStale() const { return m_buffersStale; }
  VxDisplayListCache& getDisplayListCache() { return m_displayListCache; }
  int getNumPoints() const { return m_numPoints; }
  int getNumNormals() const { return m_numNormals; }

  // Element-mapping copies: the modified source elements (all when the list is empty) are
  // written into display through the mapping, times factor in the factor forms. The upload
  // forms write nothing themselves and hand every display element to upload instead.
  // numDisplay is not used.
  static void replaceElements(const QsArray<int>& modified, const QsArray<int>* offsets,
                              const QsArray<int>* list, int count, const Vector3f* source,
                              int numDisplay, Vector3f* display);
  static void replaceElements(const QsArray<int>& modified, const QsArray<int>* offsets,
                              const QsArray<int>* list, int count, const Vector3f* source,
                              int numDisplay, Vector3f* display, float factor);
  static void replaceElements(const QsArray<int>& modified, const QsArray<int>* offsets,
                              const QsArray<int>* list, int count, const Vector2f* source,
                              int numDisplay, Vector2f* display);
  static void replaceElements(const QsArray<int>& modified, const QsArray<int>* offsets,
                              const QsArray<int>* list, int count, int numDisplay,
                              const Vector3f* source, int target, VxDisplayUploadFunction upload);
  static void replaceElements(const QsArray<int>& modified, const QsArray<int>* offsets,
                              const QsArray<int>* list, int count, int numDisplay,
                              const Vector3f* source, int target, VxDisplayUploadFunction upload,
                              float factor);
  static void replaceElements(const QsArray<int>& modified, const QsArray<int>* offsets,
                              const QsArray<int>* list, int count, int numDisplay,
                              const Vector2f* source, int target, VxDisplayUploadFunction upload);

  // Switches read by the renderer only.
  static bool s_displayListsEnabled;
  static bool s_VBOEnabled;

protected:
  // Built, points valid, nothing pending, every point current, inverse normals to be rebuilt.
  void setBuilt();
  // The changed source elements after a change of the listed ones: the list itself when the
  // elements were current, else merged into a non-empty list (an empty list means all).
  // Calls visit(display, source) for every display element of every source element reachable
  // through the mapping (all count sources without offsets or list).
  static void forEachMapped(const QsArray<int>* offsets, const QsArray<int>* list, int count,
                            const std::function<void(int, int)>& visit);
  static void mergeChanged(QsArray<int>& modified, const QsArray<int>& changed, int numSource, bool wereCurrent);
  // Takes the display vertices and normals and their element mappings from the caller, who
  // receives the primitive's former arrays; a mapping pointer designating one of the caller's
  // arrays is redirected to the primitive's own array that now holds its contents (normals may
  // share the point mapping).
  void swapPointsAndNormals(QsArray<Vector3f>& vertices, int numSourcePoints, const QsArray<Vector3f>* sourcePoints,
                            QsArray<Vector3f>& normals, int numSourceNormals, const QsArray<Vector3f>* sourceNormals,
                            QsArray<int>& pointOffsets, QsArray<int>& pointList, QsArray<int>* pointOffsetsPtr,
                            QsArray<int>* pointListPtr, QsArray<int>& normalOffsets, QsArray<int>& normalList,
                            QsArray<int>* normalOffsetsPtr, QsArray<int>* normalListPtr);

  QsArray<Vector3f> m_points;
  QsArray<Vector3f> m_normals;
  QsArray<Vector3f> m_inverseNormals;
  QsArray<int> m_pointOffsets;
  QsArray<int> m_pointList;
  QsArray<int> m_normalOffsets;
  QsArray<int> m_normalList;
  const QsArray<int>* m_pointOffsetsPtr = nullptr;
  const QsArray<int>* m_pointListPtr = nullptr;
  const QsArray<int>* m_normalOffsetsPtr = nullptr;
  const QsArray<int>* m_normalListPtr = nullptr;
  const QsArray<Vector3f>* m_sourcePoints = nullptr;
  const QsArray<Vector3f>* m_sourceNormals = nullptr;
  int m_numSourcePoints = 0;
  int m_numSourceNormals = 0;
  int m_numPoints = 0;
  int m_numNormals = 0;
  bool m_pointsNeedUpdate = false;
  bool m_normalsNeedUpdate = false;
  bool m_inverseNormalsNeedUpdate = false;
  bool m_valid = false;
  bool m_pointsValid = false;
  QsArray<int> m_modifiedPoints;  // empty: all points
  bool m_hasNormals = false;
  bool m_inverseNormalsValid = false;
  VxDisplayListCache m_displayListCache;
  int32_t m_vbo[6] = {-1, -1, -1, -1, -1, -1};
  bool m_buffersStale = false;
};

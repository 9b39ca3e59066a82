/*
 * Keeps the buffer objects and display lists of a primitive and binds its arrays for the drawers.
 * validatePrimitiveCaches comes first: it copies the primitive's buffer ids to the drawer, uploads
 * pending changes and drops what the cache mode does not use. The bind functions then use a
 * buffer, create one or fall back on host arrays, and unbindArrays ends the draw. Data moves
 * instead of being doubled: an upload clears the host copy, so a release reads the buffer back
 * first unless the buffers are stale. An id of -1 means no buffer or list.
 */
#include "plugins/RenderPlug/VxRenderObjectUtilsOGL.h"

#include <GL/glew.h>

#include "geometry/Data/Geometry/VxDisplayPrimitive.h"
#include "applayer/plugrite/VxRenderObject.h"
#include "applayer/plugrite/VxRenderSettings.h"

namespace {

constexpr int kNumKinds = 6;
constexpr int kNumSlots = 8;

GLenum targetOf(int kind) {
  return kind == VBO_INDICES || kind == VBO_LOWRES_INDICES ? GL_ELEMENT_ARRAY_BUFFER
                                                           : GL_ARRAY_BUFFER;
}

VxDisplayPrimitiveVBO kindOf(int kind) { return static_cast<VxDisplayPrimitiveVBO>(kind); }

// The list id of (entry, slot), or null when the entry lies outside the primitive's list cache:
// drawers pass their domain index, which need not match what the primitive sized its cache for.
VxDisplayList* listEntry(VxDisplayPrimitive* primitive, int entry, int slot) {
  if (!primitive || slot < 0 || slot >= kNumSlots) return nullptr;
  VxDisplayListCache& cache = primitive->getDisplayListCache();
  if (entry < 0 || entry >= cache.getNumLists()) return nullptr;
  return &cache.getList(entry);
}

// Reads the buffer of kind back into the primitive's host copy. False when it cannot be mapped:
// the host copy is left as it was.
bool readBack(VxDisplayPrimitive* primitive, int kind, int32_t id) {
  const GLenum target = targetOf(kind);
  glBindBuffer(target, GLuint(id));
  void* mapped = glMapBuffer(target, GL_READ_WRITE);
  if (mapped) {
    primitive->fillDataBuffer(kindOf(kind), mapped);
    glUnmapBuffer(target);
  }
  // Unbound whether or not the mapping worked, so that a later host address is not taken as an
  // offset into this buffer.
  glBindBuffer(target, 0);
  return mapped != nullptr;
}

}  // namespace

bool VxRenderObjectUtilsOGL::s_vboSupported = false;

VxRenderObjectUtilsOGL::VxRenderObjectUtilsOGL() = default;
VxRenderObjectUtilsOGL::~VxRenderObjectUtilsOGL() = default;

int VxRenderObjectUtilsOGL::getCacheMode() {
  // Buffers win when both kinds of cache are enabled; 0 stands for plain client arrays.
  if (VxDisplayPrimitive::areVBOEnabled()) return 1;
  if (VxDisplayPrimitive::areDisplayListsEnabled()) return 2;
  return 0;
}

// Serves as a callback for updateDataBuffer and writes into whatever buffer is bound to target, so
// the caller binds the right one first.
void VxRenderObjectUtilsOGL::uploadSubData(int target, int offset, int size, const void* data) {
  glBufferSubData(GLenum(target), GLintptr(offset), GLsizeiptr(size), data);
}

// Returns the host address to give to OpenGL. Null means either that a buffer is now bound, and
// the address is offset 0 in it, or that there is no data; callers tell the two apart by the id.
const void* VxRenderObjectUtilsOGL::bindOrCreateBuffer(VxDisplayPrimitive* primitive,
                                                       bool noCreate, int kind, int32_t& id) {
  if (!primitive || kind < 0 || kind >= kNumKinds) return nullptr;
  int size = 0;
  void* data = primitive->getDataBuffer(kindOf(kind), size);
  if (size <= 0) data = nullptr;
  const GLenum target = targetOf(kind);
  if (m_useBuffers) {
    if (!s_vboSupported) return data;
    // An existing buffer is used even with noCreate, which only prevents making a new one.
    if (id != -1) {
      glBindBuffer(target, GLuint(id));
      return nullptr;
    }
    if (!noCreate && data) {
      GLuint name = 0;
      glGenBuffers(1, &name);
      glBindBuffer(target, name);
      glBufferData(target, GLsizeiptr(size), data, GL_STATIC_DRAW);
      id = int32_t(name);
      // The primitive gets the id as well, so other drawers find the buffer when they validate.
      // Once the host copy is cleared, the buffer holds the only copy.
      primitive->setVBO(kind, id);
      primitive->clearDataBuffer(kindOf(kind));
      return nullptr;
    }
  }
  // Without a buffer of this kind, buffer 0 must be bound: a host address handed to OpenGL
  // while a buffer is bound would be read as an offset into that buffer.
  if (s_vboSupported && id == -1) glBindBuffer(target, 0);
  return data;
}

bool VxRenderObjectUtilsOGL::enableArray(VxDisplayPrimitive* primitive, bool noCreate, int kind,
                                         unsigned state, const void*& address) {
  address = bindOrCreateBuffer(primitive, noCreate, kind, m_ids[kind]);
  // With neither a buffer nor host data the array stays disabled, so that a draw never reads
  // through a null address.
  if (!address && !(m_useBuffers && s_vboSupported && m_ids[kind] != -1)) {
    glDisableClientState(state);
    return false;
  }
  glEnableClientState(state);
  return true;
}

void VxRenderObjectUtilsOGL::bindVertexArray(VxDisplayPrimitive* primitive, bool noCreate) {
  if (!primitive) return;
  const void* address = nullptr;
  // A true result with a null address means that a buffer is bound and the pointer is offset 0 in
  // it.
  if (enableArray(primitive, noCreate, VBO_POINTS, GL_VERTEX_ARRAY, address))
    glVertexPointer(3, GL_FLOAT, 0, address);
}

void VxRenderObjectUtilsOGL::bindUVArray(VxDisplayPrimitive* primitive, bool noCreate) {
  if (!primitive) return;
  const void* address = nullptr;
  if (enableArray(primitive, noCreate, VBO_UVS, GL_TEXTURE_COORD_ARRAY, address))
    glTexCoordPointer(2, GL_FLOAT, 0, address);
}

void VxRenderObjectUtilsOGL::bindIndexBuffer(VxDisplayPrimitive* primitive, bool noCreate) {
  // The returned address is dropped: a drawer that finds no id in m_ids afterwards takes the host
  // indices itself.
  bindOrCreateBuffer(primitive, noCreate, VBO_INDICES, m_ids[VBO_INDICES]);
}

void VxRenderObjectUtilsOGL::bindLowResIndexBuffer(VxDisplayPrimitive* primitive, bool noCreate) {
  bindOrCreateBuffer(primitive, noCreate, VBO_LOWRES_INDICES, m_ids[VBO_LOWRES_INDICES]);
}

void VxRenderObjectUtilsOGL::bindNormalArray(VxDisplayPrimitive* primitive, bool enable,
                                             bool reversed, bool noCreate) {
  if (!primitive) return;
  if (!enable) {
    glDisableClientState(GL_NORMAL_ARRAY);
    return;
  }
  int kind = VBO_NORMALS;
  if (reversed) {
    kind = VBO_INVERSE_NORMALS;
    // Culling stays switched after this call; the caller has to set it back once the mesh is
    // drawn.
    if (!VxRenderSettings::getShowBackfaces()) glCullFace(GL_FRONT);
    // The reversed normals are built only when they exist neither in host memory nor in a buffer.
    if (primitive->getInverseNormals().empty() && primitive->getVBO(VBO_INVERSE_NORMALS) == -1) {
      const int32_t normalsId = primitive->getVBO(VBO_NORMALS);
      if (normalsId != -1) {
        // The normals live only in their buffer: read them back to build the reversed ones,
        // then drop the host copy again. Unreadable, there is nothing to build from.
        if (readBack(primitive, VBO_NORMALS, normalsId)) {
          primitive->needInverseNormals();
          primitive->clearDataBuffer(VBO_NORMALS);
        }
      } else {
        primitive->needInverseNormals();
      }
    }
  }
  const void* address = nullptr;
  if (enableArray(primitive, noCreate, kind, GL_NORMAL_ARRAY, address))
    glNormalPointer(GL_FLOAT, 0, address);
}

void VxRenderObjectUtilsOGL::unbindArrays() {
  if (s_vboSupported && m_useBuffers) {
    // Ids 0 to 3 go with the array target, 4 and 5 with the index target; a target is reset only
    // when one of its ids is in use.
    if (m_ids[0] != -1 || m_ids[1] != -1 || m_ids[2] != -1 || m_ids[3] != -1)
      glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (m_ids[4] != -1 || m_ids[5] != -1) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  }
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
}

// False has one meaning: the buffer could not be read back and was kept. Stale buffers are deleted
// without being read, and having nothing to release counts as success.
bool VxRenderObjectUtilsOGL::releaseBuffer(VxDisplayPrimitive* primitive, int kind) {
  if (!primitive || kind < 0 || kind >= kNumKinds) return true;
  const int32_t id = primitive->getVBO(kind);
  if (id == -1) return true;
  // The buffer holds the only copy of the data: one that cannot be read back stays.
  if (!primitive->buffersAreStale() && !readBack(primitive, kind, id)) return false;
  const GLuint name = GLuint(id);
  glDeleteBuffers(1, &name);
  primitive->setVBO(kind, -1);
  return true;
}

void VxRenderObjectUtilsOGL::releaseAllBuffers(VxDisplayPrimitive* primitive) {
  // A buffer that has to be kept does not stop the release of the others.
  for (int kind = 0; kind < kNumKinds; ++kind) releaseBuffer(primitive, kind);
}

void VxRenderObjectUtilsOGL::releaseNormalBuffer(VxDisplayPrimitive* primitive) {
  releaseBuffer(primitive, VBO_NORMALS);
}

void VxRenderObjectUtilsOGL::releaseReversedNormalBuffer(VxDisplayPrimitive* primitive) {
  releaseBuffer(primitive, VBO_INVERSE_NORMALS);
}

bool VxRenderObjectUtilsOGL::callDisplayList(VxDisplayPrimitive* primitive, int entry, int slot) {
  VxDisplayList* list = listEntry(primitive, entry, slot);
  // False tells the caller to draw the geometry itself, and to record it if it wants a list.
  if (!list || list->getDisplayList(slot) == -1) return false;
  glCallList(GLuint(list->getDisplayList(slot)));
  return true;
}

bool VxRenderObjectUtilsOGL::beginDisplayList(VxDisplayPrimitive* primitive, int entry, int slot) {
  VxDisplayList* list = listEntry(primitive, entry, slot);
  if (!list) return false;
  const GLuint id = glGenLists(1);
  if (id == 0) return false;
  // The commands are drawn while being recorded, so the caller issues them once and then has to
  // call glEndList.
  glNewList(id, GL_COMPILE_AND_EXECUTE);
  // An id already in the slot would be overwritten without its list being deleted, so callers try
  // callDisplayList first.
  list->setDisplayList(slot, int32_t(id));
  return true;
}

void VxRenderObjectUtilsOGL::drawSegmentsCached(VxRenderObjectSegment& segment,
                                                VxDisplayPrimitive* primitive, int slot,
                                                bool animated) {
  if (getCacheMode() != 2) {
    segment.drawSegments();
    return;
  }
  if (callDisplayList(primitive, 0, slot)) return;
  // When recording is not wanted or cannot start, the segments are still drawn once below, only
  // not kept.
  const bool compiling = !animated && beginDisplayList(primitive, 0, slot);
  segment.drawSegments();
  if (compiling) glEndList();
}

void VxRenderObjectUtilsOGL::deleteDisplayList(VxDisplayPrimitive* primitive, int entry, int slot) {
  VxDisplayList* list = listEntry(primitive, entry, slot);
  if (!list || list->getDisplayList(slot) == -1) return;
  glDeleteLists(GLuint(list->getDisplayList(slot)), 1);
  // Back to -1, so that the deleted list is not called again and a new one can be recorded.
  list->setDisplayList(slot, -1);
}

void VxRenderObjectUtilsOGL::deleteDisplayListSlots(VxDisplayPrimitive* primitive, int firstSlot,
                                                    int endSlot) {
  if (!primitive) return;
  const int n = primitive->getDisplayListCache().getNumLists();
  // endSlot is excluded: 4 and 8 cover slots 4 to 7.
  for (int entry = 0; entry < n; ++entry)
    for (int slot = firstSlot; slot < endSlot; ++slot) deleteDisplayList(primitive, entry, slot);
}

void VxRenderObjectUtilsOGL::deleteAllDisplayLists(VxDisplayPrimitive* primitive) {
  deleteDisplayListSlots(primitive, 0, kNumSlots);
}

void VxRenderObjectUtilsOGL::validatePrimitiveCaches(VxDisplayPrimitive* primitive, int mode,
                                                     bool& useBuffers, int32_t* ids) {
  if (!primitive || !ids) return;
  useBuffers = mode == 1;
  for (int kind = 0; kind < kNumKinds; ++kind) ids[kind] = primitive->getVBO(kind);
  if (useBuffers && !primitive->buffersAreStale()) {
    bool needs[kNumKinds];
    // The answers for all kinds are collected before the first upload, so an upload cannot change
    // the answer for a later kind.
    for (int kind = 0; kind < kNumKinds; ++kind)
      needs[kind] = primitive->needUpdateDataBuffer(kindOf(kind));
    for (int kind = 0; kind < kNumKinds; ++kind) {
      if (ids[kind] == -1 || !needs[kind]) continue;
      const GLenum target = targetOf(kind);
      glBindBuffer(target, GLuint(ids[kind]));
      // Array data is patched in place through the callback; index data is written through mapped
      // memory.
      if (kind <= VBO_INVERSE_NORMALS) {
        primitive->updateDataBuffer(kindOf(kind), int(target), uploadSubData);
      } else if (void* mapped = glMapBuffer(target, GL_WRITE_ONLY)) {
        primitive->updateDataBuffer(kindOf(kind), mapped);
        glUnmapBuffer(target);
      }
      // A buffer that cannot be mapped keeps its patch pending for the next validation.
      glBindBuffer(target, 0);
    }
  } else {
    // Buffers that could not be read back keep their ids: they still hold the data.
    releaseAllBuffers(primitive);
    // Released kinds now read -1. In mode 1 with stale buffers this lets the next bind create them
    // again from host data.
    for (int kind = 0; kind < kNumKinds; ++kind) ids[kind] = primitive->getVBO(kind);
  }
  VxDisplayListCache& cache = primitive->getDisplayListCache();
  // Lists survive only in mode 2 with a valid cache. Marking the cache valid after the deletion
  // lets the next validation keep the lists recorded from here on.
  if (mode != 2 || cache.isInvalid()) {
    deleteAllDisplayLists(primitive);
    cache.setValid();
  }
}

// The ids that drawers copied earlier are not touched, so they have to validate again before their
// next draw.
void VxRenderObjectUtilsOGL::clearAllCaches(VxDisplayPrimitive* primitive) {
  deleteAllDisplayLists(primitive);
  releaseAllBuffers(primitive);
}

void VxRenderObjectUtilsOGL::clearCachesWithReversedNormals(VxDisplayPrimitive* primitive) {
  // Lists with reversed normals sit 4 above their plain slots, so slots 4 to 7 go together with
  // the reversed buffer.
  deleteDisplayListSlots(primitive, 4, 8);
  releaseReversedNormalBuffer(primitive);
}

void VxRenderObjectUtilsOGL::clearCachesWithoutReversedNormals(VxDisplayPrimitive* primitive) {
  // Slots 0 to 3 hold the lists with plain normals; the reversed ones and their buffer stay.
  deleteDisplayListSlots(primitive, 0, 4);
  releaseNormalBuffer(primitive);
}

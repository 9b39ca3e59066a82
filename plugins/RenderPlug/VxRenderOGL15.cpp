/*
 * Connects the renderer to its scene graph and releases OpenGL objects for the display primitives.
 * Setting a graph installs the renderer and its object creator in that graph's manager, and the
 * destructor takes them out again. Lists and buffers given by id are deleted here between the
 * driver's begin3D and end3D, while clearing a whole primitive is passed on to
 * VxRenderObjectUtilsOGL.
 */
#include "plugins/RenderPlug/VxRenderOGL15.h"

#include <GL/glew.h>

#include "fonts/FGFont.h"
#include "geometry/Data/Geometry/VxDisplayPrimitive.h"
#include "gldriver/GraphicDriver.h"
#include "applayer/corvane/VxBrushAlgo.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/plugrite/VxRenderObject.h"
#include "applayer/plugrite/VxRenderObjectManager.h"
#include "plugins/RenderPlug/VxRenderObjectUtilsOGL.h"
#include "plugins/RenderPlug/VxRendererCommonOGL.h"

#include <new>
#include <vector>

VxRenderOGL15::VxRenderOGL15() = default;

VxRenderOGL15::~VxRenderOGL15() {
  // The creator and the font are members, destroyed after this body, so both still exist while the
  // manager and the driver let go of them.
  leaveRenderObjectManager(getSceneGraph(), this, &m_renderObjectCreator);
  // The driver keeps the font of the latest binding: it must not keep one that is gone.
  if (m_font) unbindInterfaceFont(getGraphicDriver());
}

void VxRenderOGL15::setSceneGraph(VxSceneGraph* graph) {
  VxRealtimeRenderer::setSceneGraph(graph);
  // The graph is read back after the base call, so the installation follows what the base now
  // holds.
  installInRenderObjectManager(getSceneGraph(), this, &m_renderObjectCreator);
}

bool VxRenderOGL15::renderOneObject(VxRenderObject* object, GraphicDriver* driver, uint32_t flags,
                                    VxRenderObjectManager* manager) {
  if (!object || !driver) return false;
  if (VxDisplayPrimitive* primitive = object->getPrimitive()) {
    // Lists and buffers about to be replaced are freed through this renderer, in its context.
    if (primitive->getDisplayListCache().isInvalid() || primitive->buffersAreStale())
      object->setCurrentRenderer(this);
  }
  return VxRealtimeRenderer::renderOneObject(object, driver, flags, manager);
}

// A failed allocation gives null instead of an exception.
BrushAlgo* VxRenderOGL15::createBrushAlgo() { return new (std::nothrow) VxBrushAlgo; }

void VxRenderOGL15::deleteDisplayLists(QsArray<int32_t>& ids) {
  GraphicDriver* driver = getGraphicDriver();
  if (!driver) return;
  driver->begin3D();
  // One call per id, as the ids need not be consecutive.
  for (int i = 0; i < ids.size(); ++i) glDeleteLists(GLuint(ids[i]), 1);
  driver->end3D();
}

void VxRenderOGL15::deleteVBO(QsArray<int32_t>& ids) {
  GraphicDriver* driver = getGraphicDriver();
  if (!driver) return;
  driver->begin3D();
  // GLEW leaves this function pointer null where buffer objects are not supported.
  if (ids.size() > 0 && glDeleteBuffers) {
    std::vector<GLuint> names(ids.begin(), ids.end());
    glDeleteBuffers(GLsizei(names.size()), names.data());
  }
  driver->end3D();
}

void VxRenderOGL15::clearAllDisplayLists(VxDisplayPrimitive* primitive) {
  VxRenderObjectUtilsOGL::deleteAllDisplayLists(primitive);
}

void VxRenderOGL15::clearAllGLCaches(VxDisplayPrimitive* primitive) {
  VxRenderObjectUtilsOGL::clearAllCaches(primitive);
}

void VxRenderOGL15::clearGLCachesWithReversedNormals(VxDisplayPrimitive* primitive) {
  if (primitive) VxRenderObjectUtilsOGL::clearCachesWithReversedNormals(primitive);
}

void VxRenderOGL15::clearGLCachesWithoutReversedNormals(VxDisplayPrimitive* primitive) {
  if (primitive) VxRenderObjectUtilsOGL::clearCachesWithoutReversedNormals(primitive);
}

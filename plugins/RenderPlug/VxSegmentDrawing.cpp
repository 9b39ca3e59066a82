#include "plugins/RenderPlug/VxSegmentDrawing.h"

#include <GL/glew.h>

#include "applayer/plugrite/VxMaterial.h"
#include "applayer/plugrite/VxRenderObject.h"

namespace {

void glColour(GLenum property, const Color& c) {
  const GLfloat rgba[4] = {c.color.x(), c.color.y(), c.color.z(), c.alpha};
  glMaterialfv(GL_FRONT_AND_BACK, property, rgba);
}

}  // namespace

void applyLineColour(const VxRenderObjectSegment& segment, bool useMaterial) {
  const VxMaterial* material = segment.getLineMaterial();
  if (useMaterial && material) {
    glColour(GL_AMBIENT, material->getAmbientColor());
    glColour(GL_DIFFUSE, material->getDiffuseColor());
    return;
  }
  const Color& c = segment.getLineColor();
  glColor4f(c.color.x(), c.color.y(), c.color.z(), c.alpha);
}

/*
 * Sets the colour of a segment's lines, either through the material's ambient and diffuse terms or
 * as the plain current colour. A true result tells the caller that colour material was on and has
 * been disabled here.
 */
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

bool applyLineColour(const VxRenderObjectSegment& segment, bool useMaterial) {
  const VxMaterial* material = segment.getLineMaterial();
  if (useMaterial && material) {
    const bool colourMaterial = glIsEnabled(GL_COLOR_MATERIAL) == GL_TRUE;
    // While colour material is enabled, the terms it tracks follow glColor and ignore glMaterial.
    glDisable(GL_COLOR_MATERIAL);
    glColour(GL_AMBIENT, material->getAmbientColor());
    glColour(GL_DIFFUSE, material->getDiffuseColor());
    return colourMaterial;
  }
  const Color& c = segment.getLineColor();
  glColor4f(c.color.x(), c.color.y(), c.color.z(), c.alpha);
  return false;
}

// What a UV frame shows, back to front: the material texture, the grid over the unit square and
// the layouts of the selected meshes (their sub-selections drawn over each).

#include "plugins/RenderPlug/VxUVRenderOGL.h"

#include <GL/glew.h>

#include "framework/foundation/Param.h"
#include "applayer/corvane/VxDomainServer.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxNodePath.h"
#include "applayer/corvane/VxSDK.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/plugrite/VxFaceDomainManager.h"
#include "applayer/plugrite/VxMaterial.h"
#include "applayer/plugrite/VxRenderSettings.h"
#include "applayer/plugrite/VxTexture.h"
#include "plugins/RenderPlug/VxRendererCommonOGL.h"
#include "plugins/RenderPlug/VxTextureServicesOGL.h"
#include "plugins/RenderPlug/VxUVRenderOGLMesh.h"

#include <algorithm>

namespace {

void uvColour(const Color& c) { glColor4f(c.getColor3f().x(), c.getColor3f().y(), c.getColor3f().z(), c.getAlpha()); }

// The tiles of one direction: 1 unless the texture repeats (wrap mode 3) in it, then the
// preference's value kept odd. An even value is decremented and written back; the preference's
// bounds may refuse the write, and the decremented value is used all the same.
int tilesOf(int32_t wrapMode, Param* repeat) {
  if (!repeat || wrapMode != VxTexture::WRAP_REPEAT) return 1;
  int n = repeat->getIntValue();
  if (n % 2 == 0) {
    n -= 1;
    repeat->setIntValue(n, nullptr);
  }
  return n;
}

// The first path that is no dynamic shape's: a dynamic shape shows its child 0. The paths made on
// the way are kept (one reference) until the holder goes.
class ShownObject {
public:
  explicit ShownObject(VxNodePath* path) : m_path(path) {
    while (m_path && m_path->isValid() && m_path->isDynamic()) {
      VxNodePath* child = m_path->getChildObject(0);
      if (child) child->ref();
      release();
      m_made = m_path = child;
    }
  }
  ShownObject(const ShownObject&) = delete;
  ShownObject& operator=(const ShownObject&) = delete;
  ~ShownObject() { release(); }
  VxNodePath* get() const { return m_path; }

private:
  void release() {
    if (m_made) m_made->unref();
    m_made = nullptr;
  }
  VxNodePath* m_path;
  VxNodePath* m_made = nullptr;
};

}  // namespace

bool VxUVRenderOGL::drawUVTexture() {
  // The domain of an earlier frame may be gone: the texture shown decides it afresh.
  m_currentDomain = nullptr;
  if (!isOn(m_displayTextureParam)) return true;
  QsArray<VxNodePath*> paths;
  VxSDK::getSelectedObjects(paths, VxSDK::kAllObjects);
  if (paths.empty() || !paths[0] || !paths[0]->isValid() || !VxFaceSetGeom::cast(paths[0]->getGeom()))
    return true;

  QsArray<VxMaterialDomain*> domains;
  if (VxSceneGraph* graph = VxSceneGraph::getCurrentSceneGraph())
    VxDomainServer::getSelectedDomains(domains, graph->getVxSelection());
  VxMaterial* material = nullptr;
  if (domains.empty() || (domains.size() == 1 && !domains[0])) {
    material = paths[0]->getMaterial();
  } else {
    for (VxMaterialDomain* domain : domains)
      if (domain && domain->getMaterial()) {
        m_currentDomain = domain;
        material = domain->getMaterial();
        break;
      }
  }
  VxTexture* texture = material ? material->getTexture(0) : nullptr;
  if (!texture) return true;

  if (bindTexture(texture, 0, GL_TEXTURE0)) {
    // Texels stay sharp at any zoom, and every tile repeats the image.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    const int nu = tilesOf(texture->getWrapModeU(), m_repeatSpaceParam);
    const int nv = tilesOf(texture->getWrapModeV(), m_repeatSpaceParam);
    float a = 1.0f;
    if (m_textureAttenuationParam) a = m_textureAttenuationParam->getFloatValue();
    glColor3f(a, a, a);
    // The texture matrix bindTexture loaded (the texture's own transform) stays for the quad.
    const TextureQuad q = textureQuad(nu, nv);
    glPolygonMode(GL_FRONT, GL_FILL);
    glBegin(GL_POLYGON);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(float(q.x0), float(q.y0));
    glTexCoord2f(float(nu), 0.0f);
    glVertex2f(float(q.x1), float(q.y0));
    glTexCoord2f(float(nu), float(nv));
    glVertex2f(float(q.x1), float(q.y1));
    glTexCoord2f(0.0f, float(nv));
    glVertex2f(float(q.x0), float(q.y1));
    glEnd();
  }
  glDisable(GL_TEXTURE_2D);
  return true;
}

bool VxUVRenderOGL::drawUVGrid() {
  if (!isOn(m_displayGridParam)) return true;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_LINE_SMOOTH);
  glDisable(GL_LIGHTING);
  const int n = m_gridStepsParam ? m_gridStepsParam->getIntValue() : 0;
  const Vector2f& lo = m_gridBox.min;
  const Vector2f& hi = m_gridBox.max;
  auto lineColour = [this](float at) { uvColour(at > -0.001f && at < 0.001f ? m_axisColor : m_gridColor); };
  glBegin(GL_LINES);
  for (float u : gridLines(lo.x(), hi.x(), n)) {
    lineColour(u);
    glVertex2f(u, lo.y());
    glVertex2f(u, hi.y());
  }
  for (float v : gridLines(lo.y(), hi.y(), n)) {
    lineColour(v);
    glVertex2f(lo.x(), v);
    glVertex2f(hi.x(), v);
  }
  // The unit square's right and top sides, which the accumulated steps may stop short of.
  uvColour(m_axisColor);
  glVertex2f(1.0f, 0.0f);
  glVertex2f(1.0f, 1.0f);
  glVertex2f(1.0f, 1.0f);
  glVertex2f(0.0f, 1.0f);
  glEnd();
  return true;
}

bool VxUVRenderOGL::drawUVLayouts(bool withPoints) {
  Vector3f layout(1.0f, 1.0f, 1.0f);
  if (m_meshColorParam) layout = m_meshColorParam->getV3fValue();
  const Vector3f grey(0.5f, 0.5f, 0.5f);
  glLineWidth(1.0f);
  const bool smooth = setUpLineSmoothing();

  QsArray<VxNodePath*> paths;
  VxSDK::getSelectedObjects(paths, VxSDK::kAllObjects);
  for (VxNodePath* selected : paths) {
    ShownObject shown(selected);
    VxNodePath* path = shown.get();
    VxUVRenderOGLMesh mesh;
    if (!mesh.set(path) || !VxSDK::getFaceSetData(path->getPath())) continue;
    // Mapping types 0 and 1 have no layout of their own to show, and a type past the known ones
    // is not trusted to have one.
    const int mapping = mesh.getMappingType();
    if (mapping != VxCoordsUVWData::EXPLICIT_MAPPING && mapping != VxCoordsUVWData::PROJECTED_MAPPING) continue;
    if (mesh.getNumUVs() == 0) continue;

    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, mesh.getUVs());

    VxShape* shape = VxShape::cast(path->getNode());
    if (VxFaceDomainManager* domains = shape ? shape->getFaceDomainManager() : nullptr) {
      const QsArray<int> visible = domains->getVisibleDomainsByFace();
      int chosen = -1;
      if (m_currentDomain)
        for (int i = 0; i < domains->getNumFaceDomains(); ++i)
          if (domains->getDomainMaterial(i) == m_currentDomain) chosen = i;
      const int numFaces = std::min(mesh.getNumFaces(), int(visible.size()));
      const int* indices = nullptr;
      int count = 0;
      for (int f = 0; f < numFaces; ++f) {
        if (visible[f] == -1 || !mesh.getFace(f, indices, count)) continue;
        const Vector3f& colour = m_currentDomain && visible[f] != chosen ? grey : layout;
        glColor3f(colour.x(), colour.y(), colour.z());
        glDrawElements(GL_LINE_LOOP, count, GL_UNSIGNED_INT, indices);
      }
      if (withPoints) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
        glPointSize(VxRenderSettings::getDotSize());
        const Vector3f point = VxRenderSettings::getPointColor().getColor3f();
        glColor3f(point.x(), point.y(), point.z());
        for (int f = 0; f < numFaces; ++f)
          if (visible[f] != -1 && mesh.getFace(f, indices, count))
            glDrawElements(GL_POLYGON, count, GL_UNSIGNED_INT, indices);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
      }
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    drawUVSubSelection(path);
  }

  if (smooth) {
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_BLEND);
  }
  return true;
}

#include "applayer/plugrite/VxMaterialServer.h"

#include "applayer/plugrite/VxMaterial.h"

namespace {

// A light grey, slightly shiny: what a fresh mesh shows before the user gives it a material.
VxMaterial makeDefaultSurfaceMaterial() {
  VxMaterial m;
  m.setAmbientColor(Color(0.2f, 0.2f, 0.2f, 1.0f));
  m.setDiffuseColor(Color(0.7f, 0.7f, 0.7f, 1.0f));
  m.setSpecularColor(Color(0.3f, 0.3f, 0.3f, 1.0f));
  m.setEmissionColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
  m.setShininess(20.0f);
  return m;
}

}  // namespace

VxMaterial* VxMaterialServer::getDefaultSurfaceMaterial() {
  static VxMaterial material = makeDefaultSurfaceMaterial();
  return &material;
}

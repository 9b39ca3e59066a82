#pragma once

class VxMaterial;

// The process-wide materials of the SDK.
class VxMaterialServer {
public:
  // The material of surfaces that have none of their own (never null, lives for the process).
  static VxMaterial* getDefaultSurfaceMaterial();
};

#pragma once

// The toolkit's image services as the tool SDK reaches them (VxSdkGlobals::initObjects). The
// SDK's image users bring the operations they call.
class VxImageImpl {
public:
  virtual ~VxImageImpl() = default;
};

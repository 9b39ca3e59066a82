#pragma once

// The kernel's opaque graphic-driver type. The kernel hands drivers around as KGLDriver* (the
// driver of a camera, for one) without knowing what a driver can do; the graphic-driver library
// derives its drawing interface from it.
class KGLDriver {
public:
  virtual ~KGLDriver();

protected:
  KGLDriver() = default;
  KGLDriver(const KGLDriver&) = default;
  KGLDriver& operator=(const KGLDriver&) = default;
};

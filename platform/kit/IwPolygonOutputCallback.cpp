/*
 * Gives the output hooks defaults that ignore their arguments and answer IW_SUCCESS, so a derived
 * callback needs to override just the calls that belong to the output type it sets.
 */
#include "platform/kit/IwPolygonOutputCallback.h"

IwStatus IwPolygonOutputCallback::OutputPolygon(uint32_t, uint32_t, IwVector3d*, IwVector3d*, IwVector2d*,
                                                IwSurface*) {
  return IW_SUCCESS;
}

IwStatus IwPolygonOutputCallback::OutputMesh(IwTA<uint32_t>&, IwTA<uint32_t>&, IwTA<IwVector3d>&,
                                             IwTA<IwVector3d>&, IwTA<IwVector2d>&, IwSurface*) {
  return IW_SUCCESS;
}

IwStatus IwPolygonOutputCallback::OutputFaceWireframe(IwFace*, const IwTA<uint32_t>&, IwTA<IwVector3d>&) {
  return IW_SUCCESS;
}

IwStatus IwPolygonOutputCallback::CompletedPolygonOutput() { return IW_SUCCESS; }

#pragma once

// The b-rep's bridge to OpenCASCADE shapes, for the kit's own .cpp files that use OpenCASCADE
// (they include its headers themselves). Both directions catch OpenCASCADE's exceptions and
// report them through iwos_ErrorMessage under the operation's name.

#include <vector>

class IwBrep;
class TopoDS_Edge;
class TopoDS_Face;
class TopoDS_Shape;
class TopoDS_Wire;
struct surface;

// The shape of brep: shared kit edges are shared shape edges; a solid when the b-rep is a closed
// solid, else a shell. A null shape when a face cannot be built. faces, when given, receives
// the shape's faces in the b-rep's face order.
TopoDS_Shape occ_toShape(const IwBrep& brep, const char* operation, std::vector<TopoDS_Face>* faces);

// Appends the faces of shape to brep, their edges and vertices shared as in the shape, every
// curve and surface turned into a B-spline (exactly where OpenCASCADE can), the radials linked.
// False, brep unchanged, when a face cannot be converted.
bool occ_fromShape(const TopoDS_Shape& shape, IwBrep& brep, const char* operation);

// The oriented edges of a wire of a forward face in the order they run, each starting where the
// one before ended (in space and on the face), a seam's two uses told apart on the face: the
// wire's own edges put in that order when each has one next, else OpenCASCADE's walk along the
// curves on the face (which leaves out what it cannot reach).
std::vector<TopoDS_Edge> occ_wireEdges(const TopoDS_Wire& wire, const TopoDS_Face& face);

// Whether a rounded shape is sound where the rounding changed it: its solids' shells closed and
// consistently oriented, and every face of rounded that before did not have with its wires
// closed, bounding their side and crossing neither themselves nor each other, its edges and
// vertices whole. What refuses a fillet whose radius is too large.
bool occ_roundedShapeSound(const TopoDS_Shape& before, const TopoDS_Shape& rounded);

struct OccShapeCache;
// Frees a b-rep's cached shape (null is fine).
void occ_freeShapeCache(OccShapeCache* cache);

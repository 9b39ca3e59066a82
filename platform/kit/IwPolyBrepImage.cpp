// The polygonal b-rep in flat storage, and back.
#include "platform/kit/IwPolyBrepImage.h"

#include "platform/kit/IwPolyPool.h"

#include <bit>
#include <stdexcept>

namespace {

// Freezes a polygonal b-rep into compact records and makes an equal b-rep from them. fillImage
// replaces pointers by positions, found through tables indexed by pool slot, and stores the first
// object's values once, with the objects that differ in lists of extras. The constructor from an
// image gives objects the common values, then overwrites those named in the extras. It does not
// check positions itself, because fillImage throws on an object it cannot find in the lists.
IwPolyBrepImage::Slots imageSlotsOf(const IwTopology& t) { return {t.GetUserIndex1(), t.GetUserIndex2(), t.GetMark2()}; }

bool sameImageSlots(const IwPolyBrepImage::Slots& a, const IwPolyBrepImage::Slots& b) {
  return a.user1 == b.user1 && a.user2 == b.user2 && a.mark2 == b.mark2;
}

// The same to the bit (a tolerance of −0 or NaN comes back as it was).
bool sameImageBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

template <class Slots>
void putImageSlots(const Slots& s, IwTopology& t) {
  t.SetUserIndex1(s.user1);
  t.SetUserIndex2(s.user2);
  t.SetMark2(s.mark2);
}

}  // namespace

// The work is done in IwPolyBrep, which the image declares a friend so that it can fill the
// private arrays. If fillImage throws, no image comes into being.
IwPolyBrepImage::IwPolyBrepImage(const IwPolyBrep& brep) { brep.fillImage(*this); }

// Numbers vertices and half-edges first, then walks faces, loops and their half-edges once,
// writing the records as it goes. An exception leaves the image partly filled.
void IwPolyBrep::fillImage(IwPolyBrepImage& image) const {
  // Positions through tables over the pools' slots.
  using Image = IwPolyBrepImage;
  const uint32_t vertexCount = m_vertices.GetSize(), edgeCount = m_edges.GetSize();
  const IwPolyPool<IwPolyVertex>::Slots vertexSlots(m_vertexPool);
  const IwPolyPool<IwPolyEdge>::Slots edgeSlots(m_edgePool);
  constexpr uint32_t kAbsent = UINT32_MAX;
  // Sized by the pool's slots and not by the lists, because the index is a slot number. An object
  // that has a slot but is on no list keeps kAbsent, which is what found looks for.
  std::vector<uint32_t> vertexAt(m_vertexPool.SlotCount(), kAbsent), edgeAt(m_edgePool.SlotCount(), kAbsent);
  const auto found = [](uint32_t position) {
    if (position == kAbsent) throw std::out_of_range("IwPolyBrepImage: an object outside the lists");
    return position;
  };
  image.m_tolerance = m_tolerance;
  image.m_mark2 = m_mark2;
  image.m_vertices.clear();
  image.m_vertices.reserve(vertexCount);
  image.m_vertexExtras.clear();
  // The first vertex sets the common values, so it never becomes an extra itself. With 1000
  // vertices at tolerance 0.001 and only number 7 at 0.002, and equal slots, a single extra {7,
  // 0.002, slots} is stored.
  if (vertexCount) image.m_vertexCommon = Image::VertexExtra{0, m_vertices[0]->m_tolerance, imageSlotsOf(*m_vertices[0])};
  for (uint32_t k = 0; k < vertexCount; ++k) {
    const IwPolyVertex* v = m_vertices[k];
    image.m_vertices.push_back(Image::Vertex{v->m_point});
    const Image::Slots slots = imageSlotsOf(*v);
    if (!sameImageBits(v->m_tolerance, image.m_vertexCommon.tolerance) || !sameImageSlots(slots, image.m_vertexCommon.slots))
      image.m_vertexExtras.push_back(Image::VertexExtra{k, v->m_tolerance, slots});
    vertexAt[vertexSlots.Of(v)] = k;
  }
  // Every half-edge needs its position before the loops are walked, since a radial can point to
  // one that the walk reaches later.
  for (uint32_t k = 0; k < edgeCount; ++k) edgeAt[edgeSlots.Of(m_edges[k])] = k;
  // Every half-edge's record is written from its loop; a start left absent tells one on none.
  image.m_edges.assign(edgeCount, Image::Edge{kAbsent, 0, 0});
  image.m_edgeExtras.clear();
  // The radials lie elsewhere in the pool than the half-edges before them: a table of their own
  // keeps each one's chunk at hand.
  const IwPolyPool<IwPolyEdge>::Slots radialSlots(m_edgePool);
  image.m_faces.clear();
  image.m_faces.reserve(m_faces.GetSize());
  image.m_loops.clear();
  image.m_loops.reserve(m_faces.GetSize());
  image.m_loopEdges.clear();
  image.m_loopEdges.reserve(edgeCount);
  image.m_faceExtras.clear();
  image.m_loopExtras.clear();
  if (m_faces.GetSize()) {
    const IwPolyFace* first = m_faces[0];
    image.m_faceCommon = Image::FaceExtra{0, first->m_tolerance, first->m_maxDeviation};
    // If the first face has no loops, zero slots serve as the common value, and any loop with
    // other slots goes to the extras.
    image.m_loopCommon = Image::LoopExtra{0, first->m_loops.GetSize() ? imageSlotsOf(*first->m_loops[0]) : Image::Slots{}};
  }
  for (const IwPolyFace* f : m_faces) {
    const uint32_t face = static_cast<uint32_t>(image.m_faces.size());
    // The face stores how many loops it has and not where they start; the rebuild recovers the
    // ranges by taking loops in the same order.
    image.m_faces.push_back(Image::Face{f->m_normal, f->m_long, imageSlotsOf(*f), f->m_loops.GetSize()});
    if (!sameImageBits(f->m_tolerance, image.m_faceCommon.tolerance) ||
        !sameImageBits(f->m_maxDeviation, image.m_faceCommon.maxDeviation))
      image.m_faceExtras.push_back(Image::FaceExtra{face, f->m_tolerance, f->m_maxDeviation});
    for (const IwPolyLoop* l : f->m_loops) {
      const uint32_t loop = static_cast<uint32_t>(image.m_loops.size());
      image.m_loops.push_back(Image::Loop{l->m_edges.GetSize()});
      const Image::Slots loopSlots = imageSlotsOf(*l);
      if (!sameImageSlots(loopSlots, image.m_loopCommon.slots))
        image.m_loopExtras.push_back(Image::LoopExtra{loop, loopSlots});
      const uint32_t count = l->m_edges.GetSize();
      for (uint32_t place = 0; place < count; ++place) {
        const IwPolyEdge* e = l->m_edges[place];
        // Throws for a half-edge that is not in the b-rep's list, before its position is used as
        // an index below.
        const uint32_t k = found(edgeAt[edgeSlots.Of(e)]);
        image.m_loopEdges.push_back(k);
        // Written at k and not appended: the walk goes in loop order, while m_edges follows the
        // b-rep's half-edge list.
        image.m_edges[k] = Image::Edge{found(vertexAt[vertexSlots.Of(e->m_start)]),
                                       found(edgeAt[radialSlots.Of(e->m_radial)]), e->m_long};
        const Image::Slots slots = imageSlotsOf(*e);
        // Half-edges need no common record, as the defaults are fixed: zero slots and an index
        // equal to the place. A half-edge at place 2 with index 2 and zero slots adds nothing;
        // with index 5 it adds {k, 5, slots}.
        if (e->m_index != place || slots.user1 || slots.user2 || slots.mark2)
          image.m_edgeExtras.push_back(Image::EdgeExtra{k, e->m_index, slots});
      }
    }
  }
  for (const Image::Edge& edge : image.m_edges)
    if (edge.start == kAbsent) throw std::out_of_range("IwPolyBrepImage: a half-edge on no loop");
}

// Tolerance and mark counter are taken over directly. Each pass over extras has to come after the
// pass that gives the same objects their common values, or the exceptions would be lost.
IwPolyBrep::IwPolyBrep(const IwPolyBrepImage& image) : m_tolerance(image.m_tolerance), m_mark2(image.m_mark2) {
  // The order of making: vertices, faces with their loops, half-edges in list order, the loops'
  // lists, the radials.
  Reserve(static_cast<uint32_t>(image.m_faces.size()), static_cast<uint32_t>(image.m_edges.size()),
          static_cast<uint32_t>(image.m_vertices.size()));
  const IwPolyBrepImage::VertexExtra& vertexCommon = image.m_vertexCommon;
  // Adding in image order makes m_vertices[k] the vertex the image calls k, for the extras and for
  // the half-edges' starts.
  for (const IwPolyBrepImage::Vertex& v : image.m_vertices)
    putImageSlots(vertexCommon.slots, *AddVertex(v.point, vertexCommon.tolerance));
  for (const IwPolyBrepImage::VertexExtra& x : image.m_vertexExtras) {
    IwPolyVertex* vertex = m_vertices[x.vertex];
    vertex->m_tolerance = x.tolerance;
    putImageSlots(x.slots, *vertex);
  }
  std::vector<IwPolyLoop*> loops;
  loops.reserve(image.m_loops.size());
  for (const IwPolyBrepImage::Face& f : image.m_faces) {
    // Constructing the face with this b-rep also enters it in m_faces, where the face extras look
    // it up by position.
    IwPolyFace* face = new IwPolyFace(image.m_faceCommon.tolerance, *this);
    putImageSlots(f.slots, *face);
    face->m_long = f.value;
    face->m_maxDeviation = image.m_faceCommon.maxDeviation;
    face->m_normal = f.normal;
    face->m_loops.ReSize(f.loops);
    for (uint32_t l = 0; l < f.loops; ++l) {
      IwPolyLoop* loop = m_loopPool.create(face);
      putImageSlots(image.m_loopCommon.slots, *loop);
      face->m_loops.Add(loop);
      loops.push_back(loop);
    }
  }
  for (const IwPolyBrepImage::FaceExtra& x : image.m_faceExtras) {
    IwPolyFace* face = m_faces[x.face];
    face->m_tolerance = x.tolerance;
    face->m_maxDeviation = x.maxDeviation;
  }
  // Loop numbers run on across faces, so they index the flat loops vector and not a face's own
  // list.
  for (const IwPolyBrepImage::LoopExtra& x : image.m_loopExtras) putImageSlots(x.slots, *loops[x.loop]);
  // The half-edges get their loops and places as the loops' lists are filled.
  for (const IwPolyBrepImage::Edge& e : image.m_edges) newEdge(nullptr, m_vertices[e.start])->m_long = e.value;
  // Never reset between loops, since m_loopEdges holds one list after another: loops of three and
  // four half-edges take entries 0 to 2 and 3 to 6.
  size_t next = 0;
  for (size_t l = 0; l < loops.size(); ++l) {
    const uint32_t count = image.m_loops[l].edges;
    loops[l]->m_edges.ReSize(count);
    for (uint32_t k = 0; k < count; ++k) {
      IwPolyEdge* edge = m_edges[image.m_loopEdges[next++]];
      edge->m_loop = loops[l];
      edge->m_index = k;
      loops[l]->m_edges.Add(edge);
    }
  }
  // Has to follow the filling of the loops' lists, which sets each index to the place and would
  // overwrite a differing one.
  for (const IwPolyBrepImage::EdgeExtra& x : image.m_edgeExtras) {
    IwPolyEdge* edge = m_edges[x.edge];
    edge->m_index = x.index;
    putImageSlots(x.slots, *edge);
  }
  // Runs last because both ends of a radial link must already be in m_edges.
  for (uint32_t k = 0; k < image.m_edges.size(); ++k) m_edges[k]->m_radial = m_edges[image.m_edges[k].radial];
}

/*
 * Turns a scene with its materials, cameras and floor into a chunked binary document and back.
 * Writing first gathers the nodes, numbers the materials and refuses what it cannot store, then
 * puts the chunks out in a fixed order. Reading checks the header, walks the chunks, compares each
 * checksum and hands the payload to the reader for its tag, while a stage value enforces the
 * order. What is read gathers in a ReadState and passes to the contents only after the last chunk,
 * so a failed read leaves them as they were.
 */
#include "applayer/corvane/VxQdlFile.h"

#include "core/Color.h"
#include "core/MatAff4f.h"
#include "framework/views/CameraView.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxIwBrepRecords.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "applayer/corvane/VxBrepShape.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxNode.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxNodeLink.h"
#include "applayer/corvane/VxNurbsCurveShape.h"
#include "applayer/corvane/VxNurbsExt.h"
#include "applayer/corvane/VxPolylineSetGeom.h"
#include "applayer/corvane/VxQdlBrep.h"
#include "applayer/corvane/VxQdlStream.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/corvane/VxUndoManager.h"
#include "applayer/plugrite/VxFaceDomainManager.h"
#include "applayer/plugrite/VxImage.h"
#include "applayer/plugrite/VxMaterial.h"
#include "applayer/plugrite/VxMaterialServer.h"
#include "applayer/plugrite/VxTexture.h"

#include <algorithm>
#include <cstring>
#include <map>

// ---- Contents -------------------------------------------------------------------------------

VxQdlContents::VxQdlContents() = default;

VxQdlContents::~VxQdlContents() {
  // The scene's domains borrow the materials: the scene goes first.
  setScene(nullptr);
}

void VxQdlContents::setScene(VxSceneGraph* scene) {
  // The new scene is referenced before the old one is released, so setting the scene already held
  // cannot delete it.
  if (scene) scene->ref();
  if (m_scene) m_scene->unref();
  m_scene = scene;
}

VxQdlCamera VxQdlCamera::from(const CameraView& camera) {
  VxQdlCamera out;
  out.target = camera.getTarget();
  out.position = camera.getPosition();
  out.direction = camera.getViewDirection();
  out.up = camera.getUpVector();
  out.sphereAxis = camera.getSphereAxis();
  // The slots run left, right, bottom, top, near, far; applyTo relies on the same order.
  out.frustum[0] = camera.getLeft();
  out.frustum[1] = camera.getRight();
  out.frustum[2] = camera.getBottom();
  out.frustum[3] = camera.getTop();
  out.frustum[4] = camera.getNear();
  out.frustum[5] = camera.getFar();
  out.orthoSize = camera.getOrthoViewSize();
  out.viewMode = camera.getViewMode();
  out.viewpoint = camera.getViewpoint();
  return out;
}

void VxQdlCamera::applyTo(CameraView& camera) const {
  camera.startEdition();
  camera.setSphereAxis(sphereAxis);
  camera.setTarget(target);
  // The exact viewing, not one recomputed from the orbit.
  camera.setViewing(position, direction, up);
  // The kernel's own mode change: the view camera's would fit the planes anew.
  camera.KCamera::setViewMode(KCamera::ViewMode(viewMode));
  camera.setOrthoViewSize(orthoSize);
  camera.setLeft(frustum[0]);
  camera.setRight(frustum[1]);
  camera.setBottom(frustum[2]);
  camera.setTop(frustum[3]);
  camera.setNear(frustum[4]);
  camera.setFar(frustum[5]);
  camera.setStoredViewpoint(KCamera::ViewPoint(viewpoint));
  camera.endEdition();
}

// ---- Layout constants -----------------------------------------------------------------------

namespace {

constexpr uint8_t kMagic[8] = {0x89, 'Q', 'D', 'L', '\r', '\n', 0x1A, '\n'};
// Eight bytes of magic, then two 32-bit words: the format version and the writer's version.
constexpr size_t kHeaderSize = 16;
// What surrounds a payload: 4 bytes of tag and 8 of length before it, 8 of checksum after it.
constexpr size_t kChunkFrame = 4 + 8 + 8;

// Tags. A tag whose first letter is lower case names a chunk a reader may skip.
constexpr char kMaterialsTag[5] = "MATS";
constexpr char kGroupTag[5] = "GRUP";
constexpr char kFaceSetTag[5] = "FSET";
constexpr char kPolylineSetTag[5] = "PSET";
constexpr char kNurbsCurveTag[5] = "NCRV";
constexpr char kCamerasTag[5] = "CAMS";
constexpr char kFloorTag[5] = "FLOR";
constexpr char kEndTag[5] = "END ";
// The b-rep of the face set written just before it. Its tag lets a reader that does not know it
// skip it and show the b-rep shape as the face set it is drawn with.
constexpr char kBrepTag[5] = "brep";

// Records' smallest sizes in bytes, which bound their counts by the bytes left.
constexpr size_t kMaterialMinBytes = 17 * 4 + 1;
// A texture with an empty name: name length, two flags, two wrap modes, 16 matrix floats and the
// env mode, 82 bytes.
constexpr size_t kTextureMinBytes = 4 + 2 + 4 + 4 + 16 * 4 + 4;
constexpr size_t kDomainMinBytes = 4 + 1;
constexpr size_t kCameraMinBytes = 15 * 4 + 7 * 4 + 4 + 4;
// Points per span of a curve's sampling, and the whole sampling, stay within reason whatever
// the file says.
constexpr int32_t kMaxCurveRange = 1000;
constexpr int64_t kMaxCurveSamples = int64_t(1) << 24;

bool isNodeTag(const std::string& tag) {
  return tag == kGroupTag || tag == kFaceSetTag || tag == kPolylineSetTag || tag == kNurbsCurveTag;
}

void writeVector(VxQdlOut& out, const Vector3f& v) {
  out.f32(v.x());
  out.f32(v.y());
  out.f32(v.z());
}

bool readVector(VxQdlIn& in, Vector3f& v) {
  float f[3];
  if (!in.floats(f, 3)) return false;
  v.setValue(f[0], f[1], f[2]);
  return true;
}

void writeColor(VxQdlOut& out, const Color& c) {
  writeVector(out, c.getColor3f());
  out.f32(c.getAlpha());
}

bool readColor(VxQdlIn& in, Color& c) {
  float f[4];
  if (!in.floats(f, 4)) return false;
  c = Color(f[0], f[1], f[2], f[3]);
  return true;
}

void writeMatrix(VxQdlOut& out, const MatAff4f& m) { out.floats(m.getValue(), 16); }

bool readMatrix(VxQdlIn& in, MatAff4f& m) { return in.floats(m.getValue(), 16); }

template <class T>
bool allFinite(const QsArray<T>& values) {
  // Treats the elements as one flat run of floats, so T must consist of floats alone: 10 elements
  // of 12 bytes are tested as 30 floats.
  const auto* f = reinterpret_cast<const float*>(values.begin());
  const size_t n = size_t(values.size()) * sizeof(T) / sizeof(float);
  return std::all_of(f, f + n, [](float x) { return std::isfinite(x); });
}

bool indicesBelow(const QsArray<int>& indices, int limit) {
  // Negative indices fail too; an empty array passes.
  return std::all_of(indices.vbegin(), indices.vend(), [limit](int i) { return i >= 0 && i < limit; });
}

// Offsets that start at 0, grow strictly (every entry non-empty) and end at total.
bool validOffsets(const QsArray<int>& offsets, int total) {
  // Offsets 0, 4, 7 with total 7 describe two entries, of 4 and 3 items. A lone 0 passes only when
  // total is 0.
  if (offsets.size() < 1 || offsets[0] != 0 || offsets[offsets.size() - 1] != total) return false;
  for (int i = 1; i < offsets.size(); ++i)
    if (offsets[i] <= offsets[i - 1]) return false;
  return true;
}

// ---- Writing --------------------------------------------------------------------------------

struct NodeEntry {
  VxNode* node;
  VxNodeLink* link;
  // Index of the parent's entry in the same list, or -1 for a child of the root; it is smaller
  // than the node's own index.
  int32_t parent;
  // A b-rep shape's b-rep, recorded before anything is written.
  std::unique_ptr<VxIwBrepRecords> brep;
};

// Lists the nodes depth first, each parent before its children: root children A (with child B) and
// C give A, B, C with parents -1, 0, -1. A node reached through two links gets two entries and is
// written twice.
void collectNodes(VxNode* parent, int32_t parentIndex, std::vector<NodeEntry>& out) {
  for (int i = 0; i < parent->getNumChildren(); ++i) {
    VxNodeLink* link = parent->getChildLink(i);
    if (!link || !link->getChild()) continue;
    const auto index = int32_t(out.size());
    out.push_back({link->getChild(), link, parentIndex, nullptr});
    collectNodes(link->getChild(), index, out);
  }
}

// Null for a node that is no shape, for a shape without geometry and for another kind of geometry.
VxFaceSetGeom* faceSetOf(VxNode* node) {
  VxShape* shape = VxShape::cast(node);
  return shape && shape->getGeometry() ? VxFaceSetGeom::cast(shape->getGeometry()) : nullptr;
}

// The default surface material is written as none, as a new domain has it.
const VxMaterial* storedMaterial(const VxMaterialDomain* domain) {
  const VxMaterial* m = domain ? domain->getMaterial() : nullptr;
  return m == VxMaterialServer::getDefaultSurfaceMaterial() ? nullptr : m;
}

std::string storedImageName(const std::string& name, const std::string& folder) {
  // The slash test keeps the match to whole folder names: with folder /a/b, /a/b/c.png becomes
  // c.png while /a/bc/d.png stays whole. readMaterials puts its own folder in front again.
  if (!folder.empty() && name.size() > folder.size() + 1 && name.compare(0, folder.size(), folder) == 0 &&
      name[folder.size()] == '/')
    return name.substr(folder.size() + 1);
  return name;
}

void writeMaterials(VxQdlOut& out, const std::vector<const VxMaterial*>& materials,
                    const std::string& folder) {
  out.beginChunk(kMaterialsTag);
  out.u32(uint32_t(materials.size()));
  for (const VxMaterial* m : materials) {
    writeColor(out, m->getAmbientColor());
    writeColor(out, m->getDiffuseColor());
    writeColor(out, m->getSpecularColor());
    writeColor(out, m->getEmissionColor());
    out.f32(m->getShininess());
    uint8_t mask = 0;
    // Bit c is set when channel c has a texture: channels 0 and 2 give 5, and the reader then
    // expects just those two texture records, in channel order.
    for (int c = 0; c < VxMaterial::kNumChannels; ++c)
      if (m->getTexture(c)) mask = uint8_t(mask | (1u << c));
    out.u8(mask);
    for (int c = 0; c < VxMaterial::kNumChannels; ++c) {
      const VxTexture* t = m->getTexture(c);
      if (!t) continue;
      // A texture without an image is written with an empty name, which the reader takes as no
      // image.
      out.text(t->getImage() ? storedImageName(t->getImage()->getFileName(), folder) : std::string());
      out.flag(t->isVisible());
      out.flag(t->isBump());
      out.i32(t->getWrapModeU());
      out.i32(t->getWrapModeV());
      writeMatrix(out, t->getTransform());
      out.i32(t->getEnvMode());
    }
  }
  out.endChunk();
}

void writeFaceSet(VxQdlOut& out, VxShape* shape, const VxFaceSetData& d,
                  const std::map<const VxMaterial*, int32_t>& materialIndex) {
  out.array(d.m_points);
  out.array(d.m_faces);
  out.array(d.m_loops);
  out.array(d.m_vertices);
  out.flag(d.m_allQuads);
  out.array(d.m_normals);
  out.array(d.m_normalIndices);
  const VxCoordsUVWData& uv = d.m_texCoords;
  out.i32(uv.getMappingType());
  out.flag(uv.m_hasUV);
  out.flag(uv.m_hasW);
  out.array(uv.m_indices);
  out.array(uv.m_uv);
  out.array(uv.m_w);
  VxFaceDomainManager* domains = shape->getFaceDomainManager();
  const int n = domains->getNumFaceDomains();
  out.u32(uint32_t(n));
  for (int i = 0; i < n; ++i) {
    const VxMaterialDomain* domain = domains->getDomainMaterial(i);
    const VxMaterial* m = storedMaterial(domain);
    // The first pass in vxWriteQdl numbered these materials through the same storedMaterial test,
    // so the lookup finds each one; -1 stands for the default or none.
    out.i32(m ? materialIndex.at(m) : -1);
    out.flag(!domain || domain->isVisible());
  }
  out.array(domains->getDomainsByFace());
}

void writePolylineSet(VxQdlOut& out, const VxPolylineSetData& d) {
  out.array(d.m_points);
  out.array(d.m_starts);
  const int n = d.getNumPolylines();
  out.u64(uint64_t(n));
  for (int i = 0; i < n; ++i) out.flag(d.getClosure(i));
}

void writeNurbsCurve(VxQdlOut& out, const VxNurbsCurveShape& shape) {
  const VxNurbsCurveData& c = shape.getNurbsCurve();
  const VxNurbsExt* ext = shape.getNurbsExt();
  out.i32(c.getDegree());
  out.array(*c.getKnots());
  out.array(*c.getKnotsMult());
  out.array(*c.getWeights());
  float start = 0, end = 1;
  c.getStartEnd(start, end);
  out.f32(start);
  out.f32(end);
  out.array(c.getCVs()->m_points);
  out.flag(c.getCVs()->m_closed);
  out.i32(ext->getBuiltByNurbs());
  out.i32(ext->getRange());
  out.f32(ext->getAbsoluteTolerance());
  out.f32(ext->getTolerancesRatio());
}

void writeCameras(VxQdlOut& out, const std::vector<VxQdlCamera>& cameras) {
  out.beginChunk(kCamerasTag);
  out.u32(uint32_t(cameras.size()));
  for (const VxQdlCamera& c : cameras) {
    // readCameras walks the same five vectors, so the two lists must keep the same order.
    for (const Vector3f* v : {&c.target, &c.position, &c.direction, &c.up, &c.sphereAxis})
      writeVector(out, *v);
    out.floats(c.frustum, 6);
    out.f32(c.orthoSize);
    out.i32(c.viewMode);
    out.i32(c.viewpoint);
  }
  out.endChunk();
}

}  // namespace

// Goes over the node list twice: the first pass numbers materials, records b-reps and refuses what
// the format cannot hold, the second writes. The output is swapped into bytes at the very end, so
// bytes keeps its old content on failure.
bool vxWriteQdl(const VxQdlContents& contents, const std::string& folder, std::vector<uint8_t>& bytes,
                std::string& error) {
  VxSceneGraph* scene = contents.getScene();
  std::vector<NodeEntry> nodes;
  // Without a scene the node list stays empty and a complete document is still written.
  if (scene) collectNodes(scene->getRoot(), -1, nodes);

  // The materials the face sets use, numbered in the order they are first met.
  std::vector<const VxMaterial*> materials;
  std::map<const VxMaterial*, int32_t> materialIndex;
  for (NodeEntry& e : nodes) {
    // Curve shapes are written by a chunk of their own that holds no materials, so the tests below
    // do not apply to them.
    if (VxNurbsCurveShape::cast(e.node)) continue;
    if (const VxBrepShape* brepShape = VxBrepShape::cast(e.node); brepShape && brepShape->getBrepData().getIwBrep()) {
      e.brep = std::make_unique<VxIwBrepRecords>();
      std::string why;
      // The conversion to records can fail, so it is done here, where the whole write can still be
      // refused.
      if (!e.brep->read(*brepShape->getBrepData().getIwBrep(), why)) {
        error = "the b-rep of shape \"" + e.node->getName() + "\" cannot be written: " + why;
        return false;
      }
    }
    VxShape* shape = VxShape::cast(e.node);
    // Refuses a shape that has neither a face set nor a polyline set, one without geometry
    // included.
    if (shape && !faceSetOf(e.node) &&
        !(shape->getGeometry() && VxPolylineSetGeom::cast(shape->getGeometry()))) {
      error = "shape \"" + e.node->getName() + "\" has a geometry the document format cannot hold";
      return false;
    }
    if (!faceSetOf(e.node)) continue;
    VxFaceDomainManager* domains = shape->getFaceDomainManager();
    // emplace succeeds only the first time a material is met, and only then is it appended, so the
    // number in the map equals the position in the list.
    for (int i = 0; i < domains->getNumFaceDomains(); ++i)
      if (const VxMaterial* m = storedMaterial(domains->getDomainMaterial(i));
          m && materialIndex.emplace(m, int32_t(materials.size())).second)
        materials.push_back(m);
  }

  VxQdlOut out;
  out.raw(kMagic, sizeof kMagic);
  // Major version in the low 16 bits, minor in the high 16: a version 1.2 would be 0x00020001.
  out.u32(uint32_t(kQdlMajorVersion) | uint32_t(kQdlMinorVersion) << 16);
  out.u32(kQdlWriterVersion);
  writeMaterials(out, materials, folder);
  for (const NodeEntry& e : nodes) {
    const VxNurbsCurveShape* curve = VxNurbsCurveShape::cast(e.node);
    VxFaceSetGeom* faces = curve ? nullptr : faceSetOf(e.node);
    VxShape* shape = VxShape::cast(e.node);
    // The first match wins. A shape that is neither curve nor face set must be a polyline set
    // here, since the first pass refused the rest; a node that is no shape is a group.
    const char* tag = curve ? kNurbsCurveTag : faces ? kFaceSetTag : shape ? kPolylineSetTag : kGroupTag;
    out.beginChunk(tag);
    out.i32(e.parent);
    writeMatrix(out, e.link->getTransform());
    out.flag(e.link->isVisible());
    out.i32(e.link->getID());
    out.text(e.node->getName());
    if (curve)
      writeNurbsCurve(out, *curve);
    else if (faces)
      writeFaceSet(out, shape, faces->getFaceSetData(), materialIndex);
    else if (shape)
      writePolylineSet(out, VxPolylineSetGeom::cast(shape->getGeometry())->getPolylineSetData());
    out.endChunk();
    // Nothing may come between the two chunks: the reader looks at the very next tag to decide
    // whether the face set becomes a b-rep shape.
    if (faces && e.brep) {
      out.beginChunk(kBrepTag);
      vxWriteQdlBrep(out, *VxBrepShape::cast(e.node), *e.brep);
      out.endChunk();
    }
  }
  writeCameras(out, contents.cameras);
  out.beginChunk(kFloorTag);
  out.i32(contents.floor.cellsX);
  out.i32(contents.floor.cellsY);
  out.i32(contents.floor.cellsZ);
  out.i32(contents.floor.width);
  out.endChunk();
  // The payload is empty; the reader stops at this chunk and refuses bytes after it.
  out.beginChunk(kEndTag);
  out.endChunk();
  bytes.swap(out.bytes());
  return true;
}

// ---- Reading --------------------------------------------------------------------------------

namespace {

// What has been read so far; handed to the contents only when the whole file is read.
struct ReadState {
  VxSceneGraph* scene = nullptr;  // one reference
  std::vector<VxNode*> nodes;     // borrowed: each lives under the scene's root
  // The b-rep shape read last, until the b-rep chunk after its face set gives it its b-rep.
  VxBrepShape* pendingBrep = nullptr;
  // In file order, since domains name a material by its position here. The domains borrow them, so
  // they must outlive the scene.
  std::vector<std::unique_ptr<VxMaterial>> materials;
  std::vector<VxQdlCamera> cameras;
  VxQdlFloor floor;
  std::string folder;
  bool loadImages = true;

  ReadState() : scene(new VxSceneGraph) { scene->ref(); }
  // The scene is released in the body, before the members are destroyed, so the materials its
  // domains borrow are still alive.
  ~ReadState() {
    if (scene) scene->unref();
  }
  ReadState(const ReadState&) = delete;
  ReadState& operator=(const ReadState&) = delete;
};

bool readMaterials(VxQdlIn& in, ReadState& s) {
  uint32_t n = 0;
  if (!in.count(n, kMaterialMinBytes)) return false;
  for (uint32_t i = 0; i < n; ++i) {
    auto m = std::make_unique<VxMaterial>();
    Color colors[4];
    for (Color& c : colors)
      if (!readColor(in, c)) return false;
    m->setAmbientColor(colors[0]);
    m->setDiffuseColor(colors[1]);
    m->setSpecularColor(colors[2]);
    m->setEmissionColor(colors[3]);
    float shininess = 0;
    uint8_t mask = 0;
    if (!in.f32(shininess) || !in.u8(mask)) return false;
    m->setShininess(shininess);
    for (int c = 0; c < VxMaterial::kNumChannels; ++c) {
      if (!(mask & (1u << c))) continue;
      if (in.remaining() < kTextureMinBytes) return in.fail();
      std::string name;
      bool visible = true, bump = false;
      int32_t wrapU = 0, wrapV = 0, envMode = 0;
      MatAff4f transform;
      if (!in.text(name) || !in.flag(visible) || !in.flag(bump) || !in.i32(wrapU) || !in.i32(wrapV) ||
          !readMatrix(in, transform) || !in.i32(envMode))
        return false;
      if (wrapU < VxTexture::WRAP_CLAMP || wrapU > VxTexture::WRAP_REPEAT || wrapV < VxTexture::WRAP_CLAMP ||
          wrapV > VxTexture::WRAP_REPEAT)
        return in.fail();
      auto* texture = new VxTexture;
      m->setTexture(c, texture);
      if (!name.empty()) {
        // A name starting with a slash, or one read without a folder, is used as it is; others are
        // joined to the folder: c.png with folder /a/b gives /a/b/c.png.
        const std::string path = name[0] == '/' || s.folder.empty() ? name : s.folder + "/" + name;
        // Through the texture, which refuses pictures whose declared size the file cannot back. A
        // missing or refused image keeps its name: the texture shows nothing, and the next save
        // names the image again.
        if (!s.loadImages || !texture->loadImage(path)) {
          auto* image = new VxImage;
          image->setFileName(path);
          texture->setImage(image);
        }
      }
      texture->setVisible(visible);
      texture->setBump(bump);
      texture->setWrapModes(wrapU, wrapV);
      texture->setTransform(transform);
      texture->setEnvMode(envMode);
    }
    s.materials.push_back(std::move(m));
  }
  return true;
}

bool validFaceSet(const VxFaceSetData& d) {
  const int points = d.m_points.size();
  const int slots = d.m_vertices.size();
  if (!allFinite(d.m_points) || !allFinite(d.m_normals)) return false;
  // Otherwise offsets come in two levels, faces into loops and loops into vertex slots: faces 0,
  // 1, 3 with loops 0, 4, 8, 11 are two faces over 11 slots, the second with two loops.
  if (d.m_allQuads) {
    // An all-quads set has no real offsets, just a single 0 in each array, and four slots per
    // face: 12 slots are 3 faces.
    if (d.m_faces.size() != 1 || d.m_faces[0] != 0 || d.m_loops.size() != 1 || d.m_loops[0] != 0 ||
        slots % 4 != 0)
      return false;
  } else if (!validOffsets(d.m_loops, slots) || !validOffsets(d.m_faces, d.m_loops.size() - 1)) {
    return false;
  }
  if (!indicesBelow(d.m_vertices, points)) return false;
  // Normal indices are optional, but when present there is one per vertex slot.
  if (d.m_normalIndices.size() != 0 &&
      (d.m_normalIndices.size() != slots || !indicesBelow(d.m_normalIndices, d.m_normals.size())))
    return false;
  const VxCoordsUVWData& uv = d.m_texCoords;
  if (!allFinite(uv.m_uv) || !allFinite(uv.m_w)) return false;
  if (uv.m_indices.size() != 0 && (uv.m_indices.size() != slots || !indicesBelow(uv.m_indices, uv.m_uv.size())))
    return false;
  return uv.m_w.size() == 0 || uv.m_w.size() == uv.m_uv.size();
}

// Reads and checks the arrays and the domains first and makes the shape last, so the early returns
// leave no node behind. With asBrep the shape is a b-rep shape, also left in pendingBrep for the
// chunk that follows.
bool readFaceSet(VxQdlIn& in, ReadState& s, VxNode*& node, bool asBrep) {
  VxFaceSetData d;
  int32_t mapping = 0;
  bool hasUV = false, hasW = false;
  VxCoordsUVWData& uv = d.m_texCoords;
  if (!in.array(d.m_points) || !in.array(d.m_faces) || !in.array(d.m_loops) || !in.array(d.m_vertices) ||
      !in.flag(d.m_allQuads) || !in.array(d.m_normals) || !in.array(d.m_normalIndices) || !in.i32(mapping) ||
      !in.flag(hasUV) || !in.flag(hasW) || !in.array(uv.m_indices) || !in.array(uv.m_uv) || !in.array(uv.m_w))
    return false;
  if (mapping < VxCoordsUVWData::NO_MAPPING || mapping > VxCoordsUVWData::PROJECTED_MAPPING) return in.fail();
  uv.setMappingType(VxCoordsUVWData::MappingType(mapping));
  uv.m_hasUV = hasUV;
  uv.m_hasW = hasW;
  if (!validFaceSet(d)) return in.fail();
  // Counted here because d is handed over below and may not hold the faces afterwards.
  const int faces = d.getNumFaces();

  uint32_t numDomains = 0;
  if (!in.count(numDomains, kDomainMinBytes) || numDomains < 1) return in.fail();
  std::vector<std::pair<int32_t, bool>> domains(numDomains);
  for (auto& [material, visible] : domains) {
    if (!in.i32(material) || !in.flag(visible)) return false;
    // -1 stands for the default material; other values index the materials chunk, which has been
    // read by now.
    if (material < -1 || material >= int32_t(s.materials.size())) return in.fail();
  }
  QsArray<int> byFace;
  if (!in.array(byFace)) return false;
  if (byFace.size() != faces || !indicesBelow(byFace, int(numDomains))) return in.fail();

  VxShape* shape = nullptr;
  if (asBrep) {
    // The face set is the b-rep's tessellation as it was shown: kept, not made again.
    auto* brep = new VxBrepShape;
    auto* geom = new VxFaceSetGeom;
    geom->restoreData(d);
    brep->setGeometry(geom);
    s.pendingBrep = brep;
    shape = brep;
  } else {
    shape = VxNodeBuilder::createFaceSet(d, false);
  }
  node = shape;
  // One default, visible domain holding every face is what a shape without domains has.
  const bool plain = numDomains == 1 && domains[0].first == -1 && domains[0].second;
  if (plain) return true;
  VxFaceDomainManager* manager = shape->getFaceDomainManager();
  for (const auto& [material, visible] : domains) {
    // Domains are added in file order, which the face loop below relies on: the numbers in byFace
    // are positions in this list.
    const int index = manager->addDomain(material < 0 ? nullptr : s.materials[size_t(material)].get());
    manager->setDomainVisible(index, visible);
  }
  for (int f = 0; f < faces; ++f) manager->setFaceDomain(f, byFace[f]);
  return true;
}

bool readPolylineSet(VxQdlIn& in, VxNode*& node) {
  VxPolylineSetData d;
  uint64_t closedCount = 0;
  if (!in.array(d.m_points) || !in.array(d.m_starts) || !in.u64(closedCount)) return false;
  // There is one start more than there are polylines: starts 0, 3, 5 with 5 points and a
  // closedCount of 2 are two polylines, of 3 and 2 points.
  if (!allFinite(d.m_points) || d.m_starts.size() < 1 || d.m_starts[0] != 0 ||
      d.m_starts[d.m_starts.size() - 1] != d.m_points.size() || closedCount != uint64_t(d.m_starts.size() - 1))
    return in.fail();
  // Equal neighbours pass, unlike in validOffsets, so a polyline may be empty.
  for (int i = 1; i < d.m_starts.size(); ++i)
    if (d.m_starts[i] < d.m_starts[i - 1]) return in.fail();
  d.m_closed.resize(int(closedCount), false);
  for (uint64_t i = 0; i < closedCount; ++i) {
    bool closed = false;
    if (!in.flag(closed)) return false;
    if (closed) d.m_closed.set(int(i));
  }
  node = VxNodeBuilder::createPolylineSet(d, false);
  return true;
}

bool validCurve(const VxNurbsCurveData& c) {
  const QsArray<float>& knots = *c.getKnots();
  const QsArray<int>& mults = *c.getKnotsMult();
  const QsArray<float>& weights = *c.getWeights();
  const int points = c.getCVs()->m_points.size();
  if (!allFinite(knots) || !allFinite(weights) || !allFinite(c.getCVs()->m_points)) return false;
  // An empty curve, as a new shape holds it.
  if (points == 0) return knots.size() == 0 && mults.size() == 0 && weights.size() == 0;
  // A curve of degree d needs at least d + 1 points: degree 3 with 3 points is refused.
  if (c.getDegree() >= points || mults.size() != knots.size()) return false;
  // Summed in 64 bits, as large multiplicities could overflow an int.
  int64_t sum = 0;
  for (int i = 0; i < knots.size(); ++i) {
    if (mults[i] < 1 || (i > 0 && knots[i] < knots[i - 1])) return false;
    sum += mults[i];
  }
  // Multiplicities must add up to points + degree + 1: degree 3 with 4 points needs 8, for example
  // two knots of multiplicity 4.
  if (sum != int64_t(points) + c.getDegree() + 1) return false;
  if (weights.size() != 0 && weights.size() != points) return false;
  return std::all_of(weights.vbegin(), weights.vend(), [](float w) { return w > 0.0f; });
}

bool readNurbsCurve(VxQdlIn& in, VxNode*& node) {
  VxNurbsCurveData c;
  int32_t degree = 0, builtBy = 0, range = 0;
  float start = 0, end = 0, tolerance = 0, ratio = 0;
  QsArray<float> knots;
  QsArray<int> mults;
  QsArray<float> weights;
  VxPolylineData cvs;
  if (!in.i32(degree) || !in.array(knots) || !in.array(mults) || !in.array(weights) || !in.f32(start) ||
      !in.f32(end) || !in.array(cvs.m_points) || !in.flag(cvs.m_closed) || !in.i32(builtBy) || !in.i32(range) ||
      !in.f32(tolerance) || !in.f32(ratio))
    return false;
  if (!c.setDegree(degree) || !c.setStartEnd(start, end)) return in.fail();
  c.setKnots(knots, mults, true);
  c.setWeights(weights, true);
  c.setCVs(cvs, true);
  // The last test bounds the sampling as a whole: at range 1000, 16776 knots pass (16777000
  // samples) and 16777 do not.
  if (!validCurve(c) || builtBy < VxNurbsExt::e_none || builtBy > VxNurbsExt::e_brep || range < 1 ||
      range > kMaxCurveRange || int64_t(c.getKnots()->size() + 1) * range > kMaxCurveSamples)
    return in.fail();
  VxNurbsCurveShape* shape = VxNodeBuilder::createNurbsCurve(VxNurbsCurveData(), builtBy, false);
  node = shape;
  VxNurbsExt* ext = shape->getNurbsExt();
  ext->setBuiltByNurbs(builtBy);
  ext->setRange(range);
  ext->setAbsoluteTolerance(tolerance);
  ext->setTolerancesRatio(ratio);
  // Exchanged in after the range is set: the curve is sampled once, at the stored density.
  shape->restoreNurbsCurve(c);
  return true;
}

// Reads the part common to the node chunks, lets the tag's reader make the node, then links it
// under its parent. Appending it to nodes gives it the number that later chunks use as parent, so
// this must happen once per node chunk, in file order.
bool readNode(VxQdlIn& in, const std::string& tag, ReadState& s, bool asBrep) {
  int32_t parent = 0, id = 0;
  MatAff4f transform;
  bool visible = true;
  std::string name;
  if (!in.i32(parent) || !readMatrix(in, transform) || !in.flag(visible) || !in.i32(id) || !in.text(name))
    return false;
  // A parent comes before its children: no node can be its own ancestor.
  if (parent < -1 || parent >= int32_t(s.nodes.size())) return in.fail();
  VxNode* node = nullptr;
  bool ok = true;
  if (tag == kGroupTag)
    node = new VxGroupNode;
  else if (tag == kFaceSetTag)
    ok = readFaceSet(in, s, node, asBrep);
  else if (tag == kPolylineSetTag)
    ok = readPolylineSet(in, node);
  else
    ok = readNurbsCurve(in, node);
  // Tells a reader that failed from one that succeeded without a node; in the second case the
  // stream is marked failed here.
  if (!ok || !node) return ok ? in.fail() : false;
  // Keeps the new node referenced while it is named and linked; after that its place under the
  // parent keeps it alive.
  MultiRefObject::AutoRefUnref hold(node, RefGuardBase::e_delete);
  node->setName(name);
  VxNode* parentNode = parent < 0 ? s.scene->getRoot() : s.nodes[size_t(parent)];
  VxNodeLink* link = parentNode->addChild(node, transform);
  if (!link) return in.fail();
  // Links right under the root are given the scene's ID generator; deeper ones keep what addChild
  // gave them.
  if (parent < 0) {
    link->setIDGenerator(s.scene->getIDGenerator());
    s.scene->getIDGenerator()->generateID(id);
  }
  link->setID(id);
  if (!visible) link->setVisible(false);
  s.nodes.push_back(node);
  return true;
}

bool readCameras(VxQdlIn& in, ReadState& s) {
  uint32_t n = 0;
  if (!in.count(n, kCameraMinBytes)) return false;
  s.cameras.resize(n);
  for (VxQdlCamera& c : s.cameras) {
    for (Vector3f* v : {&c.target, &c.position, &c.direction, &c.up, &c.sphereAxis})
      if (!readVector(in, *v)) return false;
    if (!in.floats(c.frustum, 6) || !in.f32(c.orthoSize) || !in.i32(c.viewMode) || !in.i32(c.viewpoint)) return false;
    // Checked here because applyTo casts both numbers to enum types without a test.
    if (c.viewMode < KCamera::e_perspective || c.viewMode > KCamera::e_orthographic ||
        c.viewpoint < KCamera::e_front || c.viewpoint > KCamera::e_uv)
      return in.fail();
  }
  return true;
}

bool readFloor(VxQdlIn& in, ReadState& s) {
  VxQdlFloor& f = s.floor;
  if (!in.i32(f.cellsX) || !in.i32(f.cellsY) || !in.i32(f.cellsZ) || !in.i32(f.width)) return false;
  // Each value must be at least 1, and the largest cell count times the width may reach 1e9: 1000
  // cells of width 1000000 pass, 1001 do not.
  if (f.cellsX <= 0 || f.cellsY <= 0 || f.cellsZ <= 0 || f.width <= 0) return in.fail();
  // The floor refuses grids beyond these itself; a file asking for one is damaged.
  return double(std::max({f.cellsX, f.cellsY, f.cellsZ})) * f.width <= 1e9 || in.fail();
}

// The chunks in their order: materials, nodes, cameras, floor, end.
enum Stage : int32_t { e_start, e_nodes, e_cameras, e_floor, e_end };

// asBrep: a face set chunk is followed by a b-rep chunk.
bool readChunk(VxQdlIn& in, const std::string& tag, Stage& stage, ReadState& s, bool asBrep) {
  if (tag == kMaterialsTag && stage == e_start) {
    // Moving on at once means that a second materials chunk matches nothing below and is refused.
    stage = e_nodes;
    return readMaterials(in, s);
  }
  // Node chunks leave the stage as it is, so none or many may come before the cameras.
  if (isNodeTag(tag) && stage == e_nodes) return readNode(in, tag, s, asBrep && tag == kFaceSetTag);
  if (tag == kBrepTag && stage == e_nodes && s.pendingBrep) {
    VxBrepShape* shape = s.pendingBrep;
    // Cleared before the read, so one face set takes at most one b-rep chunk.
    s.pendingBrep = nullptr;
    return vxReadQdlBrep(in, *shape);
  }
  if (tag == kCamerasTag && stage == e_nodes) {
    stage = e_cameras;
    return readCameras(in, s);
  }
  if (tag == kFloorTag && stage == e_cameras) {
    stage = e_floor;
    return readFloor(in, s);
  }
  if (tag == kEndTag && stage == e_floor) {
    stage = e_end;
    return true;
  }
  // A known tag at the wrong stage, or an unknown one that was not skipped, ends here and the file
  // counts as damaged.
  return false;
}

bool damaged(VxQdlReadError& error, const std::string& tag) {
  error.kind = VxQdlReadError::e_damaged;
  error.tag = tag;
  return false;
}

}  // namespace

// Takes folder and loadImages from contents and fills in the rest at the end. Data that stops
// early is reported as truncated; a chunk that fails its checksum or its reader is reported as
// damaged, with its tag.
bool vxReadQdl(const uint8_t* data, size_t size, VxQdlContents& contents, VxQdlReadError& error) {
  error = VxQdlReadError();
  if (size < kHeaderSize) {
    // A short file that agrees with the magic as far as it goes counts as cut off; an empty one is
    // not a document.
    const bool prefix = std::memcmp(data, kMagic, std::min(size, sizeof kMagic)) == 0;
    error.kind = size > 0 && prefix ? VxQdlReadError::e_truncated : VxQdlReadError::e_notDocument;
    return false;
  }
  if (std::memcmp(data, kMagic, sizeof kMagic) != 0) {
    error.kind = VxQdlReadError::e_notDocument;
    return false;
  }
  uint32_t version = 0;
  // Copied rather than read through a cast pointer, since data need not be aligned for a wider
  // type.
  std::memcpy(&version, data + 8, sizeof version);
  const auto major = uint16_t(version & 0xFFFF);
  const auto minor = uint16_t(version >> 16);
  if (major != kQdlMajorVersion) {
    // An older major version is reported as no document, though the version numbers are still
    // filled in.
    error.kind = major > kQdlMajorVersion ? VxQdlReadError::e_newerVersion : VxQdlReadError::e_notDocument;
    error.major = major;
    error.minor = minor;
    return false;
  }
  // A later minor version may append fields to the chunks this reader knows.
  const bool laterFields = minor > kQdlMinorVersion;

  // Nothing the build records goes into the user's undo history.
  VxUndoSuspension noUndo;
  ReadState s;
  s.folder = contents.folder;
  s.loadImages = contents.loadImages;
  Stage stage = e_start;
  size_t at = kHeaderSize;
  while (stage != e_end) {
    // at never passes size, so the subtraction cannot wrap; 12 bytes are needed for tag and
    // length.
    if (size - at < 12) {
      error.kind = VxQdlReadError::e_truncated;
      return false;
    }
    const std::string tag(reinterpret_cast<const char*>(data + at), 4);
    uint64_t length = 0;
    std::memcpy(&length, data + at + 4, sizeof length);
    // The frame is known to fit before it is subtracted, and length is compared rather than added,
    // since adding a huge length could overflow. With 100 bytes left, length may be at most 80.
    if (size - at < kChunkFrame || length > size - at - kChunkFrame) {
      error.kind = VxQdlReadError::e_truncated;
      return false;
    }
    uint64_t stored = 0;
    std::memcpy(&stored, data + at + 12 + length, sizeof stored);
    // The checksum covers tag, length and payload, so a changed tag is noticed as well.
    if (stored != vxQdlChecksum(data + at, size_t(12 + length))) return damaged(error, tag);
    VxQdlIn in(data + at + 12, size_t(length));
    // Moved on before the chunk is read: at is then the next tag for the look-ahead below, and a
    // skipped chunk needs nothing more.
    at += kChunkFrame + size_t(length);
    const bool known = tag == kMaterialsTag || isNodeTag(tag) || tag == kBrepTag || tag == kCamerasTag ||
                       tag == kFloorTag || tag == kEndTag;
    // Chunks this reader does not know are skipped when their tag says they may be.
    if (!known && tag[0] >= 'a' && tag[0] <= 'z' && stage != e_start) continue;
    // A b-rep chunk belongs to the face set right before it.
    const bool brepFollows = size - at >= 4 && std::memcmp(data + at, kBrepTag, 4) == 0;
    if (!readChunk(in, tag, stage, s, brepFollows) || in.failed()) return damaged(error, tag);
    // Bytes left over are an error in a file of this minor version or an older one; with a later
    // minor they are taken as added fields and ignored.
    if (in.remaining() != 0 && !laterFields) return damaged(error, tag);
  }
  if (at != size) return damaged(error, kEndTag);

  // The scene goes first: this releases the former scene while the materials its domains borrow
  // still exist. The swap then leaves those materials in s, which frees them on return along with
  // its own reference to the new scene.
  contents.setScene(s.scene);
  contents.materials.swap(s.materials);
  contents.cameras.swap(s.cameras);
  contents.floor = s.floor;
  return true;
}

#include "framework/foundation/CommandManager.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/testing/RecordingMessageManager.h"
#include "framework/widgets/InternalFileDropTarget.h"
#include "framework/views/CameraView.h"
#include "framework/views/Floor.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxIwBrepRecords.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Data/Geometry/tests/TrimmedPairBrep.h"
#include "geometry/Operation/Tessellation/VxTessDriver.h"
#include "kernel/KMessageServer.h"
#include "kernel/KScene.h"
#include "applayer/corvane/VfWorkspaceDocument.h"
#include "applayer/corvane/VfWorkspaceManager.h"
#include "applayer/corvane/VpPreferences.h"
#include "applayer/corvane/VxBrepShape.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxGlueManager.h"
#include "applayer/corvane/VxIOManager.h"
#include "applayer/corvane/VxImageImpl.h"
#include "applayer/corvane/VxNode.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxNodeLink.h"
#include "applayer/corvane/VxNurbsCurveShape.h"
#include "applayer/corvane/VxNurbsExt.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxQdlBrep.h"
#include "applayer/corvane/VxQdlFile.h"
#include "applayer/corvane/VxQdlStream.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxSceneListeners.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/corvane/VxUndoManager.h"
#include "applayer/corvane/tests/CorvaneTestSupport.h"
#include "applayer/plugrite/VxFaceDomainManager.h"
#include "applayer/plugrite/VxImage.h"
#include "applayer/plugrite/VxMaterial.h"
#include "applayer/plugrite/VxTexture.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

VxIwBrepData trimmedPair();

// A folder of its own for each test, with the preferences the floor reads and a recording
// message manager.
class DocumentFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    VxUndoManager::clearAll();
    m_preferences = std::make_unique<VpPreferences>();
    m_preferences->buildCommonGroups();
    m_preferences->buildCommon();
    m_preferences->buildGroups();
    messages = new RecordingMessageManager;
    KMessageServer::setMessageManager(messages);
    std::string pattern = (fs::temp_directory_path() / "quadrel-qdl-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override {
    VxUndoManager::clearAll();
    KMessageServer::destroy();
    KScene::setCurrentScene(nullptr);
    fs::permissions(folder, fs::perms::owner_all);
    fs::remove_all(folder);
  }

  std::vector<std::string> folderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
  }

  // Everything the format holds: a face set with normals, UVs and two material domains (one
  // material textured), an open and a closed polyline under a group, a rational NURBS curve, a
  // two-face b-rep (one face with an outer loop and a hole, user slots set, fixed tessellation
  // counts), three cameras and a floor moved from its default.
  void fillDocument(VfWorkspaceDocument& document) {
    VxSceneGraph* scene = document.getSceneGraph();
    VxFaceSetData faces = gridFaceSet(2);
    faces.m_normals.push_back(Vector3f(0, 0, 1));
    faces.m_normals.push_back(Vector3f(0, 0.6f, 0.8f));
    for (int i = 0; i < faces.m_vertices.size(); ++i) faces.m_normalIndices.push_back(i % 2);
    for (int i = 0; i < faces.m_points.size(); ++i)
      faces.m_texCoords.m_uv.push_back(Vector2f(faces.m_points[i].x() / 3.0f, faces.m_points[i].y() / 7.0f));
    faces.m_texCoords.m_indices = faces.m_vertices;
    faces.m_texCoords.m_hasUV = true;
    faces.m_texCoords.setMappingType(VxCoordsUVWData::EXPLICIT_MAPPING);
    VxShape* faceShape = VxNodeBuilder::createFaceSet(faces, true);
    faceShape->setName("mesh");
    MatAff4f moved = MatAff4f::identity();
    moved.getValue()[12] = 1.5f;
    moved.getValue()[13] = -0.1f;
    VxPath path;
    ASSERT_TRUE(scene->addObject(faceShape, moved, &path, true));

    plain = std::make_unique<VxMaterial>();
    plain->setDiffuseColor(Color(0.2f, 0.3f, 0.4f, 1.0f));
    plain->setShininess(17.5f);
    textured = std::make_unique<VxMaterial>();
    textured->setSpecularColor(Color(1.0f, 0.9f, 0.1f, 0.5f));
    wxImage picture(2, 2);
    picture.SetRGB(1, 1, 255, 0, 0);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
    ASSERT_TRUE(picture.SaveFile((folder / "wood.png").string(), wxBITMAP_TYPE_PNG));
    auto* texture = new VxTexture;
    textured->setTexture(0, texture);
    ASSERT_TRUE(texture->loadImage((folder / "wood.png").string()));
    texture->setWrapModes(VxTexture::WRAP_REPEAT, VxTexture::WRAP_CLAMP_TO_EDGE);
    VxFaceDomainManager* domains = faceShape->getFaceDomainManager();
    ASSERT_EQ(domains->addDomain(plain.get()), 0);
    ASSERT_EQ(domains->addDomain(textured.get()), 1);
    ASSERT_TRUE(domains->setFaceDomain(1, 1));
    ASSERT_TRUE(domains->setFaceDomain(3, 1));
    ASSERT_TRUE(domains->setDomainVisible(0, false));

    auto* group = new VxGroupNode;
    group->setName("curves");
    ASSERT_TRUE(scene->addObject(group, MatAff4f::identity(), &path, true));
    path.getTailLink()->setVisible(false);
    VxPolylineSetData lines;
    const Vector3f open[3] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0)};
    const Vector3f closed[4] = {Vector3f(0, 0, 2), Vector3f(1, 0, 2), Vector3f(1, 1, 2), Vector3f(0, 1, 2)};
    lines.addPolyline(open, 3, false);
    lines.addPolyline(closed, 4, true);
    VxShape* lineShape = VxNodeBuilder::createPolylineSet(lines, true);
    lineShape->setName("lines");
    ASSERT_NE(group->addChild(lineShape, moved), nullptr);

    VxNurbsCurveData arc;
    VxPolylineData cvs;
    for (const Vector3f& p : {Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)}) cvs.m_points.push_back(p);
    ASSERT_TRUE(arc.setCVs(cvs, false));
    ASSERT_TRUE(arc.setDegree(2));
    QsArray<float> knots{0.0f, 1.0f};
    QsArray<int> mults{3, 3};
    ASSERT_TRUE(arc.setKnots(knots, mults, false));
    ASSERT_TRUE(arc.setWeights(QsArray<float>{1.0f, 0.70710677f, 1.0f}, false));
    VxNurbsCurveShape* curve = VxNodeBuilder::createNurbsCurve(arc, 1, false);
    curve->setName("arc");
    ASSERT_TRUE(scene->addObject(curve, MatAff4f::identity(), nullptr, true));

    VxIwBrepData brep = trimmedPair();
    VxBrepShape* brepShape = VxNodeBuilder::createBrepShape(brep, false);
    ASSERT_NE(brepShape, nullptr);
    VxTessDriver driver = brepShape->getNurbsExt()->getTessDriver();
    driver.m_useCountLaws = 0;
    driver.m_fixedCountU = 5;
    driver.m_fixedCountV = 3;
    brepShape->setTessDriver(driver);
    brepShape->setName("patches");
    ASSERT_TRUE(scene->addObject(brepShape, moved, nullptr, true));

    for (int k = 0; k < 3; ++k) {
      CameraView* camera = document.addCameraView();
      camera->setTargetAndPosition(Vector3f(0, float(k), 0), Vector3f(3.0f + k, 4.0f, 5.0f - k));
      if (k == 2) camera->setViewMode(KCamera::e_orthographic);
    }
    document.build();
    ASSERT_TRUE(document.getFloor()->build(10, 12, 8, 2));
  }

  std::unique_ptr<VpPreferences> m_preferences;
  RecordingMessageManager* messages = nullptr;
  fs::path folder;
  std::unique_ptr<VxMaterial> plain;
  std::unique_ptr<VxMaterial> textured;
};

// A surface with an outer loop and a hole beside an untrimmed one, as one b-rep, with user slots
// set on a vertex, an edge and a face.
VxIwBrepData trimmedPair() {
  VxIwBrepData brep = trimmedPairBrep();
  QsArray<IwVertex*> vertices;
  brep.getVerticesWithMark1(vertices, 0);
  VxIwBrepData::markVertices1(vertices[1], 1, 11);
  QsArray<IwEdge*> edges;
  brep.getEdgesWithMark1(edges, 0);
  VxIwBrepData::markEdges2(edges[2], 1, 0xFFFFFFFFu);
  QsArray<IwFace*> faces;
  brep.getFacesWithMark1(faces, 0);
  VxIwBrepData::markFaces1(faces[1], 1, 7);
  return brep;
}

VxIwBrepRecords recordsOf(const VxBrepShape& shape) {
  VxIwBrepRecords records;
  std::string why;
  EXPECT_TRUE(records.read(*shape.getBrepData().getIwBrep(), why)) << why;
  return records;
}

// A minimal well-formed file around the given node chunks (already framed).
std::vector<uint8_t> craftFile(const std::vector<std::vector<uint8_t>>& nodeChunks, uint16_t major = kQdlMajorVersion,
                               uint16_t minor = kQdlMinorVersion) {
  VxQdlOut out;
  const uint8_t magic[8] = {0x89, 'Q', 'D', 'L', '\r', '\n', 0x1A, '\n'};
  out.raw(magic, 8);
  out.u32(uint32_t(major) | uint32_t(minor) << 16);
  out.u32(7);
  out.beginChunk("MATS");
  out.u32(0);
  out.endChunk();
  for (const auto& chunk : nodeChunks) out.raw(chunk.data(), chunk.size());
  out.beginChunk("CAMS");
  out.u32(0);
  out.endChunk();
  out.beginChunk("FLOR");
  for (int32_t v : {20, 20, 20, 1}) out.i32(v);
  out.endChunk();
  out.beginChunk("END ");
  out.endChunk();
  return out.bytes();
}

// A node chunk: the link record, then what fill writes.
template <class Fill>
std::vector<uint8_t> nodeChunk(const char* tag, int32_t parent, Fill fill) {
  VxQdlOut out;
  out.beginChunk(tag);
  out.i32(parent);
  MatAff4f identity = MatAff4f::identity();
  out.floats(identity.getValue(), 16);
  out.flag(true);
  out.i32(1);
  out.text("n");
  fill(out);
  out.endChunk();
  return out.bytes();
}

// A triangle face set whose third corner names the given point (of three).
std::vector<uint8_t> triangleChunk(int32_t corner, uint64_t pointCount = 3) {
  return nodeChunk("FSET", -1, [&](VxQdlOut& out) {
    out.u64(pointCount);
    for (int i = 0; i < 9; ++i) out.f32(float(i));
    out.array(QsArray<int>{0, 1});
    out.array(QsArray<int>{0, 3});
    out.array(QsArray<int>{0, 1, corner});
    out.flag(false);
    out.u64(0);
    out.u64(0);
    out.i32(0);
    out.flag(false);
    out.flag(false);
    out.u64(0);
    out.u64(0);
    out.u64(0);
    out.u32(1);
    out.i32(-1);
    out.flag(true);
    out.array(QsArray<int>{0});
  });
}

}  // namespace

// Saved, opened anew and saved again: the same bytes, and what was read is what was saved.
TEST_F(DocumentFileTest, RoundTripIsExactAndStable) {
  VfWorkspaceDocument original;
  fillDocument(original);
  const fs::path first = folder / "scene.qdl";
  ASSERT_TRUE(original.save(first.string(), true));
  EXPECT_EQ(original.getFileName(), wxString(first.string()));

  VxUndoManager::closeUndoStep();
  const int steps = VxUndoManager::getNumUndoSteps();
  VfWorkspaceDocument reopened;
  ASSERT_TRUE(reopened.load(first.string()));
  const fs::path second = folder / "again.qdl";
  ASSERT_TRUE(reopened.save(second.string(), true));
  EXPECT_EQ(fileBytes(first), fileBytes(second));
  EXPECT_TRUE(messages->calls.empty());

  VxGroupNode* root = reopened.getSceneGraph()->getRoot();
  ASSERT_EQ(root->getNumChildren(), 4);
  EXPECT_EQ(root->getChild(0)->getName(), "mesh");
  EXPECT_FALSE(root->getChildLink(1)->isVisible());
  auto* mesh = VxShape::cast(root->getChild(0));
  ASSERT_NE(mesh, nullptr);
  VxFaceDomainManager* domains = mesh->getFaceDomainManager();
  ASSERT_EQ(domains->getNumFaceDomains(), 2);
  const VxTexture* texture = domains->getDomainMaterial(1)->getMaterial()->getTexture(0);
  ASSERT_NE(texture, nullptr);
  ASSERT_NE(texture->getImage(), nullptr);
  EXPECT_EQ(texture->getImage()->getFileName(), (folder / "wood.png").string());
  EXPECT_EQ(texture->getImage()->getWidth(), 2);
  auto* arc = VxNurbsCurveShape::cast(root->getChild(2));
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(arc->getNurbsCurve().getWeights()->size(), 3);
  // The b-rep: faces, trims, topology, tolerances and user slots as saved, and the same
  // tessellation settings.
  auto* patches = VxBrepShape::cast(root->getChild(3));
  const auto* saved = VxBrepShape::cast(original.getSceneGraph()->getRoot()->getChild(3));
  ASSERT_NE(patches, nullptr);
  ASSERT_NE(saved, nullptr);
  const VxIwBrepRecords read = recordsOf(*patches);
  EXPECT_TRUE(read == recordsOf(*saved));
  ASSERT_EQ(read.faces.size(), 2u);
  EXPECT_EQ(read.faces[0].loops.size(), 2u);
  EXPECT_EQ(read.faces[1].slots.user1, 7u);
  EXPECT_EQ(patches->getBrepData().getNumEdges(), saved->getBrepData().getNumEdges());
  for (int e = 0; e < saved->getBrepData().getNumEdges(); ++e) {
    QsArray<int> a, b;
    saved->getBrepData().getEdgeFaces(e, a);
    patches->getBrepData().getEdgeFaces(e, b);
    EXPECT_EQ(std::vector<int>(a.vbegin(), a.vend()), std::vector<int>(b.vbegin(), b.vend())) << e;
  }
  EXPECT_EQ(patches->getNurbsExt()->getTessDriver().m_fixedCountU, 5);
  EXPECT_EQ(patches->getNurbsExt()->getTessDriver().m_useCountLaws, 0);
  // Drawn as it was saved; a new tessellation with the read settings gives that picture again.
  const int shownFaces = VxFaceSetGeom::cast(patches->getGeometry())->getFaceSetData().getNumFaces();
  EXPECT_GT(shownFaces, 0);
  {
    VxUndoSuspension noUndo;
    ASSERT_TRUE(patches->updateGeometry());
  }
  EXPECT_EQ(VxFaceSetGeom::cast(patches->getGeometry())->getFaceSetData().getNumFaces(), shownFaces);
  ASSERT_EQ(reopened.getNumOfCameras(), 3);
  EXPECT_EQ(reopened.getCameraView(2)->getViewMode(), KCamera::e_orthographic);
  int32_t x = 0, y = 0, width = 0;
  reopened.getFloor()->getGridSize(&x, &y, &width);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(reopened.getFloor()->getCellsZ(), 8);
  EXPECT_EQ(width, 2);
  // Reading is not a change of the user's.
  EXPECT_EQ(VxUndoManager::getNumUndoSteps(), steps);
}

// An image name stays relative to the document: a document moved with its images still finds them.
TEST_F(DocumentFileTest, ImagesBesideTheDocumentAreNamedRelatively) {
  VfWorkspaceDocument original;
  fillDocument(original);
  ASSERT_TRUE(original.save((folder / "scene.qdl").string(), true));
  const std::vector<uint8_t> bytes = fileBytes(folder / "scene.qdl");
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find("wood.png"), std::string::npos);
  EXPECT_EQ(text.find(folder.string()), std::string::npos);
}

// A failed save answers false, leaves the old bytes and no temporary, and the document as it was.
TEST_F(DocumentFileTest, FailedSavesKeepTheOldFile) {
  VfWorkspaceDocument document;
  fillDocument(document);
  const fs::path target = folder / "kept.qdl";
  writeBytes(target, {1, 2, 3});
  const wxString name = document.getFileName();

  // No room: the file size limit below the document's size (the signal ignored, writes fail).
  {
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = document.save(target.string(), true);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved);
  }
  EXPECT_EQ(fileBytes(target), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(folderNames().size(), 2u);  // the old file and the texture image
  EXPECT_EQ(document.getFileName(), name);
  EXPECT_EQ(messages->calls.size(), 1u);

  // A missing folder.
  EXPECT_FALSE(document.save((folder / "missing" / "a.qdl").string(), true));
  EXPECT_EQ(messages->calls.size(), 2u);

  // A read-only folder: as the superuser the permission bits bind nobody, so a child that is
  // nobody makes the attempt.
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  if (geteuid() == 0) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const bool dropped = setgid(65534) == 0 && setuid(65534) == 0;
      _exit(!dropped ? 2 : document.save(target.string(), true) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  } else {
    EXPECT_FALSE(document.save(target.string(), true));
  }
  EXPECT_EQ(fileBytes(target), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(folderNames().size(), 2u);
}

// Saving over a file keeps its permissions, and a link is saved through to its target.
TEST_F(DocumentFileTest, SaveKeepsPermissionsAndFollowsLinks) {
  VfWorkspaceDocument document;
  fillDocument(document);
  const fs::path target = folder / "real.qdl";
  writeBytes(target, {9});
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(target, folder / "link.qdl");
  ASSERT_TRUE(document.save((folder / "link.qdl").string(), true));
  EXPECT_TRUE(fs::is_symlink(folder / "link.qdl"));
  EXPECT_GT(fileBytes(target).size(), 100u);
  EXPECT_EQ(fs::status(target).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// The document takes only the extension "qdl" exactly as its name; the file is written either way.
TEST_F(DocumentFileTest, OnlyTheExactExtensionNamesTheDocument) {
  VfWorkspaceDocument document;
  document.setFileName("start.qdl", true);
  document.setDocumentModified(true);
  ASSERT_TRUE(document.save((folder / "a.QDL").string(), true));
  EXPECT_TRUE(fs::exists(folder / "a.QDL"));
  EXPECT_EQ(document.getFileName(), wxString("start.qdl"));
  EXPECT_TRUE(document.isDocumentModified());
  ASSERT_TRUE(document.save((folder / "b.qdl").string(), true));
  EXPECT_EQ(document.getFileName(), wxString((folder / "b.qdl").string()));
  EXPECT_FALSE(document.isDocumentModified());
}

// Every prefix of a good file is refused as truncated (or, before the magic is complete, as no
// document), without a crash.
TEST_F(DocumentFileTest, EveryCutIsRefused) {
  VfWorkspaceDocument document;
  fillDocument(document);
  ASSERT_TRUE(document.save((folder / "whole.qdl").string(), true));
  const std::vector<uint8_t> bytes = fileBytes(folder / "whole.qdl");
  for (size_t n = 0; n < bytes.size(); ++n) {
    VxQdlContents contents;
    contents.loadImages = false;
    VxQdlReadError error;
    ASSERT_FALSE(vxReadQdl(bytes.data(), n, contents, error)) << n;
    EXPECT_TRUE(error.kind == VxQdlReadError::e_truncated || (n < 8 && error.kind == VxQdlReadError::e_notDocument))
        << n;
    EXPECT_EQ(contents.getScene(), nullptr);
  }
}

// Hostile files: false, one message, and the scene, undo history, name and modified flag as they
// were.
TEST_F(DocumentFileTest, HostileFilesLeaveTheDocumentAsItWas) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* says;
  };
  std::vector<uint8_t> newer = craftFile({}, kQdlMajorVersion + 1, 3);
  std::vector<uint8_t> flipped = craftFile({triangleChunk(2)});
  flipped[60] ^= 0x10;
  const Case cases[] = {
      {"corner-equal-to-point-count", craftFile({triangleChunk(3)}), "damaged at chunk \"FSET\""},
      {"own-parent", craftFile({nodeChunk("GRUP", 0, [](VxQdlOut&) {})}), "damaged at chunk \"GRUP\""},
      {"huge-count", craftFile({triangleChunk(2, uint64_t(1) << 40)}), "damaged at chunk \"FSET\""},
      {"newer-major", newer, "newer version (file format 2.3)"},
      {"bad-checksum", flipped, "damaged at chunk"},
      {"unknown-required-chunk", craftFile({nodeChunk("XXXX", -1, [](VxQdlOut&) {})}), "damaged at chunk \"XXXX\""},
      {"trailing-bytes", [] {
         std::vector<uint8_t> b = craftFile({});
         b.push_back(0);
         return b;
       }(), "damaged at chunk \"END \""},
  };
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
  wxImage png(3, 3);
  ASSERT_TRUE(png.SaveFile((folder / "picture.png").string(), wxBITMAP_TYPE_PNG));
  std::vector<Case> all(std::begin(cases), std::end(cases));
  all.push_back({"png-renamed", fileBytes(folder / "picture.png"), "not a Quadrel document"});
  ASSERT_EQ(craftFile({triangleChunk(2)}).size() > 40, true);

  VfWorkspaceManager manager;
  manager.addWorkspaceDocument();
  auto* document = static_cast<VfWorkspaceDocument*>(manager.getCurrentWorkspaceDocument());
  VxSceneGraph* scene = document->getSceneGraph();
  ASSERT_TRUE(scene->addObject(VxNodeBuilder::createEmptyFaceSet(), MatAff4f::identity(), nullptr, true));
  VxUndoManager::closeUndoStep();
  const wxString name = document->getFileName();
  const int steps = VxUndoManager::getNumUndoSteps();
  ASSERT_TRUE(document->isDocumentModified());
  for (const Case& c : all) {
    SCOPED_TRACE(c.name);
    const fs::path path = folder / (std::string(c.name) + ".qdl");
    writeBytes(path, c.bytes);
    messages->calls.clear();
    EXPECT_EQ(manager.openNamedFile(path.string(), true, false), -1);
    ASSERT_EQ(messages->calls.size(), 1u);
    EXPECT_NE(wxString(messages->calls[0].text).Find(c.says), wxNOT_FOUND) << messages->calls[0].text;
    EXPECT_EQ(document->getSceneGraph(), scene);
    EXPECT_EQ(scene->getRoot()->getNumChildren(), 1);
    EXPECT_EQ(VxUndoManager::getNumUndoSteps(), steps);
    EXPECT_EQ(document->getFileName(), name);
    EXPECT_TRUE(document->isDocumentModified());
    // Imported, the same files change nothing either.
    EXPECT_EQ(manager.openNamedFile(path.string(), true, true), -1);
    EXPECT_EQ(scene->getRoot()->getNumChildren(), 1);
  }
  manager.removeAllWorkspaceDocuments();
}

// A b-rep chunk belongs right after a face set; its records are checked as the kit would check
// them, and any fault refuses the whole file at that chunk.
TEST_F(DocumentFileTest, HostileBrepChunksAreRefused) {
  VxIwBrepData brep = trimmedPair();
  VxBrepShape* shape = VxNodeBuilder::createBrepShape(brep, false);
  ASSERT_NE(shape, nullptr);
  MultiRefObject::AutoRefUnref hold(shape, RefGuardBase::e_delete);
  const VxIwBrepRecords good = recordsOf(*shape);
  const auto brepChunk = [&](const std::function<void(VxIwBrepRecords&)>& edit) {
    VxIwBrepRecords records = good;
    edit(records);
    VxQdlOut out;
    out.beginChunk("brep");
    vxWriteQdlBrep(out, *shape, records);
    out.endChunk();
    return out.bytes();
  };
  const auto same = [](VxIwBrepRecords&) {};
  const struct {
    const char* name;
    std::vector<std::vector<uint8_t>> chunks;
  } cases[] = {
      {"after a group", {nodeChunk("GRUP", -1, [](VxQdlOut&) {}), brepChunk(same)}},
      {"first node", {brepChunk(same), triangleChunk(2)}},
      {"twice", {triangleChunk(2), brepChunk(same), brepChunk(same)}},
      {"edge index past the list",
       {triangleChunk(2), brepChunk([](VxIwBrepRecords& r) { r.faces[0].loops[0].uses[0].edge = 1u << 20; })}},
      {"vertex index past the list",
       {triangleChunk(2), brepChunk([](VxIwBrepRecords& r) { r.edges[0].start = uint32_t(r.vertices.size()); })}},
      {"no orientation", {triangleChunk(2), brepChunk([](VxIwBrepRecords& r) { r.faces[1].loops[0].uses[0].orientation = 0; })}},
      {"empty loop", {triangleChunk(2), brepChunk([](VxIwBrepRecords& r) { r.faces[0].loops[1].uses.clear(); })}},
      {"NaN control point",
       {triangleChunk(2), brepChunk([](VxIwBrepRecords& r) { r.faces[0].surface.points[4] = std::nan(""); })}},
      {"negative tolerance", {triangleChunk(2), brepChunk([](VxIwBrepRecords& r) { r.vertices[0].tolerance = -1.0; })}},
      {"weights of another count",
       {triangleChunk(2), brepChunk([](VxIwBrepRecords& r) { r.faces[1].surface.weights = {1.0, 2.0}; })}},
      {"falling knots", {triangleChunk(2), brepChunk([](VxIwBrepRecords& r) {
                           auto& knots = r.edges[0].curve.knots;
                           std::swap(knots.front(), knots.back());
                         })}},
  };
  // The untouched records read, after a face set.
  {
    const std::vector<uint8_t> bytes = craftFile({triangleChunk(2), brepChunk(same)});
    VxQdlContents contents;
    VxQdlReadError error;
    ASSERT_TRUE(vxReadQdl(bytes.data(), bytes.size(), contents, error));
    EXPECT_NE(VxBrepShape::cast(contents.getScene()->getRoot()->getChild(0)), nullptr);
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes = craftFile(c.chunks);
    VxQdlContents contents;
    VxQdlReadError error;
    EXPECT_FALSE(vxReadQdl(bytes.data(), bytes.size(), contents, error));
    EXPECT_EQ(error.kind, VxQdlReadError::e_damaged);
    EXPECT_EQ(error.tag, "brep");
    EXPECT_EQ(contents.getScene(), nullptr);
  }
}

// A b-rep shape as the tools make it (a NURBS cone side: a rational surface closed on itself
// along a seam edge, fixed tessellation counts) comes back equal, and saved again gives the same
// bytes. A reader that does not know the b-rep chunk (here: the chunk's tag changed to another
// lower-case one) passes over it and shows the shape as the face set it was drawn with.
TEST_F(DocumentFileTest, ToolBrepShapesRoundTripAndOlderReadersSeeTheirFaceSet) {
  VfWorkspaceDocument document;
  VxBrepShape* cone = VxNodeBuilder::createNurbsConeCylinder(1.0f, 0.5f, 2.0f, 12, 4, false, false);
  ASSERT_NE(cone, nullptr);
  ASSERT_TRUE(document.getSceneGraph()->addObject(cone, MatAff4f::identity(), nullptr, true));
  const fs::path first = folder / "cone.qdl";
  ASSERT_TRUE(document.save(first.string(), true));
  VfWorkspaceDocument reopened;
  ASSERT_TRUE(reopened.load(first.string()));
  const fs::path second = folder / "cone-again.qdl";
  ASSERT_TRUE(reopened.save(second.string(), true));
  const std::vector<uint8_t> bytes = fileBytes(first);
  EXPECT_EQ(bytes, fileBytes(second));
  auto* read = VxBrepShape::cast(reopened.getSceneGraph()->getRoot()->getChild(0));
  ASSERT_NE(read, nullptr);
  const VxIwBrepRecords records = recordsOf(*read);
  EXPECT_TRUE(records == recordsOf(*cone));
  EXPECT_TRUE(std::any_of(records.faces[0].loops[0].uses.begin(), records.faces[0].loops[0].uses.end(),
                          [&](const VxIwBrepRecords::Use& u) {
                            return std::count_if(records.faces[0].loops[0].uses.begin(),
                                                 records.faces[0].loops[0].uses.end(),
                                                 [&](const VxIwBrepRecords::Use& o) { return o.edge == u.edge; }) == 2;
                          }))
      << "no seam edge";
  EXPECT_EQ(read->getNurbsExt()->getTessDriver().m_fixedCountU, 12);
  EXPECT_EQ(read->getNurbsExt()->getTessDriver().m_fixedCountV, 4);

  // The b-rep chunk renamed (and framed anew): skipped, the node is the face set it was drawn with.
  std::vector<uint8_t> renamed = bytes;
  size_t at = 16;
  bool found = false;
  while (at + 20 <= renamed.size()) {
    uint64_t length = 0;
    std::memcpy(&length, renamed.data() + at + 4, 8);
    if (std::memcmp(renamed.data() + at, "brep", 4) == 0) {
      std::memcpy(renamed.data() + at, "bxxx", 4);
      const uint64_t sum = vxQdlChecksum(renamed.data() + at, size_t(12 + length));
      std::memcpy(renamed.data() + at + 12 + length, &sum, 8);
      found = true;
    }
    at += 20 + size_t(length);
  }
  ASSERT_TRUE(found);
  VxQdlContents contents;
  VxQdlReadError error;
  ASSERT_TRUE(vxReadQdl(renamed.data(), renamed.size(), contents, error));
  VxNode* plain = contents.getScene()->getRoot()->getChild(0);
  EXPECT_EQ(VxBrepShape::cast(plain), nullptr);
  auto* shown = VxShape::cast(plain);
  ASSERT_NE(shown, nullptr);
  const VxFaceSetData& mesh = VxFaceSetGeom::cast(shown->getGeometry())->getFaceSetData();
  const VxFaceSetData& drawn = VxFaceSetGeom::cast(cone->getGeometry())->getFaceSetData();
  EXPECT_EQ(mesh.getNumFaces(), drawn.getNumFaces());
  EXPECT_EQ(mesh.m_points.size(), drawn.m_points.size());
}

// A tool listening to a document's scene while another scene is loaded into the document: it
// moves with the document to the loaded scene and hears of the change once; the scene it left
// (still alive here) no longer calls it. A load that fails moves and tells nothing.
TEST_F(DocumentFileTest, ListenersFollowTheDocumentIntoALoadedScene) {
  VfWorkspaceDocument source;
  fillDocument(source);
  const fs::path file = folder / "next.qdl";
  ASSERT_TRUE(source.save(file.string(), true));
  writeBytes(folder / "bad.qdl", craftFile({triangleChunk(3)}));

  struct Tool : VxSelectionListener, VxNodeGraphListener {
    std::vector<VxSceneGraph*> selections;
    std::vector<VxSceneGraph*> graphs;
    void onSelectionChanged(VxSceneGraph* graph) override { selections.push_back(graph); }
    void onNodeGraphChanged(VxSceneGraph* graph, VxNode*) override { graphs.push_back(graph); }
  } tool;
  VfWorkspaceDocument document;
  VxSceneGraph* before = document.getSceneGraph();
  MultiRefObject::AutoRefUnref keep(before, RefGuardBase::e_delete);
  before->addSelectionListener(&tool);
  before->addNodeGraphListener(&tool);

  EXPECT_FALSE(document.load((folder / "bad.qdl").string()));
  EXPECT_TRUE(tool.selections.empty());
  EXPECT_TRUE(tool.graphs.empty());

  ASSERT_TRUE(document.load(file.string()));
  VxSceneGraph* loaded = document.getSceneGraph();
  ASSERT_NE(loaded, before);
  EXPECT_EQ(tool.selections, std::vector<VxSceneGraph*>{loaded});
  EXPECT_EQ(tool.graphs, std::vector<VxSceneGraph*>{loaded});
  before->setSelection(nullptr, true);
  EXPECT_EQ(tool.selections.size(), 1u);
  loaded->setSelection(nullptr, true);
  EXPECT_EQ(tool.selections, (std::vector<VxSceneGraph*>{loaded, loaded}));
  loaded->removeSelectionListener(&tool);
  loaded->removeNodeGraphListener(&tool);
}

// Chunks a reader does not know are skipped when their tag allows it; fields a later minor
// version appends to a known chunk are passed over.
TEST_F(DocumentFileTest, LaterAdditionsAreSkipped) {
  VxQdlOut optional;
  optional.beginChunk("note");
  optional.u64(42);
  optional.endChunk();
  std::vector<uint8_t> withExtra = triangleChunk(2);
  const auto read = [](const std::vector<uint8_t>& bytes) {
    VxQdlContents contents;
    VxQdlReadError error;
    return vxReadQdl(bytes.data(), bytes.size(), contents, error) && contents.getScene()->getRoot()->getNumChildren() == 1;
  };
  EXPECT_TRUE(read(craftFile({optional.bytes(), triangleChunk(2)})));
  // A trailing field in the node chunk: refused from the same minor version, taken from a later.
  VxQdlOut longer;
  longer.beginChunk("FSET");
  longer.raw(withExtra.data() + 12, withExtra.size() - 20);
  longer.u32(5);
  longer.endChunk();
  EXPECT_FALSE(read(craftFile({longer.bytes()})));
  EXPECT_TRUE(read(craftFile({longer.bytes()}, kQdlMajorVersion, kQdlMinorVersion + 1)));
}

// An import adds the file's objects as one undo step, marks the document modified and keeps its
// name; opening names the document after the file and leaves it unmodified.
TEST_F(DocumentFileTest, ImportIsOneStepAndKeepsTheName) {
  VfWorkspaceDocument source;
  fillDocument(source);
  const fs::path file = folder / "parts.qdl";
  ASSERT_TRUE(source.save(file.string(), true));

  VfWorkspaceManager manager;
  manager.addWorkspaceDocument();
  auto* document = static_cast<VfWorkspaceDocument*>(manager.getCurrentWorkspaceDocument());
  const wxString name = document->getFileName();
  EXPECT_FALSE(document->isDocumentModified());
  const int steps = VxUndoManager::getNumUndoSteps();
  ASSERT_EQ(manager.openNamedFile(file.string(), true, true), 0);
  EXPECT_EQ(document->getFileName(), name);
  EXPECT_TRUE(document->isDocumentModified());
  EXPECT_EQ(document->getSceneGraph()->getRoot()->getNumChildren(), 4);
  EXPECT_EQ(VxUndoManager::getNumUndoSteps(), steps + 1);
  ASSERT_TRUE(VxUndoManager::undo());
  EXPECT_EQ(document->getSceneGraph()->getRoot()->getNumChildren(), 0);

  // Saved, the flag clears; redo (a change) sets it again.
  ASSERT_TRUE(document->save((folder / "mine.qdl").string(), true));
  EXPECT_FALSE(document->isDocumentModified());
  ASSERT_TRUE(VxUndoManager::redo());
  EXPECT_TRUE(document->isDocumentModified());

  const int32_t opened = manager.openNamedFile(file.string(), false, false);
  ASSERT_EQ(opened, 1);
  auto* second = static_cast<VfWorkspaceDocument*>(manager.getWorkspaceDocument(opened));
  EXPECT_EQ(second->getFileName(), wxString(file.string()));
  EXPECT_FALSE(second->isDocumentModified());
  EXPECT_EQ(VxSceneGraph::getCurrentSceneGraph(), second->getSceneGraph());
  EXPECT_EQ(second->getSceneGraph()->getRoot()->getNumChildren(), 4);
  VxUndoManager::clearAll();
  manager.removeAllWorkspaceDocuments();
}

// The image writer: a 3 x 2 RGBA picture saved as PNG reads back equal (rows given bottom first
// come out top first); an extension no writer takes is refused.
TEST_F(DocumentFileTest, ImageWriterSavesByExtension) {
  const uint8_t pixels[2][3][4] = {{{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}},
                                   {{10, 20, 30, 40}, {50, 60, 70, 80}, {90, 100, 110, 120}}};
  VxImageImpl writer;
  for (int bottomUp : {0, 1}) {
    SCOPED_TRACE(bottomUp);
    writer.setBitmap(&pixels[0][0][0], 3, 2, bottomUp);
    writer.setPacking(0);
    const fs::path file = folder / ("picture" + std::to_string(bottomUp) + ".png");
    ASSERT_TRUE(writer.save(file.string(), 1, 0));
    EXPECT_NE(writer.getFileTime(file.string()), 0u);
    wxImage back;
    ASSERT_TRUE(back.LoadFile(file.string(), wxBITMAP_TYPE_PNG));
    ASSERT_EQ(back.GetWidth(), 3);
    ASSERT_EQ(back.GetHeight(), 2);
    ASSERT_TRUE(back.HasAlpha());
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        const uint8_t* p = pixels[bottomUp ? 1 - y : y][x];
        EXPECT_EQ(back.GetRed(x, y), p[0]);
        EXPECT_EQ(back.GetGreen(x, y), p[1]);
        EXPECT_EQ(back.GetBlue(x, y), p[2]);
        EXPECT_EQ(back.GetAlpha(x, y), p[3]);
      }
  }
  EXPECT_FALSE(writer.save((folder / "picture.xyz").string(), 1, 0));
  EXPECT_FALSE(fs::exists(folder / "picture.xyz"));
  // A folder that does not exist: refused, and nothing is left beside the name either.
  EXPECT_FALSE(writer.save((folder / "missing" / "picture.png").string(), 1, 0));
  EXPECT_FALSE(fs::exists(folder / "missing"));
  // Written again over an existing picture: the new picture, and no other file in the folder.
  const fs::path again = folder / "picture0.png";
  writer.setBitmap(&pixels[0][0][0], 3, 1, 0);
  ASSERT_TRUE(writer.save(again.string(), 1, 0));
  wxImage one;
  ASSERT_TRUE(one.LoadFile(again.string(), wxBITMAP_TYPE_PNG));
  EXPECT_EQ(one.GetHeight(), 1);
  std::vector<std::string> names = folderNames();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"picture0.png", "picture1.png"}));
  EXPECT_EQ(writer.getFileTime((folder / "none.png").string()), 0u);
}

namespace {

// The workspace server's setter, which only the application's servers call.
struct WorkspaceAccess : FWorkspaceServer {
  using FWorkspaceServer::setCurrentWorkspaceManager;
};

}  // namespace

// A document file dropped on a view opens through the script glue as a new, current document;
// a file of an extension no translator takes opens nothing.
TEST_F(DocumentFileTest, DroppedDocumentOpensAsCurrent) {
  VfWorkspaceDocument source;
  fillDocument(source);
  const fs::path file = folder / "dropped.qdl";
  ASSERT_TRUE(source.save(file.string(), true));
  writeBytes(folder / "notes.xyz", {1});

  // The registry of an earlier test may have been emptied: its built-ins tell whether it runs.
  const bool started = CommandManager::findFunction("framework") != nullptr;
  if (!started) CommandManager::build();
  if (!CommandManager::findFunction("workspace-manager")) VxGlueManager::buildGlueForVellor();
  VfWorkspaceManager manager;
  manager.addWorkspaceDocument();
  WorkspaceAccess::setCurrentWorkspaceManager(&manager);
  InternalFileDropTarget target;
  wxArrayString other;
  other.Add((folder / "notes.xyz").string());
  EXPECT_TRUE(target.OnDropFiles(0, 0, other));
  EXPECT_EQ(manager.getNumberOfWorkspaceDocuments(), 1);
  wxArrayString files;
  files.Add(file.string());
  EXPECT_TRUE(target.OnDropFiles(0, 0, files));
  WorkspaceAccess::setCurrentWorkspaceManager(nullptr);
  ASSERT_EQ(manager.getNumberOfWorkspaceDocuments(), 2);
  auto* opened = static_cast<VfWorkspaceDocument*>(manager.getCurrentWorkspaceDocument());
  EXPECT_EQ(manager.getCurrentIndex(), 1);
  EXPECT_EQ(opened->getFileName(), wxString(file.string()));
  EXPECT_EQ(opened->getSceneGraph()->getRoot()->getNumChildren(), 4);
  EXPECT_EQ(VxSceneGraph::getCurrentSceneGraph(), opened->getSceneGraph());
  VxUndoManager::clearAll();
  manager.removeAllWorkspaceDocuments();
  if (!started) CommandManager::destroy();
}

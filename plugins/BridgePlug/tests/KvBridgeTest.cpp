/*
 * Plays the companion's end of the model exchange and checks what the bridge posts, sends, imports
 * and does on closing. Commands pass through a shared channel with one slot for each direction,
 * and models through a second shared block. A test writes a code to the incoming slot, calls
 * pollBridge() to have it handled, then takes the answer from the outgoing slot. Code 0 means
 * ready, 1 a model is waiting, 2 the sender leaves, 3 the model was taken, and 4 a model could not
 * be placed or was dropped.
 */
#include "plugins/BridgePlug/KvBridge.h"

#include "platform/io/VxFromOBJTranslator.h"

#include "applayer/corvane/VxGlobals.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxObject.h"
#include "applayer/corvane/VxSelection.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/tests/CorvaneTestSupport.h"
#include "applayer/plugrite/VxFaceDomainManager.h"
#include "applayer/plugrite/VxImage.h"
#include "applayer/plugrite/VxMaterial.h"
#include "applayer/plugrite/VxTexture.h"
#include "applayer/plugrite/VxTextureServer.h"
#include "framework/testing/RecordingMessageManager.h"
#include "kernel/KMessageServer.h"
#include "plugins/BridgePlug/BridgeRecord.h"
#include "plugins/BridgePlug/SharedMemorySegment.h"
#include "plugins/BridgePlug/tests/PeerProcess.h"
#include "plugins/BridgePlug/tests/RecordBytes.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include <memory>
#include <string>

#include <unistd.h>

namespace {

// The test plays the companion: it holds the channel and the model block through segments of
// its own, on keys of this process's own.
class KvBridgeTest : public SceneTest {
protected:
  // No shared memory is made here: the segment on staticKey is neither created nor attached, so a
  // test decides whether the channel exists before initBridge() runs.
  void SetUp() override {
    SceneTest::SetUp();
    messages = new RecordingMessageManager;
    KMessageServer::setMessageManager(messages);
    const std::string suffix = std::to_string(getpid());
    staticKey = "QUADREL_TEST_STATIC_" + suffix;
    dynamicKey = "QUADREL_TEST_DYNAMIC_" + suffix;
    bridge = std::make_unique<KvBridge>(false, staticKey, dynamicKey);
    channel = std::make_unique<SharedMemorySegment>(staticKey);
  }
  void TearDown() override {
    bridge.reset();
    channel.reset();
    KMessageServer::setMessageManager(nullptr);
    SceneTest::TearDown();
  }

  // The companion makes the channel as it does before starting us with "-kvl".
  void companionMakesChannel() {
    ASSERT_TRUE(channel->create(KvBridge::kChannelBytes));
    ASSERT_TRUE(channel->attach(1));
    uint8_t* bytes = channel->data();
    // After the fill both flags are 0, which would read as command 0 waiting in each direction.
    // Setting bytes 0 and 8 to 1 marks both slots consumed, so the bridge has room for its first
    // post.
    std::fill(bytes, bytes + KvBridge::kChannelBytes, 0);
    bytes[0] = 1;
    bytes[8] = 1;
  }
  // The companion made the channel and started us with "-kvl"; it took our first 0.
  void startedByCompanion() {
    // A fatal assertion in a helper returns from that helper alone, so tests wrap this call in
    // ASSERT_NO_FATAL_FAILURE. Taking the 0 frees the outgoing slot; otherwise the bridge's next
    // post would have to wait.
    companionMakesChannel();
    ASSERT_TRUE(bridge->initBridge({"-kvl"}));
    ASSERT_EQ(takeOutgoing(), 0);
  }
  void companionOpensChannel() {
    if (!channel->data()) {
      ASSERT_TRUE(channel->attach(1));
    }
  }
  // Our outgoing slot: the code waiting, or -1 when nothing waits; taking it marks it consumed.
  int takeOutgoing() {
    // The outgoing slot has its flag in byte 8, its code in byte 9 and its argument in byte 12.
    uint8_t* slot = channel->data() + 8;
    if (slot[0] != 0) return -1;
    slot[0] = 1;
    return slot[1];
  }
  void companionSends(int code) {
    uint8_t* slot = channel->data();
    ASSERT_EQ(slot[0], 1) << "the previous command was not taken";
    slot[1] = static_cast<uint8_t>(code);
    slot[4] = 42;
    // The flag is cleared last, once code and argument are in place, since 0 tells the bridge that
    // the slot is filled.
    slot[0] = 0;
  }
  VxShape* addSelectedFaceSet(const std::string& name, VxSelection& selection) {
    VxFaceSetData data = gridFaceSet(1);
    VxShape* shape = VxNodeBuilder::createFaceSet(data, false);
    shape->setName(name);
    VxObject object;
    // The object enters the graph first because this call fills in the path that the selection is
    // then given.
    graph->addObject(shape, MatAff4f::identity(), &object.getPath(), true);
    selection.addObject(object.getPath(), nullptr, nullptr, nullptr);
    return shape;
  }
  // The record waiting in the model block, read as the companion reads it.
  BridgeModelRecord companionReadsModel() {
    // The checks are EXPECT because ASSERT cannot return from a function with a result. Detach and
    // release give up this reader's hold only; the bridge counts as sending until it gets a 3.
    SharedMemorySegment block(dynamicKey);
    BridgeModelRecord record;
    EXPECT_TRUE(block.attach(1));
    EXPECT_TRUE(block.lock());
    std::string error;
    EXPECT_TRUE(readOwnRecord(block.data(), block.size(), record, error)) << error;
    block.unlock();
    EXPECT_TRUE(block.detach());
    EXPECT_TRUE(block.release());
    return record;
  }
  // The companion puts a model of its own into a new model block and keeps it until told 3.
  void companionWritesModel(const std::vector<uint8_t>& bytes) {
    // The assignment destroys the previous segment before create() runs, so a test can send
    // several models in a row under the same key.
    model = std::make_unique<SharedMemorySegment>(dynamicKey);
    ASSERT_TRUE(model->create(static_cast<int32_t>(bytes.size())));
    ASSERT_TRUE(model->attach(1));
    std::copy(bytes.begin(), bytes.end(), model->data());
  }

  // The companion sends a model; we answer 3 whatever it held. The one object then in the
  // scene, or null.
  VxShape* companionSendsModel(const std::vector<uint8_t>& bytes) {
    companionWritesModel(bytes);
    companionSends(1);
    bridge->pollBridge();
    EXPECT_EQ(takeOutgoing(), 3);
    VxGroupNode* root = graph->getRoot();
    // Null for an empty root and also for more than one child, so a test that sends several models
    // has to empty the root in between.
    return root->getNumChildren() == 1 ? VxShape::cast(root->getChild(0)) : nullptr;
  }

  // Collects the bridge's messages in calls and replies to its questions with answer, which a test
  // sets before the step that asks.
  RecordingMessageManager* messages = nullptr;
  std::string staticKey, dynamicKey;
  std::unique_ptr<KvBridge> bridge;
  std::unique_ptr<SharedMemorySegment> channel;
  std::unique_ptr<SharedMemorySegment> model;
};

TEST_F(KvBridgeTest, StartedWithKvlOpensTheChannelAndPostsReady) {
  companionMakesChannel();
  ASSERT_TRUE(bridge->initBridge({"quadrel", "-kvl"}));
  EXPECT_TRUE(bridge->isConnected());
  EXPECT_TRUE(bridge->isPolling());
  EXPECT_EQ(takeOutgoing(), 0);
  EXPECT_EQ(bridge->getNumRetries(), 0u);
}

TEST_F(KvBridgeTest, KvlMakesAMissingChannel) {
  ASSERT_TRUE(bridge->initBridge({"quadrel", "-kvl"}));
  EXPECT_TRUE(bridge->isConnected());
  EXPECT_TRUE(channel->exists());
  companionOpensChannel();
  EXPECT_EQ(channel->size(), KvBridge::kChannelBytes);
}

TEST_F(KvBridgeTest, OtherCaseIsNotKvl) {
  // initBridge() succeeds without the option too, but then neither connects nor makes a channel.
  ASSERT_TRUE(bridge->initBridge({"quadrel", "-KVL", "kvl"}));
  EXPECT_FALSE(bridge->isConnected());
  EXPECT_FALSE(bridge->isPolling());
  EXPECT_FALSE(channel->exists());
}

TEST_F(KvBridgeTest, KeepAliveOnTheEleventhIdlePoll) {
  ASSERT_NO_FATAL_FAILURE(startedByCompanion());
  // Ten polls with nothing to do raise the count from 0 to 10 and post nothing. The eleventh posts
  // a 0 and counts itself, which leaves 1.
  for (int i = 1; i <= 10; ++i) {
    bridge->pollBridge();
    EXPECT_EQ(takeOutgoing(), -1) << "poll " << i;
  }
  EXPECT_EQ(bridge->getIdleTicks(), 10);
  bridge->pollBridge();
  EXPECT_EQ(takeOutgoing(), 0);
  EXPECT_EQ(bridge->getIdleTicks(), 1);
  // A command of the companion (its model dropped) starts the count again.
  companionSends(4);
  bridge->pollBridge();
  EXPECT_EQ(bridge->getIdleTicks(), 0);
}

TEST_F(KvBridgeTest, FailedPostIsRetriedFirstInOrder) {
  companionMakesChannel();
  ASSERT_TRUE(bridge->initBridge({"-kvl"}));
  // The companion has not taken our 0 yet: both posts wait.
  EXPECT_FALSE(bridge->postBridgeCommand(3, 7));
  // A post that finds the slot taken returns false but is not lost: it joins the retries, here as
  // the second.
  EXPECT_FALSE(bridge->postBridgeCommand(1, 0));
  EXPECT_EQ(bridge->getNumRetries(), 2u);
  bridge->pollBridge();
  EXPECT_EQ(bridge->getNumRetries(), 2u);
  EXPECT_EQ(takeOutgoing(), 0);
  // The slot is free now. The next poll spends itself on the oldest retry, code 3 with argument 7,
  // and leaves the idle count alone; code 1 needs another poll after the 3 is taken.
  const int idle = bridge->getIdleTicks();
  bridge->pollBridge();
  EXPECT_EQ(channel->data()[9], 3);
  EXPECT_EQ(channel->data()[12], 7);
  EXPECT_EQ(takeOutgoing(), 3);
  EXPECT_EQ(bridge->getIdleTicks(), idle);
  bridge->pollBridge();
  EXPECT_EQ(takeOutgoing(), 1);
  EXPECT_EQ(bridge->getNumRetries(), 0u);
}

TEST_F(KvBridgeTest, CompanionClosingStopsTheExchange) {
  companionMakesChannel();
  ASSERT_TRUE(bridge->initBridge({"-kvl"}));
  companionSends(2);
  bridge->pollBridge();
  EXPECT_FALSE(bridge->isConnected());
  EXPECT_FALSE(bridge->isPolling());
}

TEST_F(KvBridgeTest, SelectedObjectsLeaveInReverseOrder) {
  auto* selection = new VxSelection;
  addSelectedFaceSet("first", *selection);
  addSelectedFaceSet("second", *selection);
  graph->setSelection(selection, true);
  bool started = false;
  bridge->setCompanionStarter([&] {
    started = true;
    return true;
  });
  ASSERT_TRUE(bridge->initBridge({"quadrel"}));
  ASSERT_TRUE(bridge->startInTool());
  ASSERT_TRUE(started);
  EXPECT_TRUE(bridge->isConnected());
  EXPECT_EQ(bridge->getNumQueued(), 2u);
  companionOpensChannel();

  // One model leaves per request. The companion's 0 lets out the last one queued, "second"; its 3
  // confirms that and lets out "first"; the next 3 finds the queue empty, ends the sending and
  // leaves no block under the key.
  companionSends(0);
  bridge->pollBridge();
  EXPECT_TRUE(bridge->isSending());
  EXPECT_EQ(takeOutgoing(), 1);
  BridgeModelRecord record = companionReadsModel();
  EXPECT_EQ(record.objectName, "second");
  EXPECT_EQ(record.numPoints(), 4);
  ASSERT_EQ(record.numFaces(), 1);
  EXPECT_EQ(record.faceTypes[0], 'Q');
  // Ready again while ours still waits: nothing more leaves.
  companionSends(0);
  bridge->pollBridge();
  EXPECT_EQ(takeOutgoing(), -1);

  companionSends(3);
  bridge->pollBridge();
  EXPECT_EQ(takeOutgoing(), 1);
  EXPECT_EQ(companionReadsModel().objectName, "first");
  companionSends(3);
  bridge->pollBridge();
  EXPECT_FALSE(bridge->isSending());
  EXPECT_EQ(bridge->getNumQueued(), 0u);
  EXPECT_FALSE(SharedMemorySegment(dynamicKey).exists());
}

TEST_F(KvBridgeTest, BusyModelBlockKeepsTheNode) {
  auto* selection = new VxSelection;
  addSelectedFaceSet("only", *selection);
  graph->setSelection(selection, true);
  bridge->setCompanionStarter([] { return true; });
  ASSERT_TRUE(bridge->initBridge({}));
  ASSERT_TRUE(bridge->startInTool());
  companionOpensChannel();
  // The companion still holds a block of its own.
  companionWritesModel(triangleRecord().bytes);
  // The bridge cannot place its model while the companion's block is there, so it answers 4 and
  // keeps the node queued. No sending is under way, and the next 0, after the block is dropped,
  // tries again.
  companionSends(0);
  bridge->pollBridge();
  EXPECT_EQ(takeOutgoing(), 4);
  EXPECT_EQ(bridge->getNumQueued(), 1u);
  EXPECT_FALSE(bridge->isSending());
  model.reset();
  companionSends(0);
  bridge->pollBridge();
  EXPECT_EQ(takeOutgoing(), 1);
  EXPECT_EQ(bridge->getNumQueued(), 0u);
}

TEST_F(KvBridgeTest, ImportsTheCompanionsTriangle) {
  ASSERT_NO_FATAL_FAILURE(startedByCompanion());
  VxShape* shape = companionSendsModel(triangleRecord().bytes);
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->getName(), "a");
  const VxFaceSetGeom* geom = VxFaceSetGeom::cast(shape->getGeometry());
  ASSERT_NE(geom, nullptr);
  const VxFaceSetData& data = geom->getFaceSetData();
  EXPECT_EQ(data.getNumPoints(), 3);
  ASSERT_EQ(data.getNumFaces(), 1);
  EXPECT_EQ(std::vector<int>(data.m_vertices.begin(), data.m_vertices.end()), (std::vector<int>{0, 1, 2}));
  ASSERT_EQ(data.m_normals.size(), 3);
  // Corners 0, 1, 2 give (1,0,0) x (0,1,0) = (0,0,1) by the right-hand rule. The import keeps the
  // corner order but its normals point the opposite way, to (0,0,-1).
  for (const Vector3f& n : data.m_normals) {
    EXPECT_FLOAT_EQ(n[0], 0);
    EXPECT_FLOAT_EQ(n[1], 0);
    EXPECT_FLOAT_EQ(n[2], -1);
  }
}

TEST_F(KvBridgeTest, BadModelIsRefusedWholeAndStillAnswered) {
  ASSERT_NO_FATAL_FAILURE(startedByCompanion());
  bridge->getTexturePaths().push_back("kept.png");
  bridge->getTextureFolders().push_back("/kept");
  RecordBytes r;
  // Name, point and material are readable, and the bad corners come after them. An import that
  // acted while still reading would leave an entry in the texture lists, which must hold just what
  // was put in above.
  r.str("bad").i32(1).f32(0).f32(0).f32(0).i32(0).i32(1).material("m", "/tex", "m.png");
  r.i32(1).tag('T').i32(0);
  for (int k = 0; k < 3; ++k) r.i32(k).i32(0).i32(0);  // points 1 and 2 do not exist
  r.str("");
  EXPECT_EQ(companionSendsModel(r.bytes), nullptr);
  EXPECT_EQ(graph->getRoot()->getNumChildren(), 0);
  EXPECT_EQ(bridge->getTexturePaths(), std::vector<std::string>{"kept.png"});
  EXPECT_EQ(bridge->getTextureFolders(), std::vector<std::string>{"/kept"});
  ASSERT_FALSE(messages->calls.empty());
  EXPECT_EQ(messages->calls.back().operation, "log");
}

TEST_F(KvBridgeTest, ClosingUnconnectedAsksNothing) {
  ASSERT_TRUE(bridge->initBridge({}));
  EXPECT_TRUE(bridge->workspaceClosing());
  EXPECT_TRUE(messages->calls.empty());
}

TEST_F(KvBridgeTest, ClosingWithoutSendingTellsTheCompanion) {
  ASSERT_NO_FATAL_FAILURE(startedByCompanion());
  // This 2 is the reply to the question, while the 2 taken below is the command telling the
  // companion that we leave; the two sets of numbers are separate.
  messages->answer = 2;
  EXPECT_TRUE(bridge->workspaceClosing());
  ASSERT_EQ(messages->calls.size(), 1u);
  EXPECT_EQ(messages->calls[0].text, L"close-send-to-brevant");
  EXPECT_EQ(takeOutgoing(), 2);
  // Any other answer keeps the workspace open.
  messages->answer = 0;
  EXPECT_FALSE(bridge->workspaceClosing());
}

TEST_F(KvBridgeTest, ClosingSendsTheSelectionFirst) {
  // Closing takes two steps here. Reply 4 asks to send first, so workspaceClosing() returns false
  // and the workspace stays open. The companion's 0 lets the model out, and its 3 makes the bridge
  // post 2 and call the exit handler once.
  auto* selection = new VxSelection;
  addSelectedFaceSet("last words", *selection);
  graph->setSelection(selection, true);
  ASSERT_NO_FATAL_FAILURE(startedByCompanion());
  int exits = 0;
  bridge->setExitHandler([&] { ++exits; });
  messages->answer = 4;
  EXPECT_FALSE(bridge->workspaceClosing());
  EXPECT_TRUE(bridge->isCloseAfterSend());
  companionSends(0);
  bridge->pollBridge();
  EXPECT_EQ(takeOutgoing(), 1);
  EXPECT_EQ(companionReadsModel().objectName, "last words");
  EXPECT_EQ(exits, 0);
  companionSends(3);
  bridge->pollBridge();
  EXPECT_EQ(takeOutgoing(), 2);
  EXPECT_EQ(exits, 1);
}

TEST_F(KvBridgeTest, NothingSelectedStillStartsTheCompanionWhenWanted) {
  messages->answer = 4;
  bridge->setCompanionStarter([] { return true; });
  ASSERT_TRUE(bridge->initBridge({}));
  ASSERT_TRUE(bridge->startInTool());
  EXPECT_EQ(messages->calls.size(), 1u);
  EXPECT_EQ(bridge->getNumQueued(), 0u);
  EXPECT_TRUE(bridge->isConnected());
  companionOpensChannel();
  // Both flags are 1: a channel made by startInTool() begins with no command in either direction,
  // whereas a start with "-kvl" posts a 0.
  EXPECT_EQ(channel->data()[0], 1);
  EXPECT_EQ(channel->data()[8], 1);
  // Declined: nothing starts.
  KvBridge declined(false, staticKey + "_2", dynamicKey + "_2");
  messages->answer = 2;
  declined.setCompanionStarter([] {
    ADD_FAILURE() << "started";
    return true;
  });
  ASSERT_TRUE(declined.initBridge({}));
  EXPECT_FALSE(declined.startInTool());
  EXPECT_FALSE(declined.isConnected());
}

TEST_F(KvBridgeTest, ImportedMaterialsBecomeDomains) {
  ASSERT_NO_FATAL_FAILURE(startedByCompanion());
  RecordBytes r;
  r.str("dressed").i32(4);
  for (float v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 1.f, 1.f, 0.f, 0.f, 1.f, 0.f}) r.f32(v);
  r.i32(1).f32(0).f32(0);
  // The first file name climbs out of its folder and is cut to skin.png; the second pair has a
  // relative folder and adds nothing to the lists.
  r.i32(2).material("skin", "/tex", "../../skin.png").material("cloth", "relative", "cloth.png");
  // Materials 0, 0, 1, none, then one the record does not list.
  const int32_t materials[] = {0, 0, 1, -1, 9};
  r.i32(5);
  for (int32_t m : materials) {
    r.tag('T').i32(m);
    for (int k : {0, 1, 2}) r.i32(k).i32(0).i32(0);
  }
  r.str("");
  VxShape* shape = companionSendsModel(r.bytes);
  ASSERT_NE(shape, nullptr);
  VxFaceDomainManager* domains = shape->getFaceDomainManager();
  // A face of no material, or of one not listed, keeps the one set before it.
  ASSERT_EQ(domains->getNumFaceDomains(), 2);
  QsArray<int> byFace = domains->getDomainsByFace();
  // Materials 0, 0, 1 set the domains of the first three faces; -1 and 9 stay with domain 1, so no
  // third domain appears.
  EXPECT_EQ(std::vector<int>(byFace.begin(), byFace.end()), (std::vector<int>{0, 0, 1, 1, 1}));
  VxMaterial* skin = domains->getDomainMaterial(0)->getMaterial();
  ASSERT_NE(skin, nullptr);
  EXPECT_FLOAT_EQ(skin->getDiffuseColor().getColor3f()[1], 0.25f);
  EXPECT_FLOAT_EQ(skin->getShininess(), 20);
  // Only the pair in an absolute folder, by the file's last part.
  EXPECT_EQ(bridge->getTexturePaths(), std::vector<std::string>{"skin.png"});
  EXPECT_EQ(bridge->getTextureFolders(), std::vector<std::string>{"/tex"});
}

// A companion that dies while holding the channel's lock ends the exchange after one bounded
// wait, and a new start gets a channel that locks again.
TEST_F(KvBridgeTest, CompanionDyingWithTheLockEndsTheExchange) {
  SharedMemorySegment held(staticKey);
  // The process forks here, so the steps work on the child's copy of held; this process's copy
  // does not attach and cannot keep the block alive.
  PeerProcess companion({[&] { return held.create(KvBridge::kChannelBytes) && held.attach(1); },
                         [&] { return held.lock(); }});
  ASSERT_TRUE(companion.runStep());
  bridge->setChannelLockSeconds(0);
  ASSERT_TRUE(bridge->initBridge({"-kvl"}));
  ASSERT_TRUE(bridge->isConnected());
  // The lock is taken after the bridge has connected, so that the poll is what runs into it.
  ASSERT_TRUE(companion.runStep());
  companion.finish();  // dies holding the lock

  // With a limit of zero seconds the poll gives up on the lock at once and disconnects. The
  // fixture's segment is not attached yet, so no holder remains and the channel disappears.
  bridge->pollBridge();
  EXPECT_FALSE(bridge->isConnected());
  EXPECT_FALSE(bridge->isPolling());
  EXPECT_FALSE(channel->exists());

  bridge->setCompanionStarter([] { return true; });
  messages->answer = 4;
  ASSERT_TRUE(bridge->startInTool());
  EXPECT_TRUE(bridge->isConnected());
  EXPECT_TRUE(bridge->isPolling());
  companionOpensChannel();
  EXPECT_EQ(channel->data()[8], 1);
}

}  // namespace

// An imported material's texture file is read as outside input: a small PNG becomes the
// material's texture (and an item of the texture server); a file that is missing, not a file,
// too large or not an image leaves the material without texture and a log line naming the file,
// and the object and its material still arrive.
TEST_F(KvBridgeTest, ImportedTextureImagesLoadOrAreRefused) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("bridge-textures-" + std::to_string(getpid()));
  fs::remove_all(folder);
  ASSERT_TRUE(fs::create_directory(folder));
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
  wxImage picture(2, 3);
  picture.SetRGB(1, 2, 255, 0, 0);
  ASSERT_TRUE(picture.SaveFile((folder / "skin.png").string(), wxBITMAP_TYPE_PNG));
  std::ofstream(folder / "notes.png") << "not an image at all";
  fs::create_directory(folder / "dir.png");
  // Opening a pipe for reading waits for a writer, so a loader that opened it before looking at
  // its type would hang here.
  ASSERT_EQ(mkfifo((folder / "pipe.png").c_str(), 0600), 0);
  // Sparse: larger than any texture file read, without using the disk.
  std::ofstream(folder / "huge.png").put('x');
  // One byte above the limit is the smallest size that must be refused. The stream above is a
  // temporary and already closed.
  fs::resize_file(folder / "huge.png", VxFromOBJTranslator::kMaxTextureFileBytes + 1);
  ASSERT_NO_FATAL_FAILURE(startedByCompanion());
  const int32_t before = VxTextureServer::getNumItems();

  // In the second case the file is an absolute path, so it decides and the folder plays no part.
  // The last case names a file that exists in the test folder, but its relative folder keeps it
  // from being loaded.
  struct Case {
    std::string folder, file;
    bool loads;
  } cases[] = {
      {folder.string(), "skin.png", true},
      {"/unused", (folder / "skin.png").string(), true},
      {folder.string(), "missing.png", false},
      {folder.string(), "notes.png", false},
      {folder.string(), "dir.png", false},
      {folder.string(), "pipe.png", false},
      {folder.string(), "huge.png", false},
      {"relative", "skin.png", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder + " " + c.file);
    // companionSendsModel() returns a shape only when the root has one child, so the previous
    // case's object has to go first.
    while (graph->getRoot()->getNumChildren() > 0)
      graph->getRoot()->removeChildLink(graph->getRoot()->getChildLink(0));
    messages->calls.clear();
    // Counted anew for each case. The second case loads the same image as the first and must still
    // add an item of its own.
    const int32_t textures = VxTextureServer::getNumItems();
    RecordBytes r;
    r.str("dressed").i32(3);
    for (float v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) r.f32(v);
    r.i32(1).f32(0).f32(0).i32(1).material("skin", c.folder, c.file).i32(1).tag('T').i32(0);
    for (int k : {0, 1, 2}) r.i32(k).i32(0).i32(0);
    r.str("");
    VxShape* shape = companionSendsModel(r.bytes);
    ASSERT_NE(shape, nullptr);
    VxMaterial* material = shape->getFaceDomainManager()->getDomainMaterial(0)->getMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_FLOAT_EQ(material->getDiffuseColor().getColor3f()[1], 0.25f);
    VxTexture* texture = material->getTexture(0);
    if (c.loads) {
      ASSERT_NE(texture, nullptr);
      ASSERT_NE(texture->getImage(), nullptr);
      EXPECT_EQ(texture->getImage()->getWidth(), 2);
      EXPECT_EQ(texture->getImage()->getHeight(), 3);
      EXPECT_EQ(VxTextureServer::getNumItems(), textures + 1);
      EXPECT_TRUE(messages->calls.empty());
    } else {
      EXPECT_EQ(texture, nullptr);
      EXPECT_EQ(VxTextureServer::getNumItems(), textures);
      ASSERT_FALSE(messages->calls.empty());
      EXPECT_EQ(messages->calls.back().operation, "log");
      const std::string name = fs::path(c.file).filename().string();
      EXPECT_NE(messages->calls.back().text.find(std::wstring(name.begin(), name.end())), std::wstring::npos)
          << std::string(messages->calls.back().text.begin(), messages->calls.back().text.end());
    }
  }
  // The bridge's end takes its textures out of the texture server.
  bridge.reset();
  EXPECT_EQ(VxTextureServer::getNumItems(), before);
  fs::remove_all(folder);
}

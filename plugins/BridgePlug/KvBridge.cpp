/*
 * Runs our side of a two-process exchange in which scene shapes leave and models arrive through
 * shared memory. Each timer tick ends in pollBridge, which reads at most one command, sends a
 * waiting retry or keep-alive, and then acts on what it read. Selected nodes wait in m_sendQueue
 * until a ready or read command from the companion lets sendNextNode move one into the model
 * block; m_sending guards a block that is still unread. initBridge has to come first, since
 * polling needs the timer it makes; the channel is then opened by "-kvl" or by startInTool.
 */
#include "plugins/BridgePlug/KvBridge.h"

#include "applayer/corvane/VfWorkspaceDocument.h"
#include "applayer/corvane/VfWorkspaceManager.h"
#include "applayer/corvane/VpMainFrame.h"
#include "applayer/corvane/VxGlobals.h"
#include "applayer/corvane/VxNodePath.h"
#include "applayer/corvane/VxSDK.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/plugrite/VxMaterial.h"
#include "applayer/plugrite/VxTexture.h"
#include "applayer/plugrite/VxTextureServer.h"
#include "core/BoundingBox.h"
#include "core/QsArray.h"
#include "framework/views/CameraView.h"
#include "framework/foundation/FEvent.h"
#include "framework/foundation/FEventListener.h"
#include "framework/foundation/FTimer.h"
#include "framework/foundation/Framework.h"
#include "framework/services/FLocalizationServer.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/widgets/FFrame.h"
#include "kernel/KMessageServer.h"
#include "plugins/BridgePlug/BridgeBytes.h"
#include "plugins/BridgePlug/BridgeModelReader.h"
#include "plugins/BridgePlug/BridgeNodeExporter.h"
#include "plugins/BridgePlug/KvInstalledApps.h"
#include "plugins/BridgePlug/SharedMemorySegment.h"

#include <wx/app.h>
#include <wx/window.h>

#include <cstring>
#include <exception>

// The timer's and the workspace's listener: each tick polls, each close asks the bridge.
class KvListener : public FTimerListener, public VfWorkspaceCloseListener {
public:
  // The reference is plain, so the bridge must outlive the callbacks; ~KvBridge unhooks the
  // listener from the manager and the timer before giving up its own reference.
  explicit KvListener(KvBridge& bridge) : m_bridge(bridge) {}
  void onDelayElapsed(FTimerEvent&) override { m_bridge.pollBridge(); }
  bool workspaceClosing() override { return m_bridge.workspaceClosing(); }

private:
  KvBridge& m_bridge;
};

namespace {

// Offsets in the channel of the incoming and the outgoing slot.
constexpr int kIncoming = 0;
constexpr int kOutgoing = 8;

// The question's answer that means yes.
constexpr int kYes = 4;
constexpr int kNo = 2;

int askQuestion(const char* key) {
  return KMessageServer::displayQuestionDialog(L"%ls",
                                               FLocalizationServer::getText(key).wc_str());
}

}  // namespace

// SharedMemorySegment spells the key's bytes in hexadecimal in its object names ('Q' becomes
// "51"), so both processes must use the key letter for letter.
const char* const KvBridge::kStaticKey = "QUADREL_BRIDGE_STATIC_MAP";
const char* const KvBridge::kDynamicKey = "QUADREL_BRIDGE_DYNAMIC_MAP";

KvBridge::KvBridge(bool withTimerPeer, const std::string& staticKey, const std::string& dynamicKey)
    : m_withTimerPeer(withTimerPeer), m_staticKey(staticKey), m_dynamicKey(dynamicKey) {}

KvBridge::~KvBridge() {
  if (m_listenerRegistered) {
    if (auto* manager = dynamic_cast<VfWorkspaceManager*>(Framework::getWorkspaceManager()))
      manager->removeCloseListener(m_listener);
  }
  if (m_timer) {
    m_timer->removeAllTimerListeners();
    m_timer->unref();
  }
  if (m_listener) m_listener->unref();
  for (VxNode* node : m_sendQueue) node->unref();
  // The imported materials' textures leave the texture server with them: nothing else uses them.
  for (const std::unique_ptr<VxMaterial>& material : m_importedMaterials)
    if (VxTexture* texture = material->getTexture(0)) VxTextureServer::remove(texture);
}

KvBridge& KvBridge::instance() {
  // Never deleted: the segments stay held until the process ends, as the companion expects.
  static KvBridge* s_bridge = new KvBridge;
  return *s_bridge;
}

void KvBridge::setCompanionStarter(std::function<bool()> starter) {
  m_companionStarter = std::move(starter);
}

void KvBridge::setExitHandler(std::function<void()> handler) { m_exitHandler = std::move(handler); }

void KvBridge::startPolling() {
  m_polling = true;
  if (m_timer) m_timer->start();
}

void KvBridge::stopPolling() {
  m_polling = false;
  if (m_timer) m_timer->stop();
}

bool KvBridge::initBridge() {
  std::vector<std::string> arguments;
  if (wxApp* app = VpMainFrame::getApp()) {
    for (int i = 0; i < app->argc; ++i) arguments.push_back(app->argv[i].ToStdString());
  }
  return initBridge(arguments);
}

bool KvBridge::initBridge(const std::vector<std::string>& arguments) {
  m_connected = false;
  if (!m_listener) {
    m_listener = new KvListener(*this);
    m_listener->ref();
  }
  if (!m_timer) {
    m_timer = new FTimer(kPollMilliseconds, m_listener);
    m_timer->ref();
    if (m_withTimerPeer) m_timer->build();
  }
  if (!m_staticSegment) m_staticSegment = std::make_unique<SharedMemorySegment>(m_staticKey);
  for (const std::string& argument : arguments) {
    if (argument != "-kvl") continue;
    // A segment the companion already made is left as it is. Unlike openChannel, this path clears
    // nothing, so a command waiting there can still be read.
    if (!m_staticSegment->exists()) m_staticSegment->create(kChannelBytes);
    m_staticSegment->attach(1);
    startPolling();
    postBridgeCommand(0, 0);
    m_connected = true;
    break;
  }
  if (auto* manager = dynamic_cast<VfWorkspaceManager*>(Framework::getWorkspaceManager())) {
    manager->addCloseListener(m_listener);
    m_listenerRegistered = true;
  }
  return true;
}

bool KvBridge::openChannel() {
  if (!m_staticSegment) m_staticSegment = std::make_unique<SharedMemorySegment>(m_staticKey);
  if (!m_staticSegment->exists()) m_staticSegment->create(kChannelBytes);
  if (!m_staticSegment->attach(1)) return false;
  if (m_staticSegment->size() < kChannelBytes || !m_staticSegment->lock(m_channelLockSeconds))
    return false;
  uint8_t* channel = m_staticSegment->data();
  std::memset(channel, 0, kChannelBytes);
  // With the flags left at 0, the cleared slots would read as waiting commands with code 0, that
  // is as ready. Setting them to 1 marks both slots as taken and free to write.
  channel[kIncoming] = 1;
  channel[kOutgoing] = 1;
  m_staticSegment->unlock();
  startPolling();
  return true;
}

bool KvBridge::startInTool() {
  VxSceneGraph* scene = VxGlobals::getCurrentSceneGraph();
  if (!scene) return false;
  QsArray<VxNodePath*> selected;
  VxSDK::getSelectedObjects(selected, VxSDK::kAllObjects);
  if (selected.size() == 0 && askQuestion("open-no-selection-to-brevant") != kYes) return false;
  collectSelectedNodes();
  if (!m_connected) {
    const bool started = m_companionStarter ? m_companionStarter() : startCompanionApp();
    m_connected = started;
    if (started) openChannel();
  }
  return true;
}

void KvBridge::collectSelectedNodes() {
  if (!VxGlobals::getCurrentSceneGraph()) return;
  QsArray<VxNodePath*> selected;
  VxSDK::getSelectedObjects(selected, VxSDK::kAllObjects);
  for (int i = 0; i < selected.size(); ++i) {
    if (!selected[i]) continue;
    VxNode* node = VxSDK::getNode(selected[i]->getPath());
    if (!VxShape::cast(node)) continue;
    // The queue owns one reference per entry, which popQueued or the destructor gives back. The
    // back goes first: shapes selected as A, B, C leave as C, B, A.
    node->ref();
    m_sendQueue.push_back(node);
  }
}

SharedMemorySegment* KvBridge::lockChannel() {
  SharedMemorySegment* segment = m_staticSegment.get();
  if (!segment || !segment->data() || segment->size() < kChannelBytes) return nullptr;
  if (segment->lock(m_channelLockSeconds)) return segment;
  // The companion holds the lock far longer than any exchange takes: it died holding it. Every
  // later poll would wait as long again, so the exchange ends as if the companion had closed,
  // and this side lets go of the channel (without the lock: the count no longer matters), so
  // that the last one out takes the stuck semaphore with it and a new start gets a fresh one.
  m_connected = false;
  m_sending = false;
  stopPolling();
  segment->release();
  return nullptr;
}

// The argument is written only when a command waits, so the caller's value survives an empty poll.
// Setting the flag back to 1 frees the slot for the companion's next command.
int KvBridge::readBridgeCommand(int32_t& argument) {
  SharedMemorySegment* segment = lockChannel();
  if (!segment) return kNothingNew;
  int code = kNothingNew;
  uint8_t* slot = segment->data() + kIncoming;
  if (slot[0] == 0) {
    argument = readInt32LE(slot + 4);
    slot[0] = 1;
    code = slot[1];
  }
  segment->unlock();
  return code;
}

// Returns false both for a slot the companion has not emptied and for a channel that cannot be
// locked. Code 1 with argument 0 puts 1 in byte 9, zeros in bytes 12 to 15 and, last, 0 in byte 8.
bool KvBridge::writeBridgeCommand(int code, int32_t argument) {
  SharedMemorySegment* segment = lockChannel();
  if (!segment) return false;
  bool written = false;
  uint8_t* slot = segment->data() + kOutgoing;
  // Code and argument before the flag: the companion reads them once the flag says so.
  if (slot[0] == 1) {
    slot[1] = static_cast<uint8_t>(code);
    writeInt32LE(slot + 4, argument);
    slot[0] = 0;
    written = true;
  }
  segment->unlock();
  return written;
}

bool KvBridge::postBridgeCommand(int code, int32_t argument) {
  bool written = writeBridgeCommand(code, argument);
  if (!written) m_retryQueue.emplace_back(code, argument);
  return written;
}

// attachFirst is for a block this side may not have mapped: detach does nothing without a mapping,
// and attaching first keeps the holder count balanced. On a block already attached it changes
// nothing.
void KvBridge::dropDynamicBlock(bool attachFirst) {
  if (!m_dynamicSegment) return;
  if (m_dynamicSegment->exists()) {
    if (attachFirst) m_dynamicSegment->attach(1);
    m_dynamicSegment->detach();
    m_dynamicSegment->release();
  }
  m_dynamicSegment->closeHandles();
}

void KvBridge::pollBridge() {
  int32_t argument = 0;
  const int code = readBridgeCommand(argument);
  // The outgoing slot holds one command, so a tick sends one retry at most and keeps it at the
  // front until it is written. Keep-alives wait while retries are queued.
  if (m_retryQueue.empty()) {
    // Starting at 0, ten polls without news bring the count to 10 and the eleventh writes the
    // keep-alive. That poll already counts as 1 again, so the next one follows ten polls later,
    // about 500 ms. A 0 from the companion counts as no news too.
    if (m_idleTicks >= kKeepAliveTicks) {
      writeBridgeCommand(0, 0);
      m_idleTicks = 0;
    }
    m_idleTicks = code == kNothingNew || code == 0 ? m_idleTicks + 1 : 0;
  } else if (writeBridgeCommand(m_retryQueue.front().first, m_retryQueue.front().second)) {
    m_retryQueue.pop_front();
  }
  switch (code) {
    case 0:
      // A 0 that comes while a block still waits unread must not start another send, which would
      // let go of that block.
      if (!m_sending) sendNextNode();
      break;
    case 1:
      importFromDynamicMap(argument);
      break;
    case 2:
      m_connected = false;
      stopPolling();
      m_sending = false;
      break;
    case 3:
      dropDynamicBlock(false);
      m_sending = false;
      sendNextNode();
      break;
    case 4:
      dropDynamicBlock(true);
      break;
    default:
      break;
  }
}

void KvBridge::popQueued() {
  m_sendQueue.back()->unref();
  m_sendQueue.pop_back();
}

void KvBridge::sendNextNode() {
  if (m_sendQueue.empty()) {
    if (m_closeAfterSend) {
      writeBridgeCommand(2, 0);
      if (m_exitHandler)
        m_exitHandler();
      else if (wxApp* app = VpMainFrame::getApp())
        app->OnExit();
    }
    return;
  }
  if (sendNodeToDynamicMap(m_sendQueue.back()))
    popQueued();
  else
    writeBridgeCommand(4, 0);
}

bool KvBridge::sendNodeToDynamicMap(VxNode* node) {
  if (!node) return true;
  // Stays set after a successful send, normally until the companion answers 3; the failing paths
  // below clear it so that the next 0 can try again.
  m_sending = true;
  // exists() counts this object's own holding as well, so that is dropped first; a block still
  // found below is held by someone else.
  if (m_dynamicSegment && m_dynamicSegment->exists()) {
    m_dynamicSegment->detach();
    m_dynamicSegment->release();
  }
  if (!m_dynamicSegment) m_dynamicSegment = std::make_unique<SharedMemorySegment>(m_dynamicKey);
  SharedMemorySegment& block = *m_dynamicSegment;
  if (block.exists()) {
    // The companion still holds the previous block.
    block.attach(1);
    block.detach();
    block.release();
    m_sending = false;
    return false;
  }
  try {
    BridgeNodeExporter exporter(node, m_textureFolders, m_texturePaths);
    const int32_t size = exporter.computeSize();
    if (size <= 0) {
      block.detach();
      block.release();
      m_sending = false;
      return true;
    }
    if (!block.create(size) || !block.attach(1)) {
      block.release();
      m_sending = false;
      return false;
    }
    if (!block.lock()) {
      // The lock did not come: the node stays queued, 4 goes out.
      block.detach();
      block.release();
      m_sending = false;
      return false;
    }
    if (exporter.serialize(block.data(), static_cast<size_t>(block.size())) < 0) {
      block.unlock();
      block.detach();
      block.release();
      m_sending = false;
      return false;
    }
    // Posted while the block is locked, so a companion that reacts at once waits for the unlock.
    // The block stays attached afterwards: if this side let go as the last holder, the objects
    // would be unlinked before the companion opened them.
    postBridgeCommand(1, 0);
    block.unlock();
  } catch (const std::exception& e) {
    // A node whose export throws is reported once and then leaves the queue, because the result is
    // still true.
    KMessageServer::displayLogException(e);
    m_sending = false;
  }
  return true;
}

namespace {

// The current camera view shows the whole scene (or starts again when the scene is empty).
void frameTheScene() {
  auto* document = dynamic_cast<VfWorkspaceDocument*>(FWorkspaceServer::getCurrentWorkspaceDocument());
  CameraView* view = FWorkspaceServer::getCurrentCameraView();
  if (!document || !view) return;
  Framework::startRedrawViews();
  const BoundingBox box = document->getSceneBBox(false, false);
  // An empty box has its maximum below its minimum; a flat one, say 2 to 2 in x, still passes and
  // is framed.
  if (box.getMax().x() >= box.getMin().x()) {
    view->startEdition();
    view->viewAll(box);
    view->setNearFarPlanesFrom(box);
    view->endEdition();
  } else {
    view->reset();
  }
  Framework::redrawViews(true);
  Framework::endRedrawViews(true);
}

}  // namespace

bool KvBridge::importFromDynamicMap(int32_t) {
  if (!m_dynamicSegment) m_dynamicSegment = std::make_unique<SharedMemorySegment>(m_dynamicKey);
  SharedMemorySegment& block = *m_dynamicSegment;
  if (!block.exists()) return false;
  block.attach(1);
  // Without the lock the model is not read, but the view is still framed and the 3 still goes out,
  // so the companion is not left waiting for an answer.
  const bool locked = block.lock();
  try {
    if (block.data() && locked) {
      BridgeModelReader reader(m_textureFolders, m_texturePaths, m_importedMaterials);
      std::string parentName, objectName, error;
      // The size is the mapping's: the header is the peer's word only.
      if (!reader.readModel(block.data(), static_cast<size_t>(block.size()), parentName,
                            objectName, error))
        KMessageServer::displayLog(L"Model from the companion refused: %ls",
                                   wxString::FromUTF8(error).wc_str());
    }
    frameTheScene();
  } catch (const std::exception& e) {
    KMessageServer::displayLogException(e);
  }
  if (locked) block.unlock();
  // This side leaves the block before the 3 is posted, so that the companion, on reading it, can
  // make a new block under the same name.
  block.detach();
  block.release();
  if (FFrame* frame = FWorkspaceServer::getMainFrame()) {
    if (wxWindow* window = frame->getWxWindow()) window->Raise();
  }
  return postBridgeCommand(3, 0);
}

bool KvBridge::workspaceClosing() {
  if (!m_connected) return true;
  const int answer = askQuestion("close-send-to-brevant");
  if (answer == kYes) {
    if (!VxGlobals::getCurrentSceneGraph()) {
      writeBridgeCommand(2, 0);
      return true;
    }
    QsArray<VxNodePath*> selected;
    VxSDK::getSelectedObjects(selected, VxSDK::kAllObjects);
    if (selected.size() > 0) {
      collectSelectedNodes();
      // Closing is refused for now and finished by sendNextNode. With two shapes queued, a 0 sends
      // one, the first 3 sends the other, and the second 3 finds the queue empty, so 2 goes out
      // and the application ends.
      m_closeAfterSend = true;
      return false;
    }
    if (askQuestion("close-no-selection-to-brevant") == kYes) {
      writeBridgeCommand(2, 0);
      return true;
    }
    return false;
  }
  if (answer == kNo) {
    writeBridgeCommand(2, 0);
    return true;
  }
  return false;
}

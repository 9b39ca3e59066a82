#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class FTimer;
class KvListener;
class SharedMemorySegment;
class VxMaterial;
class VxNode;

// The exchange with the companion application: a 16-byte command channel in the segment
// "QUADREL_BRIDGE_STATIC_MAP", polled every 50 ms, and one object at a time in the model block
// "QUADREL_BRIDGE_DYNAMIC_MAP".
//
// The channel holds two slots of 8 bytes, bytes 0-7 written by the companion and 8-15 by us,
// each a consumed flag (0: a command waits, 1: taken), the code, 2 bytes of padding and an int32
// argument. A slot is written only while its flag is 1. Codes: 0 ready (ours: keep-alive), 1 a
// model waits in the model block, 2 closing, 3 the model was read, 4 the model could not be
// given; 5 is what reading answers when there is nothing new.
//
// States: idle (not connected, timer stopped), connected (timer running), sending (one of our
// objects waits in the model block; the next leaves on the companion's 3). Everything runs on
// the main thread; the plug-in keeps one for the life of the process (instance()).
class KvBridge {
public:
  static const char* const kStaticKey;
  static const char* const kDynamicKey;
  static constexpr int kChannelBytes = 16;
  static constexpr int kChannelLockSeconds = 25;
  static constexpr int kNothingNew = 5;
  static constexpr int kPollMilliseconds = 50;
  // Polls without a command before a keep-alive goes out.
  static constexpr int kKeepAliveTicks = 10;

  // withTimerPeer false: the timer never elapses by itself (tests poll by hand). The keys are
  // the companion's unless others are given (tests keep theirs apart).
  explicit KvBridge(bool withTimerPeer = true, const std::string& staticKey = kStaticKey,
                    const std::string& dynamicKey = kDynamicKey);
  ~KvBridge();
  KvBridge(const KvBridge&) = delete;
  KvBridge& operator=(const KvBridge&) = delete;

  static KvBridge& instance();

  // Makes the listener, timer and channel object; with "-kvl" among the arguments (exactly),
  // opens the channel, starts polling and posts 0. Registers the workspace-close listener.
  // Always true.
  bool initBridge(const std::vector<std::string>& arguments);
  // The same with the application's own arguments.
  bool initBridge();

  // The tool: queues the selected shapes and, when not connected, starts the companion and
  // opens the channel. False when it stopped before the end (no scene, a refused question).
  bool startInTool();
  // Appends each selected object's node that is a shape to the send queue.
  void collectSelectedNodes();

  // The channel, each inside one lock with a bounded wait.
  int readBridgeCommand(int32_t& argument);
  bool writeBridgeCommand(int code, int32_t argument);
  // Writes, or queues the command for a retry when the slot is busy; the write's result.
  bool postBridgeCommand(int code, int32_t argument);

  // One timer tick: a queued retry or keep-alive, then the companion's command.
  void pollBridge();
  // Sends the object at the back of the queue; with none left and a close waiting, tells the
  // companion 2 and ends the application.
  void sendNextNode();
  // Puts the node's record into a new model block and posts 1. False (nothing sent) while the
  // companion still holds the previous block.
  bool sendNodeToDynamicMap(VxNode* node);
  // Reads the companion's model into the current scene and answers 3.
  bool importFromDynamicMap(int32_t argument);
  // Whether the workspace may close now.
  bool workspaceClosing();

  bool isConnected() const { return m_connected; }
  bool isSending() const { return m_sending; }
  bool isPolling() const { return m_polling; }
  bool isCloseAfterSend() const { return m_closeAfterSend; }
  int getIdleTicks() const { return m_idleTicks; }
  size_t getNumRetries() const { return m_retryQueue.size(); }
  size_t getNumQueued() const { return m_sendQueue.size(); }
  SharedMemorySegment* getStaticSegment() const { return m_staticSegment.get(); }
  SharedMemorySegment* getDynamicSegment() const { return m_dynamicSegment.get(); }
  std::vector<std::string>& getTextureFolders() { return m_textureFolders; }
  std::vector<std::string>& getTexturePaths() { return m_texturePaths; }

  // What starts the companion: startCompanionApp unless another is set (null restores it).
  void setCompanionStarter(std::function<bool()> starter);
  // How long the channel's lock is waited for (kChannelLockSeconds unless set).
  void setChannelLockSeconds(int seconds) { m_channelLockSeconds = seconds; }
  // What ends the application after the last object of a close left (the application's exit
  // handler unless another is set).
  void setExitHandler(std::function<void()> handler);

private:
  void startPolling();
  void stopPolling();
  bool openChannel();
  // The channel, locked; null when it is not attached or the lock does not come. A lock that
  // does not come means a companion that died holding it: the exchange ends (see .cpp).
  SharedMemorySegment* lockChannel();
  void dropDynamicBlock(bool attachFirst);
  void popQueued();

  bool m_withTimerPeer;
  std::string m_staticKey;
  std::string m_dynamicKey;
  KvListener* m_listener = nullptr;  // one reference
  FTimer* m_timer = nullptr;         // one reference
  std::unique_ptr<SharedMemorySegment> m_staticSegment;
  std::unique_ptr<SharedMemorySegment> m_dynamicSegment;
  bool m_connected = false;
  bool m_sending = false;
  bool m_closeAfterSend = false;
  bool m_polling = false;
  bool m_listenerRegistered = false;
  int m_idleTicks = 0;
  int m_channelLockSeconds = kChannelLockSeconds;
  std::deque<std::pair<int, int32_t>> m_retryQueue;
  std::vector<VxNode*> m_sendQueue;  // one reference each; sent from the back
  std::vector<std::string> m_textureFolders;
  std::vector<std::string> m_texturePaths;
  // The materials of imported objects: their domains borrow them for the bridge's life.
  std::vector<std::unique_ptr<VxMaterial>> m_importedMaterials;
  std::function<bool()> m_companionStarter;
  std::function<void()> m_exitHandler;
};

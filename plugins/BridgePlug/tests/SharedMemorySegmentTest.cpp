#include "plugins/BridgePlug/SharedMemorySegment.h"

#include "plugins/BridgePlug/tests/PeerProcess.h"

#include <gtest/gtest.h>

#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// A key of this process's own, so that parallel test runs never share a block.
std::string uniqueKey(const char* name) {
  return std::string("QUADREL_TEST_") + name + "_" + std::to_string(getpid());
}

bool shmObjectPresent(const std::string& name) {
  return access(("/dev/shm/" + name).c_str(), F_OK) == 0;
}

TEST(SharedMemorySegmentTest, NamesAreTheKeyInLowerCaseHex) {
  SharedMemorySegment segment("abc");
  EXPECT_EQ(segment.getDataName(), "kvsharedmemory-616263");
  EXPECT_EQ(segment.getLockName(), "kvsharedmemory-616263-lock");
  EXPECT_EQ(segment.getRefName(), "kvsharedmemory-616263-ref");
  const std::string key = "QUADREL_BRIDGE_STATIC_MAP";
  EXPECT_EQ(SharedMemorySegment(key).getDataName().size(), 15 + 2 * key.size());
  EXPECT_EQ(SharedMemorySegment("\xff\x01").getDataName(), "kvsharedmemory-ff01");
}

TEST(SharedMemorySegmentTest, CreateRefusesNoSizeAndNoKey) {
  SharedMemorySegment noSize(uniqueKey("nosize"));
  EXPECT_FALSE(noSize.create(0));
  EXPECT_FALSE(noSize.create(-4));
  EXPECT_FALSE(noSize.exists());
  EXPECT_FALSE(shmObjectPresent(noSize.getDataName()));
  SharedMemorySegment noKey("");
  EXPECT_FALSE(noKey.create(16));
  EXPECT_FALSE(noKey.exists());
}

TEST(SharedMemorySegmentTest, HeaderCountsAttachments) {
  SharedMemorySegment segment(uniqueKey("header"));
  ASSERT_TRUE(segment.create(100));
  ASSERT_TRUE(segment.attach(1));
  int32_t count = -1, size = -1;
  ASSERT_TRUE(segment.readHeader(count, size));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(size, 100);
  EXPECT_EQ(segment.size(), 100);
  ASSERT_NE(segment.data(), nullptr);
  segment.data()[99] = 7;

  SharedMemorySegment peer(segment.getKey());
  ASSERT_TRUE(peer.attach(0));
  EXPECT_EQ(peer.data()[99], 7);
  ASSERT_TRUE(peer.readHeader(count, size));
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(peer.detach());
  EXPECT_TRUE(peer.release());

  ASSERT_TRUE(segment.detach());
  EXPECT_EQ(segment.data(), nullptr);
  ASSERT_TRUE(segment.attach(1));
  ASSERT_TRUE(segment.detach());
  // The header is unmapped with the data; a fresh look shows (0, n).
  SharedMemorySegment look(segment.getKey());
  ASSERT_TRUE(look.attach(0));
  ASSERT_TRUE(look.readHeader(count, size));
  EXPECT_EQ(count, 1);  // the look itself
  EXPECT_EQ(size, 100);
  EXPECT_TRUE(look.detach());
  EXPECT_TRUE(look.release());
  EXPECT_TRUE(segment.release());
  EXPECT_FALSE(segment.exists());
}

// The size of a block is what is mapped, whatever the peer wrote into the header.
TEST(SharedMemorySegmentTest, HeaderClaimingMoreIsNotBelieved) {
  SharedMemorySegment peer(uniqueKey("claim"));
  ASSERT_TRUE(peer.create(64));
  ASSERT_TRUE(peer.attach(1));
  SharedMemorySegment ours(peer.getKey());
  ASSERT_TRUE(ours.attach(1));
  EXPECT_EQ(ours.size(), 64);
  ASSERT_TRUE(ours.detach());
  // The peer's header now claims a megabyte more.
  int fd = shm_open(("/" + peer.getRefName()).c_str(), O_RDWR, 0);
  ASSERT_GE(fd, 0);
  auto* header = static_cast<uint8_t*>(mmap(nullptr, 8, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
  close(fd);
  ASSERT_NE(header, MAP_FAILED);
  header[6] = 0x10;  // 1 MiB + 64
  munmap(header, 8);
  ASSERT_TRUE(ours.attach(1));
  int32_t count = 0, claimed = 0;
  ASSERT_TRUE(ours.readHeader(count, claimed));
  EXPECT_GT(claimed, 1 << 20);
  EXPECT_EQ(ours.size(), 64);
  ours.data()[63] = 1;
  EXPECT_TRUE(ours.detach());
  EXPECT_TRUE(ours.release());
}

TEST(SharedMemorySegmentTest, AttachToNothingFailsAndHoldsNothing) {
  SharedMemorySegment segment(uniqueKey("none"));
  EXPECT_FALSE(segment.attach(1));
  EXPECT_EQ(segment.data(), nullptr);
  EXPECT_FALSE(segment.isAttached());
  EXPECT_FALSE(segment.exists());
  EXPECT_EQ(segment.getLockDepth(), 0);
}

TEST(SharedMemorySegmentTest, BlockLivesWhileThePeerHoldsIt) {
  SharedMemorySegment ours(uniqueKey("peer"));
  ASSERT_TRUE(ours.create(16));
  ASSERT_TRUE(ours.attach(1));
  SharedMemorySegment peer(ours.getKey());
  ASSERT_TRUE(peer.attach(1));
  ASSERT_TRUE(ours.detach());
  ASSERT_TRUE(ours.release());
  EXPECT_TRUE(ours.exists());
  EXPECT_TRUE(peer.isAttached());
  ASSERT_TRUE(peer.detach());
  ASSERT_TRUE(peer.release());
  // The last one out unlinked all three objects.
  EXPECT_FALSE(ours.exists());
  EXPECT_FALSE(shmObjectPresent(ours.getDataName()));
  EXPECT_FALSE(shmObjectPresent(ours.getRefName()));
  EXPECT_FALSE(shmObjectPresent("sem." + ours.getLockName()));
}

// A holder that dies without cleaning up (as a crash would) no longer holds the block.
TEST(SharedMemorySegmentTest, CrashedHolderLeavesNoBlock) {
  const std::string key = uniqueKey("crash");
  SharedMemorySegment held(key);
  // No detach, no release, the semaphore still taken when it ends.
  PeerProcess holder({[&] { return held.create(32) && held.attach(1) && held.lock(); }});
  ASSERT_TRUE(holder.runStep());
  SharedMemorySegment segment(key);
  EXPECT_TRUE(segment.exists());
  // The holder has the semaphore: the wait is bounded.
  EXPECT_FALSE(segment.lock(0));
  EXPECT_EQ(segment.getLockDepth(), 0);
  holder.finish();
  EXPECT_FALSE(segment.exists());
  EXPECT_FALSE(shmObjectPresent(segment.getDataName()));
  // A new session starts with a fresh semaphore.
  ASSERT_TRUE(segment.create(32));
  ASSERT_TRUE(segment.attach(1));
  EXPECT_TRUE(segment.lock(0));
  segment.unlock();
  EXPECT_TRUE(segment.detach());
  EXPECT_TRUE(segment.release());
}

TEST(SharedMemorySegmentTest, NestedLocksReleaseTheSemaphoreOnce) {
  SharedMemorySegment ours(uniqueKey("nested"));
  ASSERT_TRUE(ours.create(16));
  ASSERT_TRUE(ours.attach(1));
  SharedMemorySegment peer(ours.getKey());
  ASSERT_TRUE(ours.lock());
  ASSERT_TRUE(ours.lock());
  EXPECT_EQ(ours.getLockDepth(), 2);
  ours.unlock();
  EXPECT_FALSE(peer.lock(0));
  ours.unlock();
  EXPECT_EQ(ours.getLockDepth(), 0);
  ASSERT_TRUE(peer.lock(0));
  // Still one count: while the peer holds it, we wait in vain.
  EXPECT_FALSE(ours.lock(0));
  // Unlocking what one does not hold gives nothing back.
  ours.unlock();
  EXPECT_FALSE(ours.lock(0));
  peer.unlock();
  EXPECT_TRUE(ours.lock(0));
  ours.unlock();
  EXPECT_TRUE(ours.detach());
}

}  // namespace

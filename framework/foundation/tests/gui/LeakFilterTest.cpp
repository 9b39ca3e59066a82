// The leak filter of the gui programs (tools/lsan.supp) passes the toolkit's own blocks and
// reports ours, also when the toolkit's main loop called the code that made them: the toolkit's
// frames lie under every event handler of ours.
#include "framework/testing/EventPump.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <dlfcn.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

struct Probe {
  int values[8];
};

// The probe's address, complemented so that the leak check finds no pointer to it.
uintptr_t s_hiddenProbe = 0;

// A source function of the toolkit's main loop: it makes a probe, keeps no pointer to it and
// asks not to be called again. Used only where the build has LeakSanitizer.
[[maybe_unused]] int makeProbe(void*) {
  s_hiddenProbe = ~reinterpret_cast<uintptr_t>(new Probe);
  return 0;
}

}  // namespace

TEST(LeakFilterTest, AnObjectLostInAToolkitCallbackIsReported) {
#if defined(__SANITIZE_ADDRESS__)
  // What the toolkit has left since it started is its own and passes.
  ASSERT_EQ(__lsan_do_recoverable_leak_check(), 0);
  // The main loop calls the function directly, as it calls the toolkit's handlers.
  using IdleAdd = unsigned (*)(int (*)(void*), void*);
  const auto idleAdd = reinterpret_cast<IdleAdd>(dlsym(RTLD_DEFAULT, "g_idle_add"));
  ASSERT_NE(idleAdd, nullptr);
  idleAdd(&makeProbe, nullptr);
  pumpEvents(2000, [] { return s_hiddenProbe != 0; });
  ASSERT_NE(s_hiddenProbe, 0u);
  EXPECT_NE(__lsan_do_recoverable_leak_check(), 0);
  delete reinterpret_cast<Probe*>(~s_hiddenProbe);
#else
  GTEST_SKIP() << "the build has no LeakSanitizer";
#endif
}

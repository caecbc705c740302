// SPDX-License-Identifier: MIT
#include "host/posix/end_clean_up.h"

#include <atomic>

namespace {

// Read by a signal handler: a lock-free atomic, so it is never seen half-written.
std::atomic<void (*)()> registered{nullptr};
static_assert(std::atomic<void (*)()>::is_always_lock_free);

}  // namespace

void RegisterEndCleanUp(void (*clean_up)()) { registered.store(clean_up); }

void RunEndCleanUp() {
  if (void (*clean_up)() = registered.load()) clean_up();
}

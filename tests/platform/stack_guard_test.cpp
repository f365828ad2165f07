#include "platform/stack_guard.h"

#include <gtest/gtest.h>

namespace {

// Recurses with a sizeable frame until the guard trips or max_depth is
// reached; returns the depth at which it stopped.
__attribute__((noinline)) int descend(const dos::StackGuard& guard, int depth, int max_depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (guard.exhausted() || depth >= max_depth) return depth;
  int reached = descend(guard, depth + 1, max_depth);
  return reached + (frame[0] & 0);  // keeps the frame live across the call
}

TEST(StackGuard, DeepRecursionTripsBeforeTheStackRunsOut) {
  dos::StackGuard guard;
  guard.mark(256 * 1024);
  // 100,000 frames of over 512 bytes would need 50 MiB: far past the 8 MiB
  // stack, so only the guard can stop this descent without a crash.
  int reached = descend(guard, 0, 100000);
  EXPECT_LT(reached, 100000);
  EXPECT_GT(reached, 100);  // it did not trip at once
}

TEST(StackGuard, ShallowRecursionDoesNotTrip) {
  dos::StackGuard guard;
  guard.mark();
  EXPECT_EQ(descend(guard, 0, 50), 50);
}

// The limit follows the process's stack limit: a quarter of a small stack,
// never more than the default.
TEST(StackGuard, LimitFollowsTheStackLimit) {
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_STACK, &saved), 0);
  struct Case {
    rlim_t stack;
    size_t limit;
  };
  const Case kCases[] = {
      {1u << 20, 256u << 10}, {4u << 20, 1u << 20},      {8u << 20, 2u << 20},
      {64u << 20, 2u << 20},  {RLIM_INFINITY, 2u << 20},
  };
  for (const Case& c : kCases) {
    if (saved.rlim_max != RLIM_INFINITY && c.stack > saved.rlim_max) continue;
    rlimit lowered = saved;
    lowered.rlim_cur = c.stack;
    ASSERT_EQ(setrlimit(RLIMIT_STACK, &lowered), 0) << c.stack;
    EXPECT_EQ(dos::StackGuard::limit_for_this_stack(), c.limit) << c.stack;
  }
  ASSERT_EQ(setrlimit(RLIMIT_STACK, &saved), 0);
}

TEST(StackGuard, UnmarkedGuardNeverTrips) {
  dos::StackGuard guard;
  EXPECT_FALSE(guard.exhausted());
}

}  // namespace

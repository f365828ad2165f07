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

TEST(StackGuard, UnmarkedGuardNeverTrips) {
  dos::StackGuard guard;
  EXPECT_FALSE(guard.exhausted());
}

}  // namespace

// Writes large pieces of output to their files on a thread of its own, so
// that a program goes on making its next block of text while the system
// takes in the last.
//
// A hand-over copies the text into one of the writer's own blocks and
// returns: the system's part of a write (finding and accounting the file's
// pages, then copying into them) costs several times the copy. The copy is
// made with stores that bypass the cache, so the caller's buffer stays in
// its core's cache and the block is not pulled back there from the writer's
// core when it is filled again; a block handed over as it is, to be filled
// again later, cost the caller more in cache traffic than the thread saved.
//
// Blocks are written in the order they were handed over, whatever file each
// goes to, so files that share one destination keep the order the program
// wrote them in. At most kBlocks blocks wait or are being written; a
// hand-over past that waits for the oldest, so memory stays bounded.
//
// A failed write sets the flag handed over with the text; what is queued
// after it for the same flag is dropped, as a unit whose write failed writes
// nothing more. Callers see the failure at their next hand-over or drain.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/buffer.h"

namespace dos {

class BlockWriter {
 public:
  static constexpr size_t kBlocks = 4;
  static constexpr size_t kBlockSize = 64 * 1024;

  BlockWriter() = default;
  ~BlockWriter();  // writes what is queued, then stops the thread
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  // Queues n bytes for fd (in pieces of a block at most) and returns once
  // they are copied. failed is set if a write fails; it must outlive the
  // writes (drain() before it goes). Without a thread to be had, the text is
  // written here.
  void hand_over(int fd, const char* data, size_t n, std::atomic<bool>* failed);

  // Waits until everything handed over has been written or dropped; a load
  // and a test when nothing is queued.
  void drain() {
    if (pending_.load(std::memory_order_acquire) != 0) wait_for_all();
  }

 private:
  struct Job {
    int fd;
    Buffer block;
    size_t n;
    std::atomic<bool>* failed;
  };

  bool start_thread();
  // A block to fill: a written one, else a new one while fewer than kBlocks
  // exist, else the next to be written, once it is. Called with lock_ held.
  Buffer take_block(std::unique_lock<std::mutex>& hold);
  void wait_for_all();
  void run();

  std::mutex lock_;
  std::condition_variable work_;  // a job was queued, or the end is asked
  std::condition_variable done_;  // a job was finished
  std::deque<Job> jobs_;          // waiting, oldest first
  std::vector<Buffer> spare_;     // written blocks, for reuse
  size_t blocks_ = 0;             // blocks made so far
  std::atomic<int> pending_{0};   // queued plus the one being written
  bool stopping_ = false;
  bool no_thread_ = false;  // the system refused one: write in the caller
  std::thread thread_;      // started at the first hand-over
};

// Copies n bytes to dst, which is aligned to 16, past the cache where the
// processor can.
void copy_past_cache(char* dst, const char* src, size_t n);

}  // namespace dos

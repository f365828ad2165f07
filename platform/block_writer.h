// Writes full output blocks to their files on a thread of its own, so that a
// program goes on making its next block while the system copies the last.
//
// Blocks are written in the order they were handed over, whatever file each
// goes to, so files that share one destination (standard output and standard
// error sent to one file) keep the order the program wrote them in. A block
// is a buffer the writer takes and replaces with an empty one of the same
// size: nothing is copied. At most kBlocksInFlight blocks wait; handing over
// one more waits for the oldest to be written, so memory stays bounded.
//
// A failed write sets the flag handed over with the block; the blocks queued
// after it for the same flag are dropped, as a unit whose write failed writes
// nothing more. Callers see the failure at their next hand-over or drain.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace dos {

class BlockWriter {
 public:
  static constexpr int kBlocksInFlight = 4;

  BlockWriter() = default;
  ~BlockWriter();  // writes what is queued, then stops the thread
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  // Queues the first n bytes of block for fd; block comes back as a buffer
  // of its former size to fill next (what it held is not kept). failed is set if the write fails;
  // it must outlive the write (drain() before it goes).
  void hand_over(int fd, std::vector<char>& block, size_t n, std::atomic<bool>* failed);

  // Waits until every block handed over has been written or dropped.
  void drain();

  // True when nothing is queued or being written: a cheap test, no lock.
  bool idle() const { return pending_.load(std::memory_order_acquire) == 0; }

 private:
  struct Job {
    int fd;
    std::vector<char> bytes;
    size_t n;
    std::atomic<bool>* failed;
  };

  void run();

  std::mutex lock_;
  std::condition_variable work_;          // a job was queued, or the end is asked
  std::condition_variable done_;          // a job was finished
  std::deque<Job> jobs_;                  // waiting, oldest first
  std::vector<std::vector<char>> spare_;  // written blocks, for reuse
  std::atomic<int> pending_{0};           // queued plus the one being written
  bool stopping_ = false;
  std::thread thread_;  // started at the first hand-over
};

// Writes n bytes to fd, going on after short writes and interruptions.
// False when the system refuses.
bool write_all(int fd, const char* data, size_t n);

}  // namespace dos

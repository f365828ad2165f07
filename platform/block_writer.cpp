/*
 * Passes output from callers to one writing thread through a queue of fixed-size blocks. hand_over
 * fills a block and queues it; run takes jobs from the front, writes them with the lock released
 * and returns each block to spare_, where take_block finds it. lock_ guards the queue, the spare
 * list and stopping_.
 */
#include "platform/block_writer.h"

#include <cstring>
#include <system_error>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/write_all.h"

namespace dos {

namespace {
void write_unless_failed(int fd, const char* data, size_t n, std::atomic<bool>* failed) {
  // The flag is not cleared here, so later jobs that share it skip their write.
  if (!failed->load() && !write_all(fd, data, n)) failed->store(true);
}
}  // namespace

void copy_past_cache(char* dst, const char* src, size_t n) {
#if defined(__SSE2__)
  size_t i = 0;
  for (; i + 64 <= n; i += 64) {
    const __m128i* s = reinterpret_cast<const __m128i*>(src + i);
    __m128i* d = reinterpret_cast<__m128i*>(dst + i);
    _mm_stream_si128(d, _mm_loadu_si128(s));
    _mm_stream_si128(d + 1, _mm_loadu_si128(s + 1));
    _mm_stream_si128(d + 2, _mm_loadu_si128(s + 2));
    _mm_stream_si128(d + 3, _mm_loadu_si128(s + 3));
  }
  // The tail is under 64 bytes: with n = 100, one round streams 64 and this copies 36.
  std::memcpy(dst + i, src + i, n - i);
  _mm_sfence();  // the streamed stores reach memory before the block is queued
#else
  std::memcpy(dst, src, n);
#endif
}

BlockWriter::~BlockWriter() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Set under the lock, so run cannot miss it between testing its condition and going to sleep.
    stopping_ = true;
  }
  work_.notify_one();
  if (thread_.joinable()) thread_.join();
}

bool BlockWriter::start_thread() {
  if (thread_.joinable()) return true;
  if (no_thread_) return false;
  try {
    thread_ = std::thread(&BlockWriter::run, this);
    return true;
  } catch (const std::system_error&) {
    no_thread_ = true;
    return false;
  }
}

Buffer BlockWriter::take_block(std::unique_lock<std::mutex>& hold) {
  if (spare_.empty() && blocks_ < kBlocks) {
    ++blocks_;
    return Buffer(kBlockSize);
  }
  done_.wait(hold, [&] { return !spare_.empty(); });
  Buffer block = std::move(spare_.back());
  spare_.pop_back();
  return block;
}

void BlockWriter::hand_over(int fd, const char* data, size_t n, std::atomic<bool>* failed) {
  std::unique_lock<std::mutex> hold(lock_);
  if (!start_thread()) {
    hold.unlock();
    write_unless_failed(fd, data, n, failed);
    return;
  }
  while (n > 0) {
    const size_t piece = n < kBlockSize ? n : kBlockSize;
    Buffer block = take_block(hold);
    // The block is in neither list now, so it can be filled unlocked while the thread finishes
    // other jobs.
    hold.unlock();
    copy_past_cache(block.data(), data, piece);
    hold.lock();
    jobs_.push_back(Job{fd, std::move(block), piece, failed});
    pending_.fetch_add(1, std::memory_order_release);
    work_.notify_one();
    data += piece;
    n -= piece;
  }
}

void BlockWriter::wait_for_all() {
  std::unique_lock<std::mutex> hold(lock_);
  done_.wait(hold, [&] { return pending_.load() == 0; });
}

void BlockWriter::run() {
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    work_.wait(hold, [&] { return !jobs_.empty() || stopping_; });
    // Queued jobs come before stopping_: the thread ends only once the queue is empty.
    if (jobs_.empty()) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    hold.unlock();
    write_unless_failed(job.fd, job.block.data(), job.n, job.failed);
    hold.lock();
    spare_.push_back(std::move(job.block));
    // Lowered after the write, so a drain that reads zero also sees a failed flag the write set.
    pending_.fetch_sub(1, std::memory_order_release);
    done_.notify_all();
  }
}

}  // namespace dos

#include "platform/block_writer.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace dos {

bool write_all(int fd, const char* data, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, data, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    data += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

BlockWriter::~BlockWriter() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    stopping_ = true;
  }
  work_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void BlockWriter::hand_over(int fd, std::vector<char>& block, size_t n, std::atomic<bool>* failed) {
  const size_t size = block.size();
  {
    std::unique_lock<std::mutex> hold(lock_);
    if (!thread_.joinable()) {
      try {
        thread_ = std::thread(&BlockWriter::run, this);
      } catch (const std::system_error&) {
        // No thread to be had: write in the caller, as an unthreaded
        // program would.
        hold.unlock();
        if (!failed->load() && !write_all(fd, block.data(), n)) failed->store(true);
        return;
      }
    }
    done_.wait(hold, [&] { return jobs_.size() < kBlocksInFlight; });
    jobs_.push_back(Job{fd, std::move(block), n, failed});
    pending_.fetch_add(1, std::memory_order_release);
    if (!spare_.empty()) {
      block = std::move(spare_.back());
      spare_.pop_back();
    }
  }
  work_.notify_one();
  block.resize(size);
}

void BlockWriter::drain() {
  if (idle()) return;
  std::unique_lock<std::mutex> hold(lock_);
  done_.wait(hold, [&] { return pending_.load() == 0; });
}

void BlockWriter::run() {
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    work_.wait(hold, [&] { return !jobs_.empty() || stopping_; });
    if (jobs_.empty()) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    hold.unlock();
    if (!job.failed->load() && !write_all(job.fd, job.bytes.data(), job.n)) {
      job.failed->store(true);
    }
    hold.lock();
    spare_.push_back(std::move(job.bytes));
    pending_.fetch_sub(1, std::memory_order_release);
    done_.notify_all();
  }
}

}  // namespace dos

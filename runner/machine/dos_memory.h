// DOS's memory blocks (INT 21h 48h, 49h, 4Ah) over the paragraphs the
// machine has: the environment's block and the program's, which holds the
// rest of its 64 KiB segment as DOS gives a .COM all there is. Each block
// has its arena header (MCB) in the paragraph before it, as on DOS, so a
// block made from free memory costs one paragraph more than it holds.
// The headers are kept here, not in emulated memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace runner {

class DosMemory {
 public:
  // The arena from the header at `first` up to (not including) `end`; it
  // starts as one free block.
  DosMemory(uint16_t first, uint16_t end);

  // Makes the block at `segment` (its header the paragraph before) of
  // `paragraphs` in use; the setup of the environment's and the program's
  // blocks. False when that space is not free.
  bool claim(uint16_t segment, uint16_t paragraphs);

  // 48h: the segment of a new block in *result; on error 8 the largest
  // free block's size there instead.
  uint16_t allocate(uint16_t paragraphs, uint16_t* result);
  // 49h: error 9 when `segment` is no block in use.
  uint16_t release(uint16_t segment);
  // 4Ah: shrinks or grows the block at `segment`; on error 8 *largest is
  // the most it can hold, error 9 when `segment` is no block in use.
  uint16_t resize(uint16_t segment, uint16_t paragraphs, uint16_t* largest);

 private:
  struct Block {
    uint16_t header;      // the segment of its header; the block starts one after
    uint32_t paragraphs;  // what it holds
    bool used;
  };
  size_t find(uint16_t segment) const;
  void split(size_t index, uint32_t paragraphs);
  void merge_free();
  std::vector<Block> blocks_;  // in order of address, covering the arena
};

}  // namespace runner

/*
 * Hands out emulated paragraphs from an ordered list in which each block's header + 1 + paragraphs
 * gives the next block's header. Claiming and allocating cut a free block with split; releasing
 * and resizing end in merge_free, so no two free neighbours outlast a successful call. Only the
 * list changes; emulated memory is not touched.
 */
#include "runner/machine/dos_memory.h"

#include <algorithm>

#include "runner/machine/dos_files.h"

namespace runner {

DosMemory::DosMemory(uint16_t first, uint16_t end)
    : blocks_{{first, static_cast<uint32_t>(end - first - 1), false}} {}

size_t DosMemory::find(uint16_t segment) const {
  for (size_t i = 0; i < blocks_.size(); ++i) {
    if (blocks_[i].used && blocks_[i].header + 1 == segment) return i;
  }
  return blocks_.size();
}

// Cuts block `index` to `paragraphs`; what is left past it, less a header,
// becomes a free block (a header alone holds a block of size zero).
void DosMemory::split(size_t index, uint32_t paragraphs) {
  // Needs paragraphs <= b.paragraphs, or the subtraction below wraps. A block with header 100h
  // holding FFh, cut to 10h, leaves a free one with header 111h holding EEh.
  Block& b = blocks_[index];
  if (b.paragraphs == paragraphs) return;
  Block rest{static_cast<uint16_t>(b.header + 1 + paragraphs), b.paragraphs - paragraphs - 1,
             false};
  // Set before the insert, which may move the vector's storage and leave b dangling.
  b.paragraphs = paragraphs;
  blocks_.insert(blocks_.begin() + static_cast<long>(index) + 1, rest);
}

void DosMemory::merge_free() {
  for (size_t i = 0; i + 1 < blocks_.size();) {
    if (!blocks_[i].used && !blocks_[i + 1].used) {
      blocks_[i].paragraphs += 1 + blocks_[i + 1].paragraphs;
      // i stays put, so a run of several free blocks collapses into one.
      blocks_.erase(blocks_.begin() + static_cast<long>(i) + 1);
    } else {
      ++i;
    }
  }
}

bool DosMemory::claim(uint16_t segment, uint16_t paragraphs) {
  for (size_t i = 0; i < blocks_.size(); ++i) {
    Block& b = blocks_[i];
    uint32_t start = b.header + 1u, end = start + b.paragraphs;
    if (b.used || segment < start || segment + uint32_t{paragraphs} > end) continue;
    if (segment > start) {
      // The free space before it keeps a block of its own.
      split(i, segment - start - 1);
      // The cut put the claimed block's header at segment - 1, one entry further on.
      ++i;
    }
    split(i, paragraphs);
    blocks_[i].used = true;
    return true;
  }
  return false;
}

uint16_t DosMemory::allocate(uint16_t paragraphs, uint16_t* result) {
  uint32_t largest = 0;
  for (size_t i = 0; i < blocks_.size(); ++i) {
    if (blocks_[i].used) continue;
    // First fit: the lowest free block that is large enough is taken.
    if (blocks_[i].paragraphs >= paragraphs) {
      split(i, paragraphs);
      blocks_[i].used = true;
      *result = static_cast<uint16_t>(blocks_[i].header + 1);
      return 0;
    }
    largest = std::max(largest, blocks_[i].paragraphs);
  }
  *result = static_cast<uint16_t>(largest);
  return kDosInsufficientMemory;
}

uint16_t DosMemory::release(uint16_t segment) {
  size_t i = find(segment);
  if (i == blocks_.size()) return kDosInvalidBlock;
  blocks_[i].used = false;
  merge_free();
  return 0;
}

uint16_t DosMemory::resize(uint16_t segment, uint16_t paragraphs, uint16_t* largest) {
  size_t i = find(segment);
  if (i == blocks_.size()) return kDosInvalidBlock;
  Block& b = blocks_[i];
  if (paragraphs > b.paragraphs) {
    bool next_free = i + 1 < blocks_.size() && !blocks_[i + 1].used;
    uint32_t most = b.paragraphs + (next_free ? 1 + blocks_[i + 1].paragraphs : 0);
    if (paragraphs > most) {
      *largest = static_cast<uint16_t>(most);
      return kDosInsufficientMemory;
    }
    if (next_free) {
      // Takes the whole neighbour, header included; split then gives back the excess.
      b.paragraphs = most;
      blocks_.erase(blocks_.begin() + static_cast<long>(i) + 1);
    }
  }
  split(i, paragraphs);
  // After a shrink, the freed tail may lie against another free block.
  merge_free();
  return 0;
}

}  // namespace runner

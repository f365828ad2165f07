// The file side of the emulated DOS: one host folder seen as drive C:, and
// the program's handle table. Names and results follow the DOS file
// services (INT 21h 3Ch..43h, 4Eh/4Fh, 56h) but nothing here knows about
// registers or emulated memory, so the class is tested on its own.
//
// The sandbox: every name is resolved component by component from a
// descriptor of the root folder with openat(O_NOFOLLOW), never as a host
// path, so ".." above the root, host paths, symbolic links (followed
// nowhere, inside or out), device files, FIFOs and DOS device names all stay
// out of reach. A host entry is visible only under a valid 8.3 name.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runner/machine/emulator.h"

namespace runner {

// DOS error codes as the services return them in AX with carry set.
constexpr uint16_t kDosInvalidFunction = 0x01;
constexpr uint16_t kDosFileNotFound = 0x02;
constexpr uint16_t kDosPathNotFound = 0x03;
constexpr uint16_t kDosTooManyOpenFiles = 0x04;
constexpr uint16_t kDosAccessDenied = 0x05;
constexpr uint16_t kDosInvalidHandle = 0x06;
constexpr uint16_t kDosInvalidAccessCode = 0x0C;
constexpr uint16_t kDosInvalidDrive = 0x0F;
constexpr uint16_t kDosInsufficientMemory = 0x08;
constexpr uint16_t kDosInvalidBlock = 0x09;
constexpr uint16_t kDosRemoveCurrentFolder = 0x10;
constexpr uint16_t kDosNoMoreFiles = 0x12;
constexpr uint16_t kDosFileExists = 0x50;
// Not a DOS code: a read of standard input outlasted the run's time limit,
// which ends the run.
constexpr uint16_t kDosReadTimedOut = 0xFFFF;

// File attributes.
constexpr uint8_t kAttrReadOnly = 0x01;
constexpr uint8_t kAttrHidden = 0x02;
constexpr uint8_t kAttrSystem = 0x04;
constexpr uint8_t kAttrVolume = 0x08;
constexpr uint8_t kAttrDirectory = 0x10;
constexpr uint8_t kAttrArchive = 0x20;

constexpr int kMaxHandles = 20;               // per program, as the PSP's handle table
constexpr size_t kMaxDosPath = 127;           // characters of a name passed to a service
constexpr int kSearchSlots = 16;              // find first/next searches that can be continued
constexpr size_t kMaxSearchEntries = 0xFFFF;  // entries one search can step through

// The disk transfer area a find first/next fills, as DOS lays it out.
constexpr size_t kDtaSize = 0x2B;
constexpr size_t kDtaAttribute = 0x15;
constexpr size_t kDtaTime = 0x16;
constexpr size_t kDtaDate = 0x18;
constexpr size_t kDtaFileSize = 0x1A;
constexpr size_t kDtaName = 0x1E;
// The reserved first 21 bytes carry the search's own state, as on DOS:
// drive, the pattern in directory form, the attributes asked for, then the
// next entry's index, and the slot and its tag that hold the entries.
constexpr size_t kDtaPattern = 0x01;
constexpr size_t kDtaSearchAttr = 0x0C;
constexpr size_t kDtaIndex = 0x0D;
constexpr size_t kDtaSlot = 0x0F;
constexpr size_t kDtaTag = 0x11;

// A service's answer: on success `value` (AX, or DX:AX for a position),
// otherwise a DOS error code.
struct DosResult {
  uint16_t error = 0;
  uint32_t value = 0;
  bool ok() const { return error == 0; }
};

// A host time as DOS stores it in a directory entry (local time; before
// 1980 reads as 1 January 1980, after 2107 as its last second).
struct DosStamp {
  uint16_t time = 0;  // hour << 11 | minute << 5 | second / 2
  uint16_t date = 0;  // (year - 1980) << 9 | month << 5 | day
};
DosStamp dos_stamp(time_t when);

// A name in the 11-byte directory form ("NAME    EXT"), upper case.
// Returns false for a name DOS would refuse; a longer name part or
// extension is cut to 8 and 3 characters as DOS does. `wildcards` lets "?"
// through and expands "*" to the rest of its field.
bool dos_directory_form(const std::string& name, bool wildcards, char form[11]);

// Whether an entry in directory form matches a pattern in directory form.
bool dos_matches(const char pattern[11], const char name[11]);

// What a run may do to the files of drive C:. A file may not grow past
// `file_size` bytes, and the run may not write more than `written` bytes in
// all, the stretches a file grows by without being written (a write or a
// truncation past its end) counted with the bytes written: a write past a
// limit writes what fits, as on a full disk. A regular file with more than
// one link (a hard link placed in the folder reaches a file outside it) is
// refused as a symbolic link is, unless `linked_files`.
struct DriveLimits {
  uint64_t file_size = uint64_t{32} << 20;
  uint64_t written = uint64_t{256} << 20;
  bool linked_files = false;
  const char* tool = "vek86";  // the name the message of a cut write starts with
};

class DosFiles {
 public:
  // Handles 0..4 are open: 0 reads standard input, 1 writes standard
  // output, 2 and 4 write standard error (4 stands for the printer), 3 (the
  // auxiliary device) reads nothing and drops what is written.
  explicit DosFiles(DosIo& io);
  ~DosFiles();
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;

  // Makes `folder` drive C:. "" leaves the machine without a drive folder:
  // every name is then "path not found". False, with a message, when the
  // folder cannot be opened.
  bool open_root(const std::string& folder, std::string* error);
  void set_limits(const DriveLimits& limits) { limits_ = limits; }

  DosResult create(const std::string& name, uint16_t attributes);          // 3Ch
  DosResult open(const std::string& name, uint8_t mode);                   // 3Dh
  DosResult close(uint16_t handle);                                        // 3Eh
  DosResult read(uint16_t handle, uint8_t* buffer, uint16_t count);        // 3Fh
  DosResult write(uint16_t handle, const uint8_t* data, uint16_t count);   // 40h
  DosResult remove(const std::string& name);                               // 41h
  DosResult seek(uint16_t handle, uint8_t method, uint32_t offset);        // 42h
  DosResult get_attributes(const std::string& name);                       // 43h AL=0
  DosResult set_attributes(const std::string& name, uint16_t attributes);  // 43h AL=1
  DosResult rename(const std::string& from, const std::string& to);        // 56h
  // 4Eh and 4Fh: fill the DTA with the next matching entry.
  DosResult find_first(const std::string& pattern, uint16_t attributes, uint8_t dta[kDtaSize]);
  DosResult find_next(uint8_t dta[kDtaSize]);

  DosResult create_new(const std::string& name, uint16_t attributes);  // 5Bh
  DosResult make_folder(const std::string& name);                      // 39h
  DosResult remove_folder(const std::string& name);                    // 3Ah
  DosResult change_folder(const std::string& name);                    // 3Bh
  // 47h: the current folder from the root, "" at the root ("SUB\\DEEPER").
  std::string current_folder() const;
  DosResult device_info(uint16_t handle) const;                  // 44h AL=0
  DosResult duplicate(uint16_t handle);                          // 45h
  DosResult force_duplicate(uint16_t handle, uint16_t target);   // 46h
  DosResult file_stamp(uint16_t handle, DosStamp* stamp) const;  // 57h AL=0
  DosResult set_file_stamp(uint16_t handle, DosStamp stamp);     // 57h AL=1
  bool valid(uint16_t handle) const;
  // 36h: the free and the whole space of the host's file system.
  void space(uint64_t* free_bytes, uint64_t* total_bytes) const;

  // The folder entries read since the last call: a name that is not there
  // as written is looked for in its whole folder (in any letter case), and a
  // search lists one, so a program pays for what its names make the host
  // read.
  uint64_t take_scanned();

  // Whether `handle` is open on the program's standard output or error, so
  // a failed write there is the host's output failing.
  bool is_output_stream(uint16_t handle) const;

 private:
  enum class Kind : uint8_t { kFree, kInput, kOutput, kError, kAux, kFile };
  struct Handle {
    Kind kind = Kind::kFree;
    uint8_t access = 0;  // 0 read, 1 write, 2 both
    int fd = -1;
    bool written = false;  // something was written through the handle
  };
  // One entry a search found, ready for the DTA.
  struct Found {
    char form[11];
    uint8_t attributes;
    DosStamp stamp;
    uint32_t size;
  };
  struct Search {
    uint32_t tag = 0;  // 0: free
    std::vector<Found> entries;
  };
  struct Resolved;

  DosResult resolve(const std::string& name, Resolved* out) const;
  DosResult resolve_existing(const std::string& name, Resolved* out) const;
  DosResult resolve_folder(const std::string& name, std::vector<std::string>* parts) const;
  int free_handle() const;
  DosResult install(int fd, uint8_t access);
  void fill_dta(const Search& search, size_t index, uint8_t dta[kDtaSize]) const;
  // Names the drive's limits on standard error, the first time one cuts a
  // write short.
  void report_limit();
  // Whether an entry is a regular file refused for its other links.
  bool is_linked(mode_t mode, nlink_t links) const;

  DosIo& io_;
  int root_ = -1;
  Handle handles_[kMaxHandles];
  Search searches_[kSearchSlots];
  uint32_t next_tag_ = 1;
  std::vector<std::string> current_;  // the current folder's path from the root
  mutable uint64_t scanned_ = 0;      // folder entries read, for take_scanned
  DriveLimits limits_;
  uint64_t written_ = 0;         // counted against limits_.written
  bool limit_reported_ = false;  // the first write a limit cut short is named
};

}  // namespace runner

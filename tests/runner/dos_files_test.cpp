// The drive and handle table on their own, on a scratch folder: names,
// handles, errors, searches and the sandbox's refusals.
#include "runner/machine/dos_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>

#include "run_helpers.h"
#include "runner/tools.h"

namespace {

namespace fs = std::filesystem;
using runner::DosFiles;
using runner::DosResult;

// Gives the eleven columns as a string, so a row can compare them with a padded literal. "refused"
// has seven characters and so can never equal a real form.
std::string form_text(const std::string& name, bool wildcards) {
  char form[11];
  // The form has no terminating zero, so the length 11 must be given when the string is built.
  return runner::dos_directory_form(name, wildcards, form) ? std::string(form, 11) : "refused";
}

TEST(DosNames, DirectoryFormAsDosParsesNames) {
  struct Case {
    const char* name;
    bool wildcards;
    const char* form;
  };
  // The name fills eight columns and the extension three, padded with spaces, and the dot is not
  // stored: "Prog.c" is PROG, four spaces, C, two spaces. A star fills the rest of its own field
  // with question marks, so "*" leaves the extension blank while "*.*" fills all eleven columns.
  const Case kCases[] = {
      {"a.txt", false, "A       TXT"},
      {"Prog.c", false, "PROG    C  "},
      {"noext", false, "NOEXT      "},
      {"trail.", false, "TRAIL      "},
      {"verylongname.text", false, "VERYLONGTEX"},  // cut to 8.3 as DOS does
      {"a_b-c!{}.$~@", false, "A_B-C!{}$~@"},
      {"*.*", true, "???????????"},
      {"*", true, "????????   "},
      {"a*.t*", true, "A???????T??"},
      {"ab*cd.x", true, "AB??????X  "},  // what follows a star in its field is ignored
      {"?.c", true, "?       C  "},
      {"*.txt", false, "refused"},
      {"a?", false, "refused"},
      {"a.b.c", false, "refused"},
      {".txt", false, "refused"},
      {"", false, "refused"},
      {".", false, "refused"},
      {"a b", false, "refused"},
      {"a+b", false, "refused"},
      {"a;b", false, "refused"},
      {"a\x01", false, "refused"},
      {"a[1]", false, "refused"},
  };
  for (const Case& c : kCases) EXPECT_EQ(form_text(c.name, c.wildcards), c.form) << c.name;
}

TEST(DosNames, PatternsMatchFieldByField) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case kCases[] = {
      {"*.*", "A.TXT", true},    {"*.*", "NOEXT", true},   {"*", "NOEXT", true},
      {"*", "A.TXT", false},     {"?.TXT", "A.TXT", true}, {"?.TXT", "AB.TXT", false},
      {"A?.TXT", "A.TXT", true},  // "?" also matches the padding
      {"A*.C", "ABC.C", true},   {"A*.C", "B.C", false},   {"*.T?T", "X.TXT", true},
      {"*.T?T", "X.TT", false},  {"*.T??", "X.T", true},   {"B.TXT", "B.TXT", true},
  };
  for (const Case& c : kCases) {
    char pattern[11], name[11];
    // Both conversions are asserted, because the arrays hold nothing defined until they succeed.
    // Only the pattern may contain wildcards.
    ASSERT_TRUE(runner::dos_directory_form(c.pattern, true, pattern));
    ASSERT_TRUE(runner::dos_directory_form(c.name, false, name));
    EXPECT_EQ(runner::dos_matches(pattern, name), c.matches) << c.pattern << " " << c.name;
  }
}

// Local time is UTC while one lives, so stamps can be written by hand.
class UtcZone {
 public:
  // Copies the old value before changing it, since setenv may invalidate the pointer that getenv
  // returned.
  UtcZone() {
    const char* saved = std::getenv("TZ");
    had_ = saved != nullptr;
    if (had_) old_ = saved;
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the changed TZ at once; the destructor needs the same call after
    // putting the old value back.
    tzset();
  }
  // Puts back exactly what was there: a TZ that was unset is removed again and not left as an
  // empty string, which the C library treats differently.
  ~UtcZone() {
    if (had_) {
      setenv("TZ", old_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  bool had_;
  std::string old_;
};

// The time word holds hours from bit 11, minutes from bit 5 and seconds halved below that; the
// date word holds years since 1980 from bit 9, the month from bit 5 and the day. 13:45:07
// therefore ends in 3 (7 / 2 rounded down), and 2024 is stored as 44.
TEST(DosNames, StampsPackLocalTimeAsDirectoryEntries) {
  // Must live before the first stamp is taken, because the expected words are written for UTC.
  UtcZone utc;
  struct Case {
    time_t when;
    uint16_t time, date;
  };
  // Times outside the range are held at its ends and do not wrap. The last row is 2108-01-02
  // 00:00:00, yet it gives the same words as 2107-12-31 23:59:59, whose 29 stands for second 58.
  const Case kCases[] = {
      {1709214307, 13 << 11 | 45 << 5 | 3, 44 << 9 | 2 << 5 | 29},       // 2024-02-29 13:45:07
      {315532800, 0, 0 << 9 | 1 << 5 | 1},                               // 1980-01-01 00:00:00
      {0, 0, 1 << 5 | 1},                                                // 1970: the earliest date
      {4354819199LL, 23 << 11 | 59 << 5 | 29, 127 << 9 | 12 << 5 | 31},  // 2107-12-31 23:59:59
      {4354819200LL + 86400, 23 << 11 | 59 << 5 | 29, 127 << 9 | 12 << 5 | 31},  // beyond
  };
  for (const Case& c : kCases) {
    runner::DosStamp stamp = runner::dos_stamp(c.when);
    EXPECT_EQ(stamp.time, c.time) << c.when;
    EXPECT_EQ(stamp.date, c.date) << c.when;
  }
}

// A search whose DTA is not looked at.
DosResult find_first(DosFiles& files, const char* pattern, uint16_t attributes) {
  // The state of the search goes with this array on return, so a caller can use the error but
  // cannot continue the search.
  uint8_t dta[runner::kDtaSize];
  return files.find_first(pattern, attributes, dta);
}

// A scratch folder holding the drive's folder "root", with files made by
// the host, and a DosFiles on it.
struct Drive {
  // The order of the members matters: root is computed from scratch and files is built on io, so
  // each must come after what it uses. Destruction runs the other way, and files goes before the
  // io it was given.
  runner_test::Scratch scratch;
  // The text is what the program finds on its standard input, handle 0.
  runner::MemoryIo io{"typed"};
  DosFiles files{io};
  std::string root = scratch.path("root");

  // The folder has to exist before open_root is called. A failure is recorded with ADD_FAILURE
  // because the ASSERT macros return from the function and cannot be used in a constructor; the
  // test body therefore still runs.
  Drive() {
    fs::create_directory(root);
    std::string error;
    if (!files.open_root(root, &error)) ADD_FAILURE() << error;
  }
  // A host path with the case kept as given, for looking at the folder without going through
  // DosFiles.
  std::string path(const std::string& name) const { return root + "/" + name; }
  void put(const std::string& name, const std::string& text) const {
    runner::write_file(path(name), text);
  }
  // Tells a file that cannot be read from an empty one, which gives "".
  std::string get(const std::string& name) const {
    std::string text;
    return runner::read_file(path(name), &text) ? text : "<missing>";
  }
  // Checks the result and returns its handle. The check does not stop the test, so after a failure
  // the later lines work on a meaningless handle and may fail too.
  uint16_t handle(const DosResult& r) const {
    EXPECT_TRUE(r.ok()) << r.error;
    return static_cast<uint16_t>(r.value);
  }
  // Returns the bytes actually read, so a short read gives a shorter string and the end of the
  // file gives "". A refusal becomes text such as "error 5", which lets one comparison cover both
  // outcomes.
  std::string read(uint16_t h, uint16_t count) {
    std::string text(count, '\0');
    DosResult r = files.read(h, reinterpret_cast<uint8_t*>(&text[0]), count);
    if (!r.ok()) return "error " + std::to_string(r.error);
    text.resize(r.value);
    return text;
  }
  // The count is 16 bits wide, as in DOS, so the text must stay below 65536 bytes. A length of
  // exactly 65536 would become 0, and a write of 0 bytes sets the file's length instead of
  // writing.
  DosResult write(uint16_t h, const std::string& text) {
    return files.write(h, reinterpret_cast<const uint8_t*>(text.data()),
                       static_cast<uint16_t>(text.size()));
  }
};

TEST(DosFiles, CreateWriteSeekReadTruncateClose) {
  Drive d;
  uint16_t h = d.handle(d.files.create("new.txt", 0));
  EXPECT_EQ(h, 5);  // the first handle after the five standard ones
  EXPECT_EQ(d.write(h, "hello, world").value, 12u);
  EXPECT_EQ(d.files.seek(h, 0, 0).value, 0u);
  EXPECT_EQ(d.read(h, 5), "hello");
  // Five bytes have been read, so moving on by 2 gives 7, just past the comma and the space.
  EXPECT_EQ(d.files.seek(h, 1, 2).value, 7u);  // from the current position
  EXPECT_EQ(d.read(h, 100), "world");
  EXPECT_EQ(d.read(h, 100), "");                                       // at the end
  // A negative distance travels as its 32-bit two's complement; from the end of 12 bytes, -5 leads
  // to 7 again.
  EXPECT_EQ(d.files.seek(h, 2, static_cast<uint32_t>(-5)).value, 7u);  // from the end
  EXPECT_EQ(d.read(h, 2), "wo");
  EXPECT_EQ(d.files.seek(h, 0, 5).value, 5u);
  EXPECT_TRUE(d.write(h, "").ok());  // writing nothing cuts the file here
  // Seeking past the end succeeds. The empty write that follows then sets the length to 20, which
  // is the five letters and fifteen zero bytes checked below.
  EXPECT_EQ(d.files.seek(h, 0, 20).value, 20u);
  EXPECT_TRUE(d.write(h, "").ok());  // or extends it
  EXPECT_TRUE(d.files.close(h).ok());
  // The first close freed the entry, so the number no longer names a file.
  EXPECT_EQ(d.files.close(h).error, runner::kDosInvalidHandle);
  EXPECT_EQ(d.get("NEW.TXT"),
            std::string("hello") + std::string(15, '\0'));  // upper-case host name

  // Create truncates an existing file; open keeps it and starts at 0.
  d.put("keep.txt", "kept text");
  h = d.handle(d.files.open("KEEP.TXT", 2));
  // Replaces one byte in place; the other eight stay because open does not truncate.
  EXPECT_EQ(d.write(h, "K").value, 1u);
  EXPECT_TRUE(d.files.close(h).ok());
  EXPECT_EQ(d.get("keep.txt"), "Kept text");
  h = d.handle(d.files.create("Keep.Txt", 0));
  EXPECT_TRUE(d.files.close(h).ok());
  EXPECT_EQ(d.get("keep.txt"), "");
  EXPECT_FALSE(fs::exists(d.path("KEEP.TXT")));  // the existing file, not a second one
}

TEST(DosFiles, OpenModesAllowOnlyTheirDirection) {
  Drive d;
  d.put("data.bin", "abc");
  uint16_t r = d.handle(d.files.open("DATA.BIN", 0));
  uint16_t w = d.handle(d.files.open("DATA.BIN", 1));
  // The low bits of 0x42 are 2, read and write; the 4 above them is the sharing mode.
  uint16_t rw = d.handle(d.files.open("DATA.BIN", 0x42));  // sharing bits are ignored
  EXPECT_EQ(d.read(r, 3), "abc");
  EXPECT_EQ(d.write(r, "x").error, runner::kDosAccessDenied);
  EXPECT_EQ(d.read(w, 3), "error 5");
  EXPECT_EQ(d.write(w, "X").value, 1u);
  // The handles have their own positions but share one file, so this one starts at 0 and sees the
  // X just written through the write-only handle.
  EXPECT_EQ(d.read(rw, 3), "Xbc");
  EXPECT_EQ(d.files.open("DATA.BIN", 3).error, runner::kDosInvalidAccessCode);
}

TEST(DosFiles, NamesMatchWithoutCaseThroughFoldersAndSeparators) {
  Drive d;
  fs::create_directories(d.path("Sub/deeper"));
  d.put("Sub/deeper/note.txt", "deep");
  d.put("top.txt", "top");
  // All of these must lead to the same file although the host folders are in mixed case. Both
  // separators, a drive letter with or without a root separator, and single and double dots are
  // taken on the way, and TXTFILE is cut to TXT before the search.
  const char* kNames[] = {
      "SUB\\DEEPER\\NOTE.TXT",
      "sub/deeper/note.txt",
      "\\Sub\\Deeper\\Note.Txt",
      "C:\\SUB\\DEEPER\\NOTE.TXT",
      "c:sub/deeper/note.txt",
      "SUB\\.\\DEEPER\\NOTE.TXT",
      "SUB\\DEEPER\\..\\DEEPER\\NOTE.TXT",
      "SUB\\DEEPER\\NOTE.TXTFILE",  // cut to 8.3
  };
  for (const char* name : kNames) {
    DosResult r = d.files.open(name, 0);
    ASSERT_TRUE(r.ok()) << name << " error " << r.error;
    EXPECT_EQ(d.read(static_cast<uint16_t>(r.value), 10), "deep") << name;
    d.files.close(static_cast<uint16_t>(r.value));
  }
  // Two dots are allowed as long as they stay within the drive: from SUB they lead back to the
  // root.
  DosResult r = d.files.open("SUB\\..\\TOP.TXT", 0);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(d.read(static_cast<uint16_t>(r.value), 10), "top");
}

TEST(DosFiles, StandardHandlesAreTheProgramsStreams) {
  Drive d;
  // Takes only part of "typed"; a read on a stream returns no more than was asked for.
  EXPECT_EQ(d.read(0, 3), "typ");
  EXPECT_EQ(d.write(1, "out").value, 3u);
  EXPECT_EQ(d.write(2, "err,").value, 4u);
  EXPECT_EQ(d.write(4, "prn").value, 3u);  // the printer handle writes to standard error
  EXPECT_EQ(d.write(3, "aux").value, 3u);  // the auxiliary device takes and drops it
  EXPECT_EQ(d.read(3, 5), "");
  EXPECT_EQ(d.write(0, "x").error, runner::kDosAccessDenied);
  EXPECT_EQ(d.read(1, 1), "error 5");
  // A stream has no position, so the seek reports 0 whatever distance is asked for and gives no
  // error.
  EXPECT_EQ(d.files.seek(1, 0, 100).value, 0u);
  EXPECT_EQ(d.io.out(), "out");
  EXPECT_EQ(d.io.err(), "err,prn");
  EXPECT_TRUE(d.files.is_output_stream(1));
  EXPECT_FALSE(d.files.is_output_stream(0));

  // A closed standard handle is free: the next open takes it, as DOS
  // redirection does.
  EXPECT_TRUE(d.files.close(1).ok());
  EXPECT_EQ(d.write(1, "x").error, runner::kDosInvalidHandle);
  EXPECT_EQ(d.handle(d.files.create("OUT.TXT", 0)), 1);
  EXPECT_EQ(d.write(1, "to file").value, 7u);
  // Handle 1 now means the file, so nothing more reaches the program's output stream.
  EXPECT_EQ(d.io.out(), "out");
  // The handle is still open here, so the bytes must be visible to the host without waiting for a
  // close.
  EXPECT_EQ(d.get("OUT.TXT"), "to file");
}

TEST(DosFiles, TwentyHandlesAtMost) {
  Drive d;
  d.put("f", "");
  // With the five standard handles taken, 5 to 19 are free, which makes fifteen opens. They come
  // in rising order because the lowest free number is given out first.
  for (int h = 5; h < runner::kMaxHandles; ++h) {
    EXPECT_EQ(d.handle(d.files.open("F", 0)), h);  // at the limit
  }
  EXPECT_EQ(d.files.open("F", 0).error, runner::kDosTooManyOpenFiles);  // one past it
  EXPECT_EQ(d.files.create("G", 0).error, runner::kDosTooManyOpenFiles);
  // The refusal must come before the file is made, or a failed create would leave an empty G
  // behind.
  EXPECT_FALSE(fs::exists(d.path("G")));
  // Leaves a gap in the middle of a full table; the next open has to find it.
  EXPECT_TRUE(d.files.close(9).ok());
  EXPECT_EQ(d.handle(d.files.open("F", 0)), 9);
  EXPECT_EQ(d.files.close(20).error, runner::kDosInvalidHandle);
  // The handle is checked before the buffer, which is why a null pointer can be passed here.
  EXPECT_EQ(d.files.read(0xFFFF, nullptr, 0).error, runner::kDosInvalidHandle);
}

// Each row: an operation on a drive holding A.TXT, RO.TXT (read-only),
// folder SUB with IN.TXT, and the DOS error it must give (0 for success).
TEST(DosFiles, ErrorsAreTheOnesDosGives) {
  struct Case {
    const char* what;
    std::function<DosResult(DosFiles&)> run;
    uint16_t error;
  };
  using F = DosFiles&;
  // The codes separate three situations: 2 when the last name is not found, 3 when a folder on the
  // way is missing or a name is malformed, and 5 when the thing exists but may not be used so. A
  // pattern gives 2 to open or delete but 3 to create or as a new name. Renaming A.TXT to a.txt
  // counts as renaming onto an existing file, since case is ignored.
  const Case kCases[] = {
      {"open missing", [](F f) { return f.open("NONE.TXT", 0); }, 2},
      {"open in a missing folder", [](F f) { return f.open("NONE\\A.TXT", 0); }, 3},
      {"open through a file", [](F f) { return f.open("A.TXT\\B", 0); }, 3},
      {"open a folder", [](F f) { return f.open("SUB", 0); }, 5},
      {"open the root", [](F f) { return f.open("\\", 0); }, 5},
      {"open a pattern", [](F f) { return f.open("*.TXT", 0); }, 2},
      {"open a bad name", [](F f) { return f.open("A+B.TXT", 0); }, 3},
      {"open an empty name", [](F f) { return f.open("", 0); }, 3},
      {"open a name ending in \\", [](F f) { return f.open("SUB\\", 0); }, 3},
      {"open with doubled \\", [](F f) { return f.open("SUB\\\\IN.TXT", 0); }, 3},
      {"open read-only to write", [](F f) { return f.open("RO.TXT", 1); }, 5},
      {"open read-only to read", [](F f) { return f.open("RO.TXT", 0); }, 0},
      {"create over read-only", [](F f) { return f.create("RO.TXT", 0); }, 5},
      {"create a pattern", [](F f) { return f.create("A?.TXT", 0); }, 3},
      {"create in a missing folder", [](F f) { return f.create("NONE\\A.TXT", 0); }, 3},
      {"create over a folder", [](F f) { return f.create("SUB", 0); }, 5},
      {"create a folder", [](F f) { return f.create("NEW", runner::kAttrDirectory); }, 5},
      {"delete", [](F f) { return f.remove("A.TXT"); }, 0},
      {"delete missing", [](F f) { return f.remove("NONE.TXT"); }, 2},
      {"delete read-only", [](F f) { return f.remove("RO.TXT"); }, 5},
      {"delete a folder", [](F f) { return f.remove("SUB"); }, 5},
      {"delete a pattern", [](F f) { return f.remove("*.*"); }, 2},
      {"rename", [](F f) { return f.rename("A.TXT", "B.TXT"); }, 0},
      {"rename into a folder", [](F f) { return f.rename("A.TXT", "SUB\\B.TXT"); }, 0},
      {"rename missing", [](F f) { return f.rename("NONE.TXT", "B.TXT"); }, 2},
      {"rename onto a file", [](F f) { return f.rename("A.TXT", "SUB\\IN.TXT"); }, 5},
      {"rename onto itself", [](F f) { return f.rename("A.TXT", "a.txt"); }, 5},
      {"rename into a missing folder", [](F f) { return f.rename("A.TXT", "NO\\B.TXT"); }, 3},
      {"rename a folder", [](F f) { return f.rename("SUB", "SUB2"); }, 5},
      {"rename to a pattern", [](F f) { return f.rename("A.TXT", "*.X"); }, 3},
      {"attributes of a file", [](F f) { return f.get_attributes("A.TXT"); }, 0},
      {"attributes of missing", [](F f) { return f.get_attributes("NONE"); }, 2},
      {"attributes in a missing folder", [](F f) { return f.get_attributes("NO\\A"); }, 3},
      {"set hidden", [](F f) { return f.set_attributes("A.TXT", runner::kAttrHidden); }, 5},
      {"set on a folder", [](F f) { return f.set_attributes("SUB", 0); }, 5},
      {"set archive", [](F f) { return f.set_attributes("A.TXT", runner::kAttrArchive); }, 0},
      {"seek method 3", [](F f) { return f.seek(1, 3, 0); }, 1},
      {"find in a missing folder", [](F f) { return find_first(f, "NONE\\*.*", 0); }, 3},
      {"find nothing", [](F f) { return find_first(f, "*.XYZ", 0); }, 0x12},
      {"find a volume label", [](F f) { return find_first(f, "*.*", runner::kAttrVolume); }, 0x12},
  };
  for (const Case& c : kCases) {
    // Each row gets its own drive, because the successful ones delete, rename or change files that
    // other rows rely on.
    Drive d;
    d.put("A.TXT", "a");
    d.put("RO.TXT", "r");
    // Taking away the host's write permission is what makes the file read-only for DOS. It comes
    // after the text has been written.
    chmod(d.path("RO.TXT").c_str(), 0444);
    fs::create_directory(d.path("SUB"));
    d.put("SUB/IN.TXT", "in");
    DosResult r = c.run(d.files);
    EXPECT_EQ(r.error, c.error) << c.what;
    // Refusals change nothing.
    if (c.error != 0) {
      EXPECT_EQ(d.get("A.TXT"), "a") << c.what;
      EXPECT_EQ(d.get("RO.TXT"), "r") << c.what;
      EXPECT_EQ(d.get("SUB/IN.TXT"), "in") << c.what;
    }
  }
}

TEST(DosFiles, RenameAndDeleteChangeTheFolder) {
  Drive d;
  d.put("a.txt", "a");
  fs::create_directory(d.path("sub"));
  // A rename may move a file to another folder. The new host name is upper case, while the
  // existing folder keeps its lower-case name.
  EXPECT_TRUE(d.files.rename("A.TXT", "SUB\\MOVED.DAT").ok());
  EXPECT_FALSE(fs::exists(d.path("a.txt")));
  EXPECT_EQ(d.get("sub/MOVED.DAT"), "a");
  EXPECT_TRUE(d.files.remove("sub\\moved.dat").ok());
  EXPECT_FALSE(fs::exists(d.path("sub/MOVED.DAT")));
}

TEST(DosFiles, AttributesReadOnlyArchiveAndFolder) {
  Drive d;
  d.put("a.txt", "a");
  fs::create_directory(d.path("sub"));
  EXPECT_EQ(d.files.get_attributes("A.TXT").value, runner::kAttrArchive);
  EXPECT_EQ(d.files.get_attributes("SUB").value, runner::kAttrDirectory);
  // The root has no name of its own to look up, yet it must answer as a folder.
  EXPECT_EQ(d.files.get_attributes("\\").value, runner::kAttrDirectory);
  ASSERT_TRUE(d.files.set_attributes("A.TXT", runner::kAttrReadOnly).ok());
  // Archive is reported for the file whatever was set: setting read-only alone gives both bits,
  // and setting 0 below takes away only read-only.
  EXPECT_EQ(d.files.get_attributes("A.TXT").value, runner::kAttrArchive | runner::kAttrReadOnly);
  EXPECT_EQ(d.files.open("A.TXT", 2).error, runner::kDosAccessDenied);
  EXPECT_EQ(d.files.remove("A.TXT").error, runner::kDosAccessDenied);
  ASSERT_TRUE(d.files.set_attributes("A.TXT", 0).ok());
  EXPECT_EQ(d.files.get_attributes("A.TXT").value, runner::kAttrArchive);
  EXPECT_TRUE(d.files.remove("A.TXT").ok());

  // Created read-only: the handle that created it still writes.
  uint16_t h = d.handle(d.files.create("RO.TXT", runner::kAttrReadOnly));
  EXPECT_EQ(d.write(h, "x").value, 1u);
  d.files.close(h);
  EXPECT_EQ(d.files.get_attributes("RO.TXT").value, runner::kAttrArchive | runner::kAttrReadOnly);
  // The permission is tested when a file is opened, so the creating handle could write but a new
  // one for writing is refused.
  EXPECT_EQ(d.files.open("RO.TXT", 1).error, runner::kDosAccessDenied);
}

// What a test compares of one directory entry. The comparison and the output operator let
// EXPECT_EQ work on whole lists and print them readably when they differ.
struct Listed {
  std::string name;
  int attributes;
  uint32_t size;
  bool operator==(const Listed& o) const {
    return name == o.name && attributes == o.attributes && size == o.size;
  }
};

std::ostream& operator<<(std::ostream& os, const Listed& l) {
  return os << l.name << "/" << l.attributes << "/" << l.size;
}

// Decodes the entry that a successful search left in the DTA; the name there ends with a zero
// byte.
Listed listed(const uint8_t* dta) {
  Listed l;
  l.name = reinterpret_cast<const char*>(dta + runner::kDtaName);
  l.attributes = dta[runner::kDtaAttribute];
  // The size is stored low byte first. For 70000 the bytes are 70h, 11h, 01h and 00h, that is 112
  // + 4352 + 65536. The top byte is widened to unsigned first so that its shift cannot reach a
  // sign bit.
  l.size = dta[0x1A] | dta[0x1B] << 8 | dta[0x1C] << 16 | uint32_t{dta[0x1D]} << 24;
  return l;
}

// Runs a search to its end. The caller gets the error of find_first only; that the later steps end
// with "no more files" and nothing else is checked here.
std::vector<Listed> find_all(DosFiles& files, const std::string& pattern, uint16_t attributes,
                             uint16_t* error) {
  std::vector<Listed> found;
  uint8_t dta[runner::kDtaSize];
  DosResult r = files.find_first(pattern, attributes, dta);
  *error = r.error;
  while (r.ok()) {
    // The entry has to be copied out before find_next, which uses the same DTA for its state and
    // for the next entry.
    found.push_back(listed(dta));
    r = files.find_next(dta);
    EXPECT_TRUE(r.ok() || r.error == runner::kDosNoMoreFiles) << r.error;
  }
  return found;
}

TEST(DosFiles, FindFirstNextListMatchesInNameOrder) {
  Drive d;
  d.put("b.txt", "bb");
  d.put("A.TXT", "a");
  d.put("ab.c", "abc");
  d.put("NoExt", "");
  d.put("long name.text", "hidden from DOS");
  d.put("a.b.c", "hidden from DOS");
  d.put("con.txt", "a device name");
  fs::create_directories(d.path("sub"));
  d.put("sub/inner.txt", "12345");
  // The link and the pipe have valid DOS names, so only their kind can keep them out of the
  // listing.
  symlink("b.txt", d.path("link.txt").c_str());
  mkfifo(d.path("pipe").c_str(), 0600);
  const int kFile = runner::kAttrArchive, kDir = runner::kAttrDirectory;
  struct Case {
    const char* pattern;
    uint16_t attributes;
    std::vector<Listed> found;
    // Stays 0 in the rows that find something; rows with an empty list state their error.
    uint16_t error = 0;
  };
  // Names are sorted in their upper-case DOS form, not as the host spells them. The directory
  // attribute adds folders to the files and does not select folders alone. A subfolder also lists
  // its two dot entries, which the root does not.
  const Case kCases[] = {
      {"*.*",
       0,
       {{"A.TXT", kFile, 1}, {"AB.C", kFile, 3}, {"B.TXT", kFile, 2}, {"NOEXT", kFile, 0}}},
      {"*", 0, {{"NOEXT", kFile, 0}}},
      {"?.TXT", 0, {{"A.TXT", kFile, 1}, {"B.TXT", kFile, 2}}},
      {"a*.*", 0, {{"A.TXT", kFile, 1}, {"AB.C", kFile, 3}}},
      {"b.txt", 0, {{"B.TXT", kFile, 2}}},
      {"*.*",
       kDir,
       {{"A.TXT", kFile, 1},
        {"AB.C", kFile, 3},
        {"B.TXT", kFile, 2},
        {"NOEXT", kFile, 0},
        {"SUB", kDir, 0}}},
      {"SUB", kDir, {{"SUB", kDir, 0}}},
      {"SUB", 0, {}, 0x12},  // folders only when asked for
      {"sub\\*.*", kDir, {{".", kDir, 0}, {"..", kDir, 0}, {"INNER.TXT", kFile, 5}}},
      {"C:/SUB/*.TXT", 0, {{"INNER.TXT", kFile, 5}}},
      {"*.X", 0, {}, 0x12},
      {"LINK.TXT", 0, {}, 0x12},
      {"PIPE", 0, {}, 0x12},
      {"CON.TXT", 0, {}, 0x12},
      {"NONE\\*.*", 0, {}, 3},
  };
  for (const Case& c : kCases) {
    uint16_t error = 0;
    // The search is a statement of its own, so that error has been filled in before the next line
    // compares it.
    EXPECT_EQ(find_all(d.files, c.pattern, c.attributes, &error), c.found) << c.pattern;
    EXPECT_EQ(error, c.error) << c.pattern;
  }
}

TEST(DosFiles, FindKeepsItsStateInTheDta) {
  Drive d;
  // Three names against two make one search end while the other still has an entry to give.
  for (const char* name : {"A1", "A2", "A3", "B1", "B2"}) d.put(name, "");
  // Two searches stepped in turn, each in its own DTA.
  uint8_t a[runner::kDtaSize], b[runner::kDtaSize];
  ASSERT_TRUE(d.files.find_first("A?", 0, a).ok());
  ASSERT_TRUE(d.files.find_first("B?", 0, b).ok());
  std::string order = listed(a).name + listed(b).name;
  ASSERT_TRUE(d.files.find_next(a).ok());
  ASSERT_TRUE(d.files.find_next(b).ok());
  order += listed(a).name + listed(b).name;
  ASSERT_TRUE(d.files.find_next(a).ok());
  EXPECT_EQ(d.files.find_next(b).error, runner::kDosNoMoreFiles);
  order += listed(a).name;
  EXPECT_EQ(order, "A1B1A2B2A3");
  EXPECT_EQ(d.files.find_next(a).error, runner::kDosNoMoreFiles);
  // Asking again after the end must give the same answer and not start over.
  EXPECT_EQ(d.files.find_next(a).error, runner::kDosNoMoreFiles);

  // A DTA the program scribbled on, or one from a search long replaced,
  // finds nothing more.
  uint8_t stale[runner::kDtaSize];
  ASSERT_TRUE(d.files.find_first("*", 0, stale).ok());
  uint8_t scribbled[runner::kDtaSize];
  std::memcpy(scribbled, stale, sizeof scribbled);
  // DOS reserves the first 21 bytes of a DTA for the search itself, and this byte lies among them.
  scribbled[0x0F] = 0xFF;
  EXPECT_EQ(d.files.find_next(scribbled).error, runner::kDosNoMoreFiles);
  // Starting as many searches as there are slots pushes out the older ones, including the one that
  // stale refers to.
  for (int i = 0; i < runner::kSearchSlots; ++i) ASSERT_TRUE(d.files.find_first("*", 0, a).ok());
  EXPECT_EQ(d.files.find_next(stale).error, runner::kDosNoMoreFiles);
  // The newest search is still alive; with five matching names it has more to give.
  EXPECT_TRUE(d.files.find_next(a).ok());
}

TEST(DosFiles, FindReportsTheFilesTimeDateAndSize) {
  UtcZone utc;
  Drive d;
  // More than 65535 bytes, so that the upper half of the size field is tested as well.
  d.put("STAMPED.DAT", std::string(70000, 'x'));
  // The first element is the access time and the second the modification time; both are set alike.
  timespec times[2] = {{1709214307, 0}, {1709214307, 0}};  // 2024-02-29 13:45:07
  ASSERT_EQ(utimensat(AT_FDCWD, d.path("STAMPED.DAT").c_str(), times, 0), 0);
  uint8_t dta[runner::kDtaSize];
  ASSERT_TRUE(d.files.find_first("STAMPED.DAT", 0, dta).ok());
  EXPECT_EQ(dta[runner::kDtaAttribute], runner::kAttrArchive);
  EXPECT_EQ(dta[0x16] | dta[0x17] << 8, 13 << 11 | 45 << 5 | 3);
  EXPECT_EQ(dta[0x18] | dta[0x19] << 8, 44 << 9 | 2 << 5 | 29);
  EXPECT_EQ(listed(dta).size, 70000u);
  // The name field is thirteen bytes: eleven characters here and two zeros. Both strings are given
  // their length, since building them from a plain literal would stop at the first zero.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(dta + 0x1E), 13),
            std::string("STAMPED.DAT\0\0", 13));
}

// Everything below the scratch folder, as path -> contents ("<dir>" for a
// folder, "-> target" for a link) with the permission bits.
std::map<std::string, std::string> snapshot(const std::string& top) {
  std::map<std::string, std::string> all;
  for (const auto& e : fs::recursive_directory_iterator(top)) {
    std::string what;
    // Links are asked about first, because the questions after it follow a link and would report
    // its target.
    if (e.is_symlink()) {
      what = "-> " + fs::read_symlink(e.path()).string();
    } else if (e.is_directory()) {
      what = "<dir>";
    } else if (e.is_regular_file()) {
      runner::read_file(e.path().string(), &what);
    } else {
      // Pipes and the like are only noted; opening a FIFO to read it could wait forever for a
      // writer.
      what = "<special>";
    }
    struct stat info;
    // lstat describes the link itself, so a dangling one can be recorded too.
    lstat(e.path().c_str(), &info);
    // The mode is printed in decimal: 0444 appears as 292. That is enough to compare two
    // snapshots.
    all[e.path().string()] = what + " mode " + std::to_string(info.st_mode & 07777);
  }
  return all;
}

// The drive is `root`; beside it `outside` holds what no program may reach.
// Each attempt must fail with its DOS error and leave every file as it was.
TEST(DosSandbox, NothingOutsideTheFolderCanBeReached) {
  Drive d;
  const std::string outside = d.scratch.path("outside");
  fs::create_directory(outside);
  runner::write_file(outside + "/secret.txt", "secret");
  d.put("a.txt", "a");
  fs::create_directory(d.path("sub"));
  symlink((outside + "/secret.txt").c_str(), d.path("link.txt").c_str());
  // The target is relative to the folder that holds the link, so from root it leads to the folder
  // beside it.
  symlink("../outside/secret.txt", d.path("rel.txt").c_str());
  symlink(outside.c_str(), d.path("linkdir").c_str());
  symlink("a.txt", d.path("inlink.txt").c_str());  // even one that stays inside
  // The target does not exist. A create that followed this link would make new.txt outside the
  // drive, which the snapshot would show.
  symlink((outside + "/new.txt").c_str(), d.path("dangling.txt").c_str());
  mkfifo(d.path("pipe").c_str(), 0600);
  const std::string host_path = outside + "/secret.txt";
  const std::string long_name(200, 'a');

  struct Case {
    const char* what;
    // A std::function and not a plain function pointer, because some rows capture the host paths
    // and the long name.
    std::function<DosResult(DosFiles&)> run;
    uint16_t error;
  };
  using F = DosFiles&;
  // Error 3 is for paths that leave the drive, name another drive or pass through a link or device
  // as if it were a folder. Error 5 is for a last name that is itself a link, a pipe or a device.
  // Device names are recognised in either case, in a subfolder and with an extension, so nul.txt
  // and LPT1.DAT are refused as well.
  const std::vector<Case> kCases = {
      {"..", [](F f) { return f.open("..\\outside\\secret.txt", 0); }, 3},
      {"\\..", [](F f) { return f.open("\\..\\OUTSIDE\\SECRET.TXT", 0); }, 3},
      {"sub\\..\\..", [](F f) { return f.open("SUB\\..\\..\\OUTSIDE\\SECRET.TXT", 0); }, 3},
      {"/..", [](F f) { return f.open("/../outside/secret.txt", 2); }, 3},
      {"create ..", [](F f) { return f.create("..\\EVIL.TXT", 0); }, 3},
      {"create sub\\..\\..", [](F f) { return f.create("SUB/../../EVIL.TXT", 0); }, 3},
      {"host path", [&](F f) { return f.open(host_path, 0); }, 3},
      {"create at a host path", [&](F f) { return f.create(outside + "/evil.txt", 0); }, 3},
      {"/etc/passwd", [](F f) { return f.open("/etc/passwd", 0); }, 3},
      {"drive D:", [](F f) { return f.open("D:\\A.TXT", 0); }, 3},
      {"drive A:", [](F f) { return f.create("A:EVIL.TXT", 0); }, 3},
      {"link to a file outside", [](F f) { return f.open("LINK.TXT", 0); }, 5},
      {"relative link", [](F f) { return f.open("REL.TXT", 2); }, 5},
      {"link inside", [](F f) { return f.open("INLINK.TXT", 0); }, 5},
      {"create over a link", [](F f) { return f.create("LINK.TXT", 0); }, 5},
      {"create over a dangling link", [](F f) { return f.create("DANGLING.TXT", 0); }, 5},
      {"delete a link", [](F f) { return f.remove("LINK.TXT"); }, 5},
      {"attributes through a link", [](F f) { return f.set_attributes("LINK.TXT", 1); }, 5},
      {"rename a link", [](F f) { return f.rename("LINK.TXT", "MINE.TXT"); }, 5},
      {"link to a folder", [](F f) { return f.open("LINKDIR\\SECRET.TXT", 0); }, 3},
      {"create through a folder link", [](F f) { return f.create("LINKDIR\\NEW.TXT", 0); }, 3},
      {"find through a folder link", [](F f) { return find_first(f, "LINKDIR\\*.*", 0); }, 3},
      {"find above the root", [](F f) { return find_first(f, "..\\*.*", 0); }, 3},
      {"rename out", [](F f) { return f.rename("A.TXT", "..\\A.TXT"); }, 3},
      {"rename through a folder link", [](F f) { return f.rename("A.TXT", "LINKDIR\\A.TXT"); }, 3},
      {"rename onto a link", [](F f) { return f.rename("A.TXT", "DANGLING.TXT"); }, 5},
      {"FIFO", [](F f) { return f.open("PIPE", 0); }, 5},
      {"FIFO to write", [](F f) { return f.open("PIPE", 1); }, 5},
      {"CON", [](F f) { return f.open("CON", 2); }, 5},
      {"nul.txt", [](F f) { return f.create("nul.txt", 0); }, 5},
      {"sub\\PRN", [](F f) { return f.create("SUB\\PRN", 0); }, 5},
      {"AUX", [](F f) { return f.open("AUX", 0); }, 5},
      {"COM1", [](F f) { return f.create("com1", 0); }, 5},
      {"LPT1.DAT", [](F f) { return f.create("LPT1.DAT", 0); }, 5},
      {"CLOCK$", [](F f) { return f.open("CLOCK$", 0); }, 5},
      {"delete NUL", [](F f) { return f.remove("NUL"); }, 5},
      {"a device as a folder", [](F f) { return f.create("NUL\\A.TXT", 0); }, 3},
      {"too long", [&](F f) { return f.create(long_name, 0); }, 3},
  };
  // Taken from the scratch folder and not from root, so that it covers the outside folder too. One
  // drive serves all rows here, since no attempt may change anything; comparing after each one
  // shows which row broke that.
  const auto before = snapshot(d.scratch.path(""));
  for (const Case& c : kCases) {
    DosResult r = c.run(d.files);
    EXPECT_EQ(r.error, c.error) << c.what;
    EXPECT_EQ(snapshot(d.scratch.path("")), before) << c.what;
  }
}

// A hard link placed in the folder reaches the file outside: a regular
// file with more than one link is refused as a symbolic link is, and not
// listed, unless the limits allow linked files.
TEST(DosSandbox, FilesWithMoreThanOneLinkAreRefusedUnlessAllowed) {
  Drive d;
  const std::string outside = d.scratch.path("secret.txt");
  runner::write_file(outside, "secret");
  // Gives the file two names and a link count of 2. Without it the rows would only test a missing
  // name, hence the assertion.
  ASSERT_EQ(link(outside.c_str(), d.path("hard.txt").c_str()), 0);
  d.put("a.txt", "a");
  struct Case {
    const char* what;
    std::function<DosResult(DosFiles&)> run;
  };
  using F = DosFiles&;
  const std::vector<Case> kCases = {
      {"open", [](F f) { return f.open("HARD.TXT", 0); }},
      {"open to write", [](F f) { return f.open("hard.txt", 2); }},
      {"create over it", [](F f) { return f.create("HARD.TXT", 0); }},
      {"delete", [](F f) { return f.remove("HARD.TXT"); }},
      {"rename", [](F f) { return f.rename("HARD.TXT", "MINE.TXT"); }},
      {"attributes", [](F f) { return f.set_attributes("HARD.TXT", 1); }},
  };
  // Includes the permission bits, so an attribute change that reached the shared file through
  // either name would be noticed.
  const auto before = snapshot(d.scratch.path(""));
  for (const Case& c : kCases) {
    EXPECT_EQ(c.run(d.files).error, runner::kDosAccessDenied) << c.what;
    EXPECT_EQ(snapshot(d.scratch.path("")), before) << c.what;
  }
  uint8_t dta[runner::kDtaSize];
  // A.TXT must be the only entry: the search ends right after it, although hard.txt also has a
  // valid DOS name.
  ASSERT_TRUE(d.files.find_first("*.*", 0, dta).ok());
  EXPECT_STREQ(reinterpret_cast<const char*>(dta + runner::kDtaName), "A.TXT");
  EXPECT_EQ(d.files.find_next(dta).error, runner::kDosNoMoreFiles);

  runner::DriveLimits allowed;
  allowed.linked_files = true;
  // The limits can be changed on a drive that is already open; the same name that was refused
  // above now opens.
  d.files.set_limits(allowed);
  uint16_t h = d.handle(d.files.open("HARD.TXT", 0));
  EXPECT_EQ(d.read(h, 10), "secret");
}

// A file may not grow past the file limit, nor the run write past its
// total, the stretch a file grows by unwritten counted too: a write writes
// what fits, as on a full disk, and a truncation past a limit is refused.
// The first write cut short is named on standard error, once.
TEST(DosFiles, DriveLimitsCutWritesShortAsAFullDisk) {
  Drive d;
  // The numbers are chosen so that A and B run into the limit per file and C into the total for
  // the run.
  runner::DriveLimits limits;
  limits.file_size = 100;
  limits.written = 250;
  d.files.set_limits(limits);
  const std::string sixty(60, 'a');
  uint16_t a = d.handle(d.files.create("A.TXT", 0));
  EXPECT_EQ(d.write(a, sixty).value, 60u);
  EXPECT_EQ(d.io.err(), "");
  EXPECT_EQ(d.write(a, sixty).value, 40u);  // up to 100 bytes: 100 written
  // Moving past the limit is allowed, since a seek alone does not make the file grow.
  EXPECT_EQ(d.files.seek(a, 0, 4000).value, 4000u);
  EXPECT_EQ(d.write(a, "x").value, 0u);
  EXPECT_EQ(d.write(a, "").error, runner::kDosAccessDenied);  // no growth to 4000
  EXPECT_EQ(d.files.seek(a, 0, 90).value, 90u);
  // Cuts A to 90 bytes but gives nothing back to the total, which stays at 100. If the 10 bytes
  // were returned, C could write all of its 60 below.
  EXPECT_TRUE(d.write(a, "").ok());  // cutting it short is no growth
  uint16_t b = d.handle(d.files.create("B.TXT", 0));
  EXPECT_EQ(d.files.seek(b, 0, 50).value, 50u);
  // The file limit leaves room for 50 of the 60 bytes. The gap of 50 is charged as well, so the
  // total goes from 100 to 200.
  EXPECT_EQ(d.write(b, sixty).value, 50u);  // 50 unwritten, 50 written: 200
  uint16_t c = d.handle(d.files.create("C.TXT", 0));
  // C is far from 100 bytes; it is the total that stops it, with 250 - 200 = 50 left.
  EXPECT_EQ(d.write(c, sixty).value, 50u);  // 250 in all
  EXPECT_EQ(d.write(c, "y").value, 0u);
  EXPECT_EQ(d.files.seek(c, 0, 70).value, 70u);
  // Growing to 70 would be within the file limit, but the total is used up and the 20 unwritten
  // bytes would count.
  EXPECT_EQ(d.write(c, "").error, runner::kDosAccessDenied);
  EXPECT_EQ(fs::file_size(d.path("A.TXT")), 90u);
  EXPECT_EQ(fs::file_size(d.path("B.TXT")), 100u);
  EXPECT_EQ(fs::file_size(d.path("C.TXT")), 50u);
  // Five writes came up short by now, yet the message appears once, and it states both limits
  // whichever was met first.
  EXPECT_EQ(d.io.err(),
            "vek86: a write on drive C: was cut short: a file may hold 100 bytes and a run "
            "write 250\n");
}

TEST(DosSandbox, NoDriveFolderMeansNoNames) {
  runner::MemoryIo io;
  // No open_root call follows, so names have nothing to be looked up in and give "path not found".
  DosFiles files(io);
  EXPECT_EQ(files.open("A.TXT", 0).error, runner::kDosPathNotFound);
  EXPECT_EQ(files.create("A.TXT", 0).error, runner::kDosPathNotFound);
  std::string error;
  EXPECT_FALSE(files.open_root("/nonexistent/folder", &error));
  // The text carries no tool name; the command-line tools put their own in front of it.
  EXPECT_EQ(error, "cannot use /nonexistent/folder as drive C: (No such file or directory)");
}

}  // namespace

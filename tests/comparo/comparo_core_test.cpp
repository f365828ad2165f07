// COMPARO in process, where the order of its platform calls can be seen.
#include <gtest/gtest.h>

#include <string>

#include "comparo/comparo.h"
#include "platform/memory_platform.h"

namespace {

// Notes every close and every console write, in the order they happen.
class TracingPlatform : public dos::MemoryPlatform {
 public:
  // Each entry ends with a semicolon, so one string comparison checks both the events and their
  // order.
  std::string trace;
  // The note is made before the call is passed on, so the trace shows the attempt whatever its
  // result.
  bool close(int unit) override {
    trace += "close " + std::to_string(unit) + ";";
    return MemoryPlatform::close(unit);
  }
  bool write_bytes(int unit, const char* data, size_t n) override {
    if (unit == dos::kConsole) trace += "console;";
    return MemoryPlatform::write_bytes(unit, data, n);
  }
};

TEST(ComparoCore, FirstFileIsClosedBeforeTheSecondFailureIsReported) {
  TracingPlatform p;
  p.set_arguments({"COMPARO", "A.TXT", "MISSING"});
  p.add_file("A.TXT", "a\n");
  EXPECT_EQ(comparo::run(p), 1);
  // Unit 3 is the one A.TXT was opened on. The single console entry also shows that the whole
  // message goes out in one write.
  EXPECT_EQ(p.trace, "close 3;console;");
  EXPECT_EQ(p.console_text(), "MISSING: can't open\n\a");
  EXPECT_EQ(p.open_units(), 0);
}

TEST(ComparoCore, BothFilesAreClosedAfterAComparison) {
  dos::MemoryPlatform p;
  p.set_arguments({"COMPARO", "A", "B"});
  p.add_file("A", "same\n");
  // The extra line takes the run through its end-of-file message, so the count of open units is
  // checked after that path too.
  p.add_file("B", "same\nmore\n");
  EXPECT_EQ(comparo::run(p), 0);
  EXPECT_EQ(p.stdout_text(), "EOF on A occured first\n");
  EXPECT_EQ(p.open_units(), 0);
}

TEST(ComparoCore, UnwritableReportEndsWithStatusOne) {
  dos::MemoryPlatform p;
  p.set_arguments({"COMPARO", "A", "B"});
  p.add_file("A", "1\n");
  p.add_file("B", "2\n");
  p.fail_writes(dos::kStdout);
  EXPECT_EQ(comparo::run(p), 1);
}

TEST(ComparoCore, LongNamesAreUsedWhole) {
  const std::string name(1000, 'n');
  dos::MemoryPlatform p;
  p.set_arguments({"COMPARO", name, "B"});
  p.add_file(name, "x\n");
  p.add_file("B", "y\n");
  EXPECT_EQ(comparo::run(p), 0);
  EXPECT_EQ(p.stdout_text(), "Line 1 in " + name + "\nx\nLine 1 in B\ny\n");
}

}  // namespace

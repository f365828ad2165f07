// The library's headers for C (include/c/) hold the dialect's header of the
// same name whole, then the prototypes: the two cannot drift apart.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(CHeaders, HoldTheDialectHeaderWhole) {
  for (const char* name : {"stdio.h", "string.h", "ctype.h", "stdlib.h", "time.h", "stddef.h"}) {
    SCOPED_TRACE(name);
    const std::string dialect = read_file(std::string(VEK_SOURCE_INCLUDE_DIR) + "/" + name);
    const std::string c = read_file(std::string(VEK_SOURCE_INCLUDE_DIR) + "/c/" + name);
    ASSERT_FALSE(dialect.empty());
    EXPECT_NE(c.find(dialect), std::string::npos);
    EXPECT_GT(c.size(), dialect.size());
  }
}

}  // namespace

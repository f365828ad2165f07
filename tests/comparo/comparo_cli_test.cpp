// COMPARO as a user runs it: the real binary in a temporary folder, with
// exact standard output, standard error and exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
  std::string out;
  std::string err;
  int status;
};

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Folder {
 public:
  Folder() {
    std::string pattern =
        std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/comparo-XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~Folder() {
    if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
  }
  void put(const std::string& name, const std::string& content) const {
    std::ofstream(path_ + "/" + name, std::ios::binary) << content;
  }
  const std::string& path() const { return path_; }

  // Runs COMPARO in this folder with the given arguments.
  Outcome comparo(const std::vector<std::string>& args) const {
    std::string out = path_ + "/.out", err = path_ + "/.err";
    pid_t pid = fork();
    if (pid == 0) {
      int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      int in = ::open("/dev/null", O_RDONLY);
      if (o < 0 || e < 0 || in < 0 || chdir(path_.c_str()) != 0) _exit(126);
      dup2(in, 0);
      dup2(o, 1);
      dup2(e, 2);
      std::vector<char*> argv{const_cast<char*>("COMPARO")};
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(COMPARO_PATH, argv.data());
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return {slurp(out), slurp(err), WIFEXITED(status) ? WEXITSTATUS(status) : -1};
  }

 private:
  std::string path_;
};

struct Case {
  const char* name;
  std::string first;   // content of A.TXT
  std::string second;  // content of B.TXT
  std::vector<std::string> args;
  std::string out;
  std::string err;
  int status;
};

const std::vector<std::string> kBoth = {"A.TXT", "B.TXT"};

std::string report(int line, const std::string& a, const std::string& b) {
  std::string n = std::to_string(line);
  return "Line " + n + " in A.TXT\n" + a + "Line " + n + " in B.TXT\n" + b;
}

TEST(ComparoCli, ReportsAsDocumented) {
  const std::string long_a(600, 'a');
  std::string long_b = long_a;
  long_b[300] = 'b';  // in the second 255-character piece
  const Case cases[] = {
      {"identical files", "a\nb\n", "a\nb\n", kBoth, "", "", 0},
      {"two empty files", "", "", kBoth, "", "", 0},
      {"empty first file", "", "a\nb\n", kBoth, "EOF on A.TXT occured first\n", "", 0},
      {"differ only in the last line", "x\ny\n", "x\nz\n", kBoth, report(2, "y\n", "z\n"), "", 0},
      {"missing final line feed", "x\ny", "x\ny\n", kBoth, report(2, "y", "y\n"), "", 0},
      {"600 characters compared in pieces of 255", long_a + "\n", long_b + "\n", kBoth,
       report(2, std::string(255, 'a'), std::string(45, 'a') + "b" + std::string(209, 'a')), "", 0},
      {"CRLF against LF", "a\r\nb\r\n", "a\nb\n", kBoth, "", "", 0},
      {"Ctrl-Z ends the first file",
       "a\nb\x1a"
       "c\n",
       "a\nb\nc\n", kBoth, report(2, "b", "b\n") + "EOF on A.TXT occured first\n", "", 0},
      {"NUL inside a line", std::string("a\0b\n", 4), std::string("a\0c\n", 4), kBoth,
       report(1, std::string("a\0b\n", 4), std::string("a\0c\n", 4)), "", 0},
      {"equal lines holding NUL", std::string("\0\n", 2), std::string("\0\n", 2), kBoth, "", "", 0},
      {"first file ends first", "a\n", "a\nb\nc\n", kBoth, "EOF on A.TXT occured first\n", "", 0},
      {"second file ends first", "a\nq\nc\n", "a\nr\n", kBoth,
       report(2, "q\n", "r\n") + "EOF on B.TXT occured first\n", "", 0},
      {"names are shown as typed",
       "x\n",
       "y\n",
       {"a.txt", "./B.TXT"},
       "Line 1 in a.txt\nx\nLine 1 in ./B.TXT\ny\n",
       "",
       0},
      {"no arguments", "", "", {}, "", "usage: COMPARO file1 file2\a", 1},
      {"one argument", "", "", {"A.TXT"}, "", "usage: COMPARO file1 file2\a", 1},
      {"three arguments",
       "",
       "",
       {"A.TXT", "B.TXT", "A.TXT"},
       "",
       "usage: COMPARO file1 file2\a",
       1},
      {"first cannot be opened", "", "", {"NONE.TXT", "B.TXT"}, "", "NONE.TXT: can't open\n\a", 1},
      {"second cannot be opened", "", "", {"A.TXT", "NONE.TXT"}, "", "NONE.TXT: can't open\n\a", 1},
      {"a folder is not a file", "", "", {"DIR", "B.TXT"}, "", "DIR: can't open\n\a", 1},
  };
  for (const auto& c : cases) {
    Folder dir;
    ASSERT_FALSE(dir.path().empty());
    dir.put("A.TXT", c.first);
    dir.put("B.TXT", c.second);
    mkdir((dir.path() + "/DIR").c_str(), 0777);
    Outcome r = dir.comparo(c.args);
    EXPECT_EQ(r.out, c.out) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(r.status, c.status) << c.name;
  }
}

TEST(ComparoCli, FailedReportWriteIsNotSuccess) {
  Folder dir;
  dir.put("A.TXT", "a\n");
  dir.put("B.TXT", "b\n");
  pid_t pid = fork();
  if (pid == 0) {
    int full = ::open("/dev/full", O_WRONLY);
    if (full < 0 || chdir(dir.path().c_str()) != 0) _exit(126);
    dup2(full, 1);
    execl(COMPARO_PATH, "COMPARO", "A.TXT", "B.TXT", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST(ComparoCli, LineNumbersPastSixteenBits) {
  // 100,005 lines; they differ at 32,767 and 32,768 (the 16-bit edge),
  // 65,536 and 100,001; the second file has one line more.
  const int kLines = 100005;
  const int kDiffer[] = {32767, 32768, 65536, 100001};
  std::string a, b, expected;
  for (int i = 1; i <= kLines; ++i) {
    std::string line = "line " + std::to_string(i) + "\n";
    bool differs = false;
    for (int d : kDiffer) differs = differs || d == i;
    a += line;
    b += differs ? "other\n" : line;
    if (differs) expected += report(i, line, "other\n");
  }
  b += "extra\n";
  expected += "EOF on A.TXT occured first\n";
  Folder dir;
  dir.put("A.TXT", a);
  dir.put("B.TXT", b);
  Outcome r = dir.comparo(kBoth);
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

}  // namespace

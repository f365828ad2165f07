// Scratch folders for tests that work with files.
#pragma once

#include <string>

namespace test_support {

// A fresh empty folder under the system's temporary folder, removed with
// everything in it when the object goes away.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  // A path inside the folder.
  std::string path(const std::string& name) const { return path_ + "/" + name; }
  // Writes a file, relative to the folder.
  void write(const std::string& name, const std::string& bytes) const;
  // What a file holds, "" when it cannot be read.
  std::string read(const std::string& name) const;
  void make_folder(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace test_support

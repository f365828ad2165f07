// DOS file names are matched without regard to case. These helpers are
// shared by the host and the in-memory platform so both resolve a name the
// same way: the folder part must match exactly, the last component may
// differ in the case of its ASCII letters.
#pragma once

#include <string>
#include <vector>

namespace dos {

struct SplitName {
  std::string folder;  // everything up to and including the last '/', maybe empty
  std::string base;    // the last component
};

SplitName split_name(const std::string& name);

// True when a and b differ at most in the case of ASCII letters.
bool same_name_ignoring_case(const std::string& a, const std::string& b);

// Of the candidates (the entries of one folder), the one that matches base
// without regard to case. Returns its index, or -1 when none matches or when
// several do (the name is then ambiguous and nothing is opened).
int pick_case_match(const std::vector<std::string>& candidates, const std::string& base);

}  // namespace dos

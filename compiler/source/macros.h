// The macro table and the expansion of macros by C's rules.
//
// Two kinds of macro live in one table. The dialect's object-like macros
// are replaced while a line is squeezed (source/preprocessor.cpp): their
// text is copied in as it stands, never looked at again. Every other macro
// (one with parameters, any macro in C mode, __FILE__ and __LINE__) is
// expanded here, after the squeeze, on the line's tokens: arguments are
// expanded before they are put in, "#" makes a string of one, "##" pastes
// two tokens, and the result is scanned again together with the rest of
// the line, each token remembering the macros it came from so that no
// macro is expanded inside its own expansion.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "compiler/compilation.h"

namespace vek {

// The significant characters of a macro name: 8 in the dialect, 31 in C.
std::string_view significant_name(const Compilation& c, std::string_view name);

// The macro of that (significant) name, or none.
const Macro* find_macro(const Compilation& c, std::string_view name);
bool is_macro(const Compilation& c, const char* name);

// Enters a definition. Reports "already defined" for a different
// definition of a defined name (an identical one is accepted), "macro name
// table full" past kMacroNames names, and stops the run with "macro string
// queue full" past kMacroTextSize bytes of text.
void enter_macro(Compilation& c, Macro macro);
void remove_macro(Compilation& c, std::string_view name);
// Whether two definitions are the same (the blank a text may end in aside).
bool same_definition(const Macro& a, const Macro& b);
// Gives a dialect macro a new text, as the dialect's redefinition does;
// the text counts towards kMacroTextSize as a new one does.
void replace_text(Compilation& c, const Macro& macro, std::string text);

// A token of the preprocessor: a name, a number, a string or character
// constant, or a punctuator, read as C reads them: the longest punctuator
// the text begins with is one token ("==", "->", "<<=", "##").
struct PpToken {
  enum Kind : uint8_t { kName, kNumber, kQuoted, kPunct };
  Kind kind = kPunct;
  bool space_before = false;  // a blank stood before it
  bool from_macro = false;    // it came from a macro's text
  std::string text;
  std::vector<int> hidden;  // the macros (slots) it must not be expanded by, sorted
  // Where it stands in the line tokenized: a macro's text takes the place
  // of the macro's name; -1 for text from elsewhere.
  int origin = -1;
};

// The tokens of a processed (squeezed) text.
std::vector<PpToken> tokenize(std::string_view text);
// The text of tokens: a blank where one stood, and one between two tokens
// beside a macro's text that would otherwise read as another token
// ("-" and ">", "x" and "1"; never "a" and "="). *starts (when given)
// gets where each token begins in it.
std::string spell(const std::vector<PpToken>& tokens, std::vector<int>* starts = nullptr);

// Expands the macros of the tokens. `more` gives the tokens of the next
// line when a macro's arguments run past the end of these (false at the
// end of the input); null: they may not. The dialect's object-like macros
// were replaced when the line was squeezed, and are left alone unless
// `all_macros` (a directive's expression, squeezed without replacing).
using MoreTokens = bool (*)(Compilation& c, std::vector<PpToken>* tokens);
std::vector<PpToken> expand_tokens(Compilation& c, std::vector<PpToken> tokens, MoreTokens more,
                                   bool all_macros = false);

// The processed line with its macros expanded by C's rules, arguments that
// run over lines joined to it.
void expand_line(Compilation& c, MoreTokens more);

// The text inside a string constant's quotes, its escaped quotes and
// backslashes taken as they stand.
std::string unquoted(std::string_view constant);

}  // namespace vek

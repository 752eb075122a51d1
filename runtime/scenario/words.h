#pragma once
// Splitting a scenario line into words.

#include <string>
#include <string_view>
#include <vector>

namespace furrow::scenario {

struct Word {
  std::string text;
  /// Written in double quotes: never an operator or a keyword, and may be empty.
  bool quoted = false;
};

/// Splits `line` at spaces and tabs. A word in double quotes keeps its spaces and `#`, with \" and
/// \\ standing for " and \. A `#` at the start of a word begins a comment (so `tag:dirt#3` is one
/// word). Throws SyntaxError for an unterminated quote or text glued to a closing quote.
std::vector<Word> split_words(std::string_view line);

}  // namespace furrow::scenario

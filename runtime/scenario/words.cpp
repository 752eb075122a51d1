/*
 * Splits a line in one pass with a single index, where each turn of the outer loop skips a space,
 * stops at a comment or reads one whole word.
 */
#include "runtime/scenario/words.h"

#include "runtime/scenario/extension.h"

namespace furrow::scenario {

namespace {
bool is_space(char c) {
  // Counting `\r` as space keeps it off the last word of a line with CRLF ending.
  return c == ' ' || c == '\t' || c == '\r';
}
}  // namespace

std::vector<Word> split_words(std::string_view line) {
  std::vector<Word> words;
  std::size_t i = 0;
  while (i < line.size()) {
    if (is_space(line[i])) {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    Word word;
    if (line[i] == '"') {
      word.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // Other backslashes stay as written: `"a\"b"` gives `a"b`, but `"a\n"` keeps both
        // characters.
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          word.text += line[i++];
          continue;
        }
        word.text += c;
      }
      if (!closed) throw SyntaxError("unterminated quote");
      if (i < line.size() && !is_space(line[i]))
        throw SyntaxError("expected a space after the closing quote");
    } else {
      while (i < line.size() && !is_space(line[i])) {
        if (line[i] == '"') throw SyntaxError("a quote inside a word; quote the whole value");
        word.text += line[i++];
      }
    }
    words.push_back(std::move(word));
  }
  return words;
}

}  // namespace furrow::scenario

/*
 * Splits the words of a condition at the first operator, or before a closing state word, and gives
 * what precedes it to parse_subject. Parsing happens once; holds() then reads the subject afresh
 * at each call and compares that text with the stored one.
 */
#include "runtime/scenario/condition.h"

namespace furrow::scenario {

namespace {
// A quoted "active" is plain text, not a state word.
bool is_state_word(const Word& w) {
  return !w.quoted && (w.text == "active" || w.text == "inactive" || w.text == "enabled" ||
                       w.text == "disabled");
}
}  // namespace

bool Condition::holds(std::string& got) const {
  got = subject.read();
  return compare(op, got, want);
}

Condition parse_condition(const std::vector<Word>& words, runtime::Runtime& rt,
                          const std::vector<SubjectDef>& extensions) {
  Condition c;
  c.text = join_words(words);
  std::size_t op_at = 0;
  // The search starts at 1 because a subject needs a word, which also frees 0 to mean "not found".
  // `ads pending banner == 1` gives op_at 3.
  for (std::size_t i = 1; i < words.size() && !op_at; ++i)
    if (!words[i].quoted && parse_op(words[i].text)) op_at = i;
  if (op_at) {
    if (op_at + 1 >= words.size()) throw SyntaxError("missing value after " + words[op_at].text);
    if (op_at + 2 != words.size())
      throw SyntaxError("one value expected after " + words[op_at].text +
                        "; quote a value that contains spaces");
    c.op = *parse_op(words[op_at].text);
    c.want = words[op_at + 1].text;
    c.subject = parse_subject({words.begin(), words.begin() + op_at}, rt, extensions);
    return c;
  }
  if (words.size() >= 2 && is_state_word(words.back())) {
    // op keeps its default, eq, so `X active` is tested as `X == active`.
    c.want = words.back().text;
    c.subject = parse_subject({words.begin(), words.end() - 1}, rt, extensions);
    return c;
  }
  if (words.size() >= 3)
    throw SyntaxError("unknown operator '" + words[words.size() - 2].text +
                      "'; expected ==, !=, <, <=, >, >=, contains, or active, inactive, enabled, "
                      "disabled at the end");
  throw SyntaxError("expected SUBJECT OP VALUE or SUBJECT active|inactive|enabled|disabled");
}

std::string show_value(const std::string& value) {
  return value.empty() ? "\"\"" : value;
}

}  // namespace furrow::scenario

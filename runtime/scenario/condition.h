#pragma once
// The condition of `expect` and `until`: `SUBJECT OP VALUE` or `SUBJECT active|inactive|enabled|
// disabled`.

#include <string>
#include <vector>

#include "runtime/scenario/subjects.h"
#include "runtime/scenario/values.h"

namespace furrow::scenario {

struct Condition {
  Subject subject;
  Op op = Op::eq;
  std::string want;
  /// As written after the command word, for messages.
  std::string text;

  /// Reads the subject into `got`; throws Failure when it cannot be read now.
  bool holds(std::string& got) const;
};

/// Throws SyntaxError for a missing or unknown operator, a missing value or a bad subject.
Condition parse_condition(const std::vector<Word>& words, runtime::Runtime& rt,
                          const std::vector<SubjectDef>& extensions);

/// A value as shown in messages: `""` for empty text, the text itself otherwise.
std::string show_value(const std::string& value);

}  // namespace furrow::scenario

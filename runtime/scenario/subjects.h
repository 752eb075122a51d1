#pragma once
// Subjects: the things `expect`, `until` and `print` read, each as text.
//
//   pref KEY                         the stored integer (0 when missing)
//   CLASS.FIELD  CLASS.FIELD[K]      a static or a live script's field: number, bool or text;
//                                    a reference reads active/inactive (object) or
//                                    enabled/disabled (component), `none` when null
//   TARGET.SUFFIX                    active value text sprite position playing collider
//                                    kinematic mesh_renderer sprite_renderer, for a field
//                                    reference, a path or a tag: target; a path with a slash
//                                    or a tag: target alone reads as .active (`none` when
//                                    there is no such object)
//   scene timescale volume target_fps screen_sleep opened_url quit
//   log error | log debug            every line so far, joined by newlines
//   animator TARGET PARAM            a boolean parameter
//   camera TARGET distance|height|pitch|orbit_x|orbit_y|settings_distance|settings_height
//   controls TARGET mode
// plus the subjects of registered extensions, keyed by their first word.

#include <string>
#include <vector>

#include "runtime/core/runtime.h"
#include "runtime/scenario/extension.h"
#include "runtime/scenario/words.h"

namespace furrow::scenario {

struct Subject {
  /// As written, for `print` and messages.
  std::string text;
  Reader read;
};

/// Whether the language itself uses that first word (extensions may not take it).
bool is_builtin_subject(std::string_view keyword);

/// Throws SyntaxError for an unknown subject or bad arguments.
Subject parse_subject(const std::vector<Word>& words, runtime::Runtime& rt,
                      const std::vector<SubjectDef>& extensions);

/// The words joined by spaces, quoting those that were quoted.
std::string join_words(const std::vector<Word>& words);

}  // namespace furrow::scenario

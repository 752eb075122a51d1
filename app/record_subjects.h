#pragma once
// The scenario subjects of the levels' records: `level stars N` (0 to 3) and `level best N`
// (seconds, 0 when none), read from the progress store as the menu shows them.

#include "runtime/scenario/runner.h"

namespace furrow::app {

void register_record_subjects(scenario::Runner& runner);

}  // namespace furrow::app

/*
 * Builds the reflection table of mainmanu's statics on the first call and returns that same table
 * afterwards.
 */
#include "state/statics.h"

namespace furrow::state {

const ScriptInfo& mainmanu_statics_table() {
  static const ScriptInfo table = [] {
    ScriptInfoBuilder<Script> b("mainmanu");
    add_mainmanu_statics(b);
    return b.build();
  }();
  return table;
}

}  // namespace furrow::state

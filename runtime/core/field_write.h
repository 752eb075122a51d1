#pragma once
// Writing a value into a script's reflected field: how tests, settings and the scenario runner
// set what the game reads.

#include <string>
#include <variant>

#include "platform/reflect.h"

namespace furrow::runtime {

/// A value written to a reflected field by tests, settings or the scenario runner.
using FieldValue = std::variant<bool, int, float, std::string, StringList>;

/// Whether a field of that kind takes the value (an int is accepted for a float field).
bool value_fits(FieldKind kind, const FieldValue& value);

/// Writes `value` into the reflected field of `instance` (null for statics). False when the
/// kinds do not match (an int is accepted for a float field).
bool write_field(const FieldInfo& field, Script* instance, const FieldValue& value);

}  // namespace furrow::runtime

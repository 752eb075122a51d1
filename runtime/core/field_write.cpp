/*
 * Checks a value against a field's kind, then stores it through the field's raw address. The check
 * must come first, because the untyped pointer gives the write no protection against a mismatched
 * type.
 */
#include "runtime/core/field_write.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

namespace furrow::runtime {

bool value_fits(FieldKind kind, const FieldValue& value) {
  return std::visit(
      [kind](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        // Types are compared exactly, so true does not fit an integer field and 2.0f does not
        // either; the one widening is int to number. Kinds not listed take no value.
        switch (kind) {
          case FieldKind::integer:
            return std::is_same_v<V, int>;
          case FieldKind::number:
            return std::is_same_v<V, int> || std::is_same_v<V, float>;
          case FieldKind::boolean:
            return std::is_same_v<V, bool>;
          case FieldKind::text:
            return std::is_same_v<V, std::string>;
          case FieldKind::text_list:
            return std::is_same_v<V, StringList>;
          default:
            return false;
        }
      },
      value);
}

bool write_field(const FieldInfo& field, Script* instance, const FieldValue& value) {
  if (field.kind == FieldKind::component || !field.address || !value_fits(field.kind, value))
    return false;
  void* at = field.address(instance);
  std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        // An int is the only value with two possible destinations: 3 goes into an integer field as
        // 3 and into a number field as 3.0f.
        if constexpr (std::is_same_v<V, int>) {
          if (field.kind == FieldKind::integer)
            *static_cast<std::int32_t*>(at) = v;
          else
            *static_cast<float*>(at) = static_cast<float>(v);
        } else {
          // Every other kind is stored as the value's own type.
          *static_cast<V*>(at) = v;
        }
      },
      value);
  return true;
}

}  // namespace furrow::runtime

#include "runtime/core/field_write.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

namespace furrow::runtime {

bool write_field(const FieldInfo& field, Script* instance, const FieldValue& value) {
  if (field.kind == FieldKind::component || !field.address) return false;
  void* at = field.address(instance);
  return std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if (field.kind == FieldKind::integer && std::is_same_v<V, int>) {
          *static_cast<std::int32_t*>(at) = std::get<int>(value);
        } else if (field.kind == FieldKind::number && std::is_same_v<V, float>) {
          *static_cast<float*>(at) = std::get<float>(value);
        } else if (field.kind == FieldKind::number && std::is_same_v<V, int>) {
          *static_cast<float*>(at) = static_cast<float>(std::get<int>(value));
        } else if (field.kind == FieldKind::boolean && std::is_same_v<V, bool>) {
          *static_cast<bool*>(at) = std::get<bool>(value);
        } else if (field.kind == FieldKind::text && std::is_same_v<V, std::string>) {
          *static_cast<std::string*>(at) = std::get<std::string>(value);
        } else if (field.kind == FieldKind::text_list && std::is_same_v<V, StringList>) {
          *static_cast<StringList*>(at) = std::get<StringList>(value);
        } else {
          return false;
        }
        return true;
      },
      value);
}

}  // namespace furrow::runtime

#pragma once
// The table that each script class publishes: its public operations and the fields that scene
// builders, tests and the scenario runner may look up by name. One table per class, built once.
//
//   const ScriptInfo& gameplay::info() {
//     static const ScriptInfo table = ScriptInfoBuilder<gameplay>("gameplay")
//         .op("start_engine", &gameplay::start_engine)
//         .field("cameracount", &gameplay::cameracount)
//         .static_field("craw_count", &gameplay::craw_count)
//         .build();
//     return table;
//   }

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace furrow {

class Script;
class GameObject;
class Component;

/// A list setting such as ad unit ids; an entry may be absent (not merely empty).
using StringList = std::vector<std::optional<std::string>>;

enum class FieldKind {
  integer,      // std::int32_t
  number,       // float
  boolean,      // bool
  text,         // std::string
  text_list,    // StringList
  object,       // GameObject*
  component,    // pointer to a Component subclass
  object_list,  // std::vector<GameObject*>
};

struct FieldInfo {
  std::string name;
  FieldKind kind;
  bool is_static;
  /// Storage of the field for kinds other than `component`; `instance` is ignored for statics.
  std::function<void*(Script* instance)> address;
  /// The referenced component, for kind `component`.
  std::function<Component*(Script* instance)> component;
};

struct OperationInfo {
  std::string name;
  std::function<void(Script&)> call;
};

struct ScriptInfo {
  std::string class_name;
  std::vector<OperationInfo> operations;
  std::vector<FieldInfo> fields;

  const OperationInfo* find_operation(std::string_view name) const {
    for (const auto& op : operations)
      if (op.name == name) return &op;
    return nullptr;
  }
  const FieldInfo* find_field(std::string_view name) const {
    for (const auto& f : fields)
      if (f.name == name) return &f;
    return nullptr;
  }
};

namespace detail {
template <class F>
constexpr FieldKind field_kind() {
  if constexpr (std::is_same_v<F, std::int32_t>)
    return FieldKind::integer;
  else if constexpr (std::is_same_v<F, float>)
    return FieldKind::number;
  else if constexpr (std::is_same_v<F, bool>)
    return FieldKind::boolean;
  else if constexpr (std::is_same_v<F, std::string>)
    return FieldKind::text;
  else if constexpr (std::is_same_v<F, StringList>)
    return FieldKind::text_list;
  else if constexpr (std::is_same_v<F, GameObject*>)
    return FieldKind::object;
  else if constexpr (std::is_same_v<F, std::vector<GameObject*>>)
    return FieldKind::object_list;
  else {
    static_assert(std::is_pointer_v<F> && std::is_base_of_v<Component, std::remove_pointer_t<F>>,
                  "field type has no reflection kind");
    return FieldKind::component;
  }
}
}  // namespace detail

template <class T>
class ScriptInfoBuilder {
 public:
  explicit ScriptInfoBuilder(std::string class_name) { info_.class_name = std::move(class_name); }

  /// A public operation; a result, if any, is dropped.
  template <class R>
  ScriptInfoBuilder& op(std::string name, R (T::*fn)()) {
    info_.operations.push_back({std::move(name), [fn](Script& s) { (static_cast<T&>(s).*fn)(); }});
    return *this;
  }

  template <class F>
  ScriptInfoBuilder& field(std::string name, F T::*member) {
    constexpr FieldKind kind = detail::field_kind<F>();
    FieldInfo f{std::move(name), kind, false, {}, {}};
    if constexpr (kind == FieldKind::component)
      f.component = [member](Script* s) -> Component* { return static_cast<T*>(s)->*member; };
    else
      f.address = [member](Script* s) -> void* { return &(static_cast<T*>(s)->*member); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <class F>
  ScriptInfoBuilder& static_field(std::string name, F* storage) {
    constexpr FieldKind kind = detail::field_kind<F>();
    static_assert(kind != FieldKind::component, "static component references are not supported");
    info_.fields.push_back(
        {std::move(name), kind, true, [storage](Script*) -> void* { return storage; }, {}});
    return *this;
  }

  /// A field whose storage is computed, for table-driven members (slot k of an array).
  ScriptInfoBuilder& computed_field(std::string name, FieldKind kind,
                                    std::function<void*(Script*)> address) {
    info_.fields.push_back({std::move(name), kind, false, std::move(address), {}});
    return *this;
  }
  /// A computed reference to a component.
  ScriptInfoBuilder& computed_component(std::string name, std::function<Component*(Script*)> get) {
    info_.fields.push_back({std::move(name), FieldKind::component, false, {}, std::move(get)});
    return *this;
  }
  /// An operation given as a function, for table-driven operations.
  ScriptInfoBuilder& computed_op(std::string name, std::function<void(T&)> fn) {
    info_.operations.push_back(
        {std::move(name), [fn = std::move(fn)](Script& s) { fn(static_cast<T&>(s)); }});
    return *this;
  }

  ScriptInfo build() { return std::move(info_); }

 private:
  ScriptInfo info_;
};

}  // namespace furrow

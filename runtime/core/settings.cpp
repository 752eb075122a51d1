// Field values for the bootstrap scene's scripts, refused at once when they do not fit.

#include "runtime/core/runtime.h"

#include "runtime/core/scene_graph.h"

namespace furrow::runtime {

bool Runtime::set_setting(std::string_view class_name, std::string_view field,
                          const FieldValue& value) {
  const ScriptInfo* info = find_script_class(class_name);
  const FieldInfo* f = info ? info->find_field(field) : nullptr;
  if (!f || f->is_static) return false;
  // Check the kind now, so that a bad setting is refused before anything is built.
  if (!value_fits(f->kind, value)) return false;
  settings_.push_back({std::string(class_name), std::string(field), value});
  return true;
}

void Runtime::apply_settings() {
  Scene* scene = graph_->building();
  if (!scene || settings_.empty()) return;
  for (auto& object : scene->objects)
    for (const auto& component : object->components())
      if (auto* script = dynamic_cast<Script*>(component.get()))
        for (const Setting& s : settings_)
          if (script->script_info().class_name == s.class_name)
            if (const FieldInfo* f = script->script_info().find_field(s.field))
              write_field(*f, script, s.value);
}

}  // namespace furrow::runtime

/*
 * Turns a button's press, release and cancel into calls on the script operations bound to it. bind
 * resolves each name to an operation once, and run later calls those matching the event, in
 * binding order. The down flag links the calls: a click needs a press before its release.
 */
#include <cstdio>
#include <cstdlib>

#include "platform/engine.h"

namespace furrow {

void Button::bind(Event event, Script& target, std::string_view operation) {
  const ScriptInfo& info = target.script_info();
  const OperationInfo* op = info.find_operation(operation);
  if (!op) {
    // A scene builder bound a name that the script does not publish: a bug in our scene code.
    std::fprintf(stderr, "furrow: button bound to unknown operation %s.%.*s\n",
                 info.class_name.c_str(), static_cast<int>(operation.size()), operation.data());
    std::abort();
  }
  // The target is kept by plain pointer, so it must still exist whenever this event runs.
  bindings_.push_back({event, &target, op});
}

bool Button::interactable() const {
  return enabled() && game_object().active_in_hierarchy() && !game_object().pending_destroy();
}

void Button::press() {
  if (!interactable()) return;
  down_ = true;
  run(Event::press);
}

void Button::release() {
  if (!interactable()) {
    down_ = false;
    return;
  }
  const bool was_down = down_;
  // Cleared before the operations run, so one that looks at or presses this button again finds it
  // up.
  down_ = false;
  run(Event::release);
  if (was_down) run(Event::click);
}

// Ends a press without a click; a button that was not down runs nothing.
void Button::cancel() {
  const bool was_down = down_;
  down_ = false;
  if (was_down && interactable()) run(Event::release);
}

void Button::run(Event event) {
  // A copy: an operation may rebind or hide this very button.
  const std::vector<Binding> bindings = bindings_;
  for (const Binding& b : bindings)
    if (b.event == event) b.operation->call(*b.target);
}

bool Button::is_bound_to(std::string_view script_class, std::string_view operation,
                         Event event) const {
  for (const Binding& b : bindings_)
    if (b.event == event && b.operation->name == operation &&
        b.target->script_info().class_name == script_class)
      return true;
  return false;
}

std::vector<std::string> Button::bound_operations() const {
  std::vector<std::string> names;
  for (const Binding& b : bindings_)
    names.push_back(b.target->script_info().class_name + "." + b.operation->name);
  return names;
}

}  // namespace furrow

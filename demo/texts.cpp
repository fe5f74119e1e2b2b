// The demonstration's text tables.
#include "demo/demo.h"

namespace kx {

DemoTexts::DemoTexts() {}

std::string DemoTexts::Read() {
  if (read_ >= static_cast<int>(items_.size())) SubscriptOutOfRange("DemoTexts");
  return items_[static_cast<std::size_t>(read_++)];
}

const std::vector<std::string>& AutoplayScript() {
  static const std::vector<std::string> script(kSceneCount);
  return script;
}

}  // namespace kx

#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class InputContext;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class Bridge;

// Developer shortcut: skips the current collectable layer as if it had been dug, and lets the
// bridge catch up, so skipping the last layer can complete the level. Bound to a key.
class LayerDebug : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<LayerDebug>& t);

  // Input handler: on the performed phase only, hides the current layer, opens the next one and
  // updates the bridge. With every layer already cleared there is nothing to skip: it does nothing.
  void Clear(const platform::InputContext& context);

 private:
  void ValidateFields(platform::ValidationReport& report) const;

  platform::Ref<Bridge> bridge;
};

}  // namespace game

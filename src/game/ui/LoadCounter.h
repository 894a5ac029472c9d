#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/TextBuilder.h"

namespace platform {
class UiText;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class Inventory;

// The load over the vehicle, "12/20": the text on the object or below it shows the load against
// the capacity, in fullColor once the load has reached the capacity and in its own colour below
// it. A UiWorldAnchor on the object keeps the element over the vehicle.
class LoadCounter : public platform::Component {
 public:
  // Describes the designer-set fields: inventory, fullColor.
  static void Describe(platform::TypeBuilder<LoadCounter>& t);

  // Takes the text and its colour as the colour below capacity.
  void OnCreate() override;
  // Rewrites the text when the load or the capacity changed.
  void OnFrame() override;

  // What it shows now.
  std::string_view Text() const { return countText.View(); }

 private:
  // A counter without its inventory or its text shows nothing.
  void ValidateFields(platform::ValidationReport& report) const;

  Inventory* inventory = nullptr;
  platform::Color fullColor{1, 0.3f, 0.25f, 1};
  platform::UiText* text_ = nullptr;
  platform::Color color_ = platform::Color::White();
  platform::TextBuilder countText{24};
  int shownCollected_ = -1;
  int shownCapacity_ = -1;
};

}  // namespace game

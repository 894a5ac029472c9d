#pragma once
#include <string>

#include "game/production/GoodsTravel.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Collider;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class Production;

// A brick made by a yard. It travels from the start of the production line to the place the yard
// reserved for it and rests there until it is collected: by the vehicle's pickup, or by touching
// a collider tagged collectorTag. Collecting frees the place; the brick itself stays where it is
// for whoever took it. Bricks are pooled by their yard and never destroyed.
class Product : public platform::Component {
 public:
  // The brick's own collider (set by Init).
  platform::Ref<platform::Collider> Collider;

  static void Describe(platform::TypeBuilder<Product>& t);

  // Called once by the yard that made the brick: notes the yard and the brick's collider.
  void Init(Production& owner);
  // Takes the brick off its yard: its place is freed, and its way there, if it is still on it,
  // ends where it is (whoever took it moves it from here). Does not move, re-parent or hide it.
  void Collect();

  // The yard that made the brick (null before Init).
  Production* GetProduction() const { return production.Get(); }
  // The brick's way to its place; the yard starts it, Collect ends it.
  GoodsTravel& Travel() { return travel; }

  // A brick coming back into use can be touched again.
  void OnEnable() override;
  void OnTriggerEnter(platform::Collider& other) override;

 private:
  std::string collectorTag;
  platform::Ref<Production> production;
  GoodsTravel travel;
};

}  // namespace game

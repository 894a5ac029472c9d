#pragma once
#include <vector>

#include "game/production/ProductPlace.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TemplateRef.h"

namespace platform {
class Transform;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class Product;

// A brick yard beside a brick station. Each Produce() puts one brick on the yard: it reserves the
// lowest free place of the yard's grid, takes a brick from the pool (a switched-off one, else a new
// copy of the template), and slides it from the start of the production line to the line's end and
// on to that place. Bricks are never destroyed and places never removed; a brick is on the yard
// while a place names it, from the moment it is produced. The yard makes prewarmCount bricks,
// switched off, on its first frame, so that the stations reuse them instead of copying the
// template while the game is played.
class Production : public platform::Component {
 public:
  // Every brick this yard has made, in the order made.
  std::vector<platform::Ref<Product>> ProductPool;
  // The places made so far, in index order.
  std::vector<ProductPlace> ProductPlaces;

  static void Describe(platform::TypeBuilder<Production>& t);

  // Fills the pool up to prewarmCount switched-off bricks.
  void OnFirstFrame() override;

  // Puts one brick on the yard. Always succeeds while the template can be copied: the grid and the
  // pool grow as needed.
  void Produce();
  // Frees the place that `product` holds; nothing changes when it holds none.
  void ClearProductPlace(Product& product);

 private:
  // The first switched-off brick of the pool, else a new copy of the template (null only when the
  // template cannot be copied).
  Product* GetProduct();
  // A new copy of the template in the pool, set up once (null when it cannot be copied).
  Product* NewProduct();
  // Place number `index`, at its grid position from where the yard stands now.
  ProductPlace GenerateNewPlace(int index) const;
  // Index of the lowest free place, made when none is free.
  int GetProductPlace();
  // The place grid and the bricks' way need these; a file without them is refused.
  void ValidateFields(platform::ValidationReport& report) const;

  platform::TemplateRef product;
  platform::Vec3 centerOffset{0, 0, 0};
  platform::Vec3 offset{0, 0, 0};
  platform::Vec3 rotation{0, 0, 0};
  platform::Vec2i moneyLayout{0, 0};
  platform::Ref<platform::Transform> startProductionPoint;
  platform::Ref<platform::Transform> endOfProductionLine;
  float productionDuration = 1;
  // Bricks made before play needs them; beyond these the pool grows one copy at a time.
  int prewarmCount = 0;
};

}  // namespace game

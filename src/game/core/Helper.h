#pragma once
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Ref.h"
#include "platform/tasks/FrameTask.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/UiHit.h"

namespace platform {
class Camera;
class Renderer;
class TextBuilder;
class Transform;
}  // namespace platform

namespace game {

// Small utilities shared across the game: cached waits, the interface hit test, the main camera,
// the distance test, property-block colours, and the money and level texts.
class Helper {
 public:
  Helper() = delete;

  static constexpr std::string_view K = "k";                    // amounts in thousands
  static constexpr std::string_view M = "M";                    // amounts in millions
  static constexpr float TEN_K = 10000.0f;                      // amounts above it are shortened
  static constexpr float MILION = 1000000.0f;                   // amounts above it are in millions
  static constexpr std::string_view NO_DECIMAL = "{0:F0}";      // a shortened amount without fraction
  static constexpr std::string_view DECIMAL = "{0:F2}";         // a shortened amount with a fraction
  static constexpr std::string_view DOLLAR = "$";               // written after the amount
  static constexpr std::string_view LEVEL = "Level ";           // prefix of level texts
  static constexpr std::string_view BASE_COLOR = "_BaseColor";  // the colour the game sets on renderers

  // The scene's main camera, looked up again once the cached one is destroyed (a scene change).
  static platform::Camera* Camera();
  // The one wait of `time` seconds that every frame task waiting that long shares; made on the
  // first request of that exact duration, allocation free afterwards.
  static platform::TimedWait& GetWait(float time);
  // True when an interface element lies under the screen position (pixels from the bottom left).
  // Reuses one pointer record and one result list: not reentrant.
  static bool IsOverUi(const platform::Vec2& position);
  // The amount as the interface shows it, into the caller's builder: up to 10000 in full, then
  // "15k", "15.50k", "2.50M". Always '.' as decimal point, whatever the machine's locale.
  static void BuildMoneyString(platform::TextBuilder& builder, int value, bool addDollar);
  // "Level 3", into the caller's builder.
  static void BuildStringLevel(platform::TextBuilder& builder, int value);
  // True when the two points are closer than `range` (a distance of exactly `range` is not).
  static bool InRange(const platform::Vec3& position1, const platform::Vec3& position2, float range);
  // The "_BaseColor" of the renderer on the transform's own object: its block's colour, else its
  // material's, else opaque white; opaque white when the object has no renderer.
  static platform::Color GetColor(const platform::Transform& transform);
  // Sets "_BaseColor" in the renderer's own property block: the shared material and the other
  // renderers that use it keep their colour.
  static void SetColor(platform::Renderer& renderer, const platform::Color& color);

 private:
  static platform::Ref<platform::Camera> camera;
  // Keyed by the duration's bits (with -0 taken as 0), so each exact float has its own wait.
  static std::map<std::uint32_t, platform::TimedWait> WaitDictionary;
  static platform::PointerEvent pointer;
  static std::vector<platform::UiHit> results;
};

}  // namespace game

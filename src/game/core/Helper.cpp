#include "game/core/Helper.h"

#include <bit>
#include <charconv>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/TextBuilder.h"
#include "platform/ui/UiEventSystem.h"

namespace game {
namespace {

// The decimals of a "{0:Fn}" format.
constexpr int FixedDecimals(std::string_view format) {
  int n = 0;
  for (std::size_t i = format.find('F') + 1; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i) {
    n = n * 10 + (format[i] - '0');
  }
  return n;
}

// Appends q with `decimals` digits after the point, rounded half away from zero on the float's
// exact value (as the amounts were designed: 10.125 shows 10.13, and 10.025f, which is a little
// below 10.025, shows 10.02). std::to_chars writes the exact expansion, which no locale touches.
void AppendFixed(platform::TextBuilder& builder, float q, int decimals) {
  decimals = decimals < 0 ? 0 : (decimals > 9 ? 9 : decimals);
  // A float's expansion is finite, at most 39 integer and 149 fractional digits: all of it fits.
  char exact[200];
  const auto written =
      std::to_chars(exact, exact + sizeof exact, static_cast<double>(q), std::chars_format::fixed, 150);
  const char* p = exact;
  const char* end = written.ptr;
  const bool negative = *p == '-';
  if (negative) ++p;
  char digits[56];  // a spare leading place for the carry, the integer digits, the kept decimals
  std::size_t n = 1;
  digits[0] = '0';
  while (p < end && *p != '.') digits[n++] = *p++;
  const std::size_t pointAt = n;
  if (p < end) ++p;
  for (int i = 0; i < decimals; ++i) digits[n++] = p < end ? *p++ : '0';
  if (p < end && *p >= '5') {  // the first dropped digit decides: the expansion is exact
    for (std::size_t i = n; i-- > 0;) {
      if (digits[i] != '9') {
        ++digits[i];
        break;
      }
      digits[i] = '0';
    }
  }
  bool zero = true;
  for (std::size_t i = 0; i < n; ++i) zero = zero && digits[i] == '0';
  if (negative && !zero) builder.Append('-');
  const std::size_t first = digits[0] == '0' ? 1 : 0;
  builder.Append(std::string_view(digits + first, pointAt - first));
  if (decimals > 0) builder.Append('.').Append(std::string_view(digits + pointAt, n - pointAt));
}

int BaseColorId() {
  static const int id = platform::MaterialPropertyBlock::PropertyToId(Helper::BASE_COLOR);
  return id;
}

}  // namespace

platform::Ref<platform::Camera> Helper::camera;
std::map<std::uint32_t, platform::TimedWait> Helper::WaitDictionary;
platform::PointerEvent Helper::pointer;
std::vector<platform::UiHit> Helper::results;

platform::Camera* Helper::Camera() {
  if (!camera) camera = platform::Camera::Main();
  return camera.Get();
}

platform::TimedWait& Helper::GetWait(float time) {
  const std::uint32_t key = time == 0.0f ? 0u : std::bit_cast<std::uint32_t>(time);
  auto it = WaitDictionary.find(key);
  if (it == WaitDictionary.end()) it = WaitDictionary.try_emplace(key, time).first;
  return it->second;
}

bool Helper::IsOverUi(const platform::Vec2& position) {
  pointer.position = position;
  results.clear();
  if (results.capacity() == 0) results.reserve(64);  // once: later touches on a busy screen allocate nothing
  if (platform::UiEventSystem* events = platform::UiEventSystem::Current()) events->RaycastAll(pointer, results);
  return !results.empty();
}

void Helper::BuildMoneyString(platform::TextBuilder& builder, int value, bool addDollar) {
  builder.Clear();
  // The comparisons and the division are single precision, as the texts were designed with.
  const float amount = static_cast<float>(value);
  if (amount > TEN_K) {
    const bool millions = amount > MILION;
    const float q = millions ? amount / MILION : amount / 1000.0f;
    AppendFixed(builder, q, std::fmod(q, 1.0f) == 0.0f ? FixedDecimals(NO_DECIMAL) : FixedDecimals(DECIMAL));
    builder.Append(millions ? M : K);
  } else {
    builder.Append(value);
  }
  if (addDollar) builder.Append(DOLLAR);
}

void Helper::BuildStringLevel(platform::TextBuilder& builder, int value) {
  builder.Clear();
  builder.Append(LEVEL).Append(value);
}

bool Helper::InRange(const platform::Vec3& position1, const platform::Vec3& position2, float range) {
  const platform::Vec3 d = position1 - position2;
  return glm::dot(d, d) < range * range;
}

platform::Color Helper::GetColor(const platform::Transform& transform) {
  const platform::Renderer* renderer = transform.GetObject().GetComponent<platform::Renderer>();
  if (!renderer) return platform::Color::White();
  platform::MaterialPropertyBlock block;
  renderer->GetPropertyBlock(block);
  if (block.HasColor(BaseColorId())) return block.GetColor(BaseColorId());
  if (const platform::Material* material = renderer->SharedMaterial()) return material->Color();
  return platform::Color::White();
}

void Helper::SetColor(platform::Renderer& renderer, const platform::Color& color) {
  platform::MaterialPropertyBlock block;
  renderer.GetPropertyBlock(block);
  block.SetColor(BaseColorId(), color);
  renderer.SetPropertyBlock(block);
}

}  // namespace game

#pragma once
// Small described types for the designer-file tests: one field of every value kind, a component
// with a check of its values, and data assets that refer to each other.
#include <string>
#include <vector>

#include "platform/assets/ValidationReport.h"
#include "platform/math/Math.h"
#include "platform/scene/Calls.h"
#include "platform/scene/Component.h"
#include "platform/scene/DataAsset.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TemplateRef.h"
#include "platform/scene/TypeBuilder.h"

namespace assets_test {

using namespace platform;

enum class Mood { Calm = 0, Busy = 3, Wild = 7 };
const EnumInfo& DescribeEnum(Mood*);

// A plain record nested in fields and lists.
struct Span {
  int from = 0;
  float length = 1;
  static void Describe(TypeBuilder<Span>& t);
};

// A resource made by a test loader.
class TestMesh : public Resource {};

// A data asset with one field of every kind a data asset can hold.
class Settings : public DataAsset {
 public:
  bool flag = false;
  int count = 0;
  float ratio = 0;
  double precise = 0;
  std::string label;
  Vec2 v2{0};
  Vec3 v3{0};
  Vec4 v4{0};
  Quat turn = math::Identity();
  Color tint;
  Vec2i cell{0};
  Vec3i cube{0};
  Mood mood = Mood::Calm;
  Settings* next = nullptr;
  TestMesh* mesh = nullptr;
  TemplateRef prefab;
  Span span;
  std::vector<Span> spans;
  std::vector<Color> tints;
  Calls<> onReset;

  int resets = 0;
  void Reset() { ++resets; }
  static void Describe(TypeBuilder<Settings>& t);
};

// A data asset whose check refuses a capacity below 1 and doubts one above 1000.
class Stock : public DataAsset {
 public:
  int BaseCapacity = 0;
  void ValidateFields(ValidationReport& r) const;
  static void Describe(TypeBuilder<Stock>& t);
};

// A component with references and a checked divider; counts its create hooks.
class Probe : public Component {
 public:
  Ref<Transform> point;
  Ref<Probe> buddy;
  Ref<SceneObject> holder;
  int divider = 1;
  Calls<> onPing;

  static inline int creates = 0;
  int pings = 0;
  int taken = 0;
  void OnCreate() override { ++creates; }
  void Ping() { ++pings; }
  void Take(int n) { taken += n; }
  void ValidateFields(ValidationReport& r) const;
  static void Describe(TypeBuilder<Probe>& t);
};

// A derived probe with a check of its own: both checks run.
class LongProbe : public Probe {
 public:
  float reach = 1;
  void ValidateFields(ValidationReport& r) const;
  static void Describe(TypeBuilder<LongProbe>& t);
};

// A component with one field of every value kind.
class EveryKind : public Component {
 public:
  bool flag = false;
  int count = 0;
  float ratio = 0;
  double precise = 0;
  std::string label;
  Vec2 v2{0};
  Vec3 v3{0};
  Vec4 v4{0};
  Quat turn = math::Identity();
  Color tint;
  Vec2i cell{0};
  Vec3i cube{0};
  Mood mood = Mood::Calm;
  Ref<Transform> target;
  Ref<Probe> probe;
  Ref<SceneObject> self;
  Settings* settings = nullptr;
  TestMesh* mesh = nullptr;
  TemplateRef prefab;
  Span span;
  std::vector<Span> spans;
  std::vector<Color> tints;
  std::vector<Ref<Probe>> probes;
  Calls<> onFire;
  Calls<int> onCount;
  static void Describe(TypeBuilder<EveryKind>& t);
};

// A named scene to go to, as the game's level end has one.
struct SceneLink {
  std::string sceneName;
  static void Describe(TypeBuilder<SceneLink>& t);
};

// A door to another scene after a delay, letting through a number of walkers.
class Door : public Component {
 public:
  SceneLink next;
  float openDuration = 1;
  int maxWalkers = 1;
  static void Describe(TypeBuilder<Door>& t);
};

// Registers every test type and a loader of TestMesh resources ("box", "ball"; nothing else).
void RegisterTestTypes();

}  // namespace assets_test

/*
 * Binds the test types' members to the names the platform knows them by, so data can reach them by
 * name. Each Describe chains its fields onto the builder it is given, and some add operations or a
 * check that reports into a ValidationReport without changing the object. RegisterTestTypes must
 * run before these types or TestMesh resources are looked up. Span and SceneLink are not
 * registered there, as they occur just as records inside other types' fields.
 */
#include "AssetTestTypes.h"

#include <memory>

#include "platform/assets/ResourceLoaders.h"

namespace assets_test {

// The pointer is never read; its type alone picks this overload. The table is a static local,
// built on the first call, so the returned reference stays valid. The values have gaps, so Wild is
// 7 although it stands third.
const EnumInfo& DescribeEnum(Mood*) {
  static const EnumInfo info{{{"Calm", 0}, {"Busy", 3}, {"Wild", 7}}};
  return info;
}

void Span::Describe(TypeBuilder<Span>& t) { t.Field("from", &Span::from).Field("length", &Span::length); }

void Settings::Describe(TypeBuilder<Settings>& t) {
  // The counter resets is left out: it is run-time state that Reset raises, not data to load.
  t.Field("flag", &Settings::flag)
      .Field("count", &Settings::count)
      .Field("ratio", &Settings::ratio)
      .Field("precise", &Settings::precise)
      .Field("label", &Settings::label)
      .Field("v2", &Settings::v2)
      .Field("v3", &Settings::v3)
      .Field("v4", &Settings::v4)
      .Field("turn", &Settings::turn)
      .Field("tint", &Settings::tint)
      .Field("cell", &Settings::cell)
      .Field("cube", &Settings::cube)
      .Field("mood", &Settings::mood)
      .Field("next", &Settings::next)
      .Field("mesh", &Settings::mesh)
      .Field("prefab", &Settings::prefab)
      .Field("span", &Settings::span)
      .Field("spans", &Settings::spans)
      .Field("tints", &Settings::tints)
      .Field("onReset", &Settings::onReset)
      .Operation("Reset", &Settings::Reset);
}

void Stock::ValidateFields(ValidationReport& r) const {
  // The default of 0 fails here, so a Stock must be given a capacity. 1 and 1000 pass in silence,
  // while 1001 draws just the warning.
  if (BaseCapacity < 1) r.Error("BaseCapacity", "must be at least 1, is " + std::to_string(BaseCapacity));
  if (BaseCapacity > 1000) r.Warning("BaseCapacity", "is unusually large: " + std::to_string(BaseCapacity));
}

void Stock::Describe(TypeBuilder<Stock>& t) {
  t.Field("BaseCapacity", &Stock::BaseCapacity).Validate(&Stock::ValidateFields);
}

void Probe::ValidateFields(ValidationReport& r) const {
  if (divider < 1) r.Error("divider", "must be at least 1, is " + std::to_string(divider));
  if (divider > 100) r.Warning("divider", "above 100 leaves nothing to see");
}

void Probe::Describe(TypeBuilder<Probe>& t) {
  t.Field("point", &Probe::point)
      .Field("buddy", &Probe::buddy)
      .Field("holder", &Probe::holder)
      .Field("divider", &Probe::divider)
      .Field("onPing", &Probe::onPing)
      .Operation("Ping", &Probe::Ping)
      .Operation("Take", &Probe::Take)
      .Validate(&Probe::ValidateFields);
}

void LongProbe::ValidateFields(ValidationReport& r) const {
  if (reach <= 0) r.Error("reach", "must be above 0");
}

void LongProbe::Describe(TypeBuilder<LongProbe>& t) {
  // ValidateFields is not virtual, and this one looks at reach alone. The divider check comes in
  // through Base<Probe>(), so dropping that call would lose it along with the inherited fields.
  t.Base<Probe>().Field("reach", &LongProbe::reach).Validate(&LongProbe::ValidateFields);
}

void EveryKind::Describe(TypeBuilder<EveryKind>& t) {
  t.Field("flag", &EveryKind::flag)
      .Field("count", &EveryKind::count)
      .Field("ratio", &EveryKind::ratio)
      .Field("precise", &EveryKind::precise)
      .Field("label", &EveryKind::label)
      .Field("v2", &EveryKind::v2)
      .Field("v3", &EveryKind::v3)
      .Field("v4", &EveryKind::v4)
      .Field("turn", &EveryKind::turn)
      .Field("tint", &EveryKind::tint)
      .Field("cell", &EveryKind::cell)
      .Field("cube", &EveryKind::cube)
      .Field("mood", &EveryKind::mood)
      .Field("target", &EveryKind::target)
      .Field("probe", &EveryKind::probe)
      .Field("self", &EveryKind::self)
      .Field("settings", &EveryKind::settings)
      .Field("mesh", &EveryKind::mesh)
      .Field("prefab", &EveryKind::prefab)
      .Field("span", &EveryKind::span)
      .Field("spans", &EveryKind::spans)
      .Field("tints", &EveryKind::tints)
      .Field("probes", &EveryKind::probes)
      .Field("onFire", &EveryKind::onFire)
      .Field("onCount", &EveryKind::onCount);
}

void SceneLink::Describe(TypeBuilder<SceneLink>& t) { t.Field("sceneName", &SceneLink::sceneName).NamesScene(); }

void Door::Describe(TypeBuilder<Door>& t) {
  t.Field("next", &Door::next).Field("openDuration", &Door::openDuration).Field("maxWalkers", &Door::maxWalkers);
}

void RegisterTestTypes() {
  Register<Settings>();
  Register<Stock>();
  Register<Probe>();
  Register<LongProbe>();
  Register<EveryKind>();
  Register<Door>();
  Register<TestMesh>();
  ResourceLoaders::Get().RegisterMaker("TestMesh", [](std::string_view name, std::string& error) {
    if (name != "box" && name != "ball") {
      error = "no TestMesh \"" + std::string(name) + "\"";
      // Both returns spell out unique_ptr<Resource> because the lambda's return type is deduced
      // and must match; make_unique<TestMesh>() below would not compile. A null result goes with
      // the text in error.
      return std::unique_ptr<Resource>();
    }
    return std::unique_ptr<Resource>(new TestMesh);
  });
}

}  // namespace assets_test

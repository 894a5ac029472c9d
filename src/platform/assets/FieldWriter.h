#pragma once
// Writes designer-set fields back in the files' own notation (reflection round trips, state dumps).
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class Referenceable;
class SceneObject;
struct ValueType;

// Turns described fields into JSON as a scene, template or data asset file would write them.
// References are written as paths: relative to `root` when the target lies inside it ("." for the
// root itself, as in templates), else from the top of the target's hierarchy ("Root/Child").
class FieldWriter {
 public:
  // Every described field of a component or data asset, in declared order (null if undescribed).
  static nlohmann::ordered_json FieldsToJson(const Referenceable& object, const SceneObject* root = nullptr);
  // One field by name (null if there is no such field).
  static nlohmann::ordered_json FieldToJson(const Referenceable& object, std::string_view field,
                                            const SceneObject* root = nullptr);
  // A value of the given type at addr.
  static nlohmann::ordered_json ValueToJson(const ValueType& type, const void* addr, const SceneObject* root = nullptr);
};

}  // namespace platform

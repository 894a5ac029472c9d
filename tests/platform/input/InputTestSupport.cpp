/*
 * Makes the log's callback wirable by name and registers it with the input types.
 */
#include "InputTestSupport.h"

namespace input_test {

void InputLog::Describe(platform::TypeBuilder<InputLog>& t) { t.Operation("OnInput", &InputLog::OnInput); }

void RegisterInputTestTypes() {
  platform::RegisterInputTypes();
  platform::Register<InputLog>();
}

}  // namespace input_test

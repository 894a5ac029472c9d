#pragma once

namespace game {

// Registers the interface animations (ClickAnimation, TextAnimatorPunch, TextAnimatorShake,
// OnEnablePunch), so designer files can name them. Safe to call more than once.
void RegisterUiAnimationTypes();

}  // namespace game

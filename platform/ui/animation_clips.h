// Ready-made clips for Animator triggers, so scenes get short, lively UI animations without
// writing the maths each time. Each works on a UI object (its RectTransform's anchored
// position, its own scale, its Image and Text colours) and ends where it started.
#pragma once

#include <string>

#include "platform/ui/widgets.h"

namespace ui::clips {

// A quick side-to-side shake that dies down (a refused purchase, a wrong answer).
AnimationClip Shake(std::string trigger, float amplitude = 24, float seconds = 0.35f);
// Grows past full size and settles back (a reward, a button that wants attention).
AnimationClip Pop(std::string trigger, float overshoot = 0.18f, float seconds = 0.3f);
// Swells and shrinks once, gently (a counter that went up).
AnimationClip Pulse(std::string trigger, float amount = 0.1f, float seconds = 0.4f);
// Fades the object's image and text in from transparent to their own alpha.
AnimationClip FadeIn(std::string trigger, float seconds = 0.25f);
// Slides in from `offset` canvas units below its place, easing out (a panel opening).
AnimationClip SlideIn(std::string trigger, float offset = 240, float seconds = 0.3f);

}  // namespace ui::clips

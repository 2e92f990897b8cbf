// The point of the frame where the outside world reports back: HTTP answers, advert reports and
// social network callbacks. Every loop calls it once per frame, after sampling input and
// before the world's frame, so that reports reach the game in the same place every frame (and a
// run's recorder keeps them there, see replay::Recorder).
#pragma once

namespace backend {

void PollServices();

}  // namespace backend

#include "platform/engine/routine.h"

#include "platform/engine/time.h"

namespace engine {

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = Wait::GameTime;
    wakeAt = Time::time + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = Wait::RealTime;
    wakeAt = Time::unscaledTime + w.seconds;
    return {};
}

}  // namespace engine

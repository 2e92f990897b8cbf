/*
 * Recycles coroutine frames through per-thread free lists and turns timed waits into absolute wake
 * times. A destroyed frame of up to 2 KiB goes to the front of its class's list, where the next
 * allocation of that class picks it up. Awaiting a delay just records the clock and wake time,
 * then suspends; resuming is left to the holder of the handle.
 */
#include "platform/engine/routine.h"

#include "platform/engine/time.h"

namespace engine {

namespace {
// Free frames by size class (multiples of 64 bytes up to 2 KiB); larger ones use the heap.
constexpr std::size_t kFrameClass = 64;
constexpr std::size_t kFrameClasses = 32;
// The link is written into the freed frame's own memory, so the lists need no extra storage.
struct FreeFrame {
    FreeFrame* next;
};
thread_local FreeFrame* freeFrames[kFrameClasses] = {};

// Sizes round up: 64 gives 0, 65 gives 1, 2048 gives 31, and 2049 gives 32, which is past the last
// list.
std::size_t FrameClass(std::size_t size) {  // 0 for the smallest class
    return (size + kFrameClass - 1) / kFrameClass - 1;
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = FrameClass(size);
    if (c >= kFrameClasses) return ::operator new(size);
    if (FreeFrame* f = freeFrames[c]) {
        freeFrames[c] = f->next;
        return f;
    }
    // Allocates the full class size, so the block fits any later frame of that class: 100 bytes
    // takes 128.
    return ::operator new((c + 1) * kFrameClass);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    // The size must match the one allocated, or the block would join the wrong list.
    const std::size_t c = FrameClass(size);
    if (c >= kFrameClasses) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = freeFrames[c];
    freeFrames[c] = f;
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = Wait::GameTime;
    wakeAt = Time::time + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = Wait::RealTime;
    // Uses the unscaled clock, so the wake time must be compared with that clock and not with game
    // time.
    wakeAt = Time::unscaledTime + w.seconds;
    return {};
}

}  // namespace engine

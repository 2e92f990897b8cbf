// Timed routines as C++20 coroutines. A routine waits with
//   co_await WaitForSeconds{s};   // seconds of game time (stretched by the time scale)
//   co_await NextFrame{};         // the next frame
// and is owned by the component that started it: it stops when that object is hidden or
// destroyed. Started routines run at once up to their first wait.
#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <utility>

namespace engine {

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};

class Routine {
public:
    struct promise_type {
        enum class Wait { None, GameTime, RealTime, Frame };
        Wait wait = Wait::None;
        double wakeAt = 0;

        // Frames are recycled: the game starts routines many times a second (a power volley
        // each), and a frame of a size seen before comes from a free list, not the heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame) {
            wait = Wait::Frame;
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_{};
};

}  // namespace engine

#pragma once

#include <thread>
#include <utility>

namespace tavrel {

// A thread joined when it goes out of scope (std::jthread without its stop
// token, which not every standard library in use has yet).
class JoiningThread {
public:
    template <class Function, class... Arguments>
    explicit JoiningThread(Function&& function, Arguments&&... arguments)
        : thread_(std::forward<Function>(function), std::forward<Arguments>(arguments)...) {}
    ~JoiningThread() {
        if (thread_.joinable()) thread_.join();
    }
    JoiningThread(JoiningThread&&) noexcept = default;
    JoiningThread& operator=(JoiningThread&&) = delete;

private:
    std::thread thread_;
};

}  // namespace tavrel

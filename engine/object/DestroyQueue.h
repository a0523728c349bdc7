// Destroy() requests wait here until the end of the frame (or their delay) is reached.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tf {

class Object;

// The queue, owned by the engine state. `due` is the scratch a flush works in, kept between frames.
struct DestroyQueueState {
    struct Pending {
        Object* object;
        std::uint32_t slot, generation;
        double due;
    };
    std::vector<Pending> queue, due;
};

class DestroyQueue {
public:
    static void Bind(DestroyQueueState* state) { state_ = state; }
    static void Push(Object* object, double dueGameTime);
    static void Flush(double nowGameTime);  // destroys every due object that is still alive
    static void Clear();
    static std::size_t size();

private:
    static inline DestroyQueueState* state_ = nullptr;
};

}  // namespace tf

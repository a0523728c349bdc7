// Destroy() requests wait here until the end of the frame (or their delay) is reached.
#pragma once

#include <cstddef>

namespace tf {

class Object;

class DestroyQueue {
public:
    static void Push(Object* object, double dueGameTime);
    static void Flush(double nowGameTime);  // destroys every due object that is still alive
    static void Clear();
    static std::size_t size();
};

}  // namespace tf

// InstanceSlot<T>: where a toolkit class keeps its one registered scene instance — a Ref that empties
// when the object is destroyed and is cleared when the engine run ends (the next run starts with none).
// Singleton<T>, SingletonAutoInitialize<T> and the touch input front all keep theirs here; what each
// does on registration (policies, "the last one created wins") stays with the class.
//   using Slot = InstanceSlot<TouchInputHandler>;
//   Slot::Set(this);  ...  TouchInputHandler* front = Slot::Get();
#pragma once

#include "engine/app/EngineLoop.h"
#include "engine/object/Object.h"

namespace MorvalenTools::Core::DesignPatterns {

template <class T>
class InstanceSlot {
public:
    static T* Get() { return ref_.get(); }
    static void Set(T* instance) {
        if (!hooked_) {
            hooked_ = true;
            tf::EngineLoop::AtShutdown(&Clear);
        }
        ref_ = instance;
    }
    static void Clear() { ref_.Reset(); }

private:
    static inline tf::Ref<T> ref_;
    static inline bool hooked_ = false;
};

}  // namespace MorvalenTools::Core::DesignPatterns

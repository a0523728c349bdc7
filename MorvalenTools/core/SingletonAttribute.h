// The four policies a Singleton<T> class declares. A class states them as
//   static constexpr SingletonAttribute Policies{DontDestroyOnLoadMode::Enable, MultipleInstanceMode::Ignore,
//                                                AutoCreateMode::Enable, DestroyMode::GameObject};
// and Singleton<T> reads them; a class without the member gets the defaults (Enable, Ignore, Enable, Component).
#pragma once

namespace MorvalenTools::Core::DesignPatterns {

enum class DontDestroyOnLoadMode : int { Enable = 0, Disable = 1 };  // the instance's object survives scene loads
enum class MultipleInstanceMode : int { Replace = 0, Ignore = 1 };   // a newcomer replaces, or is destroyed
enum class AutoCreateMode : int { Enable = 0, Disable = 1 };         // create an instance on demand
enum class DestroyMode : int { Component = 0, GameObject = 1 };      // what destroying an instance removes

class SingletonAttribute {
public:
    constexpr SingletonAttribute() = default;
    constexpr SingletonAttribute(DontDestroyOnLoadMode dontDestroyOnLoad, MultipleInstanceMode multipleInstance,
                                 AutoCreateMode autoCreate, DestroyMode destroy)
        : dontDestroyOnLoad_(dontDestroyOnLoad), multipleInstance_(multipleInstance), autoCreate_(autoCreate),
          destroy_(destroy) {}

    constexpr DontDestroyOnLoadMode DontDestroyOnLoad() const { return dontDestroyOnLoad_; }
    constexpr MultipleInstanceMode MultipleInstance() const { return multipleInstance_; }
    constexpr AutoCreateMode AutoCreate() const { return autoCreate_; }
    constexpr DestroyMode Destroy() const { return destroy_; }

private:
    DontDestroyOnLoadMode dontDestroyOnLoad_ = DontDestroyOnLoadMode::Enable;
    MultipleInstanceMode multipleInstance_ = MultipleInstanceMode::Ignore;
    AutoCreateMode autoCreate_ = AutoCreateMode::Enable;
    DestroyMode destroy_ = DestroyMode::Component;
};

}  // namespace MorvalenTools::Core::DesignPatterns

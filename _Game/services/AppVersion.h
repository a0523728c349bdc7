// AppVersion: tells whether the application was updated since the last run, from the version the
// preferences store keeps under "AppVersion" (a first install counts as an update from "0.0.0").
// Created by itself before the first scene; it checks once and writes the current version back.
//   AppVersion::WhenUpdated([](const std::string& from, const std::string& to) { ... });
#pragma once

#include "MorvalenTools/core/SingletonAutoInitialize.h"
#include "engine/core/Event.h"

#include <functional>
#include <string>

class AppVersion final : public MorvalenTools::Core::DesignPatterns::SingletonAutoInitialize<AppVersion> {
public:
    static constexpr int ExecutionOrder = -50;
    static inline const char* kPrefsKey = "AppVersion";

    static inline bool hasBeenUpdated = false;
    static inline std::string previousVersion;
    static inline std::string currentVersion;
    static inline bool isInitialized = false;

    using Callback = std::function<void(const std::string& previous, const std::string& current)>;
    // At once when the check already found an update; otherwise when the check finds one.
    static void WhenUpdated(Callback callback);

    tf::Event<const std::string&, const std::string&> whenUpdated;

    void Awake() override;

    // The check itself (Awake runs it once).
    void Check();

private:
    static inline std::vector<Callback> pending_;
};
MORVALEN_AUTO_INITIALIZE(AppVersion);

/*
 * Keeps process-wide application state in statics: paths, flags and events that other code reads
 * or sets through Application.
 */
#include "engine/platform/Application.h"

namespace tf {
namespace {
std::string g_dataPath;
std::string g_contentPath;
}  // namespace

const std::string& Application::version() {
    static const std::string v = TF_VERSION;
    return v;
}

const std::string& Application::productName() {
    static const std::string n = "Tileforge";
    return n;
}

const std::string& Application::persistentDataPath() {
    // A static, because the function returns a reference that must outlive the call.
    static const std::string here = ".";
    return g_dataPath.empty() ? here : g_dataPath;
}

// Trailing slashes are dropped so callers can append "/name": "saves//" becomes "saves", while a
// lone "/" stays.
void Application::SetPersistentDataPath(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    g_dataPath = std::move(path);
}

const std::string& Application::contentPath() { return g_contentPath; }
void Application::SetContentPath(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    g_contentPath = std::move(path);
}

// Only records the request; quitting_ is not touched here.
void Application::Quit() { quitRequested_ = true; }

Event<>& Application::quitting() {
    static Event<> e;
    return e;
}

Event<bool>& Application::focusChanged() {
    static Event<bool> e;
    return e;
}

// The run mode and both paths keep their values across a reset.
void Application::ResetForEngine() {
    targetFrameRate_ = -1;
    focused_ = true;
    paused_ = false;
    quitting_ = false;
    quitRequested_ = false;
    playing_ = false;
    quitting().Clear();
    focusChanged().Clear();
}

}  // namespace tf

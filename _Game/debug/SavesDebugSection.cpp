// The debug panel's "Saves" section: the --show-saves report of the live save folder, and a reset that
// puts every save of the SaveMaster back to its defaults and writes it.
#include "_Game/saves/SaveMaster.h"
#include "_Game/saves/ShowSaves.h"
#include "engine/app/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/debug/DebugPanel.h"

#include <imgui.h>

#include <sstream>
#include <string>

namespace Game::Debug {
namespace {

std::string report;

void RegisterSavesSection() {
    static const int owner = 0;
    tf::DebugPanel* panel = tf::DebugPanel::Instance();
    if (!panel) return;
    panel->RemoveOwner(&owner);
    report.clear();
    panel->AddButton("Saves", "Show", [] {
        std::ostringstream out;
        Game::ShowSaves(out);
        report = out.str();
    }, &owner);
    panel->AddButton("Saves", "Reset all saves", [] {
        int reset = 0;
        for (const auto& ref : SaveMaster::Saves())
            if (auto* save = ref.get()) {
                save->ResetData();
                save->Save();
                ++reset;
            }
        tf::Log::Infof("[Debug] {} saves reset", reset);
        report.clear();
    }, &owner);
    panel->AddCustom("Saves", "report", [] {
        if (report.empty()) return;
        ImGui::BeginChild("##saves", ImVec2(0, ImGui::GetTextLineHeightWithSpacing() * 10), true,
                          ImGuiWindowFlags_HorizontalScrollbar);
        ImGui::TextUnformatted(report.c_str(), report.c_str() + report.size());
        ImGui::EndChild();
    }, &owner);
}

const bool registered = [] {
    tf::EngineLoop::AtBoot(&RegisterSavesSection, 10);
    return true;
}();

}  // namespace
}  // namespace Game::Debug

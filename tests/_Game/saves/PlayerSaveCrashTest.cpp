// A process killed at any moment of a save leaves a file that loads whole, holding the save before or
// after that write, never a mix and never a cut file.
#include "MorvalenTools/save/SafeFile.h"
#include "_Game/saves/PlayerSave.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

namespace {

using MorvalenTools::Core::Save::DirectoryMode;
using MorvalenTools::Core::Save::FileConfiguration;
using tf::LogLevel;

void Author(PlayerSave& s) {
    s._version = 1;
    s.saveConfig = FileConfiguration{DirectoryMode::RelativeToPersistentDataPath, "", "player", "save"};
}

// Every field of write number k follows from k, so a file mixing two writes is caught.
void Fill(PlayerSave& s, int k) {
    s.level = k;
    s.lastWeaponIndexInGroup = k % 3;
    for (std::size_t g = 0; g < s.seenWeapons.size(); ++g)
        for (std::size_t i = 0; i < 3; ++i) s.seenWeapons[g].list[i] = (static_cast<std::size_t>(k) + g + i) % 3 == 0;
}

int g_acks = -1;
int g_stopAtWrite = -1;  // the write (0 = the first) in whose middle the process stops, or -1
int g_writes = 0;

// The mid-write hook of a child told to stop: it says so ('m') and waits for its kill.
void StopInTheMiddle() {
    if (g_writes++ != g_stopAtWrite) return;
    const char byte = 'm';
    if (::write(g_acks, &byte, 1) != 1) ::_exit(2);
    for (;;) ::pause();
}

// Saves write after write, telling the parent after each one that has returned ('s'); with
// `stopAtWrite` it stops inside that write instead.
[[noreturn]] void SaveForever(int acks, int stopAtWrite) {
    g_acks = acks;
    g_stopAtWrite = stopAtWrite;
    if (stopAtWrite >= 0) MorvalenTools::Core::Save::SafeFile::SetMidWriteHook(&StopInTheMiddle);
    tf::Log::SetConsoleEnabled(false);
    PlayerSave s;
    Author(s);
    s.Load();
    int k = s.level;
    const char byte = 's';
    for (;;) {
        Fill(s, ++k);
        s.Save();
        if (::write(acks, &byte, 1) != 1) ::_exit(2);
    }
}

TEST(PlayerSaveCrashTest, SigkillAtTwoHundredRandomMomentsNeverCutsTheFile) {
    tf::test::TempDir dir;
    tf::Application::SetPersistentDataPath(dir.path());
    std::mt19937 random(20240622);
    std::uniform_int_distribution<int> savesBeforeKill(1, 3);
    std::uniform_int_distribution<int> delayMicros(0, 1500);  // about one save
    int previous = 0;
    int killedMidWrite = 0;  // kills that left a temporary file behind

    for (int round = 0; round < 200; ++round) {
        const int acked = savesBeforeKill(random);
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            // Every other round stops inside the write after the acknowledged ones, so that these kills
            // land mid-write for certain; the others fall wherever the delay puts them.
            SaveForever(pipeFds[1], round % 2 == 0 ? acked : -1);
        }
        ::close(pipeFds[1]);
        // Let a few saves complete, then kill somewhere inside the next ones.
        // A stopping child says 'm' once it is inside a write (whatever writes its start-up made first).
        int seen = 0;
        for (char byte = 0; round % 2 == 0 ? byte != 'm' : seen < acked;) {
            ASSERT_EQ(::read(pipeFds[0], &byte, 1), 1) << "round " << round;
            if (byte == 's') ++seen;
        }
        const int delay = delayMicros(random);
        if (round % 2 != 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(delay));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;

        const std::string file = dir.File("player.save");
        if (MorvalenTools::Core::Save::SafeFile::Exists(file + ".tmp")) ++killedMidWrite;
        tf::LogCapture log;
        PlayerSave loaded;
        Author(loaded);
        ASSERT_TRUE(loaded.Load()) << "round " << round << ": the save is gone";
        ASSERT_TRUE(log.entries().empty()) << "round " << round << ": " << log.entries()[0].text;
        PlayerSave expected;
        Fill(expected, loaded.level);
        ASSERT_EQ(loaded.lastWeaponIndexInGroup, expected.lastWeaponIndexInGroup) << "round " << round;
        ASSERT_EQ(loaded.seenWeapons, expected.seenWeapons) << "round " << round;
        // Every save that returned is on the disk; at most the one cut by the kill is not.
        ASSERT_GE(loaded.level, previous + seen) << "round " << round;
        previous = loaded.level;
    }
    RecordProperty("writes", previous);
    RecordProperty("killedMidWrite", killedMidWrite);
    // The stopped rounds were killed between writing the temporary file and renaming it, each of them.
    EXPECT_GE(killedMidWrite, 100);
}

}  // namespace

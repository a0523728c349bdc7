// A process killed at any step of a save leaves a file that loads whole, holding the save before that
// write (or after it, once the file is replaced), never a mix and never a cut file. The kills land at
// known points: the child stops itself at a step of the save writer and waits for its kill.
#include "MorvalenTools/save/SafeFile.h"
#include "_Game/saves/PlayerSave.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>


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

using MorvalenTools::Core::Save::SafeFile;
using WriteStep = SafeFile::WriteStep;

int g_acks = -1;
int g_stopAtWrite = -1;  // the write (0 = the first) in whose middle the process stops
WriteStep g_stopAtStep = WriteStep::Created;
int g_writes = 0;

// The write-step hook of the child: at its step of its write it says so ('m') and waits for its kill.
void StopThere(WriteStep step) {
    if (step == WriteStep::Created) ++g_writes;
    if (g_writes - 1 != g_stopAtWrite || step != g_stopAtStep) return;
    const char byte = 'm';
    if (::write(g_acks, &byte, 1) != 1) ::_exit(2);
    for (;;) ::pause();
}

// Saves write after write, telling the parent after each one that has returned ('s'), and stops at
// `step` of write number `stopAtWrite`.
[[noreturn]] void SaveUntilStopped(int acks, int stopAtWrite, WriteStep step) {
    g_acks = acks;
    g_stopAtWrite = stopAtWrite;
    g_stopAtStep = step;
    SafeFile::SetWriteStepHook(&StopThere);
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

// Each round lets one to three saves return, then kills the process at one step of the next write: every
// step, after every count, each of them many times over.
TEST(PlayerSaveCrashTest, SigkillAtEachStepOfAWriteNeverCutsTheFile) {
    tf::test::TempDir dir;
    tf::Application::SetPersistentDataPath(dir.path());
    const std::string file = dir.File("player.save");
    constexpr int kRounds = 200;
    int previous = 0;
    int killedMidWrite = 0, expectedMidWrite = 0;  // kills that left the temporary file behind

    for (int round = 0; round < kRounds; ++round) {
        const int acked = 1 + round % 3;
        const auto step = static_cast<WriteStep>((round / 3) % SafeFile::kWriteSteps);
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            SaveUntilStopped(pipeFds[1], acked, step);
        }
        ::close(pipeFds[1]);
        // The child says 'm' once it stands at its step (whatever writes its start-up made first).
        int seen = 0;
        for (char byte = 0; byte != 'm';) {
            ASSERT_EQ(::read(pipeFds[0], &byte, 1), 1) << "round " << round;
            if (byte == 's') ++seen;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;

        if (SafeFile::Exists(SafeFile::TempPathOf(file))) ++killedMidWrite;
        if (step != WriteStep::Replaced) ++expectedMidWrite;
        tf::LogCapture log;
        PlayerSave loaded;
        Author(loaded);
        ASSERT_TRUE(loaded.Load()) << "round " << round << ": the save is gone";
        ASSERT_TRUE(log.entries().empty()) << "round " << round << ": " << log.entries()[0].text;
        PlayerSave expected;
        Fill(expected, loaded.level);
        ASSERT_EQ(loaded.lastWeaponIndexInGroup, expected.lastWeaponIndexInGroup) << "round " << round;
        ASSERT_EQ(loaded.seenWeapons, expected.seenWeapons) << "round " << round;
        // Every save that returned is on the disk; the one cut by the kill is there only once it has
        // replaced the file.
        ASSERT_EQ(loaded.level, previous + seen + (step == WriteStep::Replaced ? 1 : 0))
            << "round " << round << ", step " << static_cast<int>(step);
        previous = loaded.level;
    }
    RecordProperty("writes", previous);
    RecordProperty("killedMidWrite", killedMidWrite);
    // Each kill before the rename left its temporary file, and only those did.
    EXPECT_EQ(killedMidWrite, expectedMidWrite);
    EXPECT_GE(killedMidWrite, kRounds / 2);
}

}  // namespace

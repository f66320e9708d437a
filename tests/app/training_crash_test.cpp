// SPDX-License-Identifier: Apache-2.0
// Crash safety: a training process killed (SIGKILL) at random moments and then run again
// leaves exactly the tables of a run that was never interrupted.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <random>
#include <thread>

#include "project/provisioning.h"
#include "store_fixture.h"

extern char** environ;

using namespace tav;

namespace {

constexpr int kGroups = 3;

class CrashTest : public StoreTest {
  protected:
    // Essays of made-up words, the same for every run (fixed seed).
    void WriteCorpus() {
        std::mt19937 random(20261214);
        std::vector<std::string> words;
        for (int i = 0; i < 400; ++i) {
            std::string w;
            for (int n = 4 + static_cast<int>(random() % 6); n > 0; --n)
                w += static_cast<char>('a' + random() % 26);
            words.push_back(w);
        }
        for (int g = 1; g <= kGroups; ++g) {
            for (int e = 0; e < 30; ++e) {
                std::string text;
                for (int n = 0; n < 150; ++n) text += words[random() % (100 * g)] + " ";
                if (e == 0) {
                    for (int n = 0; n < 120; ++n) text += "repeated ";
                }
                Essay(g, "essay " + std::to_string(e) + (e % 7 == 0 ? "'s.txt" : ".txt"), text);
            }
        }
    }

    pid_t StartHelper(const std::string& sname) {
        std::vector<std::string> args{STORE_TRAIN_HELPER, sname, dir_, std::to_string(kGroups)};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        return pid;
    }

    // Runs the helper; kills it after `killAfter` unless it is zero. True when it was killed.
    bool RunHelper(const std::string& sname, std::chrono::microseconds killAfter) {
        const pid_t pid = StartHelper(sname);
        if (killAfter.count() > 0) {
            std::this_thread::sleep_for(killAfter);
            kill(pid, SIGKILL);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (killAfter.count() == 0) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        return WIFSIGNALED(status);
    }

    std::string DumpOf(const std::string& sname) {
        int32_t prompt = 0;
        EXPECT_LE(SQL_OpenDatabase(1, "DSN=" + sname, prompt), 1);
        std::string dump = Dump();
        SQL_CloseDatabase(1);
        return dump;
    }

    void AddProject(const std::string& sname) {
        ProjectInfo p = gProject;
        p.sname = sname;
        ASSERT_TRUE(ProvisionDatabase(p));
    }
};

TEST_F(CrashTest, KilledTrainingTrainedAgainEqualsAnUninterruptedRun) {
    SQL_CloseDatabase(1);
    SetGroups(kGroups);
    WriteCorpus();
    AddProject("clean");
    AddProject("crashed");

    const auto start = std::chrono::steady_clock::now();
    RunHelper("clean", {});
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    const std::string expected = DumpOf("clean");
    ASSERT_NE(expected.find("run1:repeated|100|"), std::string::npos);

    std::mt19937 random(std::random_device{}());
    int killed = 0;
    for (int i = 0; i < 6; ++i) {
        // Each run continues where the last one was killed, so the kills fall all over the run.
        std::uniform_int_distribution<int64_t> when(whole.count() / 20, whole.count() / 3);
        killed += RunHelper("crashed", std::chrono::microseconds(when(random))) ? 1 : 0;
    }
    EXPECT_GT(killed, 0);
    RunHelper("crashed", {});
    EXPECT_EQ(DumpOf("crashed"), expected);
}

// Two trainings of one project at once: the second waits for the first's batches and finds
// their files counted, so nothing is counted twice.
TEST_F(CrashTest, TwoTrainingsAtOnceCountEveryEssayOnce) {
    SQL_CloseDatabase(1);
    SetGroups(kGroups);
    WriteCorpus();
    AddProject("clean");
    AddProject("shared");
    RunHelper("clean", {});
    const std::string expected = DumpOf("clean");

    const pid_t first = StartHelper("shared");
    const pid_t second = StartHelper("shared");
    for (pid_t pid : {first, second}) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(DumpOf("shared"), expected);
}

}  // namespace

// SPDX-License-Identifier: Apache-2.0
// The settings file of recent projects: order, length, lower case and where it lives.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "commands/settings.h"
#include "project/project_info.h"
#include "support/odbc_env.h"
#include "ui/shell_state.h"

using namespace tav;

namespace {

TEST(RecentProjectsTest, ListCases) {
    const std::string six =
        "/p/a.tvl\r\n/p/b.tvl\r\n/p/C.tvl\r\n/p/d.tvl\r\n/p/e.tvl\r\n/p/f.tvl\r\n";
    struct {
        const char* name;
        std::string content, entry, expected;
    } cases[] = {
        {"empty", "", "/p/a.tvl", "/p/a.tvl\r\n"},
        {"third moves to the top, all lower case", six, "/p/c.tvl",
         "/p/c.tvl\r\n/p/a.tvl\r\n/p/b.tvl\r\n/p/d.tvl\r\n/p/e.tvl\r\n/p/f.tvl\r\n"},
        {"seventh drops the oldest", six, "/p/g.tvl",
         "/p/g.tvl\r\n/p/a.tvl\r\n/p/b.tvl\r\n/p/C.tvl\r\n/p/d.tvl\r\n/p/e.tvl\r\n"},
        {"a longer path holding the entry is another project", "/x/p/a.tvl\r\n", "/p/a.tvl",
         "/p/a.tvl\r\n/x/p/a.tvl\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(RememberedList(c.content, c.entry), c.expected) << c.name;
}

TEST(RecentProjectsTest, RememberWritesTheLowerCasedProjectPath) {
    const std::string dir = testsupport::MakeTempDir("tavolin-settings-");
    setenv("TAVOLIN_SETTINGS_DIR", (dir + "cfg").c_str(), 1);
    EXPECT_EQ(SettingsFilePath(), dir + "cfg/tavolin.ini");
    EXPECT_TRUE(RecentProjects().empty());
    gProject.path2root = "/Home/Essays/";
    gProject.sname = "Spring";
    RememberRecentProject();
    gProject.sname = "autumn";
    RememberRecentProject();
    EXPECT_EQ(testsupport::ReadFile(dir + "cfg/tavolin.ini"),
              "/home/essays/autumn.tvl\r\n/home/essays/spring.tvl\r\n");
    EXPECT_EQ(RecentProjects(),
              (std::vector<std::string>{"/home/essays/autumn.tvl", "/home/essays/spring.tvl"}));
    unsetenv("TAVOLIN_SETTINGS_DIR");
    testsupport::RemoveTree(dir);
}

// The desktop program and the command line lie in different folders, and a project can be
// recorded before the program folder is known: the file never depends on that folder.
TEST(RecentProjectsTest, TheConfigFolderHoldsTheFileWhereverTheProgramLies) {
    unsetenv("TAVOLIN_SETTINGS_DIR");
    setenv("XDG_CONFIG_HOME", "/tmp/tavolin-xdg", 1);
    EXPECT_EQ(SettingsFilePath(), "/tmp/tavolin-xdg/tavolin/tavolin.ini");
    const std::string writable = testsupport::MakeTempDir("tavolin-program-");
    SetProgramFolder(writable + "tavolin");
    EXPECT_EQ(SettingsFilePath(), "/tmp/tavolin-xdg/tavolin/tavolin.ini");
    SetProgramFolder("");
    testsupport::RemoveTree(writable);
}

// Without HOME and XDG_CONFIG_HOME the account's home folder holds it, not the current folder.
TEST(RecentProjectsTest, WithoutHomeTheAccountsHomeFolderHoldsTheFile) {
    unsetenv("TAVOLIN_SETTINGS_DIR");
    unsetenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    const std::string saved = home ? home : "";
    unsetenv("HOME");
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    std::string expected = user->pw_dir;
    if (expected.back() != '/') expected += '/';
    EXPECT_EQ(SettingsFilePath(), expected + ".config/tavolin/tavolin.ini");
    if (home) setenv("HOME", saved.c_str(), 1);
}

}  // namespace

// SPDX-License-Identifier: Apache-2.0
// One subcommand's hold on a project: the command line's window-system layer installed, odelix
// started, the project file read into the open project and its database open on database 1,
// as opening a project in the desktop program leaves them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/cli_window_system.h"

namespace cli {

class Session {
  public:
    explicit Session(bool yes);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Files the command will write (and the essays it reads, which none of them may be):
    // ReadProject refuses them, before anything is written, when one is a file of the project.
    void WillWrite(std::vector<std::string> outputs, std::vector<std::string> essays = {});

    // Reads the project file into the open project, without its database. Returns kExitOk, or
    // kExitUserMustAct after telling the user why.
    int ReadProject(const std::string& projectFile);

    // Reads the project file and opens its database. Returns kExitOk, or kExitUserMustAct after
    // telling the user why (no such project, database unreachable).
    int Open(const std::string& projectFile);

    // Closes the database Open opened (for a command that uses database 1 for something else).
    void CloseDatabase();

    // Essays trained over all groups; false when the database cannot tell.
    bool TrainedEssays(uint32_t& count);

    // Open, then require trained essays: kExitUserMustAct after `whenUntrained` when there are
    // none (or the database cannot tell).
    int OpenTrained(const std::string& projectFile, const std::string& whenUntrained);
    // The same with the usual hint: train words on the project as the user named it.
    int OpenTrainedWords(const std::string& asGiven);

    // The status for a command that ran to its end: kExitUserMustAct when a confirmation was
    // refused, or when the database file was deleted or replaced while the command ran (what
    // it wrote went into the deleted file; told on standard error), else `status`.
    int Finish(int status) const;

    CliWindowSystem& Ws() { return ws_; }

  private:
    CliWindowSystem ws_;
    bool open_ = false;
    std::vector<std::string> outputs_, essays_;
    // The SQLite database file as opened: its path and identity (device, inode).
    std::string dbFile_;
    uint64_t dbDevice_ = 0, dbInode_ = 0;
};

// The project file's path made absolute, or empty after a message when it is no project file.
std::string ProjectPath(const std::string& argument);
// A folder as the project dialog's Browse button hands it over: ProjectPath, ending with "/".
std::string FolderText(const std::string& folder);

}  // namespace cli

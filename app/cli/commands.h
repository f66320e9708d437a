// SPDX-License-Identifier: Apache-2.0
// The subcommands of tavolin-cli. Each takes the words after its name and returns the exit
// status (exit_codes.h).
#pragma once

#include <string>
#include <vector>

namespace cli {

using Args = std::vector<std::string>;

int RunNew(const Args& args);
int RunJoin(const Args& args);
int RunTrain(const Args& args);
int RunScore(const Args& args);
int RunUntrain(const Args& args);
int RunStats(const Args& args);
int RunErase(const Args& args);
int RunCompact(const Args& args);
int RunTop(const Args& args);
int RunPurge(const Args& args);
int RunAgreement(const Args& args);
int RunCrossval(const Args& args);
int RunEdit(const Args& args);
int RunRelink(const Args& args);
int RunExport(const Args& args);
int RunImport(const Args& args);
int RunReport(const Args& args);
int RunNext(const Args& args);
int RunAssign(const Args& args);

}  // namespace cli

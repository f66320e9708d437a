// SPDX-License-Identifier: Apache-2.0
// Trains one project headless (words, then phrases) and exits; the crash test kills it at
// random moments. Usage: store_train_helper <data source> <training root> <groups>
// where the training folders are <training root>t1/, t2/, ...
#include <odelix.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "project/project_info.h"
#include "project/store_sql.h"
#include "training/training_run.h"
#include "ui/headless_window_system.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <data source> <training root> <groups>\n", argv[0]);
        return 2;
    }
    tav::HeadlessWindowSystem ws;
    tav::SetWindowSystem(&ws);
    tav::ProjectInfo& p = tav::gProject;
    p.sname = argv[1];
    const std::string root = argv[2];
    p.path2root = root;
    tav::ResetGroups(p, static_cast<int16_t>(std::atoi(argv[3])));
    for (int g = 1; g <= p.incats; ++g) p.path2train[g] = root + "t" + std::to_string(g) + "/";

    SQL_Init();
    int32_t prompt = 0;
    if (SQL_OpenDatabase(1, "DSN=" + p.sname, prompt) > 1) {
        std::fprintf(stderr, "cannot open %s\n", p.sname.c_str());
        return 1;
    }
    const bool trained = tav::TrainKind(tav::kWord) && tav::TrainKind(tav::kPhrase);
    SQL_CloseDatabase(1);
    SQL_Shutdown();
    return trained ? 0 : 1;
}

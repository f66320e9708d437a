// SPDX-License-Identifier: Apache-2.0
// Training benchmark: trains words (both tables) for about 1,500 real essays into a fresh
// project database and prints essays per second and where the time goes.
// Usage: training_bench [corpus train folder] [essays of group 1] [group 2] [group 3]
// The corpus comes from scripts/fetch-corpus.sh (its train/ folder, three group folders).
#include <odelix.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "project/project_info.h"
#include "project/provisioning.h"
#include "project/store_sql.h"
#include "training/essay_file.h"
#include "training/statement_timing.h"
#include "training/token_store.h"
#include "training/training_run.h"
#include "ui/headless_window_system.h"

namespace fs = std::filesystem;

namespace {

// A private ODBC configuration, so the benchmark never touches the machine's own files.
std::string PrivateOdbc() {
    std::string tmpl = (fs::temp_directory_path() / "tavolin-bench-XXXXXX").string();
    // mkdtemp writes the generated name over the X's in tmpl, so the folder's path is read from
    // tmpl afterwards.
    if (!mkdtemp(tmpl.data())) return {};
    const std::string dir = tmpl + "/";
    std::ofstream(dir + "odbcinst.ini")
        << "[SQLite3]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\n";
    std::ofstream(dir + "odbc.ini") << "";
    // ODBCSYSINI names a folder while ODBCINI names a file. Both have to be set before the
    // database is provisioned and opened, since the ODBC driver manager finds its configuration
    // through them.
    setenv("ODBCSYSINI", dir.c_str(), 1);
    setenv("ODBCINI", (dir + "odbc.ini").c_str(), 1);
    setenv("HOME", dir.c_str(), 1);
    return dir;
}

double Seconds(int64_t nanos) {
    return static_cast<double>(nanos) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string corpus = argc > 1 ? argv[1] : ".cache/corpus/spam-assassin/train";
    // Upper limits for groups 1 to 3; the defaults add up to 1,500 essays.
    const int limits[3] = {argc > 2 ? std::atoi(argv[2]) : 700, argc > 3 ? std::atoi(argv[3]) : 200,
                           argc > 4 ? std::atoi(argv[4]) : 600};
    std::vector<std::string> groups;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        if (entry.is_directory()) groups.push_back(entry.path().string());
    }
    // Directory iteration has no fixed order. Sorting ties each limit to the same group folder on
    // every run.
    std::sort(groups.begin(), groups.end());
    if (groups.size() != 3) {
        std::fprintf(stderr, "%s: expected three group folders (run scripts/fetch-corpus.sh)\n",
                     corpus.c_str());
        return 1;
    }

    const std::string dir = PrivateOdbc();
    tav::HeadlessWindowSystem ws;
    ws.SetEcho(stderr);
    tav::SetWindowSystem(&ws);
    tav::ProjectInfo& p = tav::gProject;
    p.sname = "bench";
    p.path2root = dir;
    tav::ResetGroups(p, 3);
    int64_t essays = 0, bytes = 0;
    for (int g = 1; g <= 3; ++g) {
        // Project groups count from 1, while groups and limits count from 0, hence the g - 1
        // below. The closing slash is needed because file names are appended directly.
        p.path2train[g] = dir + "t" + std::to_string(g) + "/";
        fs::create_directories(p.path2train[g]);
        std::vector<std::string> names;
        tav::ListEssayFiles(groups[g - 1] + "/", names);
        // A group with fewer files than its limit is taken whole, so essays counts the copies
        // made, not the sum of the limits.
        for (int i = 0; i < limits[g - 1] && i < static_cast<int>(names.size()); ++i) {
            fs::copy_file(groups[g - 1] + "/" + names[i], p.path2train[g] + names[i]);
            bytes += static_cast<int64_t>(fs::file_size(p.path2train[g] + names[i]));
            ++essays;
        }
    }
    // PrivateOdbc leaves odbc.ini empty, so provisioning has to come before the data source
    // "bench" is opened.
    if (!tav::ProvisionDatabase()) return 1;
    SQL_Init();
    int32_t prompt = 0;
    // Only a result above 1 counts as a failure to open.
    if (SQL_OpenDatabase(1, "DSN=bench", prompt) > 1) return 1;

    // The clock covers TrainKind alone: copying, provisioning and opening are done before it
    // starts, and the row counts are queried after it stops.
    const auto start = std::chrono::steady_clock::now();
    tav::TrainKind(tav::kWord);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const tav::StoreCallStats& s = tav::StoreStats();

    double rows[2] = {};
    // Both counts come back as two columns of one row, and must be read while the database is
    // still open.
    tav::QueryRow("select (select count(*) from run1), (select count(*) from stem)", 2, rows);
    SQL_CloseDatabase(1);
    SQL_Shutdown();

    const double e = static_cast<double>(essays);
    std::printf("\ntraining words for %lld essays (%.1f MB): %.2f s, %.1f essays/s\n",
                static_cast<long long>(essays), static_cast<double>(bytes) / 1e6, wall, e / wall);
    std::printf("rows: run1 %.0f, stem %.0f\n", rows[0], rows[1]);
    // Lookups, updates and inserts are divided by the number of essays; commits are printed as a
    // total for the run.
    std::printf(
        "statements per essay: %.1f (lookups %.1f, updates %.1f, inserts %.1f), "
        "commits %.0f\n",
        static_cast<double>(s.statements) / e, static_cast<double>(s.count[0]) / e,
        static_cast<double>(s.count[1]) / e, static_cast<double>(s.count[2]) / e,
        static_cast<double>(s.count[3]));
    // The order must match the indexes of s.count and s.nanos, as used in the per-essay line
    // above.
    const char* names[] = {"lookups", "updates", "inserts", "commits"};
    std::printf("time in odelix and the driver: %.2f s (%.0f%%)\n", Seconds(s.libraryNanos),
                100.0 * Seconds(s.libraryNanos) / wall);
    for (int k = 0; k < 4; ++k) {
        // Average in milliseconds: 3 s over 1,500 statements prints 2.00. A kind that never ran
        // prints 0 instead of dividing by zero.
        std::printf("  %-8s %8.2f s  %6.2f ms per statement\n", names[k], Seconds(s.nanos[k]),
                    s.count[k] ? 1e3 * Seconds(s.nanos[k]) / static_cast<double>(s.count[k]) : 0);
    }
    // Found by subtraction, not measured: with 30 s of wall time and 18 s in the library, 12 s
    // remain.
    std::printf("rest (reading, tokenizing, building statements, progress): %.2f s\n",
                wall - Seconds(s.libraryNanos));
    // The database, the ODBC files and the copied essays all lie under dir, so this is done after
    // the database is closed.
    fs::remove_all(dir);
    return 0;
}

// SPDX-License-Identifier: Apache-2.0
// Shared set-up of the token-store tests: a project in a temporary folder whose database is
// provisioned from the template and registered as a data source, opened as database 1 with
// "DSN=" + sname through the real SQLite ODBC driver, with the headless window-system layer.
#pragma once

#include <gtest/gtest.h>
#include <odelix.h>

#include <filesystem>
#include <string>
#include <vector>

#include "project/project_info.h"
#include "project/provisioning.h"
#include "training/scoring_options.h"
#include "ui/headless_window_system.h"
#include "support/isolated_test.h"
#include "support/odbc_env.h"

class StoreTest : public testsupport::IsolatedTest<> {
  protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        tav::SetWindowSystem(&ws);
        tav::gScoringOptions = tav::ScoringOptions{};
        tav::ProjectInfo& p = tav::gProject;
        p = tav::ProjectInfo{};
        p.sname = "essays";
        p.path2root = dir_;
        p.dbprogram = "SQLITE";
        SetGroups(2);
        ASSERT_TRUE(tav::ProvisionDatabase());
        SQL_Init();
        int32_t prompt = 0;
        ASSERT_LE(SQL_OpenDatabase(1, "DSN=" + p.sname, prompt), 1);
    }
    void TearDown() override {
        SQL_CloseDatabase(1);
        SQL_Shutdown();
        tav::SetWindowSystem(nullptr);
        IsolatedTest::TearDown();
    }

    // n groups with training folders dir_/t<g>/ and equal priors.
    void SetGroups(int n) {
        tav::ProjectInfo& p = tav::gProject;
        tav::ResetGroups(p, static_cast<int16_t>(n));
        for (int g = 1; g <= n; ++g) {
            p.path2train[g] = dir_ + "t" + std::to_string(g) + "/";
            p.priors[g] = 1.0 / n;
            std::filesystem::create_directories(p.path2train[g]);
        }
        p.common = 1000;
        p.rare = 40;
        p.lowinfo = 0.3;
    }

    std::string Essay(int g, const std::string& name, const std::string& text) {
        const std::string path = tav::gProject.path2train[g] + name;
        testsupport::WriteFile(path, text);
        return path;
    }

    void Exec(const std::string& sql) { ASSERT_LE(SQL_Statement(1, 1, 3, sql), 1) << sql; }
    double Number(const std::string& sql) {
        EXPECT_LE(SQL_Statement(1, 1, 3, sql), 1) << sql;
        SQL_FetchResult(1, 1, 0);
        return SQL_ResultColumnFloat(1, 1, 1);
    }
    // Column 1 of every row, unchanged.
    std::vector<std::string> Texts(const std::string& sql) {
        std::vector<std::string> out;
        EXPECT_LE(SQL_Statement(1, 1, 3, sql), 1) << sql;
        for (;;) {
            SQL_FetchResult(1, 1, 0);
            if (SQL_EndOfData(1, 1)) break;
            out.push_back(SQL_ResultColumnStr(1, 1, 1));
        }
        return out;
    }
    // A token's counts as "v1 v2 / w1 w2 / isstop" for groups 1 and 2.
    std::string Counts(const std::string& table, const std::string& vocab,
                       const std::string& kind = "isword") {
        const auto rows = Texts(
            "select v1 || ' ' || v2 || ' / ' || w1 || ' ' || w2 || ' / ' || "
            "isstop from " +
            table + " where Vocab='" + vocab + "' and " + kind + "=1");
        if (rows.size() != 1) return std::to_string(rows.size()) + " rows";
        return rows[0];
    }
    // Every row of the four tables, in a fixed order, for comparing whole databases.
    std::string Dump() {
        std::string out;
        for (const char* table : {"run1", "stem"}) {
            for (const std::string& row :
                 Texts(std::string("select Vocab || '|' || isword || isphrase || isarg || '|' || "
                                   "v1 || ',' || v2 || ',' || v3 || '|' || w1 || ',' || w2 || "
                                   "',' || w3 || '|' || isstop from ") +
                       table + " order by Vocab, isword, isphrase, isarg")) {
                out += std::string(table) + ":" + row + "\n";
            }
        }
        for (const std::string& row :
             Texts("select filen || '|' || gr || isinwords || isinphrases || isinargs from calib "
                   "order by filen, gr"))
            out += "calib:" + row + "\n";
        out += "trainsize:" + Texts("select g1 || ',' || g2 || ',' || g3 from trainsize")[0];
        return out;
    }

    tav::HeadlessWindowSystem ws;
};

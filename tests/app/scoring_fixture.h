// SPDX-License-Identifier: Apache-2.0
// Shared set-up of the scoring and maintenance tests: a fresh project database made from the
// template, opened as database 1 through the real ODBC driver, the headless window-system layer,
// and the open project and scoring options back at known values.
#pragma once

#include <gtest/gtest.h>
#include <odelix.h>

#include <filesystem>
#include <string>
#include <vector>

#include "project/project_info.h"
#include "training/scoring_options.h"
#include "ui/headless_window_system.h"
#include "support/isolated_test.h"
#include "support/odbc_env.h"

class ScoringTest : public testsupport::IsolatedTest<> {
  protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        const std::string db = dir_ + "t.db";
        std::filesystem::copy_file(TAVOLIN_BUILD_DATA_DIR "/blank.db", db);
        SQL_Init();
        int32_t prompt = 0;
        ASSERT_LE(SQL_OpenDatabase(1, testsupport::OdbcEnv::SqliteConnect(db), prompt), 1);
        tav::SetWindowSystem(&ws);
        tav::gScoringOptions = tav::ScoringOptions{};
        SetGroups(2);
        tav::gProject.sname = "t";
        tav::gProject.path2root = dir_;
    }
    void TearDown() override {
        SQL_CloseDatabase(1);
        SQL_Shutdown();
        tav::SetWindowSystem(nullptr);
        IsolatedTest::TearDown();
    }

    // n groups with equal priors and the default thresholds.
    void SetGroups(int n) {
        tav::ProjectInfo& p = tav::gProject;
        tav::ResetGroups(p, static_cast<int16_t>(n));
        for (int g = 1; g <= n; ++g) p.priors[g] = 1.0 / n;
        p.common = 1000;
        p.rare = 40;
        p.lowinfo = 0.3;
        p.wkeep = 0;
    }

    void Exec(const std::string& sql) { ASSERT_LE(SQL_Statement(1, 1, 3, sql), 1) << sql; }
    double Number(const std::string& sql) {
        SQL_Statement(1, 1, 3, sql);
        SQL_FetchResult(1, 1, 0);
        return SQL_ResultColumnFloat(1, 1, 1);
    }
    void SetTrainsize(std::vector<double> g) {
        g.resize(5, 0);
        Exec("update trainsize set g1=" + N(g[0]) + ", g2=" + N(g[1]) + ", g3=" + N(g[2]) +
             ", g4=" + N(g[3]) + ", g5=" + N(g[4]));
    }
    // A token row with counts v (and w = v unless given) for groups 1.., of kind 1..3.
    void AddRow(const std::string& table, const std::string& vocab, std::vector<double> v,
                std::vector<double> w = {}, int kind = 1, int isstop = 0) {
        if (w.empty()) w = v;
        v.resize(5, 0);
        w.resize(5, 0);
        std::string sql = "insert into " + table + " (Vocab,v1,v2,v3,v4,v5,w1,w2,w3,w4,w5," +
                          KindColumn(kind) + ",isstop) values ('" + vocab + "'";
        for (double x : v) sql += "," + N(x);
        for (double x : w) sql += "," + N(x);
        sql += ",1," + std::to_string(isstop) + ")";
        Exec(sql);
    }
    // A token row with set probabilities, as a recomputation would leave it.
    void AddScoredRow(const std::string& vocab, std::vector<double> p, double sum = 0,
                      double entropy = 0, int kind = 1) {
        p.resize(5, 0);
        std::string sql = "insert into run1 (Vocab,sum,entropy,p1,p2,p3,p4,p5," +
                          std::string(KindColumn(kind)) + ") values ('" + vocab + "'," + N(sum) +
                          "," + N(entropy);
        for (double x : p) sql += "," + N(x);
        Exec(sql + ",1)");
    }
    static std::string KindColumn(int kind) {
        return kind == 2 ? "isphrase" : kind == 3 ? "isarg" : "isword";
    }
    static std::string N(double x) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.17g", x);
        return buf;
    }

    tav::HeadlessWindowSystem ws;
};

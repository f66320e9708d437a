// SPDX-License-Identifier: Apache-2.0
// The evaluation through the real program: the essays that need a human listed by score and
// flagged after the scoring log's designed columns, a second rater's and subgroups' files read
// by agreement, intervals that repeat with their seed, and the HTML report's extra sections.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "cli/cli_project.h"

namespace {

using clitest::Has;
using clitest::RunCli;
namespace fs = std::filesystem;

const std::string kDesignedHeader =
    "\"file\",\"what\",\"group\",\"pred_grp\",\"prob_1\",\"prob_2\",\"prob_3\",\"prob_4\","
    "\"prob_5\",\"Model\",\"Stemmed\",\"StopWords\",\"CommonWords\",\"Words\",\"Phrases\"";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string BaseName(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

class CliEvaluation : public clitest::CliProject {
  protected:
    // Three essays filed in the wrong group: a Train run gets some of them wrong.
    void SetUp() override {
        CliProject::SetUp();
        fs::copy(TEST_FIXTURES_DIR "/gui/train", dir_ + "corpus/train",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        NewAndTrain();
    }
    // A Python expression over the JSON document `text` (as d), printed.
    std::string FromJson(const std::string& text, const std::string& expression) {
        const std::string file = dir_ + "document.json";
        testsupport::WriteFile(file, text);
        return testsupport::CommandOutput(
            "python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); "
            "print(" +
            expression + ")' '" + file + "'");
    }
};

TEST_F(CliEvaluation, NeedsHumanListsFlaggedEssaysAndTheLogCarriesTheirFlags) {
    const auto scored =
        RunCli({"score", project_, "train", "--needs-human", "--discrepancy", "1", "--log"});
    ASSERT_EQ(scored.status, 0) << scored.err;
    ASSERT_TRUE(Has(scored.out, "Essays that need a human: ")) << scored.out;
    const std::vector<std::string> log = Lines(testsupport::ReadFile(dir_ + "essays.csv"));
    ASSERT_GT(log.size(), 1u);
    EXPECT_EQ(log[0], kDesignedHeader + ",\"flags\"");
    // With a discrepancy of one point every misclassified essay is flagged, in the log and in
    // the list, and no essay predicted right carries that flag.
    int wrong = 0;
    for (std::size_t i = 1; i < log.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(
            log[i], m, std::regex("\"([^\"]*)\",\"train\",(\\d),(\\d),.*,\"([^\"]*)\"")))
            << log[i];
        const bool misclassified = m[2] != m[3];
        wrong += misclassified;
        EXPECT_EQ(Has(m[4].str(), "discrepancy"), misclassified) << log[i];
        const bool listed = Has(scored.out, "  " + m[1].str() + "\n");
        EXPECT_EQ(listed, !m[4].str().empty()) << m[1] << "\n" << scored.out;
    }
    EXPECT_GT(wrong, 0);
    // The log reads back with its flags column; without the option the log is the designed one.
    EXPECT_EQ(RunCli({"agreement", dir_ + "essays.csv"}).status, 0);
    ASSERT_EQ(RunCli({"score", project_, "train", "--log"}).status, 0);
    EXPECT_EQ(Lines(testsupport::ReadFile(dir_ + "essays.csv"))[0], kDesignedHeader);

    // JSON: each essay's flags and word counts, and the counts of each flag.
    const auto json = RunCli({"score", project_, "train", "--needs-human", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(FromJson(json.out,
                       "all(isinstance(e[\"flags\"], list) and e[\"words\"] > 0 "
                       "for e in d[\"essays\"]), d[\"evaluation\"][\"needs_human\"]"
                       "[\"flagged\"] == sum(1 for e in d[\"essays\"] if e[\"flags\"])"),
              "True True\n");
    // Options that do not apply are refused.
    EXPECT_EQ(RunCli({"score", project_, "train", "--discrepancy", "1"}).status, 2);
    EXPECT_EQ(RunCli({"score", project_, "new", "--evaluate"}).status, 2);
}

TEST_F(CliEvaluation, SecondRaterAndSubgroupsFromFiles) {
    ASSERT_EQ(RunCli({"score", project_, "train", "--log"}).status, 0);
    // The second rater agrees with the first on every essay; subgroups by the essay's group.
    std::string ratings = "id,score\n", subgroups = "id,subgroup\n";
    const std::vector<std::string> log = Lines(testsupport::ReadFile(dir_ + "essays.csv"));
    for (std::size_t i = 1; i < log.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_search(log[i], m, std::regex("^\"([^\"]*)\",\"train\",(\\d),")));
        ratings += BaseName(m[1]) + "," + m[2].str() + "\n";
        subgroups += BaseName(m[1]) + ",prompt " + m[2].str() + "\n";
    }
    testsupport::WriteFile(dir_ + "ratings.csv", ratings);
    testsupport::WriteFile(dir_ + "subgroups.csv", subgroups);
    const auto json = RunCli({"agreement", dir_ + "essays.csv", "--ratings", dir_ + "ratings.csv",
                              "--subgroups", dir_ + "subgroups.csv", "--min-n", "1", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(FromJson(json.out,
                       "(lambda s: (s[\"double_scored\"] == d[\"essays_scored\"], "
                       "s[\"human_human\"][\"qwk\"], "
                       "abs(s[\"degradation_qwk\"] - (s[\"human_machine\"][\"qwk\"] - 1)) < 1e-12, "
                       "len(d[\"evaluation\"][\"bars\"]), "
                       "len(d[\"evaluation\"][\"subgroups\"][\"shown\"])))"
                       "(d[\"evaluation\"][\"second_rater\"])"),
              "(True, 1, True, 4, 2)\n");

    // The intervals repeat with their seed.
    const std::vector<std::string> report = {"agreement", dir_ + "essays.csv", "--seed", "7"};
    const auto first = RunCli(report), second = RunCli(report);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_TRUE(Has(first.out, "95% intervals from 1000 bootstrap resamples")) << first.out;
    EXPECT_EQ(first.out, second.out);
    // A ratings file that names an id twice is refused, saying where.
    testsupport::WriteFile(dir_ + "twice.csv", "a.txt,1\na.txt,2\n");
    const auto twice = RunCli({"agreement", dir_ + "essays.csv", "--ratings", dir_ + "twice.csv"});
    EXPECT_EQ(twice.status, 1);
    EXPECT_TRUE(Has(twice.err, "line 2: the id 'a.txt' comes twice")) << twice.err;
}

TEST_F(CliEvaluation, ReportCarriesTheEvaluationSections) {
    const std::string html = dir_ + "report.html";
    const auto made = RunCli({"report", project_, "train", "--evaluate", "--html", html});
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string read = testsupport::CommandOutput(
        "python3 '" TEST_FIXTURES_DIR "/../tools/check_html_report.py' '" + html + "'");
    // The three charts of a run and the reliability diagram, nothing from outside the file.
    EXPECT_EQ(read.rfind("external: 0\nsvg: 4\n", 0), 0u) << read;
    for (const char* id : {"bar-0=", "bar-3=", "brier=", "ece="}) {
        EXPECT_TRUE(Has(read, id)) << id << "\n" << read;
    }
    const std::string page = testsupport::ReadFile(html);
    for (const char* part : {"How to read these figures", "Acceptance bars", "95% interval",
                             "Essays that need a human", "Training set digest", "Tavolin "}) {
        EXPECT_TRUE(Has(page, part)) << part;
    }
}

TEST_F(CliEvaluation, LearningCurveEndsAtTheCrossValidation) {
    const auto curve = RunCli({"crossval", project_, "--folds", "2", "--curve", "--json"});
    ASSERT_EQ(curve.status, 0) << curve.err;
    const auto whole = RunCli({"crossval", project_, "--folds", "2", "--json"});
    ASSERT_EQ(whole.status, 0) << whole.err;
    testsupport::WriteFile(dir_ + "whole.json", whole.out);
    // Ten shares, each learning from at least as many essays as the one before, and the last
    // (every training essay) the plain cross-validation on the same folds.
    EXPECT_EQ(FromJson(curve.out,
                       "[p[\"percent\"] for p in d[\"curve\"]] == list(range(10, 101, 10)), "
                       "all(a[\"trained\"] <= b[\"trained\"] for a, b in "
                       "zip(d[\"curve\"], d[\"curve\"][1:])), "
                       "(lambda w, last: w[\"overall\"][\"accuracy\"] == last[\"accuracy\"] "
                       "and w[\"overall\"][\"qwk\"] == last[\"qwk\"])("
                       "json.load(open(\"" +
                           dir_ + "whole.json\")), d[\"curve\"][-1])"),
              "True True True\n");
    const auto text = RunCli({"crossval", project_, "--folds", "2", "--curve"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_TRUE(Has(text.out, "Learning curve, 2 folds (seed 1)")) << text.out;
    EXPECT_TRUE(Has(text.out, "             100%")) << text.out;
}

TEST_F(CliEvaluation, CalibrationFittedByCrossvalAppliedBesideTheModel) {
    EXPECT_EQ(RunCli({"score", project_, "trial", "--calibrated"}).status, 1);  // none yet
    const auto fitted = RunCli({"crossval", project_, "--folds", "2", "--calibrate", "isotonic"});
    ASSERT_EQ(fitted.status, 0) << fitted.err;
    EXPECT_TRUE(Has(fitted.err, "essays.calibration; 'score --calibrated' applies it"))
        << fitted.err;
    const auto scored = RunCli({"score", project_, "trial", "--calibrated", "--log"});
    ASSERT_EQ(scored.status, 0) << scored.err;
    EXPECT_TRUE(Has(scored.out, "Calibrated probabilities (isotonic, fitted on ")) << scored.out;
    // The calibrated probabilities follow the designed columns; those stay the model's own.
    const std::vector<std::string> log = Lines(testsupport::ReadFile(dir_ + "essays.csv"));
    EXPECT_EQ(log[0], kDesignedHeader + ",\"cal_1\",\"cal_2\",\"cal_3\",\"cal_4\",\"cal_5\"");
    ASSERT_EQ(RunCli({"score", project_, "trial", "--log"}).status, 0);
    const std::vector<std::string> plain = Lines(testsupport::ReadFile(dir_ + "essays.csv"));
    ASSERT_EQ(plain.size(), log.size());
    for (std::size_t i = 1; i < log.size(); ++i) EXPECT_EQ(log[i].rfind(plain[i], 0), 0u) << i;
    const auto json = RunCli({"score", project_, "trial", "--calibrated", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(FromJson(json.out,
                       "all(abs(sum(e[\"calibrated_probabilities\"]) - 1) < 1e-9 "
                       "for e in d[\"essays\"]), d[\"calibration\"][\"method\"]"),
              "True isotonic\n");
    EXPECT_EQ(RunCli({"crossval", project_, "--calibrate", "kernel"}).status, 2);
    EXPECT_EQ(RunCli({"agreement", dir_ + "essays.csv", "--calibrated"}).status, 2);
}

}  // namespace

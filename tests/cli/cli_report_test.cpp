// SPDX-License-Identifier: Apache-2.0
// tavolin-cli report and crossval's --html and --png through the real program, without a display:
// a self-contained HTML file that Python's parser reads, holding the accuracy and QWK that
// score --json gives, and the charts as PNG files that load at the pictures' size.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <regex>
#include <string>

#include "cli/cli_project.h"

namespace {

using clitest::RunCli;
namespace fs = std::filesystem;

const std::string kChecker = TEST_FIXTURES_DIR "/../tools/check_html_report.py";

// The value after "name=" on a line of its own in `text`, or NaN.
double Value(const std::string& text, const std::string& name) {
    std::smatch m;
    if (!std::regex_search(text, m, std::regex("(^|\n)" + name + "=([^\n]+)"))) return NAN;
    return std::stod(m[2]);
}

class CliReport : public clitest::CliProject {
  protected:
    // The command line's corpus with three essays filed in the wrong group, trained for words:
    // a Train run gets some essays wrong.
    void SetUp() override {
        CliProject::SetUp();
        fs::copy(TEST_FIXTURES_DIR "/gui/train", dir_ + "corpus/train",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        NewAndTrain();
    }
    std::string Check(const std::string& html) {
        return testsupport::CommandOutput("python3 '" + kChecker + "' '" + html + "'");
    }
};

TEST_F(CliReport, HtmlHoldsTheFiguresOfScoreJson) {
    const std::string html = dir_ + "report.html";
    const auto made = RunCli({"report", project_, "train", "--html", html});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.out, "");
    EXPECT_EQ(made.err, "tavolin-cli: evaluation report: " + html + "\n");

    const std::string read = Check(html);
    EXPECT_EQ(read.rfind("external: 0\nsvg: 3\n", 0), 0u) << read;
    const auto json = RunCli({"score", project_, "train", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const std::string file = dir_ + "score.json";
    testsupport::WriteFile(file, json.out);
    const std::string figures = testsupport::CommandOutput(
        "python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); "
        "print(\"accuracy=%r\\nqwk=%r\" % (d[\"accuracy\"], d[\"agreement\"][\"qwk\"]))' '" +
        file + "'");
    const double accuracy = Value(figures, "accuracy"), qwk = Value(figures, "qwk");
    EXPECT_NEAR(accuracy, 8.0 / 11, 1e-12) << figures;
    EXPECT_EQ(Value(read, "accuracy"), accuracy) << read;
    EXPECT_EQ(Value(read, "qwk"), qwk) << read;

    // The misclassified essays with their probabilities.
    const std::string text = testsupport::ReadFile(html);
    EXPECT_NE(text.find("/x01.txt</td><td>1</td><td>2</td><td>30.36</td>"), std::string::npos);
    EXPECT_NE(text.find("<h2>Misclassified essays (3)</h2>"), std::string::npos);
    EXPECT_NE(text.find("Trained essays</th><td class=\"l\">11 (group 1: 6, group 2: 5)"),
              std::string::npos);
}

TEST_F(CliReport, PngChartsAndTheCrossValidationReport) {
    const auto pngs = RunCli({"report", project_, "--png", dir_ + "charts"});
    ASSERT_EQ(pngs.status, 0) << pngs.err;
    for (const char* chart : {"confusion", "probabilities", "groups"}) {
        const QImage image(QString::fromStdString(dir_ + "charts/" + chart + ".png"));
        EXPECT_EQ(image.size(), QSize(880, 560)) << chart;
    }

    const auto plain = RunCli({"crossval", project_, "--folds", "2", "--seed", "7"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    const std::string html = dir_ + "crossval.html";
    const auto cv = RunCli({"crossval", project_, "--folds", "2", "--seed", "7", "--html", html,
                            "--png", dir_ + "folds"});
    ASSERT_EQ(cv.status, 0) << cv.err;
    EXPECT_EQ(cv.out, plain.out);  // the report is the same; the pictures come on top
    const std::string read = Check(html);
    EXPECT_EQ(read.rfind("external: 0\nsvg: 4\n", 0), 0u) << read;
    EXPECT_FALSE(std::isnan(Value(read, "mean-accuracy"))) << read;
    for (const char* chart : {"folds", "confusion", "probabilities", "groups"}) {
        EXPECT_TRUE(fs::exists(dir_ + "folds/" + chart + ".png")) << chart;
    }

    // "-" is standard output: the HTML page alone, the text report left out; with --json,
    // which would share the stream, it is refused.
    const auto piped = RunCli({"report", project_, "train", "--html", "-"});
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out.rfind("<!DOCTYPE html>", 0), 0u) << piped.out.substr(0, 80);
    EXPECT_EQ(piped.err, "tavolin-cli: evaluation report: standard output\n");
    EXPECT_FALSE(fs::exists(dir_ + "-"));
    const auto cvPiped =
        RunCli({"crossval", project_, "--folds", "2", "--seed", "7", "--html", "-"});
    ASSERT_EQ(cvPiped.status, 0) << cvPiped.err;
    EXPECT_EQ(cvPiped.out.rfind("<!DOCTYPE html>", 0), 0u) << cvPiped.out.substr(0, 80);
    EXPECT_EQ(RunCli({"crossval", project_, "--json", "--html", "-"}).status, 2);

    // Without the reports program beside it (a server's package), tavolin-cli says where the
    // drawing commands come from, and draws nothing.
    const std::string alone = dir_ + "alone/";
    fs::create_directories(alone);
    fs::copy_file(TAVOLIN_CLI_PROGRAM, alone + "tavolin-cli");
    fs::permissions(alone + "tavolin-cli", fs::perms::owner_all);
    const std::string page = dir_ + "alone.html";
    const auto missing =
        clitest::RunCliVia({"sh", "-c", "shift; exec \"$0\" \"$@\"", alone + "tavolin-cli"},
                           {"report", project_, "--html", page});
    EXPECT_EQ(missing.status, 1) << missing.err;
    EXPECT_NE(missing.err.find("tavolin-cli-reports, which is not installed"), std::string::npos)
        << missing.err;
    EXPECT_FALSE(fs::exists(page));

    // A report that cannot be written is said so, with the user to act.
    const auto refused = RunCli({"report", project_, "--html", dir_ + "missing/folder/r.html"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("cannot write the report"), std::string::npos) << refused.err;
}

}  // namespace

// SPDX-License-Identifier: Apache-2.0
// The command line's contract without a project: usage errors (exit 2) with their exact text,
// --help on every subcommand (exit 0), and a missing project (exit 1).
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>

#include "cli/arguments.h"
#include "cli/cli_runner.h"
#include "cli/progress_bar.h"
#include "support/odbc_env.h"

namespace {

using clitest::RunCli;

// One run of the program: the words after its name, and the message it must begin with on standard
// error.
struct UsageCase {
    std::vector<std::string> args;
    std::string error;  // the first line of standard error
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of UsageCase. A failing case is then shown as its command line instead of a dump of the object's
// bytes.
void PrintTo(const UsageCase& c, std::ostream* os) {
    for (const std::string& a : c.args) *os << a << ' ';
}

class CliUsageError : public testing::TestWithParam<UsageCase> {};

// None of the cases has a project behind it, and none needs one: a wrong command line must be
// refused before any file or folder is looked for, because a missing project would end with status
// 1 instead of 2.
TEST_P(CliUsageError, ExitsWithTwoAndNamesTheProblem) {
    const auto result = RunCli(GetParam().args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    // Only the first line is compared, as a hint follows it. Without a line break find gives npos,
    // and substr then takes the whole text.
    EXPECT_EQ(result.err.substr(0, result.err.find('\n')), GetParam().error);
    EXPECT_NE(result.err.find("--help'."), std::string::npos);
}

const std::string kTwoGroups[] = {"--groups", "2", "--train", "a,b", "--trial", "c,d"};

// Some cases hold two mistakes and so fix the order of the checks. With --groups 6 and a single
// training folder, the range of --groups is reported, not the number of folders. With "a," the
// list counts as two folders, one of them empty, so the message speaks of an empty folder and not
// of a wrong count.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliUsageError,
    testing::Values(
        UsageCase{{}, "tavolin-cli: missing command"},
        UsageCase{{"frobnicate"}, "tavolin-cli: unknown command 'frobnicate'"},
        UsageCase{{"train"}, "tavolin-cli train: missing PROJECT.tvl"},
        UsageCase{{"train", "p.tvl"}, "tavolin-cli train: missing words|phrases|arguments"},
        UsageCase{{"train", "p.tvl", "verbs"},
                  "tavolin-cli train: the kind is words, phrases or arguments, not 'verbs'"},
        UsageCase{{"stats", "p.tvl", "extra"}, "tavolin-cli stats: unexpected argument 'extra'"},
        UsageCase{{"erase", "p.tvl", "--force"}, "tavolin-cli erase: unknown option '--force'"},
        UsageCase{{"top", "p.tvl", "words", "--yes=1"},
                  "tavolin-cli top: option '--yes' takes no value"},
        UsageCase{{"score", "p.tvl", "trial", "--model", "poisson"},
                  "tavolin-cli score: --model is multinomial or bernoulli, not 'poisson'"},
        UsageCase{{"score", "p.tvl", "trial", "--model"},
                  "tavolin-cli score: option '--model' needs a value"},
        UsageCase{{"score", "p.tvl", "all"},
                  "tavolin-cli score: what to score is trial, train, new, one or files, not 'all'"},
        UsageCase{{"score", "p.tvl", "one"}, "tavolin-cli score: missing FILE|-"},
        UsageCase{{"score", "p.tvl", "trial", "x.txt"},
                  "tavolin-cli score: unexpected argument 'x.txt'"},
        UsageCase{{"score", "p.tvl", "one", "-", "--log"},
                  "tavolin-cli score: --log does not apply to one essay"},
        UsageCase{{"untrain", "p.tvl"}, "tavolin-cli untrain: missing FILE"},
        UsageCase{{"score", "p.tvl", "one", "-", "--errors"},
                  "tavolin-cli score: --errors does not apply to one essay"},
        UsageCase{{"agreement"}, "tavolin-cli agreement: missing LOG.csv"},
        UsageCase{{"crossval", "p.tvl", "--folds", "1"},
                  "tavolin-cli crossval: --folds is a whole number from 2 to 100, not '1'"},
        UsageCase{{"crossval", "p.tvl", "--seed", "-3"},
                  "tavolin-cli crossval: --seed is a whole number of at least 0, not '-3'"},
        UsageCase{{"report", "p.tvl"},
                  "tavolin-cli report: say where the report goes: --html FILE or --png DIR"},
        UsageCase{{"report", "p.tvl", "new", "--html", "r.html"},
                  "tavolin-cli report: the essays to report on are trial or train, not 'new'"},
        UsageCase{{"new", "p.tvl", "--train", "a,b", "--trial", "c,d"},
                  "tavolin-cli new: missing --groups N"},
        UsageCase{{"new", "p.tvl", "--groups", "6", "--train", "a", "--trial", "b"},
                  "tavolin-cli new: --groups needs a number from 2 to 5, not '6'"},
        UsageCase{{"new", "p.tvl", "--groups", "2", "--train", "a", "--trial", "c,d"},
                  "tavolin-cli new: --train needs 2 folders separated by commas, not 1"},
        UsageCase{{"new", "p.tvl", "--groups", "2", "--train", "a,b"},
                  "tavolin-cli new: missing --trial DIRS"},
        UsageCase{{"new", "p.tvl", "--groups", "2", "--train", "a,", "--trial", "c,d"},
                  "tavolin-cli new: --train holds an empty folder"},
        UsageCase{{"new", "p.txt", "--groups", "2", "--train", "a,b", "--trial", "c,d"},
                  "tavolin-cli new: the project file must end in .tvl: p.txt"},
        UsageCase{{"new", "a;b.tvl", "--groups", "2", "--train", "a,b", "--trial", "c,d"},
                  "tavolin-cli new: 'a;b' cannot name a data source: use letters, digits, '_', "
                  "'-' or '.'"},
        UsageCase{{"new", "p.tvl", "--groups", "2", "--train", "a,b", "--trial", "c,d", "--priors",
                   "1,-1"},
                  "tavolin-cli new: --priors: '-1' is not a number of at least 0"},
        UsageCase{
            {"new", "p.tvl", "--groups", "2", "--train", "a,b", "--trial", "c,d", "--rare", "many"},
            "tavolin-cli new: --rare needs a number of at least 0, not 'many'"}));

TEST(CliHelp, EverySubcommandHasOne) {
    for (const std::string command :
         {"new", "train", "score", "untrain", "stats", "erase", "compact", "top", "purge",
          "agreement", "crossval", "edit", "relink", "export", "import", "report"}) {
        const auto result = RunCli({command, "--help"});
        EXPECT_EQ(result.status, 0) << command;
        // rfind from position 0 tests for a prefix only. The general help joins top and purge in
        // one line, but here each of them must open its help with its own name alone.
        EXPECT_EQ(result.out.rfind("Usage: tavolin-cli " + command + " ", 0), 0u) << result.out;
        EXPECT_EQ(result.err, "") << command;
    }
    const auto general = RunCli({"--help"});
    EXPECT_EQ(general.status, 0);
    EXPECT_NE(general.out.find("tavolin-cli top|purge PROJECT.tvl words|phrases|arguments"),
              std::string::npos);
}

TEST(CliHelp, ShortFormOnEverySubcommandAndVersion) {
    for (const std::string command : {"new", "train", "score", "untrain", "stats", "erase",
                                      "compact", "top", "purge", "agreement", "crossval"}) {
        EXPECT_EQ(RunCli({command, "-h"}).out, RunCli({command, "--help"}).out) << command;
    }
    for (const std::string flag : {"--version", "-V"}) {
        const auto result = RunCli({flag});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out.rfind("tavolin-cli ", 0), 0u) << result.out;
        // The prefix and the line break alone are 13 characters, so a longer output proves that
        // something stands between them, without tying the test to one version.
        EXPECT_GT(result.out.size(), std::string("tavolin-cli \n").size());
        EXPECT_EQ(result.out.back(), '\n');
    }
}

// The manual page names every command that the general help names and every option that a
// command's help names.
TEST(CliManual, NamesEveryCommandAndOptionOfTheHelp) {
    std::string man = testsupport::ReadFile(TEST_FIXTURES_DIR "/../../app/resources/tavolin-cli.1");
    // The manual is roff source, where an option may be written as \fB\-\-log\fR. The font escapes
    // must go before the lone backslash: taken first, the backslash would leave the letters fB and
    // fR in the text. In this order the example becomes --log.
    for (const std::string escape : {"\\fB", "\\fI", "\\fR", "\\fP", "\\"}) {
        // Each round erases one match and searches again from the start. The text gets shorter
        // every time, so the loop ends.
        for (size_t at; (at = man.find(escape)) != std::string::npos;) man.erase(at, escape.size());
    }
    const std::string general = RunCli({"--help"}).out;
    // The group takes lower-case names joined by bars, such as top|purge, and the space after it
    // must be there for a match.
    const std::regex commandWord("tavolin-cli ([a-z|]+) ");
    std::set<std::string> commands;
    for (std::sregex_iterator it(general.begin(), general.end(), commandWord), end; it != end;
         ++it) {
        std::string words = (*it)[1];
        // The work is done in the loop's last clause, which overwrites the bar that the condition
        // has just found. "top|purge" has its bar at 3 and becomes "top purge"; the next search
        // finds none and ends the loop.
        for (size_t bar; (bar = words.find('|')) != std::string::npos; words[bar] = ' ') {
        }
        std::istringstream split(words);
        // A set keeps a name once, however many lines of the general help show it.
        for (std::string word; split >> word;) commands.insert(word);
    }
    commands.erase("COMMAND");
    // Were the general help laid out differently, the pattern could match nothing and the loop
    // below would pass without checking a single command.
    ASSERT_GE(commands.size(), 15u);
    const std::regex option("--[a-z][a-z-]*");
    for (const std::string& command : commands) {
        // The roff bold macro before the name keeps "untrain" from passing for "train", and the
        // space after it does the same for longer words.
        EXPECT_NE(man.find(".B " + command + " "), std::string::npos) << command;
        // Options named only in the general help are looked for as well.
        const std::string help = RunCli({command, "--help"}).out + general;
        for (std::sregex_iterator it(help.begin(), help.end(), option), end; it != end; ++it) {
            EXPECT_NE(man.find(it->str()), std::string::npos) << command << " " << it->str();
        }
    }
}

// "help COMMAND" is the command's own help; a word after --version is a usage error.
TEST(CliHelp, HelpCommandAndVersionTakeNoOtherWords) {
    for (const std::string command : {"score", "report", "crossval", "new"}) {
        const auto help = RunCli({"help", command});
        EXPECT_EQ(help.status, 0) << command;
        EXPECT_EQ(help.out, RunCli({command, "--help"}).out) << command;
    }
    // In the second case both words are real commands, so it is their number that is refused. In
    // the last one the message repeats the flag as it was typed, -V and not --version.
    const struct {
        std::vector<std::string> args;
        std::string error;
    } refused[] = {
        {{"help", "bogus"}, "tavolin-cli: unknown command 'bogus'"},
        {{"help", "score", "train"}, "tavolin-cli help: one command at a time"},
        {{"--version", "extra"}, "tavolin-cli: unexpected argument 'extra' after --version"},
        {{"-V", "-V"}, "tavolin-cli: unexpected argument '-V' after -V"},
    };
    for (const auto& c : refused) {
        const auto result = RunCli(c.args);
        EXPECT_EQ(result.status, 2) << c.error;
        EXPECT_EQ(result.out, "") << c.error;
        EXPECT_EQ(result.err.substr(0, result.err.find('\n')), c.error);
    }
}

// The desktop program's help page names every command of the general help too.
TEST(CliManual, TheHelpPageNamesEveryCommand) {
    const std::string page =
        testsupport::ReadFile(TEST_FIXTURES_DIR "/../../app/resources/tavolin.html");
    const std::string general = RunCli({"--help"}).out;
    // The line break and the two spaces limit the match to the indented command lines, so a
    // mention of the program within a sentence is not taken for a command.
    const std::regex commandWord("\n  tavolin-cli ([a-z|]+) ");
    int named = 0;
    for (std::sregex_iterator it(general.begin(), general.end(), commandWord), end; it != end;
         ++it) {
        std::string words = (*it)[1];
        std::replace(words.begin(), words.end(), '|', ' ');
        std::istringstream split(words);
        // The count goes up in the loop header, once for each name looked up; the check after the
        // loops needs it to tell a full pass from one that matched no line.
        for (std::string word; split >> word; ++named) {
            // The name must fill a code element by itself, so neither "untrain" nor a plain word
            // in the text can stand for "train".
            EXPECT_NE(page.find("<code>" + word + "</code>"), std::string::npos) << word;
        }
    }
    EXPECT_GT(named, 0);
}

TEST(CliHelp, WinsOverOtherErrors) {
    // The unknown option comes first and the project is missing too, yet the help is printed:
    // --help counts wherever it stands.
    EXPECT_EQ(RunCli({"score", "--bogus", "--help"}).status, 0);
}

TEST(CliNoProject, MissingProjectMeansTheUserMustAct) {
    for (const std::string command : {"stats", "erase", "compact"}) {
        const auto result = RunCli({command, "/nonexistent/folder/p.tvl"});
        EXPECT_EQ(result.status, 1) << command;
        // The whole of standard error is compared, so no usage hint may follow: the command line
        // itself was right. That includes erase without --yes, where the missing project is what
        // gets reported.
        EXPECT_EQ(result.err, "tavolin-cli: no such project: /nonexistent/folder/p.tvl\n");
    }
}

TEST(CliArguments, ValuesFlagsAndPositionalWords) {
    // The first list holds flags, the second the options that take a value.
    cli::KnownOptions known{{"--log"}, {"--model"}};
    cli::ParsedArgs parsed;
    // An empty result means success. A lone "-" is an ordinary word, while "--" is dropped and
    // ends the options, so the unknown "--x" after it becomes a positional word instead of an
    // error.
    EXPECT_EQ(
        cli::ParseArgs({"p.tvl", "--model=bernoulli", "-", "--log", "--", "--x"}, known, parsed),
        "");
    EXPECT_EQ(parsed.positional, (std::vector<std::string>{"p.tvl", "-", "--x"}));
    EXPECT_EQ(parsed.values.at("--model"), "bernoulli");
    EXPECT_TRUE(parsed.Has("--log"));
    // The text comes back without the program and command names that stand before it on standard
    // error.
    EXPECT_EQ(cli::ParseArgs({"--model", "a", "--model", "b"}, known, parsed),
              "option '--model' given twice");
}

TEST(CliArguments, ListsAndNumbers) {
    // Empty items inside a list are kept, so a caller can tell a forgotten name from a shorter
    // list; an empty text, though, gives no items at all.
    EXPECT_EQ(cli::SplitList("a,b,,c"), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_TRUE(cli::SplitList("").empty());
    double number = 0;
    EXPECT_TRUE(cli::ParseNumber(".25", number));
    EXPECT_DOUBLE_EQ(number, 0.25);
    // "1x" begins with a number, but the whole text has to be one. "nan" and "inf", which the C
    // library's strtod accepts, are refused as well.
    for (const std::string bad : {"", "1x", "nan", "inf", " "}) {
        EXPECT_FALSE(cli::ParseNumber(bad, number)) << bad;
    }
}

TEST(CliProgressBar, LineFillsWithThePercentAndCutsTheCaption) {
    // The bar has 30 cells, so 50 percent fills 15. The percent is padded to a fixed width, which
    // keeps the caption in place as the number grows. A width of 0 means that nothing is cut.
    EXPECT_EQ(cli::ProgressBarLine(50, "Working", 0),
              "[###############...............]   50% Working");
    // Values outside 0 to 100 are drawn as the nearest end: 150 shows a full bar and 100%, and -3
    // fills no cell.
    EXPECT_EQ(cli::ProgressBarLine(150, "", 0), "[##############################]  100% ");
    EXPECT_EQ(cli::ProgressBarLine(-3, "abc", 0).substr(0, 3), "[..");
    // Brackets, cells, percent and spaces take 39 columns, so a width of 40 leaves one for the
    // caption.
    EXPECT_EQ(cli::ProgressBarLine(10, "a long caption", 40).size(), 40u);
}

}  // namespace

// SPDX-License-Identifier: Apache-2.0
#include "cli/usage.h"

#include <cstdio>
#include <map>

#include "cli/exit_codes.h"

namespace cli {

namespace {

// Returns the help texts of tavolin-cli and reports its usage errors. The texts are fixed
// literals: GeneralHelp returns one synopsis of all subcommands, while CommandHelp looks a single
// subcommand up in the map that HelpTexts builds on its first call. Option blocks that several
// subcommands share are written once and joined into their entries. Neither help function prints
// anything; the caller gets a string, with its final newline, and decides where it goes.
// UsageError is the exception: it writes to standard error itself and hands back the exit status.
const std::string kEvaluationHelp =
    "Evaluation (trial and train runs; any of these adds the evaluation report after the\n"
    "agreement, or an \"evaluation\" object to --json):\n"
    "  --evaluate        the evaluation with its defaults: 95% bootstrap intervals of the\n"
    "                    agreement figures, the SMD of the machine, the acceptance bars\n"
    "                    (QWK >= .70, r >= .70, QWK degradation < .10, |SMD| <= .15), the\n"
    "                    Brier score, expected calibration error and reliability table\n"
    "  --ratings FILE    second human scores, an \"id,score\" CSV file for any of the\n"
    "                    essays: human-machine beside human-human on the essays both have,\n"
    "                    degradation, SMD and PRMSE (an id is the essay's file name or the\n"
    "                    path the log gives it)\n"
    "  --subgroups FILE  an \"id,subgroup\" CSV file: every figure per subgroup\n"
    "  --min-n N         subgroups of fewer than N essays are not shown (default 20)\n"
    "  --resamples N     bootstrap resamples (default 1000)\n"
    "  --seed S          seed of the resamples (default 1)\n"
    "  --calibrated      score: the probabilities calibrated by 'crossval --calibrate'\n"
    "                    beside the model's own (Brier score and calibration error of\n"
    "                    both; cal_1..cal_5 after the log's columns; JSON\n"
    "                    \"calibrated_probabilities\"); the designed columns stay\n"
    "  --needs-human     flag the essays the machine should not score alone and list them\n"
    "                    (score also writes the flags after the log's columns, with --log)\n"
    "  --min-margin X    flag a top probability less than X above the second (default 0.10)\n"
    "  --min-known X     flag a share of words known to the model below X (default 0.50)\n"
    "  --discrepancy D   flag a machine score D or more points from the human one\n"
    "                    (default 2); essays shorter or longer than the training essays'\n"
    "                    1st-99th percentile of words are flagged too\n";

// A macro rather than a std::string because it is pasted between string literals: the preprocessor
// expands it before adjacent literals are joined, so in "edit" it can stand in the middle, with
// one more line of text after it, and no + is needed. For that it must hold nothing but literals,
// with no comma or semicolon at the end. Each line but the last needs its backslash as the final
// character, and a // comment inside would swallow the lines that follow it. The enclosing
// namespace does not limit its scope; it stays defined to the end of the file.
#define TEXT_RULE_OPTIONS                                                                    \
    "  --text R          unicode (default for new projects): essays in any encoding and\n"   \
    "                    documents (.docx .odt .pdf .html), Unicode's letters, separators\n" \
    "                    and lower case; bytes: the original byte rules of older projects\n" \
    "  --language L      english (default, the original stemmer and stop words) or any\n"    \
    "                    Snowball language (german, french, russian, ...; unicode only)\n"   \
    "  --stopwords FILE  a stop-word list of one's own (UTF-8, one word a line)\n"           \
    "  --encoding E      encoding of essays that are neither UTF-8 nor marked by a\n"        \
    "                    byte-order mark (default WINDOWS-1252; any iconv name)\n"

// Maps a subcommand's name, exactly as typed and in lower case, to its complete help. A new
// subcommand needs an entry here and its own lines in GeneralHelp, which is not built from this
// map. Names must be unique: when two entries carry the same key, the map keeps the first and
// drops the second without an error. The order of the entries has no effect, since the map sorts
// them by key and is used for lookup by name.
const std::map<std::string, std::string>& HelpTexts() {
    // Built once, on the first call, and kept until the program ends. Building it on demand also
    // matters for kEvaluationHelp, which is itself filled at start-up: a call made from main or
    // later finds it ready, while a call from the initialiser of a global in another source file
    // could come too early. Inside an entry a line of output ends where \n stands, not where a
    // literal ends: "--trial " and "DIR1,...,DIRN\n" in the first entry print as one line.
    static const std::map<std::string, std::string> texts = {
        {"new",
         "Usage: tavolin-cli new PROJECT.tvl --groups N --train DIR1,...,DIRN --trial "
         "DIR1,...,DIRN\n"
         "                   [--new DIR] [--priors P1,...,PN] [--common X] [--rare Y] "
         "[--lowinfo Z]\n"
         "                   [--dsn NAME] [--text unicode|bytes] [--language L]\n"
         "                   [--stopwords FILE] [--encoding E]\n"
         "Creates a project: the project file PROJECT.tvl (its folder holds the project, its\n"
         "base name is the project's short name and data source name), the group folders and\n"
         "the token database.\n"
         "  --dsn NAME        create the tables in the existing ODBC data source NAME (a\n"
         "                    PostgreSQL or MariaDB database) instead of a new SQLite file;\n"
         "                    the project file must then be NAME.tvl\n"
         "  --groups N        number of score groups, 2 to 5\n"
         "  --train DIRS      one training folder per group, separated by commas\n"
         "  --trial DIRS      one trial folder per group, separated by commas\n"
         "  --new DIR         folder of new, unscored essays\n"
         "  --create-folders  create training and trial folders that do not exist (without\n"
         "                    it a missing folder is refused: it may be mistyped)\n"
         "  --priors PS       prior of each group (normalised to sum 1; default 1/N each)\n"
         "  --common X        common-token threshold (default 1000)\n"
         "  --rare Y          rare-token threshold per 1000 essays (default 40)\n"
         "  --lowinfo Z       low-information threshold (default 0.3)\n" TEXT_RULE_OPTIONS},
        {"join",
         "Usage: tavolin-cli join PROJECT.tvl --dsn NAME [--train DIR1,...,DIRN]\n"
         "                   [--trial DIR1,...,DIRN] [--new DIR]\n"
         "Writes a project file for a project that already lives in the PostgreSQL or MariaDB\n"
         "data source NAME (made there with 'new --dsn' by someone else), after checking its\n"
         "tables; nothing in the database changes. The groups and training folders are those\n"
         "of the essays trained there unless given; the priors are equal and the thresholds\n"
         "the defaults (change them with 'edit'). The project file must be NAME.tvl.\n"
         "  --train DIRS      one training folder per group, separated by commas\n"
         "  --trial DIRS      one trial folder per group, separated by commas\n"
         "  --new DIR         folder of new, unscored essays\n"},
        {"train",
         "Usage: tavolin-cli train PROJECT.tvl words|phrases|arguments\n"
         "Counts the tokens of one kind of every training essay not yet counted. Train words\n"
         "before phrases and arguments.\n"},
        {"score",
         "Usage: tavolin-cli score PROJECT.tvl trial|train|new [--model multinomial|bernoulli]\n"
         "                   [--stemmed] [--words] [--phrases] [--arguments] [--no-stop-words]\n"
         "                   [--no-common] [--no-rare] [--no-low-info] [--log] [--errors]\n"
         "                   [--agreement] [--json] [EVALUATION OPTIONS]\n"
         "       tavolin-cli score PROJECT.tvl one FILE|- [--json]\n"
         "       tavolin-cli score PROJECT.tvl files PATH... [--glob PATTERN] [--csv FILE]\n"
         "                   [--json]\n"
         "Scores the trial, training or new essays and writes the table of observed against\n"
         "predicted groups and the accuracy; 'one' scores one essay (FILE, or standard input\n"
         "for -) and explains the verdict; 'files' scores the essay files given and every file\n"
         "of the folders given, at any depth (- reads one essay from standard input), and\n"
         "writes the scoring log's columns plus \"path\" and \"id\" (the path below the folder\n"
         "given) as CSV; the project's own logs are left as they are.\n"
         "  --model M         multinomial (default) or bernoulli\n"
         "  --stemmed         use the stemmed token table (stop words are then left out)\n"
         "  --words, --phrases, --arguments\n"
         "                    token kinds to score (default: words)\n"
         "  --no-stop-words, --no-common, --no-rare, --no-low-info\n"
         "                    leave out stop words, common, rare or low-information tokens\n"
         "  --log             write every essay's result to the project's CSV log\n"
         "                    (always written for new essays)\n"
         "  --errors          list the misclassified essays on standard error\n"
         "  --agreement       add the agreement report (kappa, exact and adjacent agreement,\n"
         "                    correlation, precision, recall and F1 per group)\n"
         "  --json            print one JSON document (options, accuracy, table, agreement,\n"
         "                    every essay's groups and probabilities) instead of the report;\n"
         "                    for 'one', the probabilities and the revealing tokens\n"
         "  --glob PATTERN    files: only file names matching the pattern (such as '*.txt')\n"
         "  --csv FILE        files: write the CSV to FILE instead of standard output\n" +
             kEvaluationHelp},
        {"edit",
         "Usage: tavolin-cli edit PROJECT.tvl [--priors P1,...,PN] [--common X] [--rare Y]\n"
         "                   [--lowinfo Z] [--new DIR] [--train-folder G=DIR]...\n"
         "                   [--trial-folder G=DIR]... [--create-folders] [--text R]\n"
         "                   [--language L] [--stopwords FILE] [--encoding E]\n"
         "Changes the project's values with the checks of Edit Project and rewrites the\n"
         "project file; values not given stay as they are.\n"
         "  --priors PS       prior of each group (normalised to sum 1)\n"
         "  --common X, --rare Y, --lowinfo Z\n"
         "                    the token thresholds (0 gives the default)\n"
         "  --new DIR         folder of new, unscored essays\n"
         "  --train-folder G=DIR, --trial-folder G=DIR\n"
         "                    group G's training or trial folder (may be repeated)\n"
         "  --create-folders  create a training or trial folder given that does not exist\n"
         "                    (without it a missing folder is refused)\n" TEXT_RULE_OPTIONS
         "                    (the text rules cannot change while essays are trained)\n"},
        {"relink",
         "Usage: tavolin-cli relink PROJECT.tvl [--yes]\n"
         "Makes a moved or copied project whole where it now lies: the folders that lay below\n"
         "its old folder and the records of its trained files move with it, and a SQLite\n"
         "project's data source is registered for the database beside the project file. A data\n"
         "source of its name that names another project's database stays that project's: this\n"
         "one gets the name with a suffix of its own (NAME-1a2b3c4d).\n"},
        {"export",
         "Usage: tavolin-cli export PROJECT.tvl DIR\n"
         "Writes the project into the new or empty folder DIR as one folder that works on\n"
         "another machine: the project file (folders relative to it), a consistent copy of the\n"
         "database as a SQLite file (a PostgreSQL or MariaDB project's tables included), the\n"
         "project log and every essay folder.\n"},
        {"import",
         "Usage: tavolin-cli import DIR [DEST] [--dsn NAME] [--yes]\n"
         "Takes in a folder that export wrote: copied to the new or empty folder DEST first\n"
         "when given, then relinked where it lies (see 'tavolin-cli relink --help').\n"
         "  --dsn NAME        load the tables into the existing PostgreSQL or MariaDB data\n"
         "                    source NAME (which must not hold them yet) instead; the project\n"
         "                    file becomes NAME.tvl\n"},
        {"agreement",
         "Usage: tavolin-cli agreement LOG.csv [--json] [EVALUATION OPTIONS]\n"
         "Writes the agreement report of a scoring log that a trial or train run wrote\n"
         "(quadratic weighted and unweighted kappa, exact and adjacent agreement, correlation,\n"
         "precision, recall and F1 per group). --json prints it as one JSON document.\n"
         "LOG.csv '-' reads the log from standard input. A log keeps no word counts: of the\n"
         "flags of --needs-human, the margin and the discrepancy apply.\n" +
             kEvaluationHelp},
        {"crossval",
         "Usage: tavolin-cli crossval PROJECT.tvl [--folds K] [--model multinomial|bernoulli]\n"
         "                   [--words] [--phrases] [--arguments] [--seed S] [--json]\n"
         "                   [--html FILE] [--png DIR] [--curve]\n"
         "                   [--calibrate isotonic|platt]\n"
         "Cross-validates the project: the essays each group has trained are dealt into K\n"
         "folds (stratified, the same for the same seed), K models are trained in scratch\n"
         "databases (the project's own database is only read), each fold's essays are scored\n"
         "by the model trained on the others, and accuracy, QWK and exact and adjacent\n"
         "agreement are reported per fold and overall (mean and SD), with the pooled table.\n"
         "  --folds K         number of folds, 2 to 100 (default 5)\n"
         "  --model M         multinomial (default) or bernoulli\n"
         "  --words, --phrases, --arguments\n"
         "                    token kinds to train and score (default: words)\n"
         "  --seed S          seed of the shuffle (default 1)\n"
         "  --json            print one JSON document instead of the report\n"
         "  --html FILE       also write the evaluation report as one self-contained HTML\n"
         "                    file (tables, the fold chart and the charts of all folds)\n"
         "  --png DIR         also write each chart as a PNG file into DIR\n"
         "  --curve           the learning curve instead: the folds' accuracy and QWK (mean\n"
         "                    and SD) when their models learn from 10%, 20%, ... 100% of\n"
         "                    their training essays (the same shares for the same seed); the\n"
         "                    report, --json, --html and --png then hold the curve\n"
         "  --calibrate M     fit a calibration of the probabilities on the held-out essays,\n"
         "                    isotonic or platt, kept beside the project file as\n"
         "                    NAME.calibration for 'score --calibrated'\n"},
        {"report",
         "Usage: tavolin-cli report PROJECT.tvl [trial|train] [--model multinomial|bernoulli]\n"
         "                   [--words] [--phrases] [--arguments] (--html FILE | --png DIR)\n"
         "Scores the trial essays (or the training essays) as score does and writes the\n"
         "evaluation report: the project, the accuracy, the table of observed against\n"
         "predicted groups, the agreement figures, the charts and the misclassified essays\n"
         "with their probabilities. No display is needed.\n"
         "  --model M         multinomial (default) or bernoulli\n"
         "  --words, --phrases, --arguments\n"
         "                    token kinds to score (default: words)\n"
         "  --html FILE       one self-contained HTML file (pictures inline as SVG)\n"
         "  --png DIR         each chart as a PNG file in DIR (made when missing)\n"
         "Any evaluation option adds its sections to the HTML report (how to read the\n"
         "figures, bars, intervals, second rater, subgroups, calibration with the reliability\n"
         "diagram, essays that need a human, program version and training-set digest).\n" +
             kEvaluationHelp},
        {"untrain",
         "Usage: tavolin-cli untrain PROJECT.tvl FILE...\n"
         "Takes trained essay files out of the training data again.\n"},
        {"stats",
         "Usage: tavolin-cli stats PROJECT.tvl\n"
         "Writes the database statistics report. --json prints it as one JSON document.\n"},
        {"erase",
         "Usage: tavolin-cli erase PROJECT.tvl --yes\n"
         "Erases every count of the database (a back-up copy is made first). Refused without\n"
         "--yes.\n"},
        {"compact",
         "Usage: tavolin-cli compact PROJECT.tvl\n"
         "Compacts the database file.\n"},
        {"top",
         "Usage: tavolin-cli top PROJECT.tvl words|phrases|arguments [--json]\n"
         "Lists the 100 most informative tokens of a kind. --json prints them as one JSON\n"
         "document, each token whole (the list cuts them to 15 characters).\n"},
        {"purge",
         "Usage: tavolin-cli purge PROJECT.tvl words|phrases|arguments --yes\n"
         "Removes the infrequent tokens of a kind (a back-up copy is made first). Refused\n"
         "without --yes.\n"},
    };
    // Hands out a reference to the one static map, not a copy. It stays valid after the return,
    // and CommandHelp relies on that: it keeps an iterator from one call and compares it with
    // end() from another, which is defined only when both belong to the same map.
    return texts;
}

}  // namespace

// Typed out separately from the entries in HelpTexts, so an option added to a subcommand has to be
// entered in both places to show up in both. The layouts differ too: here stats, erase and compact
// share one line, as do top and purge, while each of them has an entry of its own in the map. The
// exit statuses are likewise plain numbers in the text and do not follow the constants in
// exit_codes.h.
std::string GeneralHelp() {
    // The compiler joins these literals into one, and the return turns it into a new std::string
    // for each call. Nothing may stand between them: a comma after one of the lines would still
    // compile, as the comma operator, and the function would then return just the part behind the
    // last comma. A literal without \n runs on into the next one, as "--trial DIR1,...,DIRN " does
    // into "[--new DIR]\n".
    return "Usage: tavolin-cli COMMAND PROJECT.tvl [ARGUMENTS]\n"
           "  tavolin-cli new PROJECT.tvl --groups N --train DIR1,...,DIRN --trial DIR1,...,DIRN "
           "[--new DIR]\n"
           "              [--priors P1,...,PN] [--common X] [--rare Y] [--lowinfo Z] [--dsn NAME]\n"
           "  tavolin-cli join NAME.tvl --dsn NAME [--train DIRS] [--trial DIRS] [--new DIR]\n"
           "  tavolin-cli train PROJECT.tvl words|phrases|arguments\n"
           "  tavolin-cli score PROJECT.tvl trial|train|new [--model multinomial|bernoulli] "
           "[--stemmed]\n"
           "              [--words] [--phrases] [--arguments] [--no-stop-words] [--no-common] "
           "[--no-rare]\n"
           "              [--no-low-info] [--log] [--errors] [--agreement] [--json]\n"
           "              [EVALUATION OPTIONS]\n"
           "  tavolin-cli score PROJECT.tvl one FILE|- [--json]\n"
           "  tavolin-cli score PROJECT.tvl files PATH... [--glob PATTERN] [--csv FILE] [--json]\n"
           "  tavolin-cli untrain PROJECT.tvl FILE...\n"
           "  tavolin-cli stats|erase|compact PROJECT.tvl   (stats: [--json])\n"
           "  tavolin-cli top|purge PROJECT.tvl words|phrases|arguments   (top: [--json])\n"
           "  tavolin-cli edit PROJECT.tvl [--priors PS] [--common X] [--rare Y] [--lowinfo Z]\n"
           "              [--new DIR] [--train-folder G=DIR]... [--trial-folder G=DIR]...\n"
           "  tavolin-cli relink PROJECT.tvl [--yes]\n"
           "  tavolin-cli export PROJECT.tvl DIR\n"
           "  tavolin-cli import DIR [DEST] [--dsn NAME] [--yes]\n"
           "  tavolin-cli agreement LOG.csv [--json] [EVALUATION OPTIONS]\n"
           "  tavolin-cli crossval PROJECT.tvl [--folds K] [--model M] [--words] [--phrases]\n"
           "              [--arguments] [--seed S] [--json] [--html FILE] [--png DIR] [--curve]\n"
           "              [--calibrate isotonic|platt]\n"
           "  tavolin-cli report PROJECT.tvl [trial|train] [--model M] [--words] [--phrases]\n"
           "              [--arguments] (--html FILE | --png DIR) [EVALUATION OPTIONS]\n"
           "  (EVALUATION OPTIONS: --evaluate --ratings FILE --subgroups FILE --min-n N\n"
           "   --resamples N --seed S --needs-human --min-margin X --min-known X\n"
           "   --discrepancy D; see 'tavolin-cli score --help')\n"
           "Reports go to standard output (lines end in LF; --crlf gives the editor pane's\n"
           "CR LF), messages to standard error. Confirmations are refused unless --yes is given.\n"
           "Exit status: 0 success, 1 the user must act (no such project, database unreachable,\n"
           "nothing trained, confirmation refused), 2 usage error, 130 / 143 stopped by\n"
           "SIGINT / SIGTERM (the unfinished batch rolled back, no half-written file left).\n"
           "'tavolin-cli help COMMAND' or 'tavolin-cli COMMAND --help' (or -h) describes one\n"
           "command; 'tavolin-cli --version' (or -V) names the version. '-' as an output file\n"
           "(--csv, --html) is standard output. Every --json document carries \"format\",\n"
           "\"program\", \"version\" and an ISO 8601 \"time\" (docs/json.md lists its keys).\n";
}

// The lookup is exact and case-sensitive: "crossval" gives its help, while "Crossval", "cross" and
// an empty name give an empty string. No entry in the map is empty, so an empty result reliably
// means an unknown name. Nothing is reported here; a caller that wants to tell the user has to
// test for the empty string and write the message itself, for instance through UsageError.
std::string CommandHelp(const std::string& command) {
    // Uses find because the map is const: operator[] would not compile on it, and on a map that
    // could be changed it would add an empty entry for each unknown name asked for.
    auto it = HelpTexts().find(command);
    // The comparison with end() has to come before it->second, because the end iterator refers to
    // no entry and must not be dereferenced. Both branches give a std::string by value, so the
    // caller owns a copy and the text in the map is left alone.
    return it == HelpTexts().end() ? std::string() : it->second;
}

// Reporting and the status are in one call so that a command can end with "return
// UsageError(...)"; the function itself does not stop the program. Standard output stays
// untouched, which keeps the message out of a report or JSON document sent to a file or pipe. With
// command "top" and error "no kind given" it writes "tavolin-cli top: no kind given" and, on the
// next line, "Try 'tavolin-cli top --help'."
int UsageError(const std::string& command, const std::string& error) {
    // An empty command stands for an error met before a subcommand is known: the message then
    // starts with "tavolin-cli:" and the hint reads "Try 'tavolin-cli --help'.", without a stray
    // space before the option. The name is not checked against HelpTexts, so a name that has no
    // entry there would be repeated in the hint although CommandHelp has no text for it.
    std::string where = command.empty() ? "tavolin-cli" : "tavolin-cli " + command;
    // The error is passed as an argument for %s and not as the format itself, so a percent sign in
    // something the user typed, as in "bad value 50%d", is printed as it stands. The format
    // supplies the line end and the hint, so the error should come without a newline of its own.
    // The result of fprintf is ignored: when standard error cannot be written, the caller still
    // gets the usage status.
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", where.c_str(), error.c_str(), where.c_str());
    // This is the status that GeneralHelp describes as "2 usage error". The two are not linked in
    // code, so a change to the constant needs a change to that text as well.
    return kExitUsage;
}

}  // namespace cli

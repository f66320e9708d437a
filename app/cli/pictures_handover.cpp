// SPDX-License-Identifier: Apache-2.0
// tavolin-cli's side of the pictures: a drawing command starts the reports program in this
// process's place, found beside this program (the build tree) or in the library-programs
// folder of its installed tree.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "cli/cli_window_system.h"
#include "cli/exit_codes.h"
#include "cli/pictures_output.h"

namespace cli {
namespace {

constexpr const char* kPicturesProgram = "tavolin-cli-reports";

std::filesystem::path ProgramFolder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path();
}

int NoPictures() {
    Message(std::string("charts and HTML reports are drawn by ") + kPicturesProgram +
            ", which is not installed (Debian: apt install tavolin-reports)");
    return kExitUserMustAct;
}

}  // namespace

std::optional<int> HandOverPictures(const std::string& command, char** argv) {
    Args args;
    for (char** a = argv + 2; *a; ++a) args.emplace_back(*a);
    if (!DrawsPictures(command, args)) return std::nullopt;
    const std::filesystem::path folder = ProgramFolder();
    for (const std::filesystem::path& candidate :
         {folder / kPicturesProgram, folder / TAVOLIN_LIBEXEC_FROM_BIN / kPicturesProgram}) {
        ::execv(candidate.c_str(), argv);
        if (errno != ENOENT && errno != ENOTDIR) {
            Message("cannot start " + candidate.string() + ": " + std::strerror(errno));
            return kExitUserMustAct;
        }
    }
    return NoPictures();
}

// Never reached: the drawing commands were handed over before they ran.
int WriteRunPictures(const PictureTargets&, const std::string&, const tav::DatabaseStatistics*,
                     const tav::ScoringRunRecord&, const tav::EvaluationPage*) {
    return NoPictures();
}
int WriteLearningCurvePictures(const PictureTargets&, const std::string&,
                               const tav::DatabaseStatistics*, const tav::LearningCurve&) {
    return NoPictures();
}
int WriteCrossValidationPictures(const PictureTargets&, const std::string&,
                                 const tav::DatabaseStatistics*,
                                 const tav::CrossValidationResult&) {
    return NoPictures();
}

}  // namespace cli

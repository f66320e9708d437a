// SPDX-License-Identifier: Apache-2.0
// One QApplication for the whole test program (offscreen platform, one screen of 1024 by 768
// pixels, the smallest a desktop user is expected to have), made before the first test and gone
// after the last.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace {

class QtApplication : public ::testing::Environment {
  public:
    void SetUp() override {
        constexpr char kScreen[] =
            "offscreen:configfile=" TEST_FIXTURES_DIR "/gui/screen-1024x768.json";
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        const bool offscreen = platform.isEmpty() || platform == "offscreen";
        qputenv("QT_QPA_PLATFORM", offscreen ? QByteArray(kScreen) : platform);
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

  private:
    int argc_ = 1;
    char name_[9] = "test_gui";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new QtApplication);

}  // namespace

// SPDX-License-Identifier: Apache-2.0
// Shared set-up of the shell tests: a fresh headless window-system layer installed for the test
// and the shell's process-wide state back at its start values.
#pragma once

#include <gtest/gtest.h>

#include "ui/append_output.h"
#include "ui/headless_window_system.h"
#include "ui/shell_state.h"

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tav::SetWindowSystem(&ws);
        tav::CurrentFile.clear();
        tav::CurrentTitle.clear();
        tav::Modified = false;
        tav::ResetOutputSpace();
    }
    void TearDown() override { tav::SetWindowSystem(nullptr); }

    tav::HeadlessWindowSystem ws;
};

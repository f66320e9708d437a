// SPDX-License-Identifier: Apache-2.0
// The reading snapshot of a command that reads the model (scoring, top tokens, explaining): one
// transaction that writes nothing, so that trainers never wait for it nor it for them.
#pragma once

#include <string>

namespace tav {

// Held while a command reads the model (scoring, top tokens, explaining): one transaction that
// reads a single snapshot of the committed tables and writes nothing, so trainers never wait
// for it and it waits for no trainer. Ends with a rollback.
class ConsistentReads {
  public:
    ConsistentReads();
    ~ConsistentReads();
    ConsistentReads(const ConsistentReads&) = delete;
    ConsistentReads& operator=(const ConsistentReads&) = delete;

    // The database's message when the snapshot could not be begun ("" when it is held); the
    // caller then stops, after telling the user (TellNotHeld).
    const std::string& Failure() const { return failure_; }
    void TellNotHeld() const;

  private:
    bool held_ = false;
    std::string failure_;
};

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
// The Cross-validate dialog: number of folds (2 to 20), the shuffle's seed, the model and the
// token kinds, the choices the command line takes as options.
#pragma once

#include <QDialog>

#include "commands/cross_validation.h"

class QCheckBox;
class QRadioButton;
class QSpinBox;

namespace tav {

class CrossValidateDialog : public QDialog {
    Q_OBJECT
  public:
    CrossValidateDialog(const CrossValidationSettings& settings, QWidget* owner);
    // The choices made; no kind ticked means words, as on the command line.
    void StoreInto(CrossValidationSettings& settings) const;

  private:
    QSpinBox* folds_;
    QSpinBox* seed_;
    QRadioButton* multinomial_;
    QRadioButton* bernoulli_;
    QCheckBox* words_;
    QCheckBox* phrases_;
    QCheckBox* arguments_;
};

}  // namespace tav

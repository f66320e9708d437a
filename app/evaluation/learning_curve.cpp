// SPDX-License-Identifier: Apache-2.0
#include "evaluation/learning_curve.h"

#include <cstdio>

namespace tav {

// Gives the shares at which a learning curve is drawn, condenses the cross-validation made at each
// share into one point, and prints the points as a table. The cross-validations themselves are run
// by the caller, who collects the points in a LearningCurve.
std::vector<int32_t> CurvePercents() {
    std::vector<int32_t> p;
    for (int32_t percent = 10; percent <= 100; percent += 10) p.push_back(percent);
    return p;
}

LearningCurvePoint CurvePoint(int32_t percent, const CrossValidationResult& r) {
    LearningCurvePoint p;
    p.percent = percent;
    double trained = 0;
    for (const FoldResult& f : r.perFold) trained += static_cast<double>(f.trained);
    // Folds trained on 90, 90 and 91 essays give 90.3; without folds the mean is 0 instead of 0/0.
    p.trained = r.perFold.empty() ? 0 : trained / static_cast<double>(r.perFold.size());
    p.accuracy = r.accuracy;
    p.qwk = r.qwk;
    return p;
}

std::string LearningCurveReport(const LearningCurve& c) {
    std::string s = "Learning curve, " + std::to_string(c.folds) + " folds (seed " +
                    std::to_string(c.seed) + "): " + c.summary + ";" +
                    (c.model == 1 ? " Multinomial" : " Multivariate Bernoulli") + " Model\r\n\r\n";
    s += "   Training share   Essays   Accuracy         SD        QWK         SD\r\n";
    for (const LearningCurvePoint& p : c.points) {
        char trained[32];
        std::snprintf(trained, sizeof trained, "%.1f", p.trained);
        // The widths 17, 9 and 11 are those of the heading's columns ("   Training share" is 17
        // characters), so both change together.
        s += Field(std::to_string(p.percent) + "%", 17) + Field(trained, 9) +
             Field(PercentText(p.accuracy.mean), 11) + Field(PercentText(p.accuracy.sd), 11) +
             Field(FigureText(p.qwk.mean), 11) + Field(FigureText(p.qwk.sd), 11) + "\r\n";
    }
    s += "   Essays: the mean number a fold's model learned from. Mean and SD are over the\r\n"
         "   folds; every share is scored on the same held-out essays.\r\n\r\n";
    return s;
}

}  // namespace tav

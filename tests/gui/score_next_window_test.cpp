// SPDX-License-Identifier: Apache-2.0
// Train > Score Next in the real main window on the command line's small project: a key press
// assigns the chosen essay, which is copied and trained, and the list is ranked again as
// tavolin-cli next ranks it; Undo takes it back; the shaded spans are the essay's kept words
// that the model knows, each in the colour of the group it favours, deeper as it is stronger.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "modal_answers.h"
#include "qt/essay_viewer_qt.h"
#include "qt/evidence_text_qt.h"
#include "qt/one_essay_window_qt.h"
#include "qt/score_next_window_qt.h"
#include "scoring_window.h"
#include "text/tokenizer.h"
#include "ui/menu_table.h"

using namespace tav;
namespace fs = std::filesystem;

namespace {

// Drives the score-next window with real key presses and clicks, and checks it against the files
// on disk, the ranking the command line gives for the same project, and the window's own loop
// object. Every test works on its own copy of the essay pool, since assigning and undoing change
// files. Open() sends the menu command and hands back the window; WindowOrder() and CliOrder()
// then reduce both rankings to bare file names so that they can be compared after each change. The
// last two tests look for the same evidence shading in the essay viewer and the one-essay window.
class ScoreNextWindowTest : public guitest::ScoringWindow {
  protected:
    void SetUp() override {
        ScoringWindow::SetUp();
        pool_ = dir_ + name_ + "/new/";
        fs::copy(guitest::kGuiFixtures + "cli/pool", pool_,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    // EXPECT is used because ASSERT cannot stand in a function that returns a value, so a null
    // window comes back to the caller, who must check it before use. Waiting for exposure means
    // keys and clicks go to a window that is really on the screen.
    ScoreNextWindow* Open() {
        window_->Command(kCmdScoreNext);
        ScoreNextWindow* w = OpenScoreNextWindow();
        EXPECT_NE(w, nullptr);
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }

    // The pool's file names in the order tavolin-cli next ranks them.
    std::vector<std::string> CliOrder() {
        // A count of 100 is far above the nine essays of the pool, so the whole ranking comes back
        // and not just its head.
        const auto next = clitest::RunCli({"next", project_, "--count", "100", "--json"});
        EXPECT_EQ(next.status, 0) << next.err;
        std::vector<std::string> names;
        // The greedy part before the last slash swallows the folders, so a path ending in
        // /new/a1.txt yields a1.txt.
        const std::regex path("\"path\": \"[^\"]*/([^\"/]*)\"");
        for (std::sregex_iterator it(next.out.begin(), next.out.end(), path), end; it != end; ++it)
            names.push_back((*it)[1]);
        return names;
    }

    // Ranked() gives the order and Essay() turns each entry into its path. A path without a slash
    // stays whole, because npos + 1 is 0.
    static std::vector<std::string> WindowOrder(ScoreNextWindow* w) {
        std::vector<std::string> names;
        for (const RankedEssay& e : w->Loop().Ranked()) {
            const std::string& p = w->Loop().Essay(e).path;
            names.push_back(p.substr(p.find_last_of('/') + 1));
        }
        return names;
    }

    std::string pool_;
};

TEST_F(ScoreNextWindowTest, AKeyAssignsAndReranksAndUndoTakesItBack) {
    ScoreNextWindow* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->List()->count(), 9);
    EXPECT_EQ(WindowOrder(w), CliOrder());
    // Taken before the key press, since the assignment removes this essay from the ranking.
    const std::string first = WindowOrder(w).front();
    EXPECT_TRUE(w->Verdict()->text().contains("runner-up")) << w->Verdict()->text().toStdString();
    EXPECT_TRUE(w->EstimateLabel()->text().startsWith("Graded 0 essays this session."));

    // No row is chosen first, so the key acts on the row that is current when the window opens,
    // which must be the top one for the copy below to carry its name.
    QTest::keyClick(w, Qt::Key_2);
    const std::string copy = dir_ + name_ + "/train/2-computer/" + first;
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_EQ(w->List()->count(), 8);
    EXPECT_EQ(WindowOrder(w), CliOrder());  // ranked again by the model that learnt it
    EXPECT_TRUE(w->EstimateLabel()->text().startsWith("Graded 1 essay this session."))
        << w->EstimateLabel()->text().toStdString();
    EXPECT_EQ(w->Loop().Estimates().size(), 2u);
    for (const std::string& name : WindowOrder(w)) EXPECT_NE(name, first);

    // A button does as its key does.
    const std::string second = WindowOrder(w).front();
    // GroupButton() takes the group's number, counted from 1, not an index from 0.
    QTest::mouseClick(w->GroupButton(1), Qt::LeftButton);
    EXPECT_TRUE(fs::exists(dir_ + name_ + "/train/1-garden/" + second));
    EXPECT_EQ(w->List()->count(), 7);

    // Two assignments are undone by two routes, the button and then Ctrl+Z. The list goes from 7
    // back to 9, and both training copies must be gone.
    QTest::mouseClick(w->UndoButton(), Qt::LeftButton);
    QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_FALSE(fs::exists(dir_ + name_ + "/train/1-garden/" + second));
    EXPECT_EQ(w->List()->count(), 9);
    EXPECT_EQ(WindowOrder(w), CliOrder());
    EXPECT_TRUE(w->EstimateLabel()->text().startsWith("Graded 0 essays this session."));
    EXPECT_FALSE(w->UndoButton()->isEnabled());
    w->close();
}

// The assignment is made by the command line before the window exists, so Undo has to work from
// what the project recorded and not from what this window did. With --move the essay leaves the
// pool, which is why 8 rows are listed and why Undo must put the file back.
TEST_F(ScoreNextWindowTest, UndoTakesBackAnAssignmentOfAnEarlierSession) {
    ASSERT_EQ(clitest::RunCli({"assign", project_, pool_ + "c1.txt", "1", "--move"}).status, 0);
    ScoreNextWindow* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->List()->count(), 8);
    ASSERT_TRUE(w->UndoButton()->isEnabled());
    QTest::mouseClick(w->UndoButton(), Qt::LeftButton);
    EXPECT_TRUE(fs::exists(pool_ + "c1.txt"));
    EXPECT_EQ(w->List()->count(), 9);
    EXPECT_EQ(WindowOrder(w), CliOrder());
    w->close();
}

TEST_F(ScoreNextWindowTest, ShadedSpansAreTheKeptWordsInTheirGroupsColourAndStrength) {
    ScoreNextWindow* w = Open();
    ASSERT_NE(w, nullptr);
    for (int row = 0; row < w->List()->count(); ++row) {
        w->List()->setCurrentRow(row);
        // Rows of the list and entries of Ranked() share one order, so the row number serves as
        // index into both.
        const RankedEssay& e = w->Loop().Ranked()[static_cast<std::size_t>(row)];
        const std::string& bytes = w->Loop().Essay(e).text;
        const std::vector<EvidenceSpan> spans = w->Loop().Evidence(e);
        const QList<QTextEdit::ExtraSelection> shaded = w->Text()->extraSelections();
        ASSERT_EQ(shaded.size(), static_cast<qsizetype>(spans.size()));
        ASSERT_FALSE(spans.empty());
        // The shaded words are the essay's kept words, in text order, those the model knows.
        const std::vector<WordSpan> kept = KeptWordSpans(bytes, false);
        // k only moves forward through the kept words, so the match proves text order too. Words
        // the model does not know are stepped over, and a word that occurs twice is matched to two
        // different places.
        std::size_t k = 0;
        for (qsizetype i = 0; i < shaded.size(); ++i) {
            const std::string text = shaded[i].cursor.selectedText().toLower().toStdString();
            while (k < kept.size() && kept[k].word != text) ++k;
            ASSERT_LT(k, kept.size()) << text;
            EXPECT_EQ(spans[i].token, kept[k].word);
            const QColor shade = shaded[i].format.background().color();
            // rgb() leaves the alpha out, so this compares the group's colour alone; strength is
            // carried by the alpha and checked below.
            EXPECT_EQ(shade.rgb(), GroupColour(spans[i].group).rgb()) << text;
            ++k;
        }
        // Deeper as stronger.
        for (qsizetype i = 0; i < shaded.size(); ++i)
            for (qsizetype j = 0; j < shaded.size(); ++j)
                if (spans[i].strength < spans[j].strength) {
                    // Less or equal, because two strengths that lie close together can round to
                    // the same alpha.
                    EXPECT_LE(shaded[i].format.background().color().alpha(),
                              shaded[j].format.background().color().alpha());
                }
    }
    // The garden's words favour the garden, the computer's the computer.
    w->List()->setCurrentRow(0);
    // Only words that occur in the top essay are tested; the two lists need not all be present.
    for (const QTextEdit::ExtraSelection& s : w->Text()->extraSelections()) {
        const QString word = s.cursor.selectedText().toLower();
        const QRgb colour = s.format.background().color().rgb();
        if (word == "roses" || word == "garden") {
            EXPECT_EQ(colour, GroupColour(1).rgb());
        }
        if (word == "computer" || word == "memory") {
            EXPECT_EQ(colour, GroupColour(2).rgb());
        }
    }
    EXPECT_TRUE(w->findChild<QLabel*>("legend")->text().contains("1-garden"));
    w->close();
}

TEST_F(ScoreNextWindowTest, FolderRanksTheEssaysOfTheFolderChosen) {
    const std::string other = dir_ + "other/";
    fs::create_directories(other);
    fs::copy_file(pool_ + "a1.txt", other + "x1.txt");
    fs::copy_file(pool_ + "d1.txt", other + "x2.txt");
    ScoreNextWindow* w = Open();
    ASSERT_NE(w, nullptr);
    // The answer is arranged before the click, since the list is checked as soon as click()
    // returns.
    guitest::AnswerFile(QString::fromStdString(other));
    w->findChild<QPushButton*>("folder")->click();
    EXPECT_EQ(w->List()->count(), 2);
    // rfind() with position 0 is a test for a prefix, so a slash at the end of the folder makes no
    // difference.
    EXPECT_EQ(w->Loop().Folder().rfind(dir_ + "other", 0), 0u) << w->Loop().Folder();
    QTest::mouseClick(w->GroupButton(1), Qt::LeftButton);
    EXPECT_EQ(w->List()->count(), 1);
    w->close();
}

TEST_F(ScoreNextWindowTest, ScoredPhrasesAreUnderlinedOverTheirTwoWords) {
    // The phrases are trained before the window opens, so that the model it loads has phrases to
    // show.
    ASSERT_EQ(clitest::RunCli({"train", project_, "phrases"}).status, 0);
    gScoringOptions.Words = 1;
    gScoringOptions.Phrases = 1;
    ScoreNextWindow* w = Open();
    ASSERT_NE(w, nullptr);
    // The first essay that holds a phrase the model knows.
    int row = 0;
    // The loop steps row once more after the essay that ends it: a phrase found in row 0 leaves
    // row at 1, hence row - 1 below. The count covers that one essay only, as the loop stops
    // there.
    std::size_t phrases = 0;
    for (; row < w->List()->count() && phrases == 0; ++row) {
        for (const EvidenceSpan& span : w->Loop().Evidence(w->Loop().Ranked()[row]))
            phrases += span.kind == 2;
    }
    ASSERT_GT(phrases, 0u);
    w->List()->setCurrentRow(row - 1);
    std::size_t underlined = 0;
    for (const QTextEdit::ExtraSelection& s : w->Text()->extraSelections()) {
        // Single words are marked too, as Words is on, but by shading; the underline alone tells a
        // phrase.
        if (!s.format.fontUnderline()) continue;
        ++underlined;
        // Two kept words and what lies between them.
        const std::vector<std::string> words =
            KeptWords(s.cursor.selectedText().toStdString(), false);
        EXPECT_EQ(words.size(), 2u) << s.cursor.selectedText().toStdString();
        EXPECT_FALSE(s.format.hasProperty(QTextFormat::BackgroundBrush));
    }
    EXPECT_EQ(underlined, phrases);
    w->close();
}

TEST_F(ScoreNextWindowTest, TheEssayViewerShowsTheEvidenceToo) {
    EssayViewer* viewer = OpenEssayViewer(pool_ + "e1.txt", "new", window_.get());
    ASSERT_NE(viewer, nullptr);
    EXPECT_FALSE(viewer->Essay()->extraSelections().isEmpty());
    auto* verdict = viewer->findChild<QLabel*>("verdict");
    ASSERT_NE(verdict, nullptr);
    EXPECT_TRUE(verdict->text().contains("runner-up")) << verdict->text().toStdString();
    EXPECT_TRUE(verdict->text().contains("margin"));
    // The text itself is the essay's, unchanged by the shading.
    EXPECT_EQ(viewer->Essay()->toPlainText().toStdString(),
              testsupport::ReadFile(pool_ + "e1.txt"));
    viewer->close();
}

TEST_F(ScoreNextWindowTest, TheOneEssayWindowShadesWhatIsTyped) {
    OneEssayWindow one(window_.get());
    const QString typed = QStringLiteral("The roses need water.\nThe computer needs memory.");
    one.Edit()->setPlainText(typed);
    ASSERT_TRUE(one.ShowEvidenceNow());
    std::vector<QString> words;
    for (const QTextEdit::ExtraSelection& s : one.Edit()->extraSelections())
        words.push_back(s.cursor.selectedText());
    // Both times "The" stays unshaded, and the full stops are outside the spans. "need" and
    // "needs" count as two words.
    EXPECT_EQ(words,
              (std::vector<QString>{"roses", "need", "water", "computer", "needs", "memory"}));
    EXPECT_EQ(one.Edit()->toPlainText(), typed);
    auto* verdict = one.findChild<QLabel*>("verdict");
    ASSERT_NE(verdict, nullptr);
    EXPECT_TRUE(verdict->text().contains("runner-up"));
}

}  // namespace

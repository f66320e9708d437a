// SPDX-License-Identifier: Apache-2.0
#include "qt/project_dialog_qt.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>

#include "commands/project_dialog.h"
#include "project/text_rules_choice.h"
#include "qt/dialog_units_qt.h"
#include "qt/modal_run_qt.h"
#include "ui/window_system.h"

namespace tav {

namespace {

// Creates or edits a project through a header and seven tabbed pages, and hands the result to
// ProjectDialogDone as a ProjectForm. The constructor builds the widgets, fills them from the form
// that FormForProject returns and then sets the group count. Add registers a widget by id in
// controls_ and by page in pageTable_; later code finds widgets by id and shows or hides them by
// page. Many ids are computed, so changing a number can affect lookup, the Browse buttons and the
// hiding of unused groups. The database kind, group count and last folder live in
// gProjectDialogState, outside the dialog.
constexpr int kDatabasePage = 1, kTrainingPage = 2, kTrialPage = 3, kNewFilesPage = 4,
              kPriorsPage = 5, kPreferencesPage = 6, kTextPage = 7;
// An id must be unique across all pages, since controls_ keeps one widget per id and a second
// would replace the first.
constexpr int kShortName = 440, kDone = 490, kCancel = 500, kTabs = 510;
constexpr int kRoot = 550, kMsa = 600, kFind = 612, kNewFiles = 422;
constexpr int kSetUniform = 514, kUseDefaults = 614, kCommon = 616, kRare = 618, kLowinfo = 620;
constexpr int kTextRules = 711, kLanguage = 721, kStopWords = 731, kStopWordsBrowse = 732,
              kEncoding = 741;

// The legacy encodings offered; the box takes any other name iconv knows.
constexpr const char* kEncodings[] = {"WINDOWS-1252", "ISO-8859-1",   "ISO-8859-15", "WINDOWS-1250",
                                      "ISO-8859-2",   "WINDOWS-1251", "KOI8-R",      "WINDOWS-1253",
                                      "WINDOWS-1254", "CP437",        "CP850",       "MACINTOSH"};

// Per-group ids: the group number in the thousands.
int TrainBox(int g) {
    // Group 2's training box is 2220, the same number BuildPages reaches as 2 * 1000 + 210 + 10.
    // The two sums must stay in step.
    return g * 1000 + 220;
}
int TrialBox(int g) {
    return g * 1000 + 320;
}
int PriorBox(int g) {
    return g * 1000 + 520;
}
int GroupRow(int g) {
    // Rows are 16 units apart: group 1 stands at 108, group 2 at 124.
    return 16 * g + 92;
}

QString Text(const std::string& bytes) {
    // Text and Bytes are a pair: both go through Qt's file-name encoding, so a path read from the
    // form and written back keeps its name.
    return QFile::decodeName(bytes.c_str());
}

std::string Bytes(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

}  // namespace

ProjectDialog::ProjectDialog(int16_t mode, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      mode_(mode) {
    setObjectName("ProjectDialog");
    setWindowTitle(mode == kEditProjectMode ? "Edit Project" : "New Project");
    setModal(true);
    setFixedSize(LetterDialogRect(*this, 0, 0, 276, 200).size());

    const ProjectForm form = FormForProject(gProject, mode);
    // The order matters: sibling widgets stack in the order they are created, so the page controls
    // made by BuildPages lie above the tab control made here. The other way round, the tab control
    // would cover them.
    BuildHeader();
    BuildPages();
    // Needs both build steps done, as Fill finds its widgets through controls_.
    Fill(form);
    // Choosing the group count shows the first page for it.
    SetGroups(form.groups);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

// Places a widget in dialog units, registers it and returns it with its own type, so that callers
// can go on setting it up. Page 0 is the header, which stays visible whatever tab is chosen; pages
// above 1 start hidden until ShowPage brings them up.
template <class W>
W* ProjectDialog::Add(W* widget, int id, int page, int x, int y, int width, int height) {
    widget->setObjectName(QStringLiteral("id%1").arg(id));
    widget->setGeometry(LetterDialogRect(*this, x, y, width, height));
    if (page > 1) widget->hide();
    controls_[id] = widget;
    pageTable_.emplace_back(page, id);
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        // Return in a box must not press Done by surprise.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    return widget;
}

// Gives null for an unknown id. The lookup uses find because operator[] would add an empty entry,
// and could not be used in a const method.
QWidget* ProjectDialog::Control(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

// Also null when the id belongs to a widget that is not a line edit.
QLineEdit* ProjectDialog::Box(int id) const {
    return qobject_cast<QLineEdit*>(Control(id));
}

QLineEdit* ProjectDialog::AddBox(int id, int page, int x, int y, int width, int height) {
    return Add(new QLineEdit(this), id, page, x, y, width, height);
}

// A "Browse" button fills the box whose id is 10 below its own.
void ProjectDialog::AddBrowse(int id, int page, int x, int y) {
    auto* button = Add(new QPushButton("Browse", this), id, page, x, y, 40, 12);
    connect(button, &QPushButton::clicked, this, [this, id] { Browse(id); });
}

void ProjectDialog::BuildHeader() {
    auto* frame = Add(new QGroupBox(this), 400, 0, 2, 24, 272, 38);
    frame->setFlat(true);
    auto* intro = Add(new QLabel(mode_ == kEditProjectMode
                                     ? "Edit the open project. Done keeps the changes."
                                     : "Create a new project. Be sure to complete all tabs.",
                                 this),
                      410, 0, 2, 6, 174, 20);
    intro->setWordWrap(true);
    auto* count = Add(new QLabel("Number of Categories", this), 420, 0, 94, 34, 58, 24);
    count->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    count->setWordWrap(true);
    Add(new QLabel("Short name", this), 430, 0, 6, 34, 36, 20)->setWordWrap(true);
    AddBox(kShortName, 0, 44, 36, 40, 10);

    auto* counts = new QButtonGroup(this);
    for (int n = 2; n <= kMaxGroups; ++n) {
        // The count is coded in the id: 4 groups give 470, and the click handler gets back 470 /
        // 10 - 43 = 4. A count of 6 would give 490, which is kDone.
        const int id = n * 10 + 430;
        auto* radio =
            Add(new QRadioButton(QString::number(n), this), id, 0, 152 + 30 * (n - 2), 36, 20, 10);
        radio->setLayoutDirection(Qt::RightToLeft);  // the text stands left of the button
        counts->addButton(radio, id);
        // The signal is clicked rather than toggled, so the setChecked call in SetGroups does not
        // lead back here.
        connect(radio, &QRadioButton::clicked, this,
                [this, id] { SetGroups(static_cast<int16_t>(id / 10 - 43)); });
    }
    auto* done = Add(new QPushButton("Done", this), kDone, 0, 184, 6, 40, 12);
    connect(done, &QPushButton::clicked, this, &ProjectDialog::Done);
    auto* cancel = Add(new QPushButton("Cancel", this), kCancel, 0, 232, 6, 40, 12);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The pages' controls lie over the tab control; its own pages stay empty.
    tabs_ = Add(new QTabWidget(this), kTabs, 0, 2, 70, 270, 124);
    // The order must match the page constants, because a page number is the tab index plus one:
    // Database is index 0 and page 1.
    for (const char* name : {"Database", "Training Files", "Trial Files", "New Files", "Priors",
                             "Preferences", "Text"}) {
        tabs_->addTab(new QWidget(tabs_), QString::fromLatin1(name).left(79));
    }
    // The six names fit the classic width only with narrow tabs.
    tabs_->setUsesScrollButtons(false);
    tabs_->setStyleSheet("QTabBar::tab { padding: 4px 5px; }");
    // Connected after the tabs are in, since adding the first tab already changes the current
    // index and would run ShowPage before the pages exist.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) { ShowPage(index + 1); });
}

void ProjectDialog::BuildPages() {
    const int p1 = kDatabasePage;
    Add(new QLabel("Program", this), 520, p1, 18, 92, 32, 10);
    auto* kinds = new QButtonGroup(this);
    int x = 56;
    for (const DatabaseKindOption& option : kDatabaseKinds) {
        auto* radio = Add(new QRadioButton(option.text, this), option.id, p1, x, 92, 54, 10);
        kinds->addButton(radio, option.id);
        if (std::string(option.kind) != kSqliteKind) {
            radio->setToolTip(
                "The tables go into the existing ODBC data source that the short name names");
        }
        const char* kind = option.kind;
        // Form reads the kind from gProjectDialogState and not from the buttons. Checking a button
        // in Fill emits no clicked signal, so that call leaves the stored kind alone.
        connect(radio, &QRadioButton::clicked, this, [kind] { gProjectDialogState.dbKind = kind; });
        x += 60;
    }
    Add(new QLabel("Where do you want to put the database?", this), 530, p1, 18, 112, 198, 10);
    AddBox(kRoot, p1, 30, 124, 138, 10);
    AddBrowse(560, p1, 182, 122);
    // The database compacts itself; no outside program is needed, so this folder is only
    // carried along in the project file.
    const QString noProgram =
        "Compaction runs inside the database; no program is needed to compact it.";
    for (QWidget* w :
         {static_cast<QWidget*>(
              Add(new QLabel("Path to MSAccess.exe (optional; used to compact database)", this),
                  540, p1, 18, 148, 226, 10)),
          static_cast<QWidget*>(AddBox(kMsa, p1, 30, 162, 138, 10)),
          static_cast<QWidget*>(Add(new QPushButton("Browse", this), 610, p1, 182, 160, 40, 12)),
          static_cast<QWidget*>(Add(new QPushButton("Find", this), kFind, p1, 230, 160, 30, 12))}) {
        w->setEnabled(false);
        w->setToolTip(noProgram);
    }

    const struct {
        int page, base;
        const char* heading;
    } folderPages[] = {{kTrainingPage, 210, "Location of the training files"},
                       {kTrialPage, 310, "Location of the trial files"}};
    for (const auto& fp : folderPages) {
        Add(new QLabel(fp.heading, this), fp.base, fp.page, 16, 90, 178, 10);
        for (int g = 1; g <= kMaxGroups; ++g) {
            // For group 2 the training page gets label 2210, box 2220 and button 2230; the trial
            // page gets 2310, 2320 and 2330. Each button is thus 10 above its box, as Browse
            // expects.
            const int base = g * 1000 + fp.base;
            Add(new QLabel(QStringLiteral("Group %1").arg(g), this), base, fp.page, 28, GroupRow(g),
                32, 10);
            AddBox(base + 10, fp.page, 64, GroupRow(g), 112, 10);
            AddBrowse(base + 20, fp.page, 188, GroupRow(g));
        }
    }

    Add(new QLabel("Location of unclassified, new files", this), 412, kNewFilesPage, 26, 94, 140,
        10);
    AddBox(kNewFiles, kNewFilesPage, 26, 112, 136, 10);
    // 432 is kNewFiles plus the 10 that Browse takes off again.
    AddBrowse(432, kNewFilesPage, 180, 110);

    auto* priorsHeading =
        Add(new QLabel("Please specify the group membership prior probabilties", this), 512,
            kPriorsPage, 18, 90, 222, 24);
    priorsHeading->setWordWrap(true);
    auto* uniform =
        Add(new QPushButton(" Set uniform ", this), kSetUniform, kPriorsPage, 134, 108, 40, 10);
    connect(uniform, &QPushButton::clicked, this, &ProjectDialog::SetUniform);
    for (int g = 1; g <= kMaxGroups; ++g) {
        Add(new QLabel(QStringLiteral("Group %1").arg(g), this), g * 1000 + 510, kPriorsPage, 28,
            GroupRow(g), 32, 10);
        QLineEdit* box = AddBox(PriorBox(g), kPriorsPage, 64, GroupRow(g), 44, 10);
        // textChanged fires for setText as well as for typing, so balancing also follows the
        // writes of SetUniform. Fill has to block the signal to avoid it.
        connect(box, &QLineEdit::textChanged, this, [this, g] { PriorChanged(g); });
    }

    auto* preferencesHeading = Add(new QLabel("Please define the following values", this), 622,
                                   kPreferencesPage, 18, 90, 222, 24);
    preferencesHeading->setWordWrap(true);
    auto* defaults = Add(new QPushButton(" Use Defaults ", this), kUseDefaults, kPreferencesPage,
                         164, 108, 45, 10);
    connect(defaults, &QPushButton::clicked, this, &ProjectDialog::UseDefaults);
    const struct {
        int label, box;
        const char* text;
        int y;
    } preferences[] = {{615, kCommon, "Common Token", 108},
                       {617, kRare, "Rare Token", 124},
                       {619, kLowinfo, "Low Information", 140}};
    for (const auto& pref : preferences) {
        Add(new QLabel(pref.text, this), pref.label, kPreferencesPage, 28, pref.y, 62, 10);
        QLineEdit* box = AddBox(pref.box, kPreferencesPage, 94, pref.y, 44, 10);
        // Copied out because the lambda outlives this function; it must hold the number, not a
        // reference into the local array.
        const int id = pref.box;
        connect(box, &QLineEdit::textChanged, this, [this, id] { PreferenceChanged(id); });
    }

    BuildTextPage();

    for (QPushButton* button : {uniform, defaults}) {
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet("text-align: left; padding: 0px 1px;");
        // The blanks around these texts need a little more than the classic width.
        const int needed = button->fontMetrics().horizontalAdvance(button->text()) + 4;
        if (button->width() < needed) button->resize(needed, button->height());
    }
}

void ProjectDialog::BuildTextPage() {
    const int p7 = kTextPage;
    Add(new QLabel("How essays become words: the text rules, the language of the stemmer and "
                   "stop words, and the encoding of essays that are not UTF-8. They cannot "
                   "change while essays are trained.",
                   this),
        700, p7, 14, 88, 250, 26)
        ->setWordWrap(true);
    Add(new QLabel("Text rules", this), 710, p7, 14, 118, 62, 10);
    auto* rules = Add(new QComboBox(this), kTextRules, p7, 80, 116, 180, 12);
    // The second argument is the value that Form stores and that the rules below compare, so a
    // label can be reworded but the value cannot. Fill also relies on the order: index 0 is
    // unicode, index 1 is bytes.
    rules->addItem("Unicode: any encoding, documents", "unicode");
    rules->addItem("Bytes: the rules of older projects", "bytes");
    Add(new QLabel("Language", this), 720, p7, 14, 134, 62, 10);
    auto* languages = Add(new QComboBox(this), kLanguage, p7, 80, 132, 90, 12);
    for (const std::string& language : OfferedLanguages())
        languages->addItem(QString::fromStdString(language));
    Add(new QLabel("Stop-word file", this), 730, p7, 14, 150, 62, 10);
    QLineEdit* own = AddBox(kStopWords, p7, 80, 148, 134, 10);
    own->setPlaceholderText("the language's own list");
    auto* browse = Add(new QPushButton("Browse", this), kStopWordsBrowse, p7, 220, 147, 40, 12);
    // This button does not use Browse: it picks a file instead of a folder, and its id is 1 above
    // its box, not 10. Cancelling leaves the box as it was, and lastFolder is read but not
    // updated.
    connect(browse, &QPushButton::clicked, this, [this] {
        QFileDialog dialog(this, "Stop-word file", Text(gProjectDialogState.lastFolder));
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
        Box(kStopWords)->setText(dialog.selectedFiles().first());
    });
    Add(new QLabel("Legacy encoding", this), 740, p7, 14, 166, 62, 10);
    auto* encodings = Add(new QComboBox(this), kEncoding, p7, 80, 164, 90, 12);
    encodings->setEditable(true);
    for (const char* name : kEncodings) encodings->addItem(name);
    // Language, list and encoding belong to the unicode rules only.
    const auto follow = [this] {
        const bool unicode = Combo(kTextRules)->currentData().toString() == "unicode";
        for (int id : {kLanguage, kStopWords, kStopWordsBrowse, kEncoding})
            Control(id)->setEnabled(unicode);
        // The bytes rules go with english. Going back to unicode enables the boxes again but does
        // not bring back the language chosen before; the stop-word file and the encoding keep
        // their text throughout.
        if (!unicode) Combo(kLanguage)->setCurrentText("english");
    };
    connect(rules, &QComboBox::currentIndexChanged, this, follow);
}

QComboBox* ProjectDialog::Combo(int id) const {
    return qobject_cast<QComboBox*>(Control(id));
}

void ProjectDialog::Fill(const ProjectForm& form) {
    for (const DatabaseKindOption& option : kDatabaseKinds) {
        qobject_cast<QRadioButton*>(Control(option.id))->setChecked(form.dbKind == option.kind);
    }
    // Set before the language: a change of index runs the follow rule, which puts english in for
    // bytes, and the form's own language must be written after that.
    Combo(kTextRules)->setCurrentIndex(form.textRules == "bytes" ? 1 : 0);
    Combo(kLanguage)->setCurrentText(Text(form.language));
    Box(kStopWords)->setText(Text(form.stopWords));
    // An empty encoding is shown as the first one offered, WINDOWS-1252, and Form then returns
    // that name rather than an empty text.
    Combo(kEncoding)->setCurrentText(form.encoding.empty() ? QString(kEncodings[0])
                                                           : Text(form.encoding));
    // Repeats the follow rule outright, because the combo box emits nothing when its index is
    // already the wanted one.
    for (int id : {kLanguage, kStopWords, kStopWordsBrowse, kEncoding})
        Control(id)->setEnabled(form.textRules != "bytes");
    // A new project takes just the database kind and the text settings from the form; its other
    // boxes start empty.
    if (mode_ != kEditProjectMode) return;
    Box(kShortName)->setText(Text(form.sname));
    Box(kShortName)->setEnabled(false);  // the short name names the database; it stays
    Box(kRoot)->setText(Text(form.root));
    Box(kMsa)->setText(Text(form.msa));
    Box(kNewFiles)->setText(Text(form.newFiles));
    for (int g = 1; g <= form.groups; ++g) {
        // The form's arrays are indexed by group number, from 1, so element 0 is not used here.
        const size_t i = static_cast<size_t>(g);
        Box(TrainBox(g))->setText(Text(form.train[i]));
        Box(TrialBox(g))->setText(Text(form.trial[i]));
        // The stored priors add up already; balancing them box by box could only warn.
        QLineEdit* prior = Box(PriorBox(g));
        const QSignalBlocker quiet(prior);
        prior->setText(Text(form.priors[i]));
    }
    // These three are not blocked, so the stored texts pass through PreferenceChanged and are
    // filtered like typed ones.
    Box(kCommon)->setText(Text(form.common));
    Box(kRare)->setText(Text(form.rare));
    Box(kLowinfo)->setText(Text(form.lowinfo));
}

ProjectForm ProjectDialog::Form() const {
    ProjectForm form;
    form.mode = mode_;
    form.groups = groups_;
    form.dbKind = gProjectDialogState.dbKind;
    form.sname = Bytes(Box(kShortName)->text());
    form.root = Bytes(Box(kRoot)->text());
    form.msa = Bytes(Box(kMsa)->text());
    form.newFiles = Bytes(Box(kNewFiles)->text());
    // Reads the boxes of all possible groups, hidden ones too. After a step from 4 groups to 3,
    // group 4's texts are still in the form, so form.groups has to bound any use of them.
    for (int g = 1; g <= kMaxGroups; ++g) {
        const size_t i = static_cast<size_t>(g);
        form.train[i] = Bytes(Box(TrainBox(g))->text());
        form.trial[i] = Bytes(Box(TrialBox(g))->text());
        form.priors[i] = Bytes(Box(PriorBox(g))->text());
    }
    form.common = Bytes(Box(kCommon)->text());
    form.rare = Bytes(Box(kRare)->text());
    form.lowinfo = Bytes(Box(kLowinfo)->text());
    form.textRules = Combo(kTextRules)->currentData().toString().toStdString();
    form.language = Combo(kLanguage)->currentText().toStdString();
    form.stopWords = Bytes(Box(kStopWords)->text());
    // The encoding can be typed freely, so blanks around the name are taken off.
    form.encoding = Combo(kEncoding)->currentText().trimmed().toStdString();
    return form;
}

void ProjectDialog::ShowPage(int page) {
    // Painting is held back so that the state between hiding and showing does not flicker on the
    // screen.
    setUpdatesEnabled(false);
    // With 3 groups the limit is 4000: ids of group 3, such as 3520, pass, while those of group 4,
    // such as 4520, stay hidden. Controls that belong to no group have ids below 1000 and pass for
    // any count.
    const int firstHidden = (groups_ + 1) * 1000;
    // Hiding comes first and ignores the group limit, so that SetGroups can call this for the page
    // already shown: the rows of a dropped group disappear, and the second loop brings back those
    // still in use.
    for (const auto& [rowPage, id] : pageTable_) {
        if (rowPage == page_ && rowPage >= 1 && rowPage <= 50) controls_[id]->hide();
    }
    for (const auto& [rowPage, id] : pageTable_) {
        if (rowPage == page && rowPage >= 1 && rowPage <= 50 && id <= firstHidden) {
            controls_[id]->show();
        }
    }
    setUpdatesEnabled(true);
    update();
    page_ = page;
}

void ProjectDialog::SetGroups(int16_t groups) {
    // The count is kept in two places, here for the dialog and in gProjectDialogState for code
    // that reads the shared state; both must change together.
    groups_ = groups;
    gProjectDialogState.groups = groups;
    if (auto* radio = qobject_cast<QRadioButton*>(Control(groups * 10 + 430))) {
        radio->setChecked(true);
    }
    ShowPage(page_);
}

void ProjectDialog::Browse(int buttonId) {
    QFileDialog dialog(this, "Select Directory", Text(gProjectDialogState.lastFolder));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    const QString folder =
        RunModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
            ? dialog.selectedFiles().first()
            : QString();
    if (folder.isEmpty()) return;  // cancelled: the box keeps its text
    gProjectDialogState.lastFolder = Bytes(folder);
    // The button's id less 10 is the box: 2230 fills 2220. The folder goes in with a slash at its
    // end, so "/data/a" becomes "/data/a/", while lastFolder keeps it as the file dialog gave it.
    Box(buttonId - 10)->setText(folder.endsWith('/') ? folder : folder + '/');
}

void ProjectDialog::PriorChanged(int group) {
    // The last group's box is the one that balancing writes. Without this test, the write at the
    // end would start another round, and typing there would be overwritten.
    if (group == groups_) return;
    QLineEdit* box = Box(PriorBox(group));
    const std::string text = Bytes(box->text());
    const std::string filtered = FilteredNumberText(text, true);
    if (filtered != text) {
        box->setText(Text(filtered));  // which runs this rule again on the new text
        // The nested call has already balanced the filtered text; going on would do it a second
        // time.
        return;
    }
    const PriorBalance balance = BalancePriors(Form());
    if (!balance.set) return;
    // The warning does not end the update: the last group's box is still written after the message
    // closes.
    if (balance.tooMuch) Ws().MessageBox(kPriorsMessage, kPriorsTitle, Buttons::Ok, Icon::None);
    Box(PriorBox(groups_))->setText(Text(balance.lastText));
}

void ProjectDialog::PreferenceChanged(int id) {
    QLineEdit* box = Box(id);
    const std::string text = Bytes(box->text());
    const std::string filtered = FilteredNumberText(text, id == kLowinfo);
    // Writing the filtered text runs this method once more. That pass ends the chain when the
    // filter finds nothing further to change.
    if (filtered != text) box->setText(Text(filtered));
}

void ProjectDialog::SetUniform() {
    const QString uniform = Text(UniformPriorText(groups_));
    // Each write before the last one triggers PriorChanged, which may put a balanced value into
    // the last group's box. Going upwards writes that box last, so the uniform text is what
    // remains there.
    for (int g = 1; g <= groups_; ++g) Box(PriorBox(g))->setText(uniform);
}

void ProjectDialog::UseDefaults() {
    Box(kCommon)->setText(kDefaultCommonText);
    Box(kRare)->setText(kDefaultRareText);
    Box(kLowinfo)->setText(kDefaultLowinfoText);
}

void ProjectDialog::Done() {
    // The dialog closes only when ProjectDialogDone returns true; otherwise it stays open with its
    // entries, so the user can correct them and press Done again.
    if (ProjectDialogDone(Form())) accept();
}

}  // namespace tav

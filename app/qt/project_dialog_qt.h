// SPDX-License-Identifier: Apache-2.0
// The project dialog ("New Project" / "Edit Project"): a fixed header (short name, group count,
// Done, Cancel) over a tab control of six pages, laid out in dialog units. Every control is
// named "id<number>" after its id. Pages are shown by a table of (page, control) rows, so the
// rows of groups beyond the chosen count stay hidden on every page.
#pragma once

#include <QDialog>
#include <map>
#include <utility>
#include <vector>

#include "project/project_form.h"

class QComboBox;
class QLineEdit;
class QTabWidget;

namespace tav {

class ProjectDialog : public QDialog {
    Q_OBJECT
  public:
    // Builds the dialog for mode 1 (new) or 2 (edit the open project), not yet shown.
    ProjectDialog(int16_t mode, QWidget* parent = nullptr);

    // The boxes' texts and the choices as they stand.
    ProjectForm Form() const;
    QWidget* Control(int id) const;
    int CurrentPage() const { return page_; }
    int16_t Groups() const { return groups_; }

  private:
    template <class W>
    W* Add(W* widget, int id, int page, int x, int y, int width, int height);
    QLineEdit* Box(int id) const;
    QComboBox* Combo(int id) const;
    QLineEdit* AddBox(int id, int page, int x, int y, int width, int height);
    void AddBrowse(int id, int page, int x, int y);
    void BuildHeader();
    void BuildPages();
    void BuildTextPage();
    void Fill(const ProjectForm& form);
    void ShowPage(int page);
    void SetGroups(int16_t groups);
    void Browse(int buttonId);
    void PriorChanged(int group);
    void PreferenceChanged(int id);
    void SetUniform();
    void UseDefaults();
    void Done();

    int16_t mode_;
    int16_t groups_ = 2;
    int page_ = 1;
    QTabWidget* tabs_ = nullptr;
    std::map<int, QWidget*> controls_;
    std::vector<std::pair<int, int>> pageTable_;  // (page, control id); page 0 is always shown
};

}  // namespace tav

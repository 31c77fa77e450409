#pragma once

#include <QWidget>
#include <memory>

class QTreeWidgetItem;
class THtmlStoreTree;
class THtmlTree;
class TStudyEditor;
class TUserSession;

// The Manage Studies tab: New Study, then every listed study with the dates it was held under
// it (read when the study is expanded). Refilled whenever the studies or the days change.
class TManageStudiesTab : public QWidget {
  Q_OBJECT
public:
  TManageStudiesTab(TUserSession &session, TStudyEditor &studies, QWidget *parent);
  ~TManageStudiesTab() override;

  // Fills the tree afresh.
  void FillManageTree();

  void tree_ManageStudiesAnchorClick(QTreeWidgetItem *node, const QString &href);
  void tree_ManageStudiesExpanding(QTreeWidgetItem *node);
  void tree_ManageStudiesCollapsed(QTreeWidgetItem *node);

signals:
  // A study was changed here; its name as it is now.
  void studyEdited(const QString &name);

private:
  TUserSession &m_session;
  TStudyEditor &m_studies;
  THtmlTree *tree_ManageStudies;
  std::unique_ptr<THtmlStoreTree> m_tree;
};

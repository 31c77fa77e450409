/*
 * Shows the studies in a THtmlTree driven through a THtmlStoreTree, which the session's study data
 * fills whenever studies change or a day is saved. A top-level node whose first child has empty
 * text reads its dates from the day data when expanded, and collapsing turns its children back
 * into one empty placeholder. The tree's "edit" and "add" links open the study editor, and a
 * successful edit emits studyEdited with the study's name as it is after the edit. The fill,
 * expand and link handlers do nothing once the session has failed.
 */
#include "ManageStudiesTab.h"

#include "DayData.h"
#include "HtmlTree.h"
#include "StudyData.h"
#include "StudyEditor.h"
#include "UserSession.h"

#include <QVBoxLayout>

TManageStudiesTab::TManageStudiesTab(TUserSession &session, TStudyEditor &studies, QWidget *parent)
    : QWidget(parent), m_session(session), m_studies(studies) {
  setObjectName(QStringLiteral("tab_ManageStudies"));
  auto *box = new QVBoxLayout(this);
  box->setContentsMargins(4, 4, 4, 4);
  tree_ManageStudies = new THtmlTree(this);
  tree_ManageStudies->setObjectName(QStringLiteral("tree_ManageStudies"));
  tree_ManageStudies->setIndentation(19);
  box->addWidget(tree_ManageStudies);
  m_tree = std::make_unique<THtmlStoreTree>(tree_ManageStudies);
  connect(tree_ManageStudies, &THtmlTree::anchorClicked, this,
          &TManageStudiesTab::tree_ManageStudiesAnchorClick);
  connect(tree_ManageStudies, &QTreeWidget::itemExpanded, this,
          &TManageStudiesTab::tree_ManageStudiesExpanding);
  connect(tree_ManageStudies, &QTreeWidget::itemCollapsed, this,
          &TManageStudiesTab::tree_ManageStudiesCollapsed);
  // The dates under a study change with the days.
  connect(&m_session, &TUserSession::studiesChanged, this, &TManageStudiesTab::FillManageTree);
  connect(&m_session, &TUserSession::daySaved, this, &TManageStudiesTab::FillManageTree);
}

TManageStudiesTab::~TManageStudiesTab() = default;

void TManageStudiesTab::FillManageTree() {
  if (m_session.Failed())
    return;
  m_session.StudyData().FillManageTree(*m_tree);
}

void TManageStudiesTab::tree_ManageStudiesExpanding(QTreeWidgetItem *node) {
  // Child nodes and nodes with no children are left alone; only top-level study nodes read dates.
  if (m_session.Failed() || !node || node->parent() || node->childCount() == 0)
    return;
  // Only a node that still holds its empty placeholder reads its dates.
  if (!THtmlTree::NodeText(node->child(0)).isEmpty())
    return;
  // A database error while reading dates marks the day data failed with a read error instead of
  // leaving the slot by an exception.
  try {
    m_session.DayData().ListStudyDates(*m_tree, THtmlStoreTree::Node(node), m_session.StudyData());
  } catch (const EDatabaseError &) {
    m_session.DayData().Fail(TTableError::Read);
  }
}

void TManageStudiesTab::tree_ManageStudiesCollapsed(QTreeWidgetItem *node) {
  if (!node || node->parent())
    return;
  // The next expansion reads the dates afresh.
  tree_ManageStudies->DeleteChildren(node);
  // The empty child passes the checks of the expansion handler, so the next expansion reads the
  // dates again.
  tree_ManageStudies->AddNode(QString(), false, node);
}

void TManageStudiesTab::tree_ManageStudiesAnchorClick(QTreeWidgetItem *node, const QString &href) {
  if (m_session.Failed() || !node)
    return;
  if (href == QLatin1String("edit")) {
    const TStudyLookup study = m_session.StudyData().FindByNode(*m_tree, THtmlStoreTree::Node(node));
    // studyEdited is emitted only when the node maps to a study and EditStudy returns true. The
    // name is read after the edit, so a renamed study reports its new name.
    if (study.Found() && m_studies.EditStudy(this, TStudyEditor::TPlace::MainWindowCentre, study.Position))
      emit studyEdited(m_session.StudyData().Studies[study.Position].Name);
  } else if (href == QLatin1String("add")) {
    m_studies.AddStudy(this, TStudyEditor::TPlace::MainWindowCentre);
  }
}

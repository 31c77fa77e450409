/*
 * Builds the check-box tree of user names and reads back which users are ticked. Each node shows
 * the HTML-escaped name but keeps the raw name under NameRole, and every query reads that role
 * rather than the shown text. The ticked queries walk the top-level nodes in tree order, so the
 * first ticked name is the topmost one.
 */
#include "UserTree.h"

#include "Folders.h"
#include "HtmlTree.h"

#include <QPalette>

namespace {
// The shown text is escaped: "A&B" displays as "A&amp;B", so the exact name lives here instead.
constexpr int NameRole = Qt::UserRole + 1;
}

THtmlTree *NewUserTree(QWidget *dialog, const QRect &geometry) {
  auto *tree = new THtmlTree(dialog);
  tree->setObjectName(QStringLiteral("tree_Users"));
  tree->setGeometry(geometry);
  tree->setHeaderHidden(true);
  tree->setRootIsDecorated(false);
  return tree;
}

void FillUserTree(THtmlTree *tree) {
  tree->BeginUpdate();
  tree->clear();
  const QStringList names = GetUserNames();
  for (const QString &name : names) {
    QTreeWidgetItem *node = tree->AddNode(name.toHtmlEscaped(), true);
    node->setData(0, NameRole, name);
  }
  tree->EndUpdate();
  const bool any = !names.isEmpty();
  tree->setEnabled(any);
  QPalette palette = tree->palette();
  palette.setColor(QPalette::Base, palette.color(any ? QPalette::Base : QPalette::Button));
  // A disabled tree paints from the Disabled colour group, so that group also gets the button
  // colour.
  if (!any)
    palette.setColor(QPalette::Disabled, QPalette::Base, palette.color(QPalette::Button));
  tree->setPalette(palette);
}

QString NodeUserName(const QTreeWidgetItem *node) {
  return node ? node->data(0, NameRole).toString() : QString();
}

bool AnyTicked(const THtmlTree *tree) {
  return !FirstTickedName(tree).isEmpty();
}

QString FirstTickedName(const THtmlTree *tree) {
  const QStringList names = TickedNames(tree);
  return names.isEmpty() ? QString() : names.first();
}

QStringList TickedNames(const THtmlTree *tree) {
  QStringList names;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    const QTreeWidgetItem *node = tree->topLevelItem(i);
    if (THtmlTree::IsTicked(node))
      names.append(NodeUserName(node));
  }
  return names;
}

void UntickOthers(THtmlTree *tree, QTreeWidgetItem *node, bool ticked) {
  // Unticking a node leaves the others as they are.
  if (!ticked)
    return;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem *other = tree->topLevelItem(i);
    if (other != node && THtmlTree::IsTicked(other))
      tree->SetTicked(other, false);
  }
}

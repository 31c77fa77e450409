#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

class QTreeWidgetItem;
class THtmlTree;
class QWidget;

// The check-box tree of users that the user dialogs pick from.

// The check-box tree `tree_Users` of a user dialog, a flat list without header, at `geometry`.
THtmlTree *NewUserTree(QWidget *dialog, const QRect &geometry);
// One node per user of the data folder, in sorted order, each with an unticked box. Without
// users the tree is disabled and painted in the button colour, otherwise enabled and white.
void FillUserTree(THtmlTree *tree);
// True when any node's box is ticked.
bool AnyTicked(const THtmlTree *tree);
// The name of the first ticked node in tree order; empty when none is.
QString FirstTickedName(const THtmlTree *tree);
// The names of all ticked nodes in tree order.
QStringList TickedNames(const THtmlTree *tree);
// When `node` became ticked, every other node is unticked, so at most one user is ticked.
void UntickOthers(THtmlTree *tree, QTreeWidgetItem *node, bool ticked);
// The user name a node stands for.
QString NodeUserName(const QTreeWidgetItem *node);

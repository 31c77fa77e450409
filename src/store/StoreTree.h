#pragma once

#include <QString>
#include <QtGlobal>

// A node of a study tree, as the tree hands it out. The store never looks inside; the tree
// widget maps it to its own items.
struct TTreeNode;

// The few things the store asks of an HTML tree with check boxes: the study lists of the day
// dialog and the user window are filled, read and ticked through it. The tree widget of the
// windows implements it; tests use a recording fake.
class TStoreTree {
public:
  virtual ~TStoreTree() = default;

  // Appends a node under parent (at the top level for nullptr) and returns it.
  virtual TTreeNode *AddNode(const QString &html, bool withCheckBox, TTreeNode *parent = nullptr) = 0;
  // Removes every node.
  virtual void Clear() = 0;
  // Removes and frees the children of a node.
  virtual void DeleteChildren(TTreeNode *node) = 0;

  // The children of a node, or the top-level nodes for nullptr.
  virtual int ChildCount(TTreeNode *parent) const = 0;
  virtual TTreeNode *Child(TTreeNode *parent, int index) const = 0;

  virtual QString NodeText(TTreeNode *node) const = 0;
  virtual void SetNodeText(TTreeNode *node, const QString &html) = 0;
  // The ID of the study a node stands for, which the node carries beside its mark-up: a study is
  // found by it, never by reading the node's text back. 0 for every other node.
  virtual qint32 StudyId(TTreeNode *node) const = 0;
  virtual void SetStudyId(TTreeNode *node, qint32 id) = 0;
  virtual bool HasCheckBox(TTreeNode *node) const = 0;
  virtual bool IsTicked(TTreeNode *node) const = 0;
  // Ticks or unticks without reporting a click.
  virtual void SetTicked(TTreeNode *node, bool ticked) = 0;

  // Holds repainting while the tree is filled; calls nest.
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;

  // The colour of a study's name as six hex digits: grey text for a hidden study, window text
  // otherwise. The colours are the desktop's, which only the widget side knows.
  virtual QString StudyColorHtml(bool hidden) const = 0;
};

// Holds a tree's repainting for a scope.
class TTreeUpdateHold {
public:
  explicit TTreeUpdateHold(TStoreTree &tree) : m_tree(tree) { m_tree.BeginUpdate(); }
  ~TTreeUpdateHold() { m_tree.EndUpdate(); }
  TTreeUpdateHold(const TTreeUpdateHold &) = delete;
  TTreeUpdateHold &operator=(const TTreeUpdateHold &) = delete;

private:
  TStoreTree &m_tree;
};

#pragma once

#include "StoreTree.h"

#include <QStyledItemDelegate>
#include <QTreeWidget>

class QTextDocument;

// A tree whose node texts are small HTML fragments (bold, font colours, links). Any node may
// carry a check box. A click on a link reports the link's href and the node; a click on a check
// box reports the node. The study lists and the user lists are built on it.
class THtmlTree : public QTreeWidget {
  Q_OBJECT
public:
  explicit THtmlTree(QWidget *parent = nullptr);

  // Appends a node under parent (at the top level without one) and returns it.
  QTreeWidgetItem *AddNode(const QString &html, bool withCheckBox, QTreeWidgetItem *parent = nullptr);
  // Removes and frees the node with its children.
  void DeleteNode(QTreeWidgetItem *node);
  void DeleteChildren(QTreeWidgetItem *node);

  static QString NodeText(const QTreeWidgetItem *node);
  void SetNodeText(QTreeWidgetItem *node, const QString &html);
  // The ID of the study a node stands for (0 for other nodes); it stays when the text changes.
  static qint32 StudyId(const QTreeWidgetItem *node);
  static void SetStudyId(QTreeWidgetItem *node, qint32 id);
  static bool HasCheckBox(const QTreeWidgetItem *node);
  static bool IsTicked(const QTreeWidgetItem *node);
  // Ticks or unticks without reporting a check-box click.
  void SetTicked(QTreeWidgetItem *node, bool ticked);

  // Holds repainting while the tree is filled; calls nest.
  void BeginUpdate();
  void EndUpdate();

  // The link under a point of the viewport, empty when there is none.
  QString AnchorAt(const QPoint &viewportPos, QTreeWidgetItem **node = nullptr) const;
  // The hrefs of a node's links in text order.
  static QStringList AnchorsOf(const QTreeWidgetItem *node);

signals:
  void anchorClicked(QTreeWidgetItem *node, const QString &href);
  void checkBoxClicked(QTreeWidgetItem *node);

protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

private:
  void onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles);

  int m_updateDepth = 0;
  int m_quietTicks = 0;
  QString m_pressedAnchor;
  QTreeWidgetItem *m_pressedNode = nullptr;
};

// Draws a node's HTML with QTextDocument after the style has drawn the row and the check box.
class THtmlTreeDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

  // The rectangle the HTML is drawn in, in viewport coordinates.
  QRect TextRect(const QStyleOptionViewItem &option, const QModelIndex &index) const;
  // Prepares a document for the node's HTML in the row's font.
  static void SetupDocument(QTextDocument &doc, const QStyleOptionViewItem &option, const QString &html);
};

// The tree as the record store fills and reads it (study lists): a TTreeNode is the tree's own
// item. Study names take the desktop's window-text and grey-text colours.
class THtmlStoreTree : public TStoreTree {
public:
  explicit THtmlStoreTree(THtmlTree *tree) : m_tree(tree) {}

  static QTreeWidgetItem *Item(TTreeNode *node) { return reinterpret_cast<QTreeWidgetItem *>(node); }
  static TTreeNode *Node(QTreeWidgetItem *item) { return reinterpret_cast<TTreeNode *>(item); }
  THtmlTree *Tree() const { return m_tree; }

  TTreeNode *AddNode(const QString &html, bool withCheckBox, TTreeNode *parent = nullptr) override;
  void Clear() override;
  void DeleteChildren(TTreeNode *node) override;
  int ChildCount(TTreeNode *parent) const override;
  TTreeNode *Child(TTreeNode *parent, int index) const override;
  QString NodeText(TTreeNode *node) const override;
  void SetNodeText(TTreeNode *node, const QString &html) override;
  qint32 StudyId(TTreeNode *node) const override;
  void SetStudyId(TTreeNode *node, qint32 id) override;
  bool HasCheckBox(TTreeNode *node) const override;
  bool IsTicked(TTreeNode *node) const override;
  void SetTicked(TTreeNode *node, bool ticked) override;
  void BeginUpdate() override;
  void EndUpdate() override;
  QString StudyColorHtml(bool hidden) const override;

private:
  THtmlTree *m_tree;
};

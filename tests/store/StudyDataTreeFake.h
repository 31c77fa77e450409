/*
 * Stands in for the store's study tree during tests, keeping nodes as plain structs in memory so a
 * test can read back what a fill produced. Each node owns its children through unique_ptr and the
 * fake owns the top-level nodes, so a node pointer stays valid only until Clear or DeleteChildren
 * drops whatever owns it. BeginUpdate and EndUpdate keep a running depth beside a count of every
 * hold taken. Lines, ChildTexts and Find turn the result back into text.
 */
#pragma once

// A study tree for the store's tests: plain nodes in memory, with the repainting holds counted so
// a test can see that every fill releases what it held.

#include "StoreTree.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

struct TTreeNode {
  QString Text;
  bool HasCheckBox = false;
  bool Ticked = false;
  qint32 StudyId = 0;
  TTreeNode *Parent = nullptr;
  std::vector<std::unique_ptr<TTreeNode>> Children;
};

class TFakeStoreTree : public TStoreTree {
public:
  static QString Grey() { return QStringLiteral("808080"); }
  static QString Black() { return QStringLiteral("000000"); }

  TTreeNode *AddNode(const QString &html, bool withCheckBox, TTreeNode *parent = nullptr) override {
    auto node = std::make_unique<TTreeNode>();
    node->Text = html;
    node->HasCheckBox = withCheckBox;
    node->Parent = parent;
    // A null parent makes the node top-level, so it goes into m_roots instead of a child list.
    auto &list = parent ? parent->Children : m_roots;
    list.push_back(std::move(node));
    return list.back().get();
  }
  void Clear() override { m_roots.clear(); }
  void DeleteChildren(TTreeNode *node) override { node->Children.clear(); }
  int ChildCount(TTreeNode *parent) const override {
    return int((parent ? parent->Children : m_roots).size());
  }
  TTreeNode *Child(TTreeNode *parent, int index) const override {
    // at() throws std::out_of_range on a bad index instead of reading past the end.
    return (parent ? parent->Children : m_roots).at(size_t(index)).get();
  }
  QString NodeText(TTreeNode *node) const override { return node->Text; }
  void SetNodeText(TTreeNode *node, const QString &html) override { node->Text = html; }
  qint32 StudyId(TTreeNode *node) const override { return node->StudyId; }
  void SetStudyId(TTreeNode *node, qint32 id) override { node->StudyId = id; }
  bool HasCheckBox(TTreeNode *node) const override { return node->HasCheckBox; }
  bool IsTicked(TTreeNode *node) const override { return node->Ticked; }
  void SetTicked(TTreeNode *node, bool ticked) override { node->Ticked = ticked; }
  void BeginUpdate() override {
    ++HoldDepth;
    ++Holds;
  }
  // Only the depth goes back down, so after balanced calls HoldDepth is 0 while Holds still counts
  // every BeginUpdate, for example 2 after two fills.
  void EndUpdate() override { --HoldDepth; }
  QString StudyColorHtml(bool hidden) const override { return hidden ? Grey() : Black(); }

  // The top-level texts, a "[x] " or "[ ] " before nodes with a check box.
  QStringList Lines() const {
    QStringList lines;
    for (const auto &node : m_roots)
      lines << (node->HasCheckBox ? (node->Ticked ? QStringLiteral("[x] ") : QStringLiteral("[ ] "))
                                  : QString()) +
                   node->Text;
    return lines;
  }
  QStringList ChildTexts(TTreeNode *node) const {
    QStringList texts;
    for (const auto &child : node->Children)
      texts << child->Text;
    return texts;
  }
  // The first top-level node whose text contains the given name.
  TTreeNode *Find(const QString &part) const {
    // The match is case-sensitive, and nullptr comes back when no node matches.
    for (const auto &node : m_roots)
      if (node->Text.contains(part))
        return node.get();
    return nullptr;
  }

  int HoldDepth = 0;
  int Holds = 0;

private:
  std::vector<std::unique_ptr<TTreeNode>> m_roots;
};

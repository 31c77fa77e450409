#pragma once

#include "BaseData.h"
#include "DayData.h"

#include <QCollator>
#include <QString>
#include <QStringList>

class TStoreTree;
struct TTreeNode;

// One study of a user.
struct TStudy {
  QString Name; // at most 64 characters, unique within the user
  QString Address;
  QString Memo;
  qint32 ID = 0;        // -1 until first written
  bool Deleted = false; // hidden
  QString TimeHeld;
  QString Publication;
};

// What a lookup in the study list found. Position is 0 when nothing matched.
struct TStudyLookup {
  qint32 ID = -1;
  int Position = 0;
  bool Deleted = false;
  QString Name;
  bool Found() const { return Position > 0; }
};

// The Studies table: the whole list kept in memory, sorted by name after a load, a new study
// at the end. Rows are never removed; a study no longer held is hidden.
class TStudyData : public TBaseData {
public:
  static constexpr int MaxStudies = 1024;

  explicit TStudyData(TStoreOwner &owner);

  TOneBased<TStudy, MaxStudies> Studies;
  qint32 Count = 0;

  void Clear();
  void Load();
  // Writes study i: a new one (ID -1) is appended and gets the ID the table gives it.
  void Save(int i);
  // Appends the study as a new one and writes it: its position, or 0 when the list is full or
  // the write failed (then the entry goes again, so no study without an ID stays in the list).
  int Add(const TStudy &study);
  // Rewrites the texts and the hidden flag of the study at the position, keeping its ID; true
  // when written.
  bool Update(int position, const TStudy &study);

  // The HTML of a study's node: its name, escaped, as an "edit" link, grey while hidden.
  QString NodeText(int i, const TStoreTree &tree) const;
  static QString NodeTextOf(const QString &name, const QString &colorHtml);
  // Appends the node of study i at the top level, carrying the study's ID, and returns it.
  TTreeNode *AddStudyNode(TStoreTree &tree, int i, bool withCheckBox) const;
  // The node that adds a study.
  static QString NewStudyNodeText();

  TStudyLookup FindById(qint32 id) const;
  // Exact, case-sensitive; the first match in position order.
  TStudyLookup FindByName(const QString &name) const;
  // The study a node of a study tree stands for, by the ID the node carries.
  TStudyLookup FindByNode(const TStoreTree &tree, TTreeNode *node) const;
  // By the name a node's mark-up shows (entities read back). Prefer FindByNode: a name is not
  // unique across hidden and shown lists the way an ID is.
  TStudyLookup FindByNodeText(const QString &nodeText) const;
  // The node text of the study with the ID; empty when no study has it.
  QString NodeTextById(qint32 id, const TStoreTree &tree, bool *deleted = nullptr,
                       int *position = nullptr) const;

  // The day dialog's list: New Study (while there is room), then every shown study unticked.
  void FillStudyTree(TStoreTree &tree) const;
  // The user window's list: New Study, then every shown study with a placeholder child for its
  // dates.
  void FillManageTree(TStoreTree &tree) const;
  // Fills the day dialog's list and ticks the studies of a day's Studies text; a hidden study
  // held that day is added, grey and ticked, even while hidden studies are not listed.
  void CheckHeldStudies(const QString &studies, TStoreTree &tree) const;
  // The Studies text of the ticked nodes, in tree order.
  QString EncodeTicked(const TStoreTree &tree) const;

  // Readers of a Studies text ("3|17|").
  static int CountEntries(const QString &studies);
  static int CountDistinct(const QString &studies);
  static int CountOccurrences(const QString &studies, qint32 id);
  // The different names of its studies (empty for an unknown ID), sorted without regard to case.
  QStringList NamesOf(const QString &studies) const;

private:
  // Adds the New Study node and the shown studies; manage nodes get a placeholder child.
  void FillTree(TStoreTree &tree, bool forManage) const;
  bool IsListed(const TStudy &study) const;
};

// Name order as the user reads it: the locale's collation without regard to case ("adam" before
// "Bob", "Émile" before "Zoé"); names equal but for case in a fixed order among themselves.
class TStudyNameOrder {
public:
  TStudyNameOrder();
  bool operator()(const QString &a, const QString &b) const;

private:
  QCollator m_collator;
};

// The entries of a Studies text in order.
QStringList StudyEntries(const QString &studies);

/*
 * Holds the Studies table as a name-sorted list in slots 1 to Count, and renders it into check-box
 * trees whose nodes carry study IDs. Load reads every row and sorts the rows with TStudyNameOrder.
 * Add and Update change one slot and write it through Save, which inserts a study whose ID is -1
 * and updates any other by its ID. A day's studies are a text of decimal IDs, each followed by
 * "|". EncodeTicked builds that text from a tree, CheckHeldStudies ticks a tree from it, and the
 * counting and naming helpers walk it with ForEachEntry.
 */
#include "StudyData.h"

#include "Clock.h"
#include "ConfigClass.h"
#include "General.h"
#include "StoreTree.h"

#include <QLocale>
#include <algorithm>
#include <vector>

namespace {

// The walk of SplitFirst over a Studies text, without copying the rest of the text at every
// step: a month's or a range's joined text holds thousands of entries.
template <class F> void ForEachEntry(const QString &studies, F &&visit) {
  const QStringView text(studies);
  const qsizetype length = text.size();
  qsizetype pos = 0;
  // Each run up to a bar is one entry. "7|12|" gives "7" and "12", and an empty text gives none.
  // "7||" gives only "7", while "7|||" gives "7" and one empty entry.
  while (pos < length) {
    const qsizetype bar = text.indexOf(QLatin1Char('|'), pos);
    if (bar < 0) {
      visit(text.mid(pos));
      return;
    }
    visit(text.mid(pos, bar - pos));
    pos = bar + 1;
    // A rest of exactly one separator counts as empty.
    if (length - pos == 1 && text[pos] == QLatin1Char('|'))
      return;
  }
}

} // namespace

TStudyNameOrder::TStudyNameOrder() : m_collator(QLocale()) {
  m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

bool TStudyNameOrder::operator()(const QString &a, const QString &b) const {
  const int order = m_collator.compare(a, b);
  // Names the collator finds equal, such as "abc" and "ABC", fall back to code-unit order, so
  // "ABC" comes first and the order stays strict for sorting.
  return order != 0 ? order < 0 : a < b;
}

QStringList StudyEntries(const QString &studies) {
  QStringList entries;
  ForEachEntry(studies, [&](QStringView entry) { entries.append(entry.toString()); });
  return entries;
}

TStudyData::TStudyData(TStoreOwner &owner) : TBaseData(owner, StudiesTableDef()) {}

void TStudyData::Clear() {
  Count = 0;
  for (TStudy &study : Studies)
    study = TStudy();
}

void TStudyData::Load() {
  if (!BeginLoad(QStringLiteral("Loading Study data...")))
    return;
  Clear();
  std::vector<TStudy> all;
  const bool read = ReadTable([&](TDbTable &table) {
    // Emptied inside the read, so the vector holds only the rows of this read.
    all.clear();
    TDbQuery query(table, QStringLiteral("SELECT * FROM ") + QuotedTableName() +
                              QStringLiteral(" ORDER BY ID ASC ;"));
    while (query.Next()) {
      TStudy study;
      study.Name = query.Text(QStringLiteral("Name"));
      study.Address = query.Text(QStringLiteral("Address"));
      study.Memo = query.Text(QStringLiteral("Memo"));
      // An ID outside 1 to TLimits::StudyId throws rather than being narrowed to qint32.
      study.ID = qint32(query.IntIn(QStringLiteral("ID"), 1, TLimits::StudyId));
      study.Deleted = query.Bool(QStringLiteral("Deleted"));
      study.TimeHeld = query.Text(QStringLiteral("TimeHeld"));
      study.Publication = query.Text(QStringLiteral("Publication"));
      all.push_back(std::move(study));
    }
  });
  if (!read)
    return;
  // The list holds the first 1024 in name order; rows past that are left in the table.
  const TStudyNameOrder order;
  // The sort is stable, so studies with identical names keep the ascending ID order of the query.
  std::stable_sort(all.begin(), all.end(),
                   [&order](const TStudy &a, const TStudy &b) { return order(a.Name, b.Name); });
  for (TStudy &study : all) {
    if (Count == MaxStudies)
      break;
    Studies[++Count] = std::move(study);
  }
}

void TStudyData::Save(int i) {
  // The slot is checked against MaxStudies, not Count, because Add grows Count before it saves.
  if (i < 1 || i > MaxStudies || !BeginSave(QStringLiteral("Saving Study data...")))
    return;
  TStudy &study = Studies[i];
  qint32 id = study.ID;
  const bool written = WriteTable([&](TDbTable &table) {
    const QVariantList values{study.Name,     study.Address,     study.Memo, study.Deleted,
                              study.TimeHeld, study.Publication, Now()};
    // An ID of -1 marks a study without a row; Add sets it, so this call inserts and takes the new
    // row's ID from LastInsertId.
    if (study.ID == -1) {
      table.Exec(QStringLiteral("INSERT INTO ") + QuotedTableName() +
                     QStringLiteral(" (Name, Address, Memo, Deleted, TimeHeld, Publication, Modified) "
                                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ;"),
                 values);
      id = qint32(table.LastInsertId());
    } else {
      // A study whose row has gone is not written back.
      table.Exec(QStringLiteral("UPDATE ") + QuotedTableName() +
                     QStringLiteral(" SET Name = ?1, Address = ?2, Memo = ?3, Deleted = ?4, TimeHeld = ?5, "
                                    "Publication = ?6, Modified = ?7 WHERE ID = ?8 ;"),
                 values + QVariantList{study.ID});
    }
  });
  // A new study has its ID only once its row is stored.
  if (written)
    study.ID = id;
}

int TStudyData::Add(const TStudy &study) {
  if (Owner.Failed() || Count >= MaxStudies)
    return 0;
  // The study takes the next slot at the end, outside name order, until Load sorts the list again.
  const int i = ++Count;
  TStudy &entry = Studies[i];
  entry = study;
  entry.ID = -1;
  Save(i);
  // No positive ID means no row was inserted, or Save returned before writing, so the slot is
  // given back and Count restored.
  if (entry.ID <= 0) {
    entry = TStudy();
    --Count;
    return 0;
  }
  return i;
}

bool TStudyData::Update(int position, const TStudy &study) {
  if (Owner.Failed() || position < 1 || position > Count)
    return false;
  TStudy &entry = Studies[position];
  const TStudy before = entry;
  // The slot's ID is kept whatever the given study carries, so Update never changes which row it
  // writes.
  const qint32 id = entry.ID;
  entry = study;
  entry.ID = id;
  Save(position);
  // Success is judged by the owner's failed state after the save, and on failure the slot gets its
  // earlier contents back.
  if (Owner.Failed()) {
    entry = before;
    return false;
  }
  return true;
}

QString TStudyData::NodeTextOf(const QString &name, const QString &colorHtml) {
  // A name is text: "Carl <Dunn>" or "Fish & Chips" must show as typed, not as mark-up.
  return QStringLiteral("<a href=\"edit\"><font color=\"#") + colorHtml + QStringLiteral("\">") +
         name.toHtmlEscaped() + QStringLiteral("</font></a>");
}

TTreeNode *TStudyData::AddStudyNode(TStoreTree &tree, int i, bool withCheckBox) const {
  TTreeNode *node = tree.AddNode(NodeText(i, tree), withCheckBox);
  tree.SetStudyId(node, Studies[i].ID);
  return node;
}

QString TStudyData::NewStudyNodeText() {
  return QStringLiteral("<a href=\"add\"><b>New Study...</b></a>");
}

QString TStudyData::NodeText(int i, const TStoreTree &tree) const {
  const TStudy &study = Studies[i];
  return NodeTextOf(study.Name, tree.StudyColorHtml(study.Deleted));
}

TStudyLookup TStudyData::FindById(qint32 id) const {
  TStudyLookup found;
  for (int i = 1; i <= Count; ++i) {
    if (Studies[i].ID == id) {
      found.ID = id;
      found.Position = i;
      found.Deleted = Studies[i].Deleted;
      found.Name = Studies[i].Name;
      break;
    }
  }
  return found;
}

TStudyLookup TStudyData::FindByName(const QString &name) const {
  TStudyLookup found;
  for (int i = 1; i <= Count; ++i) {
    // An exact, case-sensitive match; when several studies share a name, the first one wins.
    if (Studies[i].Name == name) {
      found.ID = Studies[i].ID;
      found.Position = i;
      found.Deleted = Studies[i].Deleted;
      found.Name = name;
      break;
    }
  }
  return found;
}

TStudyLookup TStudyData::FindByNode(const TStoreTree &tree, TTreeNode *node) const {
  // The New Study node and other nodes without a study carry ID 0 and find nothing, as does a null
  // node.
  const qint32 id = node ? tree.StudyId(node) : 0;
  return id > 0 ? FindById(id) : TStudyLookup();
}

TStudyLookup TStudyData::FindByNodeText(const QString &nodeText) const {
  QString name = StripTags(nodeText);
  // The &amp; escape is undone last. A name typed as "a&lt;b" is shown escaped as "a&amp;lt;b",
  // and undoing &amp; first would turn it into "a<b".
  name.replace(QLatin1String("&lt;"), QLatin1String("<"))
      .replace(QLatin1String("&gt;"), QLatin1String(">"))
      .replace(QLatin1String("&quot;"), QLatin1String("\""))
      .replace(QLatin1String("&amp;"), QLatin1String("&"));
  return FindByName(name);
}

QString TStudyData::NodeTextById(qint32 id, const TStoreTree &tree, bool *deleted, int *position) const {
  const TStudyLookup found = FindById(id);
  if (deleted)
    *deleted = found.Deleted;
  if (position)
    *position = found.Position;
  return found.Found() ? NodeText(found.Position, tree) : QString();
}

bool TStudyData::IsListed(const TStudy &study) const {
  // Hidden studies are listed only while Config.ShowDeleted is set; a slot with an empty name
  // never is.
  return !study.Name.isEmpty() && (!study.Deleted || Config.ShowDeleted);
}

void TStudyData::FillTree(TStoreTree &tree, bool forManage) const {
  TTreeUpdateHold hold(tree);
  tree.Clear();
  // The New Study link is offered only while the list has room for another study.
  if (Count < MaxStudies)
    tree.AddNode(NewStudyNodeText(), false);
  for (int i = 1; i <= Count; ++i) {
    if (!IsListed(Studies[i]))
      continue;
    TTreeNode *node = AddStudyNode(tree, i, !forManage);
    // The manage tree has no check boxes, and each study node there gets one empty child.
    if (forManage)
      tree.AddNode(QString(), false, node);
  }
}

void TStudyData::FillStudyTree(TStoreTree &tree) const {
  FillTree(tree, false);
}

void TStudyData::FillManageTree(TStoreTree &tree) const {
  FillTree(tree, true);
}

void TStudyData::CheckHeldStudies(const QString &studies, TStoreTree &tree) const {
  FillStudyTree(tree);
  for (const QString &entry : StudyEntries(studies)) {
    bool ok = false;
    const qint32 id = entry.toInt(&ok);
    const TStudyLookup found = ok && id > 0 ? FindById(id) : TStudyLookup();
    if (!found.Found())
      continue; // a study that is not in the list cannot be ticked, and is not written back
    TTreeNode *match = nullptr;
    for (int n = 0; n < tree.ChildCount(nullptr) && !match; ++n) {
      TTreeNode *node = tree.Child(nullptr, n);
      if (tree.HasCheckBox(node) && tree.StudyId(node) == id)
        match = node;
    }
    // A hidden study that the day still holds gets its own node, so it shows ticked and
    // EncodeTicked writes it back.
    if (!match && found.Deleted)
      match = AddStudyNode(tree, found.Position, true);
    if (match)
      tree.SetTicked(match, true);
  }
}

QString TStudyData::EncodeTicked(const TStoreTree &tree) const {
  QString result;
  for (int n = 0; n < tree.ChildCount(nullptr); ++n) {
    TTreeNode *node = tree.Child(nullptr, n);
    if (!tree.HasCheckBox(node) || !tree.IsTicked(node))
      continue;
    // A study that was never written has no ID for a day to hold.
    const TStudyLookup found = FindByNode(tree, node);
    // Each ticked study adds its ID and a bar: ticking 7 and 12 gives "7|12|".
    if (found.Found() && found.ID > 0)
      result += QString::number(found.ID) + QLatin1Char('|');
  }
  return result;
}

int TStudyData::CountEntries(const QString &studies) {
  return int(studies.count(QLatin1Char('|')));
}

int TStudyData::CountDistinct(const QString &studies) {
  // Sorting views into the text is cheaper than hashing copies; a range's text has thousands.
  std::vector<QStringView> entries;
  // About half the length: an entry of one digit and its bar takes two characters.
  entries.reserve(size_t(studies.size() / 2));
  ForEachEntry(studies, [&](QStringView entry) { entries.push_back(entry); });
  std::sort(entries.begin(), entries.end());
  // "7|12|7|" sorts to "12", "7", "7", and unique leaves 2.
  return int(std::unique(entries.begin(), entries.end()) - entries.begin());
}

int TStudyData::CountOccurrences(const QString &studies, qint32 id) {
  int count = 0;
  for (const QString &entry : StudyEntries(studies)) {
    bool ok = false;
    // Entries that are not whole numbers never count, even when id is 0.
    if (entry.toInt(&ok) == id && ok)
      ++count;
  }
  return count;
}

QStringList TStudyData::NamesOf(const QString &studies) const {
  QStringList names;
  for (const QString &entry : StudyEntries(studies)) {
    bool ok = false;
    const qint32 id = entry.toInt(&ok);
    // An entry that is not a number, or names no listed study, adds an empty name, at most once.
    const QString name = ok ? FindById(id).Name : QString();
    if (!names.contains(name))
      names.append(name);
  }
  std::sort(names.begin(), names.end(), TStudyNameOrder());
  return names;
}

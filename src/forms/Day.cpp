/*
 * Builds and runs the dialog that edits one day's record of the shown month. The constructor
 * places widgets at fixed pixel positions: on the left a time spin and seven count rows, on the
 * right a time-calculator button and a tree of the user's studies. Load copies a TDay into the
 * widgets and Store copies them back, finding the count rows by object name from the shared
 * count-field table. EditDay ties these together: it copies the day from the session, runs the
 * dialog, and saves only when the dialog is accepted and the session has not failed.
 */
#include "Day.h"

#include "ConfigClass.h"
#include "CountFields.h"
#include "DayData.h"
#include "General.h"
#include "GuiGeneral.h"
#include "HtmlTree.h"
#include "MessageBox.h"
#include "StudyData.h"
#include "TimeCalc.h"
#include "TimeSpin.h"
#include "UserSession.h"

#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>

namespace {

constexpr int FirstRowTop = 24;
constexpr int RowHeight = 21;
constexpr int LabelLeft = 16;
constexpr int LabelWidth = 104;
constexpr int SpinLeft = 124;
constexpr int SpinWidth = 68;
constexpr int RightLeft = 201;
constexpr int TreeTop = 72;
constexpr int TreeWidth = 201;
constexpr int TreeHeight = 169;
constexpr int MaxCount = 9999;

int RowTop(int row) {
  // Row 1 is at 24 px, and each later row sits RowSpacing lower, so row 3 is at 24 + 2 ×
  // RowSpacing.
  return FirstRowTop + (row - 1) * Tfrm_Day::RowSpacing;
}

QLabel *RowLabel(QWidget *parent, const QString &caption, const QString &name, int row) {
  auto *label = new QLabel(caption, parent);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setGeometry(LabelLeft, RowTop(row), LabelWidth, RowHeight);
  return label;
}

} // namespace

Tfrm_Day::Tfrm_Day(const TDayEditHost &host, int year, int month, int day)
    : Tfrm_Base(host.Window), UserWindow(host), Year(year), Month(month), DayNumber(day) {
  setObjectName(QStringLiteral("frm_Day"));
  SetClientSize(ClientWidth, ClientHeight);
  setWindowTitle(QLocale().toString(QDate(year, month, day), QLocale::LongFormat) + QStringLiteral(" (") +
                 host.UserName + QStringLiteral(")"));

  lab_Time = RowLabel(this, tr("&Time:"), QStringLiteral("lab_Time"), 1);
  spin_Time = new TTimeSpin(this);
  spin_Time->setObjectName(QStringLiteral("spin_Time"));
  spin_Time->setGeometry(SpinLeft, RowTop(1), SpinWidth, RowHeight);
  lab_Time->setBuddy(spin_Time);

  spin_Magazines = AddCountRow(2, tr("&Magazines:"), QStringLiteral("Magazines"), lab_Magazines);
  spin_Books = AddCountRow(3, tr("&Books:"), QStringLiteral("Books"), lab_Books);
  spin_Brochures = AddCountRow(4, tr("Br&ochures:"), QStringLiteral("Brochures"), lab_Brochures);
  spin_Miscellaneous =
      AddCountRow(5, tr("M&iscellaneous:"), QStringLiteral("Miscellaneous"), lab_Miscellaneous);
  spin_ReturnVisits = AddCountRow(6, tr("&Return Visits:"), QStringLiteral("ReturnVisits"), lab_ReturnVisits);
  spin_Tracts = AddCountRow(7, tr("Tr&acts:"), QStringLiteral("Tracts"), lab_Tracts);
  // The caption stays empty here; Load chooses it by year or hides the row.
  spin_SubsVideos = AddCountRow(8, QString(), QStringLiteral("SubsVideos"), lab_SubsVideos);

  // Right column: the calculator button, then the studies held.
  lab_Calc = new QLabel(tr("Time &Calculator:"), this);
  lab_Calc->setObjectName(QStringLiteral("lab_Calc"));
  // The label stops 6 px short of the 24-px calculator button at the column's right edge.
  lab_Calc->setGeometry(RightLeft, RowTop(1), TreeWidth - 24 - 6, RowHeight);
  lab_Calc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  calc_Time = new TCalcButton(this);
  calc_Time->setObjectName(QStringLiteral("calc_Time"));
  calc_Time->setGeometry(RightLeft + TreeWidth - 24, RowTop(1), 24, 21);
  lab_Calc->setBuddy(calc_Time);
  connect(calc_Time, &TCalcButton::clicked, this, &Tfrm_Day::calc_TimeButtonClick);

  lab_Studies = new QLabel(tr("Studied &with today:"), this);
  lab_Studies->setObjectName(QStringLiteral("lab_Studies"));
  lab_Studies->setGeometry(RightLeft, TreeTop - 20, TreeWidth, 18);
  lab_Studies->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  tree_Studies = new THtmlTree(this);
  tree_Studies->setObjectName(QStringLiteral("tree_Studies"));
  tree_Studies->setGeometry(RightLeft, TreeTop, TreeWidth, TreeHeight);
  tree_Studies->setRootIsDecorated(false);
  lab_Studies->setBuddy(tree_Studies);
  Anchor(tree_Studies, Qt::LeftEdge | Qt::TopEdge | Qt::BottomEdge);
  m_studyTree = std::make_unique<THtmlStoreTree>(tree_Studies);
  connect(tree_Studies, &THtmlTree::anchorClicked, this, &Tfrm_Day::tree_StudiesAnchorClick);

  // Focus runs down the left column, into the study tree, then to OK and Cancel.
  QWidget *order[] = {spin_Time,         spin_Magazines, spin_Books,      spin_Brochures, spin_Miscellaneous,
                      spin_ReturnVisits, spin_Tracts,    spin_SubsVideos, tree_Studies,   cmd_OK,
                      cmd_Cancel};
  for (size_t i = 1; i < std::size(order); ++i)
    setTabOrder(order[i - 1], order[i]);
}

Tfrm_Day::~Tfrm_Day() = default;

QSpinBox *Tfrm_Day::AddCountRow(int row, const QString &caption, const QString &name, QLabel *&label) {
  label = RowLabel(this, caption, QStringLiteral("lab_") + name, row);
  auto *spin = new QSpinBox(this);
  spin->setObjectName(QStringLiteral("spin_") + name);
  // Every count row accepts 0 to 9999.
  spin->setRange(0, MaxCount);
  spin->setGeometry(SpinLeft, RowTop(row), SpinWidth, RowHeight);
  label->setBuddy(spin);
  return spin;
}

QSpinBox *Tfrm_Day::CountSpin(const TCountField &field) const {
  // Each count has a row of its own named after its column, but Subscriptions and Video
  // Showings, which share the year's row.
  return findChild<QSpinBox *>(QStringLiteral("spin_") + field.ColumnName(), Qt::FindDirectChildrenOnly);
}

void Tfrm_Day::Load(const TDay &day) {
  // The Subscriptions / Video Showings row, by the year of the month shown.
  if (ShowsVideoShowings()) {
    lab_SubsVideos->setText(tr("&Video Showings:"));
    spin_SubsVideos->setValue(day.VideoShowings);
  } else if (day.Subscriptions > 0 || Year < 2004) {
    lab_SubsVideos->setText(tr("&Subscriptions:"));
    spin_SubsVideos->setValue(day.Subscriptions);
  } else {
    lab_SubsVideos->hide();
    spin_SubsVideos->hide();
    spin_SubsVideos->setValue(0);
    // The dialog shrinks by the hidden row.
    SetClientSize(ClientWidth, ClientHeight - RowSpacing);
  }

  spin_Time->SetTime(day.Hours, day.Minutes);
  for (const TCountField &field : CountsOnly) {
    // Each field's member pointer picks the TDay member; a field with no row of its name is
    // skipped.
    if (QSpinBox *spin = CountSpin(field))
      spin->setValue(day.*field.Member);
  }
  calc_Time->setFixedHeight(spin_Time->height());

  // With no session the study tree stays as the constructor built it.
  if (TStudyData *studies = StudyData())
    studies->CheckHeldStudies(day.Studies, *m_studyTree);
}

void Tfrm_Day::Store(TDay &day) const {
  // The time is read from the spin's text, so what is shown is what gets stored.
  const TTime time = TextToTime(spin_Time->text());
  day.Hours = time.Hours;
  day.Minutes = time.Minutes;
  for (const TCountField &field : CountsOnly) {
    if (const QSpinBox *spin = CountSpin(field))
      day.*field.Member = spin->value();
  }
  if (ShowsVideoShowings())
    day.VideoShowings = spin_SubsVideos->value();
  else
    day.Subscriptions = spin_SubsVideos->isHidden() ? 0 : spin_SubsVideos->value();
  if (TStudyData *studies = StudyData())
    day.Studies = studies->EncodeTicked(*m_studyTree);
}

void Tfrm_Day::calc_TimeButtonClick() {
  {
    Tfrm_TimeCalc calculator(this);
    if (ExecDialog(calculator) == QDialog::Accepted)
      spin_Time->SetText(AddSpanToTimeText(spin_Time->text(), calculator.Span()));
  }
  SelectAllText(spin_Time);
}

TStudyData *Tfrm_Day::StudyData() const {
  return UserWindow.Session ? &UserWindow.Session->StudyData() : nullptr;
}

void Tfrm_Day::tree_StudiesAnchorClick(QTreeWidgetItem *node, const QString &href) {
  TStudyData *studies = StudyData();
  if (!studies)
    return;
  if (href == QLatin1String("edit")) {
    const TStudyLookup study = studies->FindByNode(*m_studyTree, THtmlStoreTree::Node(node));
    // Stops when the node has no study, when no editor callback is set, or when the editor returns
    // false.
    if (!study.Found() || !UserWindow.EditStudy || !UserWindow.EditStudy(this, study.Position))
      return;
    tree_Studies->SetNodeText(node, studies->NodeText(study.Position, *m_studyTree));
    // A study hidden now leaves the list unless the day holds it; a ticked one stays so the
    // day keeps it.
    if (studies->Studies[study.Position].Deleted && !Config.ShowDeleted && !THtmlTree::IsTicked(node))
      tree_Studies->DeleteNode(node);
  } else if (href == QLatin1String("add")) {
    const int position = UserWindow.AddStudy ? UserWindow.AddStudy(this) : 0;
    // A position below 1, or no callback, means nothing was added.
    if (position < 1)
      return;
    studies->AddStudyNode(*m_studyTree, position, true);
  }
}

void Tfrm_Day::showEvent(QShowEvent *event) {
  Tfrm_Base::showEvent(event);
  // Selecting the time on showing lets typing replace it at once.
  SelectAllText(spin_Time);
}

void EditDay(const TDayEditHost &host, const QDate &date) {
  TUserSession *session = host.Session;
  // Only days of the session's shown month open; any other date, or a failed session, is ignored
  // silently.
  if (!session || session->Failed() || !date.isValid() || TMonth::Of(date) != session->Shown())
    return;
  const TUserSession::THold hold(*session);
  // The dialog edits a copy; the session's record changes only through SaveDay.
  TDay record = session->DayData().Days[date.day()];
  // A table that fails while the dialog is open (a study saved from it) fails the session; the
  // hold keeps the window, and so the dialog, until this returns.
  const QPointer<Tfrm_Day> dialog = new Tfrm_Day(host, date.year(), date.month(), date.day());
  // Deletes the dialog on every return path; if something has already destroyed it, the QPointer
  // gives null and the delete does nothing.
  const auto freeDialog = qScopeGuard([&dialog] { delete dialog.data(); });
  dialog->Load(record);
  const int result = ExecDialog(*dialog);
  // Nothing is saved when the dialog is gone, was cancelled, or the session failed while it was
  // open.
  if (!dialog || result != QDialog::Accepted || session->Failed())
    return;
  dialog->Store(record);
  // The whole copy is saved, including fields the dialog does not show.
  session->SaveDay(date, record);
}

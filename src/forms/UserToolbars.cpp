/*
 * Builds the two toolbars of a user window. TMonthControls groups a label, a bold caption panel
 * and a month spin. The month toolbar uses one of these for the shown month, and the range toolbar
 * uses two for the range's ends. Spin and panel clicks only propose a month and hand it to the
 * session. The controls then show what the session actually holds, through the monthShown and
 * rangeChanged signals and through scope guards, so a refused change leaves the old month in view.
 * The Jump, Range and Group menus are re-ticked or rebuilt from the session each time they are
 * about to show.
 */
#include "UserToolbars.h"

#include "AppServices.h"
#include "Clock.h"
#include "DayData.h"
#include "Folders.h"
#include "MessageBox.h"
#include "MonthlyGoal.h"
#include "SelectMonth.h"
#include "SpinMonth.h"
#include "User.h"
#include "UserSession.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QToolButton>

namespace {

QToolButton *MenuButton(const QString &text, const QString &name, QMenu *menu, QWidget *parent) {
  auto *button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(text);
  button->setMenu(menu);
  // InstantPopup opens the menu on any click on the button.
  button->setPopupMode(QToolButton::InstantPopup);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setAutoRaise(true);
  // The menu arrow would only crowd the caption; the menus open on a click.
  button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
  return button;
}

QMenu *Menu(const QString &title, const QString &name, QWidget *parent) {
  auto *menu = new QMenu(title, parent);
  menu->setObjectName(name);
  return menu;
}

// The toolbars stay where they are: no floating, no moving, no menu to hide them.
void FixInPlace(QToolBar *bar, const QString &name) {
  bar->setObjectName(name);
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setAllowedAreas(Qt::TopToolBarArea);
  // Hiding the toggle action keeps the toolbar out of any menu that would let it be hidden.
  bar->toggleViewAction()->setVisible(false);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// One month of a toolbar

void TMonthControls::Add(QToolBar *bar, const QString &labelText, const QString &labelName,
                         const QString &panelName, const QString &spinName) {
  Label = new QLabel(labelText, bar);
  Label->setObjectName(labelName);
  Label->setAlignment(Qt::AlignCenter);
  bar->addWidget(Label);
  // This caption is only a placeholder until Show sets the real month. It is translated in the
  // context of the user window.
  Panel = new TCaptionPanel(QCoreApplication::translate("Tfrm_User", "January 1970"), bar);
  Panel->setObjectName(panelName);
  Panel->setFrameShape(QFrame::StyledPanel);
  Panel->setFrameShadow(QFrame::Sunken);
  QFont bold = Panel->font();
  bold.setBold(true);
  Panel->setFont(bold);
  bar->addWidget(Panel);
  Spin = new TMonthSpin(bar);
  Spin->setObjectName(spinName);
  bar->addWidget(Spin);
}

TMonth TMonthControls::Month() const {
  TMonth month;
  // The spin's tag holds the month as one index, which IndexToMonth splits into year and month.
  IndexToMonth(Spin->Tag(), month.Year, month.Month);
  return month;
}

void TMonthControls::Show(const TMonth &month) {
  // An invalid month leaves both the spin and the caption as they were.
  if (!month.IsValid())
    return;
  Spin->SetTag(MonthToIndex(month.Year, month.Month));
  Panel->setText(MonthCaption(month.Year, month.Month));
}

std::optional<TMonth> TMonthControls::Step(bool later) {
  // The spin knows its ends; the month it reaches is applied by whoever owns the month, and
  // the spin shows it only once that has happened.
  const int before = Spin->Tag();
  // StepLater and StepEarlier return false at the spin's ends, and nothing is proposed.
  if (!(later ? Spin->StepLater() : Spin->StepEarlier()))
    return std::nullopt;
  const TMonth month = Month();
  // The tag is put back right after the new month is read, so the spin keeps naming the old month
  // until the owner confirms the change.
  Spin->SetTag(before);
  return month;
}

std::optional<TMonth> TMonthControls::Pick(QWidget *owner) const {
  Tfrm_SelectMonth dialog(owner);
  CentreOnMousePointer(&dialog);
  const TMonth current = Month();
  dialog.SetMonth(current.Year, current.Month);
  if (ExecDialog(dialog) != QDialog::Accepted)
    return std::nullopt;
  // Pending events run before the caller goes on to load the picked month.
  QCoreApplication::processEvents();
  TMonth picked;
  dialog.GetMonth(picked.Year, picked.Month);
  return picked;
}

void TMonthControls::Size(const QFontMetrics &bold, int height) {
  int w = 0;
  // The panel is as wide as the widest of the twelve month captions, with two extra characters of
  // padding. The label gets the same padding around its own text.
  for (int m = 1; m <= 12; ++m)
    w = qMax(w, bold.horizontalAdvance(QStringLiteral("##") + MonthCaption(2000, m)));
  Panel->setFixedWidth(w);
  Label->setFixedWidth(bold.horizontalAdvance(QStringLiteral("##") + Label->text()));
  Panel->setFixedHeight(height);
  Label->setFixedHeight(height);
}

// ---------------------------------------------------------------------------------------------
// The month toolbar

TMonthToolbar::TMonthToolbar(TUserSession &session, QWidget *parent)
    : QToolBar(tr("Month Toolbar"), parent), m_session(session) {
  FixInPlace(this, QStringLiteral("toolbar_Month"));

  mnu_Jump = Menu(tr("&Jump To"), QStringLiteral("mnu_Jump"), this);
  grp_Jump = new QActionGroup(this);
  grp_Jump->setObjectName(QStringLiteral("grp_Jump"));
  // ExclusiveOptional allows no action to be checked, which the popup needs when the shown month
  // matches none of the jumps.
  grp_Jump->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  auto jump = [this](const QString &text, const QString &name, TJumpKind kind) {
    auto *action = new QAction(text, this);
    action->setObjectName(name);
    action->setCheckable(true);
    grp_Jump->addAction(action);
    mnu_Jump->addAction(action);
    connect(action, &QAction::triggered, this, [this, kind] { JumpToMonth(kind); });
    return action;
  };
  act_Jump_This_Month = jump(tr("&This Month"), QStringLiteral("act_Jump_This_Month"), jkThisMonth);
  act_Jump_Last_Month = jump(tr("&Last Month"), QStringLiteral("act_Jump_Last_Month"), jkLastMonth);
  act_Jump_Next_Month = jump(tr("&Next Month"), QStringLiteral("act_Jump_Next_Month"), jkNextMonth);
  act_Jump_First_Recorded_Month = jump(tr("&First Recorded Month"),
                                       QStringLiteral("act_Jump_First_Recorded_Month"), jkFirstRecordedMonth);
  act_Jump_Last_Recorded_Month =
      jump(tr("L&ast Recorded Month"), QStringLiteral("act_Jump_Last_Recorded_Month"), jkLastRecordedMonth);
  // The ticks and the recorded-month entries are worked out again each time the menu opens.
  connect(mnu_Jump, &QMenu::aboutToShow, this, &TMonthToolbar::mnu_JumpPopup);

  cmd_Jump = MenuButton(tr("&Jump To"), QStringLiteral("cmd_Jump"), mnu_Jump, this);
  addWidget(cmd_Jump);
  addSeparator();
  m_month.Add(this, tr("Month and Year:"), QStringLiteral("pan_1"), QStringLiteral("pan_CalMonth"),
              QStringLiteral("spin_CalMonth"));
  connect(m_month.Spin, &TMonthSpin::TopClick, this, &TMonthToolbar::spin_CalMonthTopClick);
  connect(m_month.Spin, &TMonthSpin::BottomClick, this, &TMonthToolbar::spin_CalMonthBottomClick);
  connect(m_month.Panel, &TCaptionPanel::Clicked, this, &TMonthToolbar::pan_CalMonthClick);
  // The spin and the caption follow every month the session shows, whatever set it.
  connect(&m_session, &TUserSession::monthShown, this, [this](const TMonth &month) { m_month.Show(month); });
}

void TMonthToolbar::JumpToMonth(TJumpKind kind) {
  if (m_session.Failed())
    return;
  // A jump always loads, even the month already shown.
  if (const std::optional<TMonth> month = m_session.JumpTarget(kind))
    m_session.ShowMonth(*month);
}

void TMonthToolbar::CalendarMonthChanged(const TMonth &month) {
  // Whatever happens to the change, the spin ends up naming the month the calendar shows.
  const auto follow = qScopeGuard([this] { m_month.Show(m_session.Shown()); });
  // Choosing the month already shown does not reload it.
  if (month != m_session.Shown())
    m_session.ShowMonth(month);
}

void TMonthToolbar::SizePanels(const QFontMetrics &bold, int height) {
  m_month.Size(bold, height);
}

void TMonthToolbar::mnu_JumpPopup() {
  const TMonth thisMonth = TMonth::Of(Today());
  std::optional<TMonthRange> span;
  // After a failure, no recorded span is asked for, and both recorded-month jumps are disabled
  // below.
  if (!m_session.Failed())
    span = m_session.RecordedSpan();
  const auto recorded = [&span](TMonth TMonthRange::*end) {
    return span ? std::optional<TMonth>((*span).*end) : std::nullopt;
  };
  // The first entry equal to the shown month is ticked. When this month is also the last recorded
  // one, This Month gets the tick. Empty recorded entries never equal the shown month.
  const std::pair<QAction *, std::optional<TMonth>> order[] = {
      {act_Jump_This_Month, thisMonth},
      {act_Jump_Next_Month, thisMonth.AddMonths(1)},
      {act_Jump_Last_Month, thisMonth.AddMonths(-1)},
      {act_Jump_First_Recorded_Month, recorded(&TMonthRange::First)},
      {act_Jump_Last_Recorded_Month, recorded(&TMonthRange::Last)},
  };
  for (QAction *action : grp_Jump->actions())
    action->setChecked(false);
  for (const auto &[action, month] : order) {
    if (month == m_session.Shown()) {
      action->setChecked(true);
      break;
    }
  }
  act_Jump_First_Recorded_Month->setEnabled(span.has_value());
  act_Jump_Last_Recorded_Month->setEnabled(span.has_value());
}

void TMonthToolbar::spin_CalMonthTopClick() {
  // At either end the spin beeps and keeps its month, and nothing is applied.
  if (const auto month = m_month.Step(false))
    CalendarMonthChanged(*month);
}

void TMonthToolbar::spin_CalMonthBottomClick() {
  // The bottom arrow steps to a later month, and the top arrow to an earlier one.
  if (const auto month = m_month.Step(true))
    CalendarMonthChanged(*month);
}

void TMonthToolbar::pan_CalMonthClick() {
  // The hold lasts through the dialog and the change that follows. A failure during that time
  // leaves the window open until the hold ends.
  const TUserSession::THold hold(m_session);
  if (const auto month = m_month.Pick(this))
    CalendarMonthChanged(*month);
}

// ---------------------------------------------------------------------------------------------
// The range toolbar

TRangeToolbar::TRangeToolbar(TUserSession &session, QWidget *parent)
    : QToolBar(tr("Range Toolbar"), parent), m_session(session) {
  FixInPlace(this, QStringLiteral("toolbar_Range"));
  mnu_Display = Menu(tr("&Display"), QStringLiteral("mnu_Display"), this);
  mnu_Group = Menu(tr("&Group"), QStringLiteral("mnu_Group"), this);
  mnu_Range = Menu(tr("&Range"), QStringLiteral("mnu_Range"), this);
  grp_Range = new QActionGroup(this);
  grp_Range->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  // ranges and rangeTexts are parallel arrays, matched by index.
  const std::pair<const char *, TRangeKind> ranges[] = {
      {"act_Range_Past_Six_Months", rkPastSixMonths},
      {"act_Range_Past_Twelve_Months", rkPastTwelveMonths},
      {"act_Range_This_Service_Year", rkThisServiceYear},
      {"act_Range_Last_Service_Year", rkLastServiceYear},
      {"act_Range_This_Calendar_Year", rkThisCalendarYear},
      {"act_Range_Last_Calendar_Year", rkLastCalendarYear},
      {"act_Range_Entire_Recorded_History", rkEntireHistory},
  };
  const QString rangeTexts[] = {tr("The Past Six &Months"),    tr("The Past Twelve M&onths"),
                                tr("This &Service Year"),      tr("Last S&ervice Year"),
                                tr("This &Calendar Year"),     tr("Last C&alendar Year"),
                                tr("Entire Recorded &History")};
  for (size_t i = 0; i < std::size(ranges); ++i) {
    auto *action = new QAction(rangeTexts[i], this);
    action->setObjectName(QString::fromLatin1(ranges[i].first));
    action->setCheckable(true);
    grp_Range->addAction(action);
    mnu_Range->addAction(action);
    const TRangeKind kind = ranges[i].second;
    connect(action, &QAction::triggered, this, [this, kind] { ApplyRange(kind); });
    // The popup finds each kind's action through this list.
    m_rangeActions.append({action, kind});
  }
  connect(mnu_Range, &QMenu::aboutToShow, this, &TRangeToolbar::mnu_RangePopup);

  grp_Display = new QActionGroup(this);
  // Exclusive keeps exactly one display checked. The first one, Hours, is checked at start.
  grp_Display->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
  const std::pair<const char *, QString> displays[] = {
      {"act_Display_Hours", tr("&Hours")},
      {"act_Display_Magazines", tr("&Magazines")},
      {"act_Display_Books", tr("&Books")},
      {"act_Display_Brochures", tr("Br&ochures")},
      {"act_Display_Subscriptions", tr("&Subscriptions")},
      {"act_Display_ReturnVisits", tr("&Return Visits")},
      {"act_Display_Tracts", tr("&Tracts")},
      {"act_Display_Miscellaneous", tr("&Miscellaneous")},
      {"act_Display_VideoShowings", tr("&Video Showings")},
      {"act_Display_Diff_Studies", tr("&Different Studies")},
  };
  for (int i = 0; i < int(std::size(displays)); ++i) {
    auto *action = new QAction(displays[i].second, this);
    action->setObjectName(QString::fromLatin1(displays[i].first));
    action->setCheckable(true);
    action->setChecked(i == 0);
    grp_Display->addAction(action);
    mnu_Display->addAction(action);
    // The emitted number is the action's position in displays, the same index that ChartDisplay
    // and ShowChartDisplay use.
    connect(action, &QAction::triggered, this, [this, i] { emit displayChosen(i); });
  }
  connect(mnu_Group, &QMenu::aboutToShow, this, &TRangeToolbar::mnu_GroupPopup);

  cmd_Display = MenuButton(tr("&Display"), QStringLiteral("cmd_Display"), mnu_Display, this);
  cmd_Group = MenuButton(tr("&Group"), QStringLiteral("cmd_Group"), mnu_Group, this);
  cmd_Range = MenuButton(tr("&Range"), QStringLiteral("cmd_Range"), mnu_Range, this);
  addWidget(cmd_Display);
  addWidget(cmd_Group);
  addWidget(cmd_Range);
  addSeparator();
  m_first.Add(this, tr("From:"), QStringLiteral("pan_2"), QStringLiteral("pan_RangeMonth1"),
              QStringLiteral("spin_RangeMonth1"));
  m_last.Add(this, tr("To:"), QStringLiteral("pan_3"), QStringLiteral("pan_RangeMonth2"),
             QStringLiteral("spin_RangeMonth2"));
  connect(m_first.Spin, &TMonthSpin::TopClick, this, &TRangeToolbar::spin_RangeMonth1TopClick);
  connect(m_first.Spin, &TMonthSpin::BottomClick, this, &TRangeToolbar::spin_RangeMonth1BottomClick);
  connect(m_first.Panel, &TCaptionPanel::Clicked, this, &TRangeToolbar::pan_RangeMonth1Click);
  connect(m_last.Spin, &TMonthSpin::TopClick, this, &TRangeToolbar::spin_RangeMonth2TopClick);
  connect(m_last.Spin, &TMonthSpin::BottomClick, this, &TRangeToolbar::spin_RangeMonth2BottomClick);
  connect(m_last.Panel, &TCaptionPanel::Clicked, this, &TRangeToolbar::pan_RangeMonth2Click);
  connect(&m_session, &TUserSession::rangeChanged, this, &TRangeToolbar::ShowRange);
}

void TRangeToolbar::SetChartMenusEnabled(bool enabled) {
  cmd_Display->setEnabled(enabled);
  cmd_Group->setEnabled(enabled);
  mnu_Display->setEnabled(enabled);
  mnu_Group->setEnabled(enabled);
  // Range stays enabled on both range tabs.
  mnu_Range->setEnabled(true);
}

int TRangeToolbar::ChartDisplay() const {
  const QList<QAction *> actions = grp_Display->actions();
  // When nothing is checked, indexOf gives -1, which is reported as display 0.
  return std::max<int>(0, int(actions.indexOf(grp_Display->checkedAction())));
}

void TRangeToolbar::ShowChartDisplay(int display) {
  const QList<QAction *> actions = grp_Display->actions();
  // Out-of-range numbers are ignored. setChecked does not emit triggered, so displayChosen is not
  // sent from here.
  if (display >= 0 && display < actions.size())
    actions[display]->setChecked(true);
}

void TRangeToolbar::ApplyRange(TRangeKind kind) {
  m_session.ApplyRangeKind(kind);
}

void TRangeToolbar::mnu_RangePopup() {
  // All ticks are cleared first, so a failed session shows none.
  for (const auto &[action, kind] : std::as_const(m_rangeActions))
    action->setChecked(false);
  if (m_session.Failed())
    return;
  const TMonthRange range = m_session.Range();
  // The kinds in the order they are tried; the entire history only when no other matches.
  const TRangeKind order[] = {rkPastTwelveMonths, rkPastSixMonths,    rkThisServiceYear, rkLastServiceYear,
                              rkThisCalendarYear, rkLastCalendarYear, rkEntireHistory};
  for (TRangeKind kind : order) {
    // The first kind that matches the range gets the tick. Only the entire-history check is given
    // the day data.
    if (IsRangeKind(kind, range, kind == rkEntireHistory ? &m_session.DayData() : nullptr)) {
      for (const auto &[action, k] : std::as_const(m_rangeActions))
        if (k == kind)
          action->setChecked(true);
      return;
    }
  }
}

void TRangeToolbar::mnu_GroupPopup() {
  // The menu is rebuilt each time it opens, so it lists only users whose windows are open at that
  // moment.
  mnu_Group->clear();
  // Without the callback, no user is shown as charted.
  const QStringList charted = m_chartedUsers ? m_chartedUsers() : QStringList();
  for (const QString &name : GetUserNames()) {
    // This user's own name is never offered, nor any user without an open window.
    if (name == m_session.UserName() || !FindUserWindow(name))
      continue;
    QAction *item = mnu_Group->addAction(name);
    item->setCheckable(true);
    item->setChecked(charted.contains(name));
    connect(item, &QAction::triggered, this, &TRangeToolbar::mnu_GroupUserClick);
  }
  if (mnu_Group->actions().isEmpty())
    mnu_Group->addAction(tr("No other users currently open."))->setEnabled(false);
}

void TRangeToolbar::mnu_GroupUserClick() {
  QStringList ticked;
  // The whole ticked list is sent each time, not just the item that changed.
  for (const QAction *item : mnu_Group->actions())
    if (item->isCheckable() && item->isChecked())
      ticked.append(item->text());
  emit groupChanged(ticked);
}

void TRangeToolbar::SizePanels(const QFontMetrics &bold, int height) {
  m_first.Size(bold, height);
  m_last.Size(bold, height);
}

void TRangeToolbar::ShowRange() {
  m_first.Show(m_session.Range().First);
  m_last.Show(m_session.Range().Last);
}

void TRangeToolbar::RangeFromChanged(const TMonth &month) {
  // Whether the session accepts the month or not, both range ends show its actual range
  // afterwards.
  const auto follow = qScopeGuard([this] { ShowRange(); });
  // A refused end month beeps, and the guard then restores the display.
  if (!m_session.SetRangeFirst(month))
    Beep();
}

void TRangeToolbar::RangeToChanged(const TMonth &month) {
  const auto follow = qScopeGuard([this] { ShowRange(); });
  if (!m_session.SetRangeLast(month))
    Beep();
}

void TRangeToolbar::spin_RangeMonth1TopClick() {
  // The top arrow moves the start of the range earlier, and the bottom arrow moves it later.
  if (const auto month = m_first.Step(false))
    RangeFromChanged(*month);
}

void TRangeToolbar::spin_RangeMonth1BottomClick() {
  if (const auto month = m_first.Step(true))
    RangeFromChanged(*month);
}

void TRangeToolbar::pan_RangeMonth1Click() {
  // The session is held while the month dialog is open, as with the month toolbar's panel.
  const TUserSession::THold hold(m_session);
  if (const auto month = m_first.Pick(this))
    RangeFromChanged(*month);
}

void TRangeToolbar::spin_RangeMonth2TopClick() {
  // Steps the end of the range one month earlier, then passes it to RangeToChanged.
  if (const auto month = m_last.Step(false))
    RangeToChanged(*month);
}

void TRangeToolbar::spin_RangeMonth2BottomClick() {
  if (const auto month = m_last.Step(true))
    RangeToChanged(*month);
}

void TRangeToolbar::pan_RangeMonth2Click() {
  // The session is held while the end month is picked and applied.
  const TUserSession::THold hold(m_session);
  if (const auto month = m_last.Pick(this))
    RangeToChanged(*month);
}

#pragma once

#include "General.h"
#include "Month.h"

#include <QStringList>
#include <QToolBar>
#include <functional>
#include <optional>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QToolButton;
class TCaptionPanel;
class TMonthSpin;
class TUserSession;

// The controls of one toolbar month: the label, the sunken bold caption and the spin arrows.
struct TMonthControls {
  QLabel *Label = nullptr;
  TCaptionPanel *Panel = nullptr;
  TMonthSpin *Spin = nullptr;

  void Add(QToolBar *bar, const QString &labelText, const QString &labelName, const QString &panelName,
           const QString &spinName);
  TMonth Month() const;
  // The spin carries the month and its caption names it.
  void Show(const TMonth &month);
  // The month one step away, or nothing at the spin's end (it beeps).
  std::optional<TMonth> Step(bool later);
  // The month the person picks in the Select Month dialog, or nothing.
  std::optional<TMonth> Pick(QWidget *owner) const;
  // Fixed sizes that fit the longest month name in the bold font.
  void Size(const QFontMetrics &bold, int height);
};

// The month toolbar of a user window: Jump To and the shown month. The spin and its caption only
// follow the session's shown month, so they can never run ahead of the calendar.
class TMonthToolbar : public QToolBar {
  Q_OBJECT
public:
  TMonthToolbar(TUserSession &session, QWidget *parent);

  void JumpToMonth(TJumpKind kind);
  // Shows the month the arrows or the caption chose.
  void CalendarMonthChanged(const TMonth &month);
  void SizePanels(const QFontMetrics &bold, int height);

  void mnu_JumpPopup();
  void spin_CalMonthTopClick();
  void spin_CalMonthBottomClick();
  void pan_CalMonthClick();

private:
  TUserSession &m_session;
  QToolButton *cmd_Jump;
  QMenu *mnu_Jump;
  QActionGroup *grp_Jump;
  QAction *act_Jump_This_Month;
  QAction *act_Jump_Last_Month;
  QAction *act_Jump_Next_Month;
  QAction *act_Jump_First_Recorded_Month;
  QAction *act_Jump_Last_Recorded_Month;
  TMonthControls m_month;
};

// The range toolbar of a user window: Display, Group and Range menus and the two ends of the
// range, which follow the session's range.
class TRangeToolbar : public QToolBar {
  Q_OBJECT
public:
  TRangeToolbar(TUserSession &session, QWidget *parent);

  // Display and Group belong to the chart only.
  void SetChartMenusEnabled(bool enabled);
  // The users the chart draws now, so the Group menu ticks them when it opens.
  void SetChartedUsers(std::function<QStringList()> charted) { m_chartedUsers = std::move(charted); }
  int ChartDisplay() const;
  // Checks the Display item of the quantity without drawing anything.
  void ShowChartDisplay(int display);

  void ApplyRange(TRangeKind kind);
  void mnu_RangePopup();
  void mnu_GroupPopup();
  void mnu_GroupUserClick();
  void SizePanels(const QFontMetrics &bold, int height);

  void RangeFromChanged(const TMonth &month);
  void RangeToChanged(const TMonth &month);
  void spin_RangeMonth1TopClick();
  void spin_RangeMonth1BottomClick();
  void pan_RangeMonth1Click();
  void spin_RangeMonth2TopClick();
  void spin_RangeMonth2BottomClick();
  void pan_RangeMonth2Click();

  QMenu *RangeMenu() const { return mnu_Range; }
  QMenu *GroupMenu() const { return mnu_Group; }
  QMenu *DisplayMenu() const { return mnu_Display; }

signals:
  // A Display item was chosen (0 Hours ... 9 Different Studies).
  void displayChosen(int display);
  // The Group ticks changed: the ticked users in menu order.
  void groupChanged(const QStringList &names);

private:
  void ShowRange();

  TUserSession &m_session;
  QToolButton *cmd_Display;
  QToolButton *cmd_Group;
  QToolButton *cmd_Range;
  QMenu *mnu_Display;
  QMenu *mnu_Group;
  QMenu *mnu_Range;
  QActionGroup *grp_Range;
  QActionGroup *grp_Display;
  QList<std::pair<QAction *, TRangeKind>> m_rangeActions;
  std::function<QStringList()> m_chartedUsers;
  TMonthControls m_first;
  TMonthControls m_last;
};

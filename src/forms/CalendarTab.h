#pragma once

#include "CalendarClass.h"
#include "Month.h"

#include <QWidget>
#include <memory>

class QDate;
class THtmlPanel;
class TStudyEditor;
class TUserSession;

// The Calendar tab: the month grid of the session's shown month and, at the right, the totals,
// partial-hour and goal panels. A click on a day opens the day dialog; the panels' links transfer
// the partial hour and set the goal. Everything shown follows the session's signals.
class TCalendarTab : public QWidget, public TCalendarOwner {
  Q_OBJECT
public:
  TCalendarTab(TUserSession &session, TStudyEditor &studies, QWidget *parent);
  ~TCalendarTab() override;

  TCalendar &Calendar() { return *m_calendar; }
  // The three side panels of the shown month.
  void RefreshMonthViews();

  // TCalendarOwner
  const TBaseDay &CalendarDayRecord(int day) const override;
  void EditDay(TCalendarDay *cell) override;
  void CalendarCaptionClick() override { emit captionClicked(); }

  void pan_Calendar2AnchorClick(const QString &href);
  void pan_Calendar3AnchorClick(const QString &href);

signals:
  // The month caption above the grid was clicked: the month toolbar's caption click.
  void captionClicked();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void MonthShown(const TMonth &month);
  void DaySaved(const QDate &date);

  TUserSession &m_session;
  TStudyEditor &m_studies;
  QWidget *pan_Calendar;
  QWidget *pangroup_Calendar;
  THtmlPanel *pan_Calendar1;
  THtmlPanel *pan_Calendar2;
  THtmlPanel *pan_Calendar3;
  std::unique_ptr<TCalendar> m_calendar;
};

// A column of three HTML panels at the right of a tab, above free space. Each panel is as tall
// as its text; when the tab is shorter than the column, the column scrolls rather than cutting
// the texts off.
QWidget *SidePanelGroup(const QString &name, QWidget *parent, const QString (&names)[3],
                        THtmlPanel *(&panels)[3]);

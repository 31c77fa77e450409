#pragma once

#include "BaseForm.h"

#include <QString>
#include <functional>
#include <memory>

class QLabel;
class QSpinBox;
class QTreeWidgetItem;
class TCalcButton;
class TCalendar;
class TCalendarDay;
class TDay;
class TDayData;
class THtmlStoreTree;
class THtmlTree;
class TStudyData;
class TTimeSpin;

// What the day dialog needs of the user window that opens it: its records, its calendar and the
// few window operations that run around an edit.
struct TDayEditHost {
  QWidget *Window = nullptr; // owner of the dialog; the dialog takes its font
  QString UserName;
  TCalendar *Calendar = nullptr; // the shown month, and the cell repainted after OK
  TDayData *DayData = nullptr;
  TStudyData *StudyData = nullptr;
  // The study dialog centred on `owner`; true when saved, with the new study's position.
  std::function<bool(QWidget *owner, int *newIndex)> AddStudy;
  std::function<bool(QWidget *owner, int index)> EditStudy;
  std::function<void()> RefreshMonthViews;
  std::function<void()> RefreshRangeViews;
  std::function<void()> FillManageTree;
};

// The day entry dialog: the day's time, the counts and the studies held that day.
class Tfrm_Day : public Tfrm_Base {
  Q_OBJECT
public:
  Tfrm_Day(const TDayEditHost &host, int year, int month, int day);
  ~Tfrm_Day() override;

  static constexpr int ClientWidth = 418;
  static constexpr int ClientHeight = 298;
  static constexpr int RowSpacing = 28;

  // The window that opened the dialog.
  const TDayEditHost &UserWindow;
  const int Year, Month, DayNumber;

  QLabel *lab_Time;
  TTimeSpin *spin_Time;
  QLabel *lab_Magazines;
  QSpinBox *spin_Magazines;
  QLabel *lab_Books;
  QSpinBox *spin_Books;
  QLabel *lab_Brochures;
  QSpinBox *spin_Brochures;
  QLabel *lab_Miscellaneous;
  QSpinBox *spin_Miscellaneous;
  QLabel *lab_ReturnVisits;
  QSpinBox *spin_ReturnVisits;
  QLabel *lab_Tracts;
  QSpinBox *spin_Tracts;
  QLabel *lab_SubsVideos;
  QSpinBox *spin_SubsVideos;
  QLabel *lab_Calc;
  TCalcButton *calc_Time;
  QLabel *lab_Studies;
  THtmlTree *tree_Studies;

  // Shows a day's record: the Subscriptions / Video Showings row for the year, the values and
  // the study list with the day's studies ticked.
  void Load(const TDay &day);
  // Writes the dialog's values into a day's record; the one of Subscriptions and Video Showings
  // that the year does not show keeps its value.
  void Store(TDay &day) const;

  // Whether the dialog shows the Video Showings count rather than Subscriptions (2016 on).
  bool ShowsVideoShowings() const { return Year >= 2016; }

  void calc_TimeButtonClick();
  void tree_StudiesAnchorClick(QTreeWidgetItem *node, const QString &href);

  // The study list as the study records fill and read it.
  THtmlStoreTree &StudyTree() { return *m_studyTree; }

protected:
  void showEvent(QShowEvent *event) override;

private:
  QSpinBox *AddCountRow(int row, const QString &caption, const QString &name, QLabel *&label);
  std::unique_ptr<THtmlStoreTree> m_studyTree;
};

// Opens the day dialog for a clicked calendar cell and, on OK, stores the day: the record is
// updated, the cell repainted at once, the day saved, and the month views, range views and
// Manage Studies tree refreshed through the host.
void EditDay(const TDayEditHost &host, TCalendarDay *cell);

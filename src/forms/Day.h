#pragma once

#include "BaseForm.h"

#include <QString>
#include <functional>
#include <memory>

class QDate;
class QLabel;
class QSpinBox;
class QTreeWidgetItem;
class TCalcButton;
class TDay;
struct TCountField;
class THtmlStoreTree;
class THtmlTree;
class TStudyData;
class TTimeSpin;
class TUserSession;

// What the day dialog needs of the user window that opens it: the user's session and the study
// editor it shares with Manage Studies.
struct TDayEditHost {
  QWidget *Window = nullptr; // owner of the dialog; the dialog takes its font
  QString UserName;
  TUserSession *Session = nullptr;
  // The study dialog centred on `owner`: the new study's position or 0; true when written.
  std::function<int(QWidget *owner)> AddStudy;
  std::function<bool(QWidget *owner, int position)> EditStudy;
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
  // The user's studies; nullptr without a session.
  TStudyData *StudyData() const;

protected:
  void showEvent(QShowEvent *event) override;

private:
  // The spin of a count that has a row of its own; null for the two that share one.
  QSpinBox *CountSpin(const TCountField &field) const;
  QSpinBox *AddCountRow(int row, const QString &caption, const QString &name, QLabel *&label);
  std::unique_ptr<THtmlStoreTree> m_studyTree;
};

// Opens the day dialog for a day of the shown month and, on OK, has the session save it under
// that date, whatever month is shown by then; the views follow the session's daySaved. The
// session is held while the dialog runs, so a failure inside it frees nothing the dialog uses.
void EditDay(const TDayEditHost &host, const QDate &date);

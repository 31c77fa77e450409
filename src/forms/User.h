#pragma once

#include "CalendarClass.h"
#include "Engine.h"
#include "SpinMonth.h"
#include "StoreOwner.h"

#include <QMainWindow>
#include <QTextDocument>
#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QListWidget;
class QMenu;
class QTabBar;
class QTabWidget;
class QTextEdit;
class QToolBar;
class QToolButton;
class QTreeWidgetItem;
class THtmlPanel;
class THtmlTree;
class TDayData;
class THtmlStoreTree;
class TMonthData;
class TStudyData;
class TUserData;
class Tfrm_Study;

// The window of one open user, a child of the main window's MDI area. It owns the user's table
// wrappers and the calendar, and holds the displayed month and the range of months that the
// views read. Its caption is the user's name.
class Tfrm_User : public QMainWindow, public TStoreOwner, public TCalendarOwner {
  Q_OBJECT
public:
  explicit Tfrm_User(const QString &userName, QWidget *parent = nullptr);
  ~Tfrm_User() override;

  // Loads the user record, checks the data version and the password, then loads the studies,
  // shows this month and applies the last range. True when the user opened.
  bool LoadUser();

  QString UserName() const override { return m_userName; }
  bool Failed() const override { return m_failed; }
  bool Unlocked() const { return m_unlocked; }
  int ChartDisplay() const { return m_chartDisplay; }
  void SetChartDisplay(int display) { m_chartDisplay = display; }

  // The displayed month: the calendar's (the zero month before the first month has been shown).
  TMonth Shown() const { return {m_calendar->Year, m_calendar->Month}; }
  int ShownYear() const { return m_calendar->Year; }
  int ShownMonth() const { return m_calendar->Month; }
  // The range chosen on the range toolbar.
  TMonthRange Range() const;
  TCalendar &Calendar() { return *m_calendar; }

  // What the calendar asks of its window.
  const TBaseDay &CalendarDayRecord(int day) const override;
  // Opens the day dialog for a clicked day cell.
  void EditDay(TCalendarDay *cell) override;
  void CalendarCaptionClick() override { pan_CalMonthClick(); }

  // Marks the window failed and closes it once the current event has been handled; from then on
  // nothing is loaded, saved or refreshed.
  void FailAndClose() override;

  // What the table wrappers ask of their window.
  TDbConnection &Connection() override { return m_connection; }
  void ShowTableError(const QString &message) override;
  void ShowInformation(const QString &message) override;
  void ShowProgress(const QString &text) override;
  bool CtrlHeldAtOpening() const override { return m_ctrlAtOpening; }
  bool AltHeldAtOpening() const override { return m_altAtOpening; }
  TScanChoice AskScanDatabase(bool daysTicked, bool monthsTicked) override;
  void SetNotesText(const QString &text);

  TDayData &DayData() { return *m_dayData; }
  TMonthData &MonthData() { return *m_monthData; }
  TStudyData &StudyData() { return *m_studyData; }
  TUserData &UserData() { return *m_userData; }

  // Jump kinds: 0 this month, 1 next month, 2 last month, 3 first recorded month, 4 last
  // recorded month.
  void JumpToMonth(int kind);
  void LoadMonth();
  void SaveMonth();
  void CalendarMonthChanged();
  void RefreshMonthViews();
  void RefreshRangeViews();
  void ApplyRange(int kind);
  void RangeFromChanged();
  void RangeToChanged();
  void SizeToolbarPanels();

  void GetSpinMonth(const TMonthSpin *spin, int &year, int &month) const;
  void SetSpinMonth(TMonthSpin *spin, TCaptionPanel *panel, int year, int month);
  void ShowSpinMonth(const TMonthSpin *spin, TCaptionPanel *panel);

  // Where the study dialog appears: centred on its owner, or on the main window.
  enum class TDialogPlace { OwnPosition, MainWindowCentre };
  // Adds a study; true with its position (from 1) when it was saved.
  bool AddStudy(QWidget *owner, TDialogPlace place, int *newIndex = nullptr);
  // Changes study `index` (from 1); true when it was saved.
  bool EditStudy(QWidget *owner, TDialogPlace place, int index);
  // Lets the user choose a month for a spin button; true when one was chosen (already stored in
  // the spin button and shown on its panel).
  bool PickMonth(TMonthSpin *spin, TCaptionPanel *panel);

  // Fills the Manage Studies tree afresh.
  void FillManageTree();

  QTextEdit *RichNotes() const { return rich_Notes; }
  // Right clicks on the widget pop up the main window's Edit menu (the notes, the slip pictures,
  // the chart and the review).
  void PopupEditMenu(QWidget *widget);

  // The size the window was given at creation; the MDI frame starts at it.
  QSize sizeHint() const override { return m_createdSize; }

  // Controls, named as the program names them (also their object names).
  QToolBar *toolbar_Month;
  QToolBar *toolbar_Range;
  QToolButton *cmd_Jump;
  QMenu *mnu_Jump;
  QAction *act_Jump_This_Month;
  QAction *act_Jump_Last_Month;
  QAction *act_Jump_Next_Month;
  QAction *act_Jump_First_Recorded_Month;
  QAction *act_Jump_Last_Recorded_Month;
  QActionGroup *grp_Jump;
  QLabel *pan_1;
  TCaptionPanel *pan_CalMonth;
  TMonthSpin *spin_CalMonth;

  QToolButton *cmd_Display;
  QToolButton *cmd_Group;
  QToolButton *cmd_Range;
  QMenu *mnu_Display;
  QMenu *mnu_Group;
  QMenu *mnu_Range;
  QLabel *pan_2;
  TCaptionPanel *pan_RangeMonth1;
  TMonthSpin *spin_RangeMonth1;
  QLabel *pan_3;
  TCaptionPanel *pan_RangeMonth2;
  TMonthSpin *spin_RangeMonth2;

  QWidget *pan_Main;
  QTabWidget *page_Control;
  QWidget *tab_Calendar;
  QWidget *tab_Notes;
  QWidget *tab_ServiceReport;
  QWidget *tab_StudyReport;
  QWidget *tab_ManageStudies;
  QWidget *tab_Chart;
  QWidget *tab_Review;

  QWidget *pan_Calendar;
  QWidget *pangroup_Calendar;
  THtmlPanel *pan_Calendar1;
  THtmlPanel *pan_Calendar2;
  THtmlPanel *pan_Calendar3;
  QTextEdit *rich_Notes;
  QWidget *pan_ServiceReport;
  QLabel *img_ServiceReport;
  QTabBar *tabset_ServiceReport;
  QWidget *pan_StudyReport;
  QLabel *img_StudyReport;
  QTabBar *tabset_StudyReport;
  THtmlTree *tree_ManageStudies;
  QWidget *pan_ChartArea;
  QWidget *pangroup_Chart;
  THtmlPanel *pan_Chart1;
  THtmlPanel *pan_Chart2;
  THtmlPanel *pan_Chart3;
  QTextEdit *rich_Review;
  QListWidget *list_Review;

  // Event handlers.
  void page_ControlChange(int index);
  void mnu_JumpPopup();
  void spin_CalMonthTopClick();
  void spin_CalMonthBottomClick();
  void pan_CalMonthClick();
  void spin_RangeMonth1TopClick();
  void spin_RangeMonth1BottomClick();
  void pan_RangeMonth1Click();
  void spin_RangeMonth2TopClick();
  void spin_RangeMonth2BottomClick();
  void pan_RangeMonth2Click();
  void rich_NotesChange();
  void pan_Calendar2AnchorClick(const QString &href);
  void pan_Calendar3AnchorClick(const QString &href);
  void tree_ManageStudiesAnchorClick(QTreeWidgetItem *node, const QString &href);
  void tree_ManageStudiesExpanding(QTreeWidgetItem *node);
  void tree_ManageStudiesCollapsed(QTreeWidgetItem *node);

  // The largest number of characters the notes of one month may hold.
  static constexpr int MaxNotesLength = 30000;

protected:
  void changeEvent(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void FormCreate();
  void CreateToolbars();
  void CreatePages();
  void SetShownMonth(int year, int month);
  void UpdateEditActions();
  // The month controls: an arrow step or a picked month, then the change that spin's month makes
  // (the displayed month, or one end of the range).
  void StepMonthSpin(TMonthSpin *spin, bool later);
  void PickMonthSpin(TMonthSpin *spin, TCaptionPanel *panel);
  void MonthSpinChanged(const TMonthSpin *spin);
  // The range's views and both of its captions after one end moved.
  void ShowRangeChange();
  // The partial-hour and goal panels of the displayed month.
  void ShowPartialHourAndGoal();
  // Caption, place and name look-up of the study dialog; index -1 when adding.
  void PrepareStudyDialog(Tfrm_Study &dialog, TDialogPlace place, const QString &caption, int index);

  QSize m_createdSize;
  TDbConnection m_connection;
  std::unique_ptr<TCalendar> m_calendar;
  std::unique_ptr<TDayData> m_dayData;
  std::unique_ptr<TMonthData> m_monthData;
  std::unique_ptr<TStudyData> m_studyData;
  std::unique_ptr<TUserData> m_userData;
  std::unique_ptr<THtmlStoreTree> m_manageTree;
  bool m_ctrlAtOpening = false;
  bool m_altAtOpening = false;
  QString m_userName;
  bool m_failed = false;
  bool m_unlocked = false;
  bool m_loadStarted = false;
  int m_chartDisplay = 0;

  // --- main window interface ---
public:
  enum class TUserTab { Calendar, Notes, ServiceReport, StudyReport, ManageStudies, Chart, Review };
  TUserTab currentTab() const;
  // A slip or the chart is shown: Ctrl+C copies a picture.
  bool hasCopyableImage() const;
  // Config changed: the Study Report tab, the font size (the notes 2 points larger), the toolbar
  // panels, the month and range views and the Manage Studies tree.
  void applySettings();
  // Stores the shown month's notes now; false after a failure (already shown to the person).
  bool saveNotes();
  // Inserts text at the notes' caret, replacing the selection, when the Notes tab is shown.
  void insertNotesText(const QString &text);
  // Selects the next match in the notes; false when there is none.
  bool findInNotes(const QString &text, QTextDocument::FindFlags flags);

protected:
  // The toolbar panels are sized once the window is shown in its frame.
  bool event(QEvent *event) override;
};

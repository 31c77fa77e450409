#pragma once

#include "General.h"
#include "SessionOwner.h"

#include <QMainWindow>
#include <QTextDocument>
#include <memory>

class QPrinter;
class QTabWidget;
class TCalendarTab;
class TChartTab;
class TManageStudiesTab;
class TMonthToolbar;
class TNotesTab;
class TRangeToolbar;
class TReportTab;
class TReviewTab;
class TStudyEditor;
class TUserData;
class TUserSession;
class TRangeChart;

// The window of one open user, a child of the main window's MDI area: a frame round the month
// and range toolbars and one widget per tab, all built from the user's session and refreshing
// themselves from its signals. Its caption is the user's name. The main window asks it only
// what is declared here.
class Tfrm_User : public QMainWindow, public TSessionOwner {
  Q_OBJECT
public:
  explicit Tfrm_User(const QString &userName, QWidget *parent = nullptr);
  ~Tfrm_User() override;

  // Opens the user through the session: version and password first, then the maintenance, the
  // studies, this month and the last range. True when opened; the window is then ready to show.
  bool LoadUser();

  QString UserName() const;
  bool Failed() const;
  bool Unlocked() const;
  // The password dialog's record.
  TUserData &UserData();
  TUserSession &Session() { return *m_session; }

  enum class TUserTab { Calendar, Notes, ServiceReport, StudyReport, ManageStudies, Chart, Review };
  TUserTab currentTab() const;
  void setCurrentTab(TUserTab tab);
  // A slip or the chart is shown: Ctrl+C copies a picture.
  bool hasCopyableImage() const;
  // Edit, Copy on a slip tab: the slip on the clipboard as a bitmap of the form's size and as
  // SVG; nothing on the other tabs.
  void copyImage();
  // Prints what the current tab shows (File, Print): the notes, the slips, or a message saying
  // why the tab cannot be printed. The printer keeps its choices from one job to the next.
  void printCurrentTab(QPrinter &printer);
  // Writes what the current tab shows to a file the user chooses (File, Export): the slips as
  // PDF or PNG, the notes and the review as PDF; the same refusals as printing.
  void exportCurrentTab();
  // The settings changed: the Study Report tab, the font size (the notes 2 points larger), the
  // toolbar panels, the month and range views and the Manage Studies tree.
  void applySettings();
  // Stores the shown month's notes now; false after a failure (already shown to the user).
  bool saveNotes();
  // At the notes' cursor, when the Notes tab is shown.
  void insertNotesText(const QString &text);
  // Selects the next match in the notes; false when there is none.
  bool findInNotes(const QString &text, QTextDocument::FindFlags flags);

  void JumpToMonth(TJumpKind kind);
  // Loads the shown month afresh.
  void LoadMonth();
  void RefreshMonthViews();
  void RefreshRangeViews();
  void ApplyRange(TRangeKind kind);
  void SizeToolbarPanels();
  int ChartDisplay() const;
  void SetChartDisplay(int display);
  // The range views as they stand, for printing, copying and export.
  TRangeChart *RangeChart() const;
  QTextDocument *ReviewDocument() const;

  // The size the window was given at creation; the MDI frame starts at it.
  QSize sizeHint() const override { return m_createdSize; }

  // TSessionOwner
  void ShowTableError(const QString &message) override;
  void ShowInformation(const QString &message) override;
  void ShowProgress(const QString &text) override;
  TScanChoice AskScanDatabase(bool daysTicked, bool monthsTicked) override;
  void ShowNewerVersion(const QString &appVer) override;
  bool AskPassword(const QString &userName, const QString &auth) override;

  void page_ControlChange(int index);

protected:
  void changeEvent(QEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void showEvent(QShowEvent *event) override;

private:
  void FormCreate();
  // The current tab has nothing to print or export: notes of blanks only, an empty slip.
  bool NothingShown() const;
  // Closes the window once the current event is handled, and only once no dialog of a flow
  // still runs: a failure inside a dialog must not free what the dialog uses.
  void CloseAfterFailure();

  QSize m_createdSize;
  std::unique_ptr<TUserSession> m_session;
  std::unique_ptr<TStudyEditor> m_studies;
  TMonthToolbar *toolbar_Month = nullptr;
  TRangeToolbar *toolbar_Range = nullptr;
  QWidget *pan_Main = nullptr;
  QTabWidget *page_Control = nullptr;
  TCalendarTab *tab_Calendar = nullptr;
  TNotesTab *tab_Notes = nullptr;
  TReportTab *tab_ServiceReport = nullptr;
  TReportTab *tab_StudyReport = nullptr;
  TManageStudiesTab *tab_ManageStudies = nullptr;
  TChartTab *tab_Chart = nullptr;
  TReviewTab *tab_Review = nullptr;
  bool m_loadStarted = false;
  bool m_closeScheduled = false;
  bool m_notesSaved = false;
};

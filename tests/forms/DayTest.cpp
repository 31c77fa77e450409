/*
 * Tests the day dialog as the user window drives it. A real user session runs on a temporary
 * folder, and a calendar on a shown panel opens the dialog for a clicked cell. Dialog and
 * message-box handlers act in place of the person. The fixture logs the session's daySaved and
 * studiesChanged signals and the host's add and edit callbacks, so tests can check the order of
 * events. Stored days are read back through a fresh TDayData to see what reached the table. Clock,
 * locale and two settings are fixed for every test and restored afterwards.
 */
#include "Day.h"

#include "CalendarClass.h"
#include "CalendarLogic.h"
#include "Clock.h"
#include "ClockSpin.h"
#include "ConfigClass.h"
#include "DayData.h"
#include "FakeStoreOwner.h"
#include "GuiGeneral.h"
#include "HtmlTree.h"
#include "MessageBox.h"
#include "StudyData.h"
#include "TestSupport.h"
#include "TimeCalc.h"
#include "TimeSpin.h"
#include "UserSession.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Restores the global settings the dialog reads.
class TSettingsGuard {
public:
  // Both settings are forced off, so no test depends on what an earlier one left; the destructor
  // also clears the dialog and message-box handlers.
  TSettingsGuard() : m_showDeleted(Config.ShowDeleted), m_future(Config.AllowEditFuture) {
    Config.ShowDeleted = false;
    Config.AllowEditFuture = false;
  }
  ~TSettingsGuard() {
    Config.ShowDeleted = m_showDeleted;
    Config.AllowEditFuture = m_future;
    SetDialogHandler({});
    SetMessageBoxHandler({});
  }

private:
  bool m_showDeleted, m_future;
};

// The person at the screen as the session sees it: table errors are recorded.
class TQuietPerson : public TSessionOwner {
public:
  // Table errors are collected so tests can assert there were none, and every question gets a
  // fixed answer, so the session never waits.
  void ShowTableError(const QString &message) override { Errors << message; }
  void ShowInformation(const QString &) override {}
  void ShowProgress(const QString &) override {}
  TScanChoice AskScanDatabase(bool, bool) override { return {}; }
  void ShowNewerVersion(const QString &) override {}
  bool AskPassword(const QString &, const QString &) override { return true; }
  QStringList Errors;
};

// A user window as the day dialog sees it: a real session on a temporary folder, a calendar on a
// panel, and a log of what the session announces while the dialog runs.
class DayDialogTest : public ::testing::Test, public TCalendarOwner {
protected:
  // The UK locale gives the weekday-day-month-year caption checked below, and the clock stands at
  // 20 June 2011, later than every date the tests edit.
  DayDialogTest() : locale(QLocale(QLocale::English, QLocale::UnitedKingdom)), clock(QDate(2011, 6, 20)) {}

  void SetUp() override {
    panel.resize(420, 320);
    panel.show();
    // The session must open before any study or day can be written.
    ASSERT_TRUE(session.Open(false, false));
    ShowMonth(2010, 3);
    annId = AddStudy(QStringLiteral("Anna"));
    bertId = AddStudy(QStringLiteral("Bert"));
    QObject::connect(&session, &TUserSession::daySaved, &panel, [this](const QDate &date) {
      Log << QStringLiteral("day saved ") + date.toString(Qt::ISODate);
    });
    QObject::connect(&session, &TUserSession::studiesChanged, &panel,
                     [this] { Log << QStringLiteral("studies changed"); });

    host.Window = &panel;
    host.UserName = QStringLiteral("Ann");
    host.Session = &session;
    // Logs "add", adds a study named Dora and returns studies.Count.
    host.AddStudy = [this](QWidget *) {
      Log << QStringLiteral("add");
      AddStudy(QStringLiteral("Dora"));
      return studies.Count;
    };
    // Logs the edit, marks the study Deleted when HideOnEdit is set and saves it through the
    // session, which the log then shows as "studies changed".
    host.EditStudy = [this](QWidget *, int index) {
      Log << QStringLiteral("edit ") + studies.Studies[index].Name;
      TStudy study = studies.Studies[index];
      study.Deleted = HideOnEdit;
      return session.UpdateStudy(index, study);
    };
  }

  void ShowMonth(int year, int month) {
    session.ShowMonth({year, month});
    calendar.Year = year;
    calendar.Month = month;
    calendar.Refresh();
  }
  int AddStudy(const QString &name) {
    const int position = session.AddStudy(TStudy{name, {}, {}, -1, false, {}, {}});
    // A position of 0 or less is taken as failure and gives -1; otherwise the ID is read at that
    // position.
    return position > 0 ? studies.Studies[position].ID : -1;
  }
  // Saves a day of the shown month as the dialog's OK does.
  void SaveDay(int day, const TDay &record) { session.SaveDay(session.Shown().Day(day), record); }
  // Matches the name between a closing and an opening angle bracket in the row's HTML, so "Ann"
  // does not match "Anna".
  QTreeWidgetItem *NodeNamed(Tfrm_Day &dialog, const QString &name) {
    for (int i = 0; i < dialog.tree_Studies->topLevelItemCount(); ++i)
      if (THtmlTree::NodeText(dialog.tree_Studies->topLevelItem(i))
              .contains(QLatin1Char('>') + name + QLatin1Char('<')))
        return dialog.tree_Studies->topLevelItem(i);
    return nullptr;
  }
  // The day as the table holds it, read by a fresh wrapper.
  TDay Stored(int day) { return StoredAt(session.Shown().Day(day)); }
  // A separate owner and TDayData on the same folder read the month from disk, so the result shows
  // what was saved rather than the session's copy.
  TDay StoredAt(const QDate &date) {
    TFakeStoreOwner owner(folder.path());
    TDayData fresh(owner);
    fresh.LoadDays(TMonth::Of(date));
    return fresh.Days[date.day()];
  }

  // TCalendarOwner
  const TBaseDay &CalendarDayRecord(int day) const override { return session.DayData().Days[day]; }
  // A clicked cell opens the day dialog for that day of the calendar's month through the free
  // EditDay and the host.
  void EditDay(TCalendarDay *cell) override {
    ::EditDay(host, QDate(calendar.Year, calendar.Month, cell->Day));
  }
  void CalendarCaptionClick() override {}

  TLocaleOverride locale;
  TClockOverride clock;
  TSettingsGuard settings;
  TTempFolder folder;
  TQuietPerson person;
  TUserSession session{QStringLiteral("Ann"), folder.path(), person};
  TDayData &days = session.DayData();
  TStudyData &studies = session.StudyData();
  QWidget panel;
  TCalendar calendar{this, &panel};
  TDayEditHost host;
  QStringList Log;
  // When true, editing a study through the host hides it.
  bool HideOnEdit = true;
  int annId = 0, bertId = 0;
};

TEST_F(DayDialogTest, SubscriptionsOrVideoShowingsRowFollowsTheYear) {
  struct Case {
    int year;
    int subscriptions, videoShowings;
    const char *label; // empty: the row is hidden
    int shown;
  } cases[] = {
      {2010, 0, 0, "", 0}, {2010, 2, 0, "&Subscriptions:", 2}, {2003, 0, 4, "&Subscriptions:", 0},
      {2004, 0, 4, "", 0}, {2015, 1, 4, "&Subscriptions:", 1}, {2016, 5, 3, "&Video Showings:", 3},
  };
  // Per the cases, from 2016 the row holds video showings. In 2003 it shows subscriptions even at
  // 0. In 2004, 2010 and 2015 it shows only when the day has subscriptions.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.year);
    TDay day;
    day.Subscriptions = c.subscriptions;
    day.VideoShowings = c.videoShowings;
    Tfrm_Day dialog(host, c.year, 3, 15);
    dialog.Load(day);
    const bool hidden = QString::fromLatin1(c.label).isEmpty();
    EXPECT_EQ(dialog.lab_SubsVideos->isHidden(), hidden);
    EXPECT_EQ(dialog.spin_SubsVideos->isHidden(), hidden);
    // A hidden row makes the dialog 28 pixels shorter, 270 instead of 298, at the same width of
    // 418.
    EXPECT_EQ(dialog.height(), hidden ? 298 - 28 : 298);
    EXPECT_EQ(dialog.width(), 418);
    if (!hidden) {
      EXPECT_EQ(dialog.lab_SubsVideos->text(), QString::fromLatin1(c.label));
      EXPECT_EQ(dialog.spin_SubsVideos->value(), c.shown);
    }
    // The count the row does not show keeps its value; a hidden row stores no subscriptions.
    dialog.spin_SubsVideos->setValue(7);
    TDay stored = day;
    dialog.Store(stored);
    // The spin set to 7 writes VideoShowings from 2016 on and Subscriptions before. Before 2016 a
    // hidden row writes 0; the other count passes through from the loaded day.
    if (c.year >= 2016) {
      EXPECT_EQ(stored.VideoShowings, 7);
      EXPECT_EQ(stored.Subscriptions, c.subscriptions);
    } else {
      EXPECT_EQ(stored.Subscriptions, hidden ? 0 : 7);
      EXPECT_EQ(stored.VideoShowings, c.videoShowings);
    }
  }
}

TEST_F(DayDialogTest, HiddenRowShrinksTheStudyListWithTheDialog) {
  Tfrm_Day withoutRow(host, 2010, 3, 15);
  withoutRow.Load(TDay());
  withoutRow.show();
  Tfrm_Day withRow(host, 2003, 3, 15);
  withRow.Load(TDay());
  withRow.show();
  // The study list loses the same 28 pixels of height, 169 to 141, and OK's bottom tracks the
  // dialog's height less the 8-pixel margin and one pixel.
  EXPECT_EQ(withoutRow.tree_Studies->geometry(), QRect(201, 72, 201, 169 - 28));
  EXPECT_EQ(withRow.tree_Studies->geometry(), QRect(201, 72, 201, 169));
  // The buttons stay at the bottom of the shorter dialog.
  EXPECT_EQ(withoutRow.cmd_OK->geometry().bottom(), 270 - 8 - 1);
  EXPECT_EQ(withRow.cmd_OK->geometry().bottom(), 298 - 8 - 1);
}

TEST_F(DayDialogTest, CaptionCountsAndHeldStudiesAreShown) {
  TDay day;
  day.Hours = 2;
  day.Minutes = 45;
  day.Magazines = 3;
  day.Tracts = 9;
  // A day's studies are IDs, each followed by a bar.
  day.Studies = QString::number(bertId) + QLatin1Char('|');
  Tfrm_Day dialog(host, 2010, 3, 15);
  dialog.Load(day);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Monday, 15 March 2010 (Ann)"));
  EXPECT_EQ(dialog.spin_Time->text(), QStringLiteral("2:45"));
  EXPECT_EQ(dialog.spin_Magazines->value(), 3);
  EXPECT_EQ(dialog.spin_Tracts->value(), 9);
  EXPECT_EQ(dialog.spin_Books->maximum(), 9999);
  EXPECT_EQ(dialog.calc_Time->height(), dialog.spin_Time->height());
  // Row 0 is the New Study row, then one row per study.
  ASSERT_EQ(dialog.tree_Studies->topLevelItemCount(), 3); // New Study, Anna, Bert
  EXPECT_FALSE(THtmlTree::IsTicked(NodeNamed(dialog, QStringLiteral("Anna"))));
  EXPECT_TRUE(THtmlTree::IsTicked(NodeNamed(dialog, QStringLiteral("Bert"))));

  // The time spin steps as the day dialog relies on.
  for (const auto &[key, expected] : {std::pair{Qt::Key_Up, "1:30"}, std::pair{Qt::Key_Down, "1:00"}}) {
    dialog.spin_Time->SetText(QStringLiteral("1:10"));
    QTest::keyClick(dialog.spin_Time, key);
    EXPECT_EQ(dialog.spin_Time->text(), QString::fromLatin1(expected));
  }
}

TEST_F(DayDialogTest, OkHasTheSessionSaveTheDayOfTheDialog) {
  TCalendarDay *cell = calendar.CellOfDay(12);
  ASSERT_NE(cell, nullptr);
  // Day 12 has no mark colour before the edit.
  EXPECT_FALSE(DayMarkColor(days.Days[12]).isValid());
  SetDialogHandler([&](QDialog &dialog) {
    auto &day = dynamic_cast<Tfrm_Day &>(dialog);
    day.spin_Time->SetText(QString());
    // "1.5" is read as decimal hours and stored as 1 hour 30 minutes.
    QTest::keyClicks(day.spin_Time, QStringLiteral("1.5"));
    day.spin_Magazines->setValue(2);
    day.tree_Studies->SetTicked(NodeNamed(day, QStringLiteral("Anna")), true);
    Log << QStringLiteral("dialog");
    return int(QDialog::Accepted);
  });
  // The click runs the dialog through the handler; Accepted makes the session save the day, so the
  // log shows "dialog" before "day saved".
  QTest::mouseClick(cell, Qt::LeftButton);

  EXPECT_EQ(Log, (QStringList{QStringLiteral("dialog"), QStringLiteral("day saved 2010-03-12")}));
  const TDay &record = days.Days[12];
  EXPECT_EQ(record.Hours, 1);
  EXPECT_EQ(record.Minutes, 30);
  EXPECT_EQ(record.Magazines, 2);
  EXPECT_EQ(record.Studies, QString::number(annId) + QLatin1Char('|'));

  // The disk copy must match what the session holds in memory.
  const TDay stored = Stored(12);
  EXPECT_EQ(stored.Hours, 1);
  EXPECT_EQ(stored.Minutes, 30);
  EXPECT_EQ(stored.Magazines, 2);
  EXPECT_EQ(stored.Studies, record.Studies);
  EXPECT_TRUE(person.Errors.isEmpty());
}

TEST_F(DayDialogTest, ADayIsSavedForTheDateItsDialogWasOpenedFor) {
  SetDialogHandler([&](QDialog &shown) {
    dynamic_cast<Tfrm_Day &>(shown).spin_Magazines->setValue(6);
    // A month change handled while the dialog is up, as a click queued during a stall is.
    session.ShowMonth({2010, 4});
    return int(QDialog::Accepted);
  });
  QTest::mouseClick(calendar.CellOfDay(12), Qt::LeftButton);
  EXPECT_EQ(Log, QStringList{QStringLiteral("day saved 2010-03-12")});
  EXPECT_EQ(StoredAt(QDate(2010, 3, 12)).Magazines, 6);
  EXPECT_EQ(StoredAt(QDate(2010, 4, 12)).Magazines, 0);
  EXPECT_EQ(days.Days[12].Magazines, 0) << "the day 12 shown now is April's";
}

TEST_F(DayDialogTest, CalculatorAddsItsSpanAndRefusesEqualTimes) {
  QStringList warnings;
  SetMessageBoxHandler([&](const TMessageRecord &message) {
    warnings << message.text;
    return QMessageBox::Ok;
  });
  Tfrm_Day dialog(host, 2010, 3, 15);
  dialog.Load(TDay());
  dialog.spin_Time->SetText(QStringLiteral("2:45"));

  // First run: start = stop is refused and the calculator stays open; the user then cancels.
  // Second run: the opening times, OK.
  int runs = 0;
  // In the first run Start is set to 12, equal to the stop time, so OK warns and keeps the
  // calculator open; the handler then cancels, leaving 2:45. The second run, through the clicked
  // signal, accepts the opening times, and 2:45 + 2:30 = 5:15.
  SetDialogHandler([&](QDialog &shown) {
    auto &calc = dynamic_cast<Tfrm_TimeCalc &>(shown);
    EXPECT_EQ(calc.parentWidget(), &dialog);
    if (++runs == 1) {
      calc.show();
      calc.spin_Start->SetValue(12);
      calc.cmd_OK->click();
      EXPECT_TRUE(calc.isVisible());
      EXPECT_NE(calc.result(), int(QDialog::Accepted));
      return int(QDialog::Rejected);
    }
    calc.cmd_OK->click();
    return calc.result();
  });
  dialog.calc_TimeButtonClick();
  EXPECT_EQ(warnings, QStringList{QStringLiteral("The start time must be earlier than the stop time.")});
  EXPECT_EQ(dialog.spin_Time->text(), QStringLiteral("2:45"));
  emit dialog.calc_Time->clicked();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(dialog.spin_Time->text(), QStringLiteral("5:15"));

  // A sum past the largest time stops there with its minutes, as the box would store it typed.
  dialog.spin_Time->SetText(QStringLiteral("998:00"));
  // 998:00 plus 23:59 would be 1021:59; Store yields 999 hours 59 minutes instead.
  SetDialogHandler([&](QDialog &shown) {
    auto &calc = dynamic_cast<Tfrm_TimeCalc &>(shown);
    calc.spin_Start->SetValue(0);
    calc.spin_Stop->SetValue(23 + 59 / 60.0);
    calc.cmd_OK->click();
    return calc.result();
  });
  dialog.calc_TimeButtonClick();
  TDay stored;
  dialog.Store(stored);
  EXPECT_EQ(stored.Hours, 999);
  EXPECT_EQ(stored.Minutes, 59);
}

TEST_F(DayDialogTest, StudyEditedToHiddenLeavesTheListUnlessTheDayHoldsIt) {
  TDay held;
  held.Hours = 1;
  held.Studies = QString::number(annId) + QLatin1Char('|');
  SaveDay(12, held);
  calendar.Arrange();

  SetDialogHandler([&](QDialog &shown) {
    auto &dialog = dynamic_cast<Tfrm_Day &>(shown);
    // Editing hides each study. Bert, not held by the day, leaves the list. Anna, held by it,
    // stays ticked and is drawn with StudyColorHtml(true).
    emit dialog.tree_Studies->anchorClicked(NodeNamed(dialog, QStringLiteral("Bert")),
                                            QStringLiteral("edit"));
    emit dialog.tree_Studies->anchorClicked(NodeNamed(dialog, QStringLiteral("Anna")),
                                            QStringLiteral("edit"));
    EXPECT_EQ(NodeNamed(dialog, QStringLiteral("Bert")), nullptr);
    QTreeWidgetItem *anna = NodeNamed(dialog, QStringLiteral("Anna"));
    EXPECT_NE(anna, nullptr);
    if (anna) {
      EXPECT_TRUE(THtmlTree::IsTicked(anna));
      EXPECT_TRUE(THtmlTree::NodeText(anna).contains(StudyColorHtml(true)));
    }
    return int(QDialog::Accepted);
  });
  QTest::mouseClick(calendar.CellOfDay(12), Qt::LeftButton);

  // Entry 0 is the save made by SaveDay above, and each edit is followed by the session's
  // studiesChanged.
  EXPECT_EQ(Log.mid(1, 4), (QStringList{QStringLiteral("edit Bert"), QStringLiteral("studies changed"),
                                        QStringLiteral("edit Anna"), QStringLiteral("studies changed")}));
  EXPECT_TRUE(studies.Studies[studies.FindByName(QStringLiteral("Anna")).Position].Deleted);
  // Though hidden, Anna stays among the day's stored studies.
  EXPECT_EQ(Stored(12).Studies, QString::number(annId) + QLatin1Char('|'));
}

// Names holding mark-up characters (pasted, or kept from an older version) are studies like any
// other: each row shows its name as typed, the day's study is ticked, a study ticked is saved with
// the day, and the edit link opens the study it belongs to.
TEST_F(DayDialogTest, StudyNamesWithMarkupCharactersAreShownTickedSavedAndEdited) {
  const QString carlName = QStringLiteral("Carl <Dunn>");
  const QString fishName = QStringLiteral("Fish & \"Chips\" <b>");
  const int carl = AddStudy(carlName);
  const int fish = AddStudy(fishName);
  TDay day;
  day.Hours = 1;
  day.Studies = QString::number(carl) + QLatin1Char('|');
  SaveDay(12, day);
  calendar.Arrange();
  // Studies stay visible on edit here, so the edited row can still be checked.
  HideOnEdit = false;

  // Compares the row's rendered plain text with the raw name, so a match requires the name's
  // mark-up characters to have been escaped in the row's HTML.
  const auto rowShowing = [](Tfrm_Day &dialog, const QString &name) -> QTreeWidgetItem * {
    for (int i = 0; i < dialog.tree_Studies->topLevelItemCount(); ++i) {
      QTreeWidgetItem *item = dialog.tree_Studies->topLevelItem(i);
      QTextDocument shown;
      shown.setHtml(THtmlTree::NodeText(item));
      if (shown.toPlainText() == name)
        return item;
    }
    return nullptr;
  };
  SetDialogHandler([&](QDialog &shown) {
    auto &dialog = dynamic_cast<Tfrm_Day &>(shown);
    QTreeWidgetItem *carlRow = rowShowing(dialog, carlName);
    QTreeWidgetItem *fishRow = rowShowing(dialog, fishName);
    EXPECT_NE(carlRow, nullptr);
    EXPECT_NE(fishRow, nullptr);
    if (!carlRow || !fishRow)
      return int(QDialog::Rejected);
    EXPECT_TRUE(THtmlTree::IsTicked(carlRow));
    EXPECT_FALSE(THtmlTree::IsTicked(fishRow));
    dialog.tree_Studies->SetTicked(fishRow, true);
    emit dialog.tree_Studies->anchorClicked(fishRow, QStringLiteral("edit"));
    EXPECT_TRUE(THtmlTree::IsTicked(fishRow));
    return int(QDialog::Accepted);
  });
  Log.clear();
  QTest::mouseClick(calendar.CellOfDay(12), Qt::LeftButton);

  ASSERT_FALSE(Log.isEmpty());
  ASSERT_FALSE(Log.isEmpty());
  // The edit link opened the study whose row was clicked, and the saved day holds both IDs, Carl's
  // then Fish's.
  EXPECT_EQ(Log.first(), QStringLiteral("edit ") + fishName);
  const QString held = QString::number(carl) + QLatin1Char('|') + QString::number(fish) + QLatin1Char('|');
  EXPECT_EQ(days.Days[12].Studies, held);
  EXPECT_EQ(Stored(12).Studies, held);
  EXPECT_TRUE(person.Errors.isEmpty());
}

TEST_F(DayDialogTest, CancelAfterAddingAStudyLeavesTheDayAsItWas) {
  TDay held;
  held.Magazines = 4;
  // This save puts "day saved" first in the log, ahead of the dialog's add.
  SaveDay(12, held);
  SetDialogHandler([&](QDialog &shown) {
    auto &dialog = dynamic_cast<Tfrm_Day &>(shown);
    // Row 0 carries only an "add" anchor; adding appends Dora as the last row with an unticked
    // box.
    QTreeWidgetItem *newStudy = dialog.tree_Studies->topLevelItem(0);
    EXPECT_EQ(THtmlTree::AnchorsOf(newStudy), QStringList{QStringLiteral("add")});
    emit dialog.tree_Studies->anchorClicked(newStudy, QStringLiteral("add"));
    QTreeWidgetItem *dora = NodeNamed(dialog, QStringLiteral("Dora"));
    EXPECT_EQ(dora, dialog.tree_Studies->topLevelItem(dialog.tree_Studies->topLevelItemCount() - 1));
    EXPECT_TRUE(THtmlTree::HasCheckBox(dora));
    EXPECT_FALSE(THtmlTree::IsTicked(dora));
    dialog.spin_Magazines->setValue(9);
    return int(QDialog::Rejected);
  });
  QTest::mouseClick(calendar.CellOfDay(12), Qt::LeftButton);

  // Cancel saves no day, so the only save is the one above, yet Dora stays: the add went through
  // the session at once, as "studies changed" shows.
  EXPECT_EQ(Log, (QStringList{QStringLiteral("day saved 2010-03-12"), QStringLiteral("add"),
                              QStringLiteral("studies changed")}));
  const TStudyLookup dora = studies.FindByName(QStringLiteral("Dora"));
  ASSERT_TRUE(dora.Found());
  EXPECT_GT(dora.ID, 0);
  EXPECT_EQ(days.Days[12].Magazines, 4);
  EXPECT_TRUE(days.Days[12].Studies.isEmpty());
  EXPECT_EQ(Stored(12).Magazines, 4);
}

// A study that cannot be saved from the dialog closes the user window, and the open dialog is
// freed with it: the edit ends there without touching the dialog, the day or the views.
TEST_F(DayDialogTest, WindowClosedWhileTheDialogIsOpenEndsTheEdit) {
  // The window is a separate heap widget, so the handler can delete it while the dialog runs; the
  // QPointer turning null shows the dialog went with it.
  auto *window = new QWidget;
  host.Window = window;
  QPointer<QDialog> shownDialog;
  SetDialogHandler([&](QDialog &shown) {
    shownDialog = &shown;
    dynamic_cast<Tfrm_Day &>(shown).spin_Magazines->setValue(5);
    delete window;
    return int(QDialog::Accepted);
  });
  QTest::mouseClick(calendar.CellOfDay(12), Qt::LeftButton);

  EXPECT_TRUE(shownDialog.isNull());
  EXPECT_TRUE(Log.isEmpty());
  // Nothing was saved: no log entry, and day 12 still has 0 magazines in memory and on disk.
  EXPECT_EQ(days.Days[12].Magazines, 0);
  EXPECT_EQ(Stored(12).Magazines, 0);
}

} // namespace

namespace {

// The calculator's label shortcut runs it exactly once; the button is no tab stop.
TEST_F(DayDialogTest, CalculatorShortcutRunsItOnce) {
  Tfrm_Day dialog(host, 2010, 3, 15);
  dialog.Load(TDay());
  dialog.show();
  dialog.activateWindow();
  // The Alt+C shortcut is sent only once the dialog is the active window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  int runs = 0;
  SetDialogHandler([&](QDialog &shown) {
    EXPECT_NE(dynamic_cast<Tfrm_TimeCalc *>(&shown), nullptr);
    ++runs;
    return int(QDialog::Rejected);
  });
  QTest::keyClick(&dialog, Qt::Key_C, Qt::AltModifier);
  // The short wait lets a queued second run happen before runs is checked.
  QTest::qWait(20);
  EXPECT_EQ(runs, 1);
  // Focus lands in the time box once the calculator closes.
  EXPECT_TRUE(dialog.spin_Time->hasFocus());

  // Tabbing through the dialog never lands on the button.
  for (int i = 0; i < 12; ++i) {
    // Twelve Tab presses walk the focus chain; the calculator button must never receive focus, and
    // no press runs the calculator again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), dialog.calc_Time);
  }
  EXPECT_EQ(runs, 1);
}

} // namespace

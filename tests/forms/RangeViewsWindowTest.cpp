// The chart, the review and the range toolbar of real user windows in a real main window, over
// users written by the data generator: the Group menu from the open windows, the Display choice,
// the Range marks and the review box.

#include "Clock.h"
#include "DayData.h"
#include "MainTestFixture.h"
#include "RangeChart.h"
#include "User.h"
#include "UserData.h"
#include "UserSession.h"
#include "UserToolbars.h"
#include "generate_data.h"

#include <QDir>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QValueAxis>
#include <gtest/gtest.h>

namespace {

#define EXPECT_TEXT(a, b) EXPECT_EQ(QString(a).toStdString(), QString(b).toStdString())

class RangeViewsWindowTest : public TMainFixture {
protected:
  // Six users of two years each, all open; Ann's window in front.
  void OpenUsers(int count) {
    m_names = GenerateData(m_data.path(), count, 2);
    ASSERT_EQ(m_names.size(), count);
    m_names.sort();
    Tfrm_Main &main = StartMain();
    for (const QString &name : std::as_const(m_names))
      ASSERT_TRUE(main.OpenUserWindow(name));
    m_user = main.FindUserWindow(m_names.first());
    ASSERT_NE(m_user, nullptr);
  }
  TRangeToolbar *Toolbar() { return Named<TRangeToolbar>(m_user, "toolbar_Range"); }
  QMenu *Group() {
    QMenu *menu = Toolbar()->GroupMenu();
    emit menu->aboutToShow();
    return menu;
  }
  QString Panel(const char *name) { return Named<QLabel>(m_user, name)->text(); }

  TClockOverride m_clock{QDateTime(QDate(2011, 3, 15), QTime(10, 0))};
  TLocaleOverride m_locale{QLocale(QLocale::English, QLocale::UnitedStates)};
  QStringList m_names;
  Tfrm_User *m_user = nullptr;
};

TEST_F(RangeViewsWindowTest, GroupTicksOverlayAtMostFourOtherUsersInMenuOrder) {
  OpenUsers(6);
  TRangeChart *chart = m_user->RangeChart();
  ASSERT_EQ(chart->Series().size(), 1);
  EXPECT_FALSE(chart->chart()->legend()->isVisible());

  QMenu *group = Group();
  ASSERT_EQ(group->actions().size(), 5);
  for (QAction *item : group->actions())
    EXPECT_NE(item->text(), m_names.first());
  // Two ticked: three lines, a legend and the figures in the lines' colours.
  group->actions()[1]->trigger();
  group->actions()[3]->trigger();
  ASSERT_EQ(chart->Series().size(), 3);
  EXPECT_EQ(chart->Series()[1]->name(), m_names[2]);
  EXPECT_EQ(chart->Series()[2]->name(), m_names[4]);
  EXPECT_TRUE(chart->chart()->legend()->isVisible());
  const QString total = Panel("pan_Chart2");
  for (const QLineSeries *series : chart->Series())
    EXPECT_TRUE(
        total.contains(QStringLiteral("<font color=\"#%1\">").arg(series->color().name().mid(1).toUpper())))
        << total.toStdString();
  // Reopened, the menu ticks what is charted; unticking both leaves this user alone.
  group = Group();
  EXPECT_TRUE(group->actions()[1]->isChecked());
  EXPECT_FALSE(group->actions()[0]->isChecked());
  group->actions()[1]->trigger();
  group->actions()[3]->trigger();
  EXPECT_EQ(chart->Series().size(), 1);
  EXPECT_FALSE(chart->chart()->legend()->isVisible());
  EXPECT_TRUE(Panel("pan_Chart2").contains(QStringLiteral("<font>")));

  // All five ticked: this user and the first four in menu order.
  group = Group();
  for (QAction *item : group->actions())
    item->trigger();
  ASSERT_EQ(chart->Series().size(), 5);
  EXPECT_EQ(chart->Series()[4]->name(), m_names[4]);
}

TEST_F(RangeViewsWindowTest, GroupMenuWithoutOtherWindowsSaysSo) {
  OpenUsers(2);
  ASSERT_TRUE(Main().CloseUserWindow(m_names[1]));
  QMenu *group = Group();
  ASSERT_EQ(group->actions().size(), 1);
  EXPECT_TEXT(group->actions()[0]->text(), QStringLiteral("No other users currently open."));
  EXPECT_FALSE(group->actions()[0]->isEnabled());
}

TEST_F(RangeViewsWindowTest, DisplayChoiceRedrawsTheChartAndItsPanels) {
  OpenUsers(1);
  Named<QAction>(m_user, "act_Display_Magazines")->trigger();
  EXPECT_EQ(m_user->ChartDisplay(), 1);
  EXPECT_TEXT(m_user->RangeChart()->ValueAxis()->titleText(), QStringLiteral("Magazines"));
  EXPECT_TRUE(Panel("pan_Chart2").startsWith(QStringLiteral("<b><u>Total Magazines:</u></b>")));
  EXPECT_TEXT(Panel("pan_Chart1"), QStringLiteral("<b><u>Months Shown:</u></b><br><br>12"));
  EXPECT_EQ(m_user->RangeChart()->ValueAxis()->min(), 0.0);

  // Display and Group belong to the chart; the Review tab leaves only the Range menu.
  m_user->setCurrentTab(Tfrm_User::TUserTab::Review);
  EXPECT_FALSE(Named<QWidget>(m_user, "cmd_Display")->isEnabled());
  EXPECT_FALSE(Named<QWidget>(m_user, "cmd_Group")->isEnabled());
  EXPECT_TRUE(Named<QWidget>(m_user, "cmd_Range")->isEnabled());
  m_user->setCurrentTab(Tfrm_User::TUserTab::Chart);
  EXPECT_TRUE(Named<QWidget>(m_user, "cmd_Display")->isEnabled());
}

TEST_F(RangeViewsWindowTest, RangeMenuMarksTheKindAndStoresOnlyItsOwnChoice) {
  OpenUsers(1);
  Named<QAction>(m_user, "act_Range_This_Service_Year")->trigger();
  EXPECT_EQ(m_user->UserData().LastRange, rkThisServiceYear);
  EXPECT_EQ(m_user->Session().Range(), (TMonthRange{TMonth{2010, 9}, TMonth{2011, 8}}));
  emit Toolbar()->RangeMenu()->aboutToShow();
  EXPECT_TRUE(Named<QAction>(m_user, "act_Range_This_Service_Year")->isChecked());
  // The months ahead are charted and reviewed, and the averages say they are left out.
  EXPECT_EQ(m_user->RangeChart()->Series()[0]->count(), 12);
  EXPECT_TRUE(Panel("pan_Chart3")
                  .endsWith(QStringLiteral("<br><i>Note: Averages do not include future months.</i>")));
  EXPECT_TRUE(m_user->ReviewDocument()->toPlainText().endsWith(
      QStringLiteral("Note: Averages do not include future months.")));

  // Moved by hand, the range keeps the kind stored and matches no item.
  Toolbar()->RangeFromChanged(TMonth{2010, 10});
  EXPECT_EQ(m_user->UserData().LastRange, rkThisServiceYear);
  emit Toolbar()->RangeMenu()->aboutToShow();
  for (const char *name : {"act_Range_Past_Six_Months", "act_Range_Past_Twelve_Months",
                           "act_Range_This_Service_Year", "act_Range_Entire_Recorded_History"})
    EXPECT_FALSE(Named<QAction>(m_user, name)->isChecked()) << name;
}

TEST_F(RangeViewsWindowTest, ReviewIsReadOnlyWithTheCaretAtTheStart) {
  OpenUsers(1);
  m_user->ApplyRange(rkPastTwelveMonths);
  auto *review = Named<QTextEdit>(m_user, "rich_Review");
  EXPECT_TRUE(review->isReadOnly());
  EXPECT_EQ(review->lineWrapMode(), QTextEdit::NoWrap);
  EXPECT_EQ(review->textCursor().position(), 0);
  const QStringList lines = review->toPlainText().split(QLatin1Char('\n'));
  EXPECT_EQ(lines[0], m_names.first());
  EXPECT_TEXT(lines[1], QStringLiteral("April 2010 - March 2011"));
  EXPECT_TEXT(lines[2], QStringLiteral("The Past Twelve Months"));
  // A day saved inside the range is in the review and the chart at once.
  const QString before = lines[16];
  TBaseDay day;
  day.Hours = 13;
  day.Minutes = 17;
  ASSERT_TRUE(m_user->Session().SaveDay(QDate(2011, 3, 20), day));
  const QString after = review->toPlainText().split(QLatin1Char('\n'))[16];
  EXPECT_TRUE(after.startsWith(QStringLiteral("Mar 2011\t"))) << after.toStdString();
  EXPECT_NE(after.toStdString(), before.toStdString());
}

// Pictures for looking at by eye, written only when TV_SCREENSHOT_DIR names a folder (run under
// a real display, such as Xvfb, so the menus can be grabbed from the screen).
TEST_F(RangeViewsWindowTest, Screenshots) {
  const QString folder = qEnvironmentVariable("TV_SCREENSHOT_DIR");
  if (folder.isEmpty())
    GTEST_SKIP() << "set TV_SCREENSHOT_DIR to write the pictures";
  OpenUsers(3);
  Tfrm_Main &main = Main();
  main.resize(1100, 720);
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  m_user->showMaximized();
  m_user->ApplyRange(rkPastTwelveMonths);
  m_user->setCurrentTab(Tfrm_User::TUserTab::Chart);
  const auto save = [&](QWidget *widget, const char *name) {
    QTest::qWait(1500); // the chart's animations settle
    widget->grab().save(QDir(folder).filePath(QString::fromLatin1(name)));
  };
  const auto saveScreen = [&](const char *name) {
    QTest::qWait(400);
    main.screen()->grabWindow(0).save(QDir(folder).filePath(QString::fromLatin1(name)));
  };
  save(&main, "range-chart.png");

  QMenu *group = Group();
  group->actions()[0]->trigger();
  group->actions()[1]->trigger();
  save(&main, "range-chart-group.png");

  TRangeChart *chart = m_user->RangeChart();
  const QRectF plot = chart->chart()->plotArea();
  chart->chart()->zoomIn(
      QRectF(plot.left() + plot.width() / 3, plot.top(), plot.width() / 3, plot.height() / 2));
  save(&main, "range-chart-zoomed.png");
  chart->UndoZoom();

  group = Group();
  group->popup(Named<QWidget>(m_user, "cmd_Group")->mapToGlobal(QPoint(0, 24)));
  saveScreen("range-group-menu.png");
  group->hide();
  QMenu *range = Toolbar()->RangeMenu();
  range->popup(Named<QWidget>(m_user, "cmd_Range")->mapToGlobal(QPoint(0, 24)));
  saveScreen("range-range-menu.png");
  range->hide();

  m_user->setCurrentTab(Tfrm_User::TUserTab::Review);
  save(&main, "range-review.png");
}

} // namespace

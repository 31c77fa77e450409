// The slip tabs of a user window: they follow the shown month and its records, the page tabs
// appear with the eleventh active day, a study tab shows that study's slip, and the settings
// redraw them.

#include "ReportTab.h"

#include "Clock.h"
#include "ConfigClass.h"
#include "DayData.h"
#include "GuiGeneral.h"
#include "MessageBox.h"
#include "ReportSlips.h"
#include "StudyData.h"
#include "TestSupport.h"
#include "User.h"
#include "UserSession.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QResource>
#include <QTabBar>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Fixture that opens the user window for "Ann" over an empty temporary data folder, with English
// (US) formats and the clock fixed at 15 March 2014, so the window first shows March 2014.
class ReportTabTest : public ::testing::Test {
protected:
  ReportTabTest()
      : m_locale(QLocale(QLocale::English, QLocale::UnitedStates)),
        m_clock(QDateTime(QDate(2014, 3, 15), QTime(10, 0))) {}

  void SetUp() override {
    // The global Config is copied before any change, so TearDown can put it back after tests that
    // switch settings such as OnlyShowTotals or ShowStudyReports.
    m_savedConfig = Config;
    Config.DataFolder = m_folder.path();
    // Month indexes count from January 1970 as 0, so (2016 - 1970) * 12 + 11 = 552 + 11 = 563 is
    // December 2016.
    Config.MaxMonthIndex = (2016 - 1970) * 12 + 11;
    // Any message box answers Ok and any dialog is rejected at once, so no modal window waits for
    // a click during a test.
    SetMessageBoxHandler([](const TMessageRecord &) { return QMessageBox::Ok; });
    SetDialogHandler([](QDialog &) { return int(QDialog::Rejected); });
    // The window is held in a QPointer, which Qt sets to null if the window is destroyed
    // elsewhere; the delete in TearDown is then a no-op.
    window = new Tfrm_User(QStringLiteral("Ann"));
    ASSERT_TRUE(window->LoadUser());
  }
  void TearDown() override {
    // The window goes first, while the handlers and the test's Config are still in place; then the
    // handlers are cleared and Config is restored.
    delete window.data();
    SetMessageBoxHandler({});
    SetDialogHandler({});
    Config = m_savedConfig;
  }

  TUserSession &Session() const { return window->Session(); }
  // A failed ASSERT here returns only from this helper, not from the calling test.
  void RecordDay(int day, int hours, const QString &studies = QString()) {
    TDay d;
    d.Hours = hours;
    d.Studies = studies;
    // The date is day `day` of the month the session shows, March 2014 unless ShowMonth has moved
    // it.
    ASSERT_TRUE(Session().SaveDay(Session().Shown().Day(day), d));
  }
  TReportTab *Tab(const char *name) const {
    return window->findChild<TReportTab *>(QString::fromLatin1(name));
  }
  QTabBar *Strip(const char *name) const { return window->findChild<QTabBar *>(QString::fromLatin1(name)); }

  QPointer<Tfrm_User> window;

private:
  TLocaleOverride m_locale;
  TClockOverride m_clock;
  TTempFolder m_folder;
  TConfig m_savedConfig;
};

TEST_F(ReportTabTest, ServiceReportFollowsTheMonthsDays) {
  TReportTab *tab = Tab("tab_ServiceReport");
  ASSERT_NE(tab, nullptr);
  ASSERT_NE(Strip("tabset_ServiceReport"), nullptr);
  EXPECT_EQ(tab->TabCaptions(), QStringList{QStringLiteral("Page 1")});
  EXPECT_EQ(tab->Picture().size(), SlipFormSize);

  // Ten active days still fit on a single slip page.
  for (int d = 1; d <= 10; ++d)
    RecordDay(d, 1);
  EXPECT_EQ(tab->TabCaptions().size(), 1);
  const QImage tenDays = tab->Picture();
  RecordDay(11, 2);
  EXPECT_EQ(tab->TabCaptions(), (QStringList{QStringLiteral("Page 1"), QStringLiteral("Page 2")}));
  EXPECT_EQ(tab->CurrentTab(), 0);
  EXPECT_NE(tab->Picture(), tenDays) << "the totals line took the eleventh day";

  // Page 2 is the slip of its own page, drawn when the tab is chosen.
  TServiceReportMonth month =
      ServiceReportMonth(Session().UserName(), Session().DayData(), Session().MonthData());
  tab->SetCurrentTab(1);
  EXPECT_EQ(tab->Picture(), DrawServiceReport(month, 1));
  EXPECT_NE(tab->Picture(), DrawServiceReport(month, 0));

  // A setting applied rebuilds the pages: totals only leaves one.
  Config.OnlyShowTotals = true;
  window->applySettings();
  EXPECT_EQ(tab->TabCaptions().size(), 1);
  EXPECT_EQ(tab->CurrentTab(), 0);

  // Another month starts from its own records.
  Session().ShowMonth({2014, 2});
  EXPECT_EQ(tab->Picture(),
            DrawServiceReport(
                ServiceReportMonth(Session().UserName(), Session().DayData(), Session().MonthData()), 0));
}

TEST_F(ReportTabTest, StudyReportHasATabPerStudyHeld) {
  Config.ShowStudyReports = true;
  window->applySettings();
  auto *pages = window->findChild<QTabWidget *>(QStringLiteral("page_Control"));
  ASSERT_NE(pages, nullptr);
  TReportTab *tab = Tab("tab_StudyReport");
  ASSERT_NE(tab, nullptr);
  EXPECT_TRUE(pages->isTabVisible(pages->indexOf(tab)));

  TStudy bob;
  bob.Name = QStringLiteral("bob");
  TStudy ann;
  ann.Name = QStringLiteral("Ann Lee");
  ASSERT_GT(Session().AddStudy(bob), 0);
  ASSERT_GT(Session().AddStudy(ann), 0);
  const qint32 bobId = Session().StudyData().FindByName(QStringLiteral("bob")).ID;
  const qint32 annId = Session().StudyData().FindByName(QStringLiteral("Ann Lee")).ID;
  // A day's studies are written as IDs, each followed by '|'.
  RecordDay(3, 1, QString::number(bobId) + QLatin1Char('|'));
  EXPECT_EQ(tab->TabCaptions(), QStringList{QStringLiteral("bob")});
  EXPECT_FALSE(Strip("tabset_StudyReport")->isVisibleTo(tab)) << "one tab: no strip";

  RecordDay(5, 1, QString::number(annId) + QLatin1Char('|') + QString::number(bobId) + QLatin1Char('|'));
  // "Ann Lee" was added after "bob" and recorded later, yet its tab comes first, so the order of
  // the tabs does not follow the order of adding.
  EXPECT_EQ(tab->TabCaptions(), (QStringList{QStringLiteral("Ann Lee"), QStringLiteral("bob")}));
  EXPECT_TRUE(Strip("tabset_StudyReport")->isVisibleTo(tab));
  const TStudyReportMonth month =
      StudyReportMonth(Session().UserName(), Session().DayData(), Session().StudyData());
  // Until another tab is chosen, the first tab's study is drawn.
  EXPECT_EQ(tab->Picture(), DrawStudyReport(month, QStringLiteral("Ann Lee")));
  // Choosing by caption moves the current index to that tab, here 1.
  tab->SelectTab(QStringLiteral("bob"));
  EXPECT_EQ(tab->CurrentTab(), 1);
  EXPECT_EQ(tab->Picture(), DrawStudyReport(month, QStringLiteral("bob")));

  Config.ShowStudyReports = false;
  window->applySettings();
  EXPECT_FALSE(pages->isTabVisible(pages->indexOf(tab)));
}

} // namespace

namespace {

// The tabs as a person sees them, written only when TV_SCREENSHOT_DIR names a folder.
TEST_F(ReportTabTest, Screenshots) {
  const QString folder = qEnvironmentVariable("TV_SCREENSHOT_DIR");
  if (folder.isEmpty())
    GTEST_SKIP() << "TV_SCREENSHOT_DIR not set";
  // Font substitutes and the slip form resource are registered, so the pictures use the real
  // forms; TV_SLIP_FORMS_RCC is a path the build supplies.
  RegisterFontSubstitutes();
  ASSERT_TRUE(QResource::registerResource(QStringLiteral(TV_SLIP_FORMS_RCC)));
  Config.ShowStudyReports = true;
  window->applySettings();
  TStudy study;
  study.Name = QStringLiteral("Helen Okafor");
  study.Address = QStringLiteral("27 Willow Lane\nRiverside");
  study.TimeHeld = QStringLiteral("Thursdays, 6 pm");
  ASSERT_GT(Session().AddStudy(study), 0);
  const QString held = QString::number(Session().StudyData().FindByName(study.Name).ID) + QLatin1Char('|');
  // For d = 1..13, the day is d + d/3 (1, 2, 4, 5, 6, 8 … 17) with 1 to 3 hours; the study is held
  // when d % 4 == 0, on days 5, 10 and 16. That gives thirteen active days, so a second page
  // exists.
  for (int d = 1; d <= 13; ++d)
    RecordDay(d + d / 3, 1 + d % 3, d % 4 ? QString() : held);
  window->resize(1000, 700);
  window->show();
  auto *pages = window->findChild<QTabWidget *>(QStringLiteral("page_Control"));
  pages->setCurrentWidget(Tab("tab_ServiceReport"));
  // Pending events run so the tab change and layout are painted before the grab.
  QApplication::processEvents();
  window->grab().save(QDir(folder).filePath(QStringLiteral("user-servicereport.png")));
  pages->setCurrentWidget(Tab("tab_StudyReport"));
  QApplication::processEvents();
  window->grab().save(QDir(folder).filePath(QStringLiteral("user-studyreport.png")));
}

} // namespace

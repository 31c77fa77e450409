// The slip as a tab shows it: centred and scaled to fit, the tabs under it only when there are
// several, a click on a tab announced and a rebuild not.

#include "SlipPanel.h"

#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(SlipPicture, FitsCentredKeepingItsShape) {
  struct Case {
    QSize area;
    QRect expected;
  } cases[] = {
      {QSize(1650, 975), QRect(0, 0, 1650, 975)},   // its own size
      {QSize(1000, 975), QRect(0, 192, 1000, 590)}, // narrow: full width, centred up and down
      {QSize(2000, 500), QRect(577, 0, 846, 500)},  // wide: full height, centred left and right
  };
  for (const Case &c : cases)
    EXPECT_EQ(TSlipPicture::FitRect(QSize(1650, 975), QRect(QPoint(0, 0), c.area)), c.expected)
        << c.area.width() << "x" << c.area.height();
  EXPECT_TRUE(TSlipPicture::FitRect(QSize(), QRect(0, 0, 100, 100)).isEmpty());
}

TEST(SlipPicture, ShowsThePictureScaledInTheMiddle) {
  TSlipPicture picture;
  QImage slip(1650, 975, QImage::Format_RGB32);
  slip.fill(Qt::blue);
  picture.SetPicture(slip);
  picture.resize(800, 800);
  const QImage shown = picture.grab().toImage();
  const QRect at = TSlipPicture::FitRect(slip.size(), picture.rect());
  EXPECT_EQ(shown.pixelColor(at.center()), QColor(Qt::blue));
  EXPECT_NE(shown.pixelColor(at.center().x(), at.top() - 20), QColor(Qt::blue)) << "nothing above the slip";
}

TEST(SlipPanel, TabsShowOnlyWhenThereAreSeveral) {
  TSlipPanel panel;
  panel.resize(900, 600);
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  QSignalSpy chosen(&panel, &TSlipPanel::tabChosen);

  panel.SetTabs({QStringLiteral("Page 1")});
  EXPECT_FALSE(panel.Tabs()->isVisible());
  EXPECT_EQ(panel.CurrentCaption(), QStringLiteral("Page 1"));

  panel.SetTabs({QStringLiteral("Ann"), QStringLiteral("bob")});
  EXPECT_TRUE(panel.Tabs()->isVisible());
  EXPECT_EQ(panel.CurrentTab(), 0);
  EXPECT_TRUE(chosen.isEmpty()) << "rebuilding the tabs chooses nothing";
  EXPECT_GT(panel.Tabs()->geometry().top(), panel.Picture()->geometry().bottom()) << "under the picture";

  QTest::mouseClick(panel.Tabs(), Qt::LeftButton, {}, panel.Tabs()->tabRect(1).center());
  ASSERT_EQ(chosen.size(), 1);
  EXPECT_EQ(chosen.first().first().toInt(), 1);
  EXPECT_EQ(panel.CurrentCaption(), QStringLiteral("bob"));

  panel.SetTabs({});
  EXPECT_FALSE(panel.Tabs()->isVisible());
  EXPECT_EQ(panel.CurrentTab(), -1);
  EXPECT_TRUE(panel.CurrentCaption().isEmpty());
}

} // namespace

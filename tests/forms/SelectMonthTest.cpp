/*
 * Checks the month-and-year dialog: it lists twelve month names and the years 1970 to 2016 in
 * non-editable combo boxes, and it sets and reads back a month through them. The names of the
 * months follow the locale in their standalone form, the same form MonthCaption uses.
 */
#include "SelectMonth.h"

#include "Clock.h"
#include "SpinMonth.h"
#include "TestSupport.h"

#include <QComboBox>
#include <gtest/gtest.h>

TEST(SelectMonthDialog, ListsTheMonthsAndTheYearsTheSpinButtonsReach) {
  TLocaleOverride locale(QLocale(QLocale::English, QLocale::UnitedStates));
  TClockOverride clock(QDate(2011, 3, 15));
  Tfrm_SelectMonth dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Month and Year"));
  ASSERT_EQ(dialog.cmb_Month->count(), 12);
  EXPECT_EQ(dialog.cmb_Month->itemText(0), QStringLiteral("January"));
  EXPECT_EQ(dialog.cmb_Month->itemText(11), QStringLiteral("December"));
  // The years run from 1970 through 2016 inclusive, which is 47 entries.
  ASSERT_EQ(dialog.cmb_Year->count(), 2016 - 1970 + 1);
  EXPECT_EQ(dialog.cmb_Year->itemText(0), QStringLiteral("1970"));
  EXPECT_EQ(dialog.cmb_Year->itemText(dialog.cmb_Year->count() - 1), QStringLiteral("2016"));
  EXPECT_FALSE(dialog.cmb_Month->isEditable());
  EXPECT_FALSE(dialog.cmb_Year->isEditable());

  dialog.SetMonth(2010, 3);
  EXPECT_EQ(dialog.cmb_Month->currentText(), QStringLiteral("March"));
  EXPECT_EQ(dialog.cmb_Year->currentText(), QStringLiteral("2010"));
  // December is index 11 and 1970 is index 0; GetMonth reads them back with months counted from 1,
  // giving 1970 and 12.
  dialog.cmb_Month->setCurrentIndex(11);
  dialog.cmb_Year->setCurrentIndex(0);
  int year = 0, month = 0;
  dialog.GetMonth(year, month);
  EXPECT_EQ(year, 1970);
  EXPECT_EQ(month, 12);
}

TEST(SelectMonthDialog, MonthNamesFollowTheLocale) {
  // The month's own name, as a list or a caption shows it, not the form a language uses inside
  // a full date ("marca" in "15 marca 2011").
  const struct {
    const char *locale;
    const char16_t *march;
  } cases[] = {{"de_DE", u"M\u00e4rz"}, {"pl_PL", u"marzec"}, {"ru_RU", u"\u043c\u0430\u0440\u0442"}};
  for (const auto &c : cases) {
    // The override lasts for one iteration, so each dialog and caption is built under its own
    // locale.
    TLocaleOverride locale{QLocale(QString::fromLatin1(c.locale))};
    const QString march = QString::fromUtf16(c.march);
    Tfrm_SelectMonth dialog;
    EXPECT_EQ(dialog.cmb_Month->itemText(2).toStdString(), march.toStdString()) << c.locale;
    EXPECT_EQ(MonthCaption(2011, 3).toStdString(), QString(march + QStringLiteral(" 2011")).toStdString())
        << c.locale;
  }
}

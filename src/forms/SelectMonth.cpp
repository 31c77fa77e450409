/*
 * Month-and-year picker built from two fixed lists: month names in the current locale and years
 * from 1970 to five years after the current one. A list position maps straight to its value, so
 * SetMonth and GetMonth convert by an offset alone.
 */
#include "SelectMonth.h"

#include "Clock.h"

#include <QComboBox>
#include <QLocale>

Tfrm_SelectMonth::Tfrm_SelectMonth(QWidget *owner) : Tfrm_Base(owner) {
  setObjectName(QStringLiteral("frm_SelectMonth"));
  setWindowTitle(tr("Month and Year"));
  SetClientSize(226, 100);

  cmb_Month = new QComboBox(this);
  cmb_Month->setObjectName(QStringLiteral("cmb_Month"));
  cmb_Month->setEditable(false);
  cmb_Month->setGeometry(20, 22, 110, 22);
  cmb_Year = new QComboBox(this);
  cmb_Year->setObjectName(QStringLiteral("cmb_Year"));
  cmb_Year->setEditable(false);
  cmb_Year->setGeometry(138, 22, 68, 22);
  cmb_Year->setMaxVisibleItems(12);
  FormCreate();
}

void Tfrm_SelectMonth::FormCreate() {
  const QLocale locale;
  // The names as a list shows them, not the forms some languages use inside a date.
  for (int m = 1; m <= 12; ++m)
    cmb_Month->addItem(locale.standaloneMonthName(m));
  // The year list holds (current year + 5) − 1970 + 1 items.
  const int last = Today().year() + 5;
  for (int y = 1970; y <= last; ++y)
    cmb_Year->addItem(QString::number(y));
}

void Tfrm_SelectMonth::SetMonth(int year, int month) {
  // Year 1975 and month 3 select year item 5 and month item 2; GetMonth adds the same offsets
  // back.
  cmb_Year->setCurrentIndex(year - 1970);
  cmb_Month->setCurrentIndex(month - 1);
}

void Tfrm_SelectMonth::GetMonth(int &year, int &month) const {
  year = cmb_Year->currentIndex() + 1970;
  month = cmb_Month->currentIndex() + 1;
}

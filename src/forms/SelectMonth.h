#pragma once

#include "BaseForm.h"

class QComboBox;

// Picks a month and year: the twelve month names and the years from 1970 to five years
// after this one, the months the month spin buttons can reach.
class Tfrm_SelectMonth : public Tfrm_Base {
  Q_OBJECT
public:
  explicit Tfrm_SelectMonth(QWidget *owner = nullptr);

  QComboBox *cmb_Month;
  QComboBox *cmb_Year;

  // Selects the given month in the two lists.
  void SetMonth(int year, int month);
  void GetMonth(int &year, int &month) const;

private:
  void FormCreate();
};

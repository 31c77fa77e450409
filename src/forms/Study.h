#pragma once

#include "BaseForm.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

// Adds a study or changes one: name, address, memo, when it is held and the publication used,
// and (when changing) whether it is hidden. OK stays disabled while the name is blank and
// refuses a name that another study of the user already has.
class Tfrm_Study : public Tfrm_Base {
  Q_OBJECT
public:
  explicit Tfrm_Study(QWidget *owner = nullptr);

  QLineEdit *txt_Name;
  QPlainTextEdit *memo_Address;
  QPlainTextEdit *memo_Memo;
  QLineEdit *txt_TimeHeld;
  QLineEdit *txt_Publication;
  QCheckBox *chk_Delete;

  bool Adding = true;
  int StudyIndex = -1;
  // Looks a study up by its exact name: its position (from 1), or -1 when no study has it.
  std::function<int(const QString &)> FindStudy;

  void txt_NameChange();
  void cmd_OKClick();
};

#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QDialog;
class QWidget;

// Every message box of the program: caption "Tallyvane", one icon, the given buttons.
// Returns the button chosen. Tests answer through SetMessageBoxHandler, so none blocks.
QMessageBox::StandardButton ShowMessage(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// Shorthands for the four kinds the program uses.
void ShowWarning(QWidget *parent, const QString &text);
void ShowInformation(QWidget *parent, const QString &text);
void ShowTableError(QWidget *parent, const QString &text);
// A yes/no question; No is the default when noIsDefault (data would be lost).
bool AskYesNo(QWidget *parent, const QString &text, bool noIsDefault = true);

struct TMessageRecord {
  QMessageBox::Icon icon;
  QString text;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton;
};
using TMessageHandler = std::function<QMessageBox::StandardButton(const TMessageRecord &)>;
// Replaces the real message box (tests); an empty handler restores it.
void SetMessageBoxHandler(TMessageHandler handler);

// Runs a modal dialog and returns its result (QDialog::Accepted or Rejected). Tests replace
// it with a handler that fills in the dialog and answers, so no test blocks.
int ExecDialog(QDialog &dialog);
using TDialogHandler = std::function<int(QDialog &)>;
void SetDialogHandler(TDialogHandler handler);

// The system's information beep; tests count it through SetBeepHandler.
void Beep();
void SetBeepHandler(std::function<void()> handler);

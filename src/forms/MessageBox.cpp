/*
 * Routes every message box, modal dialog and beep through a replaceable std::function held in a
 * function-local static. When a handler is set it answers in place of the real window or sound, so
 * nothing blocks; setting an empty function brings the real one back. ShowWarning,
 * ShowInformation, ShowTableError and AskYesNo all go through ShowMessage, so one message handler
 * sees all four.
 */
#include "MessageBox.h"

#include <QApplication>
#include <QDialog>

namespace {
TMessageHandler &MessageHandler() {
  static TMessageHandler handler;
  return handler;
}
TDialogHandler &DialogHandler() {
  static TDialogHandler handler;
  return handler;
}
std::function<void()> &BeepHandler() {
  static std::function<void()> handler;
  return handler;
}
} // namespace

QMessageBox::StandardButton ShowMessage(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) {
  // The handler receives the icon, text, buttons and default button as one TMessageRecord, and its
  // return value is taken as the button chosen.
  if (MessageHandler())
    return MessageHandler()({icon, text, buttons, defaultButton});
  QMessageBox box(icon, QStringLiteral("Tallyvane"), text, buttons, parent);
  if (defaultButton != QMessageBox::NoButton)
    box.setDefaultButton(defaultButton);
  // For a box built from standard buttons, exec returns the chosen StandardButton as an int, which
  // is cast back here.
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

void ShowWarning(QWidget *parent, const QString &text) { ShowMessage(parent, QMessageBox::Warning, text); }

void ShowInformation(QWidget *parent, const QString &text) {
  ShowMessage(parent, QMessageBox::Information, text);
}

void ShowTableError(QWidget *parent, const QString &text) { ShowMessage(parent, QMessageBox::Critical, text); }

bool AskYesNo(QWidget *parent, const QString &text, bool noIsDefault) {
  // Only Yes gives true. For example, AskYesNo(parent, text) makes No the default, so pressing
  // Enter answers false.
  return ShowMessage(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No,
                     noIsDefault ? QMessageBox::No : QMessageBox::Yes) == QMessageBox::Yes;
}

void SetMessageBoxHandler(TMessageHandler handler) { MessageHandler() = std::move(handler); }

int ExecDialog(QDialog &dialog) {
  if (DialogHandler())
    return DialogHandler()(dialog);
  return dialog.exec();
}

void SetDialogHandler(TDialogHandler handler) { DialogHandler() = std::move(handler); }

void Beep() {
  if (BeepHandler())
    BeepHandler()();
  else
    QApplication::beep();
}

void SetBeepHandler(std::function<void()> handler) { BeepHandler() = std::move(handler); }

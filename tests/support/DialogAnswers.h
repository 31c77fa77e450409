#pragma once

// Answers for the message boxes and modal dialogs of the windows (forms tests only: it uses the
// forms layer's seam). While one lives, no message box or dialog blocks: messages are recorded
// and answered from a queue (or with their default button), dialogs are handed to the answers
// queued for them, in order, and any other dialog fails the test.

#include "MessageBox.h"

#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

class TDialogAnswers {
public:
  TDialogAnswers() {
    SetMessageBoxHandler([this](const TMessageRecord &message) {
      Messages.push_back(message);
      if (Answers.empty())
        return message.defaultButton != QMessageBox::NoButton ? message.defaultButton : QMessageBox::Ok;
      const QMessageBox::StandardButton answer = Answers.front();
      Answers.pop_front();
      return answer;
    });
    SetDialogHandler([this](QDialog &dialog) {
      DialogsSeen.push_back(dialog.objectName());
      if (Dialogs.empty()) {
        ADD_FAILURE() << "unexpected dialog " << dialog.objectName().toStdString();
        return int(QDialog::Rejected);
      }
      auto answer = std::move(Dialogs.front());
      Dialogs.pop_front();
      return answer(dialog);
    });
  }
  ~TDialogAnswers() {
    SetMessageBoxHandler({});
    SetDialogHandler({});
  }
  TDialogAnswers(const TDialogAnswers &) = delete;
  TDialogAnswers &operator=(const TDialogAnswers &) = delete;

  // The next modal dialog is answered by `answer` (which returns the dialog's result); it must be
  // a TDialog.
  template <class TDialog> void AnswerDialog(std::function<int(TDialog &)> answer) {
    Dialogs.push_back([answer = std::move(answer)](QDialog &dialog) {
      auto *typed = dynamic_cast<TDialog *>(&dialog);
      if (!typed) {
        ADD_FAILURE() << "expected another dialog than " << dialog.objectName().toStdString();
        return int(QDialog::Rejected);
      }
      return answer(*typed);
    });
  }

  QStringList MessageTexts() const {
    QStringList texts;
    for (const auto &message : Messages)
      texts.append(message.text);
    return texts;
  }

  // Every message shown so far, in order.
  std::vector<TMessageRecord> Messages;
  // The buttons that answer the next messages; without one a message takes its default.
  std::deque<QMessageBox::StandardButton> Answers;
  // The answers for the next dialogs.
  std::deque<std::function<int(QDialog &)>> Dialogs;
  // The object names of the dialogs shown so far.
  QStringList DialogsSeen;
};

#pragma once

// A main window on a temporary data folder and home, with every message box and modal dialog
// answered by the test.

#include "ConfigClass.h"
#include "Folders.h"
#include "Main.h"
#include "MessageBox.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class TMainFixture : public ::testing::Test {
protected:
  void SetUp() override {
    m_savedConfig = Config;
    m_oldHome = qgetenv("HOME");
    m_oldXdgConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", m_home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", m_home.file(QStringLiteral(".config")).toUtf8());
    Config.SetDefaults();
    Config.DataFolder = m_data.path();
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

  void TearDown() override {
    m_main.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetMessageBoxHandler({});
    SetDialogHandler({});
    Config = m_savedConfig;
    Config.SetApplyHandler({});
    qputenv("HOME", m_oldHome);
    if (m_oldXdgConfig.isEmpty())
      qunsetenv("XDG_CONFIG_HOME");
    else
      qputenv("XDG_CONFIG_HOME", m_oldXdgConfig);
  }

  // The main window after the start-up with these arguments.
  Tfrm_Main &StartMain(const QStringList &arguments = {}) {
    m_main = std::make_unique<Tfrm_Main>();
    TStartOptions options;
    options.arguments = arguments;
    options.settings = &m_settings.settings();
    options.legacyFolder = m_home.file(QStringLiteral("legacy"));
    EXPECT_TRUE(m_main->StartUp(options));
    return *m_main;
  }
  Tfrm_Main &Main() { return *m_main; }

  // The next modal dialog is answered by `answer` (which returns the dialog's result).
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

  QString DataFile(const QString &name) const { return m_data.file(name); }
  bool HasTables(const QString &user) const {
    for (const char *table : {"Days", "Months", "Studies", "User"}) {
      if (!QFile::exists(UserTablePath(user, QString::fromLatin1(table))))
        return false;
    }
    return true;
  }
  // The texts of the user panel, "New User..." included.
  QStringList PanelTexts() const;
  QStringList MessageTexts() const {
    QStringList texts;
    for (const auto &message : Messages)
      texts.append(message.text);
    return texts;
  }

  std::vector<TMessageRecord> Messages;
  std::deque<QMessageBox::StandardButton> Answers;
  std::deque<std::function<int(QDialog &)>> Dialogs;
  QStringList DialogsSeen;

  TTempFolder m_home;
  TTempFolder m_data;
  TTempSettings m_settings;

private:
  std::unique_ptr<Tfrm_Main> m_main;
  TConfig m_savedConfig;
  QByteArray m_oldHome;
  QByteArray m_oldXdgConfig;
};

#include <QListWidget>

inline QStringList TMainFixture::PanelTexts() const {
  QStringList texts;
  for (int i = 0; i < m_main->outbar_Users->count(); ++i)
    texts.append(m_main->outbar_Users->item(i)->text());
  return texts;
}

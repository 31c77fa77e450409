#pragma once

// A main window on a temporary data folder and home, with every message box and modal dialog
// answered by the test.

#include "DialogAnswers.h"
#include "Folders.h"
#include "Main.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <memory>

class TMainFixture : public ::testing::Test, public TDialogAnswers {
protected:
  void TearDown() override {
    m_main.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
  // A command of the main window by its name ("act_File_New").
  QAction *Command(const char *name) { return Named<QAction>(m_main.get(), name); }

  QString DataFile(const QString &name) const { return m_data.file(name); }
  bool HasTables(const QString &user) const {
    for (const char *table : {"Days", "Months", "Studies", "User"}) {
      if (!QFile::exists(UserTablePath(user, QString::fromLatin1(table))))
        return false;
    }
    return true;
  }
  // The texts of the user panel, "New User..." included.
  QStringList PanelTexts() const {
    QStringList texts;
    auto *panel = Named<QListWidget>(m_main.get(), "outbar_Users");
    for (int i = 0; panel && i < panel->count(); ++i)
      texts.append(panel->item(i)->text());
    return texts;
  }

  THomeOverride m_home;
  TTempFolder m_data;
  TTempSettings m_settings;

private:
  TConfigOverride m_config{m_data.path()};
  std::unique_ptr<Tfrm_Main> m_main;
};

// A user window's page by its tab's name ("tab_Notes"), brought to the front as a click would.
inline void ShowUserTab(QWidget *user, const char *tab) {
  auto *pages = Named<QTabWidget>(user, "page_Control");
  auto *page = Named<QWidget>(user, tab);
  if (pages && page)
    pages->setCurrentWidget(page);
}

// A user window's notes editor.
inline QTextEdit *UserNotes(QWidget *user) {
  return Named<QTextEdit>(user, "rich_Notes");
}

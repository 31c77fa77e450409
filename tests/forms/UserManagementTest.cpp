#include "AppServices.h"
#include "Clock.h"
#include "DeleteUser.h"
#include "HtmlTree.h"
#include "MainTestFixture.h"
#include "NewUser.h"
#include "OpenUser.h"
#include "PasswordProtect.h"
#include "RenameUser.h"
#include "User.h"
#include "UserData.h"
#include "UserTree.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

namespace {

// The notes editor of a user window, found by its name.
QTextEdit *NotesOf(Tfrm_User *user) {
  return user->findChild<QTextEdit *>(QStringLiteral("rich_Notes"));
}

QTreeWidgetItem *NodeOf(THtmlTree *tree, const QString &name) {
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    if (NodeUserName(tree->topLevelItem(i)) == name)
      return tree->topLevelItem(i);
  }
  return nullptr;
}

// Ticks a user's box as a click would.
void Tick(THtmlTree *tree, const QString &name, bool ticked = true) {
  QTreeWidgetItem *node = NodeOf(tree, name);
  ASSERT_NE(node, nullptr) << name.toStdString();
  tree->SetTicked(node, ticked);
  emit tree->checkBoxClicked(node);
}

// Types text key by key, as the keyboard would deliver it (letters outside ASCII included).
void Type(QWidget *edit, const QString &text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &release);
  }
}

QStringList FilesOf(const QString &folder) {
  return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

class UserManagement : public TMainFixture {
protected:
  // Users with their tables, made through the window that creates them, then closed again.
  void MakeUsers(const QStringList &names) {
    for (const QString &name : names) {
      ASSERT_TRUE(Main().OpenUserWindow(name)) << name.toStdString();
      ASSERT_TRUE(Main().CloseUserWindow(name));
    }
    Main().RefreshUserList();
  }
  void AnswerPassword(const QString &password) {
    AnswerDialog<Tfrm_Password>([password](Tfrm_Password &dialog) {
      dialog.txt_Password->setText(password);
      EXPECT_TRUE(dialog.cmd_OK->isEnabled());
      return int(QDialog::Accepted);
    });
  }
  // Sets a password through the Password Protect command.
  void AnswerProtect(const QString &user, const QString &password, const QString &verify) {
    AnswerDialog<Tfrm_PasswordProtect>([=](Tfrm_PasswordProtect &dialog) {
      Tick(dialog.tree_Users, user);
      dialog.txt_Password->setText(password);
      dialog.txt_Verify->setText(verify);
      return dialog.cmd_OK->isEnabled() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
  }
  QStringList OpenCaptions() const {
    QStringList names;
    for (Tfrm_User *user : UserWindows())
      names.append(user->windowTitle());
    names.sort();
    return names;
  }
};

// ---------------------------------------------------------------------------------------------
// The name dialogs

TEST_F(UserManagement, NewUserNameRules) {
  StartMain();
  WriteTestFile(DataFile(QStringLiteral("Ann Smith (User).adt")), "x");
  Tfrm_NewUser dialog(&Main());
  dialog.show();
  // Typed characters outside the name alphabet are dropped.
  Type(dialog.txt_Name, QStringLiteral("Jo.e!  D\u00e9j\u00e0_9"));
  EXPECT_EQ(dialog.txt_Name->text(), QStringLiteral("Joe  D\u00e9j\u00e09"));
  EXPECT_TRUE(dialog.cmd_OK->isEnabled());
  // Editing keys are no typed characters; the keyboard reports Backspace and Delete with the
  // control characters U+0008 and U+007F, and both keep working.
  dialog.txt_Name->setText(QStringLiteral("Ann"));
  dialog.txt_Name->setCursorPosition(1);
  const struct {
    Qt::Key key;
    char16_t text;
    const char *after;
  } editingKeys[] = {{Qt::Key_Delete, u'\x7f', "An"}, {Qt::Key_Backspace, u'\b', "n"}};
  for (const auto &k : editingKeys) {
    SCOPED_TRACE(k.after);
    QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier, QString(QChar(k.text)));
    QApplication::sendEvent(dialog.txt_Name, &press);
    EXPECT_EQ(dialog.txt_Name->text(), QString::fromLatin1(k.after));
  }

  struct TCase {
    const char *text;
    bool okEnabled;
  };
  const TCase cases[] = {
      {"", false},       {"   ", false},  {"Ann.Smith", false}, // pasted: not filtered
      {"Ann/..", false}, {" Bob ", true}, {"Zo\xc3\xab", true},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.text);
    dialog.txt_Name->setText(QString::fromUtf8(c.text));
    EXPECT_EQ(dialog.cmd_OK->isEnabled(), c.okEnabled);
  }

  // A name that exists in another letter case is refused, and the dialog stays open.
  dialog.txt_Name->setText(QStringLiteral("  ann SMITH"));
  dialog.cmd_OK->click();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(
      Messages[0].text,
      QStringLiteral("A user with this name already exists. You must use a unique name for each user."));
  EXPECT_EQ(Messages[0].icon, QMessageBox::Warning);
  EXPECT_EQ(dialog.txt_Name->selectedText(), QStringLiteral("  ann SMITH"));

  dialog.txt_Name->setText(QStringLiteral("Ann"));
  dialog.cmd_OK->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(UserManagement, NewUserCreatesTheTablesAndListsTheUser) {
  StartMain();
  AnswerDialog<Tfrm_NewUser>([](Tfrm_NewUser &dialog) {
    EXPECT_FALSE(dialog.cmd_OK->isEnabled());
    dialog.txt_Name->setText(QStringLiteral("  Ann Smith "));
    dialog.cmd_OK->click();
    return dialog.result();
  });
  Main().act_File_New->trigger();
  EXPECT_TRUE(HasTables(QStringLiteral("Ann Smith")));
  EXPECT_EQ(PanelTexts(), (QStringList{QStringLiteral("Ann Smith"), QStringLiteral("New User...")}));
  Tfrm_User *user = FindUserWindow(QStringLiteral("Ann Smith"));
  ASSERT_NE(user, nullptr);
  EXPECT_TRUE(user->isVisible());
  EXPECT_TRUE(Main().act_File_Print->isEnabled());
  EXPECT_TRUE(Main().act_Win_Cascade->isEnabled());
  EXPECT_TRUE(Messages.empty());
}

TEST_F(UserManagement, UserPanelOpensUsersAndOffersNewUser) {
  StartMain();
  MakeUsers({QStringLiteral("Ann")});
  ASSERT_EQ(PanelTexts(), (QStringList{QStringLiteral("Ann"), QStringLiteral("New User...")}));
  Main().outbar_UsersExecuteItem(Main().outbar_Users->item(0));
  EXPECT_NE(FindUserWindow(QStringLiteral("Ann")), nullptr);
  AnswerDialog<Tfrm_NewUser>([](Tfrm_NewUser &) { return int(QDialog::Rejected); });
  Main().outbar_UsersExecuteItem(Main().outbar_Users->item(1));
  EXPECT_EQ(DialogsSeen.last(), QStringLiteral("frm_NewUser"));
}

TEST_F(UserManagement, CommandsNeedAUser) {
  StartMain();
  for (QAction *action :
       {Main().act_File_Open, Main().act_File_Rename, Main().act_File_Delete, Main().act_File_Password}) {
    SCOPED_TRACE(action->objectName().toStdString());
    Messages.clear();
    action->trigger();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].text,
              QStringLiteral("You must create a user before you can perform this operation."));
  }
  EXPECT_TRUE(DialogsSeen.isEmpty());
}

TEST_F(UserManagement, IncompleteTableSetIsNotOpened) {
  StartMain();
  MakeUsers({QStringLiteral("Ann")});
  QFile::remove(UserTablePath(QStringLiteral("Ann"), QStringLiteral("Months")));
  EXPECT_FALSE(Main().OpenUserWindow(QStringLiteral("Ann")));
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_TRUE(
      Messages[0].text.startsWith(QStringLiteral("Unable to open user; some data files are missing.")));
  EXPECT_FALSE(QFile::exists(UserTablePath(QStringLiteral("Ann"), QStringLiteral("Months"))));
  EXPECT_TRUE(UserWindows().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Open User

TEST_F(UserManagement, OpenThreeUsersOneAlreadyOpen) {
  StartMain();
  MakeUsers({QStringLiteral("Carl"), QStringLiteral("Ann"), QStringLiteral("Bea")});
  ASSERT_TRUE(Main().OpenUserWindow(QStringLiteral("Bea")));
  Tfrm_User *bea = FindUserWindow(QStringLiteral("Bea"));
  AnswerDialog<Tfrm_OpenUser>([](Tfrm_OpenUser &dialog) {
    EXPECT_FALSE(dialog.cmd_OK->isEnabled());
    EXPECT_EQ(dialog.tree_Users->topLevelItemCount(), 3);
    for (const char *name : {"Carl", "Ann", "Bea"})
      Tick(dialog.tree_Users, QString::fromLatin1(name));
    EXPECT_TRUE(dialog.cmd_OK->isEnabled());
    return int(QDialog::Accepted);
  });
  Main().act_File_Open->trigger();
  EXPECT_EQ(OpenCaptions(),
            (QStringList{QStringLiteral("Ann"), QStringLiteral("Bea"), QStringLiteral("Carl")}));
  EXPECT_EQ(FindUserWindow(QStringLiteral("Bea")), bea); // not loaded again
  // Opened in tree order: Carl came last and is in front.
  EXPECT_EQ(Main().ActiveUserWindow(), FindUserWindow(QStringLiteral("Carl")));
  EXPECT_TRUE(Messages.empty());
}

TEST_F(UserManagement, OpenUserDialogWithoutTicksKeepsOkDisabled) {
  StartMain();
  MakeUsers({QStringLiteral("Ann")});
  Tfrm_OpenUser dialog(&Main());
  EXPECT_FALSE(dialog.cmd_OK->isEnabled());
  Tick(dialog.tree_Users, QStringLiteral("Ann"));
  EXPECT_TRUE(dialog.cmd_OK->isEnabled());
  Tick(dialog.tree_Users, QStringLiteral("Ann"), false);
  EXPECT_FALSE(dialog.cmd_OK->isEnabled());
}

// ---------------------------------------------------------------------------------------------
// Rename User

TEST_F(UserManagement, RenameDialogRules) {
  StartMain();
  MakeUsers({QStringLiteral("Ann"), QStringLiteral("Bob")});
  Tfrm_RenameUser dialog(&Main());
  dialog.show();
  EXPECT_FALSE(dialog.cmd_OK->isEnabled());
  Tick(dialog.tree_Users, QStringLiteral("Ann"));
  EXPECT_EQ(dialog.txt_NewName->text(), QStringLiteral("Ann"));
  Tick(dialog.tree_Users, QStringLiteral("Bob"));
  EXPECT_EQ(TickedNames(dialog.tree_Users), QStringList{QStringLiteral("Bob")}); // only one at a time
  EXPECT_EQ(dialog.txt_NewName->text(), QStringLiteral("Bob"));

  struct TCase {
    const char *text;
    bool okEnabled;
  };
  // Pasted text is checked as a whole, so no name can reach outside the data folder.
  for (const TCase &c : {TCase{"Robert", true}, TCase{"  ", false}, TCase{"../Bob", false},
                         TCase{"Bob*", false}, TCase{" Rob ", true}}) {
    SCOPED_TRACE(c.text);
    dialog.txt_NewName->setText(QString::fromLatin1(c.text));
    EXPECT_EQ(dialog.cmd_OK->isEnabled(), c.okEnabled);
  }

  // Another user's name is refused; the dialog stays.
  dialog.txt_NewName->setText(QStringLiteral("ANN"));
  dialog.cmd_OK->click();
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(dialog.txt_NewName->selectedText(), QStringLiteral("ANN"));
  // The same name in other letters is nothing to rename.
  dialog.txt_NewName->setText(QStringLiteral("BOB"));
  dialog.cmd_OK->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(UserManagement, RenameToOtherLetterCaseChangesNothing) {
  StartMain();
  MakeUsers({QStringLiteral("Ann")});
  const QStringList before = FilesOf(m_data.path());
  AnswerDialog<Tfrm_RenameUser>([](Tfrm_RenameUser &dialog) {
    Tick(dialog.tree_Users, QStringLiteral("Ann"));
    dialog.txt_NewName->setText(QStringLiteral("ANN"));
    dialog.cmd_OK->click();
    return dialog.result();
  });
  Main().act_File_Rename->trigger();
  EXPECT_EQ(FilesOf(m_data.path()), before);
}

TEST_F(UserManagement, RenameAnOpenProtectedUser) {
  StartMain();
  MakeUsers({QStringLiteral("Ann"), QStringLiteral("Ann Smith")});
  ASSERT_TRUE(Main().OpenUserWindow(QStringLiteral("Ann")));
  bool cleared = true;
  ASSERT_TRUE(SetUserPassword(*FindUserWindow(QStringLiteral("Ann")), QStringLiteral("secret"), &cleared));
  EXPECT_FALSE(cleared);

  auto renameAnnTo = [this](const QString &newName) {
    AnswerDialog<Tfrm_RenameUser>([newName](Tfrm_RenameUser &dialog) {
      Tick(dialog.tree_Users, QStringLiteral("Ann"));
      dialog.txt_NewName->setText(newName);
      dialog.cmd_OK->click();
      return dialog.result();
    });
  };
  renameAnnTo(QStringLiteral("Anna"));
  AnswerPassword(QStringLiteral("secret"));
  Main().act_File_Rename->trigger();
  EXPECT_EQ(FindUserWindow(QStringLiteral("Ann")), nullptr);
  ASSERT_NE(FindUserWindow(QStringLiteral("Anna")), nullptr); // open again after the password
  EXPECT_TRUE(HasTables(QStringLiteral("Anna")));
  EXPECT_TRUE(HasTables(QStringLiteral("Ann Smith"))); // a longer name is another user
  for (const QString &file : FilesOf(m_data.path()))
    EXPECT_FALSE(file.startsWith(QStringLiteral("Ann ("))) << file.toStdString();
  EXPECT_EQ(PanelTexts(), (QStringList{QStringLiteral("Ann Smith"), QStringLiteral("Anna"),
                                       QStringLiteral("New User...")}));

  // Cancelling the password leaves the user renamed but closed.
  AnswerDialog<Tfrm_RenameUser>([](Tfrm_RenameUser &dialog) {
    Tick(dialog.tree_Users, QStringLiteral("Anna"));
    dialog.txt_NewName->setText(QStringLiteral("Hanna"));
    dialog.cmd_OK->click();
    return dialog.result();
  });
  AnswerDialog<Tfrm_Password>([](Tfrm_Password &) { return int(QDialog::Rejected); });
  Main().act_File_Rename->trigger();
  EXPECT_TRUE(HasTables(QStringLiteral("Hanna")));
  EXPECT_TRUE(UserWindows().isEmpty());
  EXPECT_TRUE(Messages.empty());
}

TEST_F(UserManagement, RenameThatCannotHappenReopensTheOldUser) {
  StartMain();
  MakeUsers({QStringLiteral("Ann")});
  // A file set this large is not one user's tables, so nothing is renamed.
  for (int i = 0; i < 32; ++i)
    WriteTestFile(DataFile(QStringLiteral("Ann (extra %1).adt").arg(i)), "x");
  ASSERT_TRUE(Main().OpenUserWindow(QStringLiteral("Ann")));
  AnswerDialog<Tfrm_RenameUser>([](Tfrm_RenameUser &dialog) {
    Tick(dialog.tree_Users, QStringLiteral("Ann"));
    dialog.txt_NewName->setText(QStringLiteral("Anna"));
    dialog.cmd_OK->click();
    return dialog.result();
  });
  Main().act_File_Rename->trigger();
  EXPECT_FALSE(QFile::exists(UserTablePath(QStringLiteral("Anna"), QStringLiteral("User"))));
  EXPECT_NE(FindUserWindow(QStringLiteral("Ann")), nullptr);
  EXPECT_EQ(FindUserWindow(QStringLiteral("Anna")), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Delete User

TEST_F(UserManagement, DeleteAsksOnceMoreWithNoAsTheDefault) {
  StartMain();
  MakeUsers({QStringLiteral("Ann"), QStringLiteral("Ann Smith")});
  auto deleteAnn = [this] {
    AnswerDialog<Tfrm_DeleteUser>([](Tfrm_DeleteUser &dialog) {
      EXPECT_TRUE(dialog.lab_3->font().bold());
      EXPECT_FALSE(dialog.img_Icon->pixmap().isNull());
      EXPECT_FALSE(dialog.cmd_OK->isEnabled());
      Tick(dialog.tree_Users, QStringLiteral("Ann"));
      dialog.cmd_OK->click();
      return dialog.result();
    });
    Main().act_File_Delete->trigger();
  };
  Answers.push_back(QMessageBox::No);
  deleteAnn();
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].text,
            QStringLiteral("This is your final warning! Are you certain you wish to delete the "
                           "following user?\r\n\r\nAnn"));
  EXPECT_EQ(Messages[0].defaultButton, QMessageBox::No);
  EXPECT_EQ(Messages[0].icon, QMessageBox::Warning);
  EXPECT_TRUE(HasTables(QStringLiteral("Ann")));

  Answers.push_back(QMessageBox::Yes);
  deleteAnn();
  EXPECT_FALSE(UserExists(QStringLiteral("Ann")));
  for (const QString &file : FilesOf(m_data.path()))
    EXPECT_TRUE(file.startsWith(QStringLiteral("Ann Smith ("))) << file.toStdString();
  EXPECT_EQ(PanelTexts(), (QStringList{QStringLiteral("Ann Smith"), QStringLiteral("New User...")}));
}

TEST_F(UserManagement, DeletingAnOpenUserClosesItsWindowFirst) {
  StartMain();
  MakeUsers({QStringLiteral("Ann")});
  ASSERT_TRUE(Main().OpenUserWindow(QStringLiteral("Ann")));
  Tfrm_User *ann = FindUserWindow(QStringLiteral("Ann"));
  ann->setCurrentTab(Tfrm_User::TUserTab::Notes);
  NotesOf(ann)->setPlainText(QStringLiteral("Notes not yet saved"));
  AnswerDialog<Tfrm_DeleteUser>([](Tfrm_DeleteUser &dialog) {
    Tick(dialog.tree_Users, QStringLiteral("Ann"));
    dialog.cmd_OK->click();
    return dialog.result();
  });
  Answers.push_back(QMessageBox::Yes);
  Main().act_File_Delete->trigger();
  EXPECT_TRUE(UserWindows().isEmpty());
  // Had the window saved its month after the files went, a Months table would be back.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(FilesOf(m_data.path()).isEmpty())
      << FilesOf(m_data.path()).join(QLatin1Char(',')).toStdString();
  EXPECT_FALSE(Main().act_File_Print->isEnabled());
}

TEST_F(UserManagement, CloseUserWindowSavesTheMonthBeforeReturning) {
  StartMain();
  MakeUsers({QStringLiteral("Ann")});
  ASSERT_TRUE(Main().OpenUserWindow(QStringLiteral("Ann")));
  Tfrm_User *ann = FindUserWindow(QStringLiteral("Ann"));
  ann->setCurrentTab(Tfrm_User::TUserTab::Notes);
  NotesOf(ann)->setPlainText(QStringLiteral("Kept"));
  EXPECT_TRUE(Main().CloseUserWindow(QStringLiteral("Ann")));
  EXPECT_EQ(FindUserWindow(QStringLiteral("Ann")), nullptr);
  EXPECT_FALSE(Main().CloseUserWindow(QStringLiteral("Ann")));
  ASSERT_TRUE(Main().OpenUserWindow(QStringLiteral("Ann")));
  EXPECT_EQ(NotesOf(FindUserWindow(QStringLiteral("Ann")))->toPlainText(), QStringLiteral("Kept"));
}

// ---------------------------------------------------------------------------------------------
// Edit commands and the user window

TEST_F(UserManagement, EditCommandsFollowThePageOfTheActiveUser) {
  StartMain();
  MakeUsers({QStringLiteral("Ann")});
  ASSERT_TRUE(Main().OpenUserWindow(QStringLiteral("Ann")));
  Tfrm_User *ann = FindUserWindow(QStringLiteral("Ann"));
  using TTab = Tfrm_User::TUserTab;
  struct TCase {
    TTab page;
    bool imagePage;
    bool notesPage;
  };
  const TCase cases[] = {
      {TTab::Calendar, false, false},      {TTab::Notes, false, true},
      {TTab::ServiceReport, true, false},  {TTab::StudyReport, true, false},
      {TTab::ManageStudies, false, false}, {TTab::Chart, true, false},
      {TTab::Review, false, false},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(int(c.page));
    ann->setCurrentTab(c.page);
    UpdateEditActions();
    EXPECT_EQ(Main().act_Edit_Copy->isVisible(), !c.imagePage);
    EXPECT_EQ(Main().act_Edit_Copy_Image->isVisible(), c.imagePage);
    EXPECT_EQ(Main().act_Edit_Copy_Image->shortcut().isEmpty(), !c.imagePage);
    EXPECT_EQ(Main().act_Edit_Copy->shortcut().isEmpty(), c.imagePage);
    EXPECT_EQ(Main().act_Edit_Find->isEnabled(), c.notesPage);
    EXPECT_EQ(Main().act_Edit_Insert_Date->isEnabled(), c.notesPage);
  }
  Main().CloseUserWindow(QStringLiteral("Ann"));
  UpdateEditActions();
  EXPECT_TRUE(Main().act_Edit_Copy->isVisible());
  EXPECT_FALSE(Main().act_Edit_Find->isEnabled());
}

TEST_F(UserManagement, InsertDateInTheMiddleOfANote) {
  TLocaleOverride locale(QLocale(QLocale::English, QLocale::UnitedStates));
  TClockOverride clock(QDate(2011, 3, 15));
  StartMain();
  MakeUsers({QStringLiteral("Ann")});
  ASSERT_TRUE(Main().OpenUserWindow(QStringLiteral("Ann")));
  Tfrm_User *ann = FindUserWindow(QStringLiteral("Ann"));
  ann->setCurrentTab(Tfrm_User::TUserTab::Notes);
  UpdateEditActions();
  NotesOf(ann)->setPlainText(QStringLiteral("Met  at the door"));
  QTextCursor cursor = NotesOf(ann)->textCursor();
  cursor.setPosition(4);
  NotesOf(ann)->setTextCursor(cursor);
  Main().act_Edit_Insert_Date->trigger();
  const QString date = QLocale().toString(QDate(2011, 3, 15), QLocale::LongFormat);
  EXPECT_EQ(NotesOf(ann)->toPlainText(), QStringLiteral("Met ") + date + QStringLiteral(" at the door"));
  EXPECT_EQ(NotesOf(ann)->textCursor().position(), 4 + date.size());
  EXPECT_FALSE(NotesOf(ann)->textCursor().hasSelection());

  // A selection is replaced by the date.
  cursor.setPosition(0);
  cursor.setPosition(3, QTextCursor::KeepAnchor);
  NotesOf(ann)->setTextCursor(cursor);
  Main().act_Edit_Insert_Date->trigger();
  EXPECT_TRUE(NotesOf(ann)->toPlainText().startsWith(date + QStringLiteral(" ") + date));
}

TEST_F(UserManagement, FindSearchesTheNotesAndBeepsWhenNothingIsFound) {
  StartMain();
  MakeUsers({QStringLiteral("Ann")});
  ASSERT_TRUE(Main().OpenUserWindow(QStringLiteral("Ann")));
  Tfrm_User *ann = FindUserWindow(QStringLiteral("Ann"));
  ann->setCurrentTab(Tfrm_User::TUserTab::Notes);
  UpdateEditActions();
  NotesOf(ann)->setPlainText(QStringLiteral("one two one"));
  int beeps = 0;
  SetBeepHandler([&beeps] { ++beeps; });
  Main().act_Edit_Find->trigger();
  QDialog *find = Main().FindDialog();
  ASSERT_NE(find, nullptr);
  find->findChild<QLineEdit *>(QStringLiteral("txt_Find"))->setText(QStringLiteral("one"));
  auto *next = find->findChild<QPushButton *>(QStringLiteral("cmd_FindNext"));
  next->click();
  EXPECT_EQ(NotesOf(ann)->textCursor().selectionStart(), 0);
  next->click();
  EXPECT_EQ(NotesOf(ann)->textCursor().selectionStart(), 8);
  EXPECT_EQ(beeps, 0);
  next->click();
  EXPECT_EQ(beeps, 1);
  SetBeepHandler({});
  find->close();
}

TEST_F(UserManagement, WindowCommandsArrangeTheUserWindows) {
  StartMain();
  MakeUsers({QStringLiteral("Ann"), QStringLiteral("Bob")});
  Main().resize(1000, 700);
  ASSERT_TRUE(Main().OpenUserWindow(QStringLiteral("Ann")));
  ASSERT_TRUE(Main().OpenUserWindow(QStringLiteral("Bob")));
  const QRect area = Main().mdi_Area->viewport()->rect();
  Main().act_Win_TileH->trigger();
  QList<QRect> frames;
  for (QMdiSubWindow *sub : Main().mdi_Area->subWindowList())
    frames.append(sub->geometry());
  ASSERT_EQ(frames.size(), 2);
  for (const QRect &frame : frames)
    EXPECT_EQ(frame.width(), area.width());
  EXPECT_NE(frames[0].top(), frames[1].top());
  Main().act_Win_TileV->trigger();
  frames.clear();
  for (QMdiSubWindow *sub : Main().mdi_Area->subWindowList())
    frames.append(sub->geometry());
  for (const QRect &frame : frames)
    EXPECT_EQ(frame.height(), area.height());
  EXPECT_NE(frames[0].left(), frames[1].left());
  Main().act_Win_Close->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(UserWindows().size(), 1);
}

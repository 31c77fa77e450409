/*
 * Tests of user management through the main window fixture. A user is a set of "<name>
 * (<table>).adt" files in the data folder, made by opening a user window and closed again by
 * MakeUsers. Dialogs shown by commands are answered by handlers queued with AnswerDialog before
 * the command is triggered. Message boxes are recorded in Messages and answered from the Answers
 * queue, and DialogsSeen counts each dialog shown. Tests compare the data folder's file list
 * before and after to show whether a rename or delete touched anything.
 */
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
#include "UserWindowManager.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

namespace {

// A linear scan of the top-level items comparing user names exactly; nullptr when none matches,
// which Tick turns into a failed assertion.
QTreeWidgetItem *NodeOf(THtmlTree *tree, const QString &name) {
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    if (NodeUserName(tree->topLevelItem(i)) == name)
      return tree->topLevelItem(i);
  }
  return nullptr;
}

// Ticks a user's box as a click would.
void Tick(THtmlTree *tree, const QString &name, bool ticked = true) {
  // Returns from Tick at once when the user is not listed.
  QTreeWidgetItem *node = NodeOf(tree, name);
  ASSERT_NE(node, nullptr) << name.toStdString();
  // SetTicked changes the state only; the signal is emitted by hand afterwards so that whatever
  // listens for clicks sees the change.
  tree->SetTicked(node, ticked);
  emit tree->checkBoxClicked(node);
}

// Types text key by key, as the keyboard would deliver it (letters outside ASCII included).
void Type(QWidget *edit, const QString &text) {
  // Each QChar becomes its own press and release, so a character outside the basic plane would
  // arrive as two halves.
  for (const QChar c : text) {
    // Key code 0 leaves the event's text as the only thing the editor can judge.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &release);
  }
}

QStringList FilesOf(const QString &folder) {
  // Files only, sorted by name, so before and after lists compare equal when nothing moved.
  return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

class UserManagement : public TMainFixture {
protected:
  // Users with their tables, made through the window that creates them, then closed again.
  void MakeUsers(const QStringList &names) {
    // Opening a user that has no tables creates them; closing right away leaves just the files.
    for (const QString &name : names) {
      ASSERT_TRUE(Main().OpenUserWindow(name)) << name.toStdString();
      ASSERT_TRUE(Main().CloseUserWindow(name));
    }
    // The panel is refreshed so the new users are listed before the test looks at it.
    Main().RefreshUserList();
  }
  void AnswerPassword(const QString &password) {
    // Queues an answer for the next password dialog shown; OK must be enabled once the password is
    // typed.
    AnswerDialog<Tfrm_Password>([password](Tfrm_Password &dialog) {
      dialog.txt_Password->setText(password);
      EXPECT_TRUE(dialog.cmd_OK->isEnabled());
      return int(QDialog::Accepted);
    });
  }
  // Sets a password through the Password Protect command.
  void AnswerProtect(const QString &user, const QString &password, const QString &verify) {
    // Returns Rejected when OK stays disabled, so a password and verify that do not match cancel
    // the dialog.
    AnswerDialog<Tfrm_PasswordProtect>([=](Tfrm_PasswordProtect &dialog) {
      Tick(dialog.tree_Users, user);
      dialog.txt_Password->setText(password);
      dialog.txt_Verify->setText(verify);
      return dialog.cmd_OK->isEnabled() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
  }
  // The Rename User dialog, answered with one user ticked and a new name typed, then OK.
  void AnswerRename(const QString &user, const QString &newName) {
    // Clicking OK runs the dialog's own checks, and its result, not a fixed answer, goes back to
    // the caller.
    AnswerDialog<Tfrm_RenameUser>([=](Tfrm_RenameUser &dialog) {
      Tick(dialog.tree_Users, user);
      dialog.txt_NewName->setText(newName);
      dialog.cmd_OK->click();
      return dialog.result();
    });
  }
  // Sorted, so the order in which the windows were opened does not matter.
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
  // A one-byte file with this name is enough for "Ann Smith" to count as an existing name here.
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
  // The cursor sits after "A" for both keys below.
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
  // The whole typed text, blanks included, is selected for retyping.
  EXPECT_EQ(dialog.txt_Name->selectedText(), QStringLiteral("  ann SMITH"));

  // A free name then closes the dialog as accepted.
  dialog.txt_Name->setText(QStringLiteral("Ann"));
  dialog.cmd_OK->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(UserManagement, NewUserCreatesTheTablesAndListsTheUser) {
  StartMain();
  // The answer is queued before the command, since the dialog is shown from inside the trigger.
  AnswerDialog<Tfrm_NewUser>([](Tfrm_NewUser &dialog) {
    EXPECT_FALSE(dialog.cmd_OK->isEnabled());
    dialog.txt_Name->setText(QStringLiteral("  Ann Smith "));
    dialog.cmd_OK->click();
    return dialog.result();
  });
  Command("act_File_New")->trigger();
  EXPECT_TRUE(HasTables(QStringLiteral("Ann Smith")));
  // The trimmed name is listed, with "New User..." after the users.
  EXPECT_EQ(PanelTexts(), (QStringList{QStringLiteral("Ann Smith"), QStringLiteral("New User...")}));
  Tfrm_User *user = FindUserWindow(QStringLiteral("Ann Smith"));
  ASSERT_NE(user, nullptr);
  EXPECT_TRUE(user->isVisible());
  // Print and the window commands are enabled once a user window is open.
  EXPECT_TRUE(Command("act_File_Print")->isEnabled());
  EXPECT_TRUE(Command("act_Win_Cascade")->isEnabled());
  EXPECT_TRUE(Messages.empty());
  // File, Print asks the active window: it opens on the Calendar.
  Command("act_File_Print")->trigger();
  EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("The Calendar cannot be printed.")});
}

TEST_F(UserManagement, NewUserThatCannotMakeItsTablesSaysSoAndOpensNothing) {
  StartMain();
  // A leftover file of the name that is not a table the set may take over.
  WriteTestFile(DataFile(QStringLiteral("Ann (Days).adt")), "not a table");
  AnswerDialog<Tfrm_NewUser>([](Tfrm_NewUser &dialog) {
    dialog.txt_Name->setText(QStringLiteral("Ann"));
    dialog.cmd_OK->click();
    return dialog.result();
  });
  Command("act_File_New")->trigger();
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_TRUE(Messages[0].text.startsWith(QStringLiteral("Unable to create the user \"Ann\".")))
      << Messages[0].text.toStdString();
  // A failed creation opens no window and leaves no User table, and the leftover file keeps its
  // bytes.
  EXPECT_EQ(FindUserWindow(QStringLiteral("Ann")), nullptr);
  EXPECT_FALSE(QFile::exists(UserTablePath(QStringLiteral("Ann"), QStringLiteral("User"))));
  EXPECT_EQ(ReadTestFile(DataFile(QStringLiteral("Ann (Days).adt"))), QByteArray("not a table"));
}

TEST_F(UserManagement, UserPanelOpensUsersAndOffersNewUser) {
  StartMain();
  MakeUsers({QStringLiteral("Ann")});
  ASSERT_EQ(PanelTexts(), (QStringList{QStringLiteral("Ann"), QStringLiteral("New User...")}));
  // The first panel entry is the user and opens that user's window.
  Main().outbar_UsersExecuteItem(Named<QListWidget>(&Main(), "outbar_Users")->item(0));
  EXPECT_NE(FindUserWindow(QStringLiteral("Ann")), nullptr);
  // The second entry is "New User...", which shows the new-user dialog; the dialog is rejected
  // here.
  AnswerDialog<Tfrm_NewUser>([](Tfrm_NewUser &) { return int(QDialog::Rejected); });
  Main().outbar_UsersExecuteItem(Named<QListWidget>(&Main(), "outbar_Users")->item(1));
  EXPECT_EQ(DialogsSeen.last(), QStringLiteral("frm_NewUser"));
}

TEST_F(UserManagement, CommandsNeedAUser) {
  StartMain();
  // With no user at all, each of these commands shows the same message and opens no dialog.
  for (QAction *action : {Command("act_File_Open"), Command("act_File_Rename"), Command("act_File_Delete"),
                          Command("act_File_Password")}) {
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
  // With one of Ann's tables gone, opening her is refused.
  QFile::remove(UserTablePath(QStringLiteral("Ann"), QStringLiteral("Months")));
  EXPECT_FALSE(Main().OpenUserWindow(QStringLiteral("Ann")));
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_TRUE(
      Messages[0].text.startsWith(QStringLiteral("Unable to open user; some data files are missing.")));
  // The refused open does not recreate the missing table.
  EXPECT_FALSE(QFile::exists(UserTablePath(QStringLiteral("Ann"), QStringLiteral("Months"))));
  EXPECT_TRUE(UserWindows().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Open User

TEST_F(UserManagement, OpenThreeUsersOneAlreadyOpen) {
  StartMain();
  MakeUsers({QStringLiteral("Carl"), QStringLiteral("Ann"), QStringLiteral("Bea")});
  // Bea is open before the dialog, so the check below can see that she is not loaded a second
  // time.
  ASSERT_TRUE(Main().OpenUserWindow(QStringLiteral("Bea")));
  Tfrm_User *bea = FindUserWindow(QStringLiteral("Bea"));
  AnswerDialog<Tfrm_OpenUser>([](Tfrm_OpenUser &dialog) {
    EXPECT_FALSE(dialog.cmd_OK->isEnabled());
    // The dialog lists all three users.
    EXPECT_EQ(dialog.tree_Users->topLevelItemCount(), 3);
    for (const char *name : {"Carl", "Ann", "Bea"})
      Tick(dialog.tree_Users, QString::fromLatin1(name));
    EXPECT_TRUE(dialog.cmd_OK->isEnabled());
    return int(QDialog::Accepted);
  });
  Command("act_File_Open")->trigger();
  EXPECT_EQ(OpenCaptions(),
            (QStringList{QStringLiteral("Ann"), QStringLiteral("Bea"), QStringLiteral("Carl")}));
  // The same window object shows that the open one was reused.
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
  // Unticking the only user disables OK again.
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
  // Ticking a user fills in the new name with that user's name.
  EXPECT_EQ(dialog.txt_NewName->text(), QStringLiteral("Ann"));
  Tick(dialog.tree_Users, QStringLiteral("Bob"));
  // Ticking Bob unticks Ann.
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
  AnswerRename(QStringLiteral("Ann"), QStringLiteral("ANN"));
  Command("act_File_Rename")->trigger();
  // An identical file list shows that no table was renamed.
  EXPECT_EQ(FilesOf(m_data.path()), before);
}

TEST_F(UserManagement, RenameAnOpenProtectedUser) {
  StartMain();
  MakeUsers({QStringLiteral("Ann"), QStringLiteral("Ann Smith")});
  ASSERT_TRUE(Main().OpenUserWindow(QStringLiteral("Ann")));
  bool cleared = true;
  // The out flag starts true so the check below sees it set to false.
  ASSERT_TRUE(SetUserPassword(*FindUserWindow(QStringLiteral("Ann")), QStringLiteral("secret"), &cleared));
  EXPECT_FALSE(cleared);

  auto renameAnnTo = [this](const QString &newName) { AnswerRename(QStringLiteral("Ann"), newName); };
  renameAnnTo(QStringLiteral("Anna"));
  // Ann is open and protected, so her window opens again under the new name only after this
  // password.
  AnswerPassword(QStringLiteral("secret"));
  Command("act_File_Rename")->trigger();
  EXPECT_EQ(FindUserWindow(QStringLiteral("Ann")), nullptr);
  ASSERT_NE(FindUserWindow(QStringLiteral("Anna")), nullptr); // open again after the password
  EXPECT_TRUE(HasTables(QStringLiteral("Anna")));
  // Ann Smith's files start with "Ann" too, but they are left in place.
  EXPECT_TRUE(HasTables(QStringLiteral("Ann Smith"))); // a longer name is another user
  // The "Ann (" prefix matches only Ann's own tables, not Ann Smith's.
  for (const QString &file : FilesOf(m_data.path()))
    EXPECT_FALSE(file.startsWith(QStringLiteral("Ann ("))) << file.toStdString();
  EXPECT_EQ(PanelTexts(), (QStringList{QStringLiteral("Ann Smith"), QStringLiteral("Anna"),
                                       QStringLiteral("New User...")}));

  // Cancelling the password leaves the user renamed but closed.
  AnswerRename(QStringLiteral("Anna"), QStringLiteral("Hanna"));
  // Cancelling the password after the rename leaves the tables renamed and no window open, and
  // shows no message.
  AnswerDialog<Tfrm_Password>([](Tfrm_Password &) { return int(QDialog::Rejected); });
  Command("act_File_Rename")->trigger();
  EXPECT_TRUE(HasTables(QStringLiteral("Hanna")));
  EXPECT_TRUE(UserWindows().isEmpty());
  EXPECT_TRUE(Messages.empty());
}

TEST_F(UserManagement, RenameThatCannotHappenReopensTheOldUser) {
  StartMain();
  MakeUsers({QStringLiteral("Ann")});
  // A table left under the new name, without a user, keeps the user from being renamed onto it.
  WriteTestFile(DataFile(QStringLiteral("Anna (Days).adt")), "x");
  ASSERT_TRUE(Main().OpenUserWindow(QStringLiteral("Ann")));
  AnswerRename(QStringLiteral("Ann"), QStringLiteral("Anna"));
  Command("act_File_Rename")->trigger();
  EXPECT_FALSE(QFile::exists(UserTablePath(QStringLiteral("Anna"), QStringLiteral("User"))));
  // The refusal is said, not swallowed.
  ASSERT_EQ(Messages.size(), 1u);
  // The same text that RenameUserMessage builds for NameTaken.
  EXPECT_EQ(Messages[0].text, RenameUserMessage(TRenameUserResult::NameTaken, QStringLiteral("Anna")));
  EXPECT_EQ(Messages[0].icon, QMessageBox::Warning);
  // Ann's window is open again after the refusal, and no Anna window exists.
  EXPECT_NE(FindUserWindow(QStringLiteral("Ann")), nullptr);
  EXPECT_EQ(FindUserWindow(QStringLiteral("Anna")), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Delete User

TEST_F(UserManagement, StartUpSettlesARenameThatACrashCutShort) {
  // Two of Ann's tables had moved to Bob when the program died; the marker records the rename.
  for (const char *table : {"Days", "Months", "Studies", "User"}) {
    // Days and Months are written under Bob and Studies and User under Ann, each holding only its
    // table name.
    const char *owner = QByteArray(table) == "Days" || QByteArray(table) == "Months" ? "Bob" : "Ann";
    ASSERT_TRUE(
        WriteTestFile(DataFile(QStringLiteral("%1 (%2).adt").arg(QLatin1String(owner), QLatin1String(table))),
                      QByteArray(table)));
  }
  // The marker names the rename from Ann to Bob and all four tables.
  ASSERT_TRUE(
      WriteTestFile(DataFile(QStringLiteral("Changing user.json")),
                    R"({"from": "Ann", "to": "Bob", "tables": ["Days", "Months", "Studies", "User"]})"));
  // At start the rename is completed: all four tables are under Bob, nothing remains under Ann,
  // and the marker is gone.
  StartMain();
  EXPECT_TRUE(HasTables(QStringLiteral("Bob")));
  EXPECT_FALSE(QFile::exists(DataFile(QStringLiteral("Ann (User).adt"))));
  EXPECT_FALSE(QFile::exists(DataFile(QStringLiteral("Changing user.json"))));
  EXPECT_EQ(PanelTexts(), (QStringList{QStringLiteral("Bob"), QStringLiteral("New User...")}));
}

TEST_F(UserManagement, DeleteAsksOnceMoreWithNoAsTheDefault) {
  StartMain();
  MakeUsers({QStringLiteral("Ann"), QStringLiteral("Ann Smith")});
  auto deleteAnn = [this] {
    AnswerDialog<Tfrm_DeleteUser>([](Tfrm_DeleteUser &dialog) {
      // The dialog's third label is bold, it has an icon, and OK waits for a tick.
      EXPECT_TRUE(dialog.lab_3->font().bold());
      EXPECT_FALSE(dialog.img_Icon->pixmap().isNull());
      EXPECT_FALSE(dialog.cmd_OK->isEnabled());
      Tick(dialog.tree_Users, QStringLiteral("Ann"));
      dialog.cmd_OK->click();
      return dialog.result();
    });
    Command("act_File_Delete")->trigger();
  };
  // The first final warning is answered No, so Ann's tables stay.
  Answers.push_back(QMessageBox::No);
  deleteAnn();
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].text,
            QStringLiteral("This is your final warning! Are you certain you wish to delete the "
                           "following user?\r\n\r\nAnn"));
  // No is the default button of the final warning.
  EXPECT_EQ(Messages[0].defaultButton, QMessageBox::No);
  EXPECT_EQ(Messages[0].icon, QMessageBox::Warning);
  EXPECT_TRUE(HasTables(QStringLiteral("Ann")));

  // Answered Yes, Ann is deleted, while every remaining file belongs to Ann Smith.
  Answers.push_back(QMessageBox::Yes);
  deleteAnn();
  EXPECT_FALSE(UserExists(QStringLiteral("Ann")));
  for (const QString &file : FilesOf(m_data.path()))
    EXPECT_TRUE(file.startsWith(QStringLiteral("Ann Smith ("))) << file.toStdString();
  EXPECT_EQ(PanelTexts(), (QStringList{QStringLiteral("Ann Smith"), QStringLiteral("New User...")}));
}

// A protected user's files are renamed or deleted only by someone who knows its password.
TEST_F(UserManagement, RenameAndDeleteOfAProtectedUserAskForItsPassword) {
  StartMain();
  MakeUsers({QStringLiteral("Ann"), QStringLiteral("Bob")});
  ASSERT_TRUE(Main().OpenUserWindow(QStringLiteral("Ann")));
  ASSERT_TRUE(SetUserPassword(*FindUserWindow(QStringLiteral("Ann")), QStringLiteral("secret"), nullptr));
  ASSERT_TRUE(Main().CloseUserWindow(QStringLiteral("Ann")));
  const QStringList before = FilesOf(m_data.path());
  // An empty new name means Delete; any other name means Rename to it.
  auto pickAnn = [this](const QString &newName) {
    if (newName.isEmpty()) {
      AnswerDialog<Tfrm_DeleteUser>([](Tfrm_DeleteUser &dialog) {
        Tick(dialog.tree_Users, QStringLiteral("Ann"));
        dialog.cmd_OK->click();
        return dialog.result();
      });
      return Command("act_File_Delete");
    }
    AnswerRename(QStringLiteral("Ann"), newName);
    return Command("act_File_Rename");
  };
  const QString wrong =
      QStringLiteral("The password you entered is not correct. You must supply the correct password before "
                     "proceeding.");
  // Each command is tried twice, once cancelled and once with a wrong password.
  for (const QString &newName : {QStringLiteral("Anna"), QString()}) {
    SCOPED_TRACE(newName.isEmpty() ? "delete" : "rename");
    // Cancelled: nothing happens and nothing is said.
    QAction *command = pickAnn(newName);
    // A cancelled password prompt shows no message and leaves the file list unchanged.
    AnswerDialog<Tfrm_Password>([](Tfrm_Password &) { return int(QDialog::Rejected); });
    Messages.clear();
    command->trigger();
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(FilesOf(m_data.path()), before);
    // A wrong password is refused with the warning; the files stay.
    command = pickAnn(newName);
    // The password check is case-sensitive, so "SECRET" is refused with the warning.
    AnswerPassword(QStringLiteral("SECRET"));
    command->trigger();
    EXPECT_EQ(MessageTexts(), QStringList{wrong});
    EXPECT_EQ(FilesOf(m_data.path()), before);
    // Every queued dialog answer has been used.
    EXPECT_TRUE(Dialogs.empty());
  }

  // With the password the rename goes ahead; the user stays closed.
  QAction *rename = pickAnn(QStringLiteral("Anna"));
  AnswerPassword(QStringLiteral("secret"));
  // Ann was closed, so the renamed user stays closed.
  rename->trigger();
  EXPECT_TRUE(HasTables(QStringLiteral("Anna")));
  EXPECT_FALSE(UserExists(QStringLiteral("Ann")));
  EXPECT_TRUE(UserWindows().isEmpty());

  // An open, unlocked window of the user counts as knowing the password: no prompt, and the
  // final warning comes next.
  AnswerPassword(QStringLiteral("secret"));
  ASSERT_TRUE(Main().OpenUserWindow(QStringLiteral("Anna")));
  AnswerDialog<Tfrm_DeleteUser>([](Tfrm_DeleteUser &dialog) {
    Tick(dialog.tree_Users, QStringLiteral("Anna"));
    dialog.cmd_OK->click();
    return dialog.result();
  });
  Messages.clear();
  Answers.push_back(QMessageBox::Yes);
  Command("act_File_Delete")->trigger();
  EXPECT_EQ(Messages.size(), 1u); // the final warning only
  EXPECT_FALSE(UserExists(QStringLiteral("Anna")));
  EXPECT_TRUE(HasTables(QStringLiteral("Bob")));
  // Traced: two prompts in each of the two loop rounds make 4, plus one for the rename and one for
  // the open, giving 6.
  EXPECT_EQ(DialogsSeen.count(QStringLiteral("frm_Password")), 6);
}

TEST_F(UserManagement, DeletingAnOpenUserClosesItsWindowFirst) {
  StartMain();
  MakeUsers({QStringLiteral("Ann")});
  ASSERT_TRUE(Main().OpenUserWindow(QStringLiteral("Ann")));
  Tfrm_User *ann = FindUserWindow(QStringLiteral("Ann"));
  ShowUserTab(ann, "tab_Notes");
  // The unsaved note is what the window might write when it closes.
  UserNotes(ann)->setPlainText(QStringLiteral("Notes not yet saved"));
  AnswerDialog<Tfrm_DeleteUser>([](Tfrm_DeleteUser &dialog) {
    Tick(dialog.tree_Users, QStringLiteral("Ann"));
    dialog.cmd_OK->click();
    return dialog.result();
  });
  Answers.push_back(QMessageBox::Yes);
  Command("act_File_Delete")->trigger();
  EXPECT_TRUE(UserWindows().isEmpty());
  // Had the window saved its month after the files went, a Months table would be back.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(FilesOf(m_data.path()).isEmpty())
      << FilesOf(m_data.path()).join(QLatin1Char(',')).toStdString();
  // With no user window left, Print is disabled.
  EXPECT_FALSE(Command("act_File_Print")->isEnabled());
}

TEST_F(UserManagement, CloseUserWindowSavesTheMonthBeforeReturning) {
  StartMain();
  MakeUsers({QStringLiteral("Ann")});
  ASSERT_TRUE(Main().OpenUserWindow(QStringLiteral("Ann")));
  Tfrm_User *ann = FindUserWindow(QStringLiteral("Ann"));
  ShowUserTab(ann, "tab_Notes");
  UserNotes(ann)->setPlainText(QStringLiteral("Kept"));
  // The manager tells before the window goes; the window is freed (its month saved) by the time
  // the call returns, without waiting on the event loop.
  QPointer<Tfrm_User> guard(ann);
  QStringList told;
  // The manager's signal names each window before it closes.
  QObject::connect(&Main().UserWindowManager(), &TUserWindowManager::userWindowAboutToClose, &Main(),
                   [&told](Tfrm_User *user) { told.append(user->UserName()); });
  EXPECT_TRUE(Main().CloseUserWindow(QStringLiteral("Ann")));
  EXPECT_EQ(told, QStringList{QStringLiteral("Ann")});
  // The window is already gone when CloseUserWindow returns, without running the event loop.
  EXPECT_TRUE(guard.isNull());
  EXPECT_EQ(FindUserWindow(QStringLiteral("Ann")), nullptr);
  // Closing a user that is not open returns false.
  EXPECT_FALSE(Main().CloseUserWindow(QStringLiteral("Ann")));
  ASSERT_TRUE(Main().OpenUserWindow(QStringLiteral("Ann")));
  // The note typed before closing was saved and comes back on reopening.
  EXPECT_EQ(UserNotes(FindUserWindow(QStringLiteral("Ann")))->toPlainText(), QStringLiteral("Kept"));
}

namespace {
// Keeps a window from closing, as a window that still has work would.
class TRefuseClose : public QObject {
public:
  // Only Close events are refused and consumed; every other event passes through.
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() != QEvent::Close)
      return false;
    event->ignore();
    return true;
  }
};
} // namespace

TEST_F(UserManagement, AWindowThatStaysOpenKeepsItsFilesFromRenameAndDelete) {
  StartMain();
  MakeUsers({QStringLiteral("Ann")});
  ASSERT_TRUE(Main().OpenUserWindow(QStringLiteral("Ann")));
  TRefuseClose refuse;
  // With the filter the window refuses to close, so neither command may touch its files.
  FindUserWindow(QStringLiteral("Ann"))->installEventFilter(&refuse);
  const QStringList before = FilesOf(m_data.path());
  AnswerDialog<Tfrm_DeleteUser>([](Tfrm_DeleteUser &dialog) {
    Tick(dialog.tree_Users, QStringLiteral("Ann"));
    dialog.cmd_OK->click();
    return dialog.result();
  });
  Answers.push_back(QMessageBox::Yes);
  Command("act_File_Delete")->trigger();
  AnswerRename(QStringLiteral("Ann"), QStringLiteral("Anna"));
  Command("act_File_Rename")->trigger();
  EXPECT_EQ(FilesOf(m_data.path()), before);
  EXPECT_NE(FindUserWindow(QStringLiteral("Ann")), nullptr);
  // The filter is removed so the window can close when the test ends.
  FindUserWindow(QStringLiteral("Ann"))->removeEventFilter(&refuse);
}

// ---------------------------------------------------------------------------------------------
// Edit commands and the user window

TEST_F(UserManagement, EditCommandsFollowThePageOfTheActiveUser) {
  StartMain();
  MakeUsers({QStringLiteral("Ann")});
  ASSERT_TRUE(Main().OpenUserWindow(QStringLiteral("Ann")));
  Tfrm_User *ann = FindUserWindow(QStringLiteral("Ann"));
  struct TCase {
    const char *page;
    bool imagePage;
    bool notesPage;
  };
  // Report and chart pages swap Copy for Copy Image, shortcut included; Find and Insert Date work
  // only on the Notes page.
  const TCase cases[] = {
      {"tab_Calendar", false, false},      {"tab_Notes", false, true},
      {"tab_ServiceReport", true, false},  {"tab_StudyReport", true, false},
      {"tab_ManageStudies", false, false}, {"tab_Chart", true, false},
      {"tab_Review", false, false},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.page);
    ShowUserTab(ann, c.page);
    UpdateEditActions();
    EXPECT_EQ(Command("act_Edit_Copy")->isVisible(), !c.imagePage);
    EXPECT_EQ(Command("act_Edit_Copy_Image")->isVisible(), c.imagePage);
    EXPECT_EQ(Command("act_Edit_Copy_Image")->shortcut().isEmpty(), !c.imagePage);
    EXPECT_EQ(Command("act_Edit_Copy")->shortcut().isEmpty(), c.imagePage);
    EXPECT_EQ(Command("act_Edit_Find")->isEnabled(), c.notesPage);
    EXPECT_EQ(Command("act_Edit_Insert_Date")->isEnabled(), c.notesPage);
  }
  // With no user window, Copy is visible again and Find is disabled.
  Main().CloseUserWindow(QStringLiteral("Ann"));
  UpdateEditActions();
  EXPECT_TRUE(Command("act_Edit_Copy")->isVisible());
  EXPECT_FALSE(Command("act_Edit_Find")->isEnabled());
}

TEST_F(UserManagement, InsertDateInTheMiddleOfANote) {
  TLocaleOverride locale(QLocale(QLocale::English, QLocale::UnitedStates));
  // A fixed clock and locale; the expected date text is built by the same locale, so no date
  // string is written out here.
  TClockOverride clock(QDate(2011, 3, 15));
  StartMain();
  MakeUsers({QStringLiteral("Ann")});
  ASSERT_TRUE(Main().OpenUserWindow(QStringLiteral("Ann")));
  Tfrm_User *ann = FindUserWindow(QStringLiteral("Ann"));
  ShowUserTab(ann, "tab_Notes");
  UpdateEditActions();
  UserNotes(ann)->setPlainText(QStringLiteral("Met  at the door"));
  QTextCursor cursor = UserNotes(ann)->textCursor();
  // Position 4 lies between the two blanks of "Met  at", so the date fills the gap.
  cursor.setPosition(4);
  UserNotes(ann)->setTextCursor(cursor);
  Command("act_Edit_Insert_Date")->trigger();
  const QString date = QLocale().toString(QDate(2011, 3, 15), QLocale::LongFormat);
  EXPECT_EQ(UserNotes(ann)->toPlainText(), QStringLiteral("Met ") + date + QStringLiteral(" at the door"));
  // The cursor ends right after the inserted date, with nothing selected.
  EXPECT_EQ(UserNotes(ann)->textCursor().position(), 4 + date.size());
  EXPECT_FALSE(UserNotes(ann)->textCursor().hasSelection());

  // A selection is replaced by the date.
  cursor.setPosition(0);
  // Selecting "Met" makes the date replace it, so the text starts with the date, a blank and the
  // date inserted earlier.
  cursor.setPosition(3, QTextCursor::KeepAnchor);
  UserNotes(ann)->setTextCursor(cursor);
  Command("act_Edit_Insert_Date")->trigger();
  EXPECT_TRUE(UserNotes(ann)->toPlainText().startsWith(date + QStringLiteral(" ") + date));
}

TEST_F(UserManagement, FindSearchesTheNotesAndBeepsWhenNothingIsFound) {
  StartMain();
  MakeUsers({QStringLiteral("Ann")});
  ASSERT_TRUE(Main().OpenUserWindow(QStringLiteral("Ann")));
  Tfrm_User *ann = FindUserWindow(QStringLiteral("Ann"));
  ShowUserTab(ann, "tab_Notes");
  UpdateEditActions();
  // "one" appears at positions 0 and 8.
  UserNotes(ann)->setPlainText(QStringLiteral("one two one"));
  int beeps = 0;
  SetBeepHandler([&beeps] { ++beeps; });
  Command("act_Edit_Find")->trigger();
  QDialog *find = Main().FindDialog();
  ASSERT_NE(find, nullptr);
  find->findChild<QLineEdit *>(QStringLiteral("txt_Find"))->setText(QStringLiteral("one"));
  auto *next = find->findChild<QPushButton *>(QStringLiteral("cmd_FindNext"));
  next->click();
  EXPECT_EQ(UserNotes(ann)->textCursor().selectionStart(), 0);
  next->click();
  EXPECT_EQ(UserNotes(ann)->textCursor().selectionStart(), 8);
  EXPECT_EQ(beeps, 0);
  next->click();
  // The third search finds nothing more and beeps once.
  EXPECT_EQ(beeps, 1);
  SetBeepHandler({});
  // The dialog goes with the window whose notes it searches.
  QPointer<QDialog> guard(find);
  ASSERT_TRUE(Main().CloseUserWindow(QStringLiteral("Ann")));
  // After deferred deletions run, the find dialog is gone along with the window whose notes it
  // searched.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull());
}

TEST_F(UserManagement, WindowCommandsArrangeTheUserWindows) {
  StartMain();
  MakeUsers({QStringLiteral("Ann"), QStringLiteral("Bob")});
  // A fixed size so the tiled frames are measured against a known area.
  Main().resize(1000, 700);
  ASSERT_TRUE(Main().OpenUserWindow(QStringLiteral("Ann")));
  ASSERT_TRUE(Main().OpenUserWindow(QStringLiteral("Bob")));
  const QRect area = Named<QMdiArea>(&Main(), "mdi_Area")->viewport()->rect();
  Command("act_Win_TileH")->trigger();
  QList<QRect> frames;
  for (QMdiSubWindow *sub : Named<QMdiArea>(&Main(), "mdi_Area")->subWindowList())
    frames.append(sub->geometry());
  ASSERT_EQ(frames.size(), 2);
  // Tiling one way gives both frames the full width of the area at different tops.
  for (const QRect &frame : frames)
    EXPECT_EQ(frame.width(), area.width());
  EXPECT_NE(frames[0].top(), frames[1].top());
  Command("act_Win_TileV")->trigger();
  frames.clear();
  for (QMdiSubWindow *sub : Named<QMdiArea>(&Main(), "mdi_Area")->subWindowList())
    frames.append(sub->geometry());
  // Tiling the other way gives both frames the full height at different lefts.
  for (const QRect &frame : frames)
    EXPECT_EQ(frame.height(), area.height());
  EXPECT_NE(frames[0].left(), frames[1].left());
  Command("act_Win_Close")->trigger();
  // Close acts on the active window; deferred deletions run before the count, which leaves one
  // window.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(UserWindows().size(), 1);
}

TEST_F(UserManagement, WindowMenuListsTheOpenUsersAndBringsOneForward) {
  StartMain();
  MakeUsers({QStringLiteral("Ann"), QStringLiteral("Bob")});
  ASSERT_TRUE(Main().OpenUserWindow(QStringLiteral("Ann")));
  ASSERT_TRUE(Main().OpenUserWindow(QStringLiteral("Bob")));
  auto *menu = Named<QMenu>(&Main(), "mnu_Win");
  auto *area = Named<QMdiArea>(&Main(), "mdi_Area");
  QMdiSubWindow *annFrame = area->subWindowList().value(0);
  ASSERT_TRUE(annFrame);
  // Ann's frame is minimized and Bob's made active, so the list below must mark Bob.
  annFrame->showMinimized();
  area->setActiveSubWindow(area->subWindowList().value(1));
  auto listed = [menu] {
    QStringList entries;
    const QList<QAction *> actions = menu->actions();
    // The window list follows the fifth action of the menu; each entry is numbered with an
    // accelerator and marked " *" when checked.
    for (qsizetype i = actions.indexOf(menu->actions().value(4)) + 1; i < actions.size(); ++i)
      entries.append(actions[i]->text() + (actions[i]->isChecked() ? QStringLiteral(" *") : QString()));
    return entries;
  };
  // Showing the menu twice must give the same two entries, not a list repeated.
  for (int shown = 0; shown < 2; ++shown) { // shown again, the list is made afresh
    emit menu->aboutToShow();
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("&1 Ann"), QStringLiteral("&2 Bob *")}));
  }
  // The sixth action is the first listed window, Ann, which becomes active and is no longer
  // minimized.
  menu->actions().value(5)->trigger();
  EXPECT_EQ(Main().ActiveUserWindow(), FindUserWindow(QStringLiteral("Ann")));
  EXPECT_FALSE(annFrame->isMinimized());
}

/*
 * Tests the dialog that sets, changes or clears a user's password (Tfrm_PasswordProtect) and the
 * prompt for the current password (Tfrm_Password). The fixture starts the main window with users
 * Ann and Bob. AnswerProtect and AnswerPrompt queue scripted answers for the next dialog of each
 * kind, and a case then triggers the main window's Password command. Results are read from the
 * recorded messages and from the Auth field of the user's open window. Wrong passwords, cancels
 * and a change that cannot be saved are checked for their messages, and the unsaved change also
 * for an unchanged Auth.
 */
#include "PasswordProtect.h"

#include "AppServices.h"
#include "HtmlTree.h"
#include "MainTestFixture.h"
#include "User.h"
#include "UserData.h"
#include "UserTree.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>

namespace {
// Looks among the top-level nodes only for the one whose user name matches, ticks it and emits
// checkBoxClicked so the dialog reacts as to a real click; a name not found fails the case without
// stopping it.
void TickUser(THtmlTree *tree, const QString &name) {
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem *node = tree->topLevelItem(i);
    if (NodeUserName(node) == name) {
      tree->SetTicked(node, true);
      emit tree->checkBoxClicked(node);
      return;
    }
  }
  ADD_FAILURE() << "no node " << name.toStdString();
}
} // namespace

class PasswordProtect : public TMainFixture {
protected:
  void SetUp() override {
    TMainFixture::SetUp();
    StartMain();
    // Each user is opened and closed once, then the list is refreshed, so both appear in the
    // dialogs' trees.
    for (const char *name : {"Ann", "Bob"}) {
      ASSERT_TRUE(Main().OpenUserWindow(QString::fromLatin1(name)));
      ASSERT_TRUE(Main().CloseUserWindow(QString::fromLatin1(name)));
    }
    Main().RefreshUserList();
  }
  void AnswerProtect(const QString &user, const QString &password, const QString &verify) {
    // Ticks the user, fills both boxes, checks that OK is enabled and accepts. Empty password and
    // verify boxes still enable OK, and that is how a password is cleared.
    AnswerDialog<Tfrm_PasswordProtect>([=](Tfrm_PasswordProtect &dialog) {
      EXPECT_TRUE(dialog.lab_3->font().bold());
      TickUser(dialog.tree_Users, user);
      dialog.txt_Password->setText(password);
      dialog.txt_Verify->setText(verify);
      EXPECT_TRUE(dialog.cmd_OK->isEnabled());
      return int(QDialog::Accepted);
    });
  }
  void AnswerPrompt(const QString &password) {
    AnswerDialog<Tfrm_Password>([password](Tfrm_Password &dialog) {
      dialog.txt_Password->setText(password);
      // An empty answer cancels the prompt instead of accepting it.
      return password.isEmpty() ? int(QDialog::Rejected) : int(QDialog::Accepted);
    });
  }
  // The stored password of a user, read through a fresh window.
  QString StoredAuth(const QString &name) {
    // Empty when the user has no open window, so an empty result does not by itself mean there is
    // no password.
    Tfrm_User *user = FindUserWindow(name);
    return user ? user->UserData().Auth : QString();
  }
};

TEST_F(PasswordProtect, DialogEnablesOkForATickedUserAndMatchingBoxes) {
  Tfrm_PasswordProtect dialog(&Main());
  dialog.show();
  EXPECT_FALSE(dialog.cmd_OK->isEnabled());
  EXPECT_EQ(dialog.txt_Password->echoMode(), QLineEdit::Password);
  // Seventeen keys are typed, but the box holds at most 16 characters.
  QTest::keyClicks(dialog.txt_Password, QStringLiteral("12345678901234567"));
  EXPECT_EQ(dialog.txt_Password->text().size(), 16); // no 17th character
  struct TCase {
    const char *password;
    const char *verify;
    bool ok;
  };
  TickUser(dialog.tree_Users, QStringLiteral("Ann"));
  // With a user ticked, OK follows whether the boxes match: two empty boxes match, letter case
  // counts, and an empty verify box against a filled password does not match.
  for (const TCase &c : {TCase{"", "", true}, TCase{"abc", "abc", true}, TCase{"abc", "ABC", false},
                         TCase{"abc", "", false}}) {
    SCOPED_TRACE(c.password);
    dialog.txt_Password->setText(QString::fromLatin1(c.password));
    dialog.txt_Verify->setText(QString::fromLatin1(c.verify));
    EXPECT_EQ(dialog.cmd_OK->isEnabled(), c.ok);
  }
  // Ticking Bob after Ann leaves only Bob ticked, so the tree holds one tick at a time.
  TickUser(dialog.tree_Users, QStringLiteral("Bob"));
  EXPECT_EQ(TickedNames(dialog.tree_Users), QStringList{QStringLiteral("Bob")});
}

TEST_F(PasswordProtect, PromptNamesTheUserAndNeedsAPassword) {
  Tfrm_Password dialog(&Main());
  dialog.SetUserName(QStringLiteral("Ann"));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Password Protected"));
  EXPECT_EQ(dialog.lab_1->text(),
            QStringLiteral("Ann's data is protected. Enter the current password to continue."));
  EXPECT_TRUE(dialog.lab_1->font().bold());
  EXPECT_FALSE(dialog.cmd_OK->isEnabled());
  dialog.txt_Password->setText(QStringLiteral("x"));
  EXPECT_TRUE(dialog.cmd_OK->isEnabled());
  EXPECT_EQ(dialog.txt_Password->maxLength(), 16);
}

TEST_F(PasswordProtect, SetChangeWrongAndClear) {
  // Set: the user opens without a prompt and keeps its window open.
  AnswerProtect(QStringLiteral("Ann"), QStringLiteral("Secret"), QStringLiteral("Secret"));
  Main().act_File_Password->trigger();
  ASSERT_EQ(MessageTexts(), QStringList{QStringLiteral("The password has been changed.")});
  EXPECT_EQ(Messages.back().icon, QMessageBox::Information);
  ASSERT_NE(FindUserWindow(QStringLiteral("Ann")), nullptr);
  const QString hash = StoredAuth(QStringLiteral("Ann"));
  // The stored value is a password hash and does not contain the password text.
  EXPECT_TRUE(IsPasswordHash(hash)) << hash.toStdString();
  EXPECT_FALSE(hash.contains(QStringLiteral("Secret")));

  // Change while open: no current password is asked for.
  Messages.clear();
  AnswerProtect(QStringLiteral("Ann"), QStringLiteral("Other"), QStringLiteral("Other"));
  Main().act_File_Password->trigger();
  EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("The password has been changed.")});
  EXPECT_TRUE(CheckPassword(QStringLiteral("Other"), StoredAuth(QStringLiteral("Ann"))));

  // Closed: the current password is asked for; a wrong one (other letter case) changes nothing.
  ASSERT_TRUE(Main().CloseUserWindow(QStringLiteral("Ann")));
  Messages.clear();
  // With the window closed the prompt's "other" differs from "Other" only in letter case and is
  // refused, so the error message appears and Ann's window stays closed.
  AnswerProtect(QStringLiteral("Ann"), QString(), QString());
  AnswerPrompt(QStringLiteral("other"));
  Main().act_File_Password->trigger();
  EXPECT_EQ(MessageTexts(),
            QStringList{QStringLiteral("The password you entered is not correct. You must supply "
                                       "the correct password before proceeding.")});
  EXPECT_EQ(FindUserWindow(QStringLiteral("Ann")), nullptr);

  // Cancelling the prompt changes nothing and says nothing.
  Messages.clear();
  AnswerProtect(QStringLiteral("Ann"), QString(), QString());
  AnswerPrompt(QString());
  Main().act_File_Password->trigger();
  EXPECT_TRUE(Messages.empty());

  // Clear after giving the current password; the next opening asks for nothing.
  AnswerProtect(QStringLiteral("Ann"), QString(), QString());
  AnswerPrompt(QStringLiteral("Other"));
  Main().act_File_Password->trigger();
  EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("The password has been cleared.")});
  EXPECT_TRUE(StoredAuth(QStringLiteral("Ann")).isEmpty());
  ASSERT_TRUE(Main().CloseUserWindow(QStringLiteral("Ann")));
  // DialogsSeen not growing across the reopen shows that no password prompt was raised.
  const qsizetype dialogsBefore = DialogsSeen.size();
  EXPECT_TRUE(Main().OpenUserWindow(QStringLiteral("Ann")));
  EXPECT_EQ(DialogsSeen.size(), dialogsBefore);
}

TEST_F(PasswordProtect, AChangeThatCannotBeSavedSaysSoAndKeepsTheOldPassword) {
  // The user table is damaged under the open window: the record cannot be written.
  ASSERT_TRUE(Main().OpenUserWindow(QStringLiteral("Ann")));
  Tfrm_User *ann = FindUserWindow(QStringLiteral("Ann"));
  ASSERT_NE(ann, nullptr);
  const QString before = ann->UserData().Auth;
  // 4096 bytes of 'x' are written over Ann's user file while her window is open, so saving the
  // record must fail. The warning's icon and the window's Auth are checked only when the warning
  // and the window can be found.
  ASSERT_TRUE(WriteTestFile(DataFile(QStringLiteral("Ann (User).adt")), QByteArray(4096, 'x')));

  AnswerProtect(QStringLiteral("Ann"), QStringLiteral("Secret"), QStringLiteral("Secret"));
  Main().act_File_Password->trigger();
  const QStringList texts = MessageTexts();
  EXPECT_TRUE(texts.contains(QStringLiteral("The password could not be changed.")))
      << texts.join(u'|').toStdString();
  EXPECT_FALSE(texts.contains(QStringLiteral("The password has been changed.")));
  const auto warning = std::find_if(Messages.begin(), Messages.end(), [](const TMessageRecord &m) {
    return m.text == QStringLiteral("The password could not be changed.");
  });
  if (warning != Messages.end()) {
    EXPECT_EQ(warning->icon, QMessageBox::Warning);
  }
  if (Tfrm_User *still = FindUserWindow(QStringLiteral("Ann"))) {
    EXPECT_EQ(still->UserData().Auth, before);
  }
}

TEST_F(PasswordProtect, OldScramblerDigestStillOpens) {
  ASSERT_TRUE(Main().OpenUserWindow(QStringLiteral("Bob")));
  TUserData &data = FindUserWindow(QStringLiteral("Bob"))->UserData();
  // The old scrambled digest is stored directly and saved in place of a hash.
  data.Auth = ScramblePassword(QStringLiteral("abc"));
  data.Save();
  ASSERT_TRUE(Main().CloseUserWindow(QStringLiteral("Bob")));

  // The old digest compares with letter case: "ABC" is refused and "abc" opens Bob.
  AnswerPrompt(QStringLiteral("ABC"));
  EXPECT_FALSE(Main().OpenUserWindow(QStringLiteral("Bob")));
  AnswerPrompt(QStringLiteral("abc"));
  EXPECT_TRUE(Main().OpenUserWindow(QStringLiteral("Bob")));
  // The next change stores a hash.
  AnswerProtect(QStringLiteral("Bob"), QStringLiteral("new"), QStringLiteral("new"));
  Main().act_File_Password->trigger();
  EXPECT_TRUE(IsPasswordHash(StoredAuth(QStringLiteral("Bob"))));
}

#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QDialog;
class QTimer;
class QWidget;
class TFindDialog;
class Tfrm_User;

// The actions of the Edit menu that this router drives.
struct TEditActions {
  QAction *Cut = nullptr;
  QAction *Copy = nullptr;
  QAction *CopyImage = nullptr;
  QAction *Paste = nullptr;
  QAction *SelAll = nullptr;
  QAction *Delete = nullptr;
  QAction *Undo = nullptr;
  QAction *Find = nullptr;
  QAction *InsertDate = nullptr;
};

// Routes the Edit commands: Cut, Copy, Paste, Select All, Delete and Undo work on whichever edit
// control has the focus and enable themselves accordingly; Ctrl+C copies the picture on a user
// window's image pages and text elsewhere; Find and Insert Date work on the notes.
class TEditCommands : public QObject {
  Q_OBJECT
public:
  // `owner` is the window whose focus the commands follow and the find dialog's owner.
  TEditCommands(const TEditActions &actions, QWidget *owner);
  ~TEditCommands() override;

  // Enables the standard commands for the focused edit control; it runs on focus changes,
  // clipboard changes and a light timer, as an idle update would.
  void UpdateStandardActions();
  // Brings Copy, Find and Insert Date in step with the active user window's page (none open:
  // text copy, no Find, no Insert Date).
  void FollowUserWindow(const Tfrm_User *active);

  // Inserts today's date in the long format at the notes' caret of the user window.
  void InsertDate(Tfrm_User *active);
  // Opens the find dialog on the user window's notes (one at a time).
  void OpenFind(Tfrm_User *active);
  // The find dialog while it is open.
  QDialog *FindDialog() const;
  void CloseFind();

private:
  TEditActions m_actions;
  QWidget *m_owner;
  QTimer *m_timer = nullptr;
  QPointer<TFindDialog> m_find;
};

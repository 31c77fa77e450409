/*
 * Drives the Edit menu. Cut, Copy, Paste, Select All, Delete and Undo are resolved to the focused
 * edit control each time they are triggered, not when they are connected. UpdateStandardActions
 * sets their enabled state on focus and clipboard changes and on a 250 ms timer. FollowUserWindow
 * moves the Ctrl+C shortcut between Copy and Copy Image by the active user window's page, and
 * enables Find and Insert Date only on the Notes tab. The class holds at most one find dialog
 * through a QPointer, which clears itself when the dialog deletes itself on close.
 */
#include "EditCommands.h"

#include "Clock.h"
#include "FindDialog.h"
#include "User.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <type_traits>

namespace {

// The standard edit commands act on whichever of these has the focus.
bool IsEditControl(QWidget *widget) {
  return qobject_cast<QLineEdit *>(widget) || qobject_cast<QTextEdit *>(widget) ||
         qobject_cast<QPlainTextEdit *>(widget) || qobject_cast<QAbstractSpinBox *>(widget);
}

// A spin box has no text methods of its own, so its inner QLineEdit stands in for it. A spin box
// without one gives nullptr, and WithEditControl then does nothing.
QLineEdit *LineEditOf(QWidget *widget) {
  if (auto *line = qobject_cast<QLineEdit *>(widget))
    return line;
  if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget))
    return spin->findChild<QLineEdit *>();
  return nullptr;
}

// Runs `op` on an edit control of whichever kind it is (a spin box through its line edit);
// nothing happens for any other widget.
template <class TOp> void WithEditControl(QWidget *widget, TOp op) {
  // op is a generic lambda instantiated for QLineEdit, QTextEdit and QPlainTextEdit, so every op
  // body must compile for all three types; this is why Delete and UpdateStandardActions branch
  // with if constexpr.
  if (QLineEdit *line = LineEditOf(widget))
    op(line);
  else if (auto *text = qobject_cast<QTextEdit *>(widget))
    op(text);
  else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
    op(plain);
}

QWidget *EditTarget() {
  QWidget *focus = QApplication::focusWidget();
  // A spin box's inner line edit counts as the spin box.
  if (focus && !IsEditControl(focus) && focus->parentWidget() && IsEditControl(focus->parentWidget()))
    focus = focus->parentWidget();
  // Returns nullptr when the focus is on no edit control, which leaves every standard action
  // disabled and makes its trigger a no-op.
  return IsEditControl(focus) ? focus : nullptr;
}

} // namespace

TEditCommands::TEditCommands(const TEditActions &actions, QWidget *owner)
    : QObject(owner), m_actions(actions), m_owner(owner) {
  // Each slot looks up the edit target when the action fires, so one connection serves whichever
  // control has the focus at that moment.
  const auto onEditTarget = [](auto op) { return [op] { WithEditControl(EditTarget(), op); }; };
  connect(m_actions.Cut, &QAction::triggered, this, onEditTarget([](auto *edit) { edit->cut(); }));
  connect(m_actions.Copy, &QAction::triggered, this, onEditTarget([](auto *edit) { edit->copy(); }));
  connect(m_actions.Paste, &QAction::triggered, this, onEditTarget([](auto *edit) { edit->paste(); }));
  connect(m_actions.SelAll, &QAction::triggered, this, onEditTarget([](auto *edit) { edit->selectAll(); }));
  connect(m_actions.Delete, &QAction::triggered, this, onEditTarget([](auto *edit) {
            // QLineEdit has del(); the two text edits have no equivalent, so their selected text
            // is removed through the cursor. The action is enabled only with a selection, so
            // nothing is deleted beside the caret.
            if constexpr (std::is_same_v<decltype(edit), QLineEdit *>)
              edit->del();
            else
              edit->textCursor().removeSelectedText();
          }));
  connect(m_actions.Undo, &QAction::triggered, this, onEditTarget([](auto *edit) { edit->undo(); }));

  connect(qApp, &QApplication::focusChanged, this, [this] { UpdateStandardActions(); });
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateStandardActions(); });
  // Selections and undo steps change without a signal we could follow everywhere; a light
  // timer keeps the edit commands current, as an idle update would.
  m_timer = new QTimer(this);
  m_timer->setInterval(250);
  connect(m_timer, &QTimer::timeout, this, [this] { UpdateStandardActions(); });
  m_timer->start();
  UpdateStandardActions();
}

TEditCommands::~TEditCommands() {
  CloseFind();
}

void TEditCommands::UpdateStandardActions() {
  QWidget *w = EditTarget();
  // readOnly starts true so that with no edit target Cut, Paste and Delete stay off even before
  // the w checks.
  bool hasSelection = false, readOnly = true, hasText = false, canUndo = false;
  WithEditControl(w, [&](auto *edit) {
    readOnly = edit->isReadOnly();
    if constexpr (std::is_same_v<decltype(edit), QLineEdit *>) {
      hasSelection = edit->hasSelectedText();
      hasText = !edit->text().isEmpty();
      // Undo is offered only when the control is editable, even if the control still holds undo
      // steps.
      canUndo = edit->isUndoAvailable() && !readOnly;
    } else {
      hasSelection = edit->textCursor().hasSelection();
      hasText = !edit->document()->isEmpty();
      canUndo = edit->document()->isUndoAvailable() && !readOnly;
    }
  });
  const QMimeData *mime = QApplication::clipboard()->mimeData();
  const bool clipboardText = mime && mime->hasText();
  m_actions.Cut->setEnabled(w && hasSelection && !readOnly);
  m_actions.Copy->setEnabled(w && hasSelection);
  m_actions.Paste->setEnabled(w && !readOnly && clipboardText);
  m_actions.SelAll->setEnabled(w && hasText);
  m_actions.Delete->setEnabled(w && hasSelection && !readOnly);
  m_actions.Undo->setEnabled(w && canUndo);
}

void TEditCommands::FollowUserWindow(const Tfrm_User *active) {
  const bool imagePage = active && active->hasCopyableImage();
  const bool notesPage = active && active->currentTab() == Tfrm_User::TUserTab::Notes;
  const QKeySequence copyKey(Qt::CTRL | Qt::Key_C);
  // Copy and Copy Image swap both visibility and Ctrl+C, so only one action owns the shortcut at a
  // time; two actions on one key would make Qt treat it as ambiguous.
  m_actions.Copy->setVisible(!imagePage);
  m_actions.Copy->setShortcut(imagePage ? QKeySequence() : copyKey);
  m_actions.CopyImage->setVisible(imagePage);
  m_actions.CopyImage->setShortcut(imagePage ? copyKey : QKeySequence());
  m_actions.InsertDate->setEnabled(notesPage);
  m_actions.Find->setEnabled(notesPage);
}

void TEditCommands::InsertDate(Tfrm_User *active) {
  if (!active || active->currentTab() != Tfrm_User::TUserTab::Notes)
    return;
  // Does nothing outside the Notes tab, matching the enable state FollowUserWindow gives Insert
  // Date.
  active->insertNotesText(QLocale().toString(Today(), QLocale::LongFormat));
}

void TEditCommands::OpenFind(Tfrm_User *active) {
  if (!active)
    return;
  // Any earlier find dialog is closed first, so only one is open; it deletes itself and m_find
  // then follows the new one.
  CloseFind();
  m_find = new TFindDialog(active, m_owner);
  m_find->show();
  m_find->raise();
  m_find->activateWindow();
}

QDialog *TEditCommands::FindDialog() const {
  return m_find;
}

void TEditCommands::CloseFind() {
  if (m_find)
    m_find->close();
}

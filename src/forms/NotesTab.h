#pragma once

#include "Month.h"

#include <QTextDocument>
#include <QWidget>

class QTextEdit;
class QTimer;
class TUserSession;

// The Notes tab: the shown month's notes as plain text. Typed text goes to the session at once
// and is stored a few seconds after typing stops, when the month changes, and on SaveNotes.
// Notes loaded with a month are shown whole, however long; only typing is held to the limit.
class TNotesTab : public QWidget {
  Q_OBJECT
public:
  TNotesTab(TUserSession &session, QWidget *parent);

  // The largest number of characters the notes of one month may hold.
  static constexpr int MaxNotesLength = 30000;
  // How long after the last keystroke the notes are stored.
  static constexpr int SaveDelayMs = 3000;

  // Stores the shown month's notes now; false after a failure (already shown).
  bool SaveNotes();
  void InsertText(const QString &text);
  bool Find(const QString &text, QTextDocument::FindFlags flags);
  // The shown month's notes as the editor holds them (what is printed).
  QTextDocument *Document() const;
  // The notes are 2 points larger than the window's font.
  void SetFontSize(int pointSize);

  void rich_NotesChange();

private:
  void MonthShown(const TMonth &month);

  TUserSession &m_session;
  QTextEdit *rich_Notes;
  QTimer *m_saveTimer;
};

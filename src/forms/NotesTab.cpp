#include "NotesTab.h"

#include "AppServices.h"
#include "MessageBox.h"
#include "MonthData.h"
#include "UserSession.h"

#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

TNotesTab::TNotesTab(TUserSession &session, QWidget *parent) : QWidget(parent), m_session(session) {
  setObjectName(QStringLiteral("tab_Notes"));
  auto *box = new QVBoxLayout(this);
  box->setContentsMargins(4, 4, 4, 4);
  rich_Notes = new QTextEdit(this);
  rich_Notes->setObjectName(QStringLiteral("rich_Notes"));
  rich_Notes->setAcceptRichText(false);
  rich_Notes->setTabChangesFocus(false);
  rich_Notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  rich_Notes->setFont(QFont(QStringLiteral("Verdana"), 10));
  AttachEditMenu(rich_Notes);
  box->addWidget(rich_Notes);
  setFocusProxy(rich_Notes);

  m_saveTimer = new QTimer(this);
  m_saveTimer->setObjectName(QStringLiteral("tmr_SaveNotes"));
  m_saveTimer->setSingleShot(true);
  m_saveTimer->setInterval(SaveDelayMs);
  connect(m_saveTimer, &QTimer::timeout, this, &TNotesTab::SaveNotes);
  connect(rich_Notes, &QTextEdit::textChanged, this, &TNotesTab::rich_NotesChange);
  connect(&m_session, &TUserSession::monthShown, this, &TNotesTab::MonthShown);
}

void TNotesTab::MonthShown(const TMonth &) {
  // The month before was stored with the change; the text shown now is the stored one, whole.
  m_saveTimer->stop();
  const QSignalBlocker block(rich_Notes);
  rich_Notes->setPlainText(m_session.MonthData().Notes);
}

bool TNotesTab::SaveNotes() {
  m_saveTimer->stop();
  if (m_session.Failed())
    return false;
  return m_session.SaveMonth();
}

void TNotesTab::rich_NotesChange() {
  QString text = rich_Notes->toPlainText();
  if (text.size() > MaxNotesLength && text.size() > m_session.MonthData().Notes.size()) {
    // Full notes refuse what does not fit: the characters just typed or pasted before the caret
    // go again, so the text after the caret stays. A text set as a whole (the caret at its
    // start) loses its end instead. Notes stored longer elsewhere only never grow.
    const int limit = qMax(MaxNotesLength, int(m_session.MonthData().Notes.size()));
    const int excess = int(text.size()) - limit;
    if (excess > 0) {
      const QSignalBlocker block(rich_Notes);
      QTextCursor cursor = rich_Notes->textCursor();
      cursor.clearSelection();
      if (cursor.position() >= excess) {
        cursor.joinPreviousEditBlock(); // one undo step takes back the input and this cut
        cursor.setPosition(cursor.position() - excess, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        cursor.endEditBlock();
        rich_Notes->setTextCursor(cursor);
      } else {
        cursor.movePosition(QTextCursor::End);
        cursor.setPosition(limit, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
      }
      text = rich_Notes->toPlainText();
      Beep();
    }
  }
  if (text == m_session.MonthData().Notes)
    return;
  m_session.SetNotes(text);
  m_saveTimer->start();
}

void TNotesTab::InsertText(const QString &text) {
  QTextCursor cursor = rich_Notes->textCursor();
  cursor.insertText(text);
  rich_Notes->setTextCursor(cursor);
}

bool TNotesTab::Find(const QString &text, QTextDocument::FindFlags flags) {
  return rich_Notes->find(text, flags);
}

void TNotesTab::SetFontSize(int pointSize) {
  QFont notes = rich_Notes->font();
  notes.setPointSize(pointSize);
  rich_Notes->setFont(notes);
}

QTextDocument *TNotesTab::Document() const {
  return rich_Notes->document();
}

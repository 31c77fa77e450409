/*
 * Shows the session's current month range as a read-only, unwrapped text table and rebuilds it
 * whenever the session reports that the range or its totals changed. FillReview gathers the user
 * name, a range caption and the two totals sets from the session's day data and passes them to
 * FillReviewDocument, which writes into the edit's own document; Document hands out that same
 * document.
 */
#include "ReviewTab.h"

#include "AppServices.h"
#include "DayData.h"
#include "General.h"
#include "RangeViews.h"
#include "UserSession.h"

#include <QListWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

TReviewTab::TReviewTab(TUserSession &session, QWidget *parent) : QWidget(parent), m_session(session) {
  setObjectName(QStringLiteral("tab_Review"));
  auto *box = new QVBoxLayout(this);
  box->setContentsMargins(4, 4, 4, 4);
  rich_Review = new QTextEdit(this);
  rich_Review->setObjectName(QStringLiteral("rich_Review"));
  rich_Review->setReadOnly(true);
  rich_Review->setLineWrapMode(QTextEdit::NoWrap);
  AttachEditMenu(rich_Review);
  box->addWidget(rich_Review);
  list_Review = new QListWidget(this);
  list_Review->setObjectName(QStringLiteral("list_Review"));
  list_Review->hide();
  // Both signals lead to the same full rebuild of the text.
  connect(&m_session, &TUserSession::rangeChanged, this, &TReviewTab::FillReview);
  connect(&m_session, &TUserSession::rangeTotalsChanged, this, &TReviewTab::FillReview);
}

QTextDocument *TReviewTab::Document() const {
  return rich_Review->document();
}

void TReviewTab::FillReview() {
  // A failed or closed session leaves the previous text as it was.
  if (m_session.Failed() || !m_session.IsOpen())
    return;
  TDayData &days = m_session.DayData();
  const TMonthRange range = m_session.Range();
  const QString caption = RangeCaption(range, days.RangeTotals->Count, &days);
  // Tab stops in points, at the resolution the box draws its text.
  const double pixelsPerPoint = rich_Review->logicalDpiX() / 72.0;
  FillReviewDocument(*rich_Review->document(), {m_session.UserName(), caption}, *days.RangeTotals,
                     *days.RangeTotalsToDate, pixelsPerPoint);
  // Putting the cursor at the document's start makes the view show the top of the new table.
  QTextCursor start(rich_Review->document());
  rich_Review->setTextCursor(start);
}

#pragma once

#include <QWidget>

class QListWidget;
class QTextDocument;
class QTextEdit;
class TUserSession;

// The Review tab: the range's table as text, rebuilt when the range or its totals change.
class TReviewTab : public QWidget {
  Q_OBJECT
public:
  TReviewTab(TUserSession &session, QWidget *parent);

  void FillReview();
  // The table as it stands, for printing, copying and export.
  QTextDocument *Document() const;

private:
  TUserSession &m_session;
  QTextEdit *rich_Review;
  QListWidget *list_Review;
};

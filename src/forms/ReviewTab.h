#pragma once

#include <QWidget>

class QListWidget;
class QTextEdit;
class TUserSession;

// The Review tab: the range's table as text, and the hidden list it is built from. The review
// of the session's range is written here once it exists.
class TReviewTab : public QWidget {
  Q_OBJECT
public:
  TReviewTab(TUserSession &session, QWidget *parent);

private:
  QTextEdit *rich_Review;
  QListWidget *list_Review;
};

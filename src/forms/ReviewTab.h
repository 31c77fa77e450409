#pragma once

#include <QWidget>

class QListWidget;
class QTextEdit;
class TUserSession;

// The Review tab: the range's table as text, and the hidden list it is built from.
class TReviewTab : public QWidget {
  Q_OBJECT
public:
  TReviewTab(TUserSession &session, QWidget *parent);

private:
  TUserSession &m_session;
  QTextEdit *rich_Review;
  QListWidget *list_Review;
};

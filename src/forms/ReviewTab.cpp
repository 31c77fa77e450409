#include "ReviewTab.h"

#include "AppServices.h"

#include <QListWidget>
#include <QTextEdit>
#include <QVBoxLayout>

TReviewTab::TReviewTab(TUserSession &, QWidget *parent) : QWidget(parent) {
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
}

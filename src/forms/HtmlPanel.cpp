#include "HtmlPanel.h"

THtmlPanel::THtmlPanel(QWidget *parent) : QLabel(parent) {
  setTextFormat(Qt::RichText);
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
  setWordWrap(true);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setMargin(4);
  setOpenExternalLinks(false);
  setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  connect(this, &QLabel::linkActivated, this, &THtmlPanel::anchorClicked);
}

void THtmlPanel::SetHtml(const QString &html) {
  setText(html);
}

/*
 * Shows small rich text in a framed, word-wrapped label and forwards link clicks as anchorClicked.
 * Whenever the text or the width changes, the panel lays the HTML out again and raises its minimum
 * height to fit.
 */
#include "HtmlPanel.h"

#include <QTextDocument>
#include <cmath>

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
  KeepTextVisible();
}

void THtmlPanel::resizeEvent(QResizeEvent *event) {
  QLabel::resizeEvent(event);
  KeepTextVisible();
}

void THtmlPanel::KeepTextVisible() {
  // A wrapped text needs more height in a narrow panel; never let a layout squeeze it below that.
  QTextDocument doc;
  doc.setDefaultFont(font());
  doc.setDocumentMargin(0);
  doc.setHtml(text());
  const QMargins frame = contentsMargins();
  // Width 200 with a frame of 1 on each side and margin 4 gives a text width of 200 - 2 - 8 = 190.
  doc.setTextWidth(width() - frame.left() - frame.right() - 2 * margin());
  // A document 30.2 high then needs ceil 31 + 2 + 8 = 41 pixels.
  const int needed = int(std::ceil(doc.size().height())) + frame.top() + frame.bottom() + 2 * margin();
  // Setting an unchanged minimum height is skipped, so a resize that ends at the same height does
  // not ask the layout again.
  if (needed > 0 && needed != minimumHeight())
    setMinimumHeight(needed);
}

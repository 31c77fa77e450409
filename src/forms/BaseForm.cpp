/*
 * Lays out the bevel and the three buttons with fixed pixel arithmetic, once in SetClientSize and
 * again on every resize. Controls registered with Anchor are moved relative to the geometry and
 * dialog size recorded when they were anchored. On its first show, the dialog centres itself on
 * the main window, which is found by object name; failing that, on its owner's window; failing
 * that, on the primary screen.
 */
#include "BaseForm.h"

#include <QApplication>
#include <QFrame>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>

Tfrm_Base::Tfrm_Base(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("frm_Base"));
  // A dialog is a window of its own; this makes it take the owner's font all the same.
  setAttribute(Qt::WA_WindowPropagation);
  if (owner)
    setFont(owner->font());
  setSizeGripEnabled(false);

  bev_1 = new QFrame(this);
  bev_1->setObjectName(QStringLiteral("bev_1"));
  bev_1->setFrameShape(QFrame::Box);
  bev_1->setFrameShadow(QFrame::Sunken);

  cmd_OK = new QPushButton(tr("OK"), this);
  cmd_OK->setObjectName(QStringLiteral("cmd_OK"));
  // OK is the default, so Enter accepts. Cancel and Help turn auto-default off so that focusing
  // them does not steal Enter.
  cmd_OK->setDefault(true);
  cmd_OK->setAutoDefault(true);
  connect(cmd_OK, &QPushButton::clicked, this, &QDialog::accept);

  cmd_Cancel = new QPushButton(tr("Cancel"), this);
  cmd_Cancel->setObjectName(QStringLiteral("cmd_Cancel"));
  cmd_Cancel->setAutoDefault(false);
  connect(cmd_Cancel, &QPushButton::clicked, this, &QDialog::reject);

  cmd_Help = new QPushButton(tr("&Help"), this);
  cmd_Help->setObjectName(QStringLiteral("cmd_Help"));
  cmd_Help->setAutoDefault(false);
  // Hidden and not connected here; a dialog that shows Help connects its own handler.
  cmd_Help->hide();

  SetClientSize(320, 200);
}

void Tfrm_Base::SetClientSize(int width, int height) {
  // For 320×200: buttonTop is 167, the bevel is 304×151 at (8, 8), Cancel sits at x 237, OK at x
  // 156 (ending 6 px before Cancel), and Help at x 8.
  const int buttonTop = height - Margin - ButtonHeight;
  // The bevel and buttons are placed for the new size directly; anchors of derived controls
  // follow in resizeEvent.
  bev_1->setGeometry(Margin, Margin, width - 2 * Margin, buttonTop - 2 * Margin);
  cmd_Cancel->setGeometry(width - Margin - ButtonWidth, buttonTop, ButtonWidth, ButtonHeight);
  cmd_OK->setGeometry(width - 2 * Margin - 2 * ButtonWidth + 2, buttonTop, ButtonWidth, ButtonHeight);
  cmd_Help->setGeometry(Margin, buttonTop, ButtonWidth, ButtonHeight);
  // The fixed size blocks user resizing, but a later SetClientSize still produces a resize event,
  // which moves the anchored controls.
  setFixedSize(width, height);
}

// Anchor records the widget's current geometry and the dialog's current size as the base. Call it
// after SetClientSize and after placing the widget. Anchoring the same widget again replaces its
// record and resets the base.
void Tfrm_Base::Anchor(QWidget *widget, Qt::Edges edges) {
  for (auto &anchor : m_anchors) {
    if (anchor.widget == widget) {
      anchor = {widget, edges, widget->geometry(), size()};
      return;
    }
  }
  m_anchors.append({widget, edges, widget->geometry(), size()});
}

void Tfrm_Base::TakeOverOK() {
  // Only the accept connection is removed; the derived dialog connects its own clicked handler and
  // calls accept() itself.
  disconnect(cmd_OK, &QPushButton::clicked, this, &QDialog::accept);
}

void Tfrm_Base::resizeEvent(QResizeEvent *event) {
  QDialog::resizeEvent(event);
  const QSize now = event->size();
  const int buttonTop = now.height() - Margin - ButtonHeight;
  bev_1->setGeometry(Margin, Margin, now.width() - 2 * Margin, buttonTop - 2 * Margin);
  cmd_Cancel->move(now.width() - Margin - ButtonWidth, buttonTop);
  cmd_OK->move(now.width() - 2 * Margin - 2 * ButtonWidth + 2, buttonTop);
  cmd_Help->move(Margin, buttonTop);
  for (const auto &anchor : m_anchors) {
    if (!anchor.widget)
      continue;
    // The offsets are measured from the dialog size at Anchor time, not from the previous resize.
    // If the width goes from 320 to 400, a left+right widget 100 wide becomes 180, a right-only
    // widget moves 80 px, and a left-only widget stays put.
    const int dx = now.width() - anchor.dialogSize.width();
    const int dy = now.height() - anchor.dialogSize.height();
    QRect r = anchor.start;
    const bool left = anchor.edges & Qt::LeftEdge, right = anchor.edges & Qt::RightEdge;
    const bool top = anchor.edges & Qt::TopEdge, bottom = anchor.edges & Qt::BottomEdge;
    if (left && right)
      r.setWidth(r.width() + dx);
    else if (right)
      r.translate(dx, 0);
    if (top && bottom)
      r.setHeight(r.height() + dy);
    else if (bottom)
      r.translate(0, dy);
    anchor.widget->setGeometry(r);
  }
}

void Tfrm_Base::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // Centres only on the first show; later shows keep whatever position the window had.
  if (m_centre && !m_centred) {
    m_centred = true;
    CentreOnMainWindow();
  }
}

void Tfrm_Base::CentreOnMainWindow() {
  QWidget *main = MainWindowWidget();
  QRect area;
  if (main && main->isVisible())
    area = main->frameGeometry();
  else if (parentWidget())
    area = parentWidget()->window()->frameGeometry();
  else if (QScreen *screen = QGuiApplication::primaryScreen())
    area = screen->availableGeometry();
  // With no main window, no parent and no screen, the area is empty and the position is left
  // alone.
  if (area.isEmpty())
    return;
  const QRect frame = frameGeometry();
  // The frame geometry includes the title bar, while move() places the widget itself. Adding pos()
  // minus the frame's top-left puts that decoration offset back, so the whole frame ends up
  // centred.
  move(area.center() - QPoint(frame.width() / 2, frame.height() / 2) + (pos() - frame.topLeft()));
}

QWidget *MainWindowWidget() {
  // Matching on the object name "frm_Main" finds the main window without this code depending on
  // the main window's class.
  for (QWidget *widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == QStringLiteral("frm_Main"))
      return widget;
  }
  return nullptr;
}

#pragma once

#include <QDialog>
#include <QList>
#include <QRect>
#include <QSize>

class QFrame;
class QPushButton;

// The base of every small modal dialog: a fixed border with only a close box, centred on the
// main window, a framed bevel `bev_1` at (8, 8) filling the dialog above the buttons, `cmd_OK`
// and `cmd_Cancel` at the bottom right and `cmd_Help` at the bottom left (hidden unless a dialog
// shows it). The dialog takes its owner's font.
//
// A derived dialog sets its client size with SetClientSize, then places its controls as
// children of the dialog (absolute positions, as laid out on the form) and calls Anchor for
// those that follow the dialog's edges. A dialog whose OK must validate first calls
// TakeOverOK() and closes from its own click handler (accept()).
class Tfrm_Base : public QDialog {
  Q_OBJECT
public:
  explicit Tfrm_Base(QWidget *owner = nullptr);

  QFrame *bev_1;
  QPushButton *cmd_OK;
  QPushButton *cmd_Cancel;
  QPushButton *cmd_Help;

  // The size of the client area; the dialog cannot be resized by the user.
  void SetClientSize(int width, int height);
  // Keeps the edges of `widget` at their present distances from the given dialog edges when
  // the dialog's size changes (Qt::LeftEdge | Qt::TopEdge is a widget that stays put).
  void Anchor(QWidget *widget, Qt::Edges edges);
  // cmd_OK no longer closes the dialog by itself; the dialog's own handler accepts.
  void TakeOverOK();
  // Whether the dialog centres itself on the main window when first shown (the default).
  void SetCentreOnMainWindow(bool centre) { m_centre = centre; }

  static constexpr int ButtonWidth = 75;
  static constexpr int ButtonHeight = 25;
  static constexpr int Margin = 8;

protected:
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  struct TAnchor {
    QWidget *widget;
    Qt::Edges edges;
    QRect start;
    QSize dialogSize;
  };
  void CentreOnMainWindow();
  QList<TAnchor> m_anchors;
  bool m_centre = true;
  bool m_centred = false;
};

// The program's main window, found among the top-level widgets (nullptr when it does not exist,
// as in tests of a lone dialog).
QWidget *MainWindowWidget();

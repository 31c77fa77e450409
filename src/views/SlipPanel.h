#pragma once

#include <QImage>
#include <QRect>
#include <QStringList>
#include <QWidget>

class QTabBar;

// A slip as its tab shows it: the picture centred and scaled proportionally to fit, smoothly at
// any size and device pixel ratio. Showing and rescaling draw nothing of the slip again.
class TSlipPicture : public QWidget {
  Q_OBJECT
public:
  explicit TSlipPicture(QWidget *parent = nullptr);

  void SetPicture(const QImage &picture);
  const QImage &Picture() const { return m_picture; }
  // Where the picture goes inside the control: centred, its aspect ratio kept, as large as fits.
  static QRect FitRect(const QSize &picture, const QRect &area);

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QImage m_picture;
  QImage m_scaled; // the picture at the device size it was last shown at
};

// The picture with its tabs under it ("Page 1", ...; studies by name), shown only when there is
// more than one.
class TSlipPanel : public QWidget {
  Q_OBJECT
public:
  explicit TSlipPanel(QWidget *parent = nullptr);

  TSlipPicture *Picture() const { return m_picture; }
  QTabBar *Tabs() const { return m_tabs; }

  // Replaces the tabs and selects the first, without announcing a choice.
  void SetTabs(const QStringList &captions);
  // The tab chosen (0 the first); -1 without tabs.
  int CurrentTab() const;
  QString CurrentCaption() const;

signals:
  // The person chose another tab; the slip of that tab is to be drawn.
  void tabChosen(int index);

private:
  TSlipPicture *m_picture;
  QTabBar *m_tabs;
  bool m_filling = false;
};

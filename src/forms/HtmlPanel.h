#pragma once

#include <QLabel>

// A framed panel showing a small HTML text. A click on one of its links reports the link's
// href through anchorClicked (QLabel's linkActivated, under the name the windows use).
class THtmlPanel : public QLabel {
  Q_OBJECT
public:
  explicit THtmlPanel(QWidget *parent = nullptr);

  void SetHtml(const QString &html);
  QString Html() const { return text(); }

signals:
  void anchorClicked(const QString &href);

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  void KeepTextVisible();
};

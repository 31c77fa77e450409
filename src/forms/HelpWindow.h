#pragma once

#include <QPointer>
#include <QWidget>

class QTextBrowser;

// The program's help: short HTML pages kept in the resources, shown in a window of their own.
// One help window serves the whole run; asking for a topic again brings it to the front.
class THelpWindow : public QWidget {
  Q_OBJECT
public:
  explicit THelpWindow(QWidget *owner = nullptr);

  // Opens the page of a context number (1006, 1012, 1015); an unknown number opens the contents.
  static THelpWindow *ShowTopic(QWidget *owner, int context);
  static THelpWindow *ShowContents(QWidget *owner);
  // The help window of the run, or nullptr while none is open.
  static THelpWindow *Instance();

  // The resource path of a topic's page ("qrc:/help/1006.html"); contents for an unknown one.
  static QString TopicUrl(int context);
  QString CurrentPage() const;

  QTextBrowser *browser_Help;

private:
  static THelpWindow *Open(QWidget *owner, const QString &url);
};

/*
 * Shows help pages compiled into the resources under :/help in one help window per run. The static
 * QPointer returned by TheHelpWindow holds that window and resets itself when the window deletes
 * itself on close. The next ShowTopic or ShowContents call then builds a new window. TopicUrl maps
 * a context number to a page and falls back to the index.
 */
#include "HelpWindow.h"

#include "BaseForm.h"
#include "Main.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
QPointer<THelpWindow> &TheHelpWindow() {
  static QPointer<THelpWindow> window;
  return window;
}
} // namespace

// The Qt::Window flag makes the help a top-level window of its own, although it has a parent.
THelpWindow::THelpWindow(QWidget *owner) : QWidget(owner, Qt::Window) {
  setObjectName(QStringLiteral("frm_Help"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("Tallyvane Help"));
  resize(560, 480);

  auto *layout = new QVBoxLayout(this);
  auto *buttons = new QHBoxLayout;
  auto *cmd_Contents = new QPushButton(tr("&Contents"), this);
  cmd_Contents->setObjectName(QStringLiteral("cmd_Contents"));
  auto *cmd_Back = new QPushButton(tr("&Back"), this);
  cmd_Back->setObjectName(QStringLiteral("cmd_Back"));
  buttons->addWidget(cmd_Contents);
  buttons->addWidget(cmd_Back);
  buttons->addStretch();
  layout->addLayout(buttons);

  browser_Help = new QTextBrowser(this);
  browser_Help->setObjectName(QStringLiteral("browser_Help"));
  // Links to outside pages go to the system browser; resource links stay in the browser, whose
  // history Back follows.
  browser_Help->setOpenExternalLinks(true);
  layout->addWidget(browser_Help);

  connect(cmd_Contents, &QPushButton::clicked, this, [this] { browser_Help->setSource(QUrl(TopicUrl(0))); });
  connect(cmd_Back, &QPushButton::clicked, browser_Help, &QTextBrowser::backward);
  connect(browser_Help, &QTextBrowser::backwardAvailable, cmd_Back, &QPushButton::setEnabled);
  cmd_Back->setEnabled(false);
}

QString THelpWindow::TopicUrl(int context) {
  EnsureProgramResources();
  const QString page = QStringLiteral(":/help/%1.html").arg(context);
  // Context 1006 becomes :/help/1006.html and, when that resource exists, "qrc:/help/1006.html";
  // 0, a negative number or a missing page gives the index.
  if (context > 0 && QFile::exists(page))
    return QStringLiteral("qrc") + page;
  return QStringLiteral("qrc:/help/index.html");
}

QString THelpWindow::CurrentPage() const {
  return browser_Help->source().toString();
}

THelpWindow *THelpWindow::Instance() {
  return TheHelpWindow();
}

THelpWindow *THelpWindow::ShowTopic(QWidget *owner, int context) {
  return Open(owner, TopicUrl(context));
}

THelpWindow *THelpWindow::ShowContents(QWidget *owner) {
  return Open(owner, TopicUrl(0));
}

THelpWindow *THelpWindow::Open(QWidget *owner, const QString &url) {
  if (!TheHelpWindow()) {
    // The help stays with the main window, whoever asked for it, so it outlives dialogs.
    QWidget *main = MainWindowWidget();
    // The parent is the main window if there is one, else the requesting widget's top-level
    // window, else none.
    TheHelpWindow() = new THelpWindow(main ? main : (owner ? owner->window() : nullptr));
  }
  THelpWindow *window = TheHelpWindow();
  // An existing window is reused: its page is replaced and the window is brought to the front.
  window->browser_Help->setSource(QUrl(url));
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

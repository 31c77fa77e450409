/*
 * Window-independent helpers: the keyboard state and the progress output go through replaceable
 * function objects, so tests or the main window can plug them in. The rest are small utilities:
 * selecting an editor's text, colours as hex text and one-time font substitutions.
 */
#include "GuiGeneral.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <QPalette>
#include <QStringList>
#include <QTextEdit>

namespace {
std::function<Qt::KeyboardModifiers()> &KeyState() {
  static std::function<Qt::KeyboardModifiers()> state;
  return state;
}
std::function<void(const QString &)> &ProgressSink() {
  static std::function<void(const QString &)> sink;
  return sink;
}
} // namespace

bool IsKeyDown(Qt::Key key) {
  // The test hook is used when set; otherwise the live modifiers are read. Only Ctrl, Alt and
  // Shift can be reported down; any other key gives false.
  const Qt::KeyboardModifiers mods = KeyState() ? KeyState()() : QGuiApplication::queryKeyboardModifiers();
  switch (key) {
  case Qt::Key_Control:
    return mods.testFlag(Qt::ControlModifier);
  case Qt::Key_Alt:
    return mods.testFlag(Qt::AltModifier);
  case Qt::Key_Shift:
    return mods.testFlag(Qt::ShiftModifier);
  default:
    return false;
  }
}

void SetKeyStateForTesting(std::function<Qt::KeyboardModifiers()> modifiers) {
  KeyState() = std::move(modifiers);
}

void SelectAllText(QWidget *edit) {
  if (auto *line = qobject_cast<QLineEdit *>(edit))
    line->selectAll();
  else if (auto *spin = qobject_cast<QAbstractSpinBox *>(edit))
    spin->selectAll();
  else if (auto *text = qobject_cast<QTextEdit *>(edit))
    text->selectAll();
  // The widget gets focus even when it is none of the three editor types.
  if (edit)
    edit->setFocus();
}

void ShowProgress(const QString &text) {
  // Progress text is dropped until a sink is set.
  if (ProgressSink())
    ProgressSink()(text);
}

void SetProgressSink(std::function<void(const QString &)> sink) {
  ProgressSink() = std::move(sink);
}

QString ColorToHtml(const QColor &color) {
  // Example: QColor(255, 0, 128) gives "FF0080": two upper-case hex digits per channel, with no
  // '#'.
  return QStringLiteral("%1%2%3")
      .arg(color.red(), 2, 16, QLatin1Char('0'))
      .arg(color.green(), 2, 16, QLatin1Char('0'))
      .arg(color.blue(), 2, 16, QLatin1Char('0'))
      .toUpper();
}

QString StudyColorHtml(bool hidden) {
  const QPalette pal = QApplication::palette();
  return ColorToHtml(hidden ? pal.color(QPalette::Disabled, QPalette::WindowText)
                            : pal.color(QPalette::Active, QPalette::WindowText));
}

void RegisterFontSubstitutes() {
  // The flag limits the calls to once per process, since each insertSubstitutions call adds to the
  // existing list.
  static bool done = false;
  if (done)
    return;
  done = true;
  const QStringList sans = {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                            QStringLiteral("Noto Sans"), QStringLiteral("Arial")};
  QFont::insertSubstitutions(QStringLiteral("Tahoma"), sans);
  QFont::insertSubstitutions(QStringLiteral("Verdana"), sans);
  QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
  // The check mark of the slips is drawn as U+2714, which DejaVu Sans has.
  QFont::insertSubstitutions(QStringLiteral("Wingdings"), {QStringLiteral("DejaVu Sans")});
}

#include "NameFilter.h"

#include "General.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

namespace {

class TNameFilter : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::KeyPress) {
      // One key may make two code units (a character beyond the basic plane): it is judged as
      // the one character it is.
      const QList<uint> characters = static_cast<QKeyEvent *>(event)->text().toUcs4();
      const bool passes = std::all_of(characters.cbegin(), characters.cend(), [](uint c) {
        return QChar::category(c) == QChar::Other_Control || IsNameCharacter(c);
      });
      if (!passes)
        return true; // dropped
    } else if (event->type() == QEvent::InputMethod) {
      auto *input = static_cast<QInputMethodEvent *>(event);
      const QString text = NameCharactersOnly(input->commitString());
      if (text != input->commitString())
        input->setCommitString(text, input->replacementStart(), input->replacementLength());
    }
    return QObject::eventFilter(watched, event);
  }
};

} // namespace

void InstallNameFilter(QLineEdit *edit) {
  edit->installEventFilter(new TNameFilter(edit));
}

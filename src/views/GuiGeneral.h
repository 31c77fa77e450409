#pragma once

#include <QString>
#include <Qt>
#include <functional>

class QWidget;
class QColor;

// Small routines shared by the windows that need a GUI: key state, edit boxes, the status bar
// progress text and system colours.

// True while the given modifier key is held down (Qt::Key_Control, Qt::Key_Alt, Qt::Key_Shift).
bool IsKeyDown(Qt::Key key);
// Lets tests pretend keys are held; an empty function restores the real keyboard state.
void SetKeyStateForTesting(std::function<Qt::KeyboardModifiers()> modifiers);

// Selects the whole text of an edit box or spin box and gives it the focus.
void SelectAllText(QWidget *edit);

// Shows a progress text in the main window's status bar and repaints it at once. The main
// window installs the sink; without one the text is dropped.
void ShowProgress(const QString &text);
void SetProgressSink(std::function<void(const QString &)> sink);

// Six upper-case hex digits, red first (QColor resolves system colours).
QString ColorToHtml(const QColor &color);
// Grey text for a hidden study, the window text colour otherwise.
QString StudyColorHtml(bool hidden);

// Maps the fonts the program's windows and slips are designed in onto fonts the system has.
void RegisterFontSubstitutes();

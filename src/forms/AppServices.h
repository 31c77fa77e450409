#pragma once

#include <QList>
#include <QString>

class QMdiArea;
class QPoint;
class QWidget;
class Tfrm_User;

// Services of the main window that the other windows call. Each works on the one main window
// of the run; without one (a test of a lone window) they find nothing and do nothing.

// The open user window whose caption equals the name exactly (the first in the window list),
// or nullptr.
Tfrm_User *FindUserWindow(const QString &name);
// The open user windows, the active one first.
QList<Tfrm_User *> UserWindows();
// The MDI area the user windows live in (nullptr without a main window).
QMdiArea *UserWindowArea();

// Brings the Edit commands in step with the active user window's page: Ctrl+C copies the
// picture on the image pages and text elsewhere; Find and Insert Date work on the notes page.
// The user window calls it when it is activated and when its page changes.
void UpdateEditActions();

// Pops up the main window's Edit menu at a screen position (a right click on the notes, the slip
// pictures, the chart or the review offers it instead of the control's own menu).
void PopupEditMenu(const QPoint &globalPos);
// Right clicks on the widget pop up the main window's Edit menu rather than the widget's own
// (the notes, the slip pictures, the chart and the review).
void AttachEditMenu(QWidget *widget);

// Opens the help window at a topic (1006 start without users, 1012 preferences, 1015 restore)
// or at its contents.
void ShowHelpTopic(QWidget *owner, int context);
void ShowHelpContents(QWidget *owner);

// Opens a user in its window (or brings an open one to the front). True when it is open and in
// front afterwards. A user without tables gets them made by the first load.
bool OpenUserWindow(const QString &name);
// Closes the user's window, saving its month, and waits until it is gone. True when one was open.
bool CloseUserWindow(const QString &name);
// Lists the users of the data folder in the user panel, with "New User..." last.
void RefreshUserList();
// The number of users found by the last listing.
int UserCount();

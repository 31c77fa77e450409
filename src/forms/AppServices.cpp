/*
 * Free functions that forward each request to the global main window frm_Main, checking it for
 * null first so that a window can run alone. Help requests go straight to THelpWindow.
 * AttachEditMenu routes a widget's right clicks to the main window's Edit menu.
 */
#include "AppServices.h"

#include "HelpWindow.h"
#include "Main.h"

#include <QCursor>
#include <QMenu>

Tfrm_User *FindUserWindow(const QString &name) {
  return frm_Main ? frm_Main->FindUserWindow(name) : nullptr;
}

QList<Tfrm_User *> UserWindows() {
  return frm_Main ? frm_Main->UserWindows() : QList<Tfrm_User *>();
}

QMdiArea *UserWindowArea() {
  return frm_Main ? frm_Main->mdi_Area : nullptr;
}

void UpdateEditActions() {
  if (frm_Main)
    frm_Main->UpdateEditActions();
}

void PopupEditMenu(const QPoint &globalPos) {
  // Both the main window and its Edit menu are checked, so a missing menu does nothing.
  if (frm_Main && frm_Main->mnu_Edit)
    frm_Main->mnu_Edit->popup(globalPos);
}

void ShowHelpTopic(QWidget *owner, int context) {
  THelpWindow::ShowTopic(owner, context);
}

void ShowHelpContents(QWidget *owner) {
  THelpWindow::ShowContents(owner);
}

bool OpenUserWindow(const QString &name) {
  return frm_Main && frm_Main->OpenUserWindow(name);
}

bool CloseUserWindow(const QString &name) {
  return frm_Main && frm_Main->CloseUserWindow(name);
}

void RefreshUserList() {
  if (frm_Main)
    frm_Main->RefreshUserList();
}

int UserCount() {
  // Reads the count field that the last RefreshUserList left on the main window.
  return frm_Main ? frm_Main->UserCount : 0;
}

void AttachEditMenu(QWidget *widget) {
  widget->setContextMenuPolicy(Qt::CustomContextMenu);
  // The widget is the context object, so the connection ends when the widget is destroyed. The
  // widget-local position that Qt passes is ignored in favour of the cursor's global position.
  QObject::connect(widget, &QWidget::customContextMenuRequested, widget,
                   [] { PopupEditMenu(QCursor::pos()); });
}

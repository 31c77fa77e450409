/*
 * Drives the base dialog that other forms build on. Its client size places the bevel and the OK,
 * Cancel and Help buttons, and anchored child controls keep their distance to the anchored edges
 * when the size changes. OK closes the dialog unless a form takes it over, and the dialog takes
 * its owner's font.
 */
#include "BaseForm.h"

#include "MessageBox.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(BaseForm, ButtonsAndBevelFollowTheClientSize) {
  Tfrm_Base dialog;
  dialog.SetClientSize(266, 118);
  EXPECT_EQ(dialog.size(), QSize(266, 118));
  // A 266 by 118 client leaves an 8-pixel margin: the bevel is 266 - 16 = 250 wide and ends at y
  // 77, Help starts 8 pixels lower at y 85, and Cancel's bottom right is at 266 - 9 = 257, 118 - 9
  // = 109.
  EXPECT_EQ(dialog.bev_1->geometry(), QRect(8, 8, 250, 69));
  EXPECT_EQ(dialog.cmd_Cancel->geometry().bottomRight(), QPoint(257, 109));
  EXPECT_LT(dialog.cmd_OK->geometry().right(), dialog.cmd_Cancel->geometry().left());
  EXPECT_EQ(dialog.cmd_Help->geometry().topLeft(), QPoint(8, 85));
  EXPECT_TRUE(dialog.cmd_Help->isHidden());
  EXPECT_TRUE(dialog.cmd_OK->isDefault());
}

TEST(BaseForm, AnchoredControlsFollowTheirEdges) {
  Tfrm_Base dialog;
  dialog.SetClientSize(300, 200);
  auto *fixed = new QLineEdit(&dialog);
  fixed->setGeometry(16, 16, 100, 20);
  auto *stretched = new QLineEdit(&dialog);
  stretched->setGeometry(16, 40, 268, 100);
  auto *corner = new QLineEdit(&dialog);
  corner->setGeometry(200, 150, 50, 20);
  dialog.Anchor(fixed, Qt::LeftEdge | Qt::TopEdge);
  dialog.Anchor(stretched, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
  dialog.Anchor(corner, Qt::RightEdge | Qt::BottomEdge);
  dialog.SetClientSize(340, 230);
  dialog.show();
  EXPECT_EQ(fixed->geometry(), QRect(16, 16, 100, 20));
  // Growing from 300x200 to 340x230 adds 40 and 30. The stretched box goes from 268x100 to
  // 308x130, the corner box moves by 40 and 30, and the left-top box stays put.
  EXPECT_EQ(stretched->geometry(), QRect(16, 40, 308, 130));
  EXPECT_EQ(corner->geometry(), QRect(240, 180, 50, 20));
}

TEST(BaseForm, OkClosesUnlessTakenOver) {
  Tfrm_Base plain;
  plain.show();
  plain.cmd_OK->click();
  EXPECT_EQ(plain.result(), QDialog::Accepted);

  Tfrm_Base validating;
  // After TakeOverOK a click on OK leaves the dialog open, and only Cancel closes it here.
  validating.TakeOverOK();
  validating.show();
  validating.cmd_OK->click();
  EXPECT_TRUE(validating.isVisible());
  validating.cmd_Cancel->click();
  EXPECT_EQ(validating.result(), QDialog::Rejected);
}

TEST(BaseForm, TakesTheOwnersFont) {
  QWidget owner;
  QFont font = owner.font();
  font.setPointSize(13);
  owner.setFont(font);
  Tfrm_Base dialog(&owner);
  EXPECT_EQ(dialog.font().pointSize(), 13);
  EXPECT_EQ(dialog.cmd_OK->font().pointSize(), 13);
}

/*
 * Runs the study dialog to add or change a study and writes the result through the session.
 * Prepare sets the dialog's title, placement and a duplicate-name lookup against the session's
 * study data, and Read copies the dialog's fields into a study entry. AddStudy and EditStudy hold
 * the session from before the dialog opens until the write is done and return what the session's
 * write reports.
 */
#include "StudyEditor.h"

#include "MessageBox.h"
#include "Study.h"
#include "StudyData.h"
#include "UserSession.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Caption, place and name look-up of the study dialog; index -1 when adding.
void Prepare(Tfrm_Study &dialog, TUserSession &session, TStudyEditor::TPlace place, const QString &caption,
             int index) {
  // Its own position is the middle of its owner, which Qt gives a dialog with a parent.
  dialog.SetCentreOnMainWindow(place == TStudyEditor::TPlace::MainWindowCentre);
  dialog.setWindowTitle(caption);
  dialog.Adding = index == -1;
  dialog.StudyIndex = index;
  // Captures the session by reference; the dialog lives only as long as the call that made it.
  dialog.FindStudy = [&session](const QString &name) {
    const TStudyLookup found = session.StudyData().FindByName(name);
    // Positions count from 1, the same as StudyIndex, so -1 is free to mean not found.
    return found.Found() ? found.Position : -1;
  };
}

// The dialog's texts into a study entry; the hidden flag is the caller's.
void Read(const Tfrm_Study &dialog, TStudy &study) {
  study.Name = dialog.txt_Name->text();
  study.Address = dialog.memo_Address->toPlainText();
  study.Memo = dialog.memo_Memo->toPlainText();
  study.TimeHeld = dialog.txt_TimeHeld->text();
  study.Publication = dialog.txt_Publication->text();
}

QString Tr(const char *text) {
  // The texts are looked up under the Tfrm_User translation context.
  return QCoreApplication::translate("Tfrm_User", text);
}

} // namespace

int TStudyEditor::AddStudy(QWidget *owner, TPlace place) {
  // Returns 0 without a dialog when the session has failed or already holds TStudyData::MaxStudies
  // studies.
  if (m_session.Failed() || m_session.StudyData().Count >= TStudyData::MaxStudies)
    return 0;
  // Held until return, which covers both the dialog and the write.
  const TUserSession::THold hold(m_session);
  Tfrm_Study dialog(owner);
  Prepare(dialog, m_session, place, Tr("Add New Study"), -1);
  // A new study is never created hidden, so the box is not offered.
  dialog.chk_Delete->hide();
  if (ExecDialog(dialog) != QDialog::Accepted)
    return 0;
  TStudy study;
  Read(dialog, study);
  study.Deleted = false;
  return m_session.AddStudy(study);
}

bool TStudyEditor::EditStudy(QWidget *owner, TPlace place, int position) {
  // A position outside 1..Count returns false without opening the dialog.
  if (m_session.Failed() || position < 1 || position > m_session.StudyData().Count)
    return false;
  const TUserSession::THold hold(m_session);
  Tfrm_Study dialog(owner);
  Prepare(dialog, m_session, place, Tr("Change Study Details"), position);
  // Works on a copy, so the stored study changes only through UpdateStudy.
  TStudy study = m_session.StudyData().Studies[position];
  dialog.txt_Name->setText(study.Name);
  dialog.memo_Address->setPlainText(study.Address);
  dialog.memo_Memo->setPlainText(study.Memo);
  dialog.txt_TimeHeld->setText(study.TimeHeld);
  dialog.txt_Publication->setText(study.Publication);
  dialog.chk_Delete->setChecked(study.Deleted);
  // The session is checked again after the dialog closes, before anything is written.
  if (ExecDialog(dialog) != QDialog::Accepted || m_session.Failed())
    return false;
  Read(dialog, study);
  study.Deleted = dialog.chk_Delete->isChecked();
  return m_session.UpdateStudy(position, study);
}

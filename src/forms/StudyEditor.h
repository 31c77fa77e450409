#pragma once

class QWidget;
class TUserSession;

// The one way a study is added or changed, whether from Manage Studies or from the day dialog:
// the study dialog, then the session writes it and announces studiesChanged.
class TStudyEditor {
public:
  // Where the study dialog appears: centred on its owner, or on the main window.
  enum class TPlace { OwnPosition, MainWindowCentre };

  explicit TStudyEditor(TUserSession &session) : m_session(session) {}

  // Adds a study; its position (from 1) when it was written, else 0.
  int AddStudy(QWidget *owner, TPlace place);
  // Changes the study at the position (from 1); true when it was written.
  bool EditStudy(QWidget *owner, TPlace place, int position);

private:
  TUserSession &m_session;
};

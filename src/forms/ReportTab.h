#pragma once

#include <QImage>
#include <QStringList>
#include <QWidget>

class QPainter;
class QRectF;
class QTabBar;
class TSlipPanel;
class TSlipPicture;
class TUserSession;
struct TServiceReportMonth;
struct TStudyReportMonth;

// A slip tab (Service Report, Study Report): the month's slip centred and scaled to fit, above its
// strip of page tabs ("Page 1", ...) or study tabs (by name), the strip shown only when it has more
// than one tab. The slip is drawn at the form's own size whenever the month, a record or the
// settings change, and again for the tab chosen.
class TReportTab : public QWidget {
  Q_OBJECT
public:
  enum class TKind { ServiceReport, StudyReport };
  // The controls are named after the kind: tab_, pan_, img_ and tabset_ServiceReport (or
  // StudyReport).
  TReportTab(TKind kind, TUserSession &session, QWidget *parent);

  // Rebuilds the tabs for the shown month and draws the first. The month totals must be current:
  // the calendar tab works them out first.
  void Refresh();
  // Draws the slip of the chosen tab.
  void DrawReport();
  // Chooses the strip's tab with the caption, if there is one, and draws its slip.
  void SelectTab(const QString &caption);
  // Chooses a tab by its index (printing walks through them) and draws its slip.
  void SetCurrentTab(int index);
  int CurrentTab() const;
  QStringList TabCaptions() const;

  // The slip drawn last, at the form's own size: what is copied.
  const QImage &Picture() const;

  // The month has no slip to print: nothing reportable (Service Report), no study (Study Report).
  bool NothingToPrint() const;
  // Draws the slip of tab `index` straight onto the painter, filling the rectangle (a printer at
  // its own resolution, a PDF page); the tab shown stays as it is.
  void DrawSlip(QPainter &painter, const QRectF &target, int index) const;

private:
  // The shown month's slip data, read from the session's records.
  TServiceReportMonth ServiceMonth() const;
  TStudyReportMonth StudyMonth() const;

  TKind m_kind;
  TUserSession &m_session;
  TSlipPanel *m_panel;
  QStringList m_captions;
};

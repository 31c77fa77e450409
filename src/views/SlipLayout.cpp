/*
 * Turns each blank form's fractions into pixel positions and font sizes at the form's own 1650 x
 * 975 size, and paints a slip from them. Each form has a field list that places every box id at a
 * column and row. These lists are built once, on first use. DrawSlip maps form pixels onto any
 * target with one transform and lays the form's drawing and a frame under the texts. It then
 * writes the red note and looks up each value's field by box id; the text colour is read from
 * Config on every draw.
 */
#include "SlipLayout.h"

#include "ConfigClass.h"
#include "General.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>

namespace {

// The two font scales, then eleven column x fractions of the width, then thirteen row y fractions
// of the height.
const TSlipLayout ServiceReport2013Layout = {
    {0.0170f, 0.0121f},
    {0.1294f, 0.8015f, 0.0597f, 0.1829f, 0.3376f, 0.4633f, 0.5327f, 0.6099f, 0.7555f, 0.8811f, 0.3970f},
    {0.0405f, 0.2358f, 0.2972f, 0.3586f, 0.4200f, 0.4814f, 0.5428f, 0.6042f, 0.6656f, 0.7270f, 0.7884f,
     0.8578f, 0.9420f}};

// The zero entries are columns 3 to 10 and rows 8 to 12, which no field of this form uses.
const TSlipLayout ServiceReport2015Layout = {
    {0.0170f, 0.0121f},
    {0.268f, 0.775f, 0, 0, 0, 0, 0, 0, 0, 0, 0.397f},
    {0.147f, 0.214f, 0.350f, 0.419f, 0.488f, 0.557f, 0.626f, 0, 0, 0, 0, 0, 0.942f}};

// Only eight columns and seven rows are given; the remaining array entries are zero, and the study
// fields stay within columns 1 to 8 and rows 1 to 7.
const TSlipLayout StudyReport1979Layout = {
    {0.0170f, 0.0279f},
    {0.1212f, 0.7576f, 0.1436f, 0.3812f, 0.1903f, 0.4188f, 0.2394f, 0.2485f},
    {0.1872f, 0.2804f, 0.5739f, 0.3441f, 0.8320f, 0.4079f, 0.4757f}};

// The resolution the forms' font sizes are meant for: a point is 96/72 pixels of the form.
constexpr double SlipDesignDpi = 96.0;

QList<TSlipField> ServiceReport2013Fields() {
  QList<TSlipField> fields = {{QStringLiteral("box-name"), 1, 1}, {QStringLiteral("box-month"), 2, 1}};
  // The day lines, then the totals line; both have the same columns but for the studies.
  for (int line = 1; line <= 10; ++line) {
    const QString day = QStringLiteral("box-day%1-").arg(line);
    const int row = line + 1;
    fields += {{day + QStringLiteral("date"), 3, row},      {day + QStringLiteral("books"), 4, row},
               {day + QStringLiteral("brochures"), 5, row}, {day + QStringLiteral("hours"), 6, row},
               {day + QStringLiteral("magazines"), 8, row}, {day + QStringLiteral("returnvisits"), 9, row}};
  }
  fields +=
      {{QStringLiteral("box-total-books"), 4, 12},           {QStringLiteral("box-total-brochures"), 5, 12},
       {QStringLiteral("box-total-hours"), 6, 12},           {QStringLiteral("box-total-magazines"), 8, 12},
       {QStringLiteral("box-total-returnvisits"), 9, 12},    {QStringLiteral("box-total-studies"), 10, 12},
       {QStringLiteral("box-note"), 11, 13, TSlipFont::Note}};
  return fields;
}

// Both service layouts give column 11 and row 13 the same fractions, so the note lands on the same
// pixels on either form.
QList<TSlipField> ServiceReport2015Fields() {
  return {{QStringLiteral("box-name"), 1, 1},       {QStringLiteral("box-month"), 1, 2},
          {QStringLiteral("box-placements"), 2, 3}, {QStringLiteral("box-videos"), 2, 4},
          {QStringLiteral("box-hours"), 2, 5},      {QStringLiteral("box-returnvisits"), 2, 6},
          {QStringLiteral("box-studies"), 2, 7},    {QStringLiteral("box-note"), 11, 13, TSlipFont::Note}};
}

QList<TSlipField> StudyReport1979Fields() {
  return {{QStringLiteral("box-study"), 1, 1},
          {QStringLiteral("box-month"), 2, 1},
          {QStringLiteral("box-address"), 3, 2},
          {QStringLiteral("box-timesheld"), 4, 3},
          {QStringLiteral("box-check"), 5, 4, TSlipFont::CheckMark},
          {QStringLiteral("box-username"), 6, 5},
          {QStringLiteral("box-heldwhen"), 7, 6},
          {QStringLiteral("box-publication"), 8, 7}};
}

// Rounds size times fraction to whole pixels, a half going to the even side: 0.5 of 975 is 487.5,
// which becomes 488.
int Scaled(int size, float fraction) {
  return int(RoundHalfEven(double(size) * double(fraction)));
}

QColor ReportTextColor() {
  // Red is the lowest byte, green the next and blue the third; anything above bit 23 is dropped.
  const quint32 rgb = Config.ReportTextColor;
  return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

// Writes a text with the top-left corner of its line at the point, as a form is filled in.
void DrawTextAt(QPainter &painter, const QPointF &topLeft, const QString &text) {
  const QFontMetricsF metrics(painter.font(), painter.device());
  // drawText takes a baseline point, so the ascent is added to bring the top of the line to
  // topLeft; the metrics are taken for the painter's device so the ascent matches what is drawn
  // there.
  painter.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), text);
}

} // namespace

// ServiceReport2013, and any value not listed, gets the older service layout; SlipFormResource and
// SlipFields fall through the same way.
const TSlipLayout &SlipLayout(TSlipForm form) {
  switch (form) {
  case TSlipForm::ServiceReport2015:
    return ServiceReport2015Layout;
  case TSlipForm::StudyReport1979:
    return StudyReport1979Layout;
  case TSlipForm::ServiceReport2013:
    break;
  }
  return ServiceReport2013Layout;
}

QString SlipFormResource(TSlipForm form) {
  switch (form) {
  case TSlipForm::ServiceReport2015:
    return QStringLiteral(":/slips/service-report-2015.svg");
  case TSlipForm::StudyReport1979:
    return QStringLiteral(":/slips/study-report-1979.svg");
  case TSlipForm::ServiceReport2013:
    break;
  }
  return QStringLiteral(":/slips/service-report-2013.svg");
}

int SlipColumnX(TSlipForm form, int column) {
  Q_ASSERT(column >= 1 && column <= 11);
  // Column 2 of the older form is 0.8015 of 1650, 1322.475, so 1322 pixels.
  return Scaled(SlipFormSize.width(), SlipLayout(form).ColumnX[column - 1]);
}

int SlipRowY(TSlipForm form, int row) {
  Q_ASSERT(row >= 1 && row <= 13);
  return Scaled(SlipFormSize.height(), SlipLayout(form).RowY[row - 1]);
}

int SlipFontPixels(TSlipForm form, int k) {
  Q_ASSERT(k == 1 || k == 2);
  // The point size is rounded before the 96/72 conversion and again after: older form font 1 is
  // 0.0170 x 1650 = 28.05, so 28 points and 37.33, so 37 pixels; font 2 is 19.965, so 20 points
  // and 27 pixels.
  const int points = Scaled(SlipFormSize.width(), SlipLayout(form).FontScale[k - 1]);
  return int(RoundHalfEven(points * SlipDesignDpi / 72.0));
}

const QList<TSlipField> &SlipFields(TSlipForm form) {
  // Built once, on the first call; the returned references stay valid for the rest of the run.
  static const QList<TSlipField> older = ServiceReport2013Fields();
  static const QList<TSlipField> newer = ServiceReport2015Fields();
  static const QList<TSlipField> study = StudyReport1979Fields();
  switch (form) {
  case TSlipForm::ServiceReport2015:
    return newer;
  case TSlipForm::StudyReport1979:
    return study;
  case TSlipForm::ServiceReport2013:
    break;
  }
  return older;
}

// The first field with the id wins; the empty field returned on a miss has Column 0, which
// DrawSlip skips.
TSlipField SlipField(TSlipForm form, QStringView id) {
  for (const TSlipField &field : SlipFields(form))
    if (field.Id == id)
      return field;
  return {};
}

// The first text written for a box wins; a later duplicate is never returned.
QString TSlipContent::TextOf(QStringView field) const {
  for (const TSlipText &text : Texts)
    if (text.Field == field)
      return text.Text;
  return {};
}

QFont SlipTextFont(int pixels, bool bold, bool italic) {
  QFont font(QStringLiteral("Verdana"));
  // A height below 1 is raised to 1, so a zero or negative size still gives a usable font.
  font.setPixelSize(std::max(1, pixels));
  font.setBold(bold);
  font.setItalic(italic);
  // Hinting would snap glyphs to the pixels of one size; the slip must look the same at all sizes.
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

QFont CheckMarkFont(int pixels) {
  // The symbol fonts that carry a heavy check mark; the first one installed that has it wins.
  static const QStringList families = {QStringLiteral("Segoe UI Symbol"), QStringLiteral("DejaVu Sans"),
                                       QStringLiteral("Noto Sans Symbols2"), QStringLiteral("Apple Symbols"),
                                       QStringLiteral("Wingdings")};
  QFont font = SlipTextFont(pixels, false, false);
  for (const QString &family : families) {
    QFont candidate = font;
    candidate.setFamily(family);
    // QFontInfo names the family actually matched, so this tells an installed family from a
    // substitute; inFontUcs4 then requires the check mark glyph itself.
    if (QFontInfo(candidate).family().compare(family, Qt::CaseInsensitive) == 0 &&
        QFontMetricsF(candidate).inFontUcs4(CheckMark)) {
      return candidate;
    }
  }
  // None of them: the font system falls back to any font that has the character.
  return font;
}

void DrawSlip(QPainter &painter, const QRectF &target, const TSlipContent &content, bool withForm) {
  const TSlipForm form = content.Form;
  const QSizeF own = SlipFormSize;
  // save and restore give the caller back its transform, pen, brush, font and hints.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Everything below is in the pixels of the form's own bitmap.
  painter.translate(target.topLeft());
  // A target of 825 x 487.5 scales by 0.5 both ways; a target of another aspect ratio stretches
  // the slip.
  painter.scale(target.width() / own.width(), target.height() / own.height());
  const QRectF page(QPointF(0, 0), own);

  if (withForm) {
    painter.fillRect(page, Qt::white);
    // Without the picture library the slip is a white page with the frame and the values.
    const QString resource = SlipFormResource(form);
    if (QFile::exists(resource)) {
      QSvgRenderer blank(resource);
      if (blank.isValid())
        blank.render(&painter, page);
    }
    // Four form pixels wide, scaled with everything else; miter joins keep the corners square.
    QPen frame(Qt::black, 4);
    frame.setJoinStyle(Qt::MiterJoin);
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(page);
  }

  const auto at = [form](const TSlipField &field) {
    return QPointF(SlipColumnX(form, field.Column), SlipRowY(form, field.Row));
  };
  // The note goes down before the values, in red italic font 2 at the box-note field.
  if (!content.Note.isEmpty()) {
    painter.setFont(SlipTextFont(SlipFontPixels(form, 2), false, true));
    painter.setPen(QColor(255, 0, 0));
    DrawTextAt(painter, at(SlipField(form, u"box-note")), content.Note);
  }
  painter.setPen(ReportTextColor());
  // Both fonts are made once before the loop: bold font 1 for values, font 2 for check-mark
  // fields.
  const QFont main = SlipTextFont(SlipFontPixels(form, 1), true, false);
  const QFont check = CheckMarkFont(SlipFontPixels(form, 2));
  for (const TSlipText &text : content.Texts) {
    const TSlipField field = SlipField(form, text.Field);
    // Texts for boxes this form lacks and empty texts are skipped.
    if (field.Column == 0 || text.Text.isEmpty())
      continue;
    painter.setFont(field.Font == TSlipFont::CheckMark ? check : main);
    DrawTextAt(painter, at(field), text.Text);
  }
  painter.restore();
}

QImage SlipImage(const TSlipContent &content) {
  // Filled white so no pixel stays transparent; the target equals the form's size, so drawing is
  // at scale 1.
  QImage image(SlipFormSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  DrawSlip(painter, QRectF(QPointF(0, 0), QSizeF(SlipFormSize)), content);
  return image;
}

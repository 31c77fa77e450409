#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

// The three blank report forms, where every value goes on them, and the routine that writes a
// slip's texts onto a form. Positions and font sizes are fractions of the form's width and height,
// rounded at the form's own pixel size; a slip drawn at any other size (the screen, a printer at
// its resolution, a PDF page) is the same drawing scaled, so nothing is ever enlarged from a bitmap.

enum class TSlipForm { ServiceReport2013, ServiceReport2015, StudyReport1979 };

// The fractions of one form. Index 1 of each table is element 0; unused entries are 0.
struct TSlipLayout {
  float FontScale[2];
  float ColumnX[11];
  float RowY[13];
};
const TSlipLayout &SlipLayout(TSlipForm form);

// The size of every blank form's own bitmap: 5.5 x 3.25 inches at 300 dpi.
inline constexpr QSize SlipFormSize(1650, 975);
// The resource path of the form's drawing in the picture library.
QString SlipFormResource(TSlipForm form);

// Pixels of the form's own bitmap, with a half going to the even neighbour.
int SlipColumnX(TSlipForm form, int column);
int SlipRowY(TSlipForm form, int row);
// The pixel height of font k (1 main text, 2 note line or check mark): its point size is the
// form's width times FontScale[k], rounded, at the 96 pixels per inch the forms are designed for.
int SlipFontPixels(TSlipForm form, int k);

// The kind of text a field holds.
enum class TSlipFont { Main, Note, CheckMark };

// A place on a form that receives a value: the id of its box in the form's drawing, and the
// column and row its text's top-left corner sits at.
struct TSlipField {
  QString Id;
  int Column = 0;
  int Row = 0;
  TSlipFont Font = TSlipFont::Main;
};
// Every field of a form, in the order of the form.
const QList<TSlipField> &SlipFields(TSlipForm form);
// The field with the box id; an empty field (column 0) when the form has none.
TSlipField SlipField(TSlipForm form, QStringView id);

// A value written into a field.
struct TSlipText {
  QString Field; // the box id
  QString Text;
  friend bool operator==(const TSlipText &, const TSlipText &) = default;
};

// Everything written on one slip.
struct TSlipContent {
  TSlipForm Form = TSlipForm::ServiceReport2013;
  QString Note;           // the red note line; empty for none
  QList<TSlipText> Texts; // in the report colour
  // The text of a field; empty when the slip writes nothing there.
  QString TextOf(QStringView field) const;
};

// The fonts of the slips: Verdana (or the substitute registered for it) at a pixel height, and a
// font that has the check mark U+2714.
QFont SlipTextFont(int pixels, bool bold, bool italic);
QFont CheckMarkFont(int pixels);
inline constexpr char32_t CheckMark = U'\u2714';

// Draws the slip onto the painter, filling the target rectangle: the blank form (a white page
// when the picture library is missing), the frame, the note line and the values. withForm false
// leaves out the page and the frame, so only the written texts are drawn.
void DrawSlip(QPainter &painter, const QRectF &target, const TSlipContent &content, bool withForm = true);
// The slip as a bitmap of the form's own size.
QImage SlipImage(const TSlipContent &content);

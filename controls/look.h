#pragma once

// The look of controls that a layout file cannot state: pictures with a transparent
// colour, text colours and character heights in pixels, list row heights.

class QColor;
class QComboBox;
class QLabel;
class QPixmap;
class QString;
class QWidget;

// A picture whose colour at the lower-left pixel is drawn transparent.
QPixmap pictureWithTransparentColour(const QString &path);

// Draws a label's text in `colour`, whatever its parents' palettes say.
void setTextColour(QLabel *label, const QColor &colour);

// A character height in pixels for the font of `control`: layouts store font sizes in
// points, which give different pixel heights on screens of different resolution.
void setCharacterHeight(QWidget *control, int pixels);

// Rows of `height` pixels in the drop-down of `list`.
void setListRowHeight(QComboBox *list, int height);

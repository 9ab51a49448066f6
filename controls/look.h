// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <QtGlobal>

// The look of controls that a layout file cannot state: pictures with a transparent
// colour, text colours and character heights in pixels, list row heights.

class QColor;
class QComboBox;
class QLabel;
class QPixmap;
class QString;
class QWidget;

// The picture at `path` for a screen whose device pixel ratio is `ratio`. At 1, the picture
// itself, pixel for pixel as the layouts are drawn. Above 1, its double-size version beside
// it (`name@2x` with the suffix of a JPEG, PNG or BMP), brought to `ratio` times the
// picture's size and marked with that ratio: it takes the same room in the layout and is
// drawn sharp instead of stretched. Without a double-size version, the picture itself.
QPixmap lessonPicture(const QString &path, qreal ratio);

// Shows the picture at `path` in `label`, picked for the label's screen.
void showPicture(QLabel *label, const QString &path);

// A picture whose colour at the lower-left pixel is drawn transparent, picked for `ratio`
// as lessonPicture() does.
QPixmap pictureWithTransparentColour(const QString &path, qreal ratio = 1.0);

// Draws a label's text in `colour`, whatever its parents' palettes say.
void setTextColour(QLabel *label, const QColor &colour);

// A character height in pixels for the font of `control`: layouts store font sizes in
// points, which give different pixel heights on screens of different resolution.
void setCharacterHeight(QWidget *control, int pixels);

// Rows of `height` pixels in the drop-down of `list`.
void setListRowHeight(QComboBox *list, int height);

// Keeps the selection of the list's drop-down equal to its current item, also when the
// item is chosen by the arrow keys or emptied by code, so that screen readers are never
// told of a choice the field no longer shows.
void keepDropDownInStep(QComboBox *list);

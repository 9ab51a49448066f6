// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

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

// Keeps the selection of the list's drop-down equal to its current item, also when the
// item is chosen by the arrow keys or emptied by code, so that screen readers are never
// told of a choice the field no longer shows.
void keepDropDownInStep(QComboBox *list);

#pragma once

class QComboBox;
class QWidget;

// Look of the choice pages' controls that a layout file cannot state.

// Rows of `height` pixels in the drop-down of `list`.
void setListRowHeight(QComboBox *list, int height);

// A character height in pixels for the font of `control`: layouts store font sizes in
// points, which give different pixel heights on screens of different resolution.
void setCharacterHeight(QWidget *control, int pixels);

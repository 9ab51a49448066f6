#pragma once

class QComboBox;
class QWidget;

// Look of the choice pages' controls that a layout file cannot state.

// Rows of `height` pixels in the drop-down of `list`.
void setListRowHeight(QComboBox *list, int height);

// A character height in pixels for the font of `control`: layouts store font sizes in
// points, which give different pixel heights on screens of different resolution.
void setCharacterHeight(QWidget *control, int pixels);

// Keeps the selection of the list's drop-down equal to its current item, also when the
// item is chosen by the arrow keys or emptied by code, so that screen readers are never
// told of a choice the field no longer shows.
void keepDropDownInStep(QComboBox *list);

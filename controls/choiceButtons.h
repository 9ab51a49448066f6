#pragma once

#include <QCheckBox>
#include <QRadioButton>

// Radio buttons and check boxes as the classic desktop has them: a press anywhere in the
// control's rectangle counts, not only on its mark and caption. Everything else, the
// events and their order included, is Qt's own.
class TRadioButton : public QRadioButton
{
    Q_OBJECT

public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

class TCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

#pragma once

#include <QWidget>

// The grid drawing board of step 12 (being built on its own branch).
class TFrame2 : public QWidget
{
    Q_OBJECT

public:
    explicit TFrame2(QWidget *parent = nullptr);
};

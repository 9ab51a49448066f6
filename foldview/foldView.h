// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "foldview/foldModel.h"
#include "foldview/foldPainter.h"

#include <QVariantAnimation>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class QSlider;

// "Сложить": the pupil's pattern folding in 3D, with a slider for the fold, a button that
// folds it again, the view turned by mouse and arrow keys, and the result in words. Esc and
// every key it does not use go on to the window that holds it.
class FoldView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int PlayMilliseconds = 2000;
    static constexpr qreal KeyTurn = 10; // degrees an arrow key turns or tilts the view

    explicit FoldView(QWidget *parent = nullptr);
    // A view of `lines` folding, as drawn.
    explicit FoldView(const QList<pattern::Line> &lines, QWidget *parent = nullptr);
    ~FoldView() override;

    // The pattern to fold, as drawn; it folds from flat once the view is shown.
    void setLines(const QList<pattern::Line> &lines);
    void setModel(const FoldModel &model);
    const FoldModel &model() const { return m_model; }

    qreal foldAngle() const { return m_angle; }
    // Sets the fold and stops the animation.
    void setFoldAngle(qreal degrees);
    // Folds from flat to folded in about two seconds.
    void play();
    bool isPlaying() const { return m_animation.state() == QAbstractAnimation::Running; }

    FoldCamera camera() const { return m_camera; }
    void setCamera(const FoldCamera &camera);
    void resetView();

    QWidget *canvas() const { return m_canvas; }
    QSlider *slider() const { return m_slider; }
    QPushButton *playButton() const { return m_playButton; }
    QPushButton *resetButton() const { return m_resetButton; }
    QLabel *resultLabel() const { return m_result; }
    QScrollArea *resultArea() const { return m_resultArea; }

    // The frame the picture draws around itself when it has the focus.
    static constexpr QRgb FocusColour = 0xff00479e;

    // Paints the current picture; the canvas paints through it.
    void paintPicture(QPainter &painter, const QRectF &area) const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class FoldCanvas;
    void showAngle(qreal degrees);
    void updateResultHeight();
    bool canvasKey(int key);

    FoldModel m_model;
    std::unique_ptr<FoldPainter> m_painter;
    qreal m_angle = 0;
    FoldCamera m_camera;
    bool m_playOnShow = true;
    QVariantAnimation m_animation;

    QWidget *m_canvas = nullptr;
    QSlider *m_slider = nullptr;
    QLabel *m_angleLabel = nullptr;
    QPushButton *m_playButton = nullptr;
    QPushButton *m_resetButton = nullptr;
    QLabel *m_result = nullptr;
    QScrollArea *m_resultArea = nullptr;
};

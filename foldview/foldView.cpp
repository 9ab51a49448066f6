// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "foldview/foldView.h"

#include "controls/announce.h"

#include <QBoxLayout>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>

#include <algorithm>
#include <cmath>

// The picture: paints through its FoldView, turns the view by mouse and keys.
class FoldCanvas : public QWidget
{
public:
    explicit FoldCanvas(FoldView *view) : QWidget(view), m_view(view)
    {
        setFocusPolicy(Qt::StrongFocus);
        setMinimumSize(240, 180);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setCursor(Qt::OpenHandCursor);
        setProperty("drawsOwnFocus", true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        m_view->paintPicture(painter, QRectF(rect()).adjusted(6, 6, -6, -6));
        if (hasFocus()) {
            // On the white picture, a frame of its own: dark blue inside a black edge.
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(Qt::black, 1));
            painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
            painter.setPen(QPen(QColor(FoldView::FocusColour), 3));
            painter.drawRect(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5));
        }
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier) ||
            !m_view->canvasKey(event->key()))
            QWidget::keyPressEvent(event); // ignores it: Esc and the rest go to the window
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        m_last = event->position();
        setCursor(Qt::ClosedHandCursor);
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!(event->buttons() & Qt::LeftButton)) return;
        const QPointF delta = event->position() - m_last;
        m_last = event->position();
        FoldCamera camera = m_view->camera();
        camera.turn += delta.x() * 0.5;
        camera.tilt += delta.y() * 0.5;
        m_view->setCamera(camera);
    }
    void mouseReleaseEvent(QMouseEvent *) override { setCursor(Qt::OpenHandCursor); }

private:
    FoldView *m_view;
    QPointF m_last;
};

FoldView::FoldView(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"FoldView"_qs);
    // Its own background from the palette, so that its texts read on it whatever the
    // window around draws.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    m_canvas = new FoldCanvas(this);
    m_canvas->setObjectName(u"FoldCanvas"_qs);
    m_canvas->setAccessibleName(u"Развёртка в объёме"_qs);

    auto *foldLabel = new QLabel(u"&Сгиб:"_qs, this);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(u"FoldSlider"_qs);
    m_slider->setRange(0, int(FoldModel::FullFold));
    m_slider->setSingleStep(5);
    m_slider->setPageStep(15);
    m_slider->setAccessibleName(u"Угол сгиба в градусах"_qs);
    foldLabel->setBuddy(m_slider);
    m_angleLabel = new QLabel(this);
    m_angleLabel->setMinimumWidth(m_angleLabel->fontMetrics().horizontalAdvance(u"90°"_qs) + 4);
    m_playButton = new QPushButton(u"Сложить с&нова"_qs, this);
    m_playButton->setObjectName(u"FoldPlayButton"_qs);
    m_resetButton = new QPushButton(u"&Исходный вид"_qs, this);
    m_resetButton->setObjectName(u"FoldResetButton"_qs);
    m_resetButton->setToolTip(u"Вернуть поворот и наклон (клавиша Home)"_qs);
    m_result = new QLabel(this);
    m_result->setObjectName(u"FoldResult"_qs);
    m_result->setWordWrap(true);
    m_result->setTextFormat(Qt::PlainText);
    // Reachable by Tab, so a screen reader reads the result when the pupil gets there.
    m_result->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    m_result->setFocusPolicy(Qt::StrongFocus);
    m_result->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_result->installEventFilter(this);
    // A label taken by Tab is not read by itself: the result is said.
    announceOnFocus(m_result, [this] { return u"Результат сложения: "_qs + m_model.resultLine(); });
    // A long result scrolls: a few lines show, the rest under them.
    m_resultArea = new QScrollArea(this);
    m_resultArea->setObjectName(u"FoldResultArea"_qs);
    m_resultArea->setWidgetResizable(true);
    m_resultArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_resultArea->setFocusPolicy(Qt::NoFocus);
    m_resultArea->setFrameShape(QFrame::NoFrame);
    m_resultArea->setWidget(m_result);
    m_resultArea->setBackgroundRole(QPalette::Window);

    auto *controls = new QHBoxLayout;
    controls->addWidget(foldLabel);
    controls->addWidget(m_slider, 1);
    controls->addWidget(m_angleLabel);
    controls->addWidget(m_playButton);
    controls->addWidget(m_resetButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_canvas, 1);
    layout->addLayout(controls);
    layout->addWidget(m_resultArea);
    setTabOrder(m_canvas, m_slider);
    setTabOrder(m_slider, m_playButton);
    setTabOrder(m_playButton, m_resetButton);
    setTabOrder(m_resetButton, m_result);
    m_canvas->setToolTip(u"Поворот: перетащите мышью или нажмите стрелки; Home — исходный вид; "
                         u"пробел — сложить снова"_qs);

    m_animation.setStartValue(0.0);
    m_animation.setEndValue(double(FoldModel::FullFold));
    m_animation.setDuration(PlayMilliseconds);
    m_animation.setEasingCurve(QEasingCurve::InOutSine);
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { showAngle(value.toDouble()); });
    // The fold done, what it showed is said.
    connect(&m_animation, &QVariantAnimation::finished, this,
            [this] { announce(this, m_model.resultLine()); });
    // Any move of the pupil's on the slider takes the fold from the animation, even one that
    // leaves the value as it is. An action has moved the position, not yet the value.
    const auto takeSlider = [this] { setFoldAngle(m_slider->sliderPosition()); };
    connect(m_slider, &QSlider::actionTriggered, this, takeSlider);
    connect(m_slider, &QSlider::sliderPressed, this, takeSlider);
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        if (qRound(m_angle) != value) setFoldAngle(value);
    });
    connect(m_playButton, &QPushButton::clicked, this, &FoldView::play);
    connect(m_resetButton, &QPushButton::clicked, this, &FoldView::resetView);
    setModel(FoldModel());
}

FoldView::FoldView(const QList<pattern::Line> &lines, QWidget *parent) : FoldView(parent)
{
    setLines(lines);
}

FoldView::~FoldView() = default;

void FoldView::setLines(const QList<pattern::Line> &lines)
{
    setModel(FoldModel::fromLines(lines));
}

void FoldView::setModel(const FoldModel &model)
{
    m_animation.stop();
    m_model = model;
    m_painter = std::make_unique<FoldPainter>(m_model);
    m_result->setText(m_model.numberedResult());
    updateResultHeight();
    m_canvas->setAccessibleDescription(m_model.resultLine());
    showAngle(0);
    m_playOnShow = true;
    if (isVisible()) play();
}

void FoldView::updateResultHeight()
{
    // As many lines as the result has, up to five; more scroll.
    const int lines = std::clamp(int(m_result->text().count(u'\n')) + 1, 2, 5);
    const QMargins m = m_result->contentsMargins();
    m_resultArea->setFixedHeight(lines * m_result->fontMetrics().lineSpacing() + m.top() +
                                 m.bottom() + 4);
}

bool FoldView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_result && event->type() == QEvent::FocusIn)
        m_resultArea->ensureWidgetVisible(m_result, 0, 0);
    if (watched == m_result && event->type() == QEvent::FontChange) updateResultHeight();
    return QWidget::eventFilter(watched, event);
}

void FoldView::setFoldAngle(qreal degrees)
{
    m_animation.stop();
    showAngle(std::clamp<qreal>(degrees, 0, FoldModel::FullFold));
}

void FoldView::play()
{
    m_playOnShow = false;
    m_animation.stop();
    showAngle(0);
    m_animation.start();
}

void FoldView::setCamera(const FoldCamera &camera)
{
    m_camera.turn = std::remainder(camera.turn, 360.0);
    m_camera.tilt = std::clamp(camera.tilt, FoldCamera::MinTilt, FoldCamera::MaxTilt);
    m_canvas->update();
}

void FoldView::resetView()
{
    setCamera(FoldCamera());
}

void FoldView::paintPicture(QPainter &painter, const QRectF &area) const
{
    m_painter->paint(painter, area, m_angle, m_camera);
}

void FoldView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_playOnShow) play();
}

void FoldView::showAngle(qreal degrees)
{
    m_angle = degrees;
    const int rounded = qRound(degrees);
    {
        const QSignalBlocker blocker(m_slider);
        m_slider->setValue(rounded);
    }
    m_angleLabel->setText(QString::number(rounded) + u'°');
    m_canvas->update();
}

bool FoldView::canvasKey(int key)
{
    FoldCamera camera = m_camera;
    switch (key) {
    case Qt::Key_Left:
        camera.turn -= KeyTurn;
        break;
    case Qt::Key_Right:
        camera.turn += KeyTurn;
        break;
    case Qt::Key_Up:
        camera.tilt -= KeyTurn;
        break;
    case Qt::Key_Down:
        camera.tilt += KeyTurn;
        break;
    case Qt::Key_Home:
        resetView();
        announce(this, u"Исходный вид"_qs);
        return true;
    case Qt::Key_Space:
        play();
        return true;
    default:
        return false;
    }
    setCamera(camera);
    // Where the view now looks from, as a sighted pupil sees it turn.
    announce(this,
             u"Поворот %1°, наклон %2°"_qs.arg(qRound(m_camera.turn)).arg(qRound(m_camera.tilt)));
    return true;
}

#include "controls/pageGeometry.h"

#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

void centreInPage(const QWidget *page, QWidget *control)
{
    control->move(centredOffset(page->width(), control->width()),
                  centredOffset(page->height(), control->height()));
}

namespace
{
class ResizeWatcher : public QObject
{
public:
    ResizeWatcher(QWidget *widget, std::function<void()> handler)
        : QObject(widget), m_handler(std::move(handler))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) m_handler();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_handler;
};
} // namespace

void onResize(QWidget *widget, std::function<void()> handler)
{
    new ResizeWatcher(widget, std::move(handler));
}

QPixmap pictureWithTransparentColour(const QString &path)
{
    QImage image(path);
    if (image.isNull()) return {};
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == transparent) line[x] = 0;
    }
    return QPixmap::fromImage(image);
}

void setTextColour(QLabel *label, const QColor &colour)
{
    label->setForegroundRole(QPalette::WindowText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// Help window figures: time from the "Подсказка" click to the help page painted, on the first
// opening and on later ones with another page, beside the time to show an empty modal dialog
// of the same size (first and later showing), as ratios; and the peak memory of the whole
// program before and after help.
// Run under a display (e.g. xvfb-run -a bench_help) from the folder of the task texts and
// help pages; run it several times, a first opening happens once per process.

#include "app/HelpFormUnit.h"
#include "app/MainFormUnit.h"
#include "app/appSetup.h"
#include "lesson/TheoryFrameUnit.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace
{
// Milliseconds from `open` being called to the end of the first paint of `target`; `open`
// shows a modal window, which is closed as soon as `target` is painted.
class PaintClock : public QObject
{
public:
    double measure(QWidget *target, QDialog *window, const std::function<void()> &open)
    {
        m_painted = false;
        m_window = window;
        target->installEventFilter(this);
        m_clock.start();
        open();
        target->removeEventFilter(this);
        return m_ms;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_painted) return false;
        m_painted = true;
        // Paint now, inside this call, to time the end of the paint, layout included.
        QCoreApplication::sendEvent(watched, event);
        m_ms = m_clock.nsecsElapsed() / 1e6;
        QTimer::singleShot(0, m_window, &QDialog::reject);
        return true;
    }

private:
    QElapsedTimer m_clock;
    QDialog *m_window = nullptr;
    bool m_painted = false;
    double m_ms = 0;
};

// Peak resident memory of this process so far, in MiB (VmHWM).
double peakMemoryMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    static const QRegularExpression hwm(QStringLiteral("VmHWM:\\s*(\\d+) kB"));
    const auto match = hwm.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toDouble() / 1024 : 0;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// Runs the event loop until `widget` has been painted once.
void waitPainted(QWidget *widget)
{
    QEventLoop loop;
    struct Quit : QObject {
        QEventLoop *loop;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint) QTimer::singleShot(0, loop, &QEventLoop::quit);
            return false;
        }
    } quit;
    quit.loop = &loop;
    widget->installEventFilter(&quit);
    widget->show();
    loop.exec();
    widget->removeEventFilter(&quit);
}
} // namespace

int main(int argc, char *argv[])
{
    prepareApplication();
    QApplication app(argc, argv);
    setUpApplication();
    constexpr int LaterRounds = 9;

    TMainForm form;
    waitPainted(&form);
    // Help is offered on step 1 after two wrong answers; step 2 is the other page.
    form.StartExecute(nullptr);
    form.FailStep();
    form.FailStep();
    QPushButton *helpButton = form.TheoryFrame->ui.HelpButton;
    THelpForm *help = form.HelpForm;
    const double memoryBefore = peakMemoryMiB();

    PaintClock clock;
    const auto clickHelp = [&] { helpButton->click(); };
    const double helpFirst = clock.measure(help->WebBrowser1->viewport(), help, clickHelp);
    QList<double> helpLater;
    for (int round = 0; round < LaterRounds; ++round) {
        // Another page each time: the guide (F1) and the step's page in turn.
        const auto open = round % 2 == 0
                              ? std::function<void()>([&] { form.HelpMenuItemClick(nullptr); })
                              : std::function<void()>(clickHelp);
        helpLater << clock.measure(help->WebBrowser1->viewport(), help, open);
    }
    const double memoryAfter = peakMemoryMiB();

    // An empty modal dialog of the help window's size, measured after help so that help
    // pays the process's first-window costs, not the dialog.
    QDialog empty(&form);
    empty.resize(help->size());
    const auto showEmpty = [&] { empty.exec(); };
    const double emptyFirst = clock.measure(&empty, &empty, showEmpty);
    QList<double> emptyLater;
    for (int round = 0; round < LaterRounds; ++round)
        emptyLater << clock.measure(&empty, &empty, showEmpty);

    const double later = median(helpLater);
    const double emptyLaterMedian = median(emptyLater);
    std::printf("help, first opening:        %7.1f ms   empty dialog, first: %6.1f ms   "
                "ratio %.2f\n",
                helpFirst, emptyFirst, helpFirst / emptyFirst);
    std::printf("help, later (median of %d): %7.1f ms   empty dialog, later: %6.1f ms   "
                "ratio %.2f\n",
                LaterRounds, later, emptyLaterMedian, later / emptyLaterMedian);
    std::printf("peak memory: before help %.1f MiB, after help %.1f MiB, ratio %.3f\n",
                memoryBefore, memoryAfter, memoryAfter / memoryBefore);
    return 0;
}

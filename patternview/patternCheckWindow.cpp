// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "patternview/patternCheckWindow.h"

#include "controls/announce.h"
#include "controls/focusRing.h"
#include "pattern/patternPicture.h"
#include "patternview/lineLegend.h"
#include "patternview/patternCheckView.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QVBoxLayout>

QString checksText(int checksMade)
{
    return QStringLiteral("Проверок на шаге 12: %1").arg(checksMade);
}

QString helpPartTitle(const QString &page)
{
    static const QHash<QString, QString> titles{
        {QStringLiteral("pattern"), QStringLiteral("Развёртка коробочки")},
        {QStringLiteral("sizes"), QStringLiteral("Как прочитать размеры и перевести их в клетки")},
        {QStringLiteral("contour"), QStringLiteral("Контур")},
        {QStringLiteral("cut"), QStringLiteral("Линии разреза")},
        {QStringLiteral("fold"), QStringLiteral("Линии сгиба")},
        {QStringLiteral("lines"), QStringLiteral("Какая линия где")},
        {QStringLiteral("tabs"), QStringLiteral("Клапаны и язычки")},
        {QStringLiteral("extra"), QStringLiteral("Лишние линии")},
        {QStringLiteral("grid"), QStringLiteral("Сетка доски")},
    };
    const qsizetype hash = page.indexOf(QLatin1Char('#'));
    return hash < 0 ? QString() : titles.value(page.mid(hash + 1));
}

QString linkTargetText(const QString &page)
{
    const QString title = helpPartTitle(page);
    return title.isEmpty()
               ? QStringLiteral("Ссылка «как надо»: подсказка к шагу 12")
               : QStringLiteral("Ссылка «как надо»: подсказка к шагу 12, раздел «%1»").arg(title);
}

PatternCheckWindow::PatternCheckWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PatternCheckWindow"));
    setWindowTitle(QStringLiteral("Проверка развёртки"));
    setModal(true);
    // A window of its own, not a lesson's page: it takes the desktop's font and sizes itself
    // to it (fitToScreen).
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));

    auto *check = new QWidget;
    m_picture = new PatternCheckView(check);
    m_picture->setObjectName(QStringLiteral("PatternCheckPicture"));

    m_verdict = new QLabel(check);
    m_verdict->setObjectName(QStringLiteral("PatternVerdictLabel"));
    m_verdict->setWordWrap(true);
    // Bold only: its size follows the window's font.
    QFont bold;
    bold.setBold(true);
    m_verdict->setFont(bold);
    m_score = new QLabel(check);
    m_score->setObjectName(QStringLiteral("PatternScoreLabel"));
    m_checks = new QLabel(check);
    m_checks->setObjectName(QStringLiteral("PatternChecksLabel"));

    m_errorsCaption = new QLabel(QStringLiteral("&Ошибки:"), check);
    QLabel *errorsCaption = m_errorsCaption;
    m_errors = new QTextBrowser(check);
    m_errors->setObjectName(QStringLiteral("PatternErrorList"));
    m_errors->setOpenLinks(false);
    // A caret in the list: the arrows walk it line by line and a screen reader reads each
    // line; Tab walks the links.
    m_errors->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
    m_errors->setAccessibleName(QStringLiteral("Ошибки развёртки"));
    errorsCaption->setBuddy(m_errors);
    connect(m_errors, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &url) { emit helpRequested(url.toString()); });
    // A link reached by Tab says where it leads, once the browser has moved to it.
    m_errors->installEventFilter(this);

    // The legend: a sample of each mark with what it means.
    m_legend = new LineLegend(check);

    auto *side = new QVBoxLayout;
    side->addWidget(m_verdict);
    side->addWidget(m_score);
    side->addWidget(m_checks);
    side->addSpacing(6);
    side->addWidget(errorsCaption);
    side->addWidget(m_errors, 1);
    side->addWidget(m_legend);

    auto *checkLayout = new QHBoxLayout(check);
    checkLayout->addWidget(m_picture, 3);
    checkLayout->addLayout(side, 2);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PatternViewTabs"));
    m_tabs->addTab(check, QStringLiteral("Проверка"));
    connect(m_tabs, &QTabWidget::currentChanged, this, &PatternCheckWindow::orderTabs);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_close = buttons->button(QDialogButtonBox::Close);
    m_close->setText(QStringLiteral("&Закрыть"));
    m_close->setObjectName(QStringLiteral("PatternCloseButton"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
    showFocusRings(this);
    fitToScreen();
    m_errors->setFocus();
}

QSize PatternCheckWindow::sizeHint() const
{
    // Room for the picture at a useful size and for the list beside it, both by the font.
    const int em = fontMetrics().height();
    const QSize laidOut = QDialog::sizeHint();
    return laidOut.expandedTo(QSize(std::min(58 * em, 900), std::min(34 * em, 640)));
}

void PatternCheckWindow::fitToScreen()
{
    const QScreen *on = screen();
    const QRect free = on ? on->availableGeometry() : QRect(0, 0, 1024, 768);
    // The window manager's frame around it.
    fitInto(free.size() - QSize(16, 48));
}

void PatternCheckWindow::fitInto(QSize room)
{
    if (layout()) layout()->activate();
    resize(sizeHint().boundedTo(room).expandedTo(minimumSizeHint().boundedTo(room)));
}

bool PatternCheckWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_errors && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            QMetaObject::invokeMethod(this, &PatternCheckWindow::sayLink, Qt::QueuedConnection);
    }
    if (watched == m_errors && event->type() == QEvent::FocusOut) m_linkSaidAt = -1;
    return QDialog::eventFilter(watched, event);
}

void PatternCheckWindow::sayLink()
{
    if (!m_errors->hasFocus()) return;
    const QTextCursor cursor = m_errors->textCursor();
    // The format of the link's last character, whichever way the link was reached.
    QTextCursor end(m_errors->document());
    end.setPosition(cursor.selectionEnd());
    const QString href = cursor.hasSelection() ? end.charFormat().anchorHref() : QString();
    if (href.isEmpty() || cursor.selectionStart() == m_linkSaidAt) return;
    m_linkSaidAt = cursor.selectionStart();
    const QString error = cursor.block().text().section(QStringLiteral(" — "), 0, 0);
    announce(m_errors, linkTargetText(href) + QStringLiteral(". Ошибка: ") + error);
}

void PatternCheckWindow::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::FontChange && isVisible()) fitToScreen();
}

void PatternCheckWindow::setCheck(const pattern::PatternCheck &full, int checksMade, int gridCells,
                                  Answer answer)
{
    const pattern::PatternCheck check =
        answer == Answer::Hidden ? pattern::withoutAnswer(full) : full;
    m_legend->setShown(pattern::StepMark::Missing, answer == Answer::Shown);
    m_picture->setCheck(check, gridCells);
    m_verdict->setText(check.verdict);
    m_verdict->setAccessibleName(check.verdict);
    m_score->setText(check.empty ? QString()
                                 : QStringLiteral("Оценка: %1 из 100").arg(check.score));
    m_score->setVisible(!check.empty);
    m_checks->setText(checksText(checksMade));
    // A pattern that folds into the box has differences from the drawing, not errors.
    const bool differs = check.foldsButDiffers();
    m_errorsCaption->setText(differs ? QStringLiteral("&Отличия от чертежа:")
                                     : QStringLiteral("&Ошибки:"));
    m_errors->setAccessibleName(differs ? QStringLiteral("Отличия развёртки от чертежа")
                                        : QStringLiteral("Ошибки развёртки"));

    QString html;
    QStringList plain;
    if (check.errors.isEmpty()) {
        const QString none = check.empty ? QStringLiteral("Начертите развёртку на доске.")
                                         : QStringLiteral("Ошибок нет.");
        html = none.toHtmlEscaped();
        plain << none;
    } else {
        html = QStringLiteral("<ol>");
        for (const pattern::NamedError &e : check.errors) {
            html += QStringLiteral("<li>%1 — <a href=\"%2\">как надо</a></li>")
                        .arg(e.text.toHtmlEscaped(), e.helpPage.toHtmlEscaped());
            plain << e.text;
        }
        html += QStringLiteral("</ol>");
    }
    m_errors->setHtml(html);
    m_linkSaidAt = -1;
    // Read out with the window: the verdict first, then every error.
    setAccessibleDescription(check.verdict + QStringLiteral(". ") +
                             plain.join(QStringLiteral(". ")));
    m_errors->setAccessibleDescription(plain.join(QStringLiteral(". ")));
}

void PatternCheckWindow::addView(QWidget *view, const QString &title)
{
    m_tabs->addTab(view, title);
    orderTabs();
    fitToScreen();
}

void PatternCheckWindow::orderTabs()
{
    // The tab bar, then the page shown, its controls as they are read, then "Закрыть".
    QWidget *page = m_tabs->currentWidget();
    if (!page) return;
    QList<QWidget *> order{m_tabs->tabBar()};
    for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus)) order << w;
    order << m_close;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}
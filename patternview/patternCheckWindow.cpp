// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "patternview/patternCheckWindow.h"

#include "pattern/patternPicture.h"
#include "patternview/patternCheckView.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

QString checksText(int checksMade)
{
    return QStringLiteral("Проверок на шаге 12: %1").arg(checksMade);
}

PatternCheckWindow::PatternCheckWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PatternCheckWindow"));
    setWindowTitle(QStringLiteral("Проверка развёртки"));
    setModal(true);

    auto *check = new QWidget;
    m_picture = new PatternCheckView(check);
    m_picture->setObjectName(QStringLiteral("PatternCheckPicture"));

    m_verdict = new QLabel(check);
    m_verdict->setObjectName(QStringLiteral("PatternVerdictLabel"));
    m_verdict->setWordWrap(true);
    QFont bold = m_verdict->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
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
    m_errors->setAccessibleName(QStringLiteral("Ошибки развёртки"));
    m_errors->setMinimumWidth(260);
    errorsCaption->setBuddy(m_errors);
    connect(m_errors, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &url) { emit helpRequested(url.toString()); });

    // The legend: a sample of each colour with what it means.
    auto *legend = new QGridLayout;
    int row = 0;
    for (pattern::StepMark mark : {pattern::StepMark::Right, pattern::StepMark::Missing,
                                   pattern::StepMark::Extra, pattern::StepMark::WrongKind}) {
        auto *sample = new QLabel(check);
        sample->setPixmap(lineSample(mark, pattern::LineKind::Contour));
        auto *name = new QLabel(pattern::markName(mark), check);
        sample->setAccessibleName(name->text());
        legend->addWidget(sample, row, 0);
        legend->addWidget(name, row, 1);
        if (mark == pattern::StepMark::Missing) m_missingLegend = {sample, name};
        ++row;
    }
    legend->setColumnStretch(1, 1);

    auto *side = new QVBoxLayout;
    side->addWidget(m_verdict);
    side->addWidget(m_score);
    side->addWidget(m_checks);
    side->addSpacing(6);
    side->addWidget(errorsCaption);
    side->addWidget(m_errors, 1);
    side->addWidget(new QLabel(QStringLiteral("Цвета линий:"), check));
    side->addLayout(legend);

    auto *checkLayout = new QHBoxLayout(check);
    checkLayout->addWidget(m_picture, 3);
    checkLayout->addLayout(side, 2);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PatternViewTabs"));
    m_tabs->addTab(check, QStringLiteral("Проверка"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Закрыть"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
    resize(780, 500);
    m_errors->setFocus();
}

void PatternCheckWindow::setCheck(const pattern::PatternCheck &full, int checksMade, int gridCells,
                                  Answer answer)
{
    const pattern::PatternCheck check =
        answer == Answer::Hidden ? pattern::withoutAnswer(full) : full;
    for (QWidget *w : std::as_const(m_missingLegend))
        w->setVisible(answer == Answer::Shown);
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
    // Read out with the window: the verdict first, then every error.
    setAccessibleDescription(check.verdict + QStringLiteral(". ") +
                             plain.join(QStringLiteral(". ")));
    m_errors->setAccessibleDescription(plain.join(QStringLiteral(". ")));
}

void PatternCheckWindow::addView(QWidget *view, const QString &title)
{
    m_tabs->addTab(view, title);
}

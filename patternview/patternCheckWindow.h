// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "pattern/patternCheck.h"

#include <QDialog>

class LineLegend;
class PatternCheckView;
class QLabel;
class QPushButton;
class QTabWidget;
class QTextBrowser;

// The check of the flat pattern, a modal window: the pupil's drawing on the grid with the
// check laid over it and a legend, beside it the verdict, the score, the number of checks
// and the named errors, each linked to the part of a help page that teaches it. Further
// views of the same drawing (the fold) come in as tabs beside the check. Esc closes it.
class PatternCheckWindow : public QDialog
{
    Q_OBJECT

public:
    explicit PatternCheckWindow(QWidget *parent = nullptr);

    // `checksMade`: how many checks the pupil has made on the board so far, this one too
    // (0 on the results page before any). While the pupil can still draw, `answer` is
    // Hidden: the window shows what was drawn and no line that is missing, nor the key.
    enum class Answer { Hidden, Shown };
    void setCheck(const pattern::PatternCheck &check, int checksMade, int gridCells = GridCells,
                  Answer answer = Answer::Shown);
    // Puts `view` in a tab of its own beside the check; the window takes it over.
    void addView(QWidget *view, const QString &title);

    QTabWidget *tabs() const { return m_tabs; }
    PatternCheckView *picture() const { return m_picture; }
    QLabel *verdictLabel() const { return m_verdict; }
    QLabel *scoreLabel() const { return m_score; }
    QLabel *checksLabel() const { return m_checks; }
    QTextBrowser *errorList() const { return m_errors; }
    LineLegend *legend() const { return m_legend; }
    QPushButton *closeButton() const { return m_close; }

    // As large as its picture and list want at its font, within the screen.
    QSize sizeHint() const override;
    // Takes the size it wants, or the screen's if less; fitInto(room) within `room`.
    void fitToScreen();
    void fitInto(QSize room);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // A link of a named error: the help page and its part, as "help12.htm#fold".
    void helpRequested(const QString &page);

private:
    QTabWidget *m_tabs = nullptr;
    PatternCheckView *m_picture = nullptr;
    QLabel *m_verdict = nullptr;
    QLabel *m_score = nullptr;
    QLabel *m_checks = nullptr;
    QTextBrowser *m_errors = nullptr;
    QLabel *m_errorsCaption = nullptr;
    LineLegend *m_legend = nullptr;
    QPushButton *m_close = nullptr;
    void sayLink();
    void orderTabs();
    int m_linkSaidAt = -1; // where the link last announced starts
};

// "Проверок на шаге 12: 3".
QString checksText(int checksMade);

// The title of the help part a check's link names, "help12.htm#fold" -> "Линии сгиба";
// empty for a page without a known part.
QString helpPartTitle(const QString &page);

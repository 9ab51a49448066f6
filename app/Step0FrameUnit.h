// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "pattern/trayVariant.h"
#include "ui_Step0Frame.h"

#include <QWidget>

#include <optional>

// The introduction page: the drawing of the lesson's part, a short note and
// "Начать обучение".
class TStep0Frame : public QWidget
{
    Q_OBJECT

public:
    explicit TStep0Frame(QWidget *parent = nullptr);

    QPushButton *startButton() const { return m_ui.StartButton; }
    // What the page-centring rule moves and measures: the button's panel, the picture and
    // the scroll box it lies in, with the box's contents.
    QWidget *bottomPanel() const { return m_ui.BottomPanel; }
    QWidget *picture() const { return m_ui.Step0Image; }
    QWidget *pictureBox() const { return m_ui.Step0ScrollBox; }
    QWidget *pictureBoxContents() const { return m_ui.Step0ScrollContents; }

    // The drawing of a variant's tray `sizes`, painted at the screen's pixel ratio, instead
    // of the drawing's own picture; `description` for screen readers, the page's own when
    // empty.
    void showTray(const pattern::TraySizes &sizes, const QString &description = {});
    // The tray painted, none while the drawing's own picture shows.
    const std::optional<pattern::TraySizes> &tray() const { return m_tray; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintTray();

    Ui::TStep0Frame m_ui;
    std::optional<pattern::TraySizes> m_tray;
    QString m_description; // the table's, for the drawing's own tray
};

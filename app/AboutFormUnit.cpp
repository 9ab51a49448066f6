// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "app/AboutFormUnit.h"
#include "app/appSetup.h"

#include "controls/windowFrame.h"

#include <QLabel>

TAboutForm::TAboutForm(QWidget *parent)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setFont(lessonFont());
    m_ui.setupUi(this);
    setFixedSize(size());
    for (QLabel *label : findChildren<QLabel *>())
        label->adjustSize();
}

QPoint aboutFormPosition(const QRect &over, const QSize &window)
{
    return centredIn(over, window);
}

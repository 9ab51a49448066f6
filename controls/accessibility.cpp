// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "controls/accessibility.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QRegularExpression>
#include <QWidget>

#include <cmath>

void applyAccessibleTexts(QWidget *page, std::span<const AccessibleText> table)
{
    for (const AccessibleText &entry : table) {
        auto *control = page->objectName() == QLatin1String(entry.control)
                            ? page
                            : page->findChild<QWidget *>(QLatin1String(entry.control));
        if (!control) {
            qWarning("accessible texts: %s holds no %s", qPrintable(page->objectName()),
                     entry.control);
            continue;
        }
        control->setAccessibleName(QString::fromUtf16(entry.name));
        if (entry.description)
            control->setAccessibleDescription(QString::fromUtf16(entry.description));
    }
}

void nameLetterCells(QWidget *box)
{
    static const QRegularExpression cellName(QStringLiteral("^Word(\\d+)Char(\\d+)Edit$"));
    for (QLineEdit *cell : box->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly)) {
        const QRegularExpressionMatch m = cellName.match(cell->objectName());
        if (!m.hasMatch()) continue;
        QString name = QStringLiteral("Слово %1, буква %2").arg(m.captured(1), m.captured(2));
        // A given cell is disabled and keeps its preset letter for the whole lesson.
        if (!cell->isEnabled()) name += QStringLiteral(", дана буква %1").arg(cell->text());
        cell->setAccessibleName(name);
    }
}

const QColor ReadableDisabledText(90, 90, 90);

void setReadableDisabledText(QWidget *field)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Disabled, QPalette::Text, ReadableDisabledText);
    field->setPalette(palette);
}

namespace
{
class AccessibleList : public QAccessibleWidget
{
public:
    explicit AccessibleList(QComboBox *list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return list()->currentText();
        return QAccessibleWidget::text(t);
    }
    // The drop-down with the items, as Qt's own list offers it.
    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == list()->view() ? 0 : -1;
    }
    QStringList actionNames() const override
    {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        if (action == showMenuAction())
            list()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QComboBox *list() const { return static_cast<QComboBox *>(object()); }
};

// A radio button or check box whose whole rectangle takes a click also reports that whole
// rectangle to screen readers, where Qt reports the mark and caption only.
class AccessibleChoiceButton : public QAccessibleWidget
{
public:
    AccessibleChoiceButton(QAbstractButton *button, QAccessible::Role role)
        : QAccessibleWidget(button, role)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // Named by its own caption, never by the group around it.
        if (t == QAccessible::Name && button()->accessibleName().isEmpty()) return button()->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = button()->isChecked();
        s.pressed = button()->isDown();
        return s;
    }
    QStringList actionNames() const override
    {
        return QStringList{toggleAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        if (action == toggleAction() || action == pressAction())
            button()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QAbstractButton *button() const { return static_cast<QAbstractButton *>(object()); }
};

QAccessibleInterface *tarveloInterface(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType()) return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    // Only the plain panel: every subclass (labels, scroll areas, …) keeps its own role.
    if (className == QLatin1String("QFrame"))
        return new QAccessibleWidget(widget, QAccessible::Pane);
    if (className == QLatin1String("RadioButton"))
        return new AccessibleChoiceButton(static_cast<QAbstractButton *>(widget),
                                          QAccessible::RadioButton);
    if (className == QLatin1String("CheckBox"))
        return new AccessibleChoiceButton(static_cast<QAbstractButton *>(widget),
                                          QAccessible::CheckBox);
    if (className == QLatin1String("QComboBox")) {
        auto *list = static_cast<QComboBox *>(widget);
        if (!list->isEditable()) return new AccessibleList(list);
    }
    return nullptr;
}
} // namespace

void installAccessibleRoles()
{
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(tarveloInterface);
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const auto channel = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const auto luminance = [&](const QColor &c) {
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

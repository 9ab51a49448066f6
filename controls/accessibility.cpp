// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "controls/accessibility.h"
#include "controls/announce.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>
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
        if (!entry.description) continue;
        control->setAccessibleDescription(QString::fromUtf16(entry.description));
        // A picture that a question is about is reached by Tab, so that its description
        // is read where it stands.
        if (auto *picture = qobject_cast<QLabel *>(control)) picture->setFocusPolicy(Qt::TabFocus);
    }
}

QString joinBrokenLines(const QStringList &lines)
{
    QString text;
    for (const QString &raw : lines) {
        const QString line = raw.simplified();
        if (line.isEmpty()) continue;
        // "выполне-" + "ное": a letter right before the hyphen marks a broken word; a dash
        // after a space ("рисунок -") stays.
        if (text.size() >= 2 && text.endsWith(QLatin1Char('-')) &&
            text.at(text.size() - 2).isLetter() && line.front().isLower())
            text.chop(1);
        else if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += line;
    }
    return text;
}

namespace
{
constexpr char ReadByPanelProperty[] = "tarveloReadByPanel";

// A line of text that its panel reads as a whole: on screen, but not there for a reader.
class AccessibleHiddenLine : public QAccessibleWidget
{
public:
    explicit AccessibleHiddenLine(QWidget *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
};

} // namespace

void makeReadableAsOne(QWidget *panel, const QString &title)
{
    QList<QLabel *> labels;
    for (QLabel *label : panel->findChildren<QLabel *>())
        if (!label->text().isEmpty() && label->pixmap().isNull()) labels << label;
    std::sort(labels.begin(), labels.end(), [panel](const QLabel *a, const QLabel *b) {
        const QPoint pa = a->mapTo(panel, QPoint(0, 0));
        const QPoint pb = b->mapTo(panel, QPoint(0, 0));
        // One line when the tops are within half a line of each other.
        if (qAbs(pa.y() - pb.y()) > a->height() / 2) return pa.y() < pb.y();
        return pa.x() < pb.x();
    });
    QStringList lines;
    for (const QLabel *label : labels)
        lines << label->text();
    const QString text = joinBrokenLines(lines);
    // The lines themselves are hidden from screen readers: the panel says them whole, and a
    // reader that collects a page's loose labels would read them again, across the columns.
    for (QLabel *label : labels) {
        label->setProperty(ReadByPanelProperty, true);
        // An interface made before (a reader may have asked already) is made again, hidden.
        QAccessibleInterface *made = QAccessible::queryAccessibleInterface(label);
        if (made && !dynamic_cast<AccessibleHiddenLine *>(made))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
    panel->setFocusPolicy(Qt::TabFocus);
    // A panel whose first line is its title already ("ВИДЫ:") says it once.
    if (text.startsWith(title, Qt::CaseInsensitive))
        panel->setAccessibleName(text);
    else
        panel->setAccessibleName(text.isEmpty() ? title : title + QStringLiteral(": ") + text);
}

void nameLetterCells(QWidget *box)
{
    static const QRegularExpression cellName(QStringLiteral("^Word(\\d+)Char(\\d+)Edit$"));
    // The cells of each word in order of their letter.
    QMap<int, QMap<int, QLineEdit *>> words;
    for (QLineEdit *cell : box->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly)) {
        const QRegularExpressionMatch m = cellName.match(cell->objectName());
        if (m.hasMatch()) words[m.captured(1).toInt()][m.captured(2).toInt()] = cell;
    }
    const auto given = [](int letter, const QLineEdit *cell) {
        return QStringLiteral("буква %1 дана: %2").arg(letter).arg(cell->text());
    };
    for (auto word = words.cbegin(); word != words.cend(); ++word) {
        // A given cell is disabled and keeps its preset letter for the whole lesson. It
        // cannot take the focus, so the cell the pupil reaches next also says it, and the
        // last cell of the word says the given letters that follow it.
        QStringList before;
        QLineEdit *lastOpen = nullptr;
        for (auto letter = word->cbegin(); letter != word->cend(); ++letter) {
            QLineEdit *cell = letter.value();
            QString name = QStringLiteral("Слово %1, буква %2").arg(word.key()).arg(letter.key());
            if (!cell->isEnabled()) {
                cell->setAccessibleName(name + QStringLiteral(", дана буква %1").arg(cell->text()));
                before << given(letter.key(), cell);
                continue;
            }
            if (!before.isEmpty())
                name += QStringLiteral("; перед ней ") + before.join(QStringLiteral(", "));
            before.clear();
            cell->setAccessibleName(name);
            lastOpen = cell;
        }
        if (lastOpen && !before.isEmpty())
            lastOpen->setAccessibleName(lastOpen->accessibleName() +
                                        QStringLiteral("; после неё ") +
                                        before.join(QStringLiteral(", ")));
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
class AccessibleList : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit AccessibleList(QComboBox *list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return list()->currentText();
        return QAccessibleWidget::text(t);
    }
    // The choice is also the list's text: Orca reads a list's value from its selected item
    // or its text, and Qt's list offers neither.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(int startOffset, int endOffset) const override
    {
        return list()->currentText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(list()->currentText().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void selection(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // No attributes, over the whole text at once: a reader asks once, not per character.
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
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

// A read-only rich-text page (the help window's browser): a named document with a caret,
// whose text is the page's plain text. Qt reports such a browser as a label, and its
// text with the frame markers of the document (U+FDD0, U+FDD1); the plain text has a line
// break in their place, one character for one, so every offset stays a document position.
class AccessibleDocument : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit AccessibleDocument(QTextBrowser *browser)
        : QAccessibleWidget(browser, QAccessible::Document)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    QString text(int startOffset, int endOffset) const override
    {
        return plainText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(plainText().size()); }
    int cursorPosition() const override { return browser()->textCursor().position(); }
    void setCursorPosition(int position) override
    {
        QTextCursor cursor = browser()->textCursor();
        cursor.setPosition(qBound(0, position, characterCount()));
        browser()->setTextCursor(cursor);
    }
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        const QTextCursor cursor = browser()->textCursor();
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !cursor.hasSelection()) return;
        *startOffset = cursor.selectionStart();
        *endOffset = cursor.selectionEnd();
    }
    int selectionCount() const override { return browser()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int) override
    {
        QTextCursor cursor = browser()->textCursor();
        cursor.clearSelection();
        browser()->setTextCursor(cursor);
    }
    void setSelection(int, int startOffset, int endOffset) override
    {
        QTextCursor cursor = browser()->textCursor();
        cursor.setPosition(qBound(0, startOffset, characterCount()));
        cursor.setPosition(qBound(0, endOffset, characterCount()), QTextCursor::KeepAnchor);
        browser()->setTextCursor(cursor);
    }
    QRect characterRect(int offset) const override
    {
        QTextCursor cursor(browser()->document());
        cursor.setPosition(qBound(0, offset, characterCount()));
        const QRect r = browser()->cursorRect(cursor);
        return QRect(browser()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return browser()->cursorForPosition(browser()->viewport()->mapFromGlobal(point)).position();
    }
    void scrollToSubstring(int startIndex, int) override
    {
        setCursorPosition(startIndex);
        browser()->ensureCursorVisible();
    }
    // No attributes, over the whole text at once: a reader asks once, not per character.
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    QTextBrowser *browser() const { return static_cast<QTextBrowser *>(object()); }
    QString plainText() const { return browser()->document()->toPlainText(); }
};

QAccessibleInterface *tarveloInterface(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType()) return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    // Only the plain panel: every subclass (labels, scroll areas, …) keeps its own role.
    if (className == QLatin1String("QFrame"))
        return new QAccessibleWidget(widget, QAccessible::Pane);
    if (auto *browser = qobject_cast<QTextBrowser *>(widget))
        return new AccessibleDocument(browser);
    if (className == QLatin1String("QLabel") && widget->property(ReadByPanelProperty).toBool())
        return new AccessibleHiddenLine(widget);
    if (className == QLatin1String("AnnouncementArea"))
        return new QAccessibleWidget(widget, QAccessible::Notification);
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

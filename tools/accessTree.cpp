// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// Prints what a screen reader is told about every page of the lesson: role, name,
// description, value and state of each accessible object, indented by depth.
//   accessTree            (run it from the folder of the task texts)

#include "app/MainFormUnit.h"
#include "app/appSetup.h"
#include "lesson/TheoryFrameUnit.h"

#include <QAccessible>
#include <QApplication>
#include <QMetaEnum>
#include <QTextStream>

namespace
{
QTextStream out(stdout);

void print(QAccessibleInterface *iface, int depth)
{
    if (!iface || !iface->isValid() || iface->state().invisible) return;
    const QString role =
        QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(iface->role()));
    QObject *object = iface->object();
    out << QString(depth * 2, QLatin1Char(' ')) << role << " \"" << iface->text(QAccessible::Name)
        << '"';
    const QString value = iface->text(QAccessible::Value);
    if (!value.isEmpty()) out << " value=\"" << value << '"';
    const QString description = iface->text(QAccessible::Description);
    if (!description.isEmpty()) out << " description=\"" << description << '"';
    const QAccessible::State s = iface->state();
    if (s.checked) out << " checked";
    if (s.disabled) out << " disabled";
    if (s.focusable) out << " focusable";
    if (object) out << "  [" << object->objectName() << ']';
    out << '\n';
    for (int i = 0; i < iface->childCount(); ++i)
        print(iface->child(i), depth + 1);
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpApplication();
    TMainForm form;
    form.show();
    QApplication::processEvents();
    const auto dump = [&](const QString &title) {
        QApplication::processEvents();
        out << "===== " << title << '\n';
        print(QAccessible::queryAccessibleInterface(form.centralWidget()), 0);
        out.flush();
    };
    dump(QStringLiteral("introduction"));
    form.StartExecute(nullptr);
    for (int step = 1; step <= 12; ++step) {
        dump(QStringLiteral("step %1").arg(step));
        if (step < 12) form.passStep();
    }
    form.StepCCheckFrameExecute(nullptr);
    dump(QStringLiteral("results"));
    return 0;
}

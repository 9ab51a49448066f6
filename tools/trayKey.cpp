// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// Prints the key of a built-in variant of the tray, one line a row: "Contour 1 0 17 0" or
// "Fold 4 0 4 18" (column, row, column, row in cells of 5 mm). The introduction's picture
// (resources/images/src/intro_pattern.py) draws its flat pattern from variant 0's.
//   trayKey [VARIANT]
//   trayKey --pictures DIR [SCALE]   the introduction's drawing of every variant, as PNG

#include "pattern/trayPicture.h"
#include "pattern/trayVariant.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    const QStringList args = [&] {
        QStringList a;
        for (int i = 1; i < argc; ++i)
            a << QString::fromLocal8Bit(argv[i]);
        return a;
    }();
    QTextStream out(stdout);
    if (args.value(0) == u"--pictures") {
        QGuiApplication app(argc, argv);
        const QDir dir(args.value(1, QStringLiteral(".")));
        const qreal scale = args.value(2, QStringLiteral("1")).toDouble();
        for (int v = 0; v < pattern::variantCount(); ++v) {
            const QString file = dir.filePath(QStringLiteral("variant%1.png").arg(v));
            if (!pattern::trayPicture(pattern::variantSizes(v), scale > 0 ? scale : 1).save(file))
                return 1;
            out << file << '\n';
        }
        return 0;
    }
    bool ok = true;
    const int variant = args.isEmpty() ? 0 : args.first().toInt(&ok);
    if (!ok || variant < 0 || variant >= pattern::variantCount()) {
        QTextStream(stderr) << "trayKey: no variant " << args.value(0) << " (0 to "
                            << pattern::variantCount() - 1 << ")\n";
        return 2;
    }
    for (const pattern::Line &l : pattern::builtInKey(variant).lines)
        out << (l.kind == pattern::LineKind::Fold ? "Fold" : "Contour") << ' ' << l.from.x() << ' '
            << l.from.y() << ' ' << l.to.x() << ' ' << l.to.y() << '\n';
    return 0;
}

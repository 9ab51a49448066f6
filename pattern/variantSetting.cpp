// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "pattern/variantSetting.h"

#include "pattern/trayVariant.h"

#include <QSettings>
#include <QSysInfo>

namespace pattern
{

namespace
{

// FNV-1a over the name's UTF-8: the same number in every run and on every machine (qHash
// is seeded anew in each process).
quint32 stableHash(const QString &text)
{
    quint32 h = 2166136261u;
    for (const char c : text.toUtf8()) {
        h ^= quint8(c);
        h *= 16777619u;
    }
    return h;
}

QString outOfRange()
{
    return QStringLiteral("от 0 до %1").arg(variantCount() - 1);
}

} // namespace

int variantForSeat(const QString &hostName)
{
    const QString name = hostName.trimmed().toLower().section(u'.', 0, 0);
    qsizetype digits = name.size();
    while (digits > 0 && name[digits - 1].isDigit())
        --digits;
    // Enough digits for any lab, few enough for a quint32.
    const QStringView tail = QStringView(name).mid(digits).right(9);
    const int choices = variantCount() - 1;
    const quint32 seat = tail.isEmpty() ? stableHash(name) : tail.toUInt();
    return 1 + int(seat % quint32(choices));
}

VariantChoice chooseVariant(const QString &setting, const QString &hostName)
{
    const QString text = setting.trimmed().toLower();
    if (text.isEmpty() || text == u"off") return {};
    if (text == u"seat") return {variantForSeat(hostName), true, {}};
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    if (isNumber && number >= 0 && number < variantCount()) return {number, true, {}};
    const QString shown = setting.trimmed().left(40);
    return {DrawingVariant, false,
            isNumber ? QStringLiteral("Настройка [lesson] variant=%1: такого варианта нет (есть "
                                      "варианты %2); урок идёт по чертежу.")
                           .arg(shown, outOfRange())
                     : QStringLiteral("Настройка [lesson] variant=%1 не понята: нужно off, seat "
                                      "или номер варианта %2; урок идёт по чертежу.")
                           .arg(shown, outOfRange())};
}

VariantChoice configuredVariant()
{
    // The same files as the class folder's: /etc/xdg/tarvelo/tarvelo.conf for the machine,
    // ~/.config/tarvelo/tarvelo.conf for the user, which wins.
    const QSettings s(QSettings::UserScope, QStringLiteral("tarvelo"), QStringLiteral("tarvelo"));
    // A value with a comma reads as a list: join it again, so that it is named as written.
    const QVariant value = s.value(QStringLiteral("lesson/variant"));
    const QString text = value.typeId() == QMetaType::QStringList ? value.toStringList().join(u',')
                                                                  : value.toString();
    return chooseVariant(text, QSysInfo::machineHostName());
}

} // namespace pattern

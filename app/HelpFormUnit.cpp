// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "app/HelpFormUnit.h"
#include "app/appSetup.h"
#include "app/dataFile.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace
{
// The classic desktop's client area of a 696 x 480 window with a caption and a sizing
// border; the window manager adds its own frame around it.
constexpr QSize ClientArea{688, 453};
constexpr QPoint FirstPlace{192, 107};

// As HTML parsers do, the declaration is looked for in the first kilobyte only.
constexpr qsizetype CharsetScanBytes = 1024;

// The name after "charset=" in the head of a page, e.g. from
// <meta http-equiv="Content-Type" content="text/html; charset=windows-1251"> or
// <meta charset="utf-8">; empty if there is none.
QByteArray declaredCharset(const QByteArray &bytes)
{
    const QByteArray head = bytes.left(CharsetScanBytes).toLower();
    static constexpr QByteArrayView Key("charset");
    for (qsizetype at = head.indexOf(Key); at >= 0; at = head.indexOf(Key, at + 1)) {
        qsizetype i = at + Key.size();
        while (i < head.size() && head.at(i) == ' ')
            ++i;
        if (i >= head.size() || head.at(i) != '=') continue;
        ++i;
        while (i < head.size() && (head.at(i) == ' ' || head.at(i) == '"' || head.at(i) == '\''))
            ++i;
        const qsizetype start = i;
        while (i < head.size() && (std::isalnum(uchar(head.at(i))) || head.at(i) == '-' ||
                                   head.at(i) == '_' || head.at(i) == '.' || head.at(i) == ':'))
            ++i;
        if (i > start) return head.mid(start, i - start);
    }
    return {};
}

bool isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return !utf8.hasError();
}

// The page shown in place of one that cannot be: what went wrong, the file, and that the
// lesson goes on.
QString messagePage(const QString &problem, const QString &path)
{
    const QFileInfo file(path);
    return QStringLiteral("<html><head><title>Страница не открывается</title></head>"
                          "<body style=\"font-family: Arial, 'Liberation Sans', sans-serif; "
                          "font-size: 15px\"><div style=\"margin: 4px 10px\">"
                          "<h2 style=\"color:#003399\">Страница подсказки не открывается</h2>"
                          "<p>Файл <b>%1</b> %2.</p><p>Папка: %3</p>"
                          "<p>Закрой это окно и продолжай урок.</p></div></body></html>")
        .arg(file.fileName().toHtmlEscaped(), problem.toHtmlEscaped(),
             file.absolutePath().toHtmlEscaped());
}

// The text of the page at `path`, or a message page that says why it cannot be shown.
QString readPage(const QString &path)
{
    QFile file(path);
    if (!file.exists()) return messagePage(QStringLiteral("не найден"), path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        return messagePage(QStringLiteral("не удаётся прочитать"), path);
    if (file.size() > HelpBrowser::MaxPageBytes) {
        const QLocale russian(QLocale::Russian);
        return messagePage(QStringLiteral("слишком велик (%1 МБ; страница подсказки может "
                                          "занимать не больше %2 МБ)")
                               .arg(russian.toString(double(file.size()) / (1024 * 1024), 'f', 1))
                               .arg(HelpBrowser::MaxPageBytes / (1024 * 1024)),
                           path);
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return messagePage(QStringLiteral("не удаётся прочитать"), path);
    if (bytes.trimmed().isEmpty()) return messagePage(QStringLiteral("пуст"), path);
    return decodeHelpPage(bytes);
}
} // namespace

QString decodeHelpPage(const QByteArray &bytes)
{
    if (const auto marked = QStringConverter::encodingForData(bytes))
        return QStringDecoder(*marked)(bytes);
    const QByteArray charset = declaredCharset(bytes);
    if (!charset.isEmpty()) {
        QStringDecoder declared(charset.constData());
        if (declared.isValid()) return declared(bytes);
    }
    if (isValidUtf8(bytes)) return QString::fromUtf8(bytes);
    QStringDecoder lessonCodePage("windows-1251");
    if (lessonCodePage.isValid()) return lessonCodePage(bytes);
    return QString::fromLatin1(bytes);
}

bool opensInHelpWindow(const QUrl &url)
{
    if (!url.isLocalFile()) return false;
    const QString suffix = QFileInfo(url.toLocalFile()).suffix().toLower();
    return suffix == QLatin1String("htm") || suffix == QLatin1String("html");
}

HelpBrowser::HelpBrowser(QWidget *parent) : QTextBrowser(parent)
{
    // Every link comes through doSetSource, which decides where it opens.
    setOpenLinks(true);
    setOpenExternalLinks(false);
    // A scroll bar that comes and goes changes the page's width, and the whole page is laid
    // out a second time: a third of the time it takes to open a page.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

QVariant HelpBrowser::loadResource(int type, const QUrl &name)
{
    if (type != QTextDocument::HtmlResource) return QTextBrowser::loadResource(type, name);
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    return readPage(url.toLocalFile());
}

void HelpBrowser::doSetSource(const QUrl &name, QTextDocument::ResourceType type)
{
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    if (!opensInHelpWindow(url)) {
        QDesktopServices::openUrl(url);
        return;
    }
    QTextBrowser::doSetSource(url, type);
}

THelpForm::THelpForm(QWidget *parent)
    : QDialog(parent), WebBrowser1(new HelpBrowser(this)),
      executablePath(QCoreApplication::applicationFilePath())
{
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(QStringLiteral("Подсказка"));
    setFont(lessonFont());
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WebBrowser1);
    resize(ClientArea);
    // Placed once: afterwards the window keeps wherever the pupil puts it.
    move(FirstPlace);
}

void THelpForm::LoadHelpPage(quint8 Step)
{
    const QUrl url = helpPageUrl(executablePath, Step);
    // Read anew also when it is the page already shown: the file may have changed, and
    // every opening starts at the top of its page.
    if (WebBrowser1->source() == url)
        WebBrowser1->reload();
    else
        WebBrowser1->setSource(url);
    // Back and forward move within one opening only.
    WebBrowser1->clearHistory();
}

QUrl helpPageUrl(const QString &executablePath, quint8 step)
{
    // The folder keeps the separator that precedes the executable's name.
    const QString folder = executablePath.left(executablePath.lastIndexOf(QLatin1Char('/')) + 1);
    return QUrl::fromLocalFile(
        dataFilePath(folder, executablePath, QStringLiteral("help%1.htm").arg(step)));
}

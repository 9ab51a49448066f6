// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "app/HelpFormUnit.h"
#include "app/appSetup.h"
#include "app/dataFile.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

namespace
{
// The classic desktop's client area of a 696 x 480 window with a caption and a sizing
// border; the window manager adds its own frame around it.
constexpr QSize ClientArea{688, 453};
constexpr QPoint FirstPlace{192, 107};

// How a picture that is not shown is drawn in its place: a framed note that names it.
QImage refusedPictureNote(const QString &name, const QString &problem)
{
    QImage note(360, 64, QImage::Format_RGB32);
    note.fill(QColor(0xff, 0xf4, 0xe0));
    QPainter painter(&note);
    painter.setPen(QColor(0x99, 0x33, 0x00));
    painter.drawRect(note.rect().adjusted(0, 0, -1, -1));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    painter.setFont(font);
    painter.drawText(note.rect().adjusted(6, 4, -6, -4), Qt::TextWordWrap | Qt::AlignVCenter,
                     QStringLiteral("Картинка %1 не показана: %2.").arg(name, problem));
    return note;
}
} // namespace

bool opensInHelpWindow(const QUrl &url)
{
    return helpLinkTarget(url, QUrl()) == HelpLink::InWindow;
}

HelpBrowser::HelpBrowser(QWidget *parent) : QTextBrowser(parent)
{
    // Every link comes through doSetSource, which decides where it opens.
    setOpenLinks(true);
    setOpenExternalLinks(false);
    // A scroll bar that comes and goes changes the page's width, and the whole page is laid
    // out a second time: a third of the time it takes to open a page.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A caret in the read-only page: the arrow keys walk it line by line, and a screen
    // reader reads each line it reaches.
    setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
    setAccessibleName(QStringLiteral("Страница подсказки"));
    // The page's title is said with the page as the focus reaches it.
    connect(this, &QTextBrowser::sourceChanged, this,
            [this] { setAccessibleDescription(documentTitle()); });
}

QVariant HelpBrowser::loadResource(int type, const QUrl &name)
{
    // Everything a page asks for comes through the reader of outside files, with a bound.
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    switch (type) {
    case QTextDocument::HtmlResource:
        m_readPath = url.toLocalFile();
        m_readStamp = stampOf(m_readPath);
        // The page with every sheet and picture it uses, read and measured together; what
        // it asks for beyond them is not read.
        m_page = readHelpPageFile(m_readPath);
        return m_page.html;
    case QTextDocument::ImageResource:
        return pictureResource(url);
    case QTextDocument::StyleSheetResource:
        return url.isLocalFile() ? m_page.styleSheets.value(url.toLocalFile()) : QString();
    default:
        return QString();
    }
}

HelpBrowser::FileStamp HelpBrowser::stampOf(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists()) return {};
    return {true, file.size(), file.lastModified().toMSecsSinceEpoch(),
            file.metadataChangeTime().toMSecsSinceEpoch()};
}

bool HelpBrowser::showsUnchanged(const QUrl &url) const
{
    return source() == url && url.toLocalFile() == m_readPath && stampOf(m_readPath) == m_readStamp;
}

QVariant HelpBrowser::pictureResource(const QUrl &url)
{
    // Never an invalid value: for that, Qt decodes data: addresses and reads files itself,
    // without any bound.
    if (!url.isLocalFile())
        return QPixmap::fromImage(refusedPictureNote(
            url.scheme() == u"data" ? QStringLiteral("data:") : url.toDisplayString().left(60),
            QStringLiteral("не файл рядом со страницей")));
    // Only the pictures read with the page: a file changed or added since is not read.
    const HelpPicture picture =
        m_page.pictures.contains(url)
            ? helpPictureFromBytes(m_page.pictures.value(url))
            : HelpPicture{{}, QStringLiteral("не прочитана вместе со страницей")};
    // Kept as a pixmap: the page asks for its pictures at every layout and paint, and an
    // image would be converted to a pixmap anew each time.
    if (picture.problem.isEmpty()) return QPixmap::fromImage(picture.image);
    return QPixmap::fromImage(
        refusedPictureNote(QFileInfo(url.toLocalFile()).fileName(), picture.problem));
}

void HelpBrowser::openPage(const QUrl &url)
{
    m_openingPage = true;
    // Every opening starts at the top of its page. The page already shown is read anew only
    // if its file has changed; otherwise it is shown as it is, laid out.
    if (showsUnchanged(url)) {
        verticalScrollBar()->setValue(0);
        horizontalScrollBar()->setValue(0);
    } else if (source() == url) {
        reload();
    } else {
        setSource(url);
    }
    m_openingPage = false;
}

bool HelpBrowser::showPart(const QString &anchor)
{
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().anchorNames().contains(anchor))
                continue;
            QTextCursor caret(document());
            caret.setPosition(block.position());
            setTextCursor(caret);
            scrollToAnchor(anchor);
            return true;
        }
    return false;
}

void HelpBrowser::doSetSource(const QUrl &name, QTextDocument::ResourceType type)
{
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    // The page the program opens is always shown; a link is judged by where it leads.
    const HelpLink target = m_openingPage ? HelpLink::InWindow : helpLinkTarget(url, source());
    switch (target) {
    case HelpLink::InWindow:
        QTextBrowser::doSetSource(url, type);
        // The page keeps its shaped text once laid out: drawn again when the window is
        // opened again, it is not shaped anew (a few kilobytes for a help page).
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
            block.layout()->setCacheEnabled(true);
        return;
    case HelpLink::Desktop:
        QDesktopServices::openUrl(url);
        return;
    case HelpLink::Refused:
        refuseLink(url);
        return;
    }
}

void HelpBrowser::refuseLink(const QUrl &url)
{
    // A help page never starts a program: a local file would open in whatever the desktop
    // opens it with, as the user running the lesson.
    const QString name =
        url.isLocalFile() ? QFileInfo(url.toLocalFile()).fileName() : url.toDisplayString();
    QMessageBox::information(this, QStringLiteral("Подсказка"),
                             QStringLiteral("«%1» не открывается из окна подсказки: здесь "
                                            "открываются только страницы подсказки, адреса "
                                            "сайтов и почты.")
                                 .arg(name));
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
    WebBrowser1->openPage(helpPageUrl(executablePath, Step));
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

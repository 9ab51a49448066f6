// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "app/helpPage.h"

#include <QDialog>
#include <QString>
#include <QTextBrowser>
#include <QUrl>

// The browser of the help window: Qt's rich-text browser, reading help pages from files.
// - A page is decoded by the charset it declares; an undeclared one is read as UTF-8, or as
//   Windows-1251 (the code page of the lesson's texts) when it is not valid UTF-8.
// - Pages, pictures and style sheets are read through the reader of outside files, with the
//   bounds of app/helpPage.h, each alone and all of a page together; a page is read whole
//   with its sheets and pictures before it is shown. A page that cannot be shown (missing, no
//   regular file, too large, built too deep) is replaced by a short Russian message that names the
//   file; a picture by a note in its place; nothing is reported elsewhere.
// - A link to another page (.htm, .html) of the same folder opens in the browser; web and mail
//   addresses go to the desktop's own handler; any other link (a program, a document, a page
//   elsewhere) is not opened, and a short message says why.
// - Alt+Left and Alt+Right go back and forward.
class HelpBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit HelpBrowser(QWidget *parent = nullptr);

    QVariant loadResource(int type, const QUrl &name) override;

    // Larger pages are not laid out (see app/helpPage.h).
    static constexpr qint64 MaxPageBytes = HelpPageMaxBytes;

    // Shows the page the program opens (not a link): read anew if it is the page shown.
    void openPage(const QUrl &url);

    // Scrolls to the part named `anchor` (<a name="...">) and puts the caret at its start, so
    // that the arrow keys, and a screen reader, go on from there. False if the page has no
    // such part.
    bool showPart(const QString &anchor);

    // Whether the browser shows the page at `url` as it was read, and its file has not
    // changed since: then the page, laid out, can be shown again without reading it anew.
    bool showsUnchanged(const QUrl &url) const;

protected:
    void doSetSource(const QUrl &name, QTextDocument::ResourceType type) override;

private:
    // What a file looked like when it was read: a page is read anew once this differs.
    struct FileStamp {
        bool exists = false;
        qint64 size = 0;
        qint64 modified = 0; // ms since the epoch, of its contents and of its metadata
        qint64 changed = 0;
        bool operator==(const FileStamp &) const = default;
    };
    static FileStamp stampOf(const QString &path);
    QString m_readPath;
    FileStamp m_readStamp;
    HelpPageRead m_page; // the page shown, with the sheets and pictures read with it

    QVariant pictureResource(const QUrl &url);
    void refuseLink(const QUrl &url);

    bool m_openingPage = false;
};

// The help window: the help page of a step in `WebBrowser1`. The window is made when it is
// first opened, and from then on only shown and hidden.
class THelpForm : public QDialog
{
    Q_OBJECT

public:
    explicit THelpForm(QWidget *parent = nullptr);

    // Points the browser at the help page of `Step` (0 is the general guide) and returns; it
    // neither shows the window nor checks that the page exists.
    void LoadHelpPage(quint8 Step);

    HelpBrowser *WebBrowser1 = nullptr;

    // Where the help pages are looked for: the folder of this program, unless a test
    // points it elsewhere.
    QString executablePath;
};

// Address of the help page of `step`: the file help<step>.htm in the folder of the
// executable `executablePath` (an absolute path with '/' separators), else in the installed
// data folder (app/dataFile.h).
QUrl helpPageUrl(const QString &executablePath, quint8 step);

// Whether a link to `url` opens in the help window: a local HTML file.
bool opensInHelpWindow(const QUrl &url);

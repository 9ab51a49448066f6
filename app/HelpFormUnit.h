// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <QDialog>
#include <QTextBrowser>
#include <QUrl>

// The browser of the help window: Qt's rich-text browser, reading help pages from files.
// - A page is decoded by the charset it declares; an undeclared one is read as UTF-8, or as
//   Windows-1251 (the code page of the lesson's texts) when it is not valid UTF-8.
// - A page that cannot be shown (missing, unreadable, too large) is replaced by a short
//   Russian message that names the file; nothing is reported elsewhere.
// - A link to another page (.htm, .html) opens in the browser; any other link (http, mailto,
//   a picture or document file) goes to the desktop's own handler and never into the window.
// - Alt+Left and Alt+Right go back and forward.
class HelpBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit HelpBrowser(QWidget *parent = nullptr);

    QVariant loadResource(int type, const QUrl &name) override;

    // Larger pages are not laid out: a page of 10 MB takes seconds and hundreds of MB to
    // lay out, while a help page is a few kilobytes of text.
    static constexpr qint64 MaxPageBytes = 1024 * 1024;

protected:
    void doSetSource(const QUrl &name, QTextDocument::ResourceType type) override;
};

// The help window: the help page of a step in `WebBrowser1`. The window exists from
// start-up and is only shown and hidden.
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

// Text of a help page from its bytes: by its byte-order mark or declared charset, else as
// UTF-8 when it is valid UTF-8, else as Windows-1251.
QString decodeHelpPage(const QByteArray &bytes);

// Whether a link to `url` opens in the help window: a local HTML file.
bool opensInHelpWindow(const QUrl &url);

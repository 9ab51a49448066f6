// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringView>
#include <QUrl>

class QTextDocument;

// Loading of help pages, their pictures and style sheets, with the bounds that keep a page
// a teacher writes from freezing or crashing the help window. No widget here: the help
// browser (app/HelpFormUnit.*) calls these, and so do the fuzz targets.
//
// The bounds come from bench/bench_helpLimits: each keeps the layout of a page, or the
// drawing of a picture, well under a second. A page beyond them is not laid out at all; a
// message page says which bound it broke.

// The most a help page may hold: a megabyte of plain paragraphs takes over a second to lay
// out; the shipped pages are a few kilobytes.
inline constexpr qint64 HelpPageMaxBytes = 512 * 1024;
// Elements nested in each other: layout time grows with the square of the depth (a list
// nested 1000 deep takes 0.4 s, 5000 deep 6 s).
inline constexpr int HelpPageMaxDepth = 200;
// Tables nested in each other: each level multiplies the layout time by about 1.7 (12
// levels 0.3 s, 14 levels 0.7 s, 200 levels minutes; thousands crash).
inline constexpr int HelpPageMaxTableDepth = 8;
// Table cells of a page, a cell of a table nested n deep counting 2^(n-1): 10 000 cells in
// one table take over a second.
inline constexpr qint64 HelpPageMaxTableCells = 4000;
// A style sheet: the shipped one is 2 KB.
inline constexpr qint64 HelpStyleSheetMaxBytes = 64 * 1024;
// Pictures: an SVG is drawn from its text, and 200 KB of paths take half a second; other
// formats are decoded from a file of at most HelpPictureMaxBytes. Either kind may be at most
// HelpPictureMaxSide pixels wide or high and HelpPictureMaxPixels in all (2048 x 2048: a
// quarter of a second to fill).
inline constexpr qint64 HelpSvgMaxBytes = 256 * 1024;
inline constexpr qint64 HelpPictureMaxBytes = 4 * 1024 * 1024;
inline constexpr int HelpPictureMaxSide = 4096;
inline constexpr qint64 HelpPictureMaxPixels = 2048 * 2048;

// What a page loads besides itself, all together. Each bound alone keeps a page fast; these
// keep many sheets or pictures, each within its own bound, from adding up.
// Linked style sheets, each of them and every sheet it imports: a chain of a thousand took
// 2.8 GB and 4.9 s.
inline constexpr int HelpPageMaxStyleSheets = 16;
// Qt matches every rule of every sheet against every element and each element around it,
// as the page is read: the time is the rules times the elements weighted by their depth
// (a 64 KB sheet of 3000 rules on a page of 20 000 elements takes 1.4 s). One unit is one
// rule tried on one element, up to 30 ns, and the page is read twice (once to measure it):
// 4 million units take a quarter of a second. The shipped pages need 25 000.
inline constexpr qint64 HelpPageMaxStyleWork = 4'000'000;
// Pictures: each is held drawn, 4 bytes a point, while the page is shown (300 pictures of
// 2048 x 2048 points, each within its bound, took 4.8 GB).
inline constexpr int HelpPageMaxPictures = 100;
inline constexpr qint64 HelpPageMaxPicturePoints = 4 * 2048 * 2048;
inline constexpr qint64 HelpPageMaxPictureBytes = 16 * 1024 * 1024;
// Text without a space or another place to break it: Qt lays out such a line in a time that
// grows with the square of its length (500 000 letters: 3.8 s, and again at every resize).
// A longer stretch gets an invisible break opportunity (U+200B) after this many characters,
// so that it wraps as a long word does and the page stays readable.
inline constexpr int HelpPageMaxUnbrokenText = 1000;

// How a page is built, as far as its layout time depends on it.
struct HelpPageShape {
    int depth = 0;            // elements nested in each other, deepest
    int tableDepth = 0;       // tables (or other frames) nested in each other, deepest
    qint64 tableCells = 0;    // cells, weighted by nesting (see HelpPageMaxTableCells)
    qint64 elements = 0;      // elements opened
    qint64 elementDepths = 0; // each element counted once for itself and each one around it
    qint64 styleRules = 0;    // rules (selectors) of every style sheet the page uses
};

// The shape of an HTML text as Qt's HTML reader will build it (the same rules for which
// element closes which), read in one pass over the text without building anything.
HelpPageShape measureHelpPageText(QStringView html);
// The shape of a read document: its frames and tables, before any layout.
HelpPageShape measureHelpDocument(const QTextDocument &document);
// What is wrong with a shape, in the program's words, to follow "Файл <name> "; empty when
// every bound holds.
QString helpPageShapeProblem(const HelpPageShape &shape);

// The longest stretch of a read document's text with no place to break a line.
qsizetype longestUnbrokenText(const QTextDocument &document);

// Rules (selectors) of a style sheet's text, as Qt will try them: each selector of a list
// counts.
qint64 countStyleRules(QStringView css);
// The sheets a style sheet's text imports (@import at its start, for the screen), in order.
QStringList styleSheetImports(QStringView css);

// Text of a help page from its bytes: by its byte-order mark or declared charset, else as
// UTF-8 when it is valid UTF-8, else as Windows-1251.
QString decodeHelpPage(const QByteArray &bytes);

// The page shown in place of one that cannot be: what went wrong (`problem`, to follow
// "Файл <name> "), the file, and that the lesson goes on.
QString helpMessagePage(const QString &problem, const QString &path);

// A help page as read, with everything it loads, each read once and measured: the browser
// shows the page from these and reads nothing more.
struct HelpPageRead {
    QString html;                        // the page to show (the message page if refused)
    QString problem;                     // why it is refused, to follow "Файл <name> "
    QHash<QString, QString> styleSheets; // by the absolute path of the file
    QHash<QUrl, QByteArray> pictures;    // the files' bytes, by the address the page gives
    HelpPageShape shape;                 // as far as it was measured
};

// The help page from `bytes` read from `path` (`cut`: the file held more than the bound):
// every style sheet and picture it uses read from beside it, and the whole measured; a
// `<link rel="stylesheet">` without a type is given type="text/css", as Qt needs, and
// text without a break gets invisible breaks (HelpPageMaxUnbrokenText). When it is empty,
// too large or beyond a bound, `html` is a message page that names the bound.
HelpPageRead readHelpPage(const QByteArray &bytes, bool cut, const QString &path);
// The same for the file at `path`, read through the reader of outside files.
HelpPageRead readHelpPageFile(const QString &path);
// The page's HTML alone (readHelpPage's `html`).
QString helpPageFromBytes(const QByteArray &bytes, bool cut, const QString &path);
QString helpPageFromFile(const QString &path);

// A picture of a help page, or why it is not shown (to follow "Картинка <name> ").
struct HelpPicture {
    QImage image;
    QString problem;
};
HelpPicture helpPictureFromBytes(const QByteArray &bytes);
// The size a picture declares, before anything is drawn; invalid with `problem` set when it
// would not be shown.
struct HelpPictureHeader {
    QSize size;
    QString problem;
};
HelpPictureHeader readHelpPictureHeader(const QByteArray &bytes);
HelpPicture readHelpPicture(const QString &path);

// The text of a style sheet of a help page; empty when it cannot be read or is too large.
QString readHelpStyleSheet(const QString &path);

// Where a link of a help page leads.
enum class HelpLink {
    InWindow, // a page (.htm, .html) in the folder of the page shown: opened in the window
    Desktop,  // a web or mail address: given to the desktop
    Refused,  // any other file or address: not opened
};
// `link` resolved against `page`, the page shown (empty before the first page).
HelpLink helpLinkTarget(const QUrl &link, const QUrl &page);
